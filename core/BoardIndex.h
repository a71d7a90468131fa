#pragma once
// TBoardIndex: the objects of a board by area, so that painting a small
// rectangle and finding what lies under the mouse look at the objects there
// instead of asking every object of the board for its bounds.
//
// A grid of square cells over the board; each object is entered in every
// cell its bounds meet (bounds beyond the board fall into the edge cells).
// An object that spans very many cells is kept in one list that every
// query looks at. The index knows the bounds each object had when it was
// entered: the board rebuilds it after its list was reordered, enters an
// object appended to the list and drops one taken out of it, and updates
// an object after that object changed. A dropped object leaves a gap, so
// that the others keep their order; the board rebuilds the index when the
// gaps grow many.

#include "core/Geometry.h"

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

class TBauteil;

class TBoardIndex {
public:
    // Every object of the list, in list order, over a board of the size.
    void Build(std::span<const std::unique_ptr<TBauteil>> objects, int boardWidth, int boardHeight);
    // The object's bounds changed; it keeps its place in the list. Objects
    // not in the index are ignored.
    void Update(const TBauteil* object);
    // The object was appended to the end of the list.
    void Append(TBauteil* object);
    // The object left the list (the others keep their order). Objects not
    // in the index are ignored.
    void Remove(const TBauteil* object);
    // Gaps left by Remove, and the objects in the index.
    int Gaps() const { return m_gaps; }
    // How often the index was built from a whole list.
    long long Builds() const { return m_builds; }
    // The objects whose bounds meet the rectangle (edges included), in
    // list order.
    void Query(const TRect& rect, std::vector<TBauteil*>& found) const;
    int Size() const { return int(m_entries.size()) - m_gaps; }
    // The object's place among the entries, -1 when it is not in the index.
    // The places of the objects in the index follow their list order.
    int PositionOf(const TBauteil* object) const
    {
        const auto it = m_positions.find(object);
        return it == m_positions.end() ? -1 : it->second;
    }

private:
    struct Entry {
        TBauteil* Object;
        TRect Bounds;
        bool Wide;
    };
    struct CellRange {
        int X0, Y0, X1, Y1;
    };
    CellRange cellsOf(const TRect& r) const;
    void enter(int position);
    void leave(int position);

    std::vector<Entry> m_entries;  // by list position
    std::unordered_map<const TBauteil*, int> m_positions;
    std::vector<std::vector<int>> m_cells;  // list positions, row by row
    std::vector<int> m_wide;                // list positions
    int m_gaps = 0;
    long long m_builds = 0;
    int m_columns = 0;
    int m_rows = 0;
    mutable std::vector<int> m_scratch;
};
