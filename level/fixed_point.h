// The level file's 16.16 fixed point, in which an Animation stores its speed
// and acceleration: a signed 16-bit whole part in the high half and a 16-bit
// fraction read over 65535 (not 65536) in the low half.
#pragma once
#include <cstdint>

float fixedToFloat(int32_t value);

// The nearest fixed-point value: the whole part is the floor, the fraction
// rounds to the nearest 65535th.
int32_t floatToFixed(float value);
