// printf-style formatting into a caller's buffer; writes at most 1024
// characters and never more than the buffer holds.
#pragma once
#include <cstddef>

int formatText(char* buffer, size_t bufferSize, const char* format, ...)
#if defined(__MINGW32__)
    // mingw's "printf" means the system DLL's formats; ours are C99's.
    __attribute__((format(gnu_printf, 3, 4)))
#elif defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
