// Window-free rules of the set-up window: the seek bar's click and the
// time-reference bar.
#include "analysis/PeriodGraph.h"
#include "setup/SetupRules.h"

#include <QImage>
#include <gtest/gtest.h>

TEST(SetupRules, SeekBarClickFrames)
{
    // Thumb 10 wide on a 214-pixel bar: p = (x - 7) x 100 / 200.
    const struct {
        int x, thumb, bar;
        qint64 frames;
        std::optional<qint64> expected;
    } cases[] = {
        {0, 10, 214, 1000, 1},              // left of the track: frame 1
        {6, 10, 214, 1000, 1},              // just below 0
        {7, 10, 214, 1000, std::nullopt},   // exactly 0: nothing
        {107, 10, 214, 1000, 500},          // half way
        {8, 10, 214, 1000, 5},              // 0.5 %
        {8, 10, 214, 100, 0},               // 0.5 of a frame: halves to even
        {9, 10, 214, 100, 1},               // 1.0
        {206, 10, 214, 1000, 995},          // 99.5 %: still the proportional rule
        {207, 10, 214, 1000, 999},          // 100 %: the last frame but one
        {213, 10, 214, 1000, 999},
        {50, 10, 14, 1000, std::nullopt},   // a bar no wider than thumb + 4
        {50, 10, 10, 1000, std::nullopt},
        {50, 10, 214, 0, std::nullopt},     // no frames
    };
    for (const auto &c : cases)
        EXPECT_EQ(SeekFrameForBarClick(c.x, c.thumb, c.bar, c.frames), c.expected)
            << "x " << c.x << " bar " << c.bar << " frames " << c.frames;
}

namespace {
const QRgb kGreen = qRgb(0x00, 0x80, 0x00);

// Columns of the flag row (y = 2) painted green.
QVector<int> greenColumns(const QImage &image)
{
    QVector<int> xs;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, 2) == kGreen)
            xs.append(x);
    return xs;
}
} // namespace

TEST(PeriodGraph, SetUpBarFlagsEveryMarkWhereItFalls)
{
    QImage image(333, 36, QImage::Format_RGB32);
    image.fill(Qt::red);
    PeriodGraphInput in;
    in.mode = 3;
    in.parentColor = Qt::white;
    in.frameCount = 1000;
    in.position = 100;
    in.marks[1] = 120;
    in.marks[2] = 480;
    in.marks[5] = 750;
    in.periods = in.marks;
    ASSERT_TRUE(PaintPeriodGraph(image, in));
    const QVector<int> green = greenColumns(image);
    for (qint64 mark : {120, 480, 750}) {
        const double x = double(mark) * image.width() / 1000;
        // The flag spans 3 pixels either side of its pole.
        int nearest = -1000;
        for (int g : green)
            if (std::abs(g - 3 - x) < std::abs(nearest - 3 - x))
                nearest = g;
        EXPECT_NEAR(nearest - 3, x, 1.0) << "mark " << mark;
        EXPECT_EQ(QColor(image.pixel(int(x + 0.5), 10)), QColor(Qt::black)) << "the flag's pole";
    }
    // Background in the panel's colour, the baseline a quarter up from the bottom.
    EXPECT_EQ(QColor(image.pixel(200, 12)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(200, 27)), QColor(191, 191, 191));
    // The first period as a bar; its played part (up to frame 100, before its
    // start) is not marked, so the bar's inside shows the background.
    EXPECT_EQ(QColor(image.pixel(100, 27)), QColor(Qt::white));
    in.position = 300;
    ASSERT_TRUE(PaintPeriodGraph(image, in));
    EXPECT_EQ(QColor(image.pixel(80, 27)), QColor(0x80, 0x80, 0x80)) << "played";
    EXPECT_EQ(QColor(image.pixel(120, 27)), QColor(Qt::white)) << "not played yet";
}

TEST(PeriodGraph, NothingWithoutFramesOrPosition)
{
    QImage image(100, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    PeriodGraphInput in;
    in.marks[1] = 10;
    in.frameCount = 0;
    EXPECT_FALSE(PaintPeriodGraph(image, in));
    in.frameCount = 100;
    in.position = -1;
    EXPECT_FALSE(PaintPeriodGraph(image, in));
    in.position = 0;
    in.mode = 2;
    EXPECT_FALSE(PaintPeriodGraph(image, in));
    EXPECT_EQ(image.pixel(50, 10), qRgb(255, 0, 0)) << "left untouched";
}
