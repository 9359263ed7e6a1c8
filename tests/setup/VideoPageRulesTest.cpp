// Window-free rules of the set-up window's video and times pages.
#include "setup/VideoPageRules.h"

#include <gtest/gtest.h>

TEST(VideoPageRules, KnobAndFrameFollowEachOtherAlongTheTrack)
{
    // Track 214, knob 10: 200 pixels of travel from left 2.
    EXPECT_EQ(KnobLeftForFrame(0, 214, 10, 1000), 2);
    EXPECT_EQ(KnobLeftForFrame(500, 214, 10, 1000), 102);
    EXPECT_EQ(KnobLeftForFrame(1000, 214, 10, 1000), 202);
    EXPECT_EQ(KnobLeftForFrame(-50, 214, 10, 1000), 2) << "never below 2";
    EXPECT_EQ(KnobLeftForFrame(10, 214, 10, 0), std::nullopt) << "no frames: the knob stays";

    const struct {
        int left;
        qint64 frames;
        std::optional<qint64> frame;
    } cases[] = {
        {2, 1000, 1},       // at the left end
        {-5, 1000, 1},
        {3, 1000, 5},       // 1 pixel in
        {102, 1000, 500},
        {201, 1000, 995},   // inside up to track - knob - 3
        {202, 1000, 998},   // beyond it: the count - 2
        {202, 2, 1},        // ... never below frame 1
        {102, 0, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FrameForKnobLeft(c.left, 214, 10, c.frames), c.frame) << "left " << c.left;
    EXPECT_EQ(FrameForKnobLeft(5, 14, 10, 1000), std::nullopt) << "a track without room";
}

TEST(VideoPageRules, FastMotionStepsShareOneCounter)
{
    // Forward twice, then rewind: the rewind goes on at 8x.
    FastMotionStep s = FastMotion(0, true);
    EXPECT_EQ(s.Label, "2x  >>");
    EXPECT_FALSE(s.FastSeek);
    EXPECT_FALSE(s.Fast);
    EXPECT_EQ(s.Ratio, 2);
    s = FastMotion(s.Next, true);
    EXPECT_EQ(s.Label, "4x  >>");
    EXPECT_TRUE(s.FastSeek && s.Fast);
    s = FastMotion(s.Next, false);
    EXPECT_EQ(s.Label, "<<  8x");
    EXPECT_EQ(s.Ratio, 8);
    EXPECT_TRUE(s.FastSeek && s.Fast);
    EXPECT_EQ(s.Next, 3);

    const FastMotionStep back = FastMotion(0, false);
    EXPECT_EQ(back.Label, "<<  2x");
    EXPECT_TRUE(back.FastSeek) << "rewind 2x runs backwards at the fast-seek ratio";
    EXPECT_FALSE(back.Fast);
    const FastMotionStep last = FastMotion(5, true);
    EXPECT_EQ(last.Label, "64x  >>");
    EXPECT_EQ(last.Next, 0);
}

TEST(VideoPageRules, SkipTimerMovesByFiveSecondsOfFrames)
{
    // 25 fps: s = 125; 29.97 fps: s = round(149.85) = 150.
    const struct {
        int tag;
        qint64 current;
        double rate;
        std::optional<qint64> frame;
        bool playOn;
    } cases[] = {
        {1, 500, 25, 374, false},
        {2, 500, 25, 374, true},
        {3, 500, 25, 624, false},
        {4, 500, 25, 624, true},
        {3, 500, 29.97, 649, false},
        {1, 100, 25, 1, false},      // clamped to the first frame
        {4, 950, 25, 1000, true},    // ... and to the last
        {100, 500, 25, std::nullopt, false},
        {0, 500, 25, std::nullopt, false},
        {3, 500, 0, std::nullopt, false},   // no rate: nothing moves
    };
    for (const auto &c : cases) {
        const SkipMove m = SkipForTag(c.tag, c.current, c.rate, 1000);
        EXPECT_EQ(m.Frame, c.frame) << "tag " << c.tag << " rate " << c.rate;
        EXPECT_EQ(m.PlayOn, c.playOn) << "tag " << c.tag;
    }
    EXPECT_EQ(SkipTagForPress(true, 1), 100);
    EXPECT_EQ(SkipTagForPress(false, 2), 1);
    EXPECT_EQ(SkipTagForPress(true, 2), 3);
    EXPECT_EQ(SkipTagForPress(false, 3), 2);
    EXPECT_EQ(SkipTagForPress(true, 3), 4);
}

TEST(VideoPageRules, PictureAndVolumeKnobs)
{
    // Track 100, knob 10: centred at 45 gives 0; left of centre raises.
    EXPECT_EQ(PictureKnobValue(45, 100, 10), 0);
    EXPECT_EQ(PictureKnobValue(35, 100, 10), 30);
    EXPECT_EQ(PictureKnobValue(55, 100, 10), -30);
    EXPECT_EQ(PictureKnobValue(-200, 100, 10), 255);
    EXPECT_EQ(PictureKnobValue(300, 100, 10), -255);

    EXPECT_EQ(VolumeForKnob(100, 100), 65535);
    EXPECT_EQ(VolumeForKnob(2, 100), 1310);
    EXPECT_LT(VolumeForKnob(2, 100), VolumeMuteLevel);
    EXPECT_GE(VolumeForKnob(3, 100), VolumeMuteLevel);
    EXPECT_EQ(VolumeForKnob(50, 0), 0);
}

TEST(VideoPageRules, VideoTexts)
{
    EXPECT_EQ(VideoDurationText(3725 * 25, 25), "01:02:05");
    EXPECT_EQ(VideoDurationText(500, 25), "00:00:20");
    EXPECT_EQ(VideoDurationText(500, 0), "00:00:00");
    EXPECT_EQ(VideoRateText(29.97002997), "29,97");
    EXPECT_EQ(VideoRateText(25), "25,00");
    EXPECT_EQ(ShortVideoPath("/home/analyst/Teams/Club [2024]/Video_DataBase/match.mp4"), "/ho .../match.mp4");
}

TEST(VideoPageRules, PeriodMarksFollowTheirNeighbours)
{
    PeriodMarkArray marks{};
    EXPECT_EQ(SetPeriodStart(marks, -1, 10), MarkResult::NoPeriod);
    EXPECT_EQ(SetPeriodEnd(marks, -1, 10), MarkResult::NoPeriod);
    EXPECT_EQ(SetPeriodStart(marks, 0, 100), MarkResult::Stored);
    EXPECT_EQ(SetPeriodEnd(marks, 0, 50), MarkResult::WrongOrder) << "an end before its start";
    EXPECT_EQ(SetPeriodEnd(marks, 0, 1000), MarkResult::Stored);
    EXPECT_EQ(SetPeriodStart(marks, 0, 1200), MarkResult::WrongOrder) << "a start after its end";

    // The second half's start: not before the first half's end; equal is fine.
    const PeriodMarkArray before = marks;
    EXPECT_EQ(SetPeriodStart(marks, 1, 999), MarkResult::WrongOrder);
    EXPECT_EQ(marks, before) << "a refused mark stores nothing";
    EXPECT_EQ(SetPeriodStart(marks, 1, 1000), MarkResult::Stored);
    EXPECT_EQ(marks[3], 1000);
    EXPECT_EQ(SetPeriodEnd(marks, 1, 2000), MarkResult::Stored);
    // The first half's end can't pass the second half's start.
    EXPECT_EQ(SetPeriodEnd(marks, 0, 1001), MarkResult::WrongOrder);

    // Extra time 2 (item 3): only its own start limits its end.
    EXPECT_EQ(SetPeriodStart(marks, 3, 5000), MarkResult::Stored);
    EXPECT_EQ(SetPeriodEnd(marks, 3, 4999), MarkResult::WrongOrder);
    EXPECT_EQ(SetPeriodEnd(marks, 3, 900000), MarkResult::Stored);
    EXPECT_EQ(marks[8], 900000);
    // The last period has no next one.
    EXPECT_EQ(SetPeriodStart(marks, 8, 950000), MarkResult::Stored);
    EXPECT_EQ(SetPeriodEnd(marks, 8, 960000), MarkResult::Stored);
    EXPECT_EQ(marks[18], 960000);
}

// An end is set only after its period's start: alone it would make the
// match clock count that period from the video's first frame.
TEST(VideoPageRules, APeriodsEndWaitsForItsStart)
{
    for (int item = 0; item <= 8; ++item) {
        PeriodMarkArray marks{};
        EXPECT_EQ(SetPeriodEnd(marks, item, 500), MarkResult::NoStart) << item;
        EXPECT_EQ(marks, PeriodMarkArray{}) << "a refused end stores nothing, item " << item;
        ASSERT_EQ(SetPeriodStart(marks, item, 100), MarkResult::Stored);
        EXPECT_EQ(SetPeriodEnd(marks, item, 500), MarkResult::Stored) << item;
        EXPECT_EQ(marks[size_t(2 * item + 2)], 500);
    }
}

TEST(VideoPageRules, PeriodCaptionPlace)
{
    PeriodMarkArray marks{};
    marks[1] = 250;     // first half 250..2500
    marks[2] = 2500;
    marks[3] = 3000;    // second half from 3000
    const struct {
        qint64 frame;
        int item;
        const char *suffix;
    } cases[] = {
        {100, -1, ""},           // before any mark
        {250, 0, " (00:00)"},    // exactly on a start mark
        {2700, -1, ""},          // between the halves
        {1000, 0, " (00:30)"},
        {3000 + 25 * 727, 1, " (12:07)"},
        {3000 + 25 * 3725, 1, " (02:05)"},   // minutes within the hour
    };
    for (const auto &c : cases) {
        const PeriodPlace p = PeriodPlaceOfFrame(marks, c.frame, 25);
        EXPECT_EQ(p.Item, c.item) << "frame " << c.frame;
        EXPECT_EQ(p.Suffix, c.suffix) << "frame " << c.frame;
    }
    EXPECT_EQ(PeriodPlaceOfFrame(marks, 1000, 0).Suffix, "") << "no rate";
    EXPECT_EQ(CaptionFrameForKnob(52, 100, 1000), 500);
    EXPECT_EQ(CaptionFrameForKnob(52, 0, 1000), 0);
}
