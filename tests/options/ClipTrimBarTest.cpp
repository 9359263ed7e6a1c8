// The trim bar's scale and pictures without a window.
#include "options/ClipTrimBar.h"

#include <gtest/gtest.h>

namespace {
TrimBarScale Clip(qint64 in, qint64 out, int cover = 0, int initial = 0)
{
    TrimBarScale s;
    s.fps = 25;
    s.clipIn = in;
    s.clipOut = out;
    s.cover = cover;
    s.initial = initial;
    return s;
}
} // namespace

TEST(TrimBarScale, NewScalePlacesTheClip)
{
    // A 500-pixel bar: 60 % is 300 pixels.
    struct Row {
        const char *what;
        qint64 in, out;
        int pps;
        int xin, xout;    // pixels of the clip's first and last frame
    };
    const Row rows[] = {
        {"10 s on 60 % from 20 %", 100, 350, 30, 100, 400},
        {"0.4 s on a 10-second scale from the middle", 100, 110, 30, 250, 262},
        {"an empty clip as a short one", 100, 100, 30, 250, 250},
        {"3 hours keep one pixel a second", 100, 100 + 3 * 3600 * 25, 1, 100, 10900},
    };
    for (const Row &r : rows) {
        TrimBarScale s = Clip(r.in, r.out);
        NewTrimBarScale(s, 500, 500);
        EXPECT_EQ(s.pps, r.pps) << r.what;
        EXPECT_EQ(TrimBarX(s, r.in), r.xin) << r.what;
        EXPECT_EQ(TrimBarX(s, r.out), r.xout) << r.what;
        // The frame under a pixel comes back.
        EXPECT_NEAR(TrimBarFrameAt(s, r.xin), r.in, 25.0 / r.pps) << r.what;
    }
}

TEST(TrimBarScale, HandlesAndStripFollowTheZones)
{
    // Without zones the handles sit on the in and out frames and the strip starts at the in handle.
    TrimBarScale bare = Clip(100, 350);
    NewTrimBarScale(bare, 500, 500);
    EXPECT_EQ(TrimBarInX(bare), TrimBarX(bare, 100));
    EXPECT_EQ(TrimBarOutX(bare), TrimBarX(bare, 350));
    EXPECT_EQ(TrimBarStripLeft(bare, TrimBarInX(bare)), TrimBarInX(bare));
    // A cover of 10 and a frozen frame of 5: the in handle on line 4 (in + 15),
    // the strip from the composed clip's first frame.
    TrimBarScale zones = Clip(100, 350, 10, 5);
    NewTrimBarScale(zones, 500, 500);
    EXPECT_EQ(TrimBarInX(zones), TrimBarX(zones, 115));
    EXPECT_NEAR(TrimBarStripLeft(zones, TrimBarInX(zones)), TrimBarX(zones, 100), 1);
    EXPECT_EQ(TrimBarFrames(zones, 30), 25);
    EXPECT_EQ(TrimBarFrames(zones, -6), -5);
}

TEST(TrimBarScale, ClockAndPictures)
{
    EXPECT_EQ(TrimBarClock(0), "00:00");
    EXPECT_EQ(TrimBarClock(75), "01:15");
    EXPECT_EQ(TrimBarClock(3661), "01:01");
    EXPECT_EQ(TrimBarClock(-3), "00:00");

    TrimBarScale s = Clip(100, 350, 10, 5);
    NewTrimBarScale(s, 500, 500);
    const QImage scale = PaintTrimScale(s, QSize(500, 40), TrimBarInX(s), TrimBarOutX(s));
    // Second ticks along the top, one on the clip's first frame.
    const int tick = TrimBarX(s, 100) - 1;
    for (int x : {tick, tick + 30, tick + 60})
        EXPECT_EQ(scale.pixelColor(x, 2), QColor(Qt::black)) << x;
    EXPECT_EQ(scale.pixelColor(tick + 45, 2), QColor(Qt::white));
    // Grey outside the handles, white between them.
    EXPECT_EQ(scale.pixelColor(20, 10), QColor(185, 185, 185));
    EXPECT_EQ(scale.pixelColor(480, 10), QColor(185, 185, 185));
    EXPECT_EQ(scale.pixelColor(250, 10), QColor(Qt::white));

    // The strip at frame 120: cover zone, frozen zone, played part, red line.
    const int left = TrimBarStripLeft(s, TrimBarInX(s));
    const QImage strip = PaintClipStrip(s, QSize(TrimBarOutX(s) - left, 9), left, 120);
    EXPECT_EQ(strip.pixelColor(5, 1), QColor(146, 86, 46));     // frames 0-10: cover
    EXPECT_EQ(strip.pixelColor(14, 1), QColor(194, 114, 61));   // 10-15: frozen frame
    EXPECT_EQ(strip.pixelColor(21, 1), QColor(255, 128, 0));    // played
    EXPECT_EQ(strip.pixelColor(24, 1), QColor(Qt::red));        // frame 120 at 24 pixels
    EXPECT_EQ(strip.pixelColor(40, 1), QColor(Qt::white));
}
