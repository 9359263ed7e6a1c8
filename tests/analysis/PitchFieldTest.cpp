// The pitch picture of the analysis window's pitch view: its scale from the
// screen width, its size and pen by scale, and which markings each scale and
// look draws, checked on the pixels at the computed points.
#include "analysis/PitchField.h"
#include "formats/Colors.h"

#include <gtest/gtest.h>

TEST(PitchField, ScaleFollowsTheScreenWidth)
{
    struct Case {
        int width;
        double screen, afterResize;
    };
    const Case cases[] = {
        {1920, 1.1, 1.0}, {1680, 1.0, 0.9}, {1440, 0.9, 0.8}, {1280, 0.8, 0.7},
        {1428, 0.8, 0.7},   // 8.5 tenths: the half goes to the even tenth
        {1596, 1.0, 0.9},   // 9.5 tenths
        {2520, 1.5, 1.4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_DOUBLE_EQ(ScreenPitchScale(c.width), c.screen);
        EXPECT_DOUBLE_EQ(PitchScaleAfterResize(c.width), c.afterResize);
    }
}

namespace {
// Runs of the line colour through a pixel along a row.
int LineRunAt(const QImage &image, int x, int y, QRgb line)
{
    int left = x, right = x;
    while (left > 0 && image.pixel(left - 1, y) == line)
        --left;
    while (right + 1 < image.width() && image.pixel(right + 1, y) == line)
        ++right;
    return image.pixel(x, y) == line ? right - left + 1 : 0;
}

bool AnyPixelIn(const QImage &image, const QRect &box, QRgb colour)
{
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}
} // namespace

TEST(PitchField, MarkingsByScale)
{
    struct Case {
        double scale;
        int width, height, pen;
    };
    const Case cases[] = {
        {0.8, 290, 174, 1}, {0.9, 334, 195, 1}, {1.0, 378, 217, 1}, {1.5, 556, 326, 1}, {1.6, 600, 347, 2},
    };
    const QRgb line = QColor(Qt::white).rgb();
    const QRgb grass = QColor(0x00, 0x80, 0x00).rgb();
    const QRgb stripe = QColor(0x00, 0xAA, 0x00).rgb();
    const QRgb darkStripe = DarkenColor(QColor(0x00, 0xAA, 0x00), 5).rgb();
    const QRgb net = LightenColor(QColor(0x00, 0x80, 0x00), 30).rgb();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scale);
        const PitchGeometry p = PitchGeometryAt(c.scale);
        const QImage image = DrawPlayingField(c.scale, PitchLook::PlayingSystem);
        ASSERT_EQ(image.size(), QSize(c.width, c.height));
        EXPECT_EQ(p.penWidth, c.pen);
        const auto R = [&p](double units) { return p.R(units); };

        // Grass round the pitch, ten darker stripes alternating with plain ones.
        EXPECT_EQ(image.pixel(1, 1), grass);
        const int open = R(30);
        EXPECT_EQ(image.pixel(p.a + p.h / 2, open), darkStripe);
        EXPECT_EQ(image.pixel(p.a + p.h + p.h / 2, open), stripe);
        EXPECT_EQ(image.pixel(p.m - p.h / 2, open), stripe);
        // The halfway line is as wide as the pen.
        EXPECT_EQ(LineRunAt(image, p.l, open, line), c.pen);

        // Nets behind both goal lines from 0.9.
        const int netRow = R(96) + 2;
        const bool nets = c.scale >= 0.9;
        EXPECT_EQ(image.pixel(p.a - p.g / 2, netRow) == net, nets);
        EXPECT_EQ(image.pixel(p.m + p.g / 2, netRow) == net, nets);
        // Corner arcs inside the pitch from 0.9.
        const int C = R(3);
        EXPECT_EQ(AnyPixelIn(image, QRect(p.a + c.pen, p.y1 + c.pen, C, C), line), nets);
        // Penalty spots: one pixel below 0.9, a small disc from it.
        const int A = R(34), B = R(108);
        EXPECT_EQ(image.pixel(p.a + A - 1, B), line);
        EXPECT_EQ(image.pixel(p.a + A, B) == line, nets);
        EXPECT_EQ(image.pixel(p.m - A + 1, B), line);
        // The centre spot from 1.0: both sides of the halfway line.
        EXPECT_EQ(image.pixel(p.l - 1, B) == line && image.pixel(p.l + 1, B) == line, c.scale >= 1.0);
    }
}

TEST(PitchField, DrawingBoardHasNoStripesAndNetsInTheLineColour)
{
    const QRgb line = QColor(0x9A, 0xE4, 0x7E).rgb();
    const QRgb white = QColor(Qt::white).rgb();
    const PitchGeometry p = PitchGeometryAt(1.0);
    const QImage image = DrawPlayingField(1.0, PitchLook::DrawingBoard);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(image.pixel(p.a + i * p.h + p.h / 2, p.R(30)), white) << "stripe " << i;
    EXPECT_EQ(image.pixel(p.a - p.g / 2, p.R(96) + 2), line);
    EXPECT_EQ(image.pixel(p.l, p.R(30)), line);
    EXPECT_EQ(image.pixel(1, 1), white);
}

TEST(PitchField, ScalesWithoutAreaDrawNothing)
{
    EXPECT_TRUE(DrawPlayingField(0.0, PitchLook::PlayingSystem).isNull());
    EXPECT_TRUE(DrawPlayingField(-0.3, PitchLook::DrawingBoard).isNull());
    const QImage tiny = DrawPlayingField(0.1, PitchLook::PlayingSystem);
    EXPECT_EQ(tiny.size(), QSize(44, 22));
}
