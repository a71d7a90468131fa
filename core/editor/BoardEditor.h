#pragma once
// TBoardEditor: a board (TPlatine) as the user edits it. It holds the board,
// the widget that shows it (TBoardView, none for hidden boards and tests)
// and how it is shown (a TViewport: zoom, paint box, scroll position), and
// turns mouse input in paint-box pixels into editing through one small tool
// per mouse mode (core/editor/BoardTools.h): select, zoom, wire, placing
// pasted objects, text. The exclusive-or aids, the cursor shape, the
// confinement of the mouse and the auto-scroll timer are the editor's; the
// board keeps only its contents.
//
// Every board has its editor (TPlatine::Editor()), so the boards the main
// window shows in turn keep their zoom, scroll position and mode, and the
// board's own mouse and zoom operations forward here.
//
// The editor belongs to the core target, not to core_ui: it needs no widget
// (it reaches the widget only through TBoardView and QTimer is Qt Core), so
// tests drive every mouse mode headless, and the board's forwards link
// without the widget library.

#include "core/BoardView.h"
#include "core/editor/Viewport.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <Qt>

#include <functional>
#include <memory>
#include <optional>

class QTimer;
class TBauteilPin;
class TBoardTool;
class TEditorAids;
class TPlatine;
class TSegment;
class TSelectGesture;
class TSelectionSurface;
class TWireTool;

// The board's mouse modes.
enum class TBoardMode { Zoom = 0, Select = 1, Wire = 2, Placing = 3, Text = 4 };

class TBoardEditor {
public:
    explicit TBoardEditor(TPlatine& board);
    ~TBoardEditor();
    TBoardEditor(const TBoardEditor&) = delete;
    TBoardEditor& operator=(const TBoardEditor&) = delete;

    TPlatine& Board() const { return m_board; }

    // ===================================================== view

    // The widget showing the board, or none. The editor does not own it.
    void SetView(TBoardView* view);
    TBoardView* View() const { return m_view; }
    bool IsShowing() const { return m_view && m_view->IsShowing(); }
    // The board is being destroyed: the timer stops, the widget forgets it.
    void BoardDestroyed();

    const TViewport& Viewport() const { return m_viewport; }
    // Clamped to 0.5 .. 20.
    void SetZoom(double zoom);
    // Stores the owner's scroll position (clamped to the paint box); fires
    // nothing.
    void SetScroll(QPoint scroll);
    // The visible area: the widget's, else HiddenClientSize.
    QSize ClientSize() const;
    QSize HiddenClientSize{1024, 768};

    // Each fires OnChange; all but ZoomInAt and ZoomOutAt repaint.
    void ZoomAll();
    void ZoomToFit(bool selectedOnly);
    // Zoom by 1.4 and bring the board point under the pixel to the centre.
    void ZoomInAt(QPoint pixel);
    void ZoomOutAt(QPoint pixel);
    // Zoom mode's rubber band ends at the pixel: a small band zooms in at
    // the pixel, a larger one fills the view.
    void ZoomToRect(QPoint pixel);
    // The mouse wheel: zoom by 1.1, the board point under the mouse cursor
    // comes to the centre and the cursor follows it.
    void ZoomStep(bool in);
    void ZoomStep(bool in, QPoint cursorPixel);

    // ===================================================== modes and mouse

    TBoardMode Mode() const { return m_mode; }
    // The owner's mode switch; the cursor follows the mode. Leaving wire mode
    // ends a wire being drawn, leaving a mode ends its rubber band.
    void SetMode(TBoardMode mode);
    // The mode that placing pasted objects returns to.
    TBoardMode PreviousMode = TBoardMode::Select;
    TBoardCursor CursorShape() const { return m_cursor; }
    // Set by the owner before it places a library component: the placed
    // component may open its properties (TIOBauteil::EditAfterPlacing).
    bool ConfigureAfterPlacing = false;

    // Mouse input in paint-box pixels.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel);
    void MouseMove(Qt::KeyboardModifiers shift, QPoint pixel);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel);
    // During a run the board takes no editing: whatever the mode, the mouse
    // works as in zoom mode (a left drag zooms to its band, a left click
    // zooms in at its point, a right press zooms out).
    void RunMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel);
    void RunMouseMove(Qt::KeyboardModifiers shift, QPoint pixel);
    void RunMouseUp(Qt::MouseButton button, QPoint pixel);
    // A double click; the widget then sends one more MouseDown, which this
    // swallows when it opened the properties or a macro's board.
    void DblClick();

    // Escape, and a run that starts: a wire being drawn ends where its last
    // segment ends, and what hangs at the mouse to be placed is put away,
    // each as a right click does; the mouse is free again. False when the
    // mouse held nothing.
    bool LetGo();

    // A move, a placement or a wire is under way.
    bool Dragging() const;
    // Select and placing mode: the last mouse position of a move (pixels);
    // wire mode: the start of the next segment (board units).
    QPoint Anchor() const;
    bool RubberBandActive() const;
    // The line of a wire being drawn, in board units.
    QPoint TempLineStart() const;
    QPoint TempLineEnd() const;

    // Auto-scroll while the cursor is confined: the direction from the
    // cursor's place in the visible area (0 none, 1 up, 2 down, 3 left,
    // 4 right); every 20 ms the board scrolls by round(Zoom x 2) pixels.
    void CheckAutoScroll();
    int AutoScrollDirection() const { return m_autoScrollDirection; }
    bool AutoScrollArmed() const { return m_autoScrollArmed; }
    // One step of the auto-scroll timer.
    void AutoScrollTick();

    // Select mode: the hint of the first object under the pixel through
    // OnShowHint (empty when hints are off or nothing is hit).
    void ShowHintAt(QPoint pixel);

    // The aids are erased (before the view's canvas or mapping changes) and
    // drawn again afterwards.
    void HideXorAids();
    void RestoreXorAids();
    // The owner's idle work when the mouse left the board.
    void HideCrosshair();

    // Placing pasted objects: remembers mode and cursor, enters placing mode
    // and deselects everything ...
    void EnterPlacingMode();
    // ... and, once the objects are on the board and selected, lets the mouse
    // carry them (the anchor is the centre of the selection, the cursor goes
    // to the centre of the view). A left button up places them, a right
    // click deletes them.
    void BeginPlacingDrag();

    // ===================================================== events

    // After the editor changed zoom or scroll position itself.
    std::function<void(TPlatine&)> OnChange;
    // The right button went down in select mode.
    std::function<void(TPlatine&)> OnPopupRequest;
    // The editor changed its mode itself.
    std::function<void(TPlatine&)> OnModeChange;
    // The hover text of the object under the mouse; empty for none.
    std::function<void(TPlatine&, const QString&)> OnShowHint;

    // ===================================================== for the tools

    void SwitchMode(TBoardMode mode, bool fire);
    void SetCursor(TBoardCursor shape);
    void ConfineCursor(bool confine);
    void ArmAutoScroll(bool armed);
    TEditorAids& Aids() const { return *m_aids; }
    TSelectGesture& Selecting() const { return *m_selecting; }
    TWireTool& WireTool() const;
    QPoint ScreenToBoard(QPoint pixel) const { return m_viewport.ScreenToBoard(pixel); }
    QPoint BoardToScreen(QPoint board) const { return m_viewport.BoardToScreen(board); }
    // On the board's grid.
    QPoint Snap(QPoint boardPoint) const;
    // A wire end (connection point) at the board point, a pin's inversion
    // spot at it.
    TSegment* ConnectionAt(QPoint boardPoint) const;
    TBauteilPin* InvertSpotAt(QPoint boardPoint) const;
    // The end of a move or placement, after the board's part.
    void MoveEnded(Qt::MouseButton button);

private:
    void setZoomValue(double zoom);
    void scrollTo(QPoint scroll, bool fire);
    void zoomKeeping(QPoint pixel, double factor);
    void centreOn(QPoint boardPoint);
    void changed();
    TBoardTool& tool() const;

    TPlatine& m_board;
    TBoardView* m_view = nullptr;
    TViewport m_viewport;

    TBoardMode m_mode = TBoardMode::Zoom;
    TBoardCursor m_cursor = TBoardCursor::Default;
    TBoardCursor m_savedCursor = TBoardCursor::Default;
    bool m_suppressMouseDown = false;
    bool m_confined = false;
    bool m_autoScrollArmed = false;
    int m_autoScrollDirection = 0;
    // Made when auto-scroll is first armed.
    std::unique_ptr<QTimer> m_autoScrollTimer;

    std::unique_ptr<TEditorAids> m_aids;
    std::unique_ptr<TSelectionSurface> m_surface;
    std::unique_ptr<TSelectGesture> m_selecting;
    // One per mode, indexed by TBoardMode.
    std::unique_ptr<TBoardTool> m_tools[5];
};
