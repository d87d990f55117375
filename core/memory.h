// Heap blocks for the few places that hold raw memory (sound buffers, arenas).
// Everything else is owned by std::vector and std::unique_ptr.
#pragma once
#include <cstddef>

void* allocate(size_t n);  // n = 0 asks for 1 byte; null when the heap refuses
void release(void* p);     // nothing for null
