// The board's wires: pin stubs, drawing in wire mode, the normalisation that
// keeps wires merged, split at junctions and marked with junction dots, the
// rubber-band connections of a move and the clean-up of dangling wires.

#include "core/Schaltung.h"

#include "core/BoardPaint.h"
#include "core/Geometry.h"
#include "core/Globals.h"
#include "core/Iobt.h"
#include "core/UnionFind.h"
#include "core/XorAids.h"

#include <QPainter>
#include <QSet>

#include <climits>
#include <cstdlib>
#include <optional>
#include <queue>
#include <unordered_map>
#include <unordered_set>

namespace {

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
    const Bucket& at(QPoint p) const { return find(m_at, PointKey(p)); }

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
        forEachNear(s.End1, s.End2, f);
    }
    // The same for the stretch from a to b (ordered as a segment's ends).
    template <class F>
    void forEachNear(QPoint a, QPoint b, F&& f) const
    {
        // Those passing through or ending at an end of the stretch.
        for (const QPoint e : {a, b}) {
            for (const Entry& t : find(m_vLine, key(e.x(), tile(e.y()))))
                f(t);
            for (const Entry& t : find(m_hLine, key(e.y(), tile(e.x()))))
                f(t);
            if (b == a)
                break;
        }
        // Those with an end on it.
        const bool vertical = a.x() == b.x();
        const auto& ends = vertical ? m_endX : m_endY;
        const int line = vertical ? a.x() : a.y();
        const auto [from, to] = vertical ? std::pair(a.y(), b.y()) : std::pair(a.x(), b.x());
        for (int t = tile(from); t <= tile(to); ++t)
            for (const Entry& e : find(ends, key(line, t)))
                f(e);
    }

private:
    static constexpr int kTile = 512;
    static int tile(int v) { return v >= 0 ? v / kTile : -((-v + kTile - 1) / kTile); }
    static std::uint64_t key(int line, int t) { return PointKey(QPoint(line, t)); }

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
        put(m_at, PointKey(s->End1), s, pos, add);
        if (s->End2 != s->End1)
            put(m_at, PointKey(s->End2), s, pos, add);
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

// The segments of a board near a stretch, found through the board's index
// of bounds (which follows every change), less those leaving the board.
class BoardSegments {
public:
    explicit BoardSegments(const TPlatine& board, const std::unordered_set<TSegment*>* leaving = nullptr)
        : m_board(board), m_leaving(leaving)
    {
    }

    // Every segment whose bounds meet the stretch from a to b, each once,
    // in list order: all that may touch it, and more.
    template <class F>
    void forEachNear(QPoint a, QPoint b, F&& f) const
    {
        // A list of its own: the calls nest (marking a segment outside the
        // work list counts the ends at its other end on the board).
        std::vector<TBauteil*> found;
        m_board.ObjectsIn(TRect{std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
                                std::max(a.y(), b.y())},
                          found);
        for (TBauteil* o : found)
            if (auto* s = dynamic_cast<TSegment*>(o); s && !(m_leaving && m_leaving->count(s)))
                f(s);
    }

    // The segments touching s that `take` accepts, in list order.
    template <class F>
    std::vector<TSegment*> touching(const TSegment& s, F&& take) const
    {
        std::vector<TSegment*> segs;
        forEachNear(s.End1, s.End2, [&](TSegment* t) {
            if (t != &s && take(t) && t->Touches(s))
                segs.push_back(t);
        });
        return segs;
    }

private:
    const TPlatine& m_board;
    const std::unordered_set<TSegment*>* m_leaving;
};

bool exactlyOneDiffers(QPoint a, QPoint b)
{
    return (a.x() != b.x()) != (a.y() != b.y());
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
    // `all` finds the segments of the board (those leaving it aside) when
    // the work list holds only some: a merge then also sees the segments
    // around it that the passes leave alone, and where a merge or split
    // changes the end count, the segments there join the work list.
    explicit WireNormalizer(TPlatine& board, const BoardSegments* all = nullptr) : m_board(board), m_all(all) {}
    // The merged-away segments leave the board together at the end.
    ~WireNormalizer() { m_board.takeOut(m_removed); }
    WireNormalizer(const WireNormalizer&) = delete;
    WireNormalizer& operator=(const WireNormalizer&) = delete;

    // The junction and pin marks are made anew where the pass may have
    // changed the end count: at the points given here, and where a merge
    // or split changed it; elsewhere the marks stand. Close: every segment
    // of the board that ends at p or passes through it is in the work list,
    // or leaving the board (for all points in the area). Count on the
    // board: some segment that ends at p is not.
    void close(QPoint p) { m_closed.insert(PointKey(p)); }
    void closeArea(const TRect& area) { m_closedArea = area; }
    void countOnBoard(QPoint p) { m_counted.push_back(p); }

    void add(TSegment* s)
    {
        if (m_pos.count(s))
            return;
        m_pos[s] = int(m_work.size());
        m_work.push_back(s);
        m_index.add(s, m_pos[s]);
    }

    // Merges, then splits. A split can let pieces merge that could not
    // before (a wire crossing where they meet, which kept them apart, is
    // cut there), so the pieces are merged again, and split again, until
    // nothing changes. Only pieces of one selection merge: a selected piece
    // and an unselected one that meet stay apart (and are cut where an end
    // of one lies on the other, as any two pieces are), so that while the
    // selection lasts it holds exactly what the user selected and moved,
    // and nothing that was there before. The board notes the selected
    // pieces so kept apart; they join when the selection ends
    // (TPlatine::SelectAll). Opening a file selects all it reads: its
    // pieces are all of one selection, and the pass joins and cuts them as
    // with nothing selected.
    // Then the junction marks and the pin marks (connected: set where
    // wires meet a pin, else cleared where none does), counted on what the
    // splits left: a second pass changes nothing.
    void normalize(bool connected)
    {
        run([this](size_t i) { return mergeFirst(i); }, true);
        while (splitAll() && mergeCut()) {
        }
        junctionMarks();
        pinMarks(connected);
        noteKeptApart();
    }

    // NormalizeAllWires for the segments in and touching the area, where a
    // change left the rest of the board as it was (normalised).
    static void normalizeIn(TPlatine& board, const TRect& area);

private:
    int endCount(QPoint p) const { return m_index.endCount(p); }
    // Not in the work list: left alone by the passes.
    bool outside(const TSegment* s) const
    {
        return !m_pos.count(const_cast<TSegment*>(s)) && !m_removed.count(const_cast<TSegment*>(s));
    }
    // The segments of the board with an end at p, those outside the work
    // list included.
    int boardEndCount(QPoint p) const;
    // The end count the junction and pin marks go by; none where they
    // stand.
    std::optional<int> markCount(QPoint p) const;
    // A segment of the other direction passes through p (p strictly inside).
    bool crossedAt(QPoint p, bool vertical) const;
    bool canMerge(const TSegment& a, const TSegment& b) const;
    // The board notes the segment as kept apart from a piece of the other
    // selection (see normalize).
    bool keptApart(const TSegment& s) const { return m_board.m_keptApart.count(const_cast<TSegment*>(&s)) != 0; }
    // Notes anew, for the work list, the selected segments that meet an
    // unselected one in line with them (or lie on it), and forgets the
    // notes of the unselected ones: the pass has joined what it could.
    void noteKeptApart();
    // Treats the first qualifying pair whose first segment is at i; false
    // when there is none.
    bool mergeFirst(size_t i);
    bool splitFirst(size_t i);
    // The position of the first segment after i that qualifies with the one
    // at i, among those `near` offers; -1 when there is none.
    template <class Near, class Qualifies>
    int firstPartner(size_t i, Near&& near, Qualifies&& qualifies) const;
    // Treats the first qualifying pair until none is left: from the start
    // of the work list, or only the pairs of the segments to look at again;
    // true when it treated any.
    template <class F>
    bool run(F&& first, bool fromStart);
    bool splitAll();
    // Merges what the last splits may have let merge.
    bool mergeCut();
    // Of the work list, and of the segments outside it at the points
    // counted on the board.
    void junctionMarks();
    void mark(TSegment& s);
    void pinMarks(bool connected);
    // Every segment of the board that ends at p or passes through it is in
    // the work list (or leaving the board).
    bool closed(QPoint p) const;
    void stretch(TSegment& a, const TSegment& b);
    void splitAt(TSegment* s, QPoint at);
    void erase(TSegment* s);
    // The segments that touch the point or pass through it.
    void recheckAround(QPoint p);
    void recheckNear(const TSegment& s);
    // A merge or split changed the end count at p: the segments of the
    // board that end there or pass through join the work list.
    void takeIn(QPoint p);

    TPlatine& m_board;
    const BoardSegments* m_all;
    // The work list; a merged-away segment leaves an empty place.
    std::vector<TSegment*> m_work;
    std::unordered_map<TSegment*, int> m_pos;
    WireIndex m_index;
    // The scan has looked at every pair whose first segment lies before the
    // watermark, except the pairs of the segments to look at again.
    size_t m_watermark = 0;
    std::vector<TSegment*> m_recheck;
    std::unordered_set<TBauteil*> m_removed;
    // The segments the splits cut and the pieces they cut off.
    std::vector<TSegment*> m_cut;
    // The points where every segment of the board that ends there is in the
    // work list (or leaving the board), by key and as an area.
    std::unordered_set<std::uint64_t> m_closed;
    std::optional<TRect> m_closedArea;
    std::vector<QPoint> m_counted;
};

template <class F>
bool WireNormalizer::run(F&& first, bool fromStart)
{
    m_watermark = fromStart ? 0 : m_work.size();
    if (fromStart)
        m_recheck.clear();
    bool changed = false;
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
        for (size_t k = 0; k < again.size() && !done; ++k) {
            if (!first(again[k]))
                continue;
            done = true;
            // The rest are still to be looked at again.
            for (size_t rest = k + 1; rest < again.size(); ++rest)
                if (TSegment* s = m_work[again[rest]])
                    m_recheck.push_back(s);
        }
        for (; !done && m_watermark < m_work.size(); ++m_watermark) {
            if (first(m_watermark)) {
                done = true;
                break;
            }
        }
        if (!done)
            return changed;
        changed = true;
    }
}

bool WireNormalizer::splitAll()
{
    m_cut.clear();
    return run([this](size_t i) { return splitFirst(i); }, true);
}

bool WireNormalizer::mergeCut()
{
    m_recheck.clear();
    for (const TSegment* s : m_cut)
        if (m_pos.count(const_cast<TSegment*>(s)))
            recheckNear(*s);
    return run([this](size_t i) { return mergeFirst(i); }, false);
}

void WireNormalizer::recheckAround(QPoint p)
{
    for (const WireIndex::Entry& t : m_index.at(p))
        m_recheck.push_back(t.Seg);
    m_index.forEachNear(p, p, [this](const WireIndex::Entry& t) { m_recheck.push_back(t.Seg); });
}

void WireNormalizer::recheckNear(const TSegment& s)
{
    m_recheck.push_back(const_cast<TSegment*>(&s));
    m_index.forEachNear(s, [this](const WireIndex::Entry& t) { m_recheck.push_back(t.Seg); });
}

void WireNormalizer::takeIn(QPoint p)
{
    if (closed(p))
        return;
    m_all->forEachNear(p, p, [this, p](TSegment* s) {
        if (outside(s) && (s->HasEndAt(p) || s->ContainsStrictly(p))) {
            add(s);
            // Its pairs with the segments scanned before it.
            recheckNear(*s);
        }
    });
    close(p);
}

int WireNormalizer::boardEndCount(QPoint p) const
{
    int n = endCount(p);
    if (m_all)
        m_all->forEachNear(p, p, [&](const TSegment* s) { n += s->HasEndAt(p) && outside(s); });
    return n;
}

bool WireNormalizer::closed(QPoint p) const
{
    const auto inArea = [&](const TRect& r) {
        return r.Left <= p.x() && p.x() <= r.Right && r.Top <= p.y() && p.y() <= r.Bottom;
    };
    return !m_all || m_closed.count(PointKey(p)) || (m_closedArea && inArea(*m_closedArea));
}

std::optional<int> WireNormalizer::markCount(QPoint p) const
{
    if (closed(p))
        return endCount(p);
    if (std::find(m_counted.begin(), m_counted.end(), p) != m_counted.end())
        return boardEndCount(p);
    return std::nullopt;
}

bool WireNormalizer::crossedAt(QPoint p, bool vertical) const
{
    bool crossed = false;
    auto check = [&](const TSegment& s) { crossed = crossed || (s.IsVertical() != vertical && s.ContainsStrictly(p)); };
    m_index.forEachNear(p, p, [&](const WireIndex::Entry& e) { check(*e.Seg); });
    if (m_all)
        m_all->forEachNear(p, p, [&](const TSegment* s) {
            if (outside(s))
                check(*s);
        });
    return crossed;
}

bool WireNormalizer::canMerge(const TSegment& a, const TSegment& b) const
{
    if (a.IsStub() || b.IsStub() || a.IsVertical() != b.IsVertical() || a.GetSelected() != b.GetSelected())
        return false;
    // Two pieces over one stretch that were kept apart while one of them
    // was selected (it was moved onto the other) are one wire again,
    // whatever ends beside them. (Pieces over one stretch that both were
    // kept apart, from a third, lay on each other before.)
    if (a.End1 == b.End1 && a.End2 == b.End2 && keptApart(a) != keptApart(b))
        return true;
    // The ends at the point counted on the whole board: a third segment
    // ending there keeps the two apart even when it is not in the work list.
    auto qualifies = [&] {
        for (const QPoint e : {a.End1, a.End2})
            if (b.HasEndAt(e) && boardEndCount(e) < 3)
                return true;
        for (const QPoint e : {a.End1, a.End2})
            if (b.ContainsStrictly(e) && boardEndCount(e) < 3)
                return true;
        for (const QPoint e : {b.End1, b.End2})
            if (a.ContainsStrictly(e) && boardEndCount(e) < 3)
                return true;
        return false;
    };
    if (!qualifies())
        return false;
    // What meets inside the joined segment (a, which stays) must still meet
    // it: an end of either must not come to lie on a wire crossing there
    // (they would only cross).
    const QPoint first(std::min(a.End1.x(), b.End1.x()), std::min(a.End1.y(), b.End1.y()));
    const QPoint last(std::max(a.End2.x(), b.End2.x()), std::max(a.End2.y(), b.End2.y()));
    for (const QPoint e : {a.End1, a.End2, b.End1, b.End2})
        if (e != first && e != last && crossedAt(e, a.IsVertical()))
            return false;
    return true;
}

template <class Near, class Qualifies>
int WireNormalizer::firstPartner(size_t i, Near&& near, Qualifies&& qualifies) const
{
    const TSegment* a = m_work[i];
    int best = INT_MAX;
    near(*a, [&](const WireIndex::Entry& e) {
        if (e.Pos <= int(i) || e.Pos >= best)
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
    for (size_t k = 0; k < std::size(points); ++k) {
        const QPoint p = points[k];
        recheckAround(p);
        // The count changed where the two ended other than the joined one.
        const int before = (p == points[0] || p == points[1]) + b->HasEndAt(p);
        if (before != int(a->HasEndAt(p)) && std::find(points, points + k, p) == points + k)
            takeIn(p);
    }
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
    m_board.InvalidateObject(*s);
    TSegment& rest = m_board.AddWire(at, oldEnd);
    rest.Junction2 = oldMark;
    // The piece cut off stays in the selection the wire was in.
    rest.SetSelected(s->GetSelected());
    add(&rest);
    takeIn(at);
    m_cut.push_back(s);
    m_cut.push_back(&rest);
    recheckNear(rest);
}

void WireNormalizer::normalizeIn(TPlatine& board, const TRect& area)
{
    // The segments there, and those touching them (within their bounds),
    // in list order: treated as NormalizeAllWires treats them. Every segment
    // that ends within that reach is among them.
    std::vector<TBauteil*> found;
    board.ObjectsIn(area, found);
    TRect reach = area;
    for (TBauteil* o : found)
        if (dynamic_cast<TSegment*>(o))
            reach = reach.United(o->GetBounds());
    board.ObjectsIn(reach, found);
    const BoardSegments wires(board);
    WireNormalizer n(board, &wires);
    for (TBauteil* o : found)
        if (auto* s = dynamic_cast<TSegment*>(o))
            n.add(s);
    n.closeArea(reach);
    n.normalize(true);
}

void WireNormalizer::noteKeptApart()
{
    auto& kept = m_board.m_keptApart;
    size_t segments = 0, selected = 0;
    for (TSegment* s : m_work) {
        if (!s)
            continue;
        if (!kept.empty())
            kept.erase(s);
        ++segments;
        selected += s->GetSelected();
    }
    // A pass over the whole board of one selection (nothing selected, or
    // all of a file just read) keeps nothing apart.
    if (!m_board.HasSelection() || (!m_all && (selected == 0 || selected == segments)))
        return;
    auto note = [&kept](TSegment& s, TSegment& t) {
        if (&t != &s && !t.IsStub() && t.GetSelected() != s.GetSelected() && t.IsVertical() == s.IsVertical() &&
            s.Touches(t))
            kept.insert(s.GetSelected() ? &s : &t);
    };
    for (TSegment* s : m_work) {
        if (!s || s->IsStub())
            continue;
        m_index.forEachCollinear(*s, [&](const WireIndex::Entry& e) { note(*s, *e.Seg); });
        if (m_all)
            m_all->forEachNear(s->End1, s->End2, [&](TSegment* t) {
                if (outside(t))
                    note(*s, *t);
            });
    }
}

void WireNormalizer::junctionMarks()
{
    for (TSegment* s : m_work)
        if (s)
            mark(*s);
    for (const QPoint p : m_counted)
        m_all->forEachNear(p, p, [&](TSegment* s) {
            if (s->HasEndAt(p) && outside(s))
                mark(*s);
        });
}

void WireNormalizer::mark(TSegment& s)
{
    // Three or more ends: a dot; two: none; a loose end keeps what it had.
    auto at = [this](bool current, QPoint p) {
        const std::optional<int> n = markCount(p);
        return n > 2 || (n != 2 && current);
    };
    const bool j1 = at(s.Junction1, s.End1);
    const bool j2 = at(s.Junction2, s.End2);
    if (j1 != s.Junction1 || j2 != s.Junction2) {
        s.Junction1 = j1;
        s.Junction2 = j2;
        m_board.InvalidateObject(s);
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
        const std::optional<int> n = markCount(s->StubPoint());
        if (n && (connected ? (*n > 1 && !pin->Connected) : (*n < 2 && pin->Connected))) {
            pin->Connected = connected;
            m_board.InvalidateObject(*s->Component);
        }
    }
}

// ================================================================== board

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
    for (TBauteil* o : selectedObjects())
        if (auto* s = dynamic_cast<TSegment*>(o))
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
    indexAppended(s);
    InvalidateObject(s);
    return s;
}

void TPlatine::AddDrawnWire(QPoint a, QPoint b)
{
    TSegment& added = AddWire(a, b);
    const BoardSegments wires(*this);
    WireNormalizer n(*this, &wires);
    const std::vector<TSegment*> touching = wires.touching(added, [](TSegment*) { return true; });
    for (TSegment* t : touching)
        if (!t->GetSelected())
            n.add(t);
    n.add(&added);
    // What ends at the new segment's ends touches it; the selected
    // segments among them are left out of the work list.
    const bool all = std::none_of(touching.begin(), touching.end(), [](const TSegment* t) { return t->GetSelected(); });
    for (const QPoint e : {added.End1, added.End2})
        all ? n.close(e) : n.countOnBoard(e);
    n.normalize(true);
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
    // Leaving seeds count as gone.
    const BoardSegments wires(*this, detach ? &seedSet : nullptr);
    WireNormalizer n(*this, &wires);
    for (TSegment* s : seeds) {
        for (TSegment* t : wires.touching(*s, [&](TSegment* t) { return !seedSet.count(t); }))
            n.add(t);
        // What ends at a seed's ends touches it.
        n.close(s->End1);
        n.close(s->End2);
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
    n.normalize(!detach);
}

void TPlatine::markPinsMetBy(const std::vector<TSegment*>& segments)
{
    QSet<QPoint> ends;
    for (const TSegment* s : segments)
        if (!s->IsStub()) {
            ends.insert(s->End1);
            ends.insert(s->End2);
        }
    if (ends.isEmpty())
        return;
    for (TSegment* s : segments) {
        TBauteilPin* pin = s->IsStub() ? s->Pin() : nullptr;
        if (pin && !pin->Connected && ends.contains(s->StubPoint())) {
            pin->Connected = true;
            InvalidateObject(*s->Component);
        }
    }
}

void TPlatine::NormalizeSelection()
{
    normalizeSeeds(selectedSegments(), false);
}

void TPlatine::DetachSelection()
{
    normalizeSeeds(selectedSegments(), true);
}

std::unordered_set<const TSegment*> TPlatine::keptApartDoubles() const
{
    std::unordered_set<const TSegment*> doubles;
    std::vector<TBauteil*> near;
    for (const TSegment* s : m_keptApart) {
        ObjectsIn(TRect{s->End1.x(), s->End1.y(), s->End2.x(), s->End2.y()}, near);
        for (const TBauteil* o : near) {
            const auto* t = dynamic_cast<const TSegment*>(o);
            if (t && t != s && !t->IsStub() && t->End1 == s->End1 && t->End2 == s->End2 &&
                !m_keptApart.count(const_cast<TSegment*>(t))) {
                doubles.insert(s);
                break;
            }
        }
    }
    return doubles;
}

void TPlatine::NormalizeAllWires()
{
    WireNormalizer n(*this);
    for (TSegment* s : segments())
        n.add(s);
    n.normalize(true);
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
        ++ends[PointKey(s->End1)];
        if (s->End2 != s->End1)
            ++ends[PointKey(s->End2)];
    }
    for (size_t i = segs.size(); i-- > 0;) {
        TSegment* p = segs[i];
        if (p->IsStub() || p->GetSelected())
            continue;
        // p itself counts once at each of its ends.
        if (ends[PointKey(p->End1)] < 2 || ends[PointKey(p->End2)] < 2) {
            p->SetSelected(true);
            return true;
        }
    }
    return false;
}

// =========================================================== rubber bands

namespace {

// The area a band should not cross: a component's body and its pins, up to
// (not including) their connection points.
TRect bodyArea(const TIOBauteil& c)
{
    TRect r = c.Body();
    auto take = [&r](std::span<const TBauteilPin> pins) {
        for (const TBauteilPin& p : pins) {
            r.Left = std::min(r.Left, p.X);
            r.Right = std::max(r.Right, p.X);
            r.Top = std::min(r.Top, p.Y);
            r.Bottom = std::max(r.Bottom, p.Y);
        }
    };
    take(c.Inputs());
    take(c.Outputs());
    return r;
}

int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Lays out the rubber bands of a straight move as wires, so that the move
// joins nothing that was apart before it. The nets before the move are
// those of the unselected wires among themselves and of the selection among
// itself, joined by the bands. A band is the straight segment from its fixed
// to its moving point while that touches no wire of another net (crossing
// one does not join it). Otherwise it takes the cheapest way along the grid
// that touches none - short, with few bends, around component bodies - and
// may leave its fixed wire further back, which is then shortened to that
// point (so a pin of another net that came to lie on the fixed point is
// left alone). A band runs along a wire of its own net only within it: one
// reaching past the wire's end would be merged with it, and a junction at
// that end would become a mere crossing. Nor does it pass the end of a
// selected wire or pin: the selection meets its bands only where they end.
// The moving point itself is where
// the user put the selection: whatever lies there already is the user's
// doing. A band that finds no way is left out; its wire stays behind, as
// after a diagonal move.
//
// The router looks only at the area around the bands as far as its search
// reaches; the nets of the wires there are followed through the board as
// far as they go, when first asked for.
class BandRouter {
public:
    BandRouter(TPlatine& board, const std::vector<TGummibandPoint>& points);
    void lay();
    // The area of every wire the bands laid, shortened or removed (as it
    // was and as it is); empty when none.
    const TRect& Changed() const { return m_changed; }

private:
    struct Band {
        QPoint Fixed, Moving;
        int Net = 0;
        const TSegment* Mark = nullptr;
    };
    // The corners of a band from its start to the moving point; when it
    // starts further back on the fixed wire, that wire.
    struct Way {
        std::vector<QPoint> Corners;
        TSegment* Shortened = nullptr;
    };

    // How far around its points the search for a band's way looks, in
    // grid steps: near first, then far.
    static constexpr int kNear = 6, kFar = 40;

    void enter(TSegment* s, int id);
    // The number of the net a wire belonged to before the move: the wires
    // that touched it then, of its selection, counted once, the first time
    // one of them is asked for.
    int idOf(const TSegment* s);
    void changed(const TSegment& s);
    // Holds a point for the net: other bands do not pass it and a wire
    // ending there is not shortened past it.
    const TSegment* mark(QPoint p, int net);
    int netOf(const TSegment* s) { return m_nets.find(idOf(s)); }
    // Calls f (wire, of the net) for every wire that may touch the stretch a-b.
    template <class F>
    void forEachNear(QPoint a, QPoint b, int net, F&& f);
    // A band of the net may end or turn at p: no wire of another net ends
    // there or passes through.
    bool clearEnd(QPoint p, int net);
    // A band of the net may pass straight through p: no wire of another net
    // ends there or runs along the band there, and no wire of its own net
    // along the band, nor any selected one, ends there.
    bool clearPass(QPoint p, bool vertical, int net);
    // A band of the net may run from a to b (ordered): no wire of another net
    // ends between them or runs along them, and no wire of its own net along
    // them, nor any selected one, ends between them.
    bool clearRun(QPoint a, QPoint b, int net);
    bool straight(const Band& band);
    // The wire a band may leave further back: the only unselected wire of
    // its net at the fixed point (bands included), an ordinary one ending
    // there.
    TSegment* shortenable(const Band& band);
    // A held point (see mark) lies after `from` before `to` (on one line),
    // or at `to` when asked.
    bool markAlong(QPoint from, QPoint to, bool atTo);
    std::optional<Way> search(const Band& band, int margin, bool anyStart);
    void build(const Band& band, const Way& way);

    TPlatine& m_board;
    const int m_grid;
    std::vector<Band> m_bands;
    WireIndex m_index;
    std::unordered_map<const TSegment*, int> m_id;
    UnionFind m_nets;
    std::vector<TRect> m_bodies;
    std::vector<std::unique_ptr<TSegment>> m_marks;
    TRect m_changed;
    bool m_anyChanged = false;
};

BandRouter::BandRouter(TPlatine& board, const std::vector<TGummibandPoint>& points)
    : m_board(board), m_grid(board.Grid)
{
    // Every check of a band's way is made within its search window: the
    // rectangle of its two points grown by the far search.
    TRect area{points.front().Fixed.x(), points.front().Fixed.y(), points.front().Fixed.x(),
               points.front().Fixed.y()};
    for (const TGummibandPoint& p : points)
        for (const QPoint q : {p.Fixed, p.Moving})
            area = area.United(TRect{q.x(), q.y(), q.x(), q.y()});
    area = area.Inflated((kFar + 1) * std::max(m_grid, 1));
    std::vector<TBauteil*> found;
    // (A component's body and pins lie within its bounds.)
    board.ObjectsIn(area, found);
    for (TBauteil* o : found) {
        if (auto* s = dynamic_cast<TSegment*>(o))
            m_index.add(s, 0);
        else if (auto* c = dynamic_cast<const TIOBauteil*>(o))
            m_bodies.push_back(bodyArea(*c));
    }
    // The nets are those before the move: the unselected wires among
    // themselves, the selection among itself (where it lies now is the
    // user's doing) (idOf); each band joins the wires at its fixed point to
    // the selection at its moving point.
    for (const TGummibandPoint& p : points) {
        int net = -1;
        auto join = [&](const TSegment* s) {
            if (net < 0)
                net = idOf(s);
            else
                m_nets.join(net, idOf(s));
        };
        m_index.forEachNear(p.Fixed, p.Fixed, [&](const WireIndex::Entry& e) {
            if (!e.Seg->GetSelected() && (e.Seg->HasEndAt(p.Fixed) || e.Seg->ContainsStrictly(p.Fixed)))
                join(e.Seg);
        });
        m_index.forEachNear(p.Moving, p.Moving, [&](const WireIndex::Entry& e) {
            if (e.Seg->GetSelected() && e.Seg->HasEndAt(p.Moving))
                join(e.Seg);
        });
        m_bands.push_back({p.Fixed, p.Moving, net < 0 ? m_nets.add() : net});
    }
    // Each fixed point is kept for its band: a mark there, of its net, that
    // other bands do not pass (the wire a point lies on may have rejoined
    // across it when the selection left).
    for (Band& b : m_bands) {
        b.Net = m_nets.find(b.Net);
        b.Mark = mark(b.Fixed, b.Net);
    }
}

const TSegment* BandRouter::mark(QPoint p, int net)
{
    m_marks.push_back(std::make_unique<TSegment>(p, p));
    enter(m_marks.back().get(), net);
    return m_marks.back().get();
}

void BandRouter::enter(TSegment* s, int id)
{
    m_id[s] = id;
    m_index.add(s, id);
}

int BandRouter::idOf(const TSegment* s)
{
    if (auto it = m_id.find(s); it != m_id.end())
        return it->second;
    // A wire the bands changed or laid has its number already, and so has
    // every wire that touched it before; the others still touch as before.
    const int id = m_nets.add();
    m_id[s] = id;
    std::vector<const TSegment*> todo{s};
    std::vector<TBauteil*> found;
    while (!todo.empty()) {
        const TSegment* x = todo.back();
        todo.pop_back();
        m_board.ObjectsIn(TRect{x->End1.x(), x->End1.y(), x->End2.x(), x->End2.y()}, found);
        for (TBauteil* o : found) {
            auto* t = dynamic_cast<const TSegment*>(o);
            if (t && t != x && t->GetSelected() == x->GetSelected() && x->Touches(*t) && m_id.emplace(t, id).second)
                todo.push_back(t);
        }
    }
    return id;
}

void BandRouter::changed(const TSegment& s)
{
    const TRect r = s.GetBounds();
    m_changed = m_anyChanged ? m_changed.United(r) : r;
    m_anyChanged = true;
}

template <class F>
void BandRouter::forEachNear(QPoint a, QPoint b, int net, F&& f)
{
    m_index.forEachNear(a, b, [&](const WireIndex::Entry& e) { f(*e.Seg, netOf(e.Seg) == net); });
}

bool BandRouter::clearEnd(QPoint p, int net)
{
    bool clear = true;
    forEachNear(p, p, net, [&](const TSegment& x, bool own) {
        clear = clear && (own || (!x.HasEndAt(p) && !x.ContainsStrictly(p)));
    });
    return clear;
}

bool BandRouter::clearPass(QPoint p, bool vertical, int net)
{
    bool clear = true;
    forEachNear(p, p, net, [&](const TSegment& x, bool own) {
        const bool along = x.End1 != x.End2 && x.IsVertical() == vertical;
        if (own)
            clear = clear && !((along || x.GetSelected()) && x.HasEndAt(p));
        else
            clear = clear && !x.HasEndAt(p) && !(along && x.ContainsStrictly(p));
    });
    return clear;
}

bool BandRouter::clearRun(QPoint a, QPoint b, int net)
{
    const bool vertical = a.x() == b.x();
    const TSegment run(a, b);
    bool clear = true;
    forEachNear(a, b, net, [&](const TSegment& x, bool own) {
        if (!clear)
            return;
        const bool along = x.End1 != x.End2 && x.IsVertical() == vertical;
        const bool endInside = run.ContainsStrictly(x.End1) || run.ContainsStrictly(x.End2);
        if (own) {
            clear = !((along || x.GetSelected()) && endInside);
        } else if (endInside) {
            clear = false;
        } else if (along) {
            // On the same line, overlapping.
            clear = vertical ? x.End1.x() != a.x() || x.End2.y() <= a.y() || x.End1.y() >= b.y()
                             : x.End1.y() != a.y() || x.End2.x() <= a.x() || x.End1.x() >= b.x();
        }
    });
    return clear;
}

bool BandRouter::straight(const Band& band)
{
    if (!clearEnd(band.Fixed, band.Net))
        return false;
    const QPoint d = band.Moving - band.Fixed;
    const bool vertical = d.x() == 0;
    const int length = std::abs(vertical ? d.y() : d.x());
    // Grid steps when the move was one, else at once.
    const int step = m_grid > 0 && length % m_grid == 0 ? m_grid : length;
    const QPoint unit = d / length;
    for (int at = 0; at < length; at += step) {
        const QPoint p = band.Fixed + unit * at;
        const QPoint q = p + unit * step;
        if (at > 0 && !clearPass(p, vertical, band.Net))
            return false;
        if (!clearRun(unit.x() + unit.y() > 0 ? p : q, unit.x() + unit.y() > 0 ? q : p, band.Net))
            return false;
    }
    return true;
}

TSegment* BandRouter::shortenable(const Band& band)
{
    const QPoint f = band.Fixed;
    TSegment* wire = nullptr;
    bool alone = true;
    m_index.forEachNear(f, f, [&](const WireIndex::Entry& e) {
        TSegment* s = e.Seg;
        // Selected segments meet their net through their own bands.
        if (s == wire || s == band.Mark || !(s->HasEndAt(f) || s->ContainsStrictly(f)) || netOf(s) != band.Net ||
            s->GetSelected())
            return;
        if (wire)
            alone = false;
        else
            wire = s;
    });
    // A mark (of no board) holds the point for another band.
    if (!alone || !wire || !wire->Owner || wire->IsStub() || !wire->HasEndAt(f) || wire->End1 == wire->End2)
        return nullptr;
    return wire;
}

bool BandRouter::markAlong(QPoint from, QPoint to, bool atTo)
{
    const QPoint lo(std::min(from.x(), to.x()), std::min(from.y(), to.y()));
    const QPoint hi(std::max(from.x(), to.x()), std::max(from.y(), to.y()));
    bool found = false;
    m_index.forEachNear(lo, hi, [&](const WireIndex::Entry& e) {
        const QPoint m = e.Seg->End1;
        found = found || (!e.Seg->Owner && m != from && (atTo || m != to) && lo.x() <= m.x() && m.x() <= hi.x() &&
                          lo.y() <= m.y() && m.y() <= hi.y());
    });
    return found;
}

std::optional<BandRouter::Way> BandRouter::search(const Band& band, int margin, bool anyStart)
{
    const int g = m_grid;
    const QPoint f = band.Fixed;
    const QPoint d = band.Moving - f;
    if (g <= 0 || d.x() % g != 0 || d.y() % g != 0)
        return std::nullopt;
    // The grid points f + g (i, j) in a window around both points, on the board.
    const int mi = d.x() / g, mj = d.y() / g;
    const int i0 = std::max(std::min(0, mi) - margin, -floorDiv(f.x(), g));
    const int i1 = std::min(std::max(0, mi) + margin, floorDiv(m_board.BoardWidth - f.x(), g));
    const int j0 = std::max(std::min(0, mj) - margin, -floorDiv(f.y(), g));
    const int j1 = std::min(std::max(0, mj) + margin, floorDiv(m_board.BoardHeight - f.y(), g));
    if (i0 > 0 || i1 < 0 || j0 > 0 || j1 < 0 || mi < i0 || mi > i1 || mj < j0 || mj > j1)
        return std::nullopt;
    const int w = i1 - i0 + 1, h = j1 - j0 + 1;
    auto pointAt = [&](int cell) { return f + QPoint((cell % w + i0) * g, (cell / w + j0) * g); };
    auto cellAt = [&](int i, int j) { return (j - j0) * w + (i - i0); };

    const TRect window{f.x() + i0 * g, f.y() + j0 * g, f.x() + i1 * g, f.y() + j1 * g};
    std::vector<TRect> bodies;
    for (const TRect& r : m_bodies)
        if (r.Intersects(window.Inflated(1)))
            bodies.push_back(r);

    // The checks, each made once: -1 not yet, 0 blocked, 1 clear.
    std::vector<std::int8_t> endOk(size_t(w * h), -1), passOk(size_t(w * h) * 2, -1), runOk(size_t(w * h) * 2, -1);
    auto cached = [](std::int8_t& slot, auto&& check) {
        if (slot < 0)
            slot = check() ? 1 : 0;
        return slot == 1;
    };
    // Directions: 0 right, 1 left, 2 down, 3 up; the opposite is d ^ 1.
    static constexpr int kDx[] = {1, -1, 0, 0}, kDy[] = {0, 0, 1, -1};
    constexpr int kStart = 4, kStates = 5;
    constexpr int kStepCost = 2, kBendCost = 6, kBodyCost = 40;

    std::vector<int> cost(size_t(w * h * kStates), INT_MAX);
    std::vector<int> from(size_t(w * h * kStates), -1);
    using Item = std::pair<int, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    auto reach = [&](int state, int c, int previous) {
        if (c >= cost[size_t(state)])
            return;
        cost[size_t(state)] = c;
        from[size_t(state)] = previous;
        open.push({c, state});
    };

    if (anyStart || clearEnd(f, band.Net))
        reach(cellAt(0, 0) * kStates + kStart, 0, -1);
    TSegment* fixedWire = shortenable(band);
    if (fixedWire) {
        // Leaving it further back costs what the band would have run along it.
        const QPoint far = fixedWire->End1 == f ? fixedWire->End2 : fixedWire->End1;
        const QPoint unit = (far - f) / std::max(std::abs(far.x() - f.x()), std::abs(far.y() - f.y()));
        for (int k = 1;; ++k) {
            const QPoint t = f + unit * (k * g);
            const int i = unit.x() * k, j = unit.y() * k;
            if (!(fixedWire->ContainsStrictly(t) || t == far) || i < i0 || i > i1 || j < j0 || j > j1 ||
                markAlong(t - unit * g, t, false))
                break;
            if (clearEnd(t, band.Net))
                reach(cellAt(i, j) * kStates + kStart, k * kStepCost, -1);
            // A point held for another band: the wire may end there, not
            // short of it.
            if (markAlong(t - unit * g, t, true))
                break;
        }
    }

    const int goal = cellAt(mi, mj);
    while (!open.empty()) {
        const auto [c, state] = open.top();
        open.pop();
        if (c > cost[size_t(state)])
            continue;
        const int cell = state / kStates, in = state % kStates;
        const QPoint p = pointAt(cell);
        if (cell == goal) {
            Way way;
            for (int s = state; s >= 0; s = from[size_t(s)]) {
                const QPoint q = pointAt(s / kStates);
                // Only the corners: drop a point in line with its neighbours.
                if (way.Corners.size() >= 2) {
                    const QPoint a = way.Corners[way.Corners.size() - 2], b = way.Corners.back();
                    if ((a.x() == b.x() && b.x() == q.x()) || (a.y() == b.y() && b.y() == q.y()))
                        way.Corners.pop_back();
                }
                way.Corners.push_back(q);
            }
            std::reverse(way.Corners.begin(), way.Corners.end());
            if (way.Corners.front() != f)
                way.Shortened = fixedWire;
            return way;
        }
        const int i = cell % w + i0, j = cell / w + j0;
        for (int out = 0; out < 4; ++out) {
            if (in != kStart && out == (in ^ 1))
                continue;
            const int ni = i + kDx[out], nj = j + kDy[out];
            if (ni < i0 || ni > i1 || nj < j0 || nj > j1)
                continue;
            int next = c + kStepCost;
            if (in != kStart) {
                const bool vertical = in >= 2;
                if (out == in) {
                    if (!cached(passOk[size_t(cell * 2 + vertical)], [&] { return clearPass(p, vertical, band.Net); }))
                        continue;
                } else {
                    if (!cached(endOk[size_t(cell)], [&] { return clearEnd(p, band.Net); }))
                        continue;
                    next += kBendCost;
                }
            }
            const int to = cellAt(ni, nj);
            const QPoint q = pointAt(to);
            // The run between two neighbours, kept with the one left or above.
            const int low = std::min(cell, to);
            const QPoint a = pointAt(low), b = a == p ? q : p;
            if (!cached(runOk[size_t(low * 2 + (out >= 2))], [&] { return clearRun(a, b, band.Net); }))
                continue;
            const QPoint mid = (p + q) / 2;
            for (const TRect& r : bodies) {
                if (r.Left < mid.x() && mid.x() < r.Right && r.Top < mid.y() && mid.y() < r.Bottom) {
                    next += kBodyCost;
                    break;
                }
            }
            reach(to * kStates + out, next, state);
        }
    }
    return std::nullopt;
}

void BandRouter::build(const Band& band, const Way& way)
{
    if (TSegment* wire = way.Shortened) {
        // The fixed wire now ends where the band leaves it.
        const QPoint t = way.Corners.front();
        m_board.InvalidateObject(*wire);
        changed(*wire);
        m_index.remove(wire);
        if (wire->HasEndAt(t)) {
            m_id.erase(wire);
            m_board.RemoveObject(wire);
        } else {
            if (wire->End1 == band.Fixed) {
                wire->End1 = t;
                wire->Junction1 = false;
            } else {
                wire->End2 = t;
                wire->Junction2 = false;
            }
            m_index.add(wire, idOf(wire));
            m_board.InvalidateObject(*wire);
        }
    }
    for (size_t k = 1; k < way.Corners.size(); ++k) {
        TSegment& laid = m_board.AddWire(way.Corners[k - 1], way.Corners[k]);
        enter(&laid, band.Net);
        changed(laid);
    }
    // Without a segment of its own the moving point meets the wire left
    // there, which must then stay.
    if (way.Corners.size() == 1)
        mark(band.Moving, band.Net);
}

void BandRouter::lay()
{
    // Straight bands first: they are what a move shows.
    std::vector<const Band*> rest;
    for (const Band& b : m_bands) {
        if (straight(b))
            build(b, Way{{b.Fixed, b.Moving}, nullptr});
        else
            rest.push_back(&b);
    }
    for (const Band* b : rest) {
        std::optional<Way> way = search(*b, kNear, false);
        if (!way)
            way = search(*b, kFar, false);
        // A pin of another net on a fixed point that cannot be left: the two
        // meet there whatever the band does.
        if (!way && !clearEnd(b->Fixed, b->Net))
            way = search(*b, kFar, true);
        if (way)
            build(*b, *way);
    }
}

} // namespace

std::vector<TBauteil*> TPlatine::selectedObjects() const
{
    return m_moving.empty() ? SelectedObjects() : m_moving;
}

TRect TPlatine::boundsOf(const std::vector<TBauteil*>& objects)
{
    TRect u;
    for (size_t i = 0; i < objects.size(); ++i)
        u = i == 0 ? objects[i]->GetBounds() : u.United(objects[i]->GetBounds());
    return u;
}

TRect TPlatine::SelectionBounds() const
{
    return m_moving.empty() ? GetObjectsRect(true) : boundsOf(m_moving);
}

void TPlatine::CollectBandPoints()
{
    m_bandPoints.clear();
    m_moving.clear();
    m_moving = selectedObjects();
    // The unselected segments that can share an end with the selection lie
    // within its bounds.
    WireIndex unselected;
    std::vector<TBauteil*> near;
    ObjectsIn(boundsOf(m_moving), near);
    for (TBauteil* o : near)
        if (auto* s = dynamic_cast<TSegment*>(o); s && !s->GetSelected())
            unselected.add(s, 0);
    std::unordered_set<std::uint64_t> taken;
    for (TBauteil* o : m_moving) {
        auto* s = dynamic_cast<TSegment*>(o);
        if (!s)
            continue;
        for (const QPoint e : {s->End1, s->End2}) {
            if (unselected.endCount(e) > 0 && taken.insert(PointKey(e)).second)
                m_bandPoints.push_back({e, e});
        }
    }
    m_banding = !m_bandPoints.empty();
}

void TPlatine::MoveSelectionBy(QPoint d, bool first)
{
    const std::vector<TBauteil*> moving = selectedObjects();
    const TRect u = boundsOf(moving);
    if (first) {
        DetachSelection();
        // What moves, moves together: the pins its own wires meet stay
        // connected meanwhile.
        markPinsMetBy(selectedSegments());
    }
    invalidateView(u.Inflated(50));
    invalidateView(u.Inflated(50).Moved(d.x(), d.y()));
    // Only the moved objects change their place in the bounds index.
    for (TBauteil* o : moving) {
        o->MoveBy(d.x(), d.y());
        if (m_indexStale)
            continue;
        if (m_indexDirty.size() < 4096)
            m_indexDirty.push_back(o);
        else
            indexChanged();
    }
    moveBandPoints(d);
    UpdateNow();
}

void TPlatine::EndBandMove(bool moved)
{
    if (moved)
        joinBands();
    m_bandPoints.clear();
    m_banding = false;
    m_moving.clear();
}

void TPlatine::invalidateBands()
{
    for (const TGummibandPoint& p : m_bandPoints)
        invalidateView(TRect{p.Fixed.x(), p.Fixed.y(), p.Moving.x(), p.Moving.y()}.Normalized().Inflated(4));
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
    // The move changed the wiring only where the selection was and is and
    // where the bands go: the rest of the board is as it was. (Every band
    // moved by the whole move.)
    const QPoint d = m_bandPoints.front().Moving - m_bandPoints.front().Fixed;
    const TRect now = SelectionBounds();
    TRect area = now.United(now.Moved(-d.x(), -d.y()));
    std::vector<TGummibandPoint> bands;
    for (const TGummibandPoint& p : m_bandPoints)
        if (exactlyOneDiffers(p.Fixed, p.Moving))
            bands.push_back(p);
    m_bandPoints.clear();
    if (!bands.empty()) {
        BandRouter router(*this, bands);
        router.lay();
        if (!router.Changed().IsEmpty())
            area = area.United(router.Changed());
    }
    WireNormalizer::normalizeIn(*this, area);
}
