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
    // A write to each page, within the range only (the pages at its ends
    // may hold other buffers' bytes). Not asked of the kernel in one call
    // (MADV_POPULATE_WRITE): that holds the process's memory-map lock for
    // the whole range, and on a busy machine whose free memory must be
    // compacted into huge pages, for hundreds of milliseconds; every other
    // thread that maps or unmaps memory meanwhile (an allocation of a
    // picture's size does), and every one that needs the lock after it,
    // waited that long. A fault on each page's first write takes only that
    // mapping's own lock.
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const uintptr_t end = reinterpret_cast<uintptr_t>(data) + length;
    for (uintptr_t at = reinterpret_cast<uintptr_t>(data); at < end; at = (at / page + 1) * page)
        *reinterpret_cast<volatile uint8_t *>(at) = 0;
}
