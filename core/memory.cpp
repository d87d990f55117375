/*
 * Pairs malloc with free; blocks from allocate return through release.
 */
#include "core/memory.h"

#include <cstdlib>

void* allocate(size_t n) { return std::malloc(n == 0 ? 1 : n); }

void release(void* p) {
    if (p) std::free(p);
}
