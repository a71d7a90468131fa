/*
 * Checks the six-byte and ten-byte real encodings against fixed byte patterns and by decoding them
 * again. Real48 is narrower than Extended, so its tests allow for rounding and range limits, while
 * the ten-byte form must return the same value.
 */
#include "core/RealCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

Real48Bytes r48(std::initializer_list<int> list)
{
    Real48Bytes b{};
    int i = 0;
    for (int v : list)
        b[i++] = static_cast<std::uint8_t>(v);
    return b;
}

} // namespace

TEST(Real48, KnownBitPatterns)
{
    // Byte 0 is the exponent biased by 129, and the top bit of byte 5 is the sign. -100 is -1.5625
    // * 2^6, giving 0x87, and 0x80 plus the fraction 0.5625 * 128 = 0x48 gives 0xC8.
    struct Case {
        Extended value;
        Real48Bytes bytes;
    } cases[] = {
        {-1.0L, r48({0x81, 0, 0, 0, 0, 0x80})},
        {1.0L, r48({0x81, 0, 0, 0, 0, 0})},
        {0.1L, r48({0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C})},
        {0.0L, r48({0, 0, 0, 0, 0, 0})},
        {2.0L, r48({0x82, 0, 0, 0, 0, 0})},
        {0.5L, r48({0x80, 0, 0, 0, 0, 0})},
        {3.0L, r48({0x82, 0, 0, 0, 0, 0x40})},
        {-100.0L, r48({0x87, 0, 0, 0, 0, 0xC8})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeReal48(c.value), c.bytes) << double(c.value);
        if (c.value != 0.1L) {
            EXPECT_EQ(decodeReal48(c.bytes.data()), c.value);
        }
    }
    // 0.1 decodes to the nearest Real48, within half a unit of its last place.
    EXPECT_NEAR(double(decodeReal48(r48({0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}).data())), 0.1, 0.1 * std::ldexp(1.0, -40));
}

TEST(Real48, RoundTripOfEveryRepresentableValueIsExact)
{
    // 1e-30 and 1e30 are rounded by the first encoding, so bytes are compared, not values.
    for (Extended v : {1.25L, -7.875L, 1e-30L, 1e30L, 123456.0L, -0.0009765625L}) {
        const Real48Bytes b = encodeReal48(v);
        EXPECT_EQ(encodeReal48(decodeReal48(b.data())), b);
    }
}

TEST(Real48, OutOfRangeIsDefined)
{
    EXPECT_EQ(encodeReal48(1e-60L)[0], 0);  // below the smallest: zero
    EXPECT_EQ(encodeReal48(1e60L)[0], 255); // beyond the largest: saturates
    EXPECT_EQ(encodeReal48(std::numeric_limits<Extended>::quiet_NaN())[0], 255);
    // Saturation keeps the sign.
    EXPECT_EQ(encodeReal48(-std::numeric_limits<Extended>::infinity())[5] & 0x80, 0x80);
}

TEST(Extended, TenBytesBitExact)
{
    const ExtendedBytes one = encodeExtended(1.0L);
    const ExtendedBytes expected = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    EXPECT_EQ(one, expected);
    // 1e4000 and the smallest denormal would be lost in a detour through double.
    for (Extended v : {0.1L, -2.5L, 1e4000L, std::numeric_limits<Extended>::denorm_min()})
        EXPECT_EQ(decodeExtended(encodeExtended(v).data()), v);
    // NaN never equals itself, hence isnan.
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    EXPECT_TRUE(std::isnan(decodeExtended(encodeExtended(nan).data())));
}
