/*
 * Answers which objects meet a rectangle from a grid of cells. Cells and the wide list hold
 * positions in the entry list rather than pointers, which lets Query sort its hits back into list
 * order. An entry is filed by its stored bounds and taken out by the same bounds, so these may
 * change only between leave and enter. Until the first Build there are no cells: Append does
 * nothing and Query finds nothing.
 */
#include "core/BoardIndex.h"

#include "core/Bauteil.h"

#include <algorithm>

namespace {

// Board units per cell: a component or a few wire segments across.
constexpr int kCellSize = 400;
// An object meeting more cells than this is kept in the list every query
// looks at.
constexpr int kMaxCells = 64;

// Touching counts: a rectangle ending at 100 meets one that begins at 100.
bool meets(const TRect& a, const TRect& b)
{
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

} // namespace

void TBoardIndex::Build(std::span<const std::unique_ptr<TBauteil>> objects, int boardWidth, int boardHeight)
{
    // Rounded up, so a width of 1000 gives 3 columns; at least 1 keeps the clamping in cellsOf
    // valid for an empty board.
    m_columns = std::max(1, (boardWidth + kCellSize - 1) / kCellSize);
    m_rows = std::max(1, (boardHeight + kCellSize - 1) / kCellSize);
    m_cells.assign(size_t(m_columns) * size_t(m_rows), {});
    m_wide.clear();
    m_entries.clear();
    m_entries.reserve(objects.size());
    m_positions.clear();
    m_positions.reserve(objects.size());
    m_gaps = 0;
    ++m_builds;
    for (const auto& o : objects) {
        const int position = int(m_entries.size());
        m_entries.push_back({o.get(), o->GetBounds(), false});
        m_positions.emplace(o.get(), position);
        enter(position);
    }
}

TBoardIndex::CellRange TBoardIndex::cellsOf(const TRect& r) const
{
    // With 3 columns, x 850 falls into column 2, 5000 is clamped to 2 and -1 to 0. Objects and
    // query rectangles are clamped alike, so an object beyond the edge still shares a cell with a
    // query that meets it.
    const auto column = [this](int x) { return std::clamp(x / kCellSize - (x < 0), 0, m_columns - 1); };
    const auto row = [this](int y) { return std::clamp(y / kCellSize - (y < 0), 0, m_rows - 1); };
    return {column(std::min(r.Left, r.Right)), row(std::min(r.Top, r.Bottom)), column(std::max(r.Left, r.Right)),
            row(std::max(r.Top, r.Bottom))};
}

void TBoardIndex::enter(int position)
{
    Entry& e = m_entries[size_t(position)];
    const CellRange c = cellsOf(e.Bounds);
    // 8 by 8 cells are still entered one by one; 9 by 8 make 72 and go to the wide list. The flag
    // tells leave where to look.
    e.Wide = (c.X1 - c.X0 + 1) * (c.Y1 - c.Y0 + 1) > kMaxCells;
    if (e.Wide) {
        m_wide.push_back(position);
        return;
    }
    for (int y = c.Y0; y <= c.Y1; ++y)
        for (int x = c.X0; x <= c.X1; ++x)
            m_cells[size_t(y) * size_t(m_columns) + size_t(x)].push_back(position);
}

void TBoardIndex::leave(int position)
{
    const Entry& e = m_entries[size_t(position)];
    const auto drop = [position](std::vector<int>& list) {
        // The last element fills the hole, which disturbs the order within the cell; Query sorts
        // anyway.
        if (auto it = std::find(list.begin(), list.end(), position); it != list.end()) {
            *it = list.back();
            list.pop_back();
        }
    };
    if (e.Wide) {
        drop(m_wide);
        return;
    }
    const CellRange c = cellsOf(e.Bounds);
    for (int y = c.Y0; y <= c.Y1; ++y)
        for (int x = c.X0; x <= c.X1; ++x)
            drop(m_cells[size_t(y) * size_t(m_columns) + size_t(x)]);
}

void TBoardIndex::Update(const TBauteil* object)
{
    const auto it = m_positions.find(object);
    if (it == m_positions.end())
        return;
    Entry& e = m_entries[size_t(it->second)];
    const TRect now = e.Object->GetBounds();
    if (now == e.Bounds)
        return;
    // Must come before the new bounds are stored, or the position would be searched for in the
    // wrong cells and stay behind in the old ones.
    leave(it->second);
    e.Bounds = now;
    enter(it->second);
}

void TBoardIndex::Append(TBauteil* object)
{
    if (m_cells.empty())
        return;
    const int position = int(m_entries.size());
    m_entries.push_back({object, object->GetBounds(), false});
    m_positions[object] = position;
    enter(position);
}

// Works from the stored bounds and never calls the object.
void TBoardIndex::Remove(const TBauteil* object)
{
    const auto it = m_positions.find(object);
    if (it == m_positions.end())
        return;
    const int position = it->second;
    leave(position);
    m_positions.erase(it);
    // A gap: found by no query.
    m_entries[size_t(position)].Object = nullptr;
    ++m_gaps;
}

void TBoardIndex::Query(const TRect& rect, std::vector<TBauteil*>& found) const
{
    found.clear();
    if (m_cells.empty())
        return;
    // A member reused between calls to spare allocations, so two threads must not query one index
    // at the same time.
    std::vector<int>& hits = m_scratch;
    hits.clear();
    const auto take = [&](int position) {
        if (meets(m_entries[size_t(position)].Bounds, rect))
            hits.push_back(position);
    };
    const CellRange c = cellsOf(rect);
    // True above a quarter of the grid: of 100 cells, 26 take this way and 25 do not. Entries are
    // already in order and occur once, so no sorting is needed, but gaps keep their bounds and
    // have to be skipped.
    if ((c.X1 - c.X0 + 1) * (c.Y1 - c.Y0 + 1) * 4 > m_columns * m_rows) {
        // Much of the board: every object in list order.
        for (const Entry& e : m_entries)
            if (e.Object && meets(e.Bounds, rect))
                found.push_back(e.Object);
        return;
    }
    for (int y = c.Y0; y <= c.Y1; ++y)
        for (int x = c.X0; x <= c.X1; ++x)
            for (const int position : m_cells[size_t(y) * size_t(m_columns) + size_t(x)])
                take(position);
    for (const int position : m_wide)
        take(position);
    // An object across several cells was taken once for each: 5, 2, 5 becomes 2, 5. Gaps cannot
    // turn up here, since Remove took their positions out of the cells and the wide list.
    std::sort(hits.begin(), hits.end());
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    found.reserve(hits.size());
    for (const int position : hits)
        found.push_back(m_entries[size_t(position)].Object);
}
