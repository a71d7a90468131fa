#pragma once
// Values between the circuit and the BMC controls. A pin may hold any
// 80-bit value, infinities and NaN included; a control argument is a 16- or
// 32-bit integer, a single or a double. None of these conversions raises a
// floating-point fault flag (core/FloatGuard.h: the step's check would
// halt the run): a value that is not finite is refused, a finite one is
// limited to what the argument holds, and levels are compared quietly.

#include "core/Extended.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace bmc {

// Above 2.5, false for NaN.
inline bool High(Extended value)
{
    return std::isgreater(value, Extended(2.5L));
}

// Rounded to the nearest integer (halves to even) and limited to the 32-bit
// range; false for a value that is not finite.
inline bool ToInt32(Extended value, std::int32_t& out)
{
    if (!std::isfinite(value))
        return false;
    constexpr Extended lo = std::numeric_limits<std::int32_t>::min();
    constexpr Extended hi = std::numeric_limits<std::int32_t>::max();
    const Extended r = std::nearbyint(value);
    out = r <= lo ? std::numeric_limits<std::int32_t>::min()
        : r >= hi ? std::numeric_limits<std::int32_t>::max()
                  : std::int32_t(r);
    return true;
}

// Limited to the range of the floating type; false for a value that is not
// finite.
template <class Real>
inline bool ToReal(Extended value, Real& out)
{
    if (!std::isfinite(value))
        return false;
    constexpr Extended hi = std::numeric_limits<Real>::max();
    out = value >= hi ? std::numeric_limits<Real>::max() : value <= -hi ? -std::numeric_limits<Real>::max() : Real(value);
    return true;
}

}  // namespace bmc
