#include "tools/run/float_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Decimal {
    bool negative = false;
    std::string digits;  // significant digits, the first one not zero (unless the value is zero)
    int exponent = 0;    // of the first digit
};

// "d.ddde±XX" from printf, taken apart.
Decimal parseScientific(const char* text) {
    Decimal d;
    const char* p = text;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    if (*p == 'e') d.exponent = std::atoi(p + 1);
    return d;
}

std::string scientificText(const Decimal& d) {
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return text + exponent;
}

// A whole number is written with all its digits, not the shortest ones
// padded with zeros: 123456792, not 123456790.
std::string fixedText(const Decimal& d, float value) {
    int n = static_cast<int>(d.digits.size());
    if (d.exponent < 0) return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
    if (n <= d.exponent + 1) {
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
        return whole;
    }
    return d.digits.substr(0, static_cast<size_t>(d.exponent + 1)) + "." +
           d.digits.substr(static_cast<size_t>(d.exponent + 1));
}

float readBack(const Decimal& d) {
    std::string text = (d.negative ? "-" : "") + scientificText(d);
    return std::strtof(text.c_str(), nullptr);
}

// The next number of as many digits away from zero (9.9e3 becomes 1.0e4).
Decimal nextUp(Decimal d) {
    int i = static_cast<int>(d.digits.size()) - 1;
    for (; i >= 0 && d.digits[static_cast<size_t>(i)] == '9'; --i) d.digits[static_cast<size_t>(i)] = '0';
    if (i >= 0) {
        ++d.digits[static_cast<size_t>(i)];
    } else {
        d.digits = "1" + d.digits.substr(0, d.digits.size() - 1);
        ++d.exponent;
    }
    return d;
}

// The fewest digits that read back as value. Below a power of two the
// float's neighbour is nearer than above it, so there the nearest decimal
// of some length may miss while the next one up still reads back.
Decimal shortestDecimal(float value) {
    int binaryExponent = 0;
    bool powerOfTwo = std::frexp(std::fabs(value), &binaryExponent) == 0.5f;
    for (int precision = 0; precision < 9; ++precision) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
        Decimal nearest = parseScientific(text);
        if (readBack(nearest) == value) return nearest;
        if (powerOfTwo) {
            Decimal up = nextUp(nearest);
            if (readBack(up) == value) return up;
        }
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.8e", static_cast<double>(value));  // nine digits always do
    return parseScientific(text);
}

}  // namespace

std::string shortestFloatText(float value) {
    Decimal d = shortestDecimal(value);
    std::string fixed = fixedText(d, value), scientific = scientificText(d);
    return (d.negative ? "-" : "") + (scientific.size() < fixed.size() ? scientific : fixed);
}
