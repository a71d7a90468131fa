#pragma once
// The design surface: the widget front-panel elements lie on. It keeps its
// elements in paint order (the last is topmost), shows those of the active
// page, selects elements with selection frames, moves, aligns, reorders,
// duplicates and deletes them, stores the element-in-board record and the
// decorations block, and passes state, keys and resets down to every
// element (nested designs included).
//
// Every edit operation is a plain member function so that it can be driven
// without a mouse; the mouse handlers only translate events into them.

#include "frontpanel/elements/base/FP_Element.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QPainter;
class QTabBar;
class TDesignOverlay;
class TPanelDesign;

// A repaint due at the next mouse release.
extern bool RepaintOnMouseUp;

// The class names of the decorations: elements that belong to no component,
// which the design creates from its own menu and stores itself.
bool IsDecorationClass(const QString& className);

// The frame around one selected element. It lies directly behind its
// element, 6 pixels larger on every side, and draws eight grab handles in
// that band.
class TSizer : public QWidget {
    Q_OBJECT

public:
    TSizer(TPanelDesign& design, TFP_Element& element);

    TFP_Element& Element() const { return m_element; }
    // Handles may be used (only when exactly one element is selected).
    bool Sizeable = true;
    // The selection is being moved by this frame.
    bool Moving = false;
    // The mouse pointer rests on a usable handle.
    bool OverHandle = false;

    // Handle i (1..8) in frame coordinates, right and bottom inclusive.
    QRect HandleRect(int i) const;
    // The element may be resized in the handle's direction.
    bool HandleUsable(int i) const;
    // The last handle containing the point, 0 when none or not usable.
    int HandleAt(QPoint p) const;
    // Puts the frame around the element's current bounds.
    void FitToElement();

    // v truncated toward zero to a multiple of GridSize.
    static int TruncateToGrid(int v);
    // The resize outline in frame coordinates (right and bottom exclusive):
    // the element grown by one pixel, the dragged handle's edges moved by
    // delta. With a ratio above 0 one dimension follows the other (a corner
    // follows the axis moved more, the vertical on a tie); c is twice the
    // bevel extent. With snapLines the moved edges snap so that the
    // element's edges lie on grid lines; origin is the frame's position on
    // the design.
    static QRect ResizeOutline(int handle, QPoint delta, QSize frame, double ratio, int c, bool snapLines = false,
                               QPoint origin = {});

    // The mouse in frame coordinates, as the frame's mouse handlers pass it.
    void FramePress(QPoint p, Qt::KeyboardModifiers mods);
    void FrameMove(QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods);
    void FrameRelease();
    void FrameDoubleClick();
    // 0 or the handle being dragged; the outline while resizing.
    int ResizeHandle() const { return m_handle; }
    QRect Outline() const { return m_outline; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void startMoving();
    // While the button is held the pointer stays 7 pixels inside the design.
    QPoint confined(QPoint p) const;
    QRect outlineFor(QPoint p, Qt::KeyboardModifiers mods) const;

    TPanelDesign& m_design;
    TFP_Element& m_element;
    QPoint m_start;
    QPoint m_resizeStart;
    QRect m_outline;
    int m_handle = 0;
    bool m_doubleClickPending = false;
};

class TPanelDesign : public TPanelElement, public TDesign {
    Q_OBJECT

public:
    explicit TPanelDesign(QWidget* parent = nullptr);
    ~TPanelDesign() override;
    static QString StaticClassName() { return QStringLiteral("TDesign"); }
    QString ClassName() const override { return StaticClassName(); }

    // The root design's page tabs (none for a nested design): page names
    // count them.
    QPointer<QTabBar> TabControl;
    // Called by Properties when nothing is selected.
    std::function<void()> OnProperties;
    // Called before a change that could be undone (none installed: nothing).
    std::function<void()> OnUndo;
    // Shows the hover hint; an empty text hides it.
    std::function<void(const QString&)> OnHint;
    // Refresh the transparency at the next mouse move (the window sets it
    // when it was resized).
    bool RefreshOnMove = false;
    // Called when an element was added to the design or read into it, at
    // its place.
    std::function<void(TFP_Element&)> OnElementPlaced;
    // What the design must show: up to the right and bottom edges of its
    // farthest element on the page shown. A scroll box that holds a smaller
    // design shows scroll bars.
    QSize minimumSizeHint() const override;

    TFP_Element& Element(int i) const override { return *m_elements[size_t(i)]; }
    int SelectionCount() const { return int(m_selection.size()); }
    TFP_Element& SelectedElement(int k) const;
    TSizer& Frame(int k) const { return *m_selection[size_t(k)]; }
    TSizer* FrameOf(const TFP_Element* element) const;

    bool IsEditing() const { return m_editing; }
    // Editing: every element is disabled and in edit mode; not editing:
    // the selection is cleared, every element is live and nothing can be
    // selected (SelectElement does nothing).
    void SetEditing(bool editing);
    bool IsVisibleDesign() const { return m_isVisible; }
    int AktiveFrontplatte() const { return m_activePage; }
    // Shows the elements of that page and makes it the active one.
    void ShowPage(int page);
    // "Frontplatte " and the number the next page would get.
    QString GetPageName() const;

    // The topmost element under the point (a selected element by its frame,
    // edges included), -1 when none.
    int ElementAt(QPoint p) const;
    // Moves the selection by (dx, dy): leftward and upward it stops with the
    // frames at -6, a move past the right or bottom edge is dropped in that
    // axis. The offset actually applied.
    QPoint MoveSelection(int dx, int dy);
    void ToFront();
    void ToBack();
    // 0 left, 1 right, 2 top, 3 bottom, 4 horizontal centre, 5 vertical centre.
    void AlignSelection(int kind);
    // Only decorations are deleted and duplicated.
    bool SelectionIsDecorations() const;
    // Properties: nothing selected, the panel's own (OnProperties);
    // otherwise the first selected element's dialog, and after OK, when
    // more are selected and the user agrees, its settings copied to every
    // other selected element of its class. The selection is cleared.
    void EditSelectionProperties();
    void DeleteSelection();
    void DuplicateSelection();
    void MoveSelectionToPage(int page);
    // Deletes every decoration, from the end of the list.
    void DeleteDecorations();
    // The designer menu as it stands for the current selection.
    std::unique_ptr<QMenu> CreatePopupMenu();

    // A frame was pressed at p (design pixels): when another, unselected
    // element lies there, it replaces the frame's element in the selection
    // and the result is true.
    bool FramePressed(TFP_Element& element, QPoint p);
    // A move of the selection by a frame starts or ends.
    void StartMove();
    void EndMove();
    // The resize outline being dragged (design pixels), none when empty.
    void ShowOutline(const QRect& outline);

    // Mouse actions on the surface in design pixels. While the band is
    // dragged the pointer stays 2 pixels inside the left and top edge and 4
    // inside the right and bottom edge.
    void SurfacePress(QPoint p, bool shift);
    void SurfaceDrag(QPoint p);
    // The pointer rests at p: the hover hint of the element there (its hint
    // and name), or none over empty surface and while a frame is moved,
    // resized or under the pointer with a handle.
    QString HoverHint(QPoint p) const;
    void HoverAt(QPoint p);
    // Where the grid lines of a widget on a design begin, so that they
    // continue the grid of the surfaces around it.
    static QPoint GridOrigin(const QWidget& w);
    // Grid lines over the rectangle of w, continuing the grid around it.
    static void PaintGrid(QPainter& p, const QWidget& w);
    void SurfaceRelease();
    // A right click at p selects as a left press does, so that the menu
    // acts on what lies there: an unselected element replaces the
    // selection (joins it with shift), a selected one keeps the selection
    // as it is, empty surface clears it (unless shift is held).
    void SelectForMenu(QPoint p, bool shift);
    bool BandShown() const { return m_bandShown; }
    // The band with its corners ordered (both edges inclusive).
    QRect Band() const;
    QRect ShownOutline() const { return m_outline; }

    // TFP_Element / TPanelElement
    QStringList DataFiles() const override;
    void ResetToDefault() override;
    void ResetDisplay() override;
    void SaveState(IniFile& ini, const QString& section) override;
    bool LoadState(IniFile& ini, const QString& section, bool checkOnly) override;
    bool NameMatches(const QString& section, const QString& name) const override;
    // The design's level in its elements' state sections: its name, or,
    // when a design beside it has the same name, its caption.
    QString StateName() const;
    void HandleKeyDown(std::uint16_t key, std::uint8_t shiftMask) override;
    void HandleKeyUp(std::uint16_t key, std::uint8_t shiftMask) override;
    // A design is no element of a board component: the macro record
    // stores its place.
    void WriteToStream(StreamWriter&) override {}
    void ReadFromStream(StreamReader&, int) override {}

    // TDesign
    TFP_Element& AddElement(const QString& className) override;
    TFP_Element& InsertElement(std::unique_ptr<TFP_Element> element) override;
    std::unique_ptr<TFP_Element> TakeElement(TFP_Element* element) override;
    void DeleteElement(TFP_Element* element) override;
    void ReadElement(TFP_Element* element, StreamReader& reader, int fileVersion) override;
    int WriteElement(TFP_Element* element, StreamWriter& writer) override;
    int ElementCount() const override { return int(m_elements.size()); }
    int IndexOfElement(const TFP_Element* element) const override;
    void SelectElement(int index) override;
    bool IsSelected(const TFP_Element* element) const override { return FrameOf(element) != nullptr; }
    void DeselectElement(const TFP_Element* element) override;
    void ClearSelection(int index = -1) override;
    void NumberZOrder() override;
    void RestoreZOrder() override;
    void SaveDecorations(StreamWriter& writer) override;
    void LoadDecorations(StreamReader& reader, int fileVersion) override;
    void RefreshTransparency() override;
    TRect GetElementsBounds() override;
    void SetisVisible(bool visible) override;
    QString Caption() const override { return m_caption; }
    void SetCaption(const QString& caption) override { m_caption = caption; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TFP_Element& addElement(const QString& className, qint64 offset);
    void undoPoint();
    void placeFrames();
    void updateSizeable();
    bool shownOnPage(const TFP_Element& e) const;
    void setElementVisible(TFP_Element& e, bool visible);
    QString statePrefix(const QString& section) const;
    void moveElement(int from, int to);
    // A transparent element takes a new snapshot of what lies beneath it.
    void grabBackground(TPanelElement& e);

    std::vector<std::unique_ptr<TFP_Element>> m_elements;
    std::vector<std::unique_ptr<TSizer>> m_selection;
    QString m_caption;
    QRect m_band;
    QRect m_outline;
    TDesignOverlay* m_overlay = nullptr;  // a child widget
    // The frame of the element a press on the surface selected: the rest of
    // that press's drag goes to it.
    QPointer<TSizer> m_pressedFrame;
    bool m_moved = false;
    int m_activePage = 0;
    bool m_editing = true;
    bool m_isVisible = true;
    bool m_bandShown = false;
};
