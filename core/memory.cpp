#include "core/memory.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <sys/mman.h>
#include <unistd.h>
#endif

void* allocate(size_t n) { return std::malloc(n == 0 ? 1 : n); }

void release(void* p) {
    if (p) std::free(p);
}

#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)

namespace {

constexpr uintptr_t HugePage = uintptr_t{2} << 20;

}  // namespace

void adviseHugePages(void* block, size_t bytes) {
    uintptr_t at = reinterpret_cast<uintptr_t>(block);
    uintptr_t begin = (at + HugePage - 1) & ~(HugePage - 1);
    uintptr_t end = (at + bytes) & ~(HugePage - 1);
    if (begin < end) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

void prepareHeap(size_t bytes) {
    if (bytes < 2 * HugePage) return;
    // glibc maps a block this large on its own, and once that is freed it
    // raises its threshold above the block's size: the second block comes
    // from the top of the heap (below the break), and freed it goes back to
    // the top, which the blocks asked for next are carved from.
    for (int attempt = 0; attempt < 2; ++attempt) {
        void* block = std::malloc(bytes);
        if (!block) return;
        bool inHeap = static_cast<char*>(block) < static_cast<char*>(sbrk(0));
        if (inHeap) adviseHugePages(block, bytes);
        std::free(block);
        if (inHeap) return;
    }
}

#else

void adviseHugePages(void*, size_t) {}
void prepareHeap(size_t) {}

#endif
