/*
 * Collects packets in decode order, then turns them into a sorted list of presentation times,
 * where a frame's number is its position counted from 1, and a list of keyframes sorted by that
 * number. AddPacket calls must be followed by Finish before any lookup; BuildConstantRate fills
 * the same lists directly from decode times. The lookups are then mostly binary searches, so they
 * depend on both lists staying sorted.
 */
#include "FrameIndex.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {
constexpr int64_t NoTimestamp = std::numeric_limits<int64_t>::min();
}

void FrameIndex::Clear()
{
    packets_.clear();
    pts_.clear();
    keys_.clear();
    timed_ = true;
    everyPts_ = true;
}

void FrameIndex::AddPacket(int64_t pts, int64_t dts, int64_t bytePos, bool keyFrame)
{
    packets_.push_back({pts, dts, bytePos, keyFrame});
}

void FrameIndex::FillMissingPts(int reorderFrames)
{
    int64_t firstDts = NoTimestamp, firstPts = NoTimestamp;
    std::vector<int64_t> known;
    for (const Packet &p : packets_) {
        // One packet with neither time makes the whole stream untimed: every pts, even a given
        // one, is replaced by its decode position from 0, so the two scales never mix.
        if (p.Dts == NoTimestamp && p.Pts == NoTimestamp) {
            // Without timestamps the decode order is the only order we have.
            timed_ = false;
            everyPts_ = false;
            for (size_t i = 0; i < packets_.size(); ++i)
                packets_[i].Pts = int64_t(i);
            return;
        }
        if (p.Dts != NoTimestamp && (firstDts == NoTimestamp || p.Dts < firstDts))
            firstDts = p.Dts;
        if (p.Pts != NoTimestamp) {
            known.push_back(p.Pts);
            if (firstPts == NoTimestamp || p.Pts < firstPts)
                firstPts = p.Pts;
        }
    }
    if (known.size() == packets_.size())
        return;
    everyPts_ = false;
    // At a constant rate the presentation times are the decode times moved
    // by the reordering delay; the free ones go to the pictures without pts.
    // When the first picture carries its pts, the delay is read off it. An
    // AVI gives only its B-frames a pts (their decode time), so the first
    // pts seen is a B-frame's: the delay is then the decoder's own
    // reordering delay, as long as it leaves a place for every pts given.
    std::sort(known.begin(), known.end());
    // Sorted because std::includes and std::set_difference below need both ranges in order.
    auto candidatesFor = [&](int64_t delay) {
        std::vector<int64_t> candidates;
        for (const Packet &p : packets_)
            candidates.push_back((p.Dts != NoTimestamp ? p.Dts : p.Pts) + delay);
        std::sort(candidates.begin(), candidates.end());
        return candidates;
    };
    int64_t delay = (firstPts == NoTimestamp || firstDts == NoTimestamp) ? 0 : firstPts - firstDts;
    std::vector<int64_t> candidates = candidatesFor(delay);
    const Packet &first = packets_.front();
    // Example: decode times 0, 1, 2, 3 with pts only on the last two, 2 and 3. The first guess at
    // the delay is 2 - 0 = 2, but one reordered picture gives 1, whose candidates 1, 2, 3, 4
    // contain both known times, so 1 is used. Times 1 and 4 are left free for the first two
    // packets.
    if (first.Pts == NoTimestamp && first.Dts != NoTimestamp && reorderFrames > 0) {
        const int64_t byDecoder = reorderFrames * DecodeStep();
        std::vector<int64_t> byDecoderCandidates = candidatesFor(byDecoder);
        if (byDecoder != delay
            && std::includes(byDecoderCandidates.begin(), byDecoderCandidates.end(), known.begin(), known.end())) {
            delay = byDecoder;
            candidates = std::move(byDecoderCandidates);
        }
    }
    std::vector<int64_t> free;
    std::set_difference(candidates.begin(), candidates.end(), known.begin(), known.end(), std::back_inserter(free));
    size_t next = 0;
    for (Packet &p : packets_) {
        if (p.Pts != NoTimestamp)
            continue;
        // A picture is never given a time before its own decode time. Dts is present here, since a
        // packet lacking both returned earlier; if the free times run out, the plain shifted
        // decode time is used.
        p.Pts = next < free.size() ? std::max(free[next], p.Dts) : p.Dts + delay;
        ++next;
    }
}

// Takes the smallest positive difference between neighbours, so gaps don't count: 0, 40, 120 gives
// 40. Returns 0 when no decode time increases.
int64_t FrameIndex::DecodeStep() const
{
    int64_t step = 0;
    for (size_t i = 1; i < packets_.size(); ++i) {
        const int64_t a = packets_[i - 1].Dts, b = packets_[i].Dts;
        if (a != NoTimestamp && b != NoTimestamp && b > a && (step == 0 || b - a < step))
            step = b - a;
    }
    return step;
}

void FrameIndex::Finish(int reorderFrames)
{
    FillMissingPts(reorderFrames);
    pts_.reserve(packets_.size());
    for (const Packet &p : packets_) {
        pts_.push_back(p.Pts);
        // The number stays 0 until pts_ is sorted, because FrameOfPts searches it. A keyframe
        // without a decode time stores its pts in Dts.
        if (p.Key)
            keys_.push_back({0, p.Pts, p.Dts == NoTimestamp ? p.Pts : p.Dts, p.BytePos});
    }
    packets_.clear();
    packets_.shrink_to_fit();
    std::sort(pts_.begin(), pts_.end());
    for (KeyFrameEntry &k : keys_)
        k.Number = FrameOfPts(k.Pts);
    std::sort(keys_.begin(), keys_.end(),
              [](const KeyFrameEntry &a, const KeyFrameEntry &b) { return a.Number < b.Number; });
}

void FrameIndex::BuildConstantRate(const std::vector<int64_t> &decodeTimes, std::vector<KeyFrameEntry> keys,
                                   int64_t delay)
{
    // Also resets the timing flags. Nothing is sorted afterwards, so decodeTimes and keys must
    // both arrive in increasing order.
    Clear();
    pts_.reserve(decodeTimes.size());
    for (int64_t dts : decodeTimes)
        pts_.push_back(dts + delay);
    keys_ = std::move(keys);
    for (KeyFrameEntry &k : keys_) {
        k.Pts = k.Dts + delay;
        k.Number = FrameOfPts(k.Pts);
    }
}

int64_t FrameIndex::PtsOf(int64_t number) const
{
    // Returning early also keeps the clamp valid, as its upper bound would otherwise be 0, below
    // its lower bound of 1.
    if (pts_.empty())
        return 0;
    number = std::clamp<int64_t>(number, 1, FrameCount());
    return pts_[size_t(number - 1)];
}

int64_t FrameIndex::FrameOfPts(int64_t pts) const
{
    // With times 0, 40, 80, a pts of 41 gives frame 3 and 81 gives 0.
    auto it = std::lower_bound(pts_.begin(), pts_.end(), pts);
    if (it == pts_.end())
        return 0;
    return int64_t(it - pts_.begin()) + 1;
}

const KeyFrameEntry *FrameIndex::KeyFrameAtOrBefore(int64_t number) const
{
    // Finds the first keyframe past the number and steps back one: with keyframes 1, 13 and 25,
    // frame 20 gives 13.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), number,
                               [](int64_t n, const KeyFrameEntry &k) { return n < k.Number; });
    if (it == keys_.begin())
        return nullptr;
    return &*(it - 1);
}

// The key must point into this index's own list, since the result is found by pointer arithmetic;
// such pointers do not outlive a Clear or rebuild.
const KeyFrameEntry *FrameIndex::KeyFrameBefore(const KeyFrameEntry *key) const
{
    if (!key || key == keys_.data())
        return nullptr;
    return key - 1;
}

const KeyFrameEntry *FrameIndex::KeyFrameWith(int64_t pts, int64_t dts) const
{
    for (const KeyFrameEntry &k : keys_)
        if (dts != NoTimestamp ? k.Dts == dts : k.Pts == pts)
            return &k;
    return nullptr;
}

bool FrameIndex::KeyFrameBetween(int64_t from, int64_t to) const
{
    // The first keyframe after `from` is the nearest, so checking it alone against `to` is enough.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), from,
                               [](int64_t n, const KeyFrameEntry &k) { return n < k.Number; });
    return it != keys_.end() && it->Number <= to;
}
