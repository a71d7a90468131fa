/*
 * Turns an extended real into its 10 raw bytes and back by copying memory, and into the 6-byte
 * Real48 and back by taking exponent and fraction apart.
 */
#include "core/RealCodec.h"

#include <cmath>
#include <cstring>

ExtendedBytes encodeExtended(Extended value)
{
    ExtendedBytes out{};
    // x86-64 keeps the 10 significant bytes first, little endian.
    std::memcpy(out.data(), &value, out.size());
    return out;
}

Extended decodeExtended(const std::uint8_t* bytes)
{
    // Set to zero first, since only 10 bytes are copied and the type may take more room.
    Extended value = 0.0L;
    std::memcpy(&value, bytes, 10);
    return value;
}

Real48Bytes encodeReal48(Extended value)
{
    Real48Bytes out{};
    if (value == 0.0L)
        return out;
    const bool negative = std::signbit(value);
    constexpr std::uint64_t kFractionMax = (std::uint64_t(1) << 39) - 1;
    int exponent = 0;
    std::uint64_t fraction = 0;
    if (std::isnan(value) || std::isinf(value)) {
        // Gives 127, so biased becomes 256 and falls into the branch for values too large.
        exponent = 255 - 129 + 1;  // saturate below
    } else {
        Extended m = std::frexp(std::fabs(value), &exponent);  // m in [0.5, 1)
        // value = 2m * 2^(exponent-1): mantissa 1.f with f of 39 bits
        Extended scaled = (m * 2.0L - 1.0L) * 549755813888.0L;  // 2^39
        // For 3.0, frexp gives m = 0.75 and exponent 2: the fraction is half of 2^39, the exponent
        // drops to 1 and biased is 130.
        fraction = static_cast<std::uint64_t>(std::nearbyint(scaled));
        exponent -= 1;
        if (fraction > kFractionMax) {  // rounded up to the next power of two
            fraction = 0;
            exponent += 1;
        }
    }
    int biased = exponent + 129;
    if (biased <= 0)
        return out;  // underflow: zero
    if (biased > 255) {
        biased = 255;
        fraction = kFractionMax;
    }
    out[0] = static_cast<std::uint8_t>(biased);
    // The fraction stays below 2^39, which leaves the top bit of byte 5 free for the sign.
    for (int i = 1; i <= 5; ++i) {
        out[i] = static_cast<std::uint8_t>(fraction & 0xFF);
        fraction >>= 8;
    }
    if (negative)
        out[5] |= 0x80;
    return out;
}

Extended decodeReal48(const std::uint8_t* bytes)
{
    if (bytes[0] == 0)
        return 0.0L;
    std::uint64_t fraction = 0;
    for (int i = 5; i >= 1; --i)
        fraction = (fraction << 8) | (i == 5 ? (bytes[i] & 0x7F) : bytes[i]);
    Extended mantissa = 1.0L + static_cast<Extended>(fraction) / 549755813888.0L;
    Extended value = std::ldexp(mantissa, int(bytes[0]) - 129);
    return (bytes[5] & 0x80) ? -value : value;
}
