#pragma once
// Decoded pictures kept around the position being stepped through, so that a
// step backwards costs no more than a step forwards. Bounded by bytes; when
// over the cap the pictures farthest from the position go first. The
// decoding thread fills it while the player's own thread takes pictures out
// of it, so every call locks.
#include "DecodedFrame.h"

#include <map>
#include <mutex>
#include <vector>

class FrameCache
{
public:
    explicit FrameCache(int64_t capBytes = 256ll << 20) : cap_(capBytes) {}

    void SetCap(int64_t bytes);
    int64_t Cap() const;
    int64_t Bytes() const;
    size_t Size() const;

    void Clear();
    void Put(int64_t number, const FramePtr &picture, int64_t anchor);
    FramePtr Get(int64_t number) const;
    bool Contains(int64_t number) const;
    // Drops pictures until the cache fits its cap, farthest from anchor first.
    void Trim(int64_t anchor);
    // Drops the pictures of the frames after `number`.
    void DropAfter(int64_t number);

private:
    // Under the lock; the pictures it drops are moved to `dropped`, to be
    // freed once the lock is let go: freeing one gives its memory back to
    // the decoder's pool or the system, which may wait on the process's
    // memory map, and the player's own thread must not wait on that to
    // look a picture up.
    void TrimLocked(int64_t anchor, std::vector<FramePtr> &dropped);

    mutable std::mutex mutex_;
    std::map<int64_t, FramePtr> frames_;
    int64_t cap_;
    int64_t bytes_ = 0;
};
