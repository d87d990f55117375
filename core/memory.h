// Heap blocks for the few places that hold raw memory (sound buffers, arenas).
// Everything else is owned by std::vector and std::unique_ptr.
#pragma once
#include <cstddef>

void* allocate(size_t n);  // n = 0 asks for 1 byte; null when the heap refuses
void release(void* p);     // nothing for null

// Advises the whole huge pages inside a block that nothing has written yet
// (one large array of its own): where the system gives memory in huge pages
// on request (Linux's transparent huge pages), it is then faulted in 2 MiB
// at a time instead of 4 KiB, and read and written with fewer misses of the
// page tables. Nothing elsewhere.
void adviseHugePages(void* block, size_t bytes);

// Readies the heap for about `bytes` of blocks that are written as soon as
// they are handed out (a level's arrays): where the system gives memory in
// huge pages on request (Linux's transparent huge pages), the part of the
// heap they will come from is advised for them before anything touches it,
// so that a new process takes a fault for every 2 MiB instead of every
// 4 KiB. Nothing elsewhere, and nothing for less than a few huge pages.
void prepareHeap(size_t bytes);
