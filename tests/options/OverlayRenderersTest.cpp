// The clip overlay pictures without a window: the cover of each style with
// its titles, and the drawings of the frozen initial frame on the key colour.
#include "formats/Colors.h"
#include "options/CoverPicture.h"
#include "options/InitialFrameDrawings.h"
#include "pictures/BitmapCanvas.h"
#include "platform/TextTable.h"

#include <QFontMetrics>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {
// The text holds the bytes in the order blue, green, red: 88, 44 and 00 become blue 0x88, green
// 0x44 and red 0x00.
const QColor kNavyCover(0x00, 0x44, 0x88);   // "$00884400", the record's default
const QSize k720(1280, 720);

// A record of 200 lines, empty but for the ones set here. Titles, sizes and the picture file stay
// empty, so a test that adds none gets a cover without text; a background of -1 means no box
// behind the letters.
QStringList CoverRecord(const QString &color = QStringLiteral("$00884400"))
{
    QStringList record(200, QString());
    record[CoverLine::Style] = QStringLiteral("1");
    record[CoverLine::Color] = color;
    record[CoverLine::TitleFont] = record[CoverLine::SubtitleFont] = QStringLiteral("Arial");
    record[CoverLine::TitleColor] = QStringLiteral("clWhite");
    record[CoverLine::SubtitleColor] = QStringLiteral("clYellow");
    record[CoverLine::TitleBackground] = record[CoverLine::SubtitleBackground] = QStringLiteral("-1");
    return record;
}

// Every random draw gives the same value (capped to the range).
CoverRandomFunction Constant(int value)
{
    // Constant(5) gives 5 for a range of 10 but 2 for a range of 3, so the value stays below n as
    // a real draw would. A range below 1 gives 0.
    return [value](int n) { return n < 1 ? 0 : std::min(value, n - 1); };
}

// The rule the expected shades follow: a light colour is darkened and a dark one lightened, so
// white goes down and navy goes up by p percent.
QColor Shade(const QColor &c, int p)
{
    return IsLightColor(c) ? DarkenColor(c, p) : LightenColor(c, p);
}

QColor At(const QImage &image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

// The smallest rectangle holding every pixel of a colour; empty when none.
QRect BoxOf(const QImage &image, const QColor &color)
{
    // A default QRect is null, and uniting it with another rectangle gives that other one, so the
    // box starts at the first matching pixel and not at the origin.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color.rgb())
                box |= QRect(x, y, 1, 1);
    return box;
}

// Gathers the distinct colours, so that one comparison of sets can prove that nothing unexpected
// was painted anywhere in a picture.
QSet<QRgb> Colours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

// A drawing row: kind, first corner, opposite corner, two colours.
void SetElement(TextTable &grid, int row, int kind, QPoint a, QPoint b, const QString &c1 = "clLime",
                const QString &c2 = "clBlue")
{
    // The first cell stays empty: the kind is in cell 1, the corners in cells 2 to 5 and the
    // colours in cells 6 and 7. The second corner is the mouse-up one, from which brackets and
    // rings take their line width.
    grid.SetRow(row, {QString(), QString::number(kind), QString::number(a.x()), QString::number(a.y()),
                      QString::number(b.x()), QString::number(b.y()), c1, c2});
}

TextTable Grid()
{
    return TextTable(14, 200);
}

// Kept as a QRgb because QImage::pixel returns that type, so the two compare directly.
const QRgb kKey = kOverlayKeyColor.rgb();
} // namespace

// ---------------------------------------------------------------- cover

TEST(CoverPicture, PlainStyleAndStockPictures)
{
    QTemporaryDir dir;
    QImage file(4, 4, QImage::Format_RGB32);
    // File, stock and main pictures each have a colour of their own, which tells from one pixel
    // which of them was used. A BMP keeps its colour exactly.
    file.fill(QColor(10, 200, 30));
    const QString bmp = dir.filePath("cover.bmp");
    ASSERT_TRUE(file.save(bmp));
    QImage stock(8, 8, QImage::Format_RGB32), main(8, 8, QImage::Format_RGB32);
    stock.fill(QColor(200, 10, 10));
    main.fill(QColor(20, 20, 220));
    const struct { int style; QString file; QColor expected; } cases[] = {
        {1, QString(), kNavyCover},
        {10, QString(), QColor(200, 10, 10)},
        {20, dir.filePath("missing.jpg"), QColor(20, 20, 220)},   // only the main window's cover
        {20, QString(bmp).replace('/', '\\'), QColor(10, 200, 30)},   // stored paths may use "\"
        {7, QString(), Qt::white},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        QStringList record = CoverRecord();
        record[CoverLine::PictureFile] = c.file;
        // Sources of 4 x 4 and 8 x 8 pixels must fill the whole 320 x 180: a border left around
        // them would add a second colour to the set checked below.
        const QImage cover = RenderCoverPicture(record, c.style, QSize(320, 180), {stock, main}, Constant(0));
        ASSERT_EQ(cover.size(), QSize(320, 180));
        EXPECT_EQ(Colours(cover), QSet<QRgb>{c.expected.rgb()});
    }
    // A size of 0 x 0 gives a null image, so a caller has to expect one when no video size is
    // known.
    EXPECT_TRUE(RenderCoverPicture(CoverRecord(), 1, QSize(0, 0), {}, Constant(0)).isNull());
}

TEST(CoverPicture, TextSizesAndStyles)
{
    // The integer divisions give 2160 / 60 = 36 for the title and 2160 / 70 = 30 for the subtitle,
    // and a size of "0" counts as not set. Style 1 is bold, 2 italic and 3 both; a title style of
    // 9 is neither.
    const struct { QString size, subSize, style, subStyle; int points, subPoints; bool bold, italic, subBold, subItalic; }
        cases[] = {
            // Empty or unreadable sizes follow the height: 720 x 3 div 60 and div 70.
            {"", "", "0", "0", 36, 30, false, false, false, false},
            {"abc", "0", "1", "2", 36, 30, true, false, false, true},
            {"20", "12", "3", "7", 20, 12, true, true, true, true},   // 7 keeps the title's style
            {"20", "12", "9", "1", 20, 12, false, false, true, false},
        };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size.toStdString() + "/" + c.style.toStdString());
        QStringList record = CoverRecord();
        record[CoverLine::Title1] = "Título";
        record[CoverLine::Subtitle] = "Subtítulo";
        record[CoverLine::TitleSize] = c.size;
        record[CoverLine::SubtitleSize] = c.subSize;
        record[CoverLine::TitleStyle] = c.style;
        record[CoverLine::SubtitleStyle] = c.subStyle;
        // The last argument is optional and receives the fonts and rectangles used. Only the fonts
        // matter here, so the picture itself is dropped.
        CoverTextPlacement placed;
        RenderCoverPicture(record, 1, k720, {}, Constant(0), &placed);
        EXPECT_EQ(placed.TitleFont.pointSize(), c.points);
        EXPECT_EQ(placed.SubtitleFont.pointSize(), c.subPoints);
        EXPECT_EQ(placed.TitleFont.bold(), c.bold);
        EXPECT_EQ(placed.TitleFont.italic(), c.italic);
        EXPECT_EQ(placed.SubtitleFont.bold(), c.subBold);
        EXPECT_EQ(placed.SubtitleFont.italic(), c.subItalic);
    }
}

TEST(CoverPicture, TitlesStandWhereTheFormulasPutThem)
{
    // A font given in points has a pixel size only at a known resolution. 3780 dots per metre is
    // 96 dpi, and the metrics below match the cover's text only if both use the same resolution.
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(3780);
    probe.setDotsPerMeterY(3780);
    const QColor titleBox(255, 0, 0), subtitleBox(0, 255, 0);
    const QString title1 = "Ataque posicional", title2 = "Segunda parte", subtitle = "Jornada 12";
    for (const bool twoLines : {false, true}) {
        SCOPED_TRACE(twoLines);
        QStringList record = CoverRecord();
        record[CoverLine::Title1] = title1;
        // An empty second title selects the one-line layout, which also moves the first title and
        // the subtitle.
        record[CoverLine::Title2] = twoLines ? title2 : QString();
        record[CoverLine::Subtitle] = subtitle;
        record[CoverLine::TitleBackground] = "clRed";
        record[CoverLine::SubtitleBackground] = "clLime";
        CoverTextPlacement placed;
        const QImage cover = RenderCoverPicture(record, 1, k720, {}, Constant(0), &placed);
        const QFontMetrics title(placed.TitleFont, &probe), sub(placed.SubtitleFont, &probe);
        // With a text height of 55, one line starts at 360 - 27 = 333 and the subtitle at 415. Two
        // lines start at 360 - 55 - 5 = 300 and 365, and the subtitle moves down to 442. Each
        // division drops its remainder, so the terms must not be merged.
        const int th = title.height();
        const QRect expected1(640 - title.horizontalAdvance(title1) / 2,
                              twoLines ? 360 - th - th / 10 : 360 - th / 2, title.horizontalAdvance(title1), th);
        EXPECT_EQ(placed.Title1, expected1);
        const int subtitleTop = twoLines ? th + 360 + th / 2 : th + 360;
        EXPECT_EQ(placed.Subtitle,
                  QRect(640 - sub.horizontalAdvance(subtitle) / 2, subtitleTop, sub.horizontalAdvance(subtitle),
                        sub.height()));
        // The opaque boxes are drawn there: the red pixels of the title box
        // (around the white letters) and the green of the subtitle's.
        QRect titles = placed.Title1;
        // Both title lines have a red box, and BoxOf finds one rectangle around all the red, so
        // the expectation has to become the union of the two.
        if (twoLines) {
            const QRect expected2(640 - title.horizontalAdvance(title2) / 2, 360 + th / 10,
                                  title.horizontalAdvance(title2), th);
            EXPECT_EQ(placed.Title2, expected2);
            titles |= expected2;
        }
        const QRect red = BoxOf(cover, titleBox), green = BoxOf(cover, subtitleBox);
        // These checks measure the painted pixels, not the reported rectangles, so a placement
        // that is reported but not used for drawing fails here. One pixel of slack covers the
        // halving of odd widths and heights.
        EXPECT_LE(std::abs(red.center().x() - titles.center().x()), 1);
        EXPECT_LE(std::abs(red.left() - titles.left()), 1);
        EXPECT_LE(std::abs(red.top() - titles.top()), 1);
        EXPECT_LE(std::abs(red.bottom() - titles.bottom()), 1);
        EXPECT_LE(std::abs(green.center().x() - 640), 1);
        EXPECT_LE(std::abs(green.top() - subtitleTop), 1);
        EXPECT_LE(std::abs(green.height() - sub.height()), 1);
        if (!twoLines)   // one line: centred on the middle row
            EXPECT_LE(std::abs(red.center().y() - 360), 1);
    }
}

TEST(CoverPicture, TextWithoutBackgroundLeavesTheCoverAroundIt)
{
    QStringList record = CoverRecord();
    // Narrow letters in a row leave gaps between them, so the title's rectangle is sure to hold
    // both letter and cover pixels.
    record[CoverLine::Title1] = "IIIIIIII";
    CoverTextPlacement placed;
    const QImage cover = RenderCoverPicture(record, 1, k720, {}, Constant(0), &placed);
    ASSERT_FALSE(placed.Title1.isEmpty());
    // Between the letters the cover colour shows; the letters are white.
    const QSet<QRgb> inside = Colours(cover.copy(placed.Title1));
    EXPECT_TRUE(inside.contains(kNavyCover.rgb()));
    EXPECT_TRUE(inside.contains(QColor(Qt::white).rgb()));
}

TEST(CoverPicture, Style3GridOfShadedSquaresRunsPastTheEdges)
{
    // The shades are drawn column by column, 128 x 72 of them on 1280 x 720.
    CoverRandom random(42), replay(42);
    int draws = 0;
    // Wraps the generator to count the draws and check their range. The twin called replay has the
    // same seed, so it repeats the same shades as long as it is called in the same order.
    const CoverRandomFunction counted = [&](int n) {
        ++draws;
        EXPECT_EQ(n, 10);
        return random(n);
    };
    const QImage cover = RenderCoverPicture(CoverRecord(), 3, k720, {}, counted);
    // The count comes from dividing the size by 10, though the squares stand 13 pixels apart: 128
    // columns reach 1664, well past the right edge at 1280.
    EXPECT_EQ(draws, 128 * 72);
    for (int i = 1; i <= 128; ++i) {
        for (int j = 1; j <= 72; ++j) {
            // The draw must come before the skip below, because squares outside the picture use up
            // a random number too; skipping first would shift every later shade.
            const QColor shade = Shade(kNavyCover, replay(10));
            // Each square covers 10 pixels, offsets 0 to 9, and the remaining 3 of the pitch are
            // the gap, probed at offset 11.
            const int x = 13 * (i - 1), y = 13 * (j - 1);
            // Only squares wholly inside are checked. Column 98 starts at 1261 and ends at 1270,
            // while column 99 would end at 1283.
            if (x + 9 >= 1280 || y + 9 >= 720)
                continue;
            ASSERT_EQ(At(cover, x + 5, y + 5), shade) << i << "," << j;
            ASSERT_EQ(At(cover, x, y), shade);
            ASSERT_EQ(At(cover, x + 9, y + 9), shade);
            ASSERT_EQ(At(cover, x + 11, y + 11), kNavyCover);   // the gap between squares
        }
    }
}

TEST(CoverPicture, OutlineWidthsOfStyles4And5)
{
    // 200 x 100: 20 columns of 10 rows at pitch 19; every shade 5 %.
    const QColor shade = Shade(kNavyCover, 5);
    // Outlines have the cover's own colour, so a point tells whether it lies on a line or in the
    // shaded inside. The pen width carries over from one square to the next: square (1, 10) starts
    // at row 171, below the 100-row picture, and still sets the width for the top of column 2.
    const struct { int style; QPoint point; bool outline; } cases[] = {
        // Style 4: square (1, 1) in a 1-pixel outline.
        {4, {0, 0}, true}, {4, {1, 1}, false}, {4, {17, 9}, true}, {4, {8, 9}, false},
        // Square (1, 4) drawn with width 3, the width set after (1, 3).
        {4, {1, 65}, true}, {4, {3, 65}, false},
        // Square (2, 1) drawn with width 10, set after (1, 10).
        {4, {21, 9}, true}, {4, {28, 9}, false},
        // Style 5: column 1 keeps width 1 (3 - 2j below 0 leaves it) ...
        {5, {1, 58}, false}, {5, {0, 58}, true},
        // ... square (2, 2) has width 4 (6 - 2), square (2, 4) the thinnest (6 - 6 = 0).
        {5, {21, 21}, true}, {5, {23, 23}, false}, {5, {19, 57}, true}, {5, {20, 58}, false},
    };
    // Indexed by the style number itself; only entries 4 and 5 are filled, and the cases use no
    // other.
    QImage covers[6];
    for (int style : {4, 5})
        covers[style] = RenderCoverPicture(CoverRecord(), style, QSize(200, 100), {}, Constant(5));
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + " at " + std::to_string(c.point.x()) + "," + std::to_string(c.point.y()));
        EXPECT_EQ(At(covers[c.style], c.point.x(), c.point.y()), c.outline ? kNavyCover : shade);
    }
}

TEST(CoverPicture, RandomWalkAndSquareLayers)
{
    // Every draw 5: the walk starts at (5, 5) and steps (+30, +30) in the 10 % shade.
    const QImage walk = RenderCoverPicture(CoverRecord(), 6, k720, {}, Constant(5));
    // The first step runs from (5, 5) to (35, 35). The points test its start, its middle and the
    // join at (35, 35), where the second step takes over; (400, 400) lies in the step that begins
    // at (395, 395).
    const QColor stroke = Shade(kNavyCover, 10);
    for (const QPoint p : {QPoint(5, 5), QPoint(20, 20), QPoint(34, 34), QPoint(35, 35), QPoint(400, 400)})
        EXPECT_EQ(At(walk, p.x(), p.y()), stroke) << p.x();
    // The stroke is one pixel wide, and nothing is drawn before its starting point.
    EXPECT_EQ(At(walk, 6, 5), kNavyCover);
    EXPECT_EQ(At(walk, 4, 4), kNavyCover);

    // Layers of squares: the cover colour and shades of 1 % to 14 % only.
    CoverRandom random(7);
    // std::ref hands over the generator itself instead of a copy.
    const QImage layers = RenderCoverPicture(CoverRecord(), 2, k720, {}, std::ref(random));
    QSet<QRgb> allowed{kNavyCover.rgb()};
    for (int p = 1; p <= 14; ++p)
        allowed.insert(Shade(kNavyCover, p).rgb());
    const QSet<QRgb> colours = Colours(layers);
    // With a set as its argument, contains asks whether all of its colours are allowed. The check
    // below keeps a nearly plain cover from passing.
    EXPECT_TRUE(allowed.contains(colours)) << colours.size();
    EXPECT_GT(colours.size(), 5);
}

TEST(CoverPicture, ShadesFollowTheLightnessAndTheSeed)
{
    const struct { QString color; bool light; } cases[] = {{"clWhite", true}, {"clNavy", false}};
    for (const auto &c : cases) {
        for (int style : {2, 3, 4, 5, 6}) {
            SCOPED_TRACE(c.color.toStdString() + " " + std::to_string(style));
            // Two generators share a seed and the third differs: the first pair must give equal
            // pictures, which shows that the shades depend on nothing but the record, the style,
            // the size and the draws.
            CoverRandom a(11), b(11), other(12);
            const QStringList record = CoverRecord(c.color);
            const QImage cover = RenderCoverPicture(record, style, QSize(320, 180), {}, std::ref(a));
            EXPECT_EQ(cover, RenderCoverPicture(record, style, QSize(320, 180), {}, std::ref(b)));
            if (style != 4)   // style 4's wide outlines may hide every square of a small cover
                EXPECT_NE(cover, RenderCoverPicture(record, style, QSize(320, 180), {}, std::ref(other)));
            const QColor base = TextToQColor(c.color);
            bool shaded = false;
            // Looking at the distinct colours is enough, since the record has no titles and
            // anything other than the cover colour must be a shade of it.
            for (QRgb rgb : Colours(cover)) {
                const QColor px(rgb);
                if (px == base)
                    continue;
                shaded = true;
                // The sum of the channels stands for the lightness: from white, 765, every shade
                // must go down, and from navy, 128, every one must go up.
                const int delta = (px.red() + px.green() + px.blue()) - (base.red() + base.green() + base.blue());
                EXPECT_EQ(delta < 0, c.light) << px.name().toStdString();
            }
            // Without a single shade the loop above would have checked nothing, so at least one is
            // required.
            EXPECT_TRUE(shaded);
        }
    }
}

// ---------------------------------------------------------------- drawings

TEST(InitialFrameDrawings, PerspectiveLineWidth)
{
    // The width grows from the top to the bottom of the centre column and is 0 at the two top
    // corners. It depends on the place relative to the video: the bottom centre gives 9 at both
    // 1280 x 720 and 640 x 360.
    const struct { int x, y; QSize video; int width; } cases[] = {
        {640, 720, k720, 9}, {640, 480, k720, 7}, {640, 0, k720, 1}, {0, 0, k720, 0}, {1280, 0, k720, 0},
        {320, 360, QSize(640, 360), 9}, {320, 0, QSize(640, 360), 1},
        {5, 1, QSize(10, 2), 1},   // under 3 pixels high: no third to divide by
    };
    for (const auto &c : cases)
        EXPECT_EQ(PerspectiveLineWidth(c.x, c.y, c.video), c.width) << c.x << "," << c.y;
}

TEST(InitialFrameDrawings, VerticalGradientLines)
{
    QImage image(3, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        // The inner block ends the canvas before the pixels are read.
        BitmapCanvas canvas(&image);
        // A wide, clear pen is set beforehand to show that the gradient neither draws with these
        // settings nor loses them: it has to put both back.
        canvas.SetPenWidth(7);
        canvas.SetPenClear(true);
        FillVerticalGradient(canvas, 0, 0, 2, 4, QColor(0, 0, 255), QColor(200, 100, 40));
        EXPECT_EQ(canvas.PenWidth(), 7);
        EXPECT_TRUE(canvas.PenClear());
    }
    // Each channel: c1 + ceil(i x (c2 - c1) / bottom); the right column is not drawn.
    const QColor expected[] = {{0, 0, 255}, {50, 25, 202}, {100, 50, 148}, {150, 75, 94}};
    // Row 1 has blue 255 + ceil(-215 / 4) = 255 - 53 = 202. Rounding up makes a falling channel
    // drop by less, not more. The second colour belongs to row 4, which is not drawn, so it is not
    // reached.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(At(image, 0, i), expected[i]) << i;
        EXPECT_EQ(At(image, 1, i), expected[i]) << i;
        EXPECT_EQ(At(image, 2, i), QColor(Qt::black)) << i;
    }
}

// A thin line across or down covers the pixels QPainter's thin line from
// its start to the pixel before its end covers, in either direction.
TEST(InitialFrameDrawings, ThinLinesAcrossAndDownCoverWhatALineDrawerCovers)
{
    // Both directions are listed across and down, since the pixel left out is at the end and
    // changes side with the direction. A length of one pixel, a line to the last column and a line
    // of no length are the edge cases.
    const struct
    {
        QPoint from, to;
    } lines[] = {{{3, 5}, {40, 5}}, {{40, 6}, {3, 6}}, {{7, 2}, {7, 30}}, {{8, 30}, {8, 2}},
                 {{10, 10}, {11, 10}}, {{12, 12}, {12, 13}}, {{0, 0}, {63, 0}}, {{5, 9}, {5, 9}}};
    for (const auto &line : lines) {
        QImage drawn(64, 40, QImage::Format_RGB32), expected(64, 40, QImage::Format_RGB32);
        drawn.fill(Qt::black);
        expected.fill(Qt::black);
        {
            BitmapCanvas canvas(&drawn);
            canvas.SetPenColor(QColor(200, 100, 40));
            canvas.SetPenWidth(1);
            canvas.MoveTo(line.from.x(), line.from.y());
            canvas.LineTo(line.to.x(), line.to.y());
        }
        {
            QPainter painter(&expected);
            // A pen of width 0 is QPainter's cosmetic pen, one pixel wide under any scaling.
            painter.setPen(QPen(QColor(200, 100, 40), 0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPoint d = line.to - line.from;
            // One pixel back from the end: (3, 5) to (40, 5) covers columns 3 to 39, and (40, 6)
            // to (3, 6) covers 40 to 4.
            const QPoint step(d.x() > 0 ? 1 : d.x() < 0 ? -1 : 0, d.y() > 0 ? 1 : d.y() < 0 ? -1 : 0);
            const int major = std::max(std::abs(d.x()), std::abs(d.y()));
            // Here the start and the shortened end are the same pixel, so a point is drawn. A line
            // of no length takes neither branch and leaves the picture black.
            if (major == 1)
                painter.drawPoint(line.from);
            else if (major > 1)
                painter.drawLine(line.from, line.to - step);
        }
        // Whole pictures are compared, so a stray pixel beside the line fails as well as a missing
        // one.
        EXPECT_TRUE(drawn == expected) << line.from.x() << "," << line.from.y() << " to " << line.to.x() << ","
                                       << line.to.y();
    }
}

TEST(InitialFrameDrawings, LayerValueFollowsTheLastElementDrawn)
{
    const QPoint a(100, 100), b(300, 300);
    // The layer has one blend value for everything on it, so the last row drawn decides: a
    // spotlight (60) sets 200, the other drawn kinds set 80. Kinds 80 and 0 draw nothing and
    // therefore leave the 200 of the row before them.
    const struct { std::vector<int> kinds; int value; } cases[] = {
        {{}, 80}, {{60, 40}, 80}, {{40, 60}, 200}, {{60, 80}, 200}, {{60, 0}, 200}, {{50}, 80}, {{61}, 80}, {{70}, 80},
    };
    for (const auto &c : cases) {
        TextTable grid = Grid();
        for (size_t row = 0; row < c.kinds.size(); ++row)
            SetElement(grid, int(row), c.kinds[row], a, b);
        const DrawingLayer layer = RenderDrawingLayer(grid, k720);
        EXPECT_EQ(layer.AlphaBlendValue, c.value) << c.kinds.size();
        ASSERT_EQ(layer.Picture.size(), k720);
        // A grid without elements still gives a full-size picture, filled with the key colour
        // alone.
        if (c.kinds.empty())
            EXPECT_EQ(Colours(layer.Picture), QSet<QRgb>{kKey});
    }
}

TEST(InitialFrameDrawings, MaskCoversTheRowsBeforeIt)
{
    TextTable grid = Grid();
    SetElement(grid, 0, 40, {100, 100}, {200, 200});
    SetElement(grid, 1, 40, {900, 100}, {1000, 200});
    // The mask paints the whole layer black except for its own box, which gets the key colour.
    // Rows are drawn in order, so the two boxes above vanish and the red one below lands on top of
    // the black.
    SetElement(grid, 2, 70, {500, 300}, {700, 500});
    SetElement(grid, 3, 40, {1100, 500}, {1200, 600}, "clRed");
    const QImage layer = RenderDrawingLayer(grid, k720).Picture;
    EXPECT_EQ(At(layer, 150, 150), QColor(Qt::black));
    EXPECT_EQ(At(layer, 950, 150), QColor(Qt::black));
    EXPECT_EQ(At(layer, 600, 400).rgb(), kKey);   // the hole
    EXPECT_EQ(At(layer, 1150, 550), LightenColor(Qt::red, 35));
    // The exact set of colours also proves that no trace of the lime boxes is left and that the
    // red box is one flat colour.
    EXPECT_EQ(Colours(layer), (QSet<QRgb>{kKey, QColor(Qt::black).rgb(), LightenColor(Qt::red, 35).rgb()}));
}

TEST(InitialFrameDrawings, BracketArms)
{
    // The mouse-up corner at the top centre gives 1-pixel lines; the top row
    // of each bracket runs from its corner along its arm.
    const struct { int left; int arm; } cases[] = {{620, 5}, {240, 30}, {520, 20}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.left);
        TextTable grid = Grid();
        // The corners are given bottom first, so the box has to be put in order before drawing,
        // while the second corner still sets the line width.
        SetElement(grid, 0, 50, {c.left, 100}, {640, 0}, "clRed");
        const DrawingLayer layer = RenderDrawingLayer(grid, k720);
        EXPECT_EQ(layer.LineWidth, 1);
        const QRgb red = QColor(Qt::red).rgb();
        // The scan starts two pixels outside the box and ends two pixels beyond it. For the box at
        // 620 the red runs are 620 to 625 and 635 to 640, with a gap between the arms.
        for (int x = c.left - 2; x <= 642; ++x) {
            const bool drawn = (x >= c.left && x <= c.left + c.arm) || (x >= 640 - c.arm && x <= 640);
            EXPECT_EQ(layer.Picture.pixel(x, 0) == red, drawn) << x;
        }
        // The two upright sides are checked halfway down, clear of both arms.
        EXPECT_EQ(layer.Picture.pixel(c.left, 50), red);
        EXPECT_EQ(layer.Picture.pixel(640, 50), red);
        // The bottom arms end one pixel short of their end points.
        EXPECT_EQ(layer.Picture.pixel(c.left + c.arm - 1, 100), red);
        EXPECT_EQ(layer.Picture.pixel(c.left + c.arm, 100), kKey);
        EXPECT_EQ(layer.Picture.pixel(640 - c.arm, 100), kKey);
        EXPECT_EQ(layer.Picture.pixel(640 - c.arm + 1, 100), red);
    }
}

TEST(InitialFrameDrawings, CornersInEitherOrderCoverTheSameBox)
{
    // Brackets (50) and rings (61) are left out because their line width comes from the second
    // corner, so swapping the corners may change the picture.
    for (int kind : {40, 60, 70}) {
        TextTable forward = Grid(), backward = Grid();
        SetElement(forward, 0, kind, {300, 200}, {500, 420});
        SetElement(backward, 0, kind, {500, 420}, {300, 200});
        EXPECT_EQ(RenderDrawingLayer(forward, k720).Picture, RenderDrawingLayer(backward, k720).Picture) << kind;
    }
    // Empty corner cells count 1.
    TextTable partial = Grid(), ones = Grid();
    // The first corner is left empty, and the rest of the row equals the one below that spells out
    // (1, 1).
    partial.SetRow(0, {QString(), "40", QString(), QString(), "200", "150", "clRed", "clBlue"});
    SetElement(ones, 0, 40, {1, 1}, {200, 150}, "clRed");
    EXPECT_EQ(RenderDrawingLayer(partial, k720).Picture, RenderDrawingLayer(ones, k720).Picture);
}

TEST(InitialFrameDrawings, SpotlightRingsAndBeam)
{
    // 40 pixels tall: n = 4, m = 4, five rings inset 0 to 4 and darkened 40 % to 0 %.
    const int L = 100, T = 200, R = 200, B = 240;
    TextTable grid = Grid();
    SetElement(grid, 0, 60, {L, T}, {R, B}, "clYellow", "clBlue");
    const QImage layer = RenderDrawingLayer(grid, k720).Picture;
    // The ellipse uses the second colour, lightened by 25 %; the first colour is kept for the
    // beam.
    const QColor base = LightenColor(Qt::blue, 25);
    for (int offset = 0; offset <= 4; ++offset) {
        // An ellipse reaches furthest left at its middle row. Each ring inside ends one row higher
        // than the one around it, so that row moves from 220 for the outermost to 218 for the
        // innermost.
        const int middle = (T + B - offset) / 2;
        EXPECT_EQ(At(layer, L + offset, middle), DarkenColor(base, 40 - 10 * offset)) << offset;
        // One pixel further left lies the next ring out, 10 % darker: with offset 1, column 101 is
        // darkened by 30 % and column 100 by 40 %. Left of the outermost ring there is only the
        // key colour.
        EXPECT_EQ(At(layer, L + offset - 1, middle).rgb(), offset == 0 ? kKey : DarkenColor(base, 50 - 10 * offset).rgb());
    }
    EXPECT_EQ(At(layer, (L + R) / 2, (T + B) / 2), base);
    // The beam: yellow at the top fading to white, its sides cut to a cone.
    EXPECT_EQ(At(layer, 150, 0), QColor(Qt::yellow));
    // Near the top the beam is much narrower than the ellipse: two pixels inside either side of
    // the box the key colour shows.
    EXPECT_EQ(At(layer, L + 2, 1).rgb(), kKey);
    EXPECT_EQ(At(layer, R - 2, 1).rgb(), kKey);
    const QColor mid = At(layer, 150, 110);
    EXPECT_EQ(mid.red(), 255);
    // The fade runs from row 0 to the bottom of the box, not just to the ellipse: at row 110 of
    // 240 blue has risen to ceil(116.9) = 117, while red is 255 in both colours and stays.
    EXPECT_EQ(mid.blue(), 0 + int(std::ceil(110.0 * 255 / B)));
    EXPECT_EQ(At(layer, R + 5, 100).rgb(), kKey);
}

TEST(InitialFrameDrawings, TallSpotlightRingsStopAtBlack)
{
    // 200 pixels tall: rings darkened 200 % would wrap; they stay black.
    TextTable grid = Grid();
    SetElement(grid, 0, 60, {300, 200}, {700, 400}, "clWhite", "clWhite");
    const QImage layer = RenderDrawingLayer(grid, k720).Picture;
    // The leftmost point of the outermost ring, where the darkening is strongest; even a white
    // base has nothing left there.
    EXPECT_EQ(At(layer, 300, 300), QColor(Qt::black));
}

TEST(InitialFrameDrawings, RingOpensAtTheTop)
{
    TextTable grid = Grid();
    SetElement(grid, 0, 61, {400, 300}, {700, 400}, "clRed", "clWhite");
    const DrawingLayer layer = RenderDrawingLayer(grid, k720);
    // The width is taken at the second corner, (700, 400), and reported with the layer.
    EXPECT_EQ(layer.LineWidth, PerspectiveLineWidth(700, 400, k720));
    EXPECT_EQ(layer.Picture.pixel(550, 300), kKey);      // the opening
    // Row 399 is the lowest row inside the box. The ring is closed there and open at the top, as
    // if it passed behind something standing in it.
    EXPECT_NE(layer.Picture.pixel(550, 399), kKey);      // the near side, drawn
    EXPECT_EQ(At(layer.Picture, 550, 399), QColor(Qt::white));   // the outer edge in the second colour
    EXPECT_EQ(layer.Picture.pixel(550, 350), kKey);      // the middle stays clear
}

TEST(InitialFrameDrawings, EveryPixelIsTheKeyOrADrawnColour)
{
    // Transparency goes by the exact key colour, so a smoothed edge that mixed a drawing with the
    // key would stay visible as a fringe. Listing every allowed colour proves that no such mixture
    // is painted.
    TextTable grid = Grid();
    SetElement(grid, 0, 40, {100, 100}, {400, 300}, "clLime");
    SetElement(grid, 1, 50, {500, 450}, {900, 700}, "clRed");
    SetElement(grid, 2, 61, {200, 450}, {450, 650}, "clWhite", "clBlue");
    SetElement(grid, 3, 61, {950, 300}, {1250, 500}, "clNavy", "clYellow");
    SetElement(grid, 4, 40, {700, 100}, {800, 250}, "clFuchsia");
    const QImage layer = RenderDrawingLayer(grid, k720).Picture;
    QSet<QRgb> allowed{kKey, LightenColor(Qt::green, 35).rgb(), QColor(Qt::red).rgb(), QColor(Qt::blue).rgb(),
                       QColor(Qt::yellow).rgb(), LightenColor(Qt::magenta, 35).rgb()};
    // The two rings shade differently: a white first colour is darkened by 10 % and then lightened
    // in steps of 5 % from 10 to 45, while navy is lightened directly in steps of 2 % from 4 to
    // 18.
    const QColor whiteBase = DarkenColor(Qt::white, 10);
    for (int k = 2; k <= 9; ++k) {
        allowed.insert(LightenColor(whiteBase, 5 * k).rgb());
        allowed.insert(LightenColor(QColor(0, 0, 128), 2 * k).rgb());
    }
    const QSet<QRgb> colours = Colours(layer);
    for (QRgb c : colours)
        EXPECT_TRUE(allowed.contains(c)) << QColor(c).name().toStdString();

    // A spotlight: the key, the beam's line colours and the rings'.
    TextTable spot = Grid();
    SetElement(spot, 0, 60, {400, 300}, {600, 480}, "clRed", "clGreen");
    QImage picture = RenderDrawingLayer(spot, k720).Picture;
    QSet<QRgb> spotAllowed{kKey};
    for (int i = 0; i < 480; ++i) {
        // From red to white only green and blue change: row 240 of 480 gives ceil(127.5) = 128.
        // Rounding any other way here would reject correct pixels.
        const int gb = int(std::ceil(i * 255.0 / 480));
        spotAllowed.insert(QColor(255, gb, gb).rgb());
    }
    const QColor base = LightenColor(QColor(0, 128, 0), 25);
    // The ellipse is 180 pixels tall, which gives darkening steps up to 18 x 10 %. From the tenth
    // step on the cap at 100 % makes them all black.
    for (int k = 0; k <= 18; ++k)
        spotAllowed.insert(DarkenColor(base, std::min(10 * k, 100)).rgb());
    for (QRgb c : Colours(picture))
        EXPECT_TRUE(spotAllowed.contains(c)) << QColor(c).name().toStdString();
}
