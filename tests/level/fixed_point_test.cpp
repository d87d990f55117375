/*
 * Pins the conversion between floats and 32-bit words made of a signed whole part in the high half
 * and a fraction counted in 65535ths in the low half.
 */
#include <gtest/gtest.h>

#include "level/fixed_point.h"

namespace {

TEST(FixedPoint, FractionOver65535UnderASignedWholePart) {
    struct Case {
        int32_t word;
        float value;
    } cases[] = {
        {100 << 16, 100.0f},
        {(3 << 16) | 0xFFFF, 4.0f},
        {static_cast<int32_t>(0xFFFF0000u), -1.0f},
        {static_cast<int32_t>(0xFFFF8000u), -1.0f + 32768.0f / 65535.0f},
        {0x8000, 32768.0f / 65535.0f},
    };
    // A fraction of 0xFFFF is a full unit, so 3 and 0xFFFF give 4.0. Negative values count up from
    // their floor.
    for (const Case& c : cases) EXPECT_FLOAT_EQ(fixedToFloat(c.word), c.value) << c.word;
}

TEST(FixedPoint, FloatsRoundToTheNearest65535thAboveTheirFloor) {
    struct Case {
        float value;
        int32_t word;
    } cases[] = {
        {12.5f, 12 << 16 | 32768},  // 32767.5 rounds up
        {-1.0f, static_cast<int32_t>(0xFFFF0000u)},
        {35.0f / 8.0f, 4 << 16 | 24576},  // 24575.625
        {-9.0f / 11.0f, static_cast<int32_t>(0xFFFF0000u) | 11915},
        {0.0f, 0},
    };
    // For -9/11 the floor is -1 and the rest is 2/11, or 11915.45 steps, stored as 11915.
    for (const Case& c : cases) EXPECT_EQ(floatToFixed(c.value), c.word) << c.value;
    for (float v : {0.3f, -2.75f, 35.0f, -1.0f / 12.0f, 100.49f})
        EXPECT_NEAR(fixedToFloat(floatToFixed(v)), v, 0.5f / 65535.0f + 1e-5f) << v;
}

}  // namespace
