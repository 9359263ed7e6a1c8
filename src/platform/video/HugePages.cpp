#include "HugePages.h"

#include <sys/mman.h>
#include <unistd.h>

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

void PrefaultPages(uint8_t *data, size_t length)
{
    if (length == 0)
        return;
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(data) / page * page;
    const uintptr_t end = reinterpret_cast<uintptr_t>(data) + length;
#ifdef MADV_POPULATE_WRITE
    if (madvise(reinterpret_cast<void *>(start), end - start, MADV_POPULATE_WRITE) == 0)
        return;
#endif
    // An older kernel: a write to each page, within the range only (the
    // pages at its ends may hold other buffers' bytes).
    for (uintptr_t at = reinterpret_cast<uintptr_t>(data); at < end; at = (at / page + 1) * page)
        *reinterpret_cast<volatile uint8_t *>(at) = 0;
}
