#pragma once
// Bit-exact codecs of the two raw real formats found in project files:
// the 10-byte x87 extended real and the 6-byte Real48 of older units.

#include "core/Extended.h"

#include <array>
#include <cstdint>

using ExtendedBytes = std::array<std::uint8_t, 10>;
using Real48Bytes = std::array<std::uint8_t, 6>;

ExtendedBytes encodeExtended(Extended value);
Extended decodeExtended(const std::uint8_t* bytes);

// Real48: byte 0 is the exponent biased by 129 (0 means zero), bytes 1..5 a
// 39-bit fraction with an implied leading one, least significant byte first,
// the top bit of byte 5 the sign.  Encoding rounds to the nearest fraction
// (halves to even); values too small for the format become zero, values too
// large (and infinities and NaN) saturate to the largest magnitude.
Real48Bytes encodeReal48(Extended value);
Extended decodeReal48(const std::uint8_t* bytes);
