#include "FrameIndex.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int64_t NoTimestamp = std::numeric_limits<int64_t>::min();
}

void FrameIndex::Clear()
{
    pts_.clear();
    keys_.clear();
    timed_ = true;
}

void FrameIndex::AddPacket(int64_t ts, int64_t dts, int64_t bytePos, bool keyFrame)
{
    if (ts == NoTimestamp) {
        // Without timestamps the decode order is the only order we have.
        timed_ = false;
        ts = pts_.empty() ? 0 : pts_.back() + 1;
    }
    pts_.push_back(ts);
    if (keyFrame)
        keys_.push_back({0, ts, dts == NoTimestamp ? ts : dts, bytePos});
}

void FrameIndex::Finish()
{
    std::sort(pts_.begin(), pts_.end());
    for (KeyFrameEntry &k : keys_)
        k.Number = FrameOfPts(k.Pts);
    std::sort(keys_.begin(), keys_.end(),
              [](const KeyFrameEntry &a, const KeyFrameEntry &b) { return a.Number < b.Number; });
}

int64_t FrameIndex::PtsOf(int64_t number) const
{
    if (pts_.empty())
        return 0;
    number = std::clamp<int64_t>(number, 1, FrameCount());
    return pts_[size_t(number - 1)];
}

int64_t FrameIndex::FrameOfPts(int64_t pts) const
{
    auto it = std::lower_bound(pts_.begin(), pts_.end(), pts);
    if (it == pts_.end())
        return 0;
    return int64_t(it - pts_.begin()) + 1;
}

const KeyFrameEntry *FrameIndex::KeyFrameAtOrBefore(int64_t number) const
{
    auto it = std::upper_bound(keys_.begin(), keys_.end(), number,
                               [](int64_t n, const KeyFrameEntry &k) { return n < k.Number; });
    if (it == keys_.begin())
        return nullptr;
    return &*(it - 1);
}

const KeyFrameEntry *FrameIndex::KeyFrameBefore(const KeyFrameEntry *key) const
{
    if (!key || key == keys_.data())
        return nullptr;
    return key - 1;
}

bool FrameIndex::KeyFrameBetween(int64_t from, int64_t to) const
{
    auto it = std::upper_bound(keys_.begin(), keys_.end(), from,
                               [](int64_t n, const KeyFrameEntry &k) { return n < k.Number; });
    return it != keys_.end() && it->Number <= to;
}
