#pragma once
// What the player's decoding thread readies while paused after a move, judged
// from the moves alone: a step asked for as a step (StepFrames) and one asked
// for as a frame position a frame or two away (the analysis window's keys,
// wheel and clicks) are the same step, and get the same look-ahead.
//
// An analyst rocks around a moment (right, right, left, right, left, left,
// right, ...): the look-ahead follows the way the steps drift over the last
// several, not the last few. A step against the drift lands on a frame just
// passed, still kept; readying the frames the other way would move the
// decoder away from where the next steps need it, and bringing it back
// costs a GOP's decoding. Only a step forward against a backward drift
// readies the frames after it: those are the frames just passed, so that it
// costs nothing, unless the user has turned round and steps on forward
// past them.
#include <array>
#include <cstddef>
#include <cstdint>

// What the look-ahead decodes after a move.
struct LookAheadPlan {
    // The few frames after the position: each costs a picture where the
    // decoder stands after a jump or a step forward.
    bool After = false;
    // The frames before it, as many as the cache holds.
    bool Before = false;
    // Those decoded ahead of steps going back: a stretch of a GOP at a time,
    // the decoder left where the next stretch starts (see
    // VideoReader::PrefetchBefore).
    bool Onward = false;
    // The steps drift back: of the frames after the position only the few
    // that a turn of the rocking comes back to are kept, so that the cache
    // holds more of those before it.
    bool Back = false;

    friend bool operator==(const LookAheadPlan &, const LookAheadPlan &) = default;
};

class StepPolicy
{
public:
    // A move by at most this many frames either way is a step; a longer one
    // is a jump, and steps after it start afresh.
    static constexpr int64_t StepSpan = 12;
    // The steps the drift is judged over: more than a rocking pattern's round
    // (a pattern that comes back to where it started in fewer steps drifts
    // no way, and keeps the way it had).
    static constexpr std::size_t Judged = 8;

    // The frame the decoding thread stands on moved from `from` to `to`.
    void Moved(int64_t from, int64_t to);
    // A step back: a read that misses keeps what it decodes, for the next.
    static bool IsStepBack(int64_t from, int64_t to) { return IsStep(from, to) && to < from; }
    // Playing, or closing: the next steps start afresh.
    void Clear();
    static bool IsStep(int64_t from, int64_t to);
    // 1 forward, -1 back, 0 neither (after a jump).
    int Way() const { return way_; }
    LookAheadPlan Plan() const;

private:
    std::array<int, Judged> recent_ {};
    std::size_t next_ = 0;
    int way_ = 0;
    int last_ = 0;   // the last step's way
};
