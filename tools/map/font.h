// Digits of 3 x 5 pixels, for the type numbers beside the items on a map.
#pragma once
#include <cstdint>

// Row bits of a digit, top row first; bit 2 is the left column.
constexpr uint8_t DigitRows[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};
constexpr int32_t DigitWidth = 3, DigitHeight = 5;
