#include "cli/large_pages.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

void preferLargePagesForTheHeap()
{
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    // More than the largest import needs (a 32 MiB file and its statements); only address
    // space until touched. The heap keeps it after the free below, and every allocation,
    // large ones included, comes from it, so all of them land on the advised range.
    constexpr std::size_t reserve = std::size_t(512) << 20;
    constexpr std::uintptr_t largePage = std::uintptr_t(2) << 20;
    if (mallopt(M_MMAP_MAX, 0) != 1 || mallopt(M_TRIM_THRESHOLD, 1536 << 20) != 1)
        return;
    void *block = std::malloc(reserve);
    if (!block)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + largePage - 1) & ~(largePage - 1);
    const std::uintptr_t last = (start + reserve) & ~(largePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
    std::free(block);
#endif
}
