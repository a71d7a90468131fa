#pragma once
// The value type every pin and net carries: the x87 80-bit extended real.

#include <limits>

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Quendrix needs long double to be the 80-bit extended type (64-bit mantissa)");

inline constexpr Extended kHigh = 5.0L;       // logic high as written on a pin
inline constexpr Extended kLow = 0.0L;        // logic low
inline constexpr Extended kThreshold = 2.5L;  // a digital input reads high from here on
