// The shortest decimal text that reads back as the same float, as
// std::to_chars(float) writes it: the fewest significant digits that round
// trip (the nearest such number), in fixed or scientific form, whichever is
// shorter, fixed on a tie; a whole number in fixed form has all its digits.
// Written on printf and strtof because the web build's C++ library has no
// floating-point to_chars; the trace must read alike from both builds.
#pragma once
// mingw's GCC 12 warns, wrongly, that <string> may copy overlapping bytes
// where a text is put in front of a temporary string (-Wrestrict, GCC bug
// 105329); the warning is silenced for that header alone.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
#include <string>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// A finite value; the text of an infinity or NaN is not defined here.
std::string shortestFloatText(float value);
