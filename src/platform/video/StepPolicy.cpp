#include "StepPolicy.h"

#include <numeric>

bool StepPolicy::IsStep(int64_t from, int64_t to)
{
    return from > 0 && to != from && to - from <= StepSpan && from - to <= StepSpan;
}

void StepPolicy::Moved(int64_t from, int64_t to)
{
    if (to == from)
        return;
    if (!IsStep(from, to)) {
        Clear();
        return;
    }
    last_ = to > from ? 1 : -1;
    recent_[next_] = last_;
    next_ = (next_ + 1) % recent_.size();
    const int sum = std::accumulate(recent_.begin(), recent_.end(), 0);
    // Steps that come back to where they were drift no way: the way stays.
    if (sum != 0)
        way_ = sum > 0 ? 1 : -1;
}

void StepPolicy::Clear()
{
    recent_ = {};
    next_ = 0;
    way_ = 0;
    last_ = 0;
}

LookAheadPlan StepPolicy::Plan() const
{
    LookAheadPlan plan;
    // Drifting forward the frames before are the ones just passed, drifting
    // back the frames after are (but when the user turns round). After a
    // jump only the frames after it: those before it in its own GOP the
    // jump kept on its way, and readying those in the GOP before would take
    // the decoder away from the frames after it, which a step forward
    // arriving meanwhile then waits for a GOP's decoding to get back to.
    // The first step back readies them, onward.
    const bool backAgain = way_ < 0 && last_ < 0;
    plan.After = !backAgain;
    plan.Before = backAgain;
    plan.Onward = backAgain;
    plan.Back = way_ < 0;
    return plan;
}
