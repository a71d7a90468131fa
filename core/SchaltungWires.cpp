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

// Segments by their ends and by the stretches of line they cover, so that
// the segments that may touch a segment are found without looking at all.
// A line is cut into tiles of kTile units; a segment is filed under every
// tile of its line that it reaches. Each entry carries the segment's
// position in its list. A segment must be removed before its ends change and
// added again after.
class WireIndex {
public:
    struct Entry {
        TSegment* Seg;
        int Pos;
    };
    using Bucket = std::vector<Entry>;

    void add(TSegment* s, int pos) { apply(s, pos, true); }
    void remove(TSegment* s) { apply(s, 0, false); }

    // The segments with an end at p (each once).
    int endCount(QPoint p) const { return int(at(p).size()); }
    const Bucket& at(QPoint p) const { return find(m_at, pointKey(p)); }

    // Every segment on s's line that reaches s (an end on s, or s's end on
    // it, or overlapping): those that could merge with it. Entries may repeat.
    template <class F>
    void forEachCollinear(const TSegment& s, F&& f) const
    {
        const auto& lines = s.IsVertical() ? m_vLine : m_hLine;
        const int line = s.IsVertical() ? s.End1.x() : s.End1.y();
        const auto [from, to] = s.IsVertical() ? std::pair(s.End1.y(), s.End2.y()) : std::pair(s.End1.x(), s.End2.x());
        for (int t = tile(from); t <= tile(to); ++t)
            for (const Entry& e : find(lines, key(line, t)))
                f(e);
    }

    // Every segment that may touch s (an end of one equal to, or strictly
    // inside, the other). Entries may repeat.
    template <class F>
    void forEachNear(const TSegment& s, F&& f) const
    {
        // Those passing through or ending at an end of s.
        for (const QPoint e : {s.End1, s.End2}) {
            for (const Entry& t : find(m_vLine, key(e.x(), tile(e.y()))))
                f(t);
            for (const Entry& t : find(m_hLine, key(e.y(), tile(e.x()))))
                f(t);
            if (s.End2 == s.End1)
                break;
        }
        // Those with an end on s.
        const auto& ends = s.IsVertical() ? m_endX : m_endY;
        const int line = s.IsVertical() ? s.End1.x() : s.End1.y();
        const auto [from, to] = s.IsVertical() ? std::pair(s.End1.y(), s.End2.y()) : std::pair(s.End1.x(), s.End2.x());
        for (int t = tile(from); t <= tile(to); ++t)
            for (const Entry& e : find(ends, key(line, t)))
                f(e);
    }

private:
    static constexpr int kTile = 512;
    static int tile(int v) { return v >= 0 ? v / kTile : -((-v + kTile - 1) / kTile); }
    static std::uint64_t key(int line, int t) { return pointKey(QPoint(line, t)); }

    static const Bucket& find(const std::unordered_map<std::uint64_t, Bucket>& map, std::uint64_t k)
    {
        static const Bucket none;
        auto it = map.find(k);
        return it == map.end() ? none : it->second;
    }

    static void put(std::unordered_map<std::uint64_t, Bucket>& map, std::uint64_t k, TSegment* s, int pos, bool add)
    {
        if (add) {
            map[k].push_back({s, pos});
            return;
        }
        auto it = map.find(k);
        if (it == map.end())
            return;
        Bucket& v = it->second;
        auto e = std::find_if(v.begin(), v.end(), [s](const Entry& x) { return x.Seg == s; });
        if (e != v.end())
            v.erase(e);
        if (v.empty())
            map.erase(it);
    }

    void apply(TSegment* s, int pos, bool add)
    {
        put(m_at, pointKey(s->End1), s, pos, add);
        if (s->End2 != s->End1)
            put(m_at, pointKey(s->End2), s, pos, add);
        if (s->IsVertical()) {
            for (int t = tile(s->End1.y()); t <= tile(s->End2.y()); ++t)
                put(m_vLine, key(s->End1.x(), t), s, pos, add);
        } else {
            for (int t = tile(s->End1.x()); t <= tile(s->End2.x()); ++t)
                put(m_hLine, key(s->End1.y(), t), s, pos, add);
        }
        for (const QPoint e : {s->End1, s->End2}) {
            put(m_endX, key(e.x(), tile(e.y())), s, pos, add);
            put(m_endY, key(e.y(), tile(e.x())), s, pos, add);
            if (s->End2 == s->End1)
                break;
        }
    }

    std::unordered_map<std::uint64_t, Bucket> m_at;
    // Segments by line (x of a vertical, y of a horizontal) and tile.
    std::unordered_map<std::uint64_t, Bucket> m_vLine, m_hLine;
    // Segments by the x (or y) of an end and the tile of its other coordinate.
    std::unordered_map<std::uint64_t, Bucket> m_endX, m_endY;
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
// the list, as if all pairs (i < j) were scanned in order, and the first
// pair that qualifies is treated. The index spares looking at pairs that
// cannot qualify, and after each change only the pairs the change can have
// made qualify are looked at again before the scan goes on where it was:
// a pair qualifies anew only when one of its segments changed or has an end
// (or its interior) at a point whose end count fell. That gives the same
// pairs in the same order as scanning from the start each time.
class WireNormalizer {
public:
    explicit WireNormalizer(TPlatine& board) : m_board(board) {}
    // The merged-away segments leave the board together at the end.
    ~WireNormalizer() { m_board.takeOut(m_removed); }
    WireNormalizer(const WireNormalizer&) = delete;
    WireNormalizer& operator=(const WireNormalizer&) = delete;

    void add(TSegment* s)
    {
        if (m_pos.count(s))
            return;
        m_pos[s] = int(m_work.size());
        m_work.push_back(s);
        m_index.add(s, m_pos[s]);
    }

    void merge()
    {
        run([this](size_t i) { return mergeFirst(i); });
    }
    void split()
    {
        run([this](size_t i) { return splitFirst(i); });
    }
    void junctionMarks();
    void pinMarks(bool connected);

private:
    static bool bothSelected(const TSegment* a, const TSegment* b) { return a->GetSelected() && b->GetSelected(); }
    int endCount(QPoint p) const { return m_index.endCount(p); }
    bool canMerge(const TSegment& a, const TSegment& b) const;
    // Treats the first qualifying pair whose first segment is at i; false
    // when there is none.
    bool mergeFirst(size_t i);
    bool splitFirst(size_t i);
    // The position of the first segment after i that qualifies with the one
    // at i, among those `near` offers; -1 when there is none.
    template <class Near, class Qualifies>
    int firstPartner(size_t i, Near&& near, Qualifies&& qualifies) const;
    template <class F>
    void run(F&& first);
    void stretch(TSegment& a, const TSegment& b);
    void splitAt(TSegment* s, QPoint at);
    void erase(TSegment* s);
    // The segments that touch the point or pass through it.
    void recheckAround(QPoint p);
    void recheckNear(const TSegment& s);

    TPlatine& m_board;
    // The work list; a merged-away segment leaves an empty place.
    std::vector<TSegment*> m_work;
    std::unordered_map<TSegment*, int> m_pos;
    WireIndex m_index;
    // The scan has looked at every pair whose first segment lies before the
    // watermark, except the pairs of the segments to look at again.
    size_t m_watermark = 0;
    std::vector<TSegment*> m_recheck;
    std::unordered_set<TBauteil*> m_removed;
};

template <class F>
void WireNormalizer::run(F&& first)
{
    m_watermark = 0;
    m_recheck.clear();
    while (true) {
        std::vector<size_t> again;
        for (TSegment* s : m_recheck) {
            auto it = m_pos.find(s);
            if (it != m_pos.end() && size_t(it->second) < m_watermark)
                again.push_back(size_t(it->second));
        }
        m_recheck.clear();
        std::sort(again.begin(), again.end());
        again.erase(std::unique(again.begin(), again.end()), again.end());
        bool done = false;
        for (size_t i : again) {
            if (first(i)) {
                done = true;
                break;
            }
        }
        if (done)
            continue;
        for (; m_watermark < m_work.size(); ++m_watermark) {
            if (first(m_watermark)) {
                done = true;
                break;
            }
        }
        if (!done)
            return;
    }
}

void WireNormalizer::recheckAround(QPoint p)
{
    for (const WireIndex::Entry& t : m_index.at(p))
        m_recheck.push_back(t.Seg);
    TSegment probe(p, p);
    m_index.forEachNear(probe, [this](const WireIndex::Entry& t) { m_recheck.push_back(t.Seg); });
}

void WireNormalizer::recheckNear(const TSegment& s)
{
    m_recheck.push_back(const_cast<TSegment*>(&s));
    m_index.forEachNear(s, [this](const WireIndex::Entry& t) { m_recheck.push_back(t.Seg); });
}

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

template <class Near, class Qualifies>
int WireNormalizer::firstPartner(size_t i, Near&& near, Qualifies&& qualifies) const
{
    const TSegment* a = m_work[i];
    int best = INT_MAX;
    near(*a, [&](const WireIndex::Entry& e) {
        if (e.Pos <= int(i) || e.Pos >= best || bothSelected(a, e.Seg))
            return;
        if (qualifies(*a, *e.Seg))
            best = e.Pos;
    });
    return best == INT_MAX ? -1 : best;
}

bool WireNormalizer::mergeFirst(size_t i)
{
    TSegment* a = m_work[i];
    if (!a || a->IsStub())
        return false;
    const int best = firstPartner(
        i, [this](const TSegment& s, auto&& f) { m_index.forEachCollinear(s, f); },
        [this](const TSegment& x, const TSegment& y) { return canMerge(x, y); });
    if (best < 0)
        return false;
    TSegment* b = m_work[size_t(best)];
    // End counts fall where the two ended.
    const QPoint points[] = {a->End1, a->End2, b->End1, b->End2};
    m_index.remove(a);
    stretch(*a, *b);
    m_index.add(a, int(i));
    erase(b);
    m_board.releaseObject(*b);
    m_removed.insert(b);
    m_board.InvalidateObject(*a);
    for (const QPoint p : points)
        recheckAround(p);
    recheckNear(*a);
    return true;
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
    // The place stays empty, so every other segment keeps its position.
    m_work[size_t(m_pos.at(s))] = nullptr;
    m_index.remove(s);
    m_pos.erase(s);
}

bool WireNormalizer::splitFirst(size_t i)
{
    auto splits = [](const TSegment& a, const TSegment& b) {
        return a.ContainsStrictly(b.End1) || a.ContainsStrictly(b.End2) || b.ContainsStrictly(a.End1) ||
               b.ContainsStrictly(a.End2);
    };
    TSegment* si = m_work[i];
    if (!si)
        return false;
    const int best =
        firstPartner(i, [this](const TSegment& s, auto&& f) { m_index.forEachNear(s, f); }, splits);
    if (best < 0)
        return false;
    TSegment* sj = m_work[size_t(best)];
    if (si->ContainsStrictly(sj->End1))
        splitAt(si, sj->End1);
    if (si->ContainsStrictly(sj->End2))
        splitAt(si, sj->End2);
    if (sj->ContainsStrictly(si->End1))
        splitAt(sj, si->End1);
    if (sj->ContainsStrictly(si->End2))
        splitAt(sj, si->End2);
    recheckNear(*si);
    recheckNear(*sj);
    return true;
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
    m_index.add(s, m_pos.at(s));
    TSegment& rest = m_board.AddWire(at, oldEnd);
    rest.Junction2 = oldMark;
    add(&rest);
    recheckNear(rest);
}

void WireNormalizer::junctionMarks()
{
    for (TSegment* s : m_work) {
        if (!s)
            continue;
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
        if (!s)
            continue;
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
        for (size_t i = 0; i < segs.size(); ++i)
            index.add(segs[i], int(i));
    }
    // The segments touching s that `take` accepts, in list order.
    template <class F>
    std::vector<TSegment*> touching(const TSegment& s, F&& take) const
    {
        std::vector<WireIndex::Entry> found;
        index.forEachNear(s, [&](const WireIndex::Entry& e) {
            if (e.Seg != &s && take(e.Seg) && e.Seg->Touches(s))
                found.push_back(e);
        });
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.Pos < b.Pos; });
        std::vector<TSegment*> segs;
        for (const WireIndex::Entry& e : found)
            if (segs.empty() || segs.back() != e.Seg)
                segs.push_back(e.Seg);
        return segs;
    }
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
    // Through the pins (the retired ones too: after a count change the old
    // stubs are still theirs until renewed).
    std::vector<TSegment*> stubs = component.StubWires();
    std::erase_if(stubs, [&component](const TSegment* s) { return s->Component != &component; });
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

void TPlatine::AddDrawnWire(QPoint a, QPoint b)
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
    std::unordered_set<TBauteil*> doomed;
    for (TSegment* stub : stubsOf(component)) {
        releaseObject(*stub);
        doomed.insert(stub);
    }
    takeOut(doomed);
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
        normalizeSeeds(stubsOf(component), true);
    RemovePinStubs(component);
    AddPinStubs(component);
    if (component.GetSelected())
        NormalizeSelection();
    else
        normalizeSeeds(stubsOf(component), false);
    if (component.IsMacro())
        InvalidateObject(component);
    else
        Repaint();
}

void TPlatine::normalizeSeeds(const std::vector<TSegment*>& seeds, bool detach)
{
    if (seeds.empty())
        return;
    // The work list: for each seed the other segments that touch it, then
    // the seed itself (joining), or not (leaving: they are left behind).
    const std::unordered_set<TSegment*> seedSet(seeds.begin(), seeds.end());
    const BoardWires wires(segments());
    WireNormalizer n(*this);
    for (TSegment* s : seeds) {
        for (TSegment* t : wires.touching(*s, [&](TSegment* t) { return !seedSet.count(t); }))
            n.add(t);
        if (!detach) {
            n.add(s);
            continue;
        }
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
    n.pinMarks(!detach);
}

void TPlatine::NormalizeSelection()
{
    normalizeSeeds(selectedSegments(), false);
}

void TPlatine::DetachSelection()
{
    normalizeSeeds(selectedSegments(), true);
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
            removeObject(s);  // one at a time: they are few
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
    for (size_t i = 0; i < segs.size(); ++i)
        if (!segs[i]->GetSelected())
            unselected.add(segs[i], int(i));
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
