/*
 * Splits and joins the halves of a packed 32-bit word; since the whole part is floored, a negative
 * value still gets a non-negative fraction.
 */
#include "level/fixed_point.h"

#include <cmath>

float fixedToFloat(int32_t value) {
    uint32_t word = static_cast<uint32_t>(value);
    return static_cast<float>(static_cast<int16_t>(word >> 16)) +
           static_cast<float>(word & 0xFFFF) / 65535.0f;
}

int32_t floatToFixed(float value) {
    double whole = std::floor(value);
    // For -0.5: whole -1, fraction 32768, packed as 0xFFFF8000.
    int32_t fraction = static_cast<int32_t>(std::lround((value - whole) * 65535.0));
    if (fraction > 0xFFFF) fraction = 0xFFFF;
    uint32_t high = static_cast<uint32_t>(static_cast<int32_t>(whole)) << 16;
    return static_cast<int32_t>(high) | fraction;
}
