#pragma once
// TPlatine: a board. The main board, and hidden, the inner board of every
// macro. It owns the ordered list of board objects (components, wire
// segments, text labels); the list order is the paint order and the
// simulation order. It shows them at a zoom and turns mouse input into
// editing: selecting, moving, deleting, drawing wires, placing pasted objects
// and text labels, zooming.
//
// The board holds no widget. Everything is computed in board units (254 of
// them to round(Zoom x 16) pixels; the board is 20000 x 20000 units) and in
// the pixels of its paint box (see core/BoardView.h); the widget that shows
// a board (core/ui/PlatineView.h) implements TBoardView and calls the mouse
// operations with paint-box pixels, so tests drive the same operations
// without a widget.
//
// Source files: Schaltung.cpp (objects, view, selection, editing, mouse),
// SchaltungWires.cpp (stubs, wire drawing, normalisation, rubber bands).
// The run (SchaltungRun.cpp), the stream (SchaltungStream.cpp) and macro
// support go into files of their own; see the reserved section below.

#include "core/Bauteil.h"
#include "core/BoardView.h"
#include "core/Colors.h"
#include "core/Geometry.h"
#include "core/Segment.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTransform>
#include <Qt>

#include <functional>
#include <memory>
#include <span>
#include <typeinfo>
#include <unordered_set>
#include <vector>

class ByteStream;
class QPainter;
class QTimer;
class StreamReader;
class StreamWriter;
class TBauteilPin;
class TFadenKreuz;
class TIOBauteil;
class TMakro;
class TSelector;
class TTempline;
class TText;

inline constexpr int kBoardSize = 20000;  // board width and height in board units
inline constexpr int kGridSize = 20;
inline constexpr double kMinZoom = 0.5;
inline constexpr double kMaxZoom = 20.0;
inline constexpr double kDefaultZoom = 5.0;

// The board's mouse modes.
enum class TBoardMode { Zoom = 0, Select = 1, Wire = 2, Placing = 3, Text = 4 };

class TPlatine {
public:
    TPlatine();
    // Removes every object from the end of the list (OnEntferneBauteil fires
    // for every component).
    ~TPlatine();
    TPlatine(const TPlatine&) = delete;
    TPlatine& operator=(const TPlatine&) = delete;

    // ===================================================== objects

    const std::vector<std::unique_ptr<TBauteil>>& Objects() const { return m_objects; }
    int ObjectCount() const { return int(m_objects.size()); }
    TBauteil* Object(int i) const { return m_objects[size_t(i)].get(); }
    // -1 when the object is not on the board.
    int IndexOf(const TBauteil* object) const;

    // Takes an object onto the end of the list: the board becomes its owner
    // and installs its callbacks; a component gets its pin stubs and is
    // numbered, the board name reaches it (macros, DDE servers) and the DDE
    // items are registered again. The object keeps its selection. Used by
    // the stream reader after it read an object, by text mode and by tests.
    TBauteil& InsertObject(std::unique_ptr<TBauteil> object);
    template <class T>
    T& Insert(std::unique_ptr<T> object)
    {
        return static_cast<T&>(InsertObject(std::move(object)));
    }
    // Removes and frees one object: a component after OnEntferneBauteil,
    // with its pin stubs, and no pin of the circuit keeps a reference to its
    // pins; then its class is renumbered. During a run the object is kept
    // (see ReleaseRetiredObjects) because the run lists may still name it.
    void RemoveObject(TBauteil* object);
    // Frees the objects removed during a run; the run preparation calls it
    // before it builds the run lists.
    void ReleaseRetiredObjects() { m_retired.clear(); }

    // ===================================================== view

    // The widget showing the board, or none (hidden boards, tests). The board
    // does not own it.
    void SetView(TBoardView* view);
    TBoardView* View() const { return m_view; }
    // The board is on screen.
    bool IsShowing() const;

    double Zoom() const { return m_zoom; }
    // Clamped to 0.5 .. 20; the paint box becomes board size x
    // round(Zoom x 16) div 254 pixels wide and high.
    void SetZoom(double zoom);
    // round(Zoom x 16): the pixels of 254 board units.
    int PixelsPer254() const { return m_pixelsPer254; }
    QSize PaintBoxSize() const { return m_paintBox; }
    // The paint-box pixel at the top left of the visible area.
    QPoint Scroll() const { return m_scroll; }
    // Stores the owner's scroll position (clamped to the paint box); fires
    // nothing.
    void SetScroll(QPoint scroll);
    // The visible area: the widget's, else HiddenClientSize.
    QSize ClientSize() const;
    QSize HiddenClientSize{1024, 768};

    // Board units to paint-box pixels.
    QTransform Mapping() const;
    // Paint-box pixels to board units (rounded) and back.
    QPoint ScreenToBoard(QPoint pixel) const;
    QPoint BoardToScreen(QPoint board) const;
    QRect BoardToScreen(const TRect& board) const;

    // Each fires OnChange; all but ZoomInAt and ZoomOutAt repaint.
    void ZoomAll();
    void ZoomToFit(bool selectedOnly);
    // Zoom by 1.4 and bring the board point under the pixel to the centre.
    void ZoomInAt(QPoint pixel);
    void ZoomOutAt(QPoint pixel);
    // The end of a zoom rubber band at the pixel.
    void ZoomToRect(QPoint pixel);
    // The mouse wheel: zoom by 1.1, the board point under the mouse cursor
    // comes to the centre and the cursor follows it.
    void ZoomStep(bool in);
    void ZoomStep(bool in, QPoint cursorPixel);

    // Paints the paint-box pixels `dirty`: the painter's transform maps
    // paint-box pixels to its device. Background, grid, the objects that meet
    // the area and the rubber-band connections of a move. Nothing while
    // painting is suppressed.
    void Paint(QPainter& painter, const QRect& dirty);
    // Every object whose bounds meet the clip area (board units), in list
    // order; the painter maps board units.
    void PaintObjects(QPainter& painter, const TRect& clip);
    void PaintGrid(QPainter& painter, const TRect& clip);

    void InvalidateObject(const TBauteil& object);
    void InvalidateRect(const TRect& boardRect);
    void Repaint();
    // Paints what is pending now.
    void UpdateNow();

    // ===================================================== modes and mouse

    TBoardMode Mode() const { return m_mode; }
    // The owner's mode switch; the cursor follows the mode. Leaving wire mode
    // ends a wire being drawn, leaving a mode ends its rubber band.
    void SetMode(TBoardMode mode);
    TBoardMode PreviousMode = TBoardMode::Select;
    TBoardCursor CursorShape() const { return m_cursor; }

    // Mouse input in paint-box pixels.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel);
    void MouseMove(Qt::KeyboardModifiers shift, QPoint pixel);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel);
    // A double click; the widget then sends one more MouseDown, which this
    // swallows when it opened the properties.
    void DblClick();

    // A move, a placement or a wire is under way.
    bool Dragging() const { return m_dragging; }
    // Select and placing mode: the last mouse position of a move (pixels);
    // wire mode: the start of the next segment (board units).
    QPoint Anchor() const { return m_anchor; }
    bool RubberBandActive() const;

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

    // The exclusive-or aids are erased from the overlay (before its canvas or
    // mapping changes) and drawn again afterwards.
    void HideXorAids();
    void RestoreXorAids();
    // The owner's idle work when the mouse left the board: hide the
    // crosshair and erase the temporary line.
    void HideCrosshair();
    void EraseTempLine();

    // Placing pasted objects: remembers mode and cursor, enters placing mode
    // and deselects everything ...
    void EnterPlacingMode();
    // ... and, once the objects are on the board and selected, lets the mouse
    // carry them (the anchor is the centre of the selection, the cursor goes
    // to the centre of the view). A left button up places them, a right
    // click deletes them.
    void BeginPlacingDrag();

    // ===================================================== selection

    void SelectObject(TBauteil* object, bool selected);
    void SelectAll(bool selected);
    // Any object selected (wires count).
    bool HasSelection() const;
    // Selected objects that are not wire segments.
    int SelectedCount() const;
    // The one selected object that is no wire, when there is exactly one.
    TBauteil* SelectedObject() const;
    bool OneComponentSelected() const;
    bool MacroSelected() const;
    bool CanEditSelection() const;
    // The union of the bounds of all (or the selected) objects; empty when
    // there are none.
    TRect GetObjectsRect(bool selectedOnly) const;

    // ===================================================== editing

    void DeleteSelected();
    void BringSelectionToFront();
    void SendSelectionToBack();
    // The first selected component turns by 180 degrees.
    void MirrorSelection();
    // The properties of the first selected object with a dialog; on OK with
    // more than one object selected the user may apply them to every later
    // selected object of the same class (TBauteil::CopySettingsTo).
    void EditSelection();
    // The components of exactly this class are numbered 1, 2, 3 ... in list
    // order.
    void RenumberComponents(const QString& className);
    // "MAIN" for a new board; a macro's inner board gets the name of the
    // board holding it, "_", the macro's prefix and number.
    void SetBoardName(const QString& name);
    const QString& BoardName() const { return m_boardName; }
    // Has every DDE server component (here and on named macro boards)
    // register its items.
    void CreateDDEItems();

    // ===================================================== wires

    // A segment from a to b (ends ordered), appended and drawn.
    TSegment& AddWire(QPoint a, QPoint b);
    // A drawn segment: AddWire, then merged, split and marked with the
    // wires it touches (so it may end up joined to another segment).
    void AddDrawnWire(QPoint a, QPoint b);
    // A stub for every input, then every output, of the component.
    void AddPinStubs(TIOBauteil& component);
    void RemovePinStubs(TIOBauteil& component);
    // A click in wire mode.
    void WireClick(QPoint pixel, Qt::MouseButton button);
    void NormalizeAllWires();
    void NormalizeSelection();
    void DetachSelection();
    // Selects one dangling segment (after removing zero-length ones); false
    // when none is left.
    bool SelectDanglingWire();
    // The connections kept while a selection moves.
    const std::vector<TGummibandPoint>& RubberBandPoints() const { return m_bandPoints; }
    bool RubberBanding() const { return m_banding; }
    // The line of a wire being drawn, in board units (valid while Dragging()
    // in wire mode).
    QPoint TempLineStart() const;
    QPoint TempLineEnd() const;

    // ===================================================== settings

    int BoardWidth = kBoardSize;
    int BoardHeight = kBoardSize;
    int Grid = kGridSize;
    // Entry 1 the background, entry 2 the grid (the main window's palette).
    std::vector<TColor> Palette{RGB(230, 240, 248), RGB(255, 255, 246), RGB(230, 230, 230), RGB(220, 220, 250)};
    // The main board; a board is its own root until the owner says otherwise.
    TPlatine* RootBoard = this;
    // For a macro's inner board: the board holding the macro, and the macro.
    TPlatine* ParentBoard = nullptr;
    TMakro* OwningMacro = nullptr;
    // The memory stream shared by every board for copy and paste.
    ByteStream* CopyStream = nullptr;
    bool PaintingSuppressed = false;
    // Set by the board printing while it paints.
    bool BlackWhite = false;
    // Set by the owner before it places a library component.
    bool ConfigureAfterPlacing = false;
    // Set by the owner while a library file is written.
    bool LibraryMode = false;
    // True while a macro pin component is being removed.
    bool RemovingMacroPin = false;
    // Kept on the root board, set by the owner.
    bool ShowGrid = true;
    bool ShowPinLevels = false;
    bool ShowStates = false;
    bool Running = false;

    // ===================================================== events

    // After the board changed its zoom or scroll position itself.
    std::function<void(TPlatine&)> OnChange;
    // The right button went down in select mode.
    std::function<void(TPlatine&)> OnPopupRequest;
    // The board changed its mode itself.
    std::function<void(TPlatine&)> OnModeChange;
    // After every mouse-up, after deleting and after copying the selection.
    std::function<void(TPlatine&)> OnAktTools;
    // The hover text of the object under the mouse; empty for none.
    std::function<void(TPlatine&, const QString&)> OnShowHint;
    // A component was read into the board (the handler reads its panel
    // element data).
    std::function<void(TPlatine&, TIOBauteil& component, ByteStream& stream, StreamReader& reader, int version)>
        OnNeuesBauteil;
    // A component is about to be destroyed.
    std::function<void(TPlatine&, TIOBauteil& component)> OnEntferneBauteil;
    // A component's front-panel element must be written.
    std::function<void(TPlatine&, TIOBauteil& component, ByteStream& stream, StreamWriter& writer)> OnWriteFPDaten;
    // A macro record was read.
    std::function<void(TMakro& macro, ByteStream& stream, StreamReader& reader, TPlatine& board)> OnNeuesMakro;

    // =====================================================================
    // Reserved for the run, the board stream and macros (their own .cpp
    // files). What the editing code above already provides for them:
    //  - InsertObject for every object read; ReadObjects fires OnNeuesBauteil
    //    after it (the component is numbered and named by then) and selects
    //    the object; EnterPlacingMode / BeginPlacingDrag around the reading
    //    make PasteFromStream.
    //  - RemoveObject clears the sources, wired lists and wire drivers that
    //    point into a removed component's pins (TIOBauteil::ForgetPins, over
    //    the root board and every InnerBoard()); the run lists must drop the
    //    object too (extend forgetRunReferences in Schaltung.cpp) or be
    //    rebuilt before they are used again.
    //  - During a run removed objects are kept until ReleaseRetiredObjects.
    //  - TIOBauteil::IsMacro / IsMacroPin / InnerBoard /
    //    PanelSelectionElement and TBauteil::CopySettingsTo are the hooks
    //    TMakro and TBTPin override.
    //
    // Run (Part of the simulation engine):
    //   void PrepareSimulation(); void SimulationStep(); void ClockTickAll();
    //   void StartAll(); void StopAll(); void ShowPinLevels(bool);
    //   void ShowComponentStates(bool); void RefreshWireStates();
    //   void RefreshComponentStates(); void SaveStates(IniFile&);
    //   void LoadStates(IniFile&); TBauteilPin* FindNetDriver(int net);
    //   void CollectComponents(std::vector<TIOBauteil*>&);
    //   the run lists, the flood list and the step counter.
    // Stream:
    //   void WriteObjects(ByteStream&, StreamWriter&, bool selectedOnly);
    //   void ReadObjects(ByteStream&, StreamReader&, int fileVersion);
    //   virtual void PasteFromStream(ByteStream&, int fileVersion);
    //   void CopySelection(); bool CanPaste() const; CopyAsMetafile;
    //   WriteMakroPanel / ReadMakroPanel; the print settings.
    // Macros:
    //   QString GetMacroPinLabel(int n) const; int CountMacroPins() const;
    //   CollectJumps(...); FillObjectTree(...); the macro pin label callback.
    // =====================================================================

private:
    friend class WireNormalizer;

    // ---- objects
    void installCallbacks(TBauteil& object);
    // With its stubs, without the renumbering, board name and DDE items.
    void removeObject(TBauteil* object);
    // The events and links of an object that leaves the board.
    void releaseObject(TBauteil& object);
    // Takes the objects out of the list in one pass and frees them (keeps
    // them during a run).
    void takeOut(const std::unordered_set<TBauteil*>& doomed);
    void forgetPins(std::span<TIOBauteil* const> gone);
    void forgetRunReferences(TBauteil& object);
    void renumberClass(const std::type_info& type, bool force);
    void listComponents();
    void numberComponent(TIOBauteil& component, int n, bool force);
    void afterTextChanged(TText& label);
    void beforePinsChange(TIOBauteil& component);
    void afterPinsChange(TIOBauteil& component);

    // ---- view
    void setZoomValue(double zoom);
    void scrollTo(QPoint scroll, bool fire);
    void zoomKeeping(QPoint pixel, double factor);
    void centreOn(QPoint boardPoint);
    void changed();
    TColor PaletteEntry(size_t i) const;
    void setCursor(TBoardCursor shape);
    void confineCursor(bool confine);
    void armAutoScroll(bool armed);
    QTransform overlayMapping() const;
    void syncXorSurfaces();
    void overlayChanged(const QRect& pixels);
    QRect lineOverlayRect(QPoint a, QPoint b, int penWidth) const;
    QRect crosshairRect(QPoint boardPoint, bool horizontal) const;
    void showTempLine();
    void hideTempLine();
    void showCrosshair();
    void hideCrosshair();
    void startRubberBand(QPoint boardPoint);
    void moveRubberBand(QPoint boardPoint, Qt::KeyboardModifiers shift);
    void finishRubberBand();
    void updateCursor(QPoint boardPoint);
    int snap(int v) const;
    QPoint snap(QPoint p) const;

    // ---- editing
    void switchMode(TBoardMode mode, bool fire);
    TSegment* connectionAt(QPoint boardPoint) const;
    TBauteilPin* invertSpotAt(QPoint boardPoint) const;
    void selectAt(QPoint pixel, Qt::KeyboardModifiers shift, Qt::MouseButton button);
    void dragSelection(QPoint pixel);
    void endDrag(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers shift);
    void placeText(QPoint boardPoint);

    // ---- wires (SchaltungWires.cpp)
    std::vector<TSegment*> segments() const;
    std::vector<TSegment*> selectedSegments() const;
    std::vector<TSegment*> stubsOf(const TIOBauteil& component) const;
    // Joins the seed segments to the wires they touch, or (detach) lets them
    // go from those wires.
    void normalizeSeeds(const std::vector<TSegment*>& seeds, bool detach);
    void collectBandPoints();
    void moveBandPoints(QPoint delta);
    void joinBands();
    void invalidateBands();
    void paintBands(QPainter& painter) const;
    void moveTempLineTo(QPoint boardPoint);
    void endWire();

    std::vector<std::unique_ptr<TBauteil>> m_objects;
    std::vector<std::unique_ptr<TBauteil>> m_retired;
    // The components, in list order.
    std::vector<TIOBauteil*> m_components;
    // The components that take the board name: macros and DDE servers.
    std::vector<TIOBauteil*> m_named;

    TBoardView* m_view = nullptr;
    double m_zoom = kDefaultZoom;
    int m_pixelsPer254 = 80;
    QSize m_paintBox;
    QPoint m_scroll;

    TBoardMode m_mode = TBoardMode::Zoom;
    TBoardCursor m_cursor = TBoardCursor::Default;
    TBoardCursor m_savedCursor = TBoardCursor::Default;
    bool m_dragging = false;
    QPoint m_anchor;
    bool m_moved = false;
    bool m_firstMovePending = true;
    bool m_suppressMouseDown = false;
    bool m_confined = false;
    bool m_autoScrollArmed = false;
    int m_autoScrollDirection = 0;
    std::unique_ptr<QTimer> m_autoScrollTimer;

    std::unique_ptr<TSelector> m_rubberBand;
    std::unique_ptr<TTempline> m_tempLine;
    std::unique_ptr<TFadenKreuz> m_crosshair;
    bool m_tempLineActive = false;
    int m_aidsHidden = 0;
    bool m_restoreTempLine = false;
    bool m_restoreCrosshair = false;
    bool m_restoreRubberBand = false;

    std::vector<TGummibandPoint> m_bandPoints;
    bool m_banding = false;

    QString m_boardName = QStringLiteral("MAIN");
    bool m_destroying = false;
};
