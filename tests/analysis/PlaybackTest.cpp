/*
 * Pins down playback number work as plain calls with no player behind them: seek marker to frame
 * and back, skip targets, popup knob places, glyph and font steps. Where two functions run in
 * opposite directions, both are checked, since rounding and clamping keep them from being exact
 * inverses. Input outside the range comes back either clamped or as a marker value such as -1 or
 * 0. One test paints the skip arrow and counts its pixels by colour.
 */
#include "analysis/Playback.h"

#include <gtest/gtest.h>

using namespace Playback;

TEST(Playback, SeekMarker)
{
    // Strip 400 wide, marker 40: the marker's left runs over 0..361.
    EXPECT_EQ(SeekMarkerLeft(0, 0, 400, 40), 0);      // no frames
    EXPECT_EQ(SeekMarkerLeft(-50, 100, 400, 40), 0);  // never negative
    EXPECT_EQ(SeekMarkerLeft(50, 100, 400, 40), 180); // 50 x 361 / 100 = 180.5, halves to even
    EXPECT_EQ(SeekMarkerLeft(100, 100, 400, 40), 361);

    // The way back from marker to frame: 180 x 100 / 361 = 49.86 rounds to 50, the frame that put
    // the marker there. The result is held to 1..100, so the left end gives frame 1, not 0.
    struct Case {
        int left;
        qint64 target;
    } cases[] = {{0, 1}, {-20, 1}, {180, 50}, {361, 100}, {400, 100}};
    for (const Case &c : cases)
        EXPECT_EQ(SeekTarget(c.left, 100, 400, 40), c.target) << c.left;
}

TEST(Playback, SkipTargets)
{
    // The target is current + round(seconds x rate) - 1, then held to lower..upper. In the clip
    // row 400 - 125 - 1 = 274 is raised to 300; near the end 950 + 125 - 1 = 1074 is cut to 999.
    struct Case {
        qint64 current;
        double rate;
        int seconds;
        qint64 lower, upper, target;
    } cases[] = {
        {250, 25, -5, 1, 999, 124},   // back: 250 - 125 - 1
        {250, 25, 5, 1, 999, 374},    // forward: 250 + 125 - 1
        {1000, 25, -30, 1, 1999, 249},
        {1000, 25, 30, 1, 1999, 1749},
        {75, 25, -5, 1, 999, 1},      // 3 s in: the target would fall before frame 1
        {125, 25, -5, 1, 999, 1},     // exactly 5 s in: the lower bound is not below 0
        {950, 25, 5, 1, 999, 999},    // 2 s before the end: held to the upper bound
        {400, 25, -5, 300, 600, 300}, // a clip's own bounds
        {250, 29.97, 5, 1, 9999, 399}, // round(149.85) = 150
    };
    for (const Case &c : cases)
        EXPECT_EQ(SkipTarget(c.current, c.rate, c.seconds, c.lower, c.upper), c.target)
            << c.current << " " << c.seconds;
}

TEST(Playback, PopupKnob)
{
    EXPECT_EQ(SpeedKnobTop(FastMode, 15), 74);
    EXPECT_EQ(SpeedKnobTop(FastMode, 25), 2);
    EXPECT_EQ(SpeedKnobTop(SlowMode, 5), 52);
    EXPECT_EQ(SpeedKnobTop(SlowMode, 15), -1);
    EXPECT_EQ(SpeedKnobTop(FastMode, 5), -1);
    EXPECT_EQ(SpeedTagAtKnobTop(FastMode, 52), 18);
    EXPECT_EQ(SpeedTagAtKnobTop(SlowMode, 52), 5);
    // Only an exact stop counts: one pixel past 52 gives 0, meaning no speed. The mode matters
    // too, as 52 is tag 18 in one and 5 in the other.
    EXPECT_EQ(SpeedTagAtKnobTop(FastMode, 53), 0);
    EXPECT_EQ(SpeedTagAtKnobTop(VolumeMode, 52), 0);

    // The form's track is 94 high and the knob 10: tops 2..82.
    EXPECT_EQ(VolumeKnobTop(65535, 94, 10), 2);
    EXPECT_EQ(VolumeKnobTop(0, 94, 10), 82);
    const KnobVolume lowest = VolumeAtKnobTop(82, 94, 10);
    EXPECT_EQ(lowest.volume, 0);
    EXPECT_EQ(lowest.level, 0);
    const KnobVolume highest = VolumeAtKnobTop(2, 94, 10);
    // Full volume puts the knob at 2, but reading 2 gives less than 65535, so a round trip through
    // the knob lowers the volume.
    EXPECT_EQ(highest.volume, 62414); // 80 x 65535 / 84
    EXPECT_EQ(highest.level, 10);
}

TEST(Playback, SoundGlyphsAndSpeedTexts)
{
    // The two glyphs switch at different volumes, so the rows sit on both sides of the limits:
    // 10/11, 22000/22001 and 44000/44001 for the knob, 16035/16036 for the other.
    struct Case {
        int volume, knobGlyph, onGlyph;
    } cases[] = {{0, 0, -1},     {10, 0, 51},    {11, 1, 51},    {16035, 1, 51}, {16036, 1, 52},
                 {22000, 1, 52}, {22001, 2, 52}, {35836, 2, 53}, {44000, 2, 53}, {44001, 3, 53}};
    for (const Case &c : cases) {
        EXPECT_EQ(KnobVolumeGlyph(c.volume), c.knobGlyph) << c.volume;
        EXPECT_EQ(SoundOnGlyph(c.volume), c.onGlyph) << c.volume;
    }
    EXPECT_EQ(SpeedText(15), "1,5");
    EXPECT_EQ(SpeedText(5), "0,5");
    EXPECT_EQ(SpeedText(20), "2,0");
}

TEST(Playback, SkipArrowPicture)
{
    const QColor blue = SkipOverlayTransparent();
    const QColor lime(0, 255, 0), amber(0xEC, 0xB4, 0x20);
    auto count = [](const QImage &image, const QColor &colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    };
    for (int seconds : {-30, -5, 5, 30}) {
        int left = -1;
        const QImage arrow = SkipOverlayPicture(640, seconds, "seg.", &left);
        // d = 40: four d wide, d high.
        ASSERT_EQ(arrow.size(), QSize(160, 40)) << seconds;
        // The two pictures mirror each other about the middle, 320: back covers 200..360, forward
        // 280..440.
        EXPECT_EQ(left, seconds < 0 ? 320 - 120 : 320 - 40) << seconds;
        // The see-through part is where the chevrons are; the shape is black.
        EXPECT_EQ(arrow.pixelColor(seconds < 0 ? 2 : 157, 2), blue) << seconds;
        EXPECT_GT(count(arrow, Qt::black), 200) << seconds;
        EXPECT_GT(count(arrow, seconds < 0 ? lime : amber), 10) << seconds;
        EXPECT_EQ(count(arrow, seconds < 0 ? amber : lime), 0) << seconds;
    }
}

TEST(Playback, WheelFontSteps)
{
    struct Case {
        int step, points;
    } sizes[] = {{0, 7}, {3, 7}, {4, 8}, {8, 10}, {12, 11}, {16, 15}, {20, 19}, {23, 19}, {24, 30}, {27, 30}};
    for (const Case &c : sizes)
        EXPECT_EQ(TreeFontSizeForStep(c.step), c.points) << c.step;
    // The last argument is the highest step allowed, so 23 is a limit here while 26 may still go
    // up to 27.
    EXPECT_EQ(NextFontStep(5, true, 23), 6);
    EXPECT_EQ(NextFontStep(5, false, 23), 4);
    EXPECT_EQ(NextFontStep(23, true, 23), -1);   // at a limit nothing changes
    EXPECT_EQ(NextFontStep(0, false, 23), -1);
    EXPECT_EQ(NextFontStep(26, true, 27), 27);
}
