/*
 * Forwards to the C library except when n is 0, where even null pointers are fine.
 */
#include "core/bytes.h"

#include <cstring>

void* copyBytes(void* destination, const void* source, size_t n) {
    return n ? std::memcpy(destination, source, n) : destination;
}

void* moveBytes(void* destination, const void* source, size_t n) {
    return n ? std::memmove(destination, source, n) : destination;
}

void* fillBytes(void* destination, int32_t value, size_t n) {
    // The mask makes -1 fill with 0xFF.
    return n ? std::memset(destination, value & 0xFF, n) : destination;
}
