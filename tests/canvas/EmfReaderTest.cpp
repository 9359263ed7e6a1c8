// The enhanced-metafile player, against pictures written with libuemf:
// sizes, shapes, pens, transforms, clipping, saved states, text, bitmaps,
// and damaged files.
#include "CanvasTestSupport.h"
#include "EmfTestSupport.h"
#include "pictures/EmfReader.h"

#include <QPainter>
#include <QtEndian>
#include <gtest/gtest.h>
#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {
const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(255, 255, 255), kBlack(0, 0, 0), kGreen(0, 255, 0);

U_RECTL Rect(int l, int t, int r, int b)
{
    return rectl_set(pointl_set(l, t), pointl_set(r, b));
}

QImage Render(const QByteArray &emf, QSize size = {100, 60})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_TRUE(PlayEmf(painter, QRectF(QPointF(0, 0), QSizeF(size)), emf));
    return image;
}

void Pen(EmfBuilder &emf, QColor c, int width)
{
    uint32_t pen = 0;
    emf.Add(createpen_set(&pen, emf.Handles(), logpen_set(U_PS_SOLID, point32_set(width, 0), colorref3_set(c.red(), c.green(), c.blue()))));
    emf.Add(selectobject_set(pen, emf.Handles()));
}

// A font of the given height (logical units) and escapement (tenths of a
// degree, counter-clockwise) selected, then the text at the point in black on
// a transparent background.
void Text(EmfBuilder &emf, int height, const char16_t *text, QPoint at, int escapement = 0)
{
    uint16_t face[U_LF_FACESIZE] = {};
    const char16_t name[] = u"DejaVu Sans";
    std::copy(std::begin(name), std::end(name), face);
    U_LOGFONT font = logfont_set(height, 0, escapement, escapement, U_FW_NORMAL, 0, 0, 0, U_ANSI_CHARSET, 0, 0, 0, 0, face);
    uint32_t ih = 0;
    emf.Add(extcreatefontindirectw_set(&ih, emf.Handles(), reinterpret_cast<const char *>(&font), nullptr));
    emf.Add(selectobject_set(ih, emf.Handles()));
    emf.Add(U_EMRSETBKMODE_set(U_TRANSPARENT));
    emf.Add(U_EMRSETTEXTCOLOR_set(colorref3_set(0, 0, 0)));
    const int count = int(std::char_traits<char16_t>::length(text));
    std::vector<uint32_t> advances(count, 34);
    char *emrtext = emrtext_set(pointl_set(at.x(), at.y()), count, 2, const_cast<char16_t *>(text), U_ETO_NONE, Rect(0, 0, 0, 0),
                                advances.data());
    emf.Add(U_EMREXTTEXTOUTW_set(Rect(at.x(), at.y(), at.x() + 140, at.y() + 60), U_GM_COMPATIBLE, 1, 1, reinterpret_cast<PU_EMRTEXT>(emrtext)));
    free(emrtext);
}

// A picture with every kind of record the player draws.
QByteArray RichEmf()
{
    EmfBuilder emf(100, 60);
    emf.FillRect({0, 0, 100, 60}, kBlue);
    Pen(emf, kRed, 2);
    const U_POINT16 tri[] = {point16_set(10, 10), point16_set(40, 10), point16_set(25, 40)};
    emf.Add(U_EMRPOLYGON16_set(Rect(10, 10, 40, 40), 3, tri));
    const U_POINTL line[] = {pointl_set(50, 5), pointl_set(95, 5), pointl_set(95, 55)};
    emf.Add(U_EMRPOLYLINE_set(Rect(50, 5, 95, 55), 3, line));
    emf.Add(U_EMRSAVEDC_set());
    emf.Add(U_EMRMODIFYWORLDTRANSFORM_set(xform_set(1, 0, 0, 1, 50, 20), U_MWT_LEFTMULTIPLY));
    emf.Add(U_EMRINTERSECTCLIPRECT_set(Rect(0, 0, 20, 20)));
    emf.FillRect({0, 0, 40, 40}, kGreen, true);
    emf.Add(U_EMRRESTOREDC_set(-1));
    emf.Add(U_EMRARC_set(Rect(60, 30, 90, 50), pointl_set(90, 40), pointl_set(60, 40)));
    return emf.Finish();
}
} // namespace

TEST(EmfReader, SizeShapesTransformsAndClipping)
{
    const QByteArray emf = RichEmf();
    ASSERT_TRUE(IsEmfData(emf));
    EXPECT_EQ(EmfPictureSize(emf), QSize(100, 60));
    const QImage image = Render(emf);
    EXPECT_TRUE(Near(image.pixel(5, 50), kBlue));    // the background fill
    EXPECT_TRUE(Near(image.pixel(25, 20), kBlue));   // the triangle: filled with the last brush (deleted: the blue stays selected)
    EXPECT_TRUE(Near(image.pixel(25, 10), kRed));    // its 2-wide red outline
    EXPECT_TRUE(Near(image.pixel(95, 30), kRed));    // the polyline
    EXPECT_TRUE(Near(image.pixel(60, 30), kGreen));  // the ellipse, moved by the transform and cut by the clip
    EXPECT_TRUE(Near(image.pixel(75, 25), kBlue));   // clipped away
    EXPECT_TRUE(Near(image.pixel(75, 30), kRed));    // the arc (upper half, counter-clockwise), unclipped again
    EXPECT_TRUE(Near(image.pixel(75, 50), kBlue));

    // Into a larger target, beneath the painter's own transform.
    QImage big(240, 140, QImage::Format_RGB32);
    big.fill(Qt::white);
    {
        QPainter painter(&big);
        painter.translate(20, 10);
        EXPECT_TRUE(PlayEmf(painter, QRectF(0, 0, 200, 120), emf));
    }
    EXPECT_TRUE(Near(big.pixel(15, 60), kWhite));
    EXPECT_TRUE(Near(big.pixel(30, 110), kBlue));
    EXPECT_TRUE(Near(big.pixel(20 + 120, 10 + 60), kGreen));
    EXPECT_EQ(RenderEmf(emf).size(), QSize(100, 60));

    // A clip rectangle wider than an int can hold on the device still lets
    // everything through, instead of wrapping into an empty clip.
    EmfBuilder wide(100, 60);
    wide.Add(U_EMRINTERSECTCLIPRECT_set(Rect(-2000000000, -2000000000, 2000000000, 2000000000)));
    wide.FillRect({0, 0, 100, 60}, kGreen);
    EXPECT_TRUE(Near(Render(wide.Finish()).pixel(50, 30), kGreen));
}

TEST(EmfReader, TextBitmapsAndMapping)
{
    EmfBuilder emf(120, 60);
    // Window (0, 0, 240, 120) onto the viewport (0, 0, 120, 60): half size.
    emf.Add(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    emf.Add(U_EMRSETWINDOWEXTEX_set(sizel_set(240, 120)));
    emf.Add(U_EMRSETVIEWPORTEXTEX_set(sizel_set(120, 60)));
    // A 2 × 2 bitmap, 32 bits, bottom-up: red row below, green row above.
    const quint32 pixels[] = {0x00FF0000, 0x00FF0000, 0x0000FF00, 0x0000FF00};
    U_BITMAPINFOHEADER header = bitmapinfoheader_set(2, 2, 1, 32, U_BI_RGB, sizeof(pixels), 0, 0, 0, 0);
    PU_BITMAPINFO bmi = bitmapinfo_set(header, nullptr);
    emf.Add(U_EMRSTRETCHDIBITS_set(Rect(0, 0, 80, 80), pointl_set(0, 0), pointl_set(80, 80), pointl_set(0, 0), pointl_set(2, 2),
                                   U_DIB_RGB_COLORS, U_SRCCOPY, bmi, sizeof(pixels), reinterpret_cast<char *>(const_cast<quint32 *>(pixels))));
    free(bmi);
    // Text: 40 units high (20 pixels), black, transparent.
    Text(emf, -40, u"MMMM", {100, 20});
    const QImage image = Render(emf.Finish(), {120, 60});
    EXPECT_TRUE(Near(image.pixel(10, 10), kGreen)); // the bitmap's upper row at half size
    EXPECT_TRUE(Near(image.pixel(30, 30), kRed));
    EXPECT_TRUE(Near(image.pixel(45, 30), kWhite));
    int dark = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 50; x < 110; ++x)
            dark += Near(image.pixel(x, y), kBlack, 90);
    EXPECT_GT(dark, 40);
}

// Text whose font and transform ask for glyphs far beyond the picture (a
// damaged file's): the record is skipped quickly, and the picture goes on.
TEST(EmfReader, TextTooLargeForThePictureIsSkipped)
{
    const struct {
        const char *what;
        int height;
        U_XFORM world;
        bool drawn;
    } cases[] = {
        // Glyphs of next to no area, which the font engine renders whole: a
        // stretch along one axis, and the same turned by 45 degrees.
        {"a font height stretched", -65296, xform_set(1000, 0, 0, 5e-10f, 0, 0), false},
        {"a font height stretched and turned", -65296, xform_set(700, 700, -5e-10f, 5e-10f, 0, 0), false},
        {"a font height alone", -65296, xform_set(1, 0, 0, 1, 0, 0), false},
        {"the most negative height", std::numeric_limits<int>::min(), xform_set(1, 0, 0, 1, 0, 0), false},
        {"a huge font shrunk to a readable size", std::numeric_limits<int>::max(), xform_set(2e-8f, 0, 0, 2e-8f, 0, 0), true},
        {"a transform beyond any float", -20, xform_set(3e38f, 3e38f, 3e38f, 3e38f, 0, 0), false},
        {"a transform that flattens the text", -20, xform_set(1, 0, 0, 0, 0, 0), false},
        {"text moved beyond any coordinate", -20, xform_set(1, 0, 0, 1, 3e37f, 3e37f), false},
        {"text at a readable size", -20, xform_set(1, 0, 0, 1, 0, 0), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EmfBuilder emf(100, 60);
        emf.Add(U_EMRSAVEDC_set());
        emf.Add(U_EMRSETWORLDTRANSFORM_set(c.world));
        Text(emf, c.height, u"MMMM", {0, 0});
        emf.Add(U_EMRRESTOREDC_set(-1));
        emf.FillRect({70, 40, 30, 20}, kGreen); // the record after the text
        const QImage image = Render(emf.Finish());
        EXPECT_TRUE(Near(image.pixel(85, 50), kGreen));
        int dark = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 70; ++x)
                dark += Near(image.pixel(x, y), kBlack, 90);
        EXPECT_EQ(dark > 0, c.drawn) << dark;
    }
}

// The font's escapement turns the text about its starting point, also at
// the ends of its range (a damaged file's INT_MIN has no negative int).
TEST(EmfReader, TextTurnedByItsEscapement)
{
    enum Quarter { UpLeft, UpRight, DownLeft, DownRight };
    const struct {
        int escapement;
        Quarter quarter; // where the letters fall around the starting point
    } cases[] = {
        {0, DownRight},
        {900, UpRight},                                  // a quarter turn counter-clockwise: upwards
        {-900, DownLeft},                                // clockwise: downwards
        {std::numeric_limits<int>::min(), DownLeft},     // 214748364.8 degrees clockwise: 84.8
        {std::numeric_limits<int>::max(), UpRight},      // 214748364.7 counter-clockwise: 84.7
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.escapement);
        EmfBuilder emf(120, 120);
        Text(emf, -16, u"MMMM", {60, 60}, c.escapement);
        emf.FillRect({100, 0, 20, 10}, kGreen); // the record after the text
        const QImage image = Render(emf.Finish(), {120, 120});
        EXPECT_TRUE(Near(image.pixel(110, 5), kGreen));
        int dark[4] = {};
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 100; ++x)
                if (Near(image.pixel(x, y), kBlack, 90))
                    ++dark[(y >= 60 ? 2 : 0) + (x >= 60 ? 1 : 0)];
        EXPECT_EQ(std::max_element(std::begin(dark), std::end(dark)) - std::begin(dark), c.quarter)
            << dark[0] << " " << dark[1] << " " << dark[2] << " " << dark[3];
        EXPECT_GT(dark[c.quarter], 40);
    }
}

TEST(EmfReader, DamagedPicturesEndCleanly)
{
    const QByteArray emf = RichEmf();
    // Every truncation: no header, or a picture that ends where the data does.
    for (qsizetype n = 0; n < emf.size(); n += 3) {
        const QByteArray cut = emf.left(n);
        QImage image(50, 30, QImage::Format_RGB32);
        QPainter painter(&image);
        QString error;
        const bool played = PlayEmf(painter, QRectF(0, 0, 50, 30), cut, &error);
        EXPECT_EQ(played, IsEmfData(cut)) << n;
        EXPECT_EQ(played, error.isEmpty()) << n;
    }
    // Random damage, including sizes and counts turned large.
    std::mt19937 random(1212);
    for (int round = 0; round < 1500; ++round) {
        QByteArray bytes = emf;
        for (int k = 0; k < 1 + int(random() % 5); ++k) {
            const qsizetype at = 88 + qsizetype(random() % quint32(bytes.size() - 88));
            if (random() % 2 && at + 4 <= bytes.size())
                qToLittleEndian<quint32>(quint32(random()), bytes.data() + at);
            else
                bytes[at] = char(random());
        }
        QImage image(50, 30, QImage::Format_RGB32);
        QPainter painter(&image);
        PlayEmf(painter, QRectF(0, 0, 50, 30), bytes);
    }
    // No enhanced metafile, or one without a size.
    QString error;
    EXPECT_TRUE(RenderEmf(QByteArray(100, '\0'), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(EmfPictureSize(EmfBuilder(0, 0).Finish()).isEmpty());

    // A frame wider than an int holds, on a device of 2^31 - 1 pixels per
    // millimetre: the size is held to its largest.
    QByteArray huge = EmfBuilder(100, 60).Finish();
    qToLittleEndian<qint32>(std::numeric_limits<qint32>::max(), huge.data() + 32); // frame right, bottom (0.01 mm)
    qToLittleEndian<qint32>(std::numeric_limits<qint32>::max(), huge.data() + 36);
    qToLittleEndian<qint32>(std::numeric_limits<qint32>::max(), huge.data() + 72); // device, in pixels
    qToLittleEndian<qint32>(std::numeric_limits<qint32>::max(), huge.data() + 76);
    qToLittleEndian<qint32>(1, huge.data() + 80); // ... and in millimetres
    qToLittleEndian<qint32>(1, huge.data() + 84);
    EXPECT_EQ(EmfPictureSize(huge), QSize(1 << 24, 1 << 24));
}
