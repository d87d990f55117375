/*
 * Formats through vsnprintf; a failed conversion leaves an empty string and returns 0.
 */
#include "core/format.h"

#include <cstdarg>
#include <cstdio>

int formatText(char* buffer, size_t bufferSize, const char* format, ...) {
    if (bufferSize == 0) return 0;
    size_t cap = bufferSize < 1025 ? bufferSize : 1025;
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, cap, format, args);
    va_end(args);
    if (n < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // vsnprintf gives the uncut length, so 10 characters into 8 bytes return 7.
    return static_cast<size_t>(n) < cap ? n : static_cast<int>(cap - 1);
}
