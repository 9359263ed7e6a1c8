#include "FrameCache.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
}

FramePtr WrapFrame(AVFrame *frame)
{
    return FramePtr(frame, [](AVFrame *f) { av_frame_free(&f); });
}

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
    std::lock_guard lock(mutex_);
    frames_.clear();
    bytes_ = 0;
}

void FrameCache::Put(int64_t number, const FramePtr &picture, int64_t anchor)
{
    std::lock_guard lock(mutex_);
    if (!picture || cap_ <= 0)
        return;
    auto [it, added] = frames_.emplace(number, picture);
    if (!added)
        return;
    bytes_ += FrameBytes(picture.get());
    TrimLocked(anchor);
}

FramePtr FrameCache::Get(int64_t number) const
{
    std::lock_guard lock(mutex_);
    auto it = frames_.find(number);
    return it == frames_.end() ? nullptr : it->second;
}

void FrameCache::Trim(int64_t anchor)
{
    std::lock_guard lock(mutex_);
    TrimLocked(anchor);
}

void FrameCache::DropAfter(int64_t number)
{
    std::lock_guard lock(mutex_);
    for (auto it = frames_.upper_bound(number); it != frames_.end();) {
        bytes_ -= FrameBytes(it->second.get());
        it = frames_.erase(it);
    }
}

void FrameCache::TrimLocked(int64_t anchor)
{
    while (bytes_ > cap_ && !frames_.empty()) {
        auto first = frames_.begin();
        auto last = std::prev(frames_.end());
        auto victim = (anchor - first->first) >= (last->first - anchor) ? first : last;
        bytes_ -= FrameBytes(victim->second.get());
        frames_.erase(victim);
    }
}
