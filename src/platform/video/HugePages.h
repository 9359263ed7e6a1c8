#pragma once
// Memory for pictures, laid out for the kernel's huge pages. Fresh memory
// costs a fault and a clearing for each page on its first write; where the
// system grants huge pages, a 1080p picture's first write costs a few faults
// rather than some two thousand.
#include <cstddef>
#include <cstdint>

constexpr size_t HugePageBytes = size_t(2) << 20;

// `length` bytes starting on a huge page, advised to be backed by huge
// pages (only advice: without them the mapping works as any other);
// nullptr when the system has no memory to map.
uint8_t *MapForHugePages(size_t length);
void UnmapPages(uint8_t *base, size_t length);
// Makes the pages of fresh memory, `length` bytes from `data` (what they
// hold does not matter yet), present and writable, by a first write to
// each: a fault that holds no lock of the whole process's memory map (see
// the definition).
void PrefaultPages(uint8_t *data, size_t length);
