// The trace's float text against std::to_chars, which wrote it before the web
// build needed a form without it: the same text for every kind of float.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "tools/run/float_text.h"

namespace {

std::string toChars(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : "?";
}

float fromBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

TEST(FloatText, ChosenCasesReadAsToChars) {
    const float cases[] = {0.0f,         -0.0f,        1.0f,          -1.0f,         0.1f,
                           0.001f,       0.0001f,      0.000123f,     1.5e-5f,       1e8f,
                           123456790.0f, 1234567.0f,   16777216.0f,   3.4028235e38f, 1.17549435e-38f,
                           1e-45f,       0.033333335f, 0.0041666669f, 1024.0f,       -8191.5f,
                           7.0e22f,      9.999999e-5f};
    for (float value : cases) EXPECT_EQ(shortestFloatText(value), toChars(value)) << toChars(value);
}

// Every power of two (where the float's neighbours lie unevenly), every
// exponent with mantissas at both ends, and 100000 bit patterns (a million
// agreed too; the suite keeps a tenth of them for the sanitizer build's sake).
TEST(FloatText, AllKindsReadAsToChars) {
    int differences = 0;
    auto check = [&](uint32_t bits) {
        float value = fromBits(bits);
        if (!std::isfinite(value)) return;
        if (shortestFloatText(value) != toChars(value) && ++differences <= 5)
            ADD_FAILURE() << std::hex << bits << ": " << shortestFloatText(value) << " vs " << toChars(value);
    };
    for (uint32_t exponent = 0; exponent < 255; ++exponent)
        for (uint32_t mantissa : {0u, 1u, 2u, 0x400000u, 0x7FFFFEu, 0x7FFFFFu})
            for (uint32_t sign : {0u, 0x80000000u}) check(sign | exponent << 23 | mantissa);
    std::mt19937 random(20);
    for (int i = 0; i < 100000; ++i) check(static_cast<uint32_t>(random()));
    EXPECT_EQ(differences, 0);
}
