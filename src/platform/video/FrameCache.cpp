/*
 * Keeps pictures in a map sorted by frame number beside a running byte total, both guarded by one
 * mutex. Put adds a picture and then trims around the anchor, while SetCap only stores the limit,
 * which takes effect at the next Trim or Put of a new number. Calls that drop pictures move them
 * into a local declared ahead of the lock, so it is destroyed after the unlock.
 */
#include "FrameCache.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
}

FramePtr WrapFrame(AVFrame *frame)
{
    return FramePtr(frame, [](AVFrame *f) { av_frame_free(&f); });
}

// Counted once on adding and again on dropping, so a cached picture's format and size must not
// change in between, or bytes_ drifts.
int64_t FrameBytes(const AVFrame *frame)
{
    const int size = av_image_get_buffer_size(AVPixelFormat(frame->format), frame->width, frame->height, 1);
    return size > 0 ? size : 0;
}

void FrameCache::SetCap(int64_t bytes)
{
    std::lock_guard lock(mutex_);
    cap_ = bytes;
}

int64_t FrameCache::Cap() const
{
    std::lock_guard lock(mutex_);
    return cap_;
}

int64_t FrameCache::Bytes() const
{
    std::lock_guard lock(mutex_);
    return bytes_;
}

size_t FrameCache::Size() const
{
    std::lock_guard lock(mutex_);
    return frames_.size();
}

bool FrameCache::Contains(int64_t number) const
{
    std::lock_guard lock(mutex_);
    return frames_.count(number) != 0;
}

void FrameCache::Clear()
{
    std::map<int64_t, FramePtr> dropped;   // freed after the lock
    std::lock_guard lock(mutex_);
    dropped.swap(frames_);
    bytes_ = 0;
}

void FrameCache::Put(int64_t number, const FramePtr &picture, int64_t anchor)
{
    std::vector<FramePtr> dropped;   // freed after the lock
    std::lock_guard lock(mutex_);
    if (!picture || cap_ <= 0)
        return;
    // A number already held keeps its old picture and leaves the total alone.
    auto [it, added] = frames_.emplace(number, picture);
    if (!added)
        return;
    bytes_ += FrameBytes(picture.get());
    // The picture just added can itself be dropped here if it lies farthest from the anchor.
    TrimLocked(anchor, dropped);
}

FramePtr FrameCache::Get(int64_t number) const
{
    std::lock_guard lock(mutex_);
    auto it = frames_.find(number);
    return it == frames_.end() ? nullptr : it->second;
}

void FrameCache::Trim(int64_t anchor)
{
    std::vector<FramePtr> dropped;   // freed after the lock
    std::lock_guard lock(mutex_);
    TrimLocked(anchor, dropped);
}

void FrameCache::DropAfter(int64_t number)
{
    std::map<int64_t, FramePtr> dropped;   // freed after the lock
    std::lock_guard lock(mutex_);
    auto from = frames_.upper_bound(number);
    for (auto it = from; it != frames_.end(); ++it)
        bytes_ -= FrameBytes(it->second.get());
    // Moved out whole: the pictures, and the map's own nodes, go after the lock.
    while (from != frames_.end())
        dropped.insert(frames_.extract(from++));
}

void FrameCache::TrimLocked(int64_t anchor, std::vector<FramePtr> &dropped)
{
    while (bytes_ > cap_ && !frames_.empty()) {
        auto first = frames_.begin();
        auto last = std::prev(frames_.end());
        // With sorted keys the farthest picture is at one end. Holding 4 to 13 around anchor 10,
        // the distances are 6 and 3, so 4 goes; a tie drops the earlier one.
        auto victim = (anchor - first->first) >= (last->first - anchor) ? first : last;
        bytes_ -= FrameBytes(victim->second.get());
        dropped.push_back(std::move(victim->second));
        frames_.erase(victim);
    }
}
