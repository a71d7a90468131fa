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
// without a widget. How the board is shown and edited (zoom, scroll, mouse
// modes, the exclusive-or aids, cursor, auto-scroll) is its editor's
// (core/editor/BoardEditor.h); the board's view and mouse operations below
// forward there.
//
// Source files: Schaltung.cpp (objects, painting, selection, editing),
// SchaltungWires.cpp (stubs, wires, normalisation, rubber bands),
// SchaltungStream.cpp (object lists, macro records, copy and paste),
// SchaltungRun.cpp (run preparation, step, live display, states) and
// SchaltungMakro.cpp (macro pins, jumps, configuration list).

#include "core/Bauteil.h"
#include "core/BoardIndex.h"
#include "core/BoardSelection.h"
#include "core/BoardView.h"
#include "core/Colors.h"
#include "core/Geometry.h"
#include "core/PrintSettings.h"
#include "core/ProjectHeader.h"
#include "core/Segment.h"
#include "core/editor/BoardEditor.h"
#include "core/Simulation.h"

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTransform>
#include <Qt>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class ByteStream;
class QPainter;
class StreamReader;
class StreamWriter;
class IniFile;
class TBauteilPin;
class TBTJump;
class TBTPin;
class TDdeConversation;
class TDesign;
class TIOBauteil;
class TMakro;
class TReadContext;
class TRunContext;
class TText;

inline constexpr int kBoardSize = 20000;  // board width and height in board units
inline constexpr int kGridSize = 20;

// Macros read from a stream may nest this deep.
inline constexpr int kMaxMacroDepth = 32;
// One entry of the configuration list: a component, and for a macro the
// entries of its inner board.
struct TObjectNode {
    TIOBauteil* Component = nullptr;
    std::vector<TObjectNode> Children;
};

// Raised by TPlatine::WriteObjects for an object whose position the reader
// would refuse (see TBauteil::PositionStorable); the text names the object
// in the user's language. Whatever was written is to be thrown away.
class TUnstorableObject : public std::runtime_error {
public:
    explicit TUnstorableObject(const TBauteil& object);
    const QString& message() const { return m_text; }

private:
    QString m_text;
};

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
    // The objects whose bounds meet the board rectangle (edges included),
    // in list order: what painting and the mouse look at. A board of many
    // objects finds them through an index of their bounds, which follows
    // every change the board makes or is told of (InvalidateObject,
    // InvalidateRect, Repaint).
    void ObjectsIn(const TRect& boardRect, std::vector<TBauteil*>& found) const;
    std::vector<TBauteil*> ObjectsIn(const TRect& boardRect) const;
    // The objects that may pass a hit test (TBauteil::HitTest) at the
    // paint-box pixel, in list order.
    std::vector<TBauteil*> ObjectsAtPixel(QPoint pixel) const;
    // From this many objects on, ObjectsIn uses the index.
    static constexpr int kIndexedFrom = 1000;
    // How often the index was built from the whole list: after a reorder
    // or a change of unknown extent, never for an object appended, taken
    // out or changed.
    long long IndexBuilds() const { return m_index.Builds(); }

    // Takes an object onto the end of the list: the board becomes its owner
    // and installs its callbacks; an object whose position could not be
    // stored is moved onto the board; a component gets its pin stubs and is
    // numbered (the next number of its prefix), and the board name and the change reach the components
    // that want them (macros too). The object keeps its selection. Used by
    // the stream reader after it read an object, by text mode and by tests.
    TBauteil& InsertObject(std::unique_ptr<TBauteil> object);
    template <class T>
    T& Insert(std::unique_ptr<T> object)
    {
        return static_cast<T&>(InsertObject(std::move(object)));
    }
    // Inserting many objects (reading a list, pasting, a library
    // hand-over): while one lives, the board repaints the inserted objects
    // and tells the components of the change once, at the end.
    class BulkInsert {
    public:
        explicit BulkInsert(TPlatine& board);
        ~BulkInsert();
        BulkInsert(const BulkInsert&) = delete;
        BulkInsert& operator=(const BulkInsert&) = delete;

    private:
        friend class TPlatine;
        TPlatine& m_board;
        BulkInsert* m_outer;
        TRect Dirty;
        bool Painted = false;
        bool Announce = false;
    };
    // Removes and frees one object: a component after OnEntferneBauteil,
    // with its pin stubs, and no pin of the circuit keeps a reference to its
    // pins; then its class is renumbered. During a run the object is kept
    // (see ReleaseRetiredObjects) because the run lists may still name it.
    void RemoveObject(TBauteil* object);
    // Frees the objects removed during a run; the run preparation calls it
    // before it builds the run lists.
    void ReleaseRetiredObjects() { m_retired.clear(); }

    // ===================================================== view
    // (forwards to the editor)

    TBoardEditor& Editor() const { return *m_editor; }
    void SetView(TBoardView* view) { m_editor->SetView(view); }
    TBoardView* View() const { return m_editor->View(); }
    bool IsShowing() const { return m_editor->IsShowing(); }
    double Zoom() const { return m_editor->Viewport().Zoom; }
    void SetZoom(double zoom) { m_editor->SetZoom(zoom); }
    int PixelsPer254() const { return m_editor->Viewport().PixelsPer254; }
    QSize PaintBoxSize() const { return m_editor->Viewport().PaintBox; }
    QPoint Scroll() const { return m_editor->Viewport().Scroll; }
    void SetScroll(QPoint scroll) { m_editor->SetScroll(scroll); }
    QSize ClientSize() const { return m_editor->ClientSize(); }
    QTransform Mapping() const { return m_editor->Viewport().Mapping(); }
    QPoint ScreenToBoard(QPoint pixel) const { return m_editor->Viewport().ScreenToBoard(pixel); }
    QPoint BoardToScreen(QPoint board) const { return m_editor->Viewport().BoardToScreen(board); }
    QRect BoardToScreen(const TRect& board) const { return m_editor->Viewport().BoardToScreen(board); }
    void ZoomAll() { m_editor->ZoomAll(); }
    void ZoomToFit(bool selectedOnly) { m_editor->ZoomToFit(selectedOnly); }
    void ZoomInAt(QPoint pixel) { m_editor->ZoomInAt(pixel); }
    void ZoomOutAt(QPoint pixel) { m_editor->ZoomOutAt(pixel); }
    void ZoomStep(bool in) { m_editor->ZoomStep(in); }
    void ZoomStep(bool in, QPoint cursorPixel) { m_editor->ZoomStep(in, cursorPixel); }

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
    // (forwards to the editor)

    TBoardMode Mode() const { return m_editor->Mode(); }
    void SetMode(TBoardMode mode) { m_editor->SetMode(mode); }
    TBoardCursor CursorShape() const { return m_editor->CursorShape(); }
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel)
    {
        m_editor->MouseDown(button, shift, pixel);
    }
    void MouseMove(Qt::KeyboardModifiers shift, QPoint pixel) { m_editor->MouseMove(shift, pixel); }
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pixel)
    {
        m_editor->MouseUp(button, shift, pixel);
    }
    void DblClick() { m_editor->DblClick(); }
    bool Dragging() const { return m_editor->Dragging(); }
    QPoint Anchor() const { return m_editor->Anchor(); }
    QPoint TempLineStart() const { return m_editor->TempLineStart(); }
    QPoint TempLineEnd() const { return m_editor->TempLineEnd(); }
    void ShowHintAt(QPoint pixel) { m_editor->ShowHintAt(pixel); }
    void EnterPlacingMode() { m_editor->EnterPlacingMode(); }
    void BeginPlacingDrag() { m_editor->BeginPlacingDrag(); }

    // ===================================================== selection
    // The board keeps count of the selected objects of its list as they
    // change (TBauteil::SetSelected, objects appended and taken out), so
    // these ask no walk over the list.

    void SelectObject(TBauteil* object, bool selected);
    // Deselecting every object ends the selection: the wires that the
    // passes kept apart from the selected ones they met (see
    // NormalizeSelection) are joined with them, by a pass around those
    // wires alone.
    void SelectAll(bool selected);
    // The object (and its stubs) alone stays or becomes selected; the
    // selection of every other object ends as with SelectAll.
    void SelectOnly(TBauteil* object);
    // Any object selected (wires count).
    bool HasSelection() const;
    // The selected objects of the list (wires too), in list order. A small
    // selection of a board of many objects is ordered by the places the
    // bounds index keeps, without a walk over the list.
    std::vector<TBauteil*> SelectedObjects() const;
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
    // Opens the object's own dialog and returns its result. What the dialog
    // changed shows at once: the object's place before and after it is
    // painted again.
    int EditObjectProperties(TBauteil& object);
    // "MAIN" for a new board; a macro's inner board gets the name of the
    // board holding it, "_", the macro's prefix and number.
    void SetBoardName(const QString& name);
    const QString& BoardName() const { return m_boardName; }
    // Tells every component that wants the board name, here and on named
    // macro boards, that the board's components changed
    // (TIOBauteil::BoardComponentsChanged).
    void AnnounceComponentsChanged();

    // ===================================================== wires

    // A segment from a to b (ends ordered), appended and drawn.
    TSegment& AddWire(QPoint a, QPoint b);
    // A drawn segment: AddWire, then merged, split and marked with the
    // wires it touches (so it may end up joined to another segment).
    void AddDrawnWire(QPoint a, QPoint b);
    // A stub for every input, then every output, of the component.
    void AddPinStubs(TIOBauteil& component);
    void RemovePinStubs(TIOBauteil& component);
    void NormalizeAllWires();
    // Joins the selected wires to the wires they touch, or lets them go
    // from them (detach). A selected and an unselected piece in line are
    // not merged while the selection lasts: the selection stays what the
    // user selected, and the pieces are joined when it ends (SelectAll).
    void NormalizeSelection();
    void DetachSelection();
    // Selects one dangling segment (after removing zero-length ones); false
    // when none is left.
    bool SelectDanglingWire();
    // The connections kept while a selection moves.
    const std::vector<TGummibandPoint>& RubberBandPoints() const { return m_bandPoints; }
    bool RubberBanding() const { return m_banding; }
    // A move of the selection: the connections to keep are collected when
    // it begins; each step moves the selection (the first step detaches it
    // from the wires it leaves) and the connections with it; at its end the
    // connections (when anything moved) become wires.
    void CollectBandPoints();
    void MoveSelectionBy(QPoint delta, bool first);
    void EndBandMove(bool moved);
    // The union of the bounds of the selected objects; while a move that
    // collected its band points is under way, of the objects it carries.
    TRect SelectionBounds() const;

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
    // The panel design that takes the elements of the components pasted
    // here: for an inner board the macro's design, for the main board the
    // one its owner sets (the project's root design).
    TDesign* PanelDesign() const;
    void SetPanelDesign(TDesign* design) { m_panelDesign = design; }
    // The memory stream shared by every board for copy and paste.
    ByteStream* CopyStream = nullptr;
    bool PaintingSuppressed = false;
    // Set by the board printing while it paints.
    bool BlackWhite = false;
    // True while a macro pin component is being removed.
    bool RemovingMacroPin = false;
    // Kept on the root board, set by the owner.
    bool ShowGrid = true;
    bool PinLevelsShown = false;
    bool StatesShown = false;
    // A run is in progress: the program's one mark, SimulationRunning.
    bool Running() const;

    // ===================================================== events

    // (The editor's events: zoom and scroll, popup, mode, hint.) A macro's
    // inner board takes these events, and its editor's, over from the board
    // holding the macro (TMakro::CreateInnerBoard).
    // After every mouse-up, after deleting and after copying the selection.
    std::function<void(TPlatine&)> OnAktTools;
    // The selection changed: an object of the list was selected or
    // deselected, or joined or left the list selected. Once per object (a
    // select-all calls it for every object): a handler notes it and acts
    // later.
    std::function<void(TPlatine&)> OnSelectionChange;
    // A component was read into the board (loaded, pasted, imported as a
    // macro file) and its element bound; a macro's inner board is read.
    std::function<void(TPlatine&, TIOBauteil& component)> OnNeuesBauteil;
    // A component is about to leave the board (its element and, for a
    // macro, its inner board still there).
    std::function<void(TPlatine&, TIOBauteil& component)> OnEntferneBauteil;

    // ===================================================== board stream
    // (SchaltungStream.cpp)

    // The object list: the count, then per object its class name, its data
    // and (components, not in library mode) the element flag with the
    // element's data (TElementBinder). Stubs are never written. A file
    // stream gets the print settings after the list. An object the reader
    // would refuse raises TUnstorableObject before the list is written.
    void WriteObjects(ByteStream& stream, StreamWriter& writer, bool selectedOnly, bool libraryMode = false);
    // Reads an object list onto the end of the board (core/ReadContext.h):
    // every component is numbered and gets its element through the
    // context's binder (not in library mode), then OnNeuesBauteil fires;
    // every object read ends up selected. A damaged stream or an unknown
    // class raises StreamError and leaves the board as it was: the objects
    // read so far are removed again. Print settings are read from a file
    // stream of version 40 or later.
    void ReadObjects(ByteStream& stream, StreamReader& reader, TReadContext& context);
    // The rest of a macro's record after its name: the macro's panel design
    // data, the inner board's list and the design's decorations. The board
    // installs these as the macro's panel writer and reader.
    void WriteMakroPanel(TMakro& macro, ByteStream& stream, StreamWriter& writer);
    // Reads the layout (current -2, older -1, oldest: anything else is the
    // left), then TMakro::LoadInner reads the inner board with the context
    // the reader carries. Macros nested deeper than kMaxMacroDepth, and a
    // macro whose inner board is one of the boards holding it, are refused
    // with StreamError.
    void ReadMakroPanel(TMakro& macro, ByteStream& stream, StreamReader& reader);
    // The selection into the copy stream; OnAktTools. (The workbench's copy
    // command puts the stream's bytes on the system clipboard, with the
    // picture CopyAsSvg makes from them when it is asked for.)
    void CopySelection();
    // The bytes of the copy stream (empty without one).
    QByteArray CopiedBytes() const;
    // The copy stream holds something.
    bool CanPaste() const;
    // Inserts the objects of a stream (at least 3 bytes; nothing while
    // placing already) and lets the mouse place them. The stream is rewound,
    // so it can be pasted again. A damaged stream leaves the board as it was
    // and raises StreamError.
    void PasteFromStream(ByteStream& stream, int fileVersion);
    // Takes a board copy (another instance's, from the clipboard) into the
    // copy stream when it is not empty and differs, then pastes the copy
    // stream. False when there is nothing to paste.
    bool PasteBytes(const QByteArray& copied);
    // The selection, drawn unselected, as an SVG picture: 0.2 mm per board
    // unit over the union of the selection's bounds (empty without a
    // selection).
    QByteArray SelectionAsSvg();
    // What the selection's picture shows that its copy's bytes do not hold,
    // taken when it is copied: the union of the selection's bounds (a pin's
    // stub may be selected without its component), and per selected
    // component in list order its number, whether its states are shown and
    // whether each pin (inputs, then outputs) has a wire at its end.
    struct TLook {
        TRect Bounds;
        std::vector<int> Numbers;
        std::vector<bool> StatesShown;
        std::vector<bool> PinsConnected;
    };
    TLook SelectionLook() const;
    // The picture SelectionAsSvg gave when the copy and its look were
    // taken, made from them alone: the bytes are read into a board of its
    // own, shown nowhere, whose components get their panel elements in a
    // design of its own. Nothing else learns of it: no progress, no
    // announcement, no question, the project's modified mark and the front
    // panel's state stay. Empty when the bytes cannot be read.
    static QByteArray CopyAsSvg(const QByteArray& copied, const TLook& look);
    // Print settings of this board (macro boards have their own).
    TPrintSettings PrintSettings;
    // The number of macro boards between this board and the main board.
    int MacroDepth() const;

    // ===================================================== run
    // (SchaltungRun.cpp; the main window calls these on the root board)

    // Everything before a run: run lists (and the release of pins and
    // objects retired by editing, and each component's PrepareRun with the
    // board's run context), net numbering across macro boundaries, drivers,
    // wired outputs, StartAll.
    void PrepareSimulation();
    // One step: Calculate of every component in list order, then the steps
    // of the macros' inner boards (the run plan's step order). It paints
    // nothing: at the live display's reduced rate it marks the levels as
    // changed (LiveDisplayDue) for the display side. May be entered again
    // from inside a component (a waiting driver).
    void SimulationStep();
    // The display side, after a step: the boards on screen whose live
    // display a step has marked show their levels and states.
    bool LiveDisplayDue() const { return m_liveDue != 0; }
    void PaintLiveDisplay();
    // The 50 ms pass: ClockTick of the components that want it (here and in
    // every macro), then the live display when the board is on screen.
    void ClockTickAll();
    // SimStart / SimStop of every component, macros' boards included;
    // StopAll then ends the run context, which frees the run's resources.
    void StartAll();
    void StopAll();
    // Switch the live display on every object here and in every macro (and
    // the switches PinLevelsShown / StatesShown of every board).
    void ShowPinLevels(bool on);
    void ShowComponentStates(bool on);
    // The live display of this board: wires whose level changed, the level
    // lines of their components; the state arrows of every component.
    void RefreshWireStates();
    void RefreshComponentStates();
    // Run-time states of every component (macros' boards included) in the
    // sections "board name.PREFIXn".
    void SaveStates(IniFile& ini);
    void LoadStates(IniFile& ini);
    // Every component in list order, a macro replaced by the components of
    // its inner board, macro pin components left out.
    void CollectComponents(std::vector<TIOBauteil*>& list) const;
    // Root board: advanced once per step; the main window sets it to 0 at
    // the start of a run.
    std::uint32_t StepCounter = 0;
    // Root board, after PrepareSimulation: the number of nets.
    int NetCount() const { return m_netCount; }
    // The run lists of this board (valid from PrepareSimulation on).
    const std::vector<TIOBauteil*>& RunComponents() const { return m_runComponents; }
    const std::vector<TSegment*>& RunWires() const { return m_runWires; }
    // The board that prepared the run: its run context from
    // PrepareSimulation to StopAll; none otherwise.
    TRunContext* RunContext() const { return m_plan ? m_plan->ContextIfAny() : nullptr; }
    // The board that prepared the run: what the run steps (none before).
    const TRunPlan* RunPlan() const { return m_plan.get(); }

    // ===================================================== macros
    // (SchaltungMakro.cpp)

    // The label of the macro pin component numbered n; empty when none.
    QString GetMacroPinLabel(int n) const;
    int CountMacroPins() const;
    // Every jump source of this board, in list order.
    std::vector<TBTJump*> CollectJumps() const;
    // The configuration list, from the last object to the first: every macro
    // as a node with its inner board's entries as children, every component
    // with a dialog that is run-time adjustable or while no run is in
    // progress.
    void FillObjectTree(TObjectNode& parent) const;
    // Drops every reference the circuit holds to the pins of the components
    // on a macro's inner board (and below); the macro calls it before its
    // inner board goes.
    void ForgetInnerPins(const TPlatine& inner);

private:
    // ---- stream
    // The pins whose stubs are among the segments and that a wire among
    // them meets are marked connected.
    void markPinsMetBy(const std::vector<TSegment*>& segments);
    // The selected objects painted unselected over the board rectangle.
    QByteArray selectionPicture(const TRect& bounds);
    void readObjectList(ByteStream& stream, StreamReader& reader, TReadContext& context);
    void installMacroCallbacks(TBauteil& object);
    void macroPinLabelChanged(TBTPin& pin);
    // A macro pin component leaves the inner board while the selection is
    // deleted: the macro loses its pin.
    void macroPinLeaving();

    // ---- run
    void buildRunLists(TRunContext& run);
    void numberNets();
    void resolveDrivers(const std::vector<TBauteilPin*>& drivers);
    void stepLists();
    void refreshLive();

    // The design of the main board (inner boards have their macro's).
    TDesign* m_panelDesign = nullptr;
    // True while an object list is written in library mode.
    bool m_writingLibrary = false;
    // A board read only to be painted (CopyAsSvg), with the inner boards of
    // its macros: no component learns of a board name or of changes of the
    // board, so none offers anything to other programs under a name that a
    // component shown on the real boards holds.
    bool m_pictureOnly = false;
    bool pictureOnly() const { return (RootBoard ? RootBoard : this)->m_pictureOnly; }
    // Run lists.
    std::vector<TIOBauteil*> m_runComponents;
    std::vector<TBauteil*> m_tickList;
    std::vector<TMakro*> m_macroList;
    std::vector<TPlatine*> m_macroBoards;
    std::vector<TSegment*> m_runWires;
    int m_netCount = 0;
    // The board that prepared the run: the plan compiled from the run lists
    // (with the run's idle step and shared resources, TIOBauteil::PrepareRun).
    std::unique_ptr<TRunPlan> m_plan;
    // Live display marks of the last steps (see SchaltungRun.cpp).
    std::uint8_t m_liveDue = 0;
    friend class TRunPlan;

private:
    friend class WireNormalizer;
    friend class TBauteil;

    // ---- objects
    void installCallbacks(TBauteil& object);
    // With its stubs, without the renumbering, board name and change notice.
    void removeObject(TBauteil* object);
    // The events and links of an object that leaves the board; a
    // component's element leaves its design and a macro pin its macro.
    void releaseObject(TBauteil& object);
    // Takes the objects out of the list in one pass and frees them (keeps
    // them during a run).
    void takeOut(const std::unordered_set<TBauteil*>& doomed);
    void forgetPins(std::span<TIOBauteil* const> gone);
    void forgetRunReferences(TBauteil& object);
    // EditSelection's dialog of the object and the copies of its settings;
    // the dialog's result.
    int editObject(TBauteil* edited);
    void renumberPrefix(const QString& prefix, bool force);
    // An object whose position could not be stored comes onto the board
    // where it touches no wiring: it keeps only its own connections.
    void moveOntoBoard(TBauteil& object);
    // A pin of the component, or the wire, would join a wire of the board.
    bool liesOnWiring(const TBauteil& object) const;
    // Numbers a component just appended; false when its whole prefix had to
    // be renumbered.
    bool numberAppended(TIOBauteil& component);
    void nameComponent(TIOBauteil& component, const QString& boardName);
    // Drops the objects from `first` to the end of the list in one pass:
    // objects just read, which nothing outside them refers to yet.
    void dropFrom(size_t first);
    void listComponents();
    void numberComponent(TIOBauteil& component, int n, bool force);
    void afterTextChanged(TText& label);
    void beforePinsChange(TIOBauteil& component);
    void afterPinsChange(TIOBauteil& component);

    // ---- painting
    TColor PaletteEntry(size_t i) const;

    // ---- wires (SchaltungWires.cpp)
    std::vector<TSegment*> segments() const;
    std::vector<TSegment*> selectedSegments() const;
    std::vector<TSegment*> stubsOf(const TIOBauteil& component) const;
    // Joins the seed segments to the wires they touch, or (detach) lets them
    // go from those wires.
    void normalizeSeeds(const std::vector<TSegment*>& seeds, bool detach);
    void moveBandPoints(QPoint delta);
    void joinBands();
    void invalidateBands();
    void paintBands(QPainter& painter) const;

    std::vector<std::unique_ptr<TBauteil>> m_objects;
    std::vector<std::unique_ptr<TBauteil>> m_retired;
    // The components, in list order.
    std::vector<TIOBauteil*> m_components;
    // The components that take the board name: macros and those that want it.
    std::vector<TIOBauteil*> m_named;
    // Per prefix (lower case) as the last renumbering or appended number
    // left it: the count and the last component; cleared when the order of
    // the components changes or one leaves.
    struct Numbering {
        int Count = 0;
        TIOBauteil* Last = nullptr;
    };
    std::unordered_map<QString, Numbering> m_numbering;
    BulkInsert* m_bulk = nullptr;
    // The bounds index (ObjectsIn): rebuilt when stale, else brought up to
    // date for the objects invalidated since.
    mutable TBoardIndex m_index;
    mutable bool m_indexStale = true;
    mutable std::vector<const TBauteil*> m_indexDirty;
    void indexChanged() { m_indexStale = true; }
    // The object was appended to the list (from then on its selection is
    // counted), or is about to leave it: the index follows without being
    // made anew.
    void indexAppended(TBauteil& object);
    void indexRemoved(const TBauteil& object);
    void invalidateView(const TRect& boardRect);

    // The selected objects of the list.
    TBoardSelection m_selection;
    // Selected wires that a pass kept apart from an unselected piece in
    // line with them, which they meet or lie on (WireNormalizer): they are
    // joined when their selection ends.
    std::unordered_set<TSegment*> m_keptApart;
    // Every selected object but `kept` (and its stubs) is deselected; then
    // the wires kept apart join the pieces they met.
    void endSelection(TBauteil* kept);
    void joinKeptApart();
    // The wires kept apart that lie over the same stretch as another wire
    // that is not.
    std::unordered_set<const TSegment*> keptApartDoubles() const;
    // Sorts objects of the list into list order: by the places the bounds
    // index keeps while it is up to date and they are few, else by a walk
    // over the list that takes every object `listed` accepts.
    template <class Listed>
    void sortAsListed(std::vector<TBauteil*>& objects, Listed&& listed) const;
    // A listed object was selected or deselected.
    void selectionChanged(TBauteil& object);
    // The object leaves the list: it no longer counts.
    void unlisted(TBauteil& object);

    std::vector<TGummibandPoint> m_bandPoints;
    bool m_banding = false;
    // The selected objects, in list order, from CollectBandPoints to
    // EndBandMove: what the move carries (the selection does not change
    // while it moves).
    std::vector<TBauteil*> m_moving;
    // The selected objects: those of the move under way, else all.
    std::vector<TBauteil*> selectedObjects() const;
    static TRect boundsOf(const std::vector<TBauteil*>& objects);

    QString m_boardName = QStringLiteral("MAIN");
    bool m_destroying = false;
    // Made last, gone first.
    std::unique_ptr<TBoardEditor> m_editor;
};
