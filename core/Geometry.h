#pragma once
// Rectangles as the board computes them: left and top inclusive, right and
// bottom one past the last unit (width = Right - Left).

#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cstdint>

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }

    constexpr TRect Inflated(int d) const { return {Left - d, Top - d, Right + d, Bottom + d}; }
    constexpr TRect Inflated(int dx, int dy) const { return {Left - dx, Top - dy, Right + dx, Bottom + dy}; }
    constexpr TRect Moved(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    constexpr TRect Normalized() const
    {
        return {std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right), std::max(Top, Bottom)};
    }
    constexpr bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    constexpr bool Contains(QPoint p) const { return Contains(p.x(), p.y()); }
    // True when the two share at least one unit (touching edges do not count).
    constexpr bool Intersects(const TRect& o) const
    {
        return Left < o.Right && o.Left < Right && Top < o.Bottom && o.Top < Bottom;
    }
    constexpr TRect United(const TRect& o) const
    {
        return {std::min(Left, o.Left), std::min(Top, o.Top), std::max(Right, o.Right), std::max(Bottom, o.Bottom)};
    }
    QRect toQRect() const { return QRect(QPoint(Left, Top), QSize(Width(), Height())); }
    static TRect fromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// Positions read from a stream lie within this distance of the board's
// origin; a position farther out is damaged data. The board is 20000 units
// wide and high and nothing can be moved off it, so stored positions stay
// well inside; the limit keeps the arithmetic on positions (bounds, pins,
// the wire index) clear of overflow and of huge ranges.
inline constexpr int kMaxStoredCoordinate = 100000;

// A point as one 64-bit key for hash maps: x in the high half, y in the low.
inline std::uint64_t PointKey(QPoint p)
{
    return (std::uint64_t(std::uint32_t(p.x())) << 32) | std::uint32_t(p.y());
}
constexpr bool IsStoredCoordinate(int v)
{
    return v >= -kMaxStoredCoordinate && v <= kMaxStoredCoordinate;
}

// Rounds to the nearest integer, halves to even (banker's rounding), the
// rounding of reals to whole numbers.
int roundEven(double v);
