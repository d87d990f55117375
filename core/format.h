// printf-style formatting into a caller's buffer; writes at most 1024
// characters and never more than the buffer holds.
#pragma once
#include <cstddef>

int formatText(char* buffer, size_t bufferSize, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
