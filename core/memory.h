// Heap blocks for the few places that hold raw memory (sound buffers, arenas).
// Everything else is owned by std::vector and std::unique_ptr.
#pragma once
#include <cstddef>

void* allocate(size_t n);  // n = 0 asks for 1 byte; null when the heap refuses
void release(void* p);     // nothing for null

// Readies the heap for about `bytes` of blocks that are written as soon as
// they are handed out (a level's arrays): where the system gives memory in
// huge pages on request (Linux's transparent huge pages), the part of the
// heap they will come from is advised for them before anything touches it,
// so that a new process takes a fault for every 2 MiB instead of every
// 4 KiB. Nothing elsewhere, and nothing for less than a few huge pages.
void prepareHeap(size_t bytes);
