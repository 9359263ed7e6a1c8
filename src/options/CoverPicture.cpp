/*
 * Paints a clip's cover in layers: first the background of the requested style, then the title and
 * subtitle on top. RenderCoverPicture takes the style as an argument and reads colours, fonts and
 * texts from the record. The steps share one canvas, whose pen, brush and font stay set from one
 * step to the next, so their order matters. The textures draw their numbers one after another from
 * the given random function; adding, dropping or reordering a draw changes the cover that a seed
 * produces.
 */
#include "options/CoverPicture.h"

#include "formats/Colors.h"
#include "pictures/BitmapCanvas.h"
#include "pictures/Pictures.h"
#include "platform/SafeNames.h"

#include <QFileInfo>

#include <algorithm>

namespace {
// A record too short to have the line gives an empty text, so the callers need no length check.
QString Line(const QStringList &record, int line)
{
    return record.value(line);
}

// The line as a whole number; the default when it holds none.
int LineInt(const QStringList &record, int line, int fallback)
{
    bool ok = false;
    const int v = Line(record, line).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

QColor LineColor(const QStringList &record, int line, const QColor &fallback)
{
    return TextToQColor(Line(record, line).trimmed(), fallback);
}

// A shade p percent away from the cover colour: darker on a light colour,
// lighter on a dark one, so the texture stays readable on either.
QColor Shade(const QColor &color, int percent)
{
    return IsLightColor(color) ? DarkenColor(color, percent) : LightenColor(color, percent);
}

// Scatters 900 squares in four passes, from many small ones to few large ones, so the large ones
// end up on top.
void PaintSquareLayers(BitmapCanvas &canvas, const QColor &color, QSize size, const CoverRandomFunction &random)
{
    struct Layer { int count, sizeRange, sizeMin, shadeRange, shadeMin; };
    static constexpr Layer layers[] = {
        {300, 5, 2, 5, 1}, {300, 10, 5, 8, 3}, {200, 15, 8, 10, 5}, {100, 25, 12, 15, 8},
    };
    for (const Layer &layer : layers) {
        for (int n = 0; n < layer.count; ++n) {
            // Spread over twice the picture: about a quarter falls inside.
            const int x = random(2 * size.width());
            const int y = random(2 * size.height());
            // The minimum is a floor, not an offset: in the first layer random(5) gives 0 to 4 and
            // the result is 2, 3 or 4, with 2 the likeliest. The side is this plus 10, so 12 to 14
            // pixels there and 22 to 34 in the last layer.
            const int s = std::max(random(layer.sizeRange), layer.sizeMin);
            const int p = std::max(random(layer.shadeRange), layer.shadeMin);
            canvas.SetBrushColor(Shade(color, p));
            // The 10 pixels to the left and above let squares cross those edges of the picture
            // too.
            canvas.Rectangle(x - 10, y - 10, x + s, y + s);
        }
    }
    canvas.SetBrushColor(color);
}

// Styles 3 to 5: a grid of squares in random shades. The grid has a square
// per 10 pixels of the picture but a wider pitch, so it runs past the right
// and bottom edges; penWidth gives the outline width after square (i, j)
// (none: no outline).
void PaintSquareGrid(BitmapCanvas &canvas, const QColor &color, QSize size, int pitch, int side,
                     const CoverRandomFunction &random, int (*penWidth)(int i, int j))
{
    // A 640 x 360 picture gets 64 columns and 36 rows; at a pitch of 13 the last column starts at
    // x = 819. A picture under 10 pixels in either direction gets no squares.
    const int columns = size.width() / 10, rows = size.height() / 10;
    for (int i = 1; i <= columns; ++i) {
        for (int j = 1; j <= rows; ++j) {
            canvas.SetBrushColor(Shade(color, random(10)));
            const int x = pitch * (i - 1), y = pitch * (j - 1);
            canvas.Rectangle(x, y, x + side, y + side);
            // Set after the square is drawn, so the width applies to the next one. In style 4
            // square (1, 2) is outlined with the 1 from (1, 1), and the first square of a column
            // with the width left by the last row of the column before.
            if (penWidth)
                canvas.SetPenWidth(penWidth(i, j));
        }
    }
}

// Draws 400 joined segments from a random start. No step goes left, and x grows by 19.5 pixels a
// step on average, so the line drifts off the right side of the picture.
void PaintRandomWalk(BitmapCanvas &canvas, const QColor &color, QSize size, const CoverRandomFunction &random)
{
    int x = random(size.width()), y = random(size.height());
    canvas.MoveTo(x, y);
    for (int n = 0; n < 400; ++n) {
        canvas.SetPenColor(Shade(color, std::max(random(25), 10)));
        // Of the 40 values, 0 to 10 go down and right, 11 to 20 right, 21 to 30 down and 31 to 39
        // up.
        const int r = random(40);
        if (r <= 10) {
            x += 30;
            y += 30;
        } else if (r <= 20) {
            x += 45;
        } else if (r <= 30) {
            y += 30;
        } else {
            y -= 30;
        }
        canvas.LineTo(x, y);
    }
}

// Font of a title or subtitle: style 0 regular, 1 bold, 2 italic, 3 both;
// any other value keeps the canvas's present style.
void SetTextFont(BitmapCanvas &canvas, const QStringList &record, int fontLine, int colorLine, int sizeLine,
                 int styleLine, int backgroundLine, int defaultSize, const QColor &defaultColor)
{
    // For the subtitle this is the title's font, so a subtitle with a style outside 0 to 3 takes
    // over the title's bold and italic.
    const QFont before = canvas.Font();
    bool bold = before.bold(), italic = before.italic();
    const int style = LineInt(record, styleLine, 0);
    if (style >= 0 && style <= 3) {
        // The style is a bit pair, bit 0 for bold and bit 1 for italic, so 3 sets both.
        bold = style & 1;
        italic = style & 2;
    }
    int size = LineInt(record, sizeLine, defaultSize);
    // A stored size of 0 or less counts as missing.
    if (size < 1)
        size = defaultSize;
    canvas.SetFont(BitmapFont(Line(record, fontLine), size, bold, italic));
    canvas.SetFontColor(LineColor(record, colorLine, defaultColor));
    const QString background = Line(record, backgroundLine).trimmed();
    const std::optional<ColorValue> box = TextToColor(background);
    // With "-1" or an unreadable colour the text is drawn without a box, and the picture shows
    // between the letters.
    if (background == QLatin1String("-1") || !box)
        canvas.SetBrushClear();
    else
        canvas.SetBrushColor(ColorValueToQColor(*box));
}

// Draws a text with its left edge where it is centred on the picture.
QRect CentredText(BitmapCanvas &canvas, int width, int y, const QString &text)
{
    // A text wider than the picture gets a negative x and runs over both sides about equally:
    // width 640 and text 700 give -30.
    const QRect box(width / 2 - canvas.TextWidth(text) / 2, y, canvas.TextWidth(text), canvas.TextHeight(text));
    canvas.TextOut(box.x(), box.y(), text);
    return text.isEmpty() ? QRect() : box;
}
} // namespace

// The distribution needs an upper bound of at least 0, so n < 1 returns early, without advancing
// the engine. How the engine's output is mapped to the range is up to the standard library, so a
// seed repeats a cover only with the same library.
int CoverRandom::operator()(int n)
{
    if (n < 1)
        return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(m_engine);
}

QImage RenderCoverPicture(const QStringList &record, int style, QSize video, const CoverStockPictures &stock,
                          const CoverRandomFunction &random, CoverTextPlacement *placement)
{
    // Cleared before the size check, so a caller never sees the texts of an earlier cover after an
    // empty result.
    if (placement)
        *placement = {};
    if (video.width() < 1 || video.height() < 1)
        return {};
    const int W = video.width(), H = video.height();
    QImage picture(video, QImage::Format_RGB32);
    picture.fill(Qt::white);
    CoverTextPlacement placed;
    {
        // The canvas lives only in this block, so it is gone before the picture is handed out.
        BitmapCanvas canvas(&picture);
        const QColor color = LineColor(record, CoverLine::Color, QColor(0x00, 0x44, 0x88));

        switch (style) {
        case 1:
            canvas.SetBrushColor(color);
            canvas.FillRect(0, 0, W, H);
            break;
        case 2:
            canvas.SetBrushColor(color);
            // Without a pen the squares have no outline, only their shade.
            canvas.SetPenClear(true);
            canvas.FillRect(0, 0, W, H);
            PaintSquareLayers(canvas, color, video, random);
            break;
        case 3:
            canvas.SetBrushColor(color);
            canvas.SetPenClear(true);
            canvas.FillRect(0, 0, W, H);
            PaintSquareGrid(canvas, color, video, 13, 10, random, nullptr);
            break;
        case 4:
        case 5:
            canvas.SetBrushColor(color);
            canvas.SetPenClear(false);
            canvas.SetPenColor(color);
            canvas.FillRect(0, 0, W, H);
            // The outlines widen down each column (4), or by 3 x column - 2 x row (5).
            PaintSquareGrid(canvas, color, video, 19, 18, random,
                            style == 4 ? +[](int, int j) { return j; }
                                       : +[](int i, int j) { return 3 * i - 2 * j; });
            break;
        case 6:
            canvas.SetBrushColor(color);
            canvas.SetPenClear(false);
            // No pen colour is set here because the walk picks one for each segment.
            canvas.FillRect(0, 0, W, H);
            PaintRandomWalk(canvas, color, video, random);
            break;
        case 10:
            canvas.StretchDraw(picture.rect(), stock.DefaultCover);
            break;
        case 20: {
            // The main cover goes down first, so it stays visible when the record names no
            // existing file.
            canvas.StretchDraw(picture.rect(), stock.MainCover);
            const QString file = NormalizeStoredPath(Line(record, CoverLine::PictureFile).trimmed());
            if (!file.isEmpty() && QFileInfo(file).isFile())
                canvas.StretchDraw(picture.rect(), ReadPictureFile(file));
            break;
        }
        default:
            break;
        }

        // Title: one line centred on the middle row, or two lines either side of it.
        SetTextFont(canvas, record, CoverLine::TitleFont, CoverLine::TitleColor, CoverLine::TitleSize,
                    CoverLine::TitleStyle, CoverLine::TitleBackground, H * 3 / 60, QColor(0xC0, 0xC0, 0xC0));
        const QString title1 = Line(record, CoverLine::Title1), title2 = Line(record, CoverLine::Title2);
        placed.TitleFont = canvas.Font();
        const int th1 = canvas.TextHeight(title1);
        int subtitleTop;
        // The second title is not trimmed, so one made of spaces still selects the two-line
        // layout.
        if (title2.isEmpty()) {
            placed.Title1 = CentredText(canvas, W, H / 2 - th1 / 2, title1);
            // With H = 1080 and a title height of 60, the title spans 510 to 570 and the subtitle
            // starts at 600.
            subtitleTop = th1 + H / 2;
        } else {
            placed.Title1 = CentredText(canvas, W, H / 2 - th1 - th1 / 10, title1);
            placed.Title2 = CentredText(canvas, W, H / 2 + canvas.TextHeight(title2) / 10, title2);
            // With the same numbers and an equally high second title, the lines span 474 to 534
            // and 546 to 606, and the subtitle starts at 630.
            subtitleTop = th1 + H / 2 + th1 / 2;
        }
        const QString subtitle = Line(record, CoverLine::Subtitle);
        if (!subtitle.isEmpty()) {
            SetTextFont(canvas, record, CoverLine::SubtitleFont, CoverLine::SubtitleColor,
                        CoverLine::SubtitleSize, CoverLine::SubtitleStyle, CoverLine::SubtitleBackground, H * 3 / 70,
                        QColor(0x80, 0x80, 0x80));
            // Read back after SetTextFont, so it is the font that was really drawn with; without a
            // subtitle it keeps its default.
            placed.SubtitleFont = canvas.Font();
            placed.Subtitle = CentredText(canvas, W, subtitleTop, subtitle);
        }
    }
    if (placement)
        *placement = placed;
    return picture;
}
