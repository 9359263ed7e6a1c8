// The trim bar's scale and pictures without a window.
#include "options/ClipJobRecord.h"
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

TEST(TrimBarScale, TrimmingKeepsWhereTheOverlaysStartInTheClipProper)
{
    // A clip of in frame 20 and out frame 60 with 15 frames of cover and
    // frozen frame before it (5 to 19), trimmed to `in`..`out`; the same
    // window on the text and both images.
    struct Row {
        const char *what;
        qint64 in, out;
        qint64 from, to;
        qint64 keptFrom, keptTo;
    };
    const Row rows[] = {
        {"out trimmed: the clip proper's window starts on its first frame", 20, 50, 20, 60, 20, 50},
        {"in trimmed later: on the new first frame, never in the frozen frame", 27, 60, 20, 60, 27, 60},
        {"in moved earlier: still from the first frame", 12, 60, 20, 60, 12, 60},
        {"a window inside keeps its frames", 20, 50, 30, 40, 30, 40},
        {"a window cut by the out point ends on it", 20, 50, 30, 55, 30, 50},
        {"a window cut by the in point starts on it", 27, 60, 25, 40, 27, 40},
        {"the whole composed clip stays whole", 27, 50, 5, 60, 12, 50},
        {"a window on the frozen frame keeps its place there", 27, 60, 15, 19, 22, 26},
        {"a window left outside spans the clip proper", 20, 40, 45, 55, 20, 40},
        {"no window stays none", 27, 50, 0, 0, 0, 0},
    };
    for (const Row &r : rows) {
        QStringList record(kEditorRecordLines);
        record[ClipLine::InFrame] = QString::number(r.in);
        record[ClipLine::OutFrame] = QString::number(r.out);
        const int fromLines[] = {ClipLine::TextFrom, ClipLine::Image1From,
                                 ClipLine::Image1From + ClipLine::kImage2Offset};
        for (int line : fromLines) {
            record[line] = QString::number(r.from);
            record[line + 1] = QString::number(r.to);
        }
        KeepOverlayWindowsOnTrim(record, 20, 60, 15);
        for (int line : fromLines) {
            EXPECT_EQ(record[line].toLongLong(), r.keptFrom) << r.what << " line " << line;
            EXPECT_EQ(record[line + 1].toLongLong(), r.keptTo) << r.what << " line " << line;
        }
    }
}
