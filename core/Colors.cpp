/*
 * Converts stored colours to and from QColor, scales their channels and turns font heights into
 * point sizes.
 */
#include "core/Colors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The classic scheme, indexed by system colour number.
constexpr TColor kSystem[] = {
    RGB(212, 208, 200), RGB(58, 110, 165), RGB(10, 36, 106), RGB(128, 128, 128), RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106), RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0), RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64), RGB(212, 208, 200), RGB(0, 0, 0), RGB(255, 255, 225),
};

} // namespace

QColor toQColor(TColor c)
{
    // The low byte picks the table entry: 0x8000000F takes entry 15, RGB(212, 208, 200). An index
    // past the table gives black.
    if (c & 0x80000000u) {
        const unsigned index = c & 0xFFu;
        c = index < std::size(kSystem) ? kSystem[index] : clBlack;
    }
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

TColor fromQColor(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

TColor ScaleColor(TColor c, double factor)
{
    auto scale = [factor](int v) {
        // The limits matter because RGB keeps only the low byte: an uncapped 300 would come out as
        // 44.
        const double s = std::nearbyint(v * factor);
        return s > 255 ? 255 : (s < 0 ? 0 : int(s));
    };
    return RGB(scale(GetRValue(c)), scale(GetGValue(c)), scale(GetBValue(c)));
}

int FontSizeOfHeight(int height)
{
    // Adding half the divisor rounds to nearest: height -11 gives (792 + 48) / 96 = 8.
    return std::max(1, (std::abs(height) * 72 + 48) / 96);
}
