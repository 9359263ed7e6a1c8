// Button glyphs: one icon asked for in several colours and sizes comes in
// each colour and size asked, with the same shape in every colour.
#include "widgets/Glyphs.h"

#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {
// Every pixel that is mostly opaque has `colour` (within rounding of the
// premultiplied edges), and there is such a pixel.
bool OneColour(const QImage &image, QColor colour)
{
    bool any = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 128)
                continue;
            any = true;
            if (std::abs(c.red() - colour.red()) > 2 || std::abs(c.green() - colour.green()) > 2
                || std::abs(c.blue() - colour.blue()) > 2)
                return false;
        }
    return any;
}

QImage Alpha(const QImage &image)
{
    return image.convertToFormat(QImage::Format_Alpha8);
}
} // namespace

TEST(Glyphs, EachColourAndSizeAsked)
{
    const QColor red(0xC0, 0x10, 0x10), blue(0x10, 0x20, 0xC0);
    const QImage redSmall = Glyph(QStringLiteral("go-up"), QSize(16, 16), red).toImage();
    const QImage blueSmall = Glyph(QStringLiteral("go-up"), QSize(16, 16), blue).toImage();
    const QImage redLarge = Glyph(QStringLiteral("go-up"), QSize(22, 22), red).toImage();
    const QImage redAgain = Glyph(QStringLiteral("go-up"), QSize(16, 16), red).toImage();
    EXPECT_EQ(redSmall.size(), QSize(16, 16));
    EXPECT_EQ(redLarge.size(), QSize(22, 22));
    EXPECT_TRUE(OneColour(redSmall, red));
    EXPECT_TRUE(OneColour(blueSmall, blue)) << "the second colour is not the first one's picture";
    EXPECT_TRUE(OneColour(redLarge, red));
    EXPECT_EQ(Alpha(redSmall), Alpha(blueSmall)) << "one shape in every colour";
    EXPECT_EQ(redAgain, redSmall);

    const QImage missing = Glyph(QStringLiteral("no-such-icon"), QSize(16, 16), red).toImage();
    EXPECT_EQ(missing.size(), QSize(16, 16));
    QImage blank(16, 16, QImage::Format_Alpha8);
    blank.fill(0);
    EXPECT_EQ(Alpha(missing), blank) << "an icon the theme lacks is blank";
}
