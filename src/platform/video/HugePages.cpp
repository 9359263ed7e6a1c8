#include "HugePages.h"

#include <sys/mman.h>

uint8_t *MapForHugePages(size_t length)
{
    void *raw = mmap(nullptr, length + HugePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
    const uintptr_t end = start + length + HugePageBytes;
    if (aligned > start)
        munmap(raw, aligned - start);
    if (end > aligned + length)
        munmap(reinterpret_cast<void *>(aligned + length), end - (aligned + length));
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void *>(aligned), length, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<uint8_t *>(aligned);
}

void UnmapPages(uint8_t *base, size_t length)
{
    munmap(base, length);
}
