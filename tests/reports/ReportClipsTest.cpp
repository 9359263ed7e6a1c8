// A report clip's arithmetic: the clip graph's scale and edges, positions,
// zoom limits, the set buttons' rules, marker offsets and clock texts.
#include "reports/ReportClips.h"

#include <gtest/gtest.h>

TEST(ReportClips, GraphScaleAndEdgesByClipLength)
{
    const struct {
        qint64 in, out;
        int scale, inX, outX;
    } cases[] = {
        {1000, 1500, 15, 100, 400}, // 20 s: 60 % of the graph from 20 %
        {1000, 1050, 50, 200, 300}, // 2 s: the scale of 6 s, centred
        {1000, 1000, 30, 250, 250}, // no length: the scale of 10 s, at the centre
    };
    for (const auto &c : cases) {
        const ClipGraphView view = RescaleClipGraph(500, c.in, c.out, 25.0);
        EXPECT_EQ(view.scale, c.scale) << c.out - c.in;
        EXPECT_EQ(ClipGraphX(view, c.in, 25.0), c.inX) << c.out - c.in;
        EXPECT_EQ(ClipGraphX(view, c.out, 25.0), c.outX) << c.out - c.in;
        EXPECT_NEAR(double(ClipGraphFrameAt(view, c.inX, 25.0)), double(c.in), 1.0);
    }
    // A graph too narrow for any scale still has one pixel per second.
    EXPECT_EQ(RescaleClipGraph(1, 0, 100000, 25.0).scale, 1);
}

TEST(ReportClips, UnreadableOrNonPositiveRatesCountAs25)
{
    const struct {
        const char *cell;
        double rate;
    } cases[] = {{"29,97000000000", 29.97}, {"50.0", 50.0}, {"", 25.0}, {"abc", 25.0}, {"0", 25.0}, {"-5", 25.0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(ClipFrameRate(QString::fromLatin1(c.cell)), c.rate) << c.cell;
    // A zero rate reaches the graph only as 25: no division by zero.
    EXPECT_EQ(RescaleClipGraph(500, 1000, 1500, ClipFrameRate(QStringLiteral("0"))).scale, 15);
}

TEST(ReportClips, ClockTextsTruncateToWholeSeconds)
{
    EXPECT_EQ(ClipClockText(59.6), QStringLiteral("00:59"));
    EXPECT_EQ(ClipClockText(125), QStringLiteral("02:05"));
    EXPECT_EQ(ClipClockText(3725), QStringLiteral("02:05")) << "whole hours dropped";
    EXPECT_EQ(ClipClockText(-3), QStringLiteral("00:00"));
}

TEST(ReportClips, ZoomStopsAtItsLimitsKeepingTheCentre)
{
    ClipGraphView view = RescaleClipGraph(500, 1000, 1500, 25.0);
    const qint64 centre = ClipGraphFrameAt(view, 250, 25.0);
    while (ZoomClipGraph(view, 500, 25.0, false)) {
    }
    EXPECT_EQ(view.scale, 3);
    EXPECT_NEAR(double(ClipGraphFrameAt(view, 250, 25.0)), double(centre), 2.0);
    while (ZoomClipGraph(view, 500, 25.0, true)) {
    }
    EXPECT_EQ(view.scale, 500 / 8);
    EXPECT_NEAR(double(ClipGraphFrameAt(view, 250, 25.0)), double(centre), 2.0);
}

TEST(ReportClips, SetButtonsOnlyShortenTheClip)
{
    // Clip from 100 to 200.
    const struct {
        qint64 position;
        bool in, out;
    } cases[] = {
        {50, false, false},  // before the clip: the out point would pass the in point
        {100, false, true},  {150, true, true}, {200, true, false},
        {250, false, false}, // after the clip: the in point would pass the out point
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SetInAllowed(c.position, 100, 200), c.in) << c.position;
        EXPECT_EQ(SetOutAllowed(c.position, 100, 200), c.out) << c.position;
    }
}

TEST(ReportClips, MarkerOffsetsFollowTheGapOrTheScale)
{
    EXPECT_EQ(MarkerDragOffset(30, 300, 100, 25.0, 15), 90);
    EXPECT_EQ(MarkerDragOffset(-10, 300, 100, 25.0, 15), -30);
    EXPECT_EQ(MarkerDragOffset(15, 0, 0, 25.0, 15), 25) << "touching markers move by the scale";
}
