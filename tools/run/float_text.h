// The shortest decimal text that reads back as the same float, as
// std::to_chars(float) writes it: the fewest significant digits that round
// trip (the nearest such number), in fixed or scientific form, whichever is
// shorter, fixed on a tie; a whole number in fixed form has all its digits. Written on printf and strtof because the web
// build's C++ library has no floating-point to_chars; the trace must read
// alike from both builds.
#pragma once
#include <string>

// A finite value; the text of an infinity or NaN is not defined here.
std::string shortestFloatText(float value);
