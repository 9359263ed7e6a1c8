// The period bar under the video and the timeline's background, painted
// without a window, and the frame a click on the bar seeks to.
#include "analysis/PeriodGraph.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {
const QColor kGrey(0x80, 0x80, 0x80), kLime(0x80, 0xFF, 0x00);

QColor At(const QImage &image, int x, int y)
{
    return QColor(image.pixel(x, y));
}
} // namespace

TEST(PeriodGraph, VideoBarPlayedPartUpToThePosition)
{
    QImage image(1000, 8, QImage::Format_RGB32);
    PeriodGraphInput in;
    in.mode = 0;
    in.parentColor = QColor(0x20, 0x20, 0x20);
    in.frameCount = 1000;
    in.periods[1] = 100;   // first half 100..400, second 500..900
    in.periods[2] = 400;
    in.periods[3] = 500;
    in.periods[4] = 900;
    in.position = 600;
    ASSERT_TRUE(PaintPeriodGraph(image, in));
    const int y = 4;
    EXPECT_EQ(At(image, 50, 1), in.parentColor);
    EXPECT_EQ(At(image, 50, y), QColor(Qt::black)) << "baseline between periods";
    EXPECT_EQ(At(image, 250, y), kLime) << "first half played";
    EXPECT_EQ(At(image, 550, y), kLime) << "second half up to the position";
    EXPECT_EQ(At(image, 600, y), kLime) << "the position's own pixel";
    EXPECT_EQ(At(image, 602, y), kGrey) << "not played yet";
    EXPECT_EQ(At(image, 950, y), QColor(Qt::black));

    // No periods: a grey bar outlined black over the whole width, lime to the position.
    in.periods = {};
    ASSERT_TRUE(PaintPeriodGraph(image, in));
    EXPECT_EQ(At(image, 300, y), kLime);
    EXPECT_EQ(At(image, 700, y), kGrey);
    EXPECT_EQ(At(image, 700, y - 2), QColor(Qt::black));
    EXPECT_EQ(At(image, 700, y + 2), QColor(Qt::black));
}

TEST(PeriodGraph, TimelineSheetIconsStackAwayFromTheLine)
{
    QImage red(10, 10, QImage::Format_RGB32), blue(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    QImage image(1000, 140, QImage::Format_RGB32);
    PeriodGraphInput in;
    in.mode = 1;
    in.parentColor = Qt::white;
    in.frameCount = 1000;
    in.periods[1] = 100;
    in.periods[2] = 900;
    in.sheetShown = true;
    // Team A twice closer than an icon's width, team B once, one of neither.
    in.sheetIcons = {{200, red, 1}, {205, red, 1}, {600, blue, 2}, {800, red, 0}};
    ASSERT_TRUE(PaintPeriodGraph(image, in));
    const int h = 140, g = h / 2 - h / 8;   // 53: the first team-A icon's bottom edge
    EXPECT_EQ(At(image, 200, g - 5), QColor(Qt::red)) << "first icon just above its line";
    EXPECT_EQ(At(image, 205, g - 10 - 5), QColor(Qt::red)) << "the second stacks one icon higher";
    EXPECT_EQ(At(image, 600, h / 2 + h / 8 + 5), QColor(Qt::blue)) << "team B below the line";
    EXPECT_NE(At(image, 800, g - 5), QColor(Qt::red)) << "neither team: not drawn";
    EXPECT_EQ(At(image, 500, h / 2 + 1), QColor(0xE2, 0xE2, 0xE2)) << "periods filled while the sheet shows";

    in.sheetShown = false;
    ASSERT_TRUE(PaintPeriodGraph(image, in));
    EXPECT_EQ(At(image, 200, g - 5), QColor(Qt::white)) << "no icons without the sheet";
    EXPECT_EQ(At(image, 500, h / 2 + 1), QColor(Qt::white));
}

TEST(PeriodGraph, ClickOnTheBar)
{
    const struct {
        int x, width;
        qint64 frames, expected;
    } cases[] = {
        {0, 200, 1000, -1},     // exactly the left end: no seek
        {-3, 200, 1000, 1},     // left of the bar
        {200, 200, 1000, 999},  // at the right end: the last frame but one
        {250, 200, 1000, 999},
        {50, 200, 1000, 250},
        {1, 200, 100, 0},       // half a frame: halves to even
        {50, 200, 0, -1},       // no frames
    };
    for (const auto &c : cases)
        EXPECT_EQ(PeriodBarClickFrame(c.x, c.width, c.frames), c.expected) << c.x << " / " << c.width;
}

TEST(PeriodGraph, TimelinePositionLine)
{
    const struct {
        int mode;
        qint64 position, frames;
        int markerLeft, markerWidth, stripWidth;
        double expected;   // -1: no line
    } cases[] = {
        {1, 250, 1000, 0, 0, 0, 25},       // the player's position
        {1, 250, 0, 0, 0, 0, -1},          // no frames
        {2, 0, 1000, 80, 40, 200, 50},     // the seek marker: left / (strip - marker)
        {2, 0, 1000, 0, 40, 200, 0},
        {2, 0, 1000, 170, 40, 200, 100},   // its right edge past the strip
        {2, 0, 1000, 0, 40, 0, -1},        // a strip of no width
        {7, 0, 1000, 0, 0, 0, 100},        // any other mode: the right end
    };
    for (const auto &c : cases) {
        const std::optional<double> p =
            TimelineMarkerPercent(c.mode, c.position, c.frames, c.markerLeft, c.markerWidth, c.stripWidth);
        EXPECT_EQ(p.value_or(-1), c.expected) << c.mode << " " << c.markerLeft;
    }
    EXPECT_EQ(TimelineMarkerLeft(25, 400, 58, 1000), 158);
    EXPECT_EQ(TimelineMarkerLeft(100, 400, 58, 400), 397) << "held to the panel's width - 3";
    EXPECT_EQ(TimelineMarkerLeft(12.5, 4, 0, 100), 0) << "halves to even";
}

TEST(PeriodGraph, TimelinePictureName)
{
    EXPECT_EQ(TimelinePictureName("/m/crono"), "/m/crono.jpg");
    EXPECT_EQ(TimelinePictureName("/m/crono.jpg"), "/m/crono.jpg");
    EXPECT_EQ(TimelinePictureName("/m/crono.JPG"), "/m/crono.JPG.jpg");
    EXPECT_EQ(TimelinePictureName("/m/crono.jpeg"), "/m/crono.jpeg.jpg");
}
