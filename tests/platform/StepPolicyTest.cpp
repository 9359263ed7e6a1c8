// The look-ahead's plan after each move while paused: which frames the
// decoding thread readies, judged from the moves alone.
#include "platform/video/StepPolicy.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One letter per plan: 'a' the frames after the position only, 'o' the
// frames before it, decoded onward ahead of steps going back, 'j' both ways
// (which no move gets: see AJumpReadiesOnlyTheFramesAfterIt).
char Letter(const LookAheadPlan &plan)
{
    const auto is = [&](bool after, bool before, bool onward) {
        return plan.After == after && plan.Before == before && plan.Onward == onward;
    };
    if (is(true, true, false))
        return 'j';
    if (is(true, false, false))
        return 'a';
    if (is(false, true, true))
        return 'o';
    return '?';
}

// Moves from frame 500 ('R' a frame forward, 'L' a frame back, 'F' and 'B'
// twelve frames forward and back, 'J' a jump of 200 frames, '=' onto the same
// frame), each followed by the plan's letter.
std::string Walk(StepPolicy &policy, const std::string &moves)
{
    std::string plans;
    int64_t at = 500;
    for (const char m : moves) {
        const int64_t to = at + (m == 'R' ? 1 : m == 'L' ? -1 : m == 'F' ? 12 : m == 'B' ? -12 : m == 'J' ? 200 : 0);
        policy.Moved(at, to);
        at = to;
        plans += Letter(policy.Plan());
    }
    return plans;
}

std::string Repeat(const std::string &pattern, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += pattern;
    return all;
}

// The letter each step of a pattern gets: 'a' for every step of a pattern
// drifting forward or standing still; one drifting back readies the frames
// before the position onward after each step back, and the frames after it
// (those just passed) after each step forward.
std::string Expected(const std::string &moves, bool drifting)
{
    std::string plans;
    for (const char m : moves)
        plans += drifting && m == 'L' ? 'o' : 'a';
    return plans;
}

} // namespace

TEST(StepPolicy, RockingFollowsTheWayItDriftsNotItsLastSteps)
{
    // After a jump, each pattern rocked for several rounds: a step against
    // the drift never readies the frames on the far side, as three steps of
    // seven did when the way was judged from the last three.
    struct Case {
        std::string Pattern;
        bool DriftsBack;
    };
    for (const Case &c : {Case{"RRLRLLR", false}, Case{"RRLR", false}, Case{"RRL", false}, Case{"RL", false},
                          Case{"R", false}, Case{"LLRLRRL", true}, Case{"LLR", true}, Case{"L", true}}) {
        StepPolicy policy;
        EXPECT_EQ(Letter(policy.Plan()), 'a') << c.Pattern;
        const std::string moves = Repeat(c.Pattern, 6);
        EXPECT_EQ(Walk(policy, moves), Expected(moves, c.DriftsBack)) << c.Pattern;
        // Drifting back, the few frames after the position that the
        // pattern comes back to are kept, whichever way its last step went.
        EXPECT_EQ(policy.Plan().Back, c.DriftsBack) << c.Pattern;
    }
}

TEST(StepPolicy, MovesOfAFewFramesAreStepsWhicheverWayAskedAndLongerOnesJumps)
{
    StepPolicy policy;
    // Twelve frames either way is a step; a jump starts afresh.
    EXPECT_EQ(Walk(policy, "RRJ"), "aaa");
    EXPECT_EQ(policy.Way(), 0);
    EXPECT_EQ(Walk(policy, "BBF"), "ooa");
    EXPECT_EQ(Walk(policy, "=J="), "aaa");
    // Back from a jump a frame at a time, a step forward (readying the
    // frames after it) and back again.
    EXPECT_EQ(Walk(policy, "LLLRL"), "oooao");
    // Playing: the steps after it start afresh; rocking right, left from
    // there stays forward.
    policy.Clear();
    EXPECT_EQ(Letter(policy.Plan()), 'a');
    EXPECT_EQ(Walk(policy, "RLRLRL"), "aaaaaa");

    EXPECT_TRUE(StepPolicy::IsStepBack(500, 499));
    EXPECT_TRUE(StepPolicy::IsStepBack(500, 488));
    EXPECT_FALSE(StepPolicy::IsStepBack(500, 487));
    EXPECT_FALSE(StepPolicy::IsStepBack(500, 501));
    EXPECT_FALSE(StepPolicy::IsStepBack(500, 500));
}

TEST(StepPolicy, TurningRoundAfterALongWalkFollowsTheNewWayWithinAFewSteps)
{
    // Back a long way, then forward: the frames after the position are
    // readied from the first step forward on, and the way turns within five
    // steps, while the frames passed on the way back (several kept after the
    // position) are stepped through. The other way round the frames passed
    // forward (the most of the cache) meet the steps back.
    StepPolicy policy;
    EXPECT_EQ(Walk(policy, Repeat("L", 20)), Repeat("o", 20));
    EXPECT_EQ(Walk(policy, "RRRR"), "aaaa");
    EXPECT_EQ(policy.Way(), -1);
    EXPECT_EQ(Walk(policy, "RL"), "aa");
    EXPECT_EQ(policy.Way(), 1);
    EXPECT_EQ(Walk(policy, Repeat("R", 20) + "LLLLL"), Repeat("a", 24) + "o");
    EXPECT_EQ(policy.Way(), -1);
}

TEST(StepPolicy, AJumpReadiesOnlyTheFramesAfterIt)
{
    // The frames before a jump in its own GOP are kept by the jump itself;
    // those in the GOP before would take the decoder away from the frames
    // after it, where a step forward arriving meanwhile needs it. After a
    // jump from any way of stepping, and the moves after it: the first step
    // back readies the frames before it, onward.
    for (const std::string before : {"", "RRR", "LLLL", "RRLRLLR", "LLR"}) {
        StepPolicy policy;
        Walk(policy, before + "J");
        const LookAheadPlan plan = policy.Plan();
        EXPECT_TRUE(plan.After && !plan.Before && !plan.Onward && !plan.Back) << before;
        EXPECT_EQ(Walk(policy, "LRJRJL"), "oaaaao") << before;
    }
}
