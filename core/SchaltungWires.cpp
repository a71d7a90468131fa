// The board's wires: pin stubs, drawing in wire mode, the normalisation that
// keeps wires merged, split at junctions and marked with junction dots, the
// rubber-band connections of a move and the clean-up of dangling wires.

#include "core/Schaltung.h"

#include "core/BoardPaint.h"
#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/XorAids.h"

#include <QPainter>

#include <climits>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

namespace {

std::uint64_t pointKey(QPoint p)
{
    return (std::uint64_t(std::uint32_t(p.x())) << 32) | std::uint32_t(p.y());
}

// Segments by their ends and by the lines they lie on, so that the
// segments that may touch a segment are found without looking at all.
// A segment must be removed before its ends change and added again after.
class WireIndex {
public:
    void add(TSegment* s) { apply(s, true); }
    void remove(TSegment* s) { apply(s, false); }

    // The segments with an end at p (each once).
    int endCount(QPoint p) const
    {
        auto it = m_at.find(pointKey(p));
        return it == m_at.end() ? 0 : int(it->second.size());
    }
    const std::vector<TSegment*>& at(QPoint p) const { return find(m_at, pointKey(p)); }
    // The segments on s's line that could merge with it.
    const std::vector<TSegment*>& collinear(const TSegment& s) const
    {
        return s.IsVertical() ? find(m_vLine, s.End1.x()) : find(m_hLine, s.End1.y());
    }
    // Every segment that may touch s (an end of one equal to, or strictly
    // inside, the other); entries may repeat.
    template <class F>
    void forEachNear(const TSegment& s, F&& f) const
    {
        for (const QPoint e : {s.End1, s.End2}) {
            for (TSegment* t : find(m_vLine, e.x()))
                f(t);
            for (TSegment* t : find(m_hLine, e.y()))
                f(t);
        }
        for (TSegment* t : s.IsVertical() ? find(m_endX, s.End1.x()) : find(m_endY, s.End1.y()))
            f(t);
    }

private:
    template <class Map, class Key>
    static const std::vector<TSegment*>& find(const Map& map, Key key)
    {
        static const std::vector<TSegment*> none;
        auto it = map.find(key);
        return it == map.end() ? none : it->second;
    }

    template <class Map, class Key>
    static void put(Map& map, Key key, TSegment* s, bool add)
    {
        if (add) {
            map[key].push_back(s);
            return;
        }
        auto it = map.find(key);
        if (it == map.end())
            return;
        std::vector<TSegment*>& v = it->second;
        v.erase(std::find(v.begin(), v.end(), s));
        if (v.empty())
            map.erase(it);
    }

    void apply(TSegment* s, bool add)
    {
        put(m_at, pointKey(s->End1), s, add);
        if (s->End2 != s->End1)
            put(m_at, pointKey(s->End2), s, add);
        if (s->IsVertical())
            put(m_vLine, s->End1.x(), s, add);
        else
            put(m_hLine, s->End1.y(), s, add);
        put(m_endX, s->End1.x(), s, add);
        if (s->End2.x() != s->End1.x())
            put(m_endX, s->End2.x(), s, add);
        put(m_endY, s->End1.y(), s, add);
        if (s->End2.y() != s->End1.y())
            put(m_endY, s->End2.y(), s, add);
    }

    std::unordered_map<std::uint64_t, std::vector<TSegment*>> m_at;
    std::unordered_map<int, std::vector<TSegment*>> m_vLine, m_hLine, m_endX, m_endY;
};

bool exactlyOneDiffers(QPoint a, QPoint b)
{
    return (a.x() != b.x()) != (a.y() != b.y());
}

QPoint orthoCorner(QPoint s, QPoint p)
{
    if (std::abs(p.y() - s.y()) >= std::abs(p.x() - s.x()))
        return {s.x(), p.y()};
    return {p.x(), s.y()};
}

} // namespace

// ====================================================== the normalisation

// One normalisation: a work list of segments near a change and the passes
// over it. Every merge or split starts its pass again from the first pair of
// the list, as if all pairs (i < j) were scanned in order; the index only
// spares looking at pairs that cannot qualify.
class WireNormalizer {
public:
    explicit WireNormalizer(TPlatine& board) : m_board(board) {}

    void add(TSegment* s)
    {
        if (m_pos.count(s))
            return;
        m_pos[s] = int(m_work.size());
        m_work.push_back(s);
        m_index.add(s);
    }
    bool contains(TSegment* s) const { return m_pos.count(s) != 0; }

    void merge()
    {
        while (mergeOnce()) {
        }
    }
    void split()
    {
        while (splitOnce()) {
        }
    }
    void junctionMarks();
    void pinMarks(bool connected);

private:
    bool bothSelected(const TSegment* a, const TSegment* b) const { return a->GetSelected() && b->GetSelected(); }
    int endCount(QPoint p) const { return m_index.endCount(p); }
    bool canMerge(const TSegment& a, const TSegment& b) const;
    bool mergeOnce();
    bool splitOnce();
    void stretch(TSegment& a, const TSegment& b);
    void splitAt(TSegment* s, QPoint at);
    void erase(TSegment* s);

    TPlatine& m_board;
    std::vector<TSegment*> m_work;
    std::unordered_map<TSegment*, int> m_pos;
    WireIndex m_index;
};

bool WireNormalizer::canMerge(const TSegment& a, const TSegment& b) const
{
    if (a.IsStub() || b.IsStub() || a.IsVertical() != b.IsVertical())
        return false;
    for (const QPoint e : {a.End1, a.End2})
        if (b.HasEndAt(e) && endCount(e) < 3)
            return true;
    for (const QPoint e : {a.End1, a.End2})
        if (b.ContainsStrictly(e) && endCount(e) < 3)
            return true;
    for (const QPoint e : {b.End1, b.End2})
        if (a.ContainsStrictly(e) && endCount(e) < 3)
            return true;
    return false;
}

bool WireNormalizer::mergeOnce()
{
    for (size_t i = 0; i < m_work.size(); ++i) {
        TSegment* a = m_work[i];
        if (a->IsStub())
            continue;
        int best = INT_MAX;
        for (TSegment* b : m_index.collinear(*a)) {
            const int j = m_pos.at(b);
            if (j <= int(i) || j >= best || bothSelected(a, b))
                continue;
            if (canMerge(*a, *b))
                best = j;
        }
        if (best == INT_MAX)
            continue;
        TSegment* b = m_work[size_t(best)];
        m_index.remove(a);
        stretch(*a, *b);
        m_index.add(a);
        erase(b);
        m_board.removeObject(b);
        m_board.InvalidateObject(*a);
        return true;
    }
    return false;
}

void WireNormalizer::stretch(TSegment& a, const TSegment& b)
{
    // Each end of the joined segment keeps the junction mark it had.
    if (a.IsVertical()) {
        if (b.End1.y() < a.End1.y()) {
            a.End1.setY(b.End1.y());
            a.Junction1 = b.Junction1;
        }
        if (b.End2.y() > a.End2.y()) {
            a.End2.setY(b.End2.y());
            a.Junction2 = b.Junction2;
        }
    } else {
        if (b.End1.x() < a.End1.x()) {
            a.End1.setX(b.End1.x());
            a.Junction1 = b.Junction1;
        }
        if (b.End2.x() > a.End2.x()) {
            a.End2.setX(b.End2.x());
            a.Junction2 = b.Junction2;
        }
    }
}

void WireNormalizer::erase(TSegment* s)
{
    const int j = m_pos.at(s);
    m_index.remove(s);
    m_pos.erase(s);
    m_work.erase(m_work.begin() + j);
    for (size_t k = size_t(j); k < m_work.size(); ++k)
        m_pos[m_work[k]] = int(k);
}

bool WireNormalizer::splitOnce()
{
    auto splits = [](const TSegment& a, const TSegment& b) {
        return a.ContainsStrictly(b.End1) || a.ContainsStrictly(b.End2) || b.ContainsStrictly(a.End1) ||
               b.ContainsStrictly(a.End2);
    };
    for (size_t i = 0; i < m_work.size(); ++i) {
        TSegment* si = m_work[i];
        int best = INT_MAX;
        m_index.forEachNear(*si, [&](TSegment* b) {
            const int j = m_pos.at(b);
            if (j <= int(i) || j >= best || bothSelected(si, b))
                return;
            if (splits(*si, *b))
                best = j;
        });
        if (best == INT_MAX)
            continue;
        TSegment* sj = m_work[size_t(best)];
        if (si->ContainsStrictly(sj->End1))
            splitAt(si, sj->End1);
        if (si->ContainsStrictly(sj->End2))
            splitAt(si, sj->End2);
        if (sj->ContainsStrictly(si->End1))
            splitAt(sj, si->End1);
        if (sj->ContainsStrictly(si->End2))
            splitAt(sj, si->End2);
        return true;
    }
    return false;
}

void WireNormalizer::splitAt(TSegment* s, QPoint at)
{
    m_index.remove(s);
    const QPoint oldEnd = s->End2;
    const bool oldMark = s->Junction2;
    if (s->IsVertical())
        s->End2.setY(at.y());
    else
        s->End2.setX(at.x());
    s->Junction2 = false;
    m_index.add(s);
    TSegment& rest = m_board.AddWire(at, oldEnd);
    rest.Junction2 = oldMark;
    add(&rest);
}

void WireNormalizer::junctionMarks()
{
    for (TSegment* s : m_work) {
        auto mark = [this](bool current, QPoint p) {
            const int n = endCount(p);
            if (n > 2)
                return true;
            if (n == 2)
                return false;
            return current;
        };
        const bool j1 = mark(s->Junction1, s->End1);
        const bool j2 = mark(s->Junction2, s->End2);
        if (j1 != s->Junction1 || j2 != s->Junction2) {
            s->Junction1 = j1;
            s->Junction2 = j2;
            m_board.InvalidateObject(*s);
        }
    }
}

void WireNormalizer::pinMarks(bool connected)
{
    for (TSegment* s : m_work) {
        TBauteilPin* pin = s->Pin();
        if (!pin)
            continue;
        const int n = endCount(s->StubPoint());
        if (connected ? (n > 1 && !pin->Connected) : (n < 2 && pin->Connected)) {
            pin->Connected = connected;
            m_board.InvalidateObject(*s->Component);
        }
    }
}

// ================================================================== board

namespace {

// Every segment of a board with its list position, and an index over them
// to find the ones touching a segment.
struct BoardWires {
    explicit BoardWires(const std::vector<TSegment*>& segs)
    {
        for (size_t i = 0; i < segs.size(); ++i) {
            order[segs[i]] = int(i);
            index.add(segs[i]);
        }
    }
    // The segments touching s that `take` accepts, in list order.
    template <class F>
    std::vector<TSegment*> touching(const TSegment& s, F&& take) const
    {
        std::vector<TSegment*> found;
        index.forEachNear(s, [&](TSegment* t) {
            if (t != &s && take(t) && t->Touches(s) && std::find(found.begin(), found.end(), t) == found.end())
                found.push_back(t);
        });
        std::sort(found.begin(), found.end(), [this](TSegment* a, TSegment* b) { return order.at(a) < order.at(b); });
        return found;
    }
    std::unordered_map<TSegment*, int> order;
    WireIndex index;
};

} // namespace

std::vector<TSegment*> TPlatine::segments() const
{
    std::vector<TSegment*> segs;
    for (const auto& o : m_objects)
        if (auto* s = dynamic_cast<TSegment*>(o.get()))
            segs.push_back(s);
    return segs;
}

std::vector<TSegment*> TPlatine::selectedSegments() const
{
    std::vector<TSegment*> segs;
    for (const auto& o : m_objects)
        if (auto* s = dynamic_cast<TSegment*>(o.get()); s && s->GetSelected())
            segs.push_back(s);
    return segs;
}

std::vector<TSegment*> TPlatine::stubsOf(const TIOBauteil& component) const
{
    std::vector<TSegment*> stubs;
    for (const auto& o : m_objects)
        if (auto* s = dynamic_cast<TSegment*>(o.get()); s && s->Component == &component)
            stubs.push_back(s);
    return stubs;
}

TSegment& TPlatine::AddWire(QPoint a, QPoint b)
{
    auto segment = std::make_unique<TSegment>(a, b);
    TSegment& s = *segment;
    s.Owner = this;
    m_objects.push_back(std::move(segment));
    InvalidateObject(s);
    return s;
}

TSegment& TPlatine::AddDrawnWire(QPoint a, QPoint b)
{
    TSegment& added = AddWire(a, b);
    const BoardWires wires(segments());
    WireNormalizer n(*this);
    for (TSegment* t : wires.touching(added, [](TSegment* t) { return !t->GetSelected(); }))
        n.add(t);
    n.add(&added);
    n.merge();
    n.split();
    n.junctionMarks();
    n.pinMarks(true);
    return added;
}

void TPlatine::AddPinStubs(TIOBauteil& component)
{
    auto add = [&](std::span<TBauteilPin> pins, bool inputs) {
        for (size_t i = 0; i < pins.size(); ++i) {
            TBauteilPin& pin = pins[i];
            const QPoint at(pin.X, pin.Y);
            TSegment& stub = AddWire(at, at);
            stub.Component = &component;
            stub.IsInputStub = inputs;
            stub.PinIndex = int(i);
            // A stub has its component's selection.
            stub.SetSelected(component.GetSelected());
            pin.Stub = &stub;
        }
    };
    add(component.Inputs(), true);
    add(component.Outputs(), false);
}

void TPlatine::RemovePinStubs(TIOBauteil& component)
{
    for (TSegment* stub : stubsOf(component))
        removeObject(stub);
}

void TPlatine::beforePinsChange(TIOBauteil&)
{
    // The wires are detached once the pins have really changed (the
    // notification also comes when a count is set to its current value).
}

void TPlatine::afterPinsChange(TIOBauteil& component)
{
    // The old stubs still lie at the old pins.
    if (component.GetSelected())
        DetachSelection();
    else
        detachSeeds(stubsOf(component));
    RemovePinStubs(component);
    AddPinStubs(component);
    if (component.GetSelected())
        NormalizeSelection();
    else
        normalizeSeeds(stubsOf(component));
    if (component.IsMacro())
        InvalidateObject(component);
    else
        Repaint();
}

void TPlatine::normalizeSeeds(const std::vector<TSegment*>& seeds)
{
    if (seeds.empty())
        return;
    const std::unordered_set<TSegment*> seedSet(seeds.begin(), seeds.end());
    const BoardWires wires(segments());
    WireNormalizer n(*this);
    for (TSegment* s : seeds) {
        for (TSegment* t : wires.touching(*s, [&](TSegment* t) { return !seedSet.count(t); }))
            n.add(t);
        n.add(s);
    }
    n.merge();
    n.split();
    n.junctionMarks();
    n.pinMarks(true);
}

void TPlatine::detachSeeds(const std::vector<TSegment*>& seeds)
{
    if (seeds.empty())
        return;
    const std::unordered_set<TSegment*> seedSet(seeds.begin(), seeds.end());
    const BoardWires wires(segments());
    WireNormalizer n(*this);
    for (TSegment* s : seeds) {
        for (TSegment* t : wires.touching(*s, [&](TSegment* t) { return !seedSet.count(t); }))
            n.add(t);
        if (s->Junction1 || s->Junction2) {
            s->Junction1 = s->Junction2 = false;
            InvalidateObject(*s);
        }
        if (TBauteilPin* pin = s->Pin()) {
            pin->Connected = false;
            InvalidateObject(*s->Component);
        }
    }
    n.merge();
    n.split();
    n.junctionMarks();
    n.pinMarks(false);
}

void TPlatine::NormalizeSelection()
{
    normalizeSeeds(selectedSegments());
}

void TPlatine::DetachSelection()
{
    detachSeeds(selectedSegments());
}

void TPlatine::NormalizeAllWires()
{
    WireNormalizer n(*this);
    for (TSegment* s : segments())
        n.add(s);
    n.merge();
    n.junctionMarks();
    n.split();
    n.pinMarks(true);
}

bool TPlatine::SelectDanglingWire()
{
    for (size_t i = m_objects.size(); i-- > 0;) {
        auto* s = dynamic_cast<TSegment*>(m_objects[i].get());
        if (s && !s->IsStub() && s->End1 == s->End2)
            removeObject(s);
    }
    // The ends of the unselected segments (stubs included).
    std::unordered_map<std::uint64_t, int> ends;
    const std::vector<TSegment*> segs = segments();
    for (TSegment* s : segs) {
        if (s->GetSelected())
            continue;
        ++ends[pointKey(s->End1)];
        if (s->End2 != s->End1)
            ++ends[pointKey(s->End2)];
    }
    for (size_t i = segs.size(); i-- > 0;) {
        TSegment* p = segs[i];
        if (p->IsStub() || p->GetSelected())
            continue;
        // p itself counts once at each of its ends.
        if (ends[pointKey(p->End1)] < 2 || ends[pointKey(p->End2)] < 2) {
            p->SetSelected(true);
            return true;
        }
    }
    return false;
}

// ============================================================ wire mode

void TPlatine::WireClick(QPoint pixel, Qt::MouseButton button)
{
    const QPoint b = ScreenToBoard(pixel);
    if (button == Qt::LeftButton) {
        if (!m_tempLineActive) {
            m_tempLineActive = true;
            SelectAll(false);
            m_anchor = snap(b);
            m_tempLine->From = m_anchor;
            m_tempLine->To = m_anchor;
            showTempLine();
            m_dragging = true;
            confineCursor(true);
            return;
        }
        hideCrosshair();
        hideTempLine();
        const QPoint c = snap(orthoCorner(m_anchor, b));
        AddDrawnWire(m_anchor, c);
        m_anchor = c;
        m_tempLine->From = c;
        m_tempLine->To = c;
        showCrosshair();
        return;
    }
    if (button != Qt::RightButton)
        return;
    if (m_tempLineActive) {
        endWire();
    } else {
        hideCrosshair();
        switchMode(TBoardMode::Select, true);
    }
}

void TPlatine::moveTempLineTo(QPoint boardPoint)
{
    const QPoint end = snap(orthoCorner(m_anchor, boardPoint));
    if (m_tempLine->From == m_anchor && m_tempLine->To == end)
        return;
    hideTempLine();
    m_tempLine->From = m_anchor;
    m_tempLine->To = end;
    showTempLine();
}

void TPlatine::endWire()
{
    hideTempLine();
    m_tempLineActive = false;
    m_dragging = false;
    confineCursor(false);
    armAutoScroll(false);
    hideCrosshair();
}

QPoint TPlatine::TempLineStart() const
{
    return m_tempLine->From;
}

QPoint TPlatine::TempLineEnd() const
{
    return m_tempLine->To;
}

// =========================================================== rubber bands

void TPlatine::collectBandPoints()
{
    m_bandPoints.clear();
    WireIndex unselected;
    const std::vector<TSegment*> segs = segments();
    for (TSegment* s : segs)
        if (!s->GetSelected())
            unselected.add(s);
    std::unordered_set<std::uint64_t> taken;
    for (TSegment* s : segs) {
        if (!s->GetSelected())
            continue;
        for (const QPoint e : {s->End1, s->End2}) {
            if (unselected.endCount(e) > 0 && taken.insert(pointKey(e)).second)
                m_bandPoints.push_back({e, e});
        }
    }
    m_banding = !m_bandPoints.empty();
}

void TPlatine::invalidateBands()
{
    for (const TGummibandPoint& p : m_bandPoints)
        InvalidateRect(TRect{p.Fixed.x(), p.Fixed.y(), p.Moving.x(), p.Moving.y()}.Normalized().Inflated(4));
}

void TPlatine::moveBandPoints(QPoint delta)
{
    if (!m_banding)
        return;
    invalidateBands();
    for (TGummibandPoint& p : m_bandPoints)
        p.Moving += delta;
    if (!exactlyOneDiffers(m_bandPoints.front().Fixed, m_bandPoints.front().Moving)) {
        // A diagonal move: the wires stay behind.
        m_banding = false;
        return;
    }
    invalidateBands();
}

void TPlatine::paintBands(QPainter& painter) const
{
    if (!m_banding)
        return;
    painter.setPen(BoardPen(clRed, 3));
    for (const TGummibandPoint& p : m_bandPoints)
        if (p.Fixed != p.Moving)
            painter.drawLine(p.Fixed, p.Moving);
}

void TPlatine::joinBands()
{
    if (!m_banding)
        return;
    invalidateBands();
    m_banding = false;
    for (const TGummibandPoint& p : m_bandPoints)
        if (exactlyOneDiffers(p.Fixed, p.Moving))
            AddWire(p.Fixed, p.Moving);
    m_bandPoints.clear();
    NormalizeAllWires();
}
