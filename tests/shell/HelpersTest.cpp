/*
 * Exercises the helpers for colours, number and date texts, pictures, icons and file dates against
 * values worked out by hand. Cases with many inputs run from small tables, while the picture tests
 * build their own input: striped images, and metafiles written word by word so that the place and
 * colour of what gets drawn are known in advance. Those bytes go through the decoders directly or
 * by way of a temporary folder, and single pixels of the result are then compared. Lossy JPEG
 * results are checked within a tolerance, lossless ones exactly.
 */
#include "TestSupport.h"
#include "formats/Colors.h"
#include "app/ErrorLog.h"
#include "formats/Formats.h"
#include "widgets/PictureControls.h"
#include "pictures/Pictures.h"
#include "pictures/ProceduralIcons.h"
#include "platform/SystemHelpers.h"
#include "pictures/WmfReader.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Colors, ShadesAndLightness)
{
    // The amount to change is what gets rounded, not the result: 255 x 50 / 100 = 127.5 becomes
    // 128, so white darkens to 255 - 128 = 127 while black lightens to 0 + 128 = 128.
    EXPECT_EQ(DarkenColor(Qt::white, 50), QColor(127, 127, 127));
    EXPECT_EQ(LightenColor(Qt::black, 50), QColor(128, 128, 128));
    EXPECT_EQ(DarkenColor(QColor(12, 200, 77), 0), QColor(12, 200, 77));
    EXPECT_EQ(LightenColor(QColor(12, 200, 77), 100), QColor(Qt::white));
    EXPECT_EQ(DarkenColor(QColor(12, 200, 77), 100), QColor(Qt::black));
    // 30 x 35 / 100 = 10.5 rounds away from zero.
    EXPECT_EQ(DarkenColor(QColor(30, 30, 30), 35), QColor(19, 19, 19));

    // Halves round away from zero on both sides, whichever operand carries the sign: 5 x 1 / 2 =
    // 2.5 gives 3 and 5 x -1 / 2 gives -3. A zero divisor gives 0, and 255 x 35 / 100 = 89.25
    // rounds down to 89.
    struct Case { int a, b, c, expected; };
    for (const Case &m : {Case{1, 50, 100, 1}, Case{-1, 50, 100, -1}, Case{3, 50, 100, 2}, Case{5, 1, 2, 3},
                          Case{-5, 1, 2, -3}, Case{5, -1, 2, -3}, Case{7, 3, 0, 0}, Case{255, 35, 100, 89}})
        EXPECT_EQ(MulDiv(m.a, m.b, m.c), m.expected) << m.a << "*" << m.b << "/" << m.c;

    // 2R + 5G + B: 1023 is dark, 1024 light.
    EXPECT_FALSE(IsLightColor(QColor(0, 204, 3)));
    EXPECT_TRUE(IsLightColor(QColor(0, 204, 4)));
    // By the same sum yellow weighs 2 x 255 + 5 x 255 = 1785, light enough for black text, and
    // dark blue only 128, which takes white.
    EXPECT_EQ(TextColorOn(Qt::yellow), QColor(Qt::black));
    EXPECT_EQ(TextColorOn(Qt::darkBlue), QColor(Qt::white));
}

TEST(Colors, TextCodec)
{
    // `value` holds blue, green and red from the high byte down, with 0xFF on top for the system
    // colours. `written` is the form that goes back out: a name wins over digits when one exists,
    // so $FFFFFF returns as clWhite, and hex digits come out in capitals. The decimal -16777201 is
    // 0xFF00000F as a signed 32-bit number.
    struct Case { const char *text; ColorValue value; const char *written; };
    const Case cases[] = {
        {"clWhite", 0xFFFFFF, "clWhite"},
        {"clwhite", 0xFFFFFF, "clWhite"},
        {"clRed", 0x0000FF, "clRed"},
        {"clSkyBlue", 0xF0CAA6, "clSkyBlue"},
        {"clBtnFace", 0xFF00000F, "clBtnFace"},
        {"clMenuBar", 0xFF00001E, "clMenuBar"},
        {"clNone", 0x1FFFFFFF, "clNone"},
        {"$00336699", 0x336699, "$00336699"},
        {"$00f4a500", 0xF4A500, "$00F4A500"},
        {"$FFFFFF", 0xFFFFFF, "clWhite"},
        {"-16777201", 0xFF00000F, "clBtnFace"},
        {"255", 0x0000FF, "clRed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ColorValue> v = TextToColor(QString::fromLatin1(c.text));
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(*v, c.value);
        EXPECT_EQ(ColorToText(*v), QLatin1String(c.written));
        // Reading back what was written must give the same value, even where the text itself
        // changed form.
        EXPECT_EQ(TextToColor(ColorToText(*v)), v);
    }
    // Refused are the empty text, unknown names, digits that are not hexadecimal and a number of
    // ten hex digits, which does not fit in 32 bits.
    for (const char *bad : {"", "clFoo", "$GG0000", "$1234567890", "rojo"})
        EXPECT_FALSE(TextToColor(QString::fromLatin1(bad)).has_value()) << bad;

    // Red sits in the lowest byte, so 0x0000FF is red and not blue. A system colour is looked up
    // instead of split into bytes: 0xFF00000F gives the grey 240, not a red of 15.
    EXPECT_EQ(ColorValueToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColorValueToQColor(0xFF00000F), QColor(240, 240, 240));
    EXPECT_EQ(TextToQColor(u"$00F4A500"), QColor(0x00, 0xA5, 0xF4));
    EXPECT_EQ(TextToQColor(u"nada", Qt::gray), QColor(Qt::gray));
    // The way back swaps the bytes again: red 0x33, green 0x66, blue 0x99 is written with blue
    // first.
    EXPECT_EQ(QColorToText(QColor(0x33, 0x66, 0x99)), "$00996633");
    EXPECT_EQ(QColorToText(Qt::white), "clWhite");
}

TEST(Formats, NumbersDatesAndClockTexts)
{
    // Frame rates carry eleven decimals after a comma, even when they are whole numbers.
    EXPECT_EQ(FormatFrameRate(25), "25,00000000000");
    EXPECT_EQ(FormatFrameRate(30000.0 / 1001), "29,97002997003");
    EXPECT_EQ(FormatNumber(1234567.891, 2, true), "1.234.567,89");
    EXPECT_EQ(FormatNumber(-1234.5, 1, true), "-1.234,5");
    // A negative number that rounds to zero loses its minus sign.
    EXPECT_EQ(FormatNumber(-0.001, 2), "0,00");
    EXPECT_EQ(FormatNumber(7, 0), "7");
    EXPECT_EQ(FormatInteger(-1234567, true), "-1.234.567");
    EXPECT_EQ(FormatInteger(999, true), "999");

    // With a comma present the point separates thousands; without one, as in 29.97, it is the
    // decimal mark. Spaces around the number are ignored.
    EXPECT_EQ(ParseNumber(u"25,00000000000"), 25.0);
    EXPECT_EQ(ParseNumber(u"1.234,5"), 1234.5);
    EXPECT_EQ(ParseNumber(u" 29.97 "), 29.97);
    // The text keeps only eleven decimals, so the value read back is the rounded one and not
    // exactly 30000 / 1001.
    EXPECT_EQ(ParseNumber(FormatFrameRate(30000.0 / 1001)).value_or(0), 29.97002997003);
    EXPECT_FALSE(ParseNumber(u"abc").has_value());
    EXPECT_FALSE(ParseNumber(u"").has_value());

    EXPECT_EQ(FormatDate(QDate(2026, 8, 1)), "01/08/2026");
    EXPECT_EQ(ParseDate(u"1/8/2026"), QDate(2026, 8, 1));
    EXPECT_EQ(ParseDate(u"01/08/2026"), QDate(2026, 8, 1));
    // A day the month does not have, the year-first order and a two-digit year all give an invalid
    // date instead of a guess.
    EXPECT_FALSE(ParseDate(u"31/02/2026").isValid());
    EXPECT_FALSE(ParseDate(u"2026-08-01").isValid());
    EXPECT_FALSE(ParseDate(u"01/08/26").isValid());
    EXPECT_EQ(FormatTime(QTime(7, 5, 9)), "07:05:09");
    EXPECT_EQ(ParseTime(u"7:05"), QTime(7, 5));
    EXPECT_FALSE(ParseTime(u"25:00:00").isValid());
    EXPECT_EQ(FormatDateTime(QDateTime(QDate(2026, 12, 12), QTime(13, 5, 0))), "12/12/2026 13:05:00");

    // 3725 seconds are 1 h 2 min 5 s. Style 0 pads the hour with a zero, style 1 with a space, and
    // style 2 leaves the hour out altogether. Hours do not wrap at a day (360000 s is 100 h), and
    // an unknown style gives an empty text.
    EXPECT_EQ(SecondsToClockText(3725, 0), "01:02:05");
    EXPECT_EQ(SecondsToClockText(3725, 1), " 1:02:05");
    EXPECT_EQ(SecondsToClockText(3725, 2), "02:05");
    EXPECT_EQ(SecondsToClockText(360000, 0), "100:00:00");
    EXPECT_EQ(SecondsToClockText(59, 3), "");
}

TEST(Pictures, FittingArithmetic)
{
    // A picture that fits keeps its size and is centred: (200 - 100) / 2 = 50 from the left. One
    // that does not is scaled to leave a pixel free at both ends of the limiting side, hence 198
    // in a panel of 200. The other side follows from the proportion: 800 x 600 in 200 x 100
    // becomes 98 high and 98 x 800 / 600 = 130.67, cut to 130, wide.
    struct Case { QSize picture, panel; QRect expected; };
    const Case cases[] = {
        {{100, 50}, {200, 200}, {50, 75, 100, 50}},    // smaller: own size, centred
        {{400, 100}, {200, 200}, {1, 75, 198, 50}},    // wide: 49.5 rounds to the even 50
        {{396, 97}, {200, 200}, {1, 76, 198, 48}},     // 48.5 rounds to the even 48
        {{50, 400}, {200, 200}, {88, 1, 24, 198}},     // tall: width truncated
        {{800, 600}, {200, 100}, {35, 1, 130, 98}},    // larger both ways, panel wider
        {{600, 800}, {100, 200}, {1, 35, 98, 130}},    // larger both ways, panel taller
        {{199, 199}, {200, 200}, {1, 1, 199, 199}},    // on the edge: own size
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 in %3x%4").arg(c.picture.width()).arg(c.picture.height())
                         .arg(c.panel.width()).arg(c.panel.height()).toStdString());
        const std::optional<QRect> r = FitImageRect(c.picture, c.panel);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, c.expected);
    }
    // A picture without width has no proportion to keep, so there is no rectangle at all.
    EXPECT_FALSE(FitImageRect({0, 10}, {100, 100}).has_value());

    // The first number is the picture's width, the second the control's. Only a picture larger
    // than a small control is smoothed: 300 into 64 is, but a control of 80, a picture of 500 or
    // one narrower than its control is not.
    EXPECT_TRUE(ShouldSmoothPicture(300, 64));
    EXPECT_FALSE(ShouldSmoothPicture(300, 400));
    EXPECT_FALSE(ShouldSmoothPicture(500, 64));
    EXPECT_FALSE(ShouldSmoothPicture(60, 64));
    EXPECT_FALSE(ShouldSmoothPicture(300, 80));
}

TEST(Pictures, BoxBlur)
{
    QImage src(4, 3, QImage::Format_RGB32);
    // Red differs in every pixel, green only by column and blue only by row, so a window that is
    // shifted or has the wrong size changes at least one channel.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            src.setPixel(x, y, qRgb(10 * (x + 4 * y), 255 - x, y));
    const QImage out = BoxBlur3x3(src);
    ASSERT_EQ(out.size(), src.size());
    // Pixel (1, 1): red 10 x (0+1+2+4+5+6+8+9+10) / 9 = 50; green (255+254+253) x 3 / 9 = 254.
    EXPECT_EQ(out.pixel(1, 1), qRgb(50, 254, 1));
    // One pixel to the right: red 10 x (1+2+3+5+6+7+9+10+11) / 9 = 60, green 255 - 2 = 253.
    EXPECT_EQ(out.pixel(2, 1), qRgb(60, 253, 1));
    // The border keeps the source.
    for (QPoint p : {QPoint(0, 0), QPoint(3, 1), QPoint(2, 2)})
        EXPECT_EQ(out.pixel(p), src.pixel(p));
    // Two pixels high: nothing to average.
    const QImage thin = src.copy(0, 0, 4, 2);
    EXPECT_EQ(BoxBlur3x3(thin), thin.convertToFormat(QImage::Format_RGB32));

    // A crest on a transparent ground stays on it: never a black square.
    QImage crest(6, 6, QImage::Format_ARGB32);
    crest.fill(Qt::transparent);
    // The one opaque pixel lies outside the window of (1, 1), which covers 0 to 2, but inside that
    // of (3, 3), where it is one of nine: alpha 255 / 9 = 28. Red must still read 255 there, so
    // colours have to be weighted by their alpha; a plain average would mix in the black of the
    // transparent neighbours.
    crest.setPixelColor(3, 3, Qt::red);
    const QImage blurred = BoxBlur3x3(crest).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(blurred.pixel(1, 1)), 0);
    EXPECT_EQ(qAlpha(blurred.pixel(3, 3)), 255 / 9);
    EXPECT_EQ(QColor(blurred.pixel(3, 3)).red(), 255) << "what shows keeps its colour";
    EXPECT_EQ(qGreen(blurred.pixel(3, 3)), 0);
}

namespace {

// Vertical stripes: a blur changes every inner pixel.
QImage Stripes(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // Columns 0 to 3 are dark blue, 4 to 7 white, and so on. Tests that sample x = 1 and x = 5
    // rely on this to land inside a stripe and not on its edge.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            image.setPixel(x, y, (x / 4) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 128));
    return image;
}

// A small placeable metafile: a red brush, a blue pen and a rectangle.
QByteArray SampleWmf()
{
    QByteArray body;
    // Metafiles are made of 16-bit words with the low byte first.
    auto w16 = [&body](int v) { body.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    // A record starts with its length in words, counting its own three header words: two for the
    // length, low word first, and one for the function. Window origin with two parameters is
    // therefore 5 words long.
    auto record = [&](int function, std::initializer_list<int> params) {
        const int words = 3 + int(params.size());
        w16(words & 0xFFFF);
        w16(words >> 16);
        w16(function);
        for (int p : params)
            w16(p);
    };
    // Header: type 1, 9 words, version 0x300, size, 2 objects, max record, 0.
    for (int v : {1, 9, 0x300, 0, 0, 2, 0, 0, 0})
        w16(v);
    record(0x020B, {0, 0});                     // window origin 0, 0
    record(0x020C, {100, 200});                 // window extent 200 x 100
    record(0x02FC, {0, 0x00FF, 0x0000, 0});     // solid brush, COLORREF 0x000000FF (red)
    record(0x02FA, {0, 1, 0, 0x0000, 0x00FF});  // solid pen 1 wide, COLORREF 0x00FF0000 (blue)
    // Objects are chosen by the order they were created in: 0 is the brush, 1 the pen. Both must
    // be selected before the rectangle, which is drawn with whatever is current.
    record(0x012D, {0});
    record(0x012D, {1});
    record(0x041B, {90, 190, 10, 10});          // rectangle: bottom, right, top, left
    // A 2 x 2 green bitmap stretched to 20 x 20 at (150, 20).
    QByteArray dib;
    auto d32 = [&dib](quint32 v) { for (int i = 0; i < 4; ++i) dib.append(char(v >> (8 * i))); };
    // The 40-byte bitmap header: 2 x 2 pixels, then one plane and 24 bits per pixel packed into a
    // single value, low word first.
    for (quint32 v : {40u, 2u, 2u, 0x00180001u, 0u, 0u, 0u, 0u, 0u, 0u})
        d32(v);
    // Rows of a bitmap are padded to a multiple of four bytes: two pixels of three bytes and two
    // bytes of filling make 8.
    for (int row = 0; row < 2; ++row)
        dib.append(QByteArray::fromHex("00FF0000FF000000"));
    // Parameters stand in reverse of the usual call: the copy operation 0x00CC0020 (low word
    // first), colour use, source height and width, source y and x, then target height, width, y
    // and x.
    std::vector<int> params = {0x0020, 0x00CC, 0, 2, 2, 0, 0, 20, 20, 20, 150};
    for (int i = 0; i < dib.size(); i += 2)
        params.push_back(quint8(dib[i]) | (quint8(dib[i + 1]) << 8));
    // Written out by hand because `record` takes a fixed list, while this one has a length known
    // only at run time: 3 + 11 + 28 words of bitmap = 42.
    w16(3 + int(params.size()));
    w16(0);
    w16(0x0F43);
    for (int v : params)
        w16(v);
    // A record with function 0 and no parameters ends the metafile.
    record(0, {});
    QByteArray file;
    auto f16 = [&file](int v) { file.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    // The key 0x9AC6CDD7 that marks a placeable metafile, low word first. With the nine words
    // after it the header takes 22 bytes; its last word, the checksum, stays 0 and the picture is
    // still expected to be read.
    f16(0xCDD7);
    f16(0x9AC6);
    for (int v : {0, 0, 0, 200, 100, 96, 0, 0, 0})   // bounds 200 x 100 at 96 units per inch
        f16(v);
    return file + body;
}

} // namespace

TEST(Pictures, ReadsEachKind)
{
    TempProgramFolder home;
    const QImage stripes = Stripes(40, 30);
    ASSERT_TRUE(stripes.save(home.File("a.bmp"), "BMP"));
    ASSERT_TRUE(stripes.save(home.File("a.jpg"), "JPG", 95));
    // The icon is cut 32 x 32 from an image only 30 high; `copy` fills the two rows beyond the
    // bottom.
    ASSERT_TRUE(stripes.copy(0, 0, 32, 32).save(home.File("a.ico"), "ICO"));
    // JPEG data under a .bmp name: the reader has to go by the content, not the extension.
    ASSERT_TRUE(stripes.save(home.File("jpeg-named.bmp"), "JPG"));
    {
        QFile f(home.File("a.wmf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(SampleWmf());
    }

    QString error;
    EXPECT_EQ(ReadPictureFile(home.File("a.bmp"), &error).convertToFormat(QImage::Format_RGB32), stripes);
    const QImage jpg = ReadPictureFile(home.File("a.jpg"), &error);
    ASSERT_EQ(jpg.size(), stripes.size()) << error.toStdString();
    // (1, 1) is in a dark blue stripe and (5, 1) in a white one. JPEG is lossy, so only closeness
    // is asked.
    EXPECT_LT(qAbs(qBlue(jpg.pixel(1, 1)) - 128), 12);
    EXPECT_GT(qRed(jpg.pixel(5, 1)), 230);
    EXPECT_EQ(ReadPictureFile(home.File("a.ico")).size(), QSize(32, 32));
    EXPECT_EQ(ReadPictureFile(home.File("jpeg-named.bmp")).size(), stripes.size());

    const QImage wmf = ReadPictureFile(home.File("a.wmf"), &error);
    // At 96 units per inch one unit becomes one pixel. The points below hit the rectangle's inside
    // (brush), its top edge at y = 10 (pen), the untouched transparent ground and the middle of
    // the stretched bitmap.
    ASSERT_EQ(wmf.size(), QSize(200, 100)) << error.toStdString();
    EXPECT_EQ(wmf.pixelColor(100, 50), QColor(Qt::red));
    EXPECT_EQ(wmf.pixelColor(100, 10), QColor(Qt::blue));
    EXPECT_EQ(wmf.pixelColor(5, 5).alpha(), 0);
    EXPECT_EQ(wmf.pixelColor(160, 30), QColor(Qt::green));
    // A metafile cut short still draws what it holds; garbage is refused.
    EXPECT_FALSE(RenderWmf(SampleWmf().left(60)).isNull());
    EXPECT_TRUE(RenderWmf(QByteArray(64, 'x'), &error).isNull());

    {
        QFile f(home.File("broken.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Forty bytes keep the start of a real JPEG but no picture data, so the type is recognised
        // and decoding fails.
        f.write(ReadAll(home.File("a.jpg")).left(40));
    }
    EXPECT_TRUE(ReadPictureFile(home.File("broken.jpg"), &error).isNull());
    EXPECT_TRUE(error.contains("broken.jpg"));
    EXPECT_TRUE(ReadPictureFile(home.File("missing.jpg"), &error).isNull());
}

TEST(Pictures, DamagedMetafilesAreSafe)
{
    // Random damage to the records (the picture size stays): every object
    // index, count and length is checked against the file, so nothing is
    // read outside it (the address-sanitizer build makes that visible).
    const QByteArray good = SampleWmf();
    // 22 bytes of placeable header and 18 of metafile header are left alone. The bounds in them
    // give the picture size, which is why 200 x 100 can be expected in every round.
    const int recordsStart = 22 + 18;
    // A fixed seed repeats the same damage on every run, so a failing round can be reproduced.
    QRandomGenerator rng(2024);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bad = good;
        const int changes = 1 + int(rng.bounded(6));
        for (int c = 0; c < changes; ++c)
            bad[recordsStart + int(rng.bounded(bad.size() - recordsStart))] = char(rng.bounded(256));
        // Every third round also cuts the file at a random point, possibly right after the
        // headers, leaving no records at all.
        if (round % 3 == 0)
            bad.truncate(recordsStart + int(rng.bounded(bad.size() - recordsStart)));
        const QImage image = RenderWmf(bad);
        ASSERT_EQ(image.size(), QSize(200, 100));
    }
}

namespace {

// A plain (not placeable) metafile of 100 x 100 units with these records.
QByteArray MetafileOf(const std::function<void(const std::function<void(int, std::initializer_list<int>)> &)> &records)
{
    // With no placeable header in front, the window extent set below is what gives the picture its
    // 100 x 100 size. The caller's records come after it and before the closing record, which is
    // added here.
    QByteArray body;
    auto w16 = [&body](int v) { body.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    auto record = [&](int function, std::initializer_list<int> params) {
        w16(3 + int(params.size()));
        w16(0);
        w16(function);
        for (int p : params)
            w16(p);
    };
    // The declared count of 4 is deliberately no limit: one test creates far more objects than
    // that.
    for (int v : {1, 9, 0x300, 0, 0, 4, 0, 0, 0})   // header: 4 objects declared
        w16(v);
    record(0x020B, {0, 0});
    record(0x020C, {100, 100});
    records(record);
    record(0, {});
    return body;
}

// Solid pen 3 wide of the colour 0x00BBGGRR.
void Pen(const std::function<void(int, std::initializer_list<int>)> &record, quint32 rgb)
{
    // The colour is split into two words, low one first: 0x00BBGGRR gives 0xGGRR and then 0x00BB.
    // At 3 units wide, the line covers the row the tests sample.
    record(0x02FA, {0, 3, 0, int(rgb & 0xFFFF), int(rgb >> 16)});
}

// Draws from x = 10 to x = 90 with the pen selected last, so the colour found at x = 50 tells
// which pen a slot held.
void HorizontalLine(const std::function<void(int, std::initializer_list<int>)> &record, int y)
{
    record(0x0214, {y, 10});   // MoveTo y, x
    record(0x0213, {y, 90});   // LineTo y, x
}

QByteArray JpegBytes(int width, int height)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Stripes(width, height).save(&buffer, "JPG", 90);
    return bytes;
}

} // namespace

// New objects take the lowest free slot, however many the file makes, and
// the table stops at what the format can count.
TEST(Pictures, MetafileObjectSlots)
{
    const QByteArray reuse = MetafileOf([](const auto &record) {
        Pen(record, 0x0000FF);   // slot 0 red
        Pen(record, 0x00FF00);   // slot 1 green
        Pen(record, 0xFF0000);   // slot 2 blue
        record(0x01F0, {1});     // delete slot 1
        // If the second deletion counted slot 1 as free once more, magenta would land there too
        // and replace the yellow.
        record(0x01F0, {1});     // twice: nothing more
        Pen(record, 0x00FFFF);   // yellow takes slot 1
        Pen(record, 0xFF00FF);   // magenta: slot 3
        // Were new pens simply added at the end, slot 1 would be empty here and slot 3 would not
        // exist.
        record(0x012D, {1});
        HorizontalLine(record, 20);
        record(0x012D, {3});
        HorizontalLine(record, 40);
    });
    QImage image = RenderWmf(reuse);
    ASSERT_EQ(image.size(), QSize(100, 100));
    EXPECT_EQ(image.pixelColor(50, 20), QColor(Qt::yellow));
    EXPECT_EQ(image.pixelColor(50, 40), QColor(Qt::magenta));

    // 70000 pens, past the 65535 slots the format can count: the table
    // stops growing there, and the pens made once it is full are not made.
    const QByteArray many = MetafileOf([](const auto &record) {
        for (int i = 0; i < 70000; ++i)
            Pen(record, i == 40000 ? 0x00FF00 : i == 69000 ? 0x0000FF : 0x808080);
        // 40000 is above 32767, so the index must be read as an unsigned word; as a signed one it
        // would be negative.
        record(0x012D, {40000});
        HorizontalLine(record, 60);
        // Slots count from 0, so 65534 is the last of the 65535 and keeps the grey pen that filled
        // it.
        record(0x012D, {65534});
        HorizontalLine(record, 80);
    });
    image = RenderWmf(many);
    ASSERT_EQ(image.size(), QSize(100, 100));
    EXPECT_EQ(image.pixelColor(50, 60), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(50, 80), QColor(128, 128, 128)) << "the blue pen came after the table was full";
}

// A header declaring a huge picture is refused at once; a file cut short
// stops at its end instead of being made up to its declared size.
TEST(Pictures, JpegSizeLimitAndTruncation)
{
    TempProgramFolder home;
    const QByteArray good = JpegBytes(64, 48);
    QByteArray huge = good;
    // FF C0 opens the frame header of a baseline JPEG. Two bytes of marker, two of length and one
    // of precision come before the height, which puts it at offset 5 and the width at 7, both high
    // byte first.
    const qsizetype sof = huge.indexOf("\xFF\xC0");
    // Without the marker `indexOf` gives -1 and the writes below would hit the wrong bytes.
    ASSERT_GT(sof, 0);
    huge[sof + 5] = char(20000 >> 8);   // height
    huge[sof + 6] = char(20000 & 0xFF);
    huge[sof + 7] = char(20000 >> 8);   // width
    huge[sof + 8] = char(20000 & 0xFF);
    QString error;
    EXPECT_TRUE(DecodeJpeg(huge, &error).isNull());
    EXPECT_TRUE(error.contains("20000 x 20000")) << error.toStdString();

    // Within the limit, a file cut short fails with its reason.
    error.clear();
    EXPECT_TRUE(DecodeJpeg(good.left(good.size() / 2), &error).isNull());
    EXPECT_TRUE(error.contains("ends before")) << error.toStdString();
    // Only the end marker missing: the picture is whole.
    const QImage whole = DecodeJpeg(good.left(good.size() - 2), &error);
    // The two bytes left out are the end marker, which follows all the picture data.
    EXPECT_EQ(whole.size(), QSize(64, 48));

    // The same through the file reader, which names the file.
    QFile f(home.File("huge.jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(huge);
    // Closing writes out the buffered bytes before the reader opens the same file.
    f.close();
    EXPECT_TRUE(ReadPictureFile(home.File("huge.jpg"), &error).isNull());
    EXPECT_TRUE(error.contains("huge.jpg") && error.contains("MB")) << error.toStdString();
}

TEST(Pictures, JpegDecodedOnlyAsLargeAsAsked)
{
    QImage source(640, 480, QImage::Format_RGB32);
    source.fill(QColor(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(source.save(&buffer, "JPG", 90));
    // Decoding can shrink by 2, 4 or 8, and the smallest result that still covers the request is
    // taken. For 100 x 100 an eighth (80 x 60) is too small, so a quarter is used: 160 x 120. A
    // request beyond the picture, or an empty one, gives the full size.
    const struct {
        QSize atLeast, decoded;
    } kCases[] = {{{10, 10}, {80, 60}}, {{100, 100}, {160, 120}}, {{300, 200}, {320, 240}},
                  {{641, 10}, {640, 480}}, {{}, {640, 480}}};
    for (const auto &c : kCases) {
        const QImage image = DecodeJpegAtLeast(bytes, c.atLeast);
        EXPECT_EQ(image.size(), c.decoded) << c.atLeast.width() << "x" << c.atLeast.height();
        // Dividing by 10 accepts any red from 200 to 209, leaving room for JPEG loss.
        EXPECT_EQ(QColor(image.pixel(image.width() / 2, image.height() / 2)).red() / 10, 20);
    }
}

TEST(PictureControls, LoadSmoothAndFit)
{
    TempProgramFolder home;
    const QImage stripes = Stripes(300, 40);
    ASSERT_TRUE(stripes.save(home.File("crest.bmp"), "BMP"));
    QWidget panel;
    panel.resize(200, 200);
    QLabel image(&panel);

    // The control's width at the time of loading decides: at 64 the picture is blurred, at 400 the
    // same file is shown as it is.
    image.resize(64, 64);
    ASSERT_TRUE(LoadImageFile(home.File("crest.bmp"), &image));
    EXPECT_EQ(image.pixmap().toImage().convertToFormat(QImage::Format_RGB32), BoxBlur3x3(stripes));
    image.resize(400, 64);
    ASSERT_TRUE(LoadImageFile(home.File("crest.bmp"), &image));
    EXPECT_EQ(image.pixmap().toImage().convertToFormat(QImage::Format_RGB32), stripes);

    FitImageInPanel(&panel, &image);
    EXPECT_EQ(image.geometry(), QRect(1, 87, 198, 26));   // 300 x 40 -> 198 x 26.4

    // A PNG crest on a transparent ground, smoothed for a small control,
    // keeps its ground transparent.
    QImage crest(120, 120, QImage::Format_ARGB32);
    crest.fill(Qt::transparent);
    {
        QPainter p(&crest);
        p.setBrush(Qt::blue);
        p.drawEllipse(30, 30, 60, 60);
    }
    ASSERT_TRUE(crest.save(home.File("crest.png"), "PNG"));
    QLabel small;
    small.resize(48, 48);
    ASSERT_TRUE(LoadImageFile(home.File("crest.png"), &small));
    // The pixmap keeps the picture's own 120 x 120 pixels even in a 48-pixel control, so (60, 60)
    // is the middle of the circle and (5, 5) the ground.
    const QImage shown = small.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(shown.hasAlphaChannel());
    EXPECT_EQ(qAlpha(shown.pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(60, 60)), 255);

    const QString log = ErrorLogPath();
    // Removed first, so that a log found afterwards can only come from the loads that follow.
    QFile::remove(log);
    // A missing file counts as success but still clears the picture shown before.
    EXPECT_TRUE(LoadImageFile(home.File("missing.bmp"), &image));
    EXPECT_TRUE(image.pixmap().isNull());
    EXPECT_FALSE(QFile::exists(log));   // a missing file is no failure

    {
        QFile f(home.File("bad.jpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xFF\xD8\xFF not really a picture");
    }
    // Puts a picture back first; otherwise the empty pixmap after the failed load would prove
    // nothing.
    ASSERT_TRUE(LoadImageFile(home.File("crest.bmp"), &image));
    EXPECT_FALSE(LoadImageFile(home.File("bad.jpg"), &image));
    EXPECT_TRUE(image.pixmap().isNull());
    EXPECT_TRUE(ReadAll(log).contains("Exception: CARG6229 "));
}

TEST(ProceduralIcons, KindsAndBusyIndicator)
{
    const QColor outline(Qt::black), main(200, 30, 30), second(20, 40, 160);
    for (int kind : {1, 2, 3, 6, 7, 10, 25, 30, 31, 32, 35}) {
        const QImage icon = DrawIcon16(kind, outline, main, second);
        ASSERT_EQ(icon.size(), QSize(16, 16));
        int painted = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                painted += qAlpha(icon.pixel(x, y)) != 0;
        EXPECT_GT(painted, 20) << "kind " << kind;
    }
    // One pixel inside the drawing tells which colour a kind is filled with; the yellow of kind 31
    // is its own and not one of those passed in.
    EXPECT_EQ(DrawIcon16(10, outline, main, second).pixelColor(7, 7), second);
    EXPECT_EQ(DrawIcon16(25, outline, main, second).pixelColor(8, 8), main);
    EXPECT_EQ(DrawIcon16(31, outline, main, second).pixelColor(12, 12), QColor(Qt::yellow));
    // Kind 4 has no drawing, so its pixel stays fully transparent.
    EXPECT_EQ(DrawIcon16(4, outline, main, second).pixel(8, 8), 0u);

    // Lit bars over twelve calls from Tag 0, sampled at each bar's centre.
    const QColor base(0xC0, 0xC0, 0xC0);
    QImage frame(80, 20, QImage::Format_RGB32);
    // With a height of 20 this is 9, so the centres sampled below lie at 9j - 10: from x = 8 for j
    // = 2 to x = 62 for j = 8, seven bars in all.
    const int b = frame.height() - 11;
    int tag = 0;
    QVector<int> lit;
    for (int call = 0; call < 12; ++call) {
        // The returned tag is the only state carried between calls and must be passed back in for
        // the bars to advance.
        tag = DrawBusyIndicator(&frame, base, tag);
        int n = 0;
        for (int j = 2; j <= 8; ++j)
            n += frame.pixelColor(b * j - b / 2 - 6, frame.height() / 2) != base;
        lit << n;
    }
    // The full row of seven stays for two calls, then the bars start again from none: the last two
    // calls repeat the second and third.
    EXPECT_EQ(lit, QVector<int>({0, 0, 1, 2, 3, 4, 5, 6, 7, 7, 0, 1}));

    QLabel label;
    label.resize(80, 20);
    // Here the step is kept in the label's "Tag" property. It does not exist at first and counts
    // as 0, so two steps leave 2.
    StepBusyIndicator(&label, base);
    StepBusyIndicator(&label, base);
    EXPECT_EQ(label.property("Tag").toInt(), 2);
    EXPECT_EQ(label.pixmap().size(), QSize(80, 20));
}

TEST(SystemHelpers, FileDatesAndDelay)
{
    TempProgramFolder home;
    const QString path = home.File("report.pl1");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QDateTime created, accessed, written;
    ASSERT_TRUE(GetFileDates(path, &created, &accessed, &written));
    EXPECT_TRUE(created.isValid() && accessed.isValid() && written.isValid());
    EXPECT_LE(qAbs(written.secsTo(QDateTime::currentDateTime())), 60);
    // The second of slack allows for the two times being stored with different precision.
    EXPECT_LE(created, written.addSecs(1));
    EXPECT_FALSE(GetFileDates(home.File("missing"), &created, &accessed, &written));
    // The three dates still held valid values from the call above, so a failed call has to reset
    // them.
    EXPECT_FALSE(created.isValid() || accessed.isValid() || written.isValid());

    bool fired = false;
    // The timer can only fire if events are handled during the wait; a plain sleep would leave
    // `fired` false.
    QTimer::singleShot(10, [&fired] { fired = true; });
    QElapsedTimer t;
    t.start();
    DelayWithMessages(60);
    EXPECT_TRUE(fired);
    // One millisecond less than asked is accepted, since `elapsed` reports whole milliseconds.
    EXPECT_GE(t.elapsed(), 59);
}
