#pragma once
// The points of a correction table: (input, output) pairs kept sorted by
// input, between which Lookup interpolates linearly and beyond whose ends it
// extrapolates from the two outermost points. A new list holds (0, 0) and
// (1, 1), which pass every input through.
//
// Stream record (tagged values): Int count, then per point Float input and
// Float output. A record of fewer than two points reads as the new list;
// points read come back sorted; the count is never trusted for memory.

#include "core/Extended.h"

#include <vector>

class StreamReader;
class StreamWriter;

struct TKorrekturwert {
    Extended Input = 0;
    Extended Output = 0;

    bool operator==(const TKorrekturwert&) const = default;
};

class TKorrekturwerte {
public:
    static constexpr int kMinPoints = 2;

    TKorrekturwerte() { Reset(); }

    int Count() const { return int(m_points.size()); }
    const TKorrekturwert& Point(int i) const { return m_points[size_t(i)]; }
    const std::vector<TKorrekturwert>& Points() const { return m_points; }

    // A new point at its sorted place (after points of the same input).
    void Add(Extended input, Extended output);
    // Point `index` gets new values and moves to its sorted place; an
    // invalid index does nothing.
    void Change(int index, Extended input, Extended output);
    // Removes point `index`; an invalid index does nothing. The editor keeps
    // two points at least; the list itself does not refuse.
    void Delete(int index);
    // The new list: (0, 0) and (1, 1).
    void Reset();
    // The first point whose input is >= x; the last when x is above all
    // (-1 for an empty list).
    int IndexOf(Extended x) const;

    // Interpolated output for x (binary search for the segment). A segment
    // whose two points share one input gives the output of its lower point
    // below that input and that of its upper point from it on. Needs two
    // points (the list always holds them unless Delete took them).
    Extended Lookup(Extended x) const;

    void WriteToStream(StreamWriter& writer) const;
    void ReadFromStream(StreamReader& reader);

    bool operator==(const TKorrekturwerte&) const = default;

private:
    std::vector<TKorrekturwert> m_points;
};
