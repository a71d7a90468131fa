/*
 * Keeps a board's object list, which owns the objects, together with what is derived from it: the
 * component lists, the numbering table, the index by area and the selection. An insertion lists
 * the object, adds a component's stubs, numbers and names it, and installs the callbacks last. A
 * removal runs the other way: references to the pins are forgotten, the objects are released while
 * still whole, takeOut unlists them, and the prefixes concerned are renumbered. Painting and hit
 * tests fetch objects through ObjectsIn, which brings the index up to date first, so code that
 * moves an object has to invalidate it.
 */
#include "core/Schaltung.h"

#include "core/Makro.h"

#include "core/DdeSeam.h"
#include "core/DialogStates.h"
#include "core/ElementBinder.h"
#include "core/FrontPanelSeam.h"
#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/Messages.h"
#include "core/PropertyDlg.h"
#include "core/RunContext.h"
#include "core/Stream.h"
#include "core/Text.h"
#include "core/Translation.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <unordered_set>

namespace {

// A segment, stub or not.
bool isWire(const TBauteil* o)
{
    return dynamic_cast<const TSegment*>(o) != nullptr;
}

} // namespace

// =================================================================== life

TPlatine::TPlatine() : m_editor(std::make_unique<TBoardEditor>(*this)) {}

TPlatine::~TPlatine()
{
    // Set before anything is released: on a root board the flag makes forgetPins return at once,
    // and suppressed painting keeps the view from being asked to redraw a board that is going.
    m_destroying = true;
    PaintingSuppressed = true;
    // Every object is let go from the end of the list, then all are freed.
    for (size_t i = m_objects.size(); i-- > 0;)
        releaseObject(*m_objects[i]);
    for (const auto& o : m_objects)
        o->m_listedOn = nullptr;
    // These side lists hold plain pointers into m_objects, so they are emptied before the objects
    // are freed.
    m_selection.Clear();
    m_keptApart.clear();
    m_components.clear();
    m_named.clear();
    m_objects.clear();
    m_editor->BoardDestroyed();
}

// ================================================================ objects

int TPlatine::IndexOf(const TBauteil* object) const
{
    // From the end: new objects, and the stubs after their component, are there.
    for (size_t i = m_objects.size(); i-- > 0;)
        if (m_objects[i].get() == object)
            return int(i);
    return -1;
}

// The order of the steps counts. The component is listed before its stubs are added, so that they
// follow it, and it is in m_components before it is numbered, because renumberPrefix walks that
// list. The pin callbacks come last, so setting up the pins here does not call back into the
// board.
TBauteil& TPlatine::InsertObject(std::unique_ptr<TBauteil> object)
{
    TBauteil& o = *object;
    o.Owner = this;
    if (!o.PositionStorable())
        moveOntoBoard(o);
    m_objects.push_back(std::move(object));
    indexAppended(o);
    if (auto* label = dynamic_cast<TText*>(&o))
        label->UpdateSize();
    if (auto* c = dynamic_cast<TIOBauteil*>(&o)) {
        m_components.push_back(c);
        if (c->IsMacro() || c->WantsBoardName)
            m_named.push_back(c);
        AddPinStubs(*c);
        if (numberAppended(*c)) {
            // Only the new component's name is new.
            if (c->IsMacro() || c->WantsBoardName)
                nameComponent(*c, m_boardName);
        } else {
            // The whole prefix was renumbered, so names built from a number, such as those of
            // inner boards, may have changed for other components too.
            SetBoardName(m_boardName);
        }
        if (m_bulk)
            m_bulk->Announce = true;
        else
            AnnounceComponentsChanged();
    }
    installCallbacks(o);
    InvalidateObject(o);
    return o;
}

void TPlatine::moveOntoBoard(TBauteil& o)
{
    // By the least distance that brings its bounds within the board.
    const TRect b = o.GetBounds();
    // Gives the shift along one axis. On a board of 1000, bounds from -30 to 50 give 30 and bounds
    // from 900 to 1050 give -50. An object larger than the board, from 20 to 1050, gives -20 and
    // not -50: its low edge stops at 0.
    const auto into = [](int low, int high, int size) {
        if (low < 0)
            return -low;
        return high > size ? std::max(size - high, -low) : 0;
    };
    const int dx = into(b.Left, b.Right, BoardWidth);
    const int dy = into(b.Top, b.Bottom, BoardHeight);
    o.MoveBy(dx, dy);
    if (!liesOnWiring(o))
        return;
    // It joins no net there: it goes on in the direction it came, a grid
    // step at a time, until it touches no wire and no pin; when the board
    // has no such place, back from the edge it reached outwards, up to the
    // end of the stored range.
    const QPoint in(dy != 0 ? 0 : (dx > 0) - (dx < 0), (dy > 0) - (dy < 0));
    // Only the sign of one shift is kept, the vertical one when both are nonzero: dx 30 and dy 20
    // give (0, 1). Without a shift there is no direction to search in, and the object stays where
    // it is.
    if (in.isNull())
        return;
    const int steps = (in.x() != 0 ? BoardWidth : BoardHeight) / kGridSize;
    for (int k = 1; k <= steps; ++k) {
        o.MoveBy(in.x() * kGridSize, in.y() * kGridSize);
        if (!liesOnWiring(o))
            return;
    }
    // Takes back all the steps of the search at once, which puts the object at the edge position
    // again. The loop below moves farther out with every pass, so leaving the storable range ends
    // it even where wiring goes on.
    o.MoveBy(-in.x() * kGridSize * steps, -in.y() * kGridSize * steps);
    while (true) {
        o.MoveBy(-in.x() * kGridSize, -in.y() * kGridSize);
        if (!o.PositionStorable() || !liesOnWiring(o))
            return;
    }
}

// Tells whether a wire, or a pin of a component, would join wiring already listed. moveOntoBoard
// asks before the object is in m_objects, so it cannot find itself. Objects that are neither wire
// nor component, such as labels, answer false.
bool TPlatine::liesOnWiring(const TBauteil& o) const
{
    // Wires join where an end of one lies on the other (a pin is its stub,
    // a wire of length 0).
    const auto touched = [this](const TRect& area, const auto& touches) {
        for (TBauteil* found : ObjectsIn(area))
            if (auto* s = dynamic_cast<const TSegment*>(found); s && touches(*s))
                return true;
        return false;
    };
    if (const auto* wire = dynamic_cast<const TSegment*>(&o)) {
        // The ends of a wire may stand in either order, so the box is built from minimum and
        // maximum. It only preselects; Touches decides.
        const TRect area{std::min(wire->End1.x(), wire->End2.x()), std::min(wire->End1.y(), wire->End2.y()),
                         std::max(wire->End1.x(), wire->End2.x()), std::max(wire->End1.y(), wire->End2.y())};
        return touched(area, [wire](const TSegment& s) { return s.Touches(*wire); });
    }
    const auto* c = dynamic_cast<const TIOBauteil*>(&o);
    if (!c)
        return false;
    const auto pinTouches = [&](const TBauteilPin& pin) {
        const QPoint p(pin.X, pin.Y);
        // An area without extent is enough here, because ObjectsIn counts shared edges as meeting.
        return touched({p.x(), p.y(), p.x(), p.y()},
                       [p](const TSegment& s) { return s.HasEndAt(p) || s.ContainsStrictly(p); });
    };
    const auto inputs = c->Inputs();
    const auto outputs = c->Outputs();
    return std::any_of(inputs.begin(), inputs.end(), pinTouches) ||
           std::any_of(outputs.begin(), outputs.end(), pinTouches);
}

// Only the outermost scope registers itself. A nested one finds m_outer set and does nothing at
// its end, so redrawing and announcing happen once for the whole batch.
TPlatine::BulkInsert::BulkInsert(TPlatine& board) : m_board(board), m_outer(board.m_bulk)
{
    if (!m_outer)
        board.m_bulk = this;
}

TPlatine::BulkInsert::~BulkInsert()
{
    if (m_outer)
        return;
    // Cleared before the redraw: while m_bulk is set, invalidateView adds to the collected area
    // instead of reaching the view.
    m_board.m_bulk = nullptr;
    if (Painted)
        m_board.InvalidateRect(Dirty);
    if (Announce)
        m_board.AnnounceComponentsChanged();
}

bool TPlatine::numberAppended(TIOBauteil& c)
{
    // The component is the last of its prefix in the list. When the others
    // carry 1 .. k in list order (as the last renumbering left them), it
    // takes k + 1 and nothing else changes; otherwise the prefix is
    // renumbered as a whole.
    const QString key = c.TypePrefix().toLower();
    auto it = m_numbering.find(key);
    // With Count 3 and a last component that still carries 3, the new one takes 4. A missing
    // entry, as after takeOut or listComponents emptied the table, or a last number that differs
    // from Count leads to a renumbering. That one covers the new component too, since it is
    // already in m_components.
    if (it != m_numbering.end() &&
        (it->second.Last ? it->second.Last->Number() == it->second.Count : it->second.Count == 0)) {
        numberComponent(c, ++it->second.Count, false);
        it->second.Last = &c;
        return true;
    }
    renumberPrefix(c.TypePrefix(), false);
    return false;
}

// The pin and text callbacks hold this board by plain pointer; releaseObject takes them off again
// before an object leaves the list.
void TPlatine::installCallbacks(TBauteil& o)
{
    installMacroCallbacks(o);
    if (auto* c = dynamic_cast<TIOBauteil*>(&o)) {
        c->OnBeforePinsChange = [this](TIOBauteil& changing) { beforePinsChange(changing); };
        c->OnAfterPinsChange = [this](TIOBauteil& changed) { afterPinsChange(changed); };
    } else if (auto* label = dynamic_cast<TText*>(&o)) {
        label->OnNeuZeichnen = [this, label] { afterTextChanged(*label); };
    }
}

// An object that is not listed here, null included, is ignored. The prefix is read beforehand
// because the component may be freed by removeObject, and forgetPins has to run while the pin
// arrays still exist.
void TPlatine::RemoveObject(TBauteil* object)
{
    if (IndexOf(object) < 0)
        return;
    auto* c = dynamic_cast<TIOBauteil*>(object);
    const QString prefix = c ? c->TypePrefix() : QString();
    if (c) {
        TIOBauteil* gone[] = {c};
        forgetPins(gone);
    }
    removeObject(object);
    if (c) {
        renumberPrefix(prefix, false);
        SetBoardName(m_boardName);
        AnnounceComponentsChanged();
    }
}

void TPlatine::removeObject(TBauteil* object)
{
    // A component's stubs go with it.
    std::unordered_set<TBauteil*> doomed{object};
    // Component and stubs are all released while they are alive, and takeOut ends their listing
    // afterwards. Releasing a stub calls ForgetStub on its component, so the component must not be
    // freed first.
    releaseObject(*object);
    if (auto* c = dynamic_cast<TIOBauteil*>(object)) {
        for (TSegment* stub : stubsOf(*c)) {
            releaseObject(*stub);
            doomed.insert(stub);
        }
    }
    takeOut(doomed);
}

// Cuts the ties of an object that is about to leave but neither unlists nor frees it.
// OnEntferneBauteil comes first, so the handler is called before the panel element is released and
// the pin callbacks are cleared.
void TPlatine::releaseObject(TBauteil& object)
{
    if (auto* c = dynamic_cast<TIOBauteil*>(&object)) {
        if (OnEntferneBauteil)
            OnEntferneBauteil(*this, *c);
        // DeleteSelected sets the flag around the release of a selected macro pin. dropFrom leaves
        // it alone and syncs the owning macro once at the end.
        if (c->IsMacroPin() && OwningMacro && RemovingMacroPin)
            macroPinLeaving();
        TElementBinder::ReleaseElement(*c);
        c->OnBeforePinsChange = nullptr;
        c->OnAfterPinsChange = nullptr;
    } else if (auto* s = dynamic_cast<TSegment*>(&object); s && s->Component) {
        s->Component->ForgetStub(s);
    } else if (auto* label = dynamic_cast<TText*>(&object)) {
        label->OnNeuZeichnen = nullptr;
    }
}

// Ends the listing of all the doomed objects in one pass over m_objects; the others keep their
// order. Callers have released the objects before, and renumber and announce afterwards.
void TPlatine::takeOut(const std::unordered_set<TBauteil*>& doomed)
{
    if (doomed.empty())
        return;
    std::erase_if(m_moving, [&doomed](TBauteil* o) { return doomed.count(o) != 0; });
    std::vector<std::unique_ptr<TBauteil>> kept;
    kept.reserve(m_objects.size());
    bool components = false;
    for (auto& o : m_objects) {
        if (!doomed.count(o.get())) {
            kept.push_back(std::move(o));
            continue;
        }
        // Index, selection and view are told while the object still exists, since its bounds and
        // type are needed.
        indexRemoved(*o);
        unlisted(*o);
        invalidateView(o->GetBounds());
        components = components || dynamic_cast<TIOBauteil*>(o.get());
        forgetRunReferences(*o);
        // Outside a run the object stays in the old list and is freed with it. During a run
        // m_retired takes over the ownership, so pointers held by the run remain valid.
        if (SimulationRunning && !m_destroying) {
            // The run lists may still name it; a retired stub no longer
            // stands for a pin.
            if (auto* s = dynamic_cast<TSegment*>(o.get())) {
                s->Component = nullptr;
                s->PinIndex = -1;
            }
            m_retired.push_back(std::move(o));
        }
    }
    // The numbering entries point at the last component of their prefix, which may be among those
    // going, so the table is emptied before the objects are freed.
    if (components) {
        // The callers renumber the prefixes that lost a component.
        m_numbering.clear();
        auto gone = [&doomed](TIOBauteil* c) { return doomed.count(c) != 0; };
        std::erase_if(m_components, gone);
        std::erase_if(m_named, gone);
    }
    // The objects left behind in the old list are freed here.
    m_objects = std::move(kept);
}

namespace {

// Every board of the circuit below (and including) a board.
void forEachBoard(TPlatine& board, const std::function<void(TPlatine&)>& f, int depth = 0)
{
    // Bounds the recursion should boards contain one another in a circle. The starting board has
    // depth 0.
    if (depth > 64)
        return;
    f(board);
    for (const auto& o : board.Objects())
        if (auto* c = dynamic_cast<TIOBauteil*>(o.get()))
            if (TPlatine* inner = c->InnerBoard(); inner && inner != &board)
                forEachBoard(*inner, f, depth + 1);
}

} // namespace

// Clears what refers to the pins of the components that go, across the whole circuit from the root
// board down: pin references held by other components and the drivers of wires. Retired objects
// are included, because they live on during a run. A root board that is being destroyed skips the
// walk.
void TPlatine::forgetPins(std::span<TIOBauteil* const> gone)
{
    TPlatine* root = RootBoard ? RootBoard : this;
    if (gone.empty() || root->m_destroying)
        return;
    // The pin arrays of the components that go, sorted by address.
    using Block = std::pair<const TBauteilPin*, const TBauteilPin*>;
    std::vector<Block> blocks;
    for (const TIOBauteil* c : gone)
        for (const Block& b : c->PinBlocks())
            blocks.push_back(b);
    if (blocks.empty())
        return;
    // std::less orders pointers into different arrays, which the plain operator does not
    // guarantee.
    std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) {
        return std::less<const TBauteilPin*>()(a.first, b.first);
    });
    const std::function<bool(const TBauteilPin*)> isGone = [&blocks](const TBauteilPin* p) {
        // Finds the first block that starts behind p and steps back to the last one that starts at
        // or before it. With blocks 100 to 140 and 200 to 260, 210 lies in the second and is gone;
        // 150 steps back to the first, is not below 140 and stays; 50 has no block before it. An
        // end address itself does not belong to its block.
        auto it = std::upper_bound(blocks.begin(), blocks.end(), p, [](const TBauteilPin* q, const Block& b) {
            return std::less<const TBauteilPin*>()(q, b.first);
        });
        if (it == blocks.begin())
            return false;
        --it;
        return std::less<const TBauteilPin*>()(p, it->second);
    };
    auto forget = [&isGone](TBauteil& o) {
        if (auto* c = dynamic_cast<TIOBauteil*>(&o))
            c->ForgetPins(isGone);
        else if (auto* s = dynamic_cast<TSegment*>(&o); s && s->Driver && isGone(s->Driver))
            s->Driver = nullptr;
    };
    forEachBoard(*root, [&forget](TPlatine& board) {
        for (const auto& o : board.m_objects)
            forget(*o);
        for (const auto& o : board.m_retired)
            forget(*o);
    });
}

void TPlatine::afterTextChanged(TText& label)
{
    // Invalidated before and after the new size is taken: the first call covers the area the label
    // filled so far, the second the one it fills now.
    InvalidateObject(label);
    label.UpdateSize();
    InvalidateObject(label);
    UpdateNow();
}

// ================================================================ painting

void TPlatine::Paint(QPainter& painter, const QRect& dirty)
{
    if (PaintingSuppressed)
        return;
    // Running state and grid setting come from the root board, so an inner board looks the same as
    // the circuit it belongs to.
    const TPlatine& root = RootBoard ? *RootBoard : *this;
    painter.save();
    const QColor background = root.Running() ? QColor(234, 236, 239) : toQColor(PaletteEntry(1));
    painter.fillRect(dirty, background);
    // The dirty pixels are turned back into board units and rounded outwards, so that units
    // covered in part are painted too: 10.3 to 19.2 becomes 10 to 20.
    const QRectF area = Mapping().inverted().mapRect(QRectF(dirty));
    const TRect clip{int(std::floor(area.left())), int(std::floor(area.top())), int(std::ceil(area.right())),
                     int(std::ceil(area.bottom()))};
    painter.setTransform(Mapping(), true);
    if (root.ShowGrid && !root.Running())
        PaintGrid(painter, clip);
    PaintObjects(painter, clip);
    paintBands(painter);
    painter.restore();
}

TColor TPlatine::PaletteEntry(size_t i) const
{
    // A palette that is short or empty is allowed; entries beyond its end are white.
    return i < Palette.size() ? Palette[i] : clWhite;
}

void TPlatine::PaintGrid(QPainter& painter, const TRect& clip)
{
    // The spacing: doubled from half a grid step until it is 10 pixels or more.
    const auto pixels = [this](int units) {
        const QPoint d = BoardToScreen(QPoint(units, units));
        return d.x() != 0 ? d.x() : d.y();
    };
    // With a Grid of 10 and 0.3 pixels per unit, s starts at 5 and tries 10 (3 pixels), 20 (6) and
    // 40 (12), where it stops. The minimum of 1 keeps the doubling from staying at 0, and the
    // board width ends it when the scale is too small to reach 10 pixels.
    int s = std::max(Grid / 2, 1);
    do
        s *= 2;
    while (pixels(s) < 10 && s < BoardWidth);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 is Qt's cosmetic pen: one pixel wide at every zoom.
    painter.setPen(QPen(toQColor(PaletteEntry(2)), 0));
    const int left = std::max(clip.Left, 0);
    const int right = std::min(clip.Right, BoardWidth);
    const int top = std::max(clip.Top, 0);
    const int bottom = std::min(clip.Bottom, BoardHeight);
    if (left <= right && top <= bottom) {
        // Starts at the first grid line at or below the top edge by rounding up: top 25 and s 10
        // give k = 3, the line at 30. Rounding up this way needs a top that is not negative, which
        // the clipping above ensures.
        for (int k = (top + s - 1) / s; k <= bottom / s && k <= BoardHeight / s; ++k)
            painter.drawLine(QPoint(left, s * k), QPoint(right, s * k));
        for (int k = (left + s - 1) / s; k <= right / s && k <= BoardWidth / s; ++k)
            painter.drawLine(QPoint(s * k, top), QPoint(s * k, bottom));
    }
    painter.restore();
}

void TPlatine::PaintObjects(QPainter& painter, const TRect& clip)
{
    // The bounds that meet the clip area (edges included) are those that
    // overlap the area grown by 1.
    for (TBauteil* o : ObjectsIn(clip)) {
        // Lent to the object for this one call and switched off after it, so painting elsewhere
        // does not inherit the setting.
        o->BlackWhite = BlackWhite;
        o->Paint(painter);
        o->BlackWhite = false;
    }
}

// Small boards are scanned directly. From kIndexedFrom objects on the index answers, and it is
// brought up to date here and not at each change: rebuilt when stale, otherwise corrected for the
// objects noted since the last query.
void TPlatine::ObjectsIn(const TRect& rect, std::vector<TBauteil*>& found) const
{
    found.clear();
    if (ObjectCount() < kIndexedFrom) {
        for (const auto& o : m_objects) {
            const TRect b = o->GetBounds();
            if (b.Left <= rect.Right && rect.Left <= b.Right && b.Top <= rect.Bottom && rect.Top <= b.Bottom)
                found.push_back(o.get());
        }
        return;
    }
    if (m_indexStale) {
        m_index.Build(m_objects, BoardWidth, BoardHeight);
        m_indexStale = false;
        // The rebuild has read the current bounds of all objects, so the pending notes are
        // settled.
        m_indexDirty.clear();
    }
    for (const TBauteil* o : m_indexDirty)
        m_index.Update(o);
    m_indexDirty.clear();
    m_index.Query(rect, found);
}

std::vector<TBauteil*> TPlatine::ObjectsIn(const TRect& rect) const
{
    std::vector<TBauteil*> found;
    ObjectsIn(rect, found);
    return found;
}

std::vector<TBauteil*> TPlatine::ObjectsAtPixel(QPoint pixel) const
{
    // Hit tests are in pixels: a pixel covers this many board units.
    const int reach = int(std::ceil(254.0 / PixelsPer254())) + 1;
    // At 100 pixels per 254 units a pixel covers 2.54 units, so reach is 3 + 1 = 4 and the square
    // extends 4 units to each side. It preselects by bounds and is no exact hit test.
    const QPoint p = ScreenToBoard(pixel);
    return ObjectsIn({p.x() - reach, p.y() - reach, p.x() + reach, p.y() + reach});
}

void TPlatine::InvalidateObject(const TBauteil& object)
{
    // Its bounds may be about to change, or have changed.
    if (!m_indexStale) {
        // The object is only noted; its bounds are read at the next query, so a call before a
        // change serves as well as one after it, as long as no query falls between. Beyond 4096
        // notes, which may repeat an object, rebuilding replaces the list.
        if (m_indexDirty.size() < 4096)
            m_indexDirty.push_back(&object);
        else
            indexChanged();
    }
    invalidateView(object.GetBounds());
}

void TPlatine::indexAppended(TBauteil& object)
{
    object.m_listedOn = this;
    // An object may arrive already selected. It then has to enter m_selection here, which also
    // reports the change.
    if (object.m_selected)
        selectionChanged(object);
    if (!m_indexStale)
        m_index.Append(&object);
}

void TPlatine::indexRemoved(const TBauteil& object)
{
    if (m_indexStale)
        return;
    // With 1500 gaps and a size of 1200 the index is given up; with 1500 gaps and a size of 5000
    // it is kept.
    m_index.Remove(&object);
    // Many gaps: made anew at the next query.
    if (m_index.Gaps() > 1024 && m_index.Gaps() > m_index.Size())
        indexChanged();
}

// A bare rectangle does not say which objects moved, so the whole index has to be made anew. Code
// that knows the object uses InvalidateObject, which costs a single note.
void TPlatine::InvalidateRect(const TRect& boardRect)
{
    // Whatever lies there may have moved.
    indexChanged();
    invalidateView(boardRect);
}

void TPlatine::invalidateView(const TRect& boardRect)
{
    if (!View() || PaintingSuppressed)
        return;
    // Painted tells whether Dirty holds an area yet. The first rectangle replaces it, so the
    // initial value does not enter the union.
    if (m_bulk) {
        // One area for all the objects inserted.
        m_bulk->Dirty = m_bulk->Painted ? m_bulk->Dirty.United(boardRect) : boardRect;
        m_bulk->Painted = true;
        return;
    }
    View()->InvalidateBoard(boardRect);
}

void TPlatine::Repaint()
{
    indexChanged();
    if (View() && !PaintingSuppressed)
        View()->RepaintAll();
}

void TPlatine::UpdateNow()
{
    if (View() && !PaintingSuppressed)
        View()->UpdateNow();
}

// ============================================================== selection

void TPlatine::SelectObject(TBauteil* object, bool selected)
{
    if (!object || object->GetSelected() == selected)
        return;
    object->SetSelected(selected);
    if (auto* c = dynamic_cast<TIOBauteil*>(object)) {
        if (TFP_Element* element = c->PanelSelectionElement()) {
            if (TDesign* design = element->OwnerDesign()) {
                // The panel follows the board's selection. An element its design does not list
                // clears the design's selection, and deselecting is passed on only where the
                // element is selected.
                const int index = design->IndexOfElement(element);
                if (index < 0)
                    design->ClearSelection(-1);
                else if (selected)
                    design->SelectElement(index);
                else if (design->IsSelected(element))
                    design->DeselectElement(element);
            }
        }
    }
    InvalidateObject(*object);
}

void TPlatine::selectionChanged(TBauteil& object)
{
    if (object.m_selected)
        m_selection.Add(object);
    else
        m_selection.Remove(object);
    if (OnSelectionChange)
        OnSelectionChange(*this);
}

void TPlatine::unlisted(TBauteil& object)
{
    // An object listed on another board is left alone. Otherwise its plain pointers are taken out
    // of m_keptApart and m_selection, which must not outlast its listing; its own selected flag is
    // not touched.
    if (object.m_listedOn != this)
        return;
    object.m_listedOn = nullptr;
    if (!m_keptApart.empty())
        if (auto* s = dynamic_cast<TSegment*>(&object))
            m_keptApart.erase(s);
    if (!object.m_selected)
        return;
    m_selection.Remove(object);
    if (OnSelectionChange)
        OnSelectionChange(*this);
}

void TPlatine::SelectAll(bool selected)
{
    if (!selected) {
        // Deselecting goes through endSelection, which also joins the wires kept apart during the
        // selection.
        endSelection(nullptr);
        return;
    }
    for (size_t i = 0; i < m_objects.size(); ++i)
        SelectObject(m_objects[i].get(), selected);
}

void TPlatine::SelectOnly(TBauteil* object)
{
    endSelection(object);
}

void TPlatine::endSelection(TBauteil* kept)
{
    // Only the selected objects change, in list order (a component's
    // stubs, which follow it, go with it).
    for (TBauteil* o : SelectedObjects()) {
        const auto* stub = dynamic_cast<const TSegment*>(o);
        if (o != kept && !(kept && stub && stub->Component == kept))
            SelectObject(o, false);
    }
    if (kept)
        SelectObject(kept, true);
    // Has to come last: only wires that are no longer selected are joined.
    joinKeptApart();
}

void TPlatine::joinKeptApart()
{
    // Collected before anything is joined, because a wire that leaves the board is erased from
    // m_keptApart as well, which would disturb a loop over it.
    std::vector<TBauteil*> ended;
    for (TSegment* s : m_keptApart)
        if (!s->GetSelected())
            ended.push_back(s);
    if (ended.empty())
        return;
    // In list order, as the pass at the release took them.
    const std::unordered_set<TBauteil*> wanted(ended.begin(), ended.end());
    sortAsListed(ended, [&wanted](const TBauteil* o) { return wanted.count(const_cast<TBauteil*>(o)) != 0; });
    std::vector<TSegment*> seeds;
    seeds.reserve(ended.size());
    for (TBauteil* o : ended)
        seeds.push_back(static_cast<TSegment*>(o));
    normalizeSeeds(seeds, false);
}

// Puts the objects into list order. `listed` has to answer true for exactly the objects passed in,
// because the slower way drops them and collects anew from m_objects with that test alone.
template <class Listed>
void TPlatine::sortAsListed(std::vector<TBauteil*>& objects, Listed&& listed) const
{
    // The index knows every listed object's place, in list order, while it
    // is not to be made anew.
    if (!m_indexStale && objects.size() * 16 < m_objects.size()) {
        std::vector<std::pair<int, TBauteil*>> placed;
        placed.reserve(objects.size());
        for (TBauteil* o : objects) {
            const int position = m_index.PositionOf(o);
            if (position < 0)
                break;
            placed.emplace_back(position, o);
        }
        if (placed.size() == objects.size()) {
            std::sort(placed.begin(), placed.end());
            for (size_t i = 0; i < placed.size(); ++i)
                objects[i] = placed[i].second;
            return;
        }
    }
    const size_t n = objects.size();
    objects.clear();
    objects.reserve(n);
    for (const auto& o : m_objects)
        if (listed(o.get()))
            objects.push_back(o.get());
}

std::vector<TBauteil*> TPlatine::SelectedObjects() const
{
    std::vector<TBauteil*> selected;
    if (m_selection.Size() == 0)
        return selected;
    m_selection.AppendTo(selected);
    sortAsListed(selected, [](const TBauteil* o) { return o->GetSelected(); });
    return selected;
}

bool TPlatine::HasSelection() const
{
    return m_selection.Any();
}

int TPlatine::SelectedCount() const
{
    return m_selection.Count();
}

TBauteil* TPlatine::SelectedObject() const
{
    return m_selection.Single();
}

bool TPlatine::OneComponentSelected() const
{
    return m_selection.Components() == 1;
}

bool TPlatine::MacroSelected() const
{
    const TIOBauteil* c = m_selection.SingleComponent();
    return c && c->IsMacro();
}

bool TPlatine::CanEditSelection() const
{
    // One object with a dialog, or several of one class of which one has a
    // dialog (wires have none and do not count).
    const int n = m_selection.Count();
    return n > 0 && (n == 1 || m_selection.OneClass()) && m_selection.AnyWithDialog();
}

TRect TPlatine::GetObjectsRect(bool selectedOnly) const
{
    TRect u;
    bool any = false;
    for (const auto& o : m_objects) {
        if (selectedOnly && !o->GetSelected())
            continue;
        const TRect b = o->GetBounds();
        // The first bounds replace u, so the default rectangle does not widen the result. When no
        // object counts, the result is TRect{}.
        u = any ? u.United(b) : b;
        any = true;
    }
    return any ? u : TRect{};
}

// ================================================================ editing

void TPlatine::DeleteSelected()
{
    if (!PaintingSuppressed)
        DetachSelection();
    // The earlier value is put back later instead of false, since a caller may have suppressed
    // painting already. The Repaint at the end makes up for what was not drawn meanwhile.
    const bool suppressed = PaintingSuppressed;
    PaintingSuppressed = true;
    std::vector<TBauteil*> doomed;
    std::vector<TIOBauteil*> components;
    for (const auto& o : m_objects) {
        if (!o->GetSelected())
            continue;
        doomed.push_back(o.get());
        if (auto* c = dynamic_cast<TIOBauteil*>(o.get()))
            components.push_back(c);
    }
    // Starts with the selected objects, so that a stub that was selected itself is not released a
    // second time along with its component: insert reports whether it is new.
    std::unordered_set<TBauteil*> taken(doomed.begin(), doomed.end());
    // Called once with all the components, so the circuit is walked a single time, and before any
    // of them is released.
    forgetPins(components);
    QStringList prefixes;
    for (TBauteil* o : doomed) {
        auto* c = dynamic_cast<TIOBauteil*>(o);
        // Noted while the component exists, and without regard to case, as renumberPrefix
        // compares; "r" and "R" would otherwise renumber the same components twice.
        if (c && !prefixes.contains(c->TypePrefix(), Qt::CaseInsensitive))
            prefixes << c->TypePrefix();
        RemovingMacroPin = c && c->IsMacroPin();
        releaseObject(*o);
        RemovingMacroPin = false;
        // A stub goes with its component even when it was not selected.
        if (c)
            for (TSegment* stub : stubsOf(*c))
                if (taken.insert(stub).second)
                    releaseObject(*stub);
    }
    takeOut(taken);
    PaintingSuppressed = suppressed;
    if (!components.empty()) {
        for (const QString& prefix : prefixes)
            renumberPrefix(prefix, false);
        SetBoardName(m_boardName);
        AnnounceComponentsChanged();
    }
    NormalizeAllWires();
    Repaint();
    if (OnAktTools)
        OnAktTools(*this);
}

// Takes out the objects from index `first` to the end; with `first` equal to the count nothing
// happens. forgetPins is not called, so no object before `first` may refer to the pins of those
// dropped.
void TPlatine::dropFrom(size_t first)
{
    std::unordered_set<TBauteil*> doomed;
    QStringList prefixes;
    bool macroPins = false;
    // Let go from the end of the list, then all are taken out at once.
    for (size_t i = m_objects.size(); i-- > first;) {
        TBauteil* o = m_objects[i].get();
        doomed.insert(o);
        releaseObject(*o);
        auto* c = dynamic_cast<TIOBauteil*>(o);
        if (!c)
            continue;
        if (!prefixes.contains(c->TypePrefix(), Qt::CaseInsensitive))
            prefixes << c->TypePrefix();
        macroPins = macroPins || c->IsMacroPin();
        // No pin of the circuit outside the objects dropped refers to the
        // pins inside a macro read with them.
        if (c->IsMacro())
            c->Owner = nullptr;
    }
    takeOut(doomed);
    if (prefixes.isEmpty())
        return;
    for (const QString& prefix : prefixes)
        renumberPrefix(prefix, false);
    SetBoardName(m_boardName);
    if (m_bulk)
        m_bulk->Announce = true;
    else
        AnnounceComponentsChanged();
    if (macroPins && OwningMacro)
        OwningMacro->SyncPinsWithInnerBoard();
}

void TPlatine::BringSelectionToFront()
{
    std::stable_partition(m_objects.begin(), m_objects.end(), [](const auto& o) { return !o->GetSelected(); });
    // The selected objects now stand at the end of the list, both groups in their old order: A, B,
    // C, D with B and D selected becomes A, C, B, D. No number changes here, but the emptied table
    // makes the next insertion renumber its prefix.
    listComponents();
    for (const auto& o : m_objects)
        if (o->GetSelected())
            InvalidateObject(*o);
}

void TPlatine::SendSelectionToBack()
{
    std::vector<std::unique_ptr<TBauteil>> front;
    std::vector<std::unique_ptr<TBauteil>> rest;
    for (auto& o : m_objects)
        (o->GetSelected() ? front : rest).push_back(std::move(o));
    // Each selected object in turn goes to the front: they end up reversed.
    std::reverse(front.begin(), front.end());
    // A, B, C, D with B and D selected ends as D, B, A, C.
    m_objects = std::move(front);
    for (auto& o : rest)
        m_objects.push_back(std::move(o));
    listComponents();
    for (const auto& o : m_objects)
        if (o->GetSelected())
            InvalidateObject(*o);
}

// Mirrors the first selected component in list order and no other. Its stubs are made anew because
// they stand for pins that the mirroring affects.
void TPlatine::MirrorSelection()
{
    TIOBauteil* c = nullptr;
    for (const auto& o : m_objects) {
        if (o->GetSelected() && (c = dynamic_cast<TIOBauteil*>(o.get())))
            break;
    }
    if (!c)
        return;
    c->SetMirrored(!c->Mirrored());
    RemovePinStubs(*c);
    AddPinStubs(*c);
    // NormalizeSelection sets marks where a wire meets a pin but does not take any away, so the
    // old ones have to go first.
    for (TBauteilPin& p : c->Inputs())
        p.Connected = false;
    for (TBauteilPin& p : c->Outputs())
        p.Connected = false;
    NormalizeSelection();
    Repaint();
}

void TPlatine::EditSelection()
{
    // The first selected object with a dialog, in list order, is edited; editObject then offers
    // its settings to those behind it.
    TBauteil* edited = nullptr;
    for (const auto& o : m_objects) {
        if (o->GetSelected() && o->HasDialog) {
            edited = o.get();
            break;
        }
    }
    if (!edited)
        return;
    RunPropertiesDialog([this, edited] { return editObject(edited); });
}

int TPlatine::EditObjectProperties(TBauteil& object)
{
    // Kept because the dialog may change the size: the area filled before and the one filled now
    // are both redrawn, whatever the dialog returns.
    const TRect before = object.GetBounds();
    const int result = object.EditProperties();
    // The dialog may have changed its size.
    indexChanged();
    invalidateView(before);
    InvalidateObject(object);
    return result;
}

int TPlatine::editObject(TBauteil* edited)
{
    const int result = EditObjectProperties(*edited);
    if (result == mrOk && SelectedCount() > 1 &&
        showMessage(Translate(QStringLiteral("Sämtliche Eigenschaften für gewählte Objekte übernehmen?")),
                    Msg::Icon::Question, Msg::YesNo, Translate(QStringLiteral("Eigenschaften"))) == Msg::Yes) {
        // The later selected objects of the edited object's class; the list
        // changes while their stubs are renewed.
        std::vector<TBauteil*> targets;
        // Begins behind the edited object and wants exactly its class; a derived class does not
        // count.
        for (size_t i = size_t(IndexOf(edited)) + 1; i < m_objects.size(); ++i) {
            TBauteil* o = m_objects[i].get();
            if (o->GetSelected() && !isWire(o) && typeid(*o) == typeid(*edited))
                targets.push_back(o);
        }
        for (TBauteil* target : targets) {
            auto* c = dynamic_cast<TIOBauteil*>(target);
            if (c)
                c->ReleaseBeforeSettingsCopy();
            InvalidateObject(*target);
            try {
                edited->CopySettingsTo(*target);
            } catch (const StreamError& e) {
                // A failed copy is reported and the loop goes on: this target still gets its pins
                // laid out and its stubs renewed, and the remaining ones have their turn.
                showError(e.message());
            }
            if (c) {
                // The pins are laid out before the stubs are made anew, since the stubs stand for
                // them.
                c->LayoutPins();
                RemovePinStubs(*c);
                AddPinStubs(*c);
                // The tidy-up below marks the pins a wire really meets; it
                // never takes a mark away.
                for (TBauteilPin& p : c->Inputs())
                    p.Connected = false;
                for (TBauteilPin& p : c->Outputs())
                    p.Connected = false;
            }
            InvalidateObject(*target);
        }
    }
    NormalizeSelection();
    return result;
}

void TPlatine::renumberPrefix(const QString& prefix, bool force)
{
    // One sequence per prefix, whatever the class: the name (prefix and
    // number) keys the component's state section, its panel element's label
    // and its macro board's name, which are all found without regard to
    // letter case. (The lengths first: most prefixes differ there.)
    int n = 0;
    TIOBauteil* last = nullptr;
    for (TIOBauteil* c : m_components)
        if (c->TypePrefix().size() == prefix.size() && c->TypePrefix().compare(prefix, Qt::CaseInsensitive) == 0) {
            numberComponent(*c, ++n, force);
            last = c;
        }
    // When no component of the prefix is left this stores 0 and null, which numberAppended
    // accepts: the next one gets number 1.
    m_numbering[prefix.toLower()] = {n, last};
}

void TPlatine::listComponents()
{
    indexChanged();
    // The order changed: a prefix is renumbered before it counts on.
    m_numbering.clear();
    // Filled again in the order of m_objects, which the numbering follows. m_named can stay as it
    // is, because its members are the same.
    m_components.clear();
    for (const auto& o : m_objects)
        if (auto* c = dynamic_cast<TIOBauteil*>(o.get()))
            m_components.push_back(c);
}

void TPlatine::numberComponent(TIOBauteil& c, int n, bool force)
{
    // `force` renews the panel element's name and calls Renumbered even when the number stands.
    // The number is set before both, so that Renumbered finds the new one.
    if (c.Number() == n && !force)
        return;
    c.SetNumber(n);
    InvalidateObject(c);
    c.Renumbered();
    if (TFP_Element* element = c.FPElement())
        element->SetElementName(c.TypePrefix() + QString::number(n));
}

// Reaches the boards inside macros too, since nameComponent calls this method again on each inner
// board it names.
void TPlatine::SetBoardName(const QString& name)
{
    m_boardName = name;
    for (TIOBauteil* c : m_named)
        nameComponent(*c, name);
}

void TPlatine::nameComponent(TIOBauteil& c, const QString& boardName)
{
    // On board MAIN a macro with prefix M and number 2 names its inner board MAIN_M2, and a macro
    // M1 on that board gives MAIN_M2_M1. A number therefore has to be set before the name is
    // handed down. The test against this board keeps a component that returns it from recursing
    // without end.
    if (TPlatine* inner = c.InnerBoard(); inner && inner != this)
        inner->SetBoardName(boardName + QLatin1Char('_') + c.TypePrefix() + QString::number(c.Number()));
    if (c.WantsBoardName && !pictureOnly())
        c.BoardNamed(boardName);
}

void TPlatine::AnnounceComponentsChanged()
{
    if (pictureOnly())
        return;
    for (TIOBauteil* c : m_named) {
        if (c->WantsBoardName)
            c->BoardComponentsChanged();
        // Goes down through the inner boards, except one that bears the name MAIN itself; those
        // named by nameComponent carry the longer form, such as MAIN_M2.
        if (TPlatine* inner = c->InnerBoard(); inner && inner != this && inner->BoardName() != QLatin1String("MAIN"))
            inner->AnnounceComponentsChanged();
    }
}
