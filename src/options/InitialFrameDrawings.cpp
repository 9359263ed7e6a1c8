/*
 * Draws up to five rows of a table as shapes on a picture first filled with a key colour, which
 * marks the places without a drawing. RenderDrawingLayer goes through the rows in order on one
 * canvas, so later shapes cover earlier ones and pen and brush settings carry over. Parts of a
 * shape are cut away by painting the key colour over them, which also removes what earlier rows
 * left there. The layer has a single alpha and a single line width, so the last row to set either
 * one decides it.
 */
#include "options/InitialFrameDrawings.h"

#include "formats/Colors.h"
#include "pictures/BitmapCanvas.h"
#include "platform/TextTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr int kElementRows = 5;
constexpr int kSpotlightAlpha = 200, kOtherAlpha = 80;

// Text that is no whole number gives the fallback, so a damaged cell never stops the drawing.
int CellInt(const TextTable &grid, int col, int row, int fallback)
{
    bool ok = false;
    const int v = grid.Cell(col, row).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// A colour cell; an unreadable one draws black.
QColor CellColor(const TextTable &grid, int col, int row)
{
    return TextToQColor(grid.Cell(col, row).trimmed(), Qt::black);
}

// One colour channel of gradient row i, rounded up: from 100 to 200 over 300, row 100 gives 100 +
// 34 = 134; from 200 to 100 it gives 200 - 33 = 167.
int Channel(int c1, int c2, int i, int bottom)
{
    if (bottom == 0)
        return c1;
    return std::clamp(c1 + int(std::ceil(double(i) * (c2 - c1) / bottom)), 0, 255);
}

// Built with L <= R and T <= B, whichever way round the table holds the corners.
struct Box {
    int L, T, R, B;
};

void DrawBrackets(BitmapCanvas &canvas, const Box &b, const QColor &color, int width)
{
    canvas.SetPenClear(false);
    canvas.SetPenColor(color);
    canvas.SetPenWidth(width);
    // A sixth of the box width, held within 5 to 30: 120 gives 20, while 300 would give 50 and is
    // cut to 30.
    const int arm = std::clamp(std::abs(b.L - b.R) / 6, 5, 30);
    canvas.Polyline({{b.L + arm, b.T}, {b.L, b.T}, {b.L, b.B}, {b.L + arm, b.B}});
    canvas.Polyline({{b.R - arm, b.T}, {b.R, b.T}, {b.R, b.B}, {b.R - arm, b.B}});
}

// A beam from the top of the frame down onto a disc whose rim darkens outwards.
void DrawSpotlight(BitmapCanvas &canvas, const Box &b, const QColor &beam, const QColor &disc)
{
    const int w = std::abs(b.R - b.L), h = std::abs(b.B - b.T);
    // The beam starts at the top of the frame, not of the box, and fades to white at the box's
    // lower edge.
    FillVerticalGradient(canvas, b.L, 0, b.R, b.B, beam, Qt::white);
    // Cut the beam to a cone: a wedge off each side, and the band below its
    // middle (which also clears what earlier rows drew there, left of R).
    canvas.SetPenClear(true);
    canvas.SetBrushColor(kOverlayKeyColor);
    // The two wedges leave about the middle three fifths of the width open at the top, widening to
    // the full width at the disc's middle.
    canvas.Polygon({{b.L - 1, 0}, {b.L - 1 + std::abs(b.R - b.L - 1) / 5, 0}, {b.L - 1, b.T + h / 2}});
    canvas.Polygon({{b.L + 4 * w / 5, 0}, {b.R, 0}, {b.R, b.B - h / 2}});
    canvas.Rectangle(-2, b.B - h / 2 - 1, b.R + 2, b.B + 2);
    const QColor base = LightenColor(disc, 25);
    canvas.SetBrushColor(base);
    canvas.SetPenClear(false);
    canvas.SetPenWidth(1);
    const int n = h / 10, m = std::max(n, 3);
    // Goes from the largest ellipse to the smallest, each one filled over the last, so only rims
    // remain of the outer ones. At height 60 the outermost is 60 % darker and fills the box, and
    // the innermost is inset by 6 and not darkened. The ellipses share their top, so the rims are
    // widest at the bottom.
    for (int k = n; k >= 0; --k) {
        // Past 100 % every channel would wrap; the outer rings stay black.
        canvas.SetPenColor(DarkenColor(base, std::min(10 * k, 100)));
        canvas.Ellipse(b.L + m - k, b.T, b.R - (m - k), b.B - (m - k));
    }
}

// A ring on the ground, thicker towards the camera, open at the top middle.
void DrawRing(BitmapCanvas &canvas, const Box &b, const QString &fillText, const QColor &fill, const QColor &rim,
              int lineWidth)
{
    canvas.SetBrushClear();
    canvas.SetPenClear(false);
    canvas.SetPenWidth(2);
    canvas.SetPenColor(rim);
    canvas.Ellipse(b.L, b.T, b.R, b.B);
    const bool filled = !fillText.isEmpty();
    const bool light = IsLightColor(fill);
    const QColor base = light ? DarkenColor(fill, 10) : fill;
    // A line width of 5 on a ring 250 wide gives 5 + 2 = 7; the limits keep it within 3 to 9.
    const int rings = std::clamp(int(std::nearbyint(0.6 * lineWidth + 2.4)) + std::abs(b.R - b.L) / 100, 3, 9);
    for (int k = 2; k <= rings; ++k) {
        // Without a fill colour the pen is left alone, and the inner ellipses keep the rim colour.
        if (filled)
            canvas.SetPenColor(LightenColor(base, light ? 5 * k : 2 * k));
        // The top stays at T while the other sides move in, which makes the band thin at the back
        // and thick in front.
        canvas.Ellipse(b.L + k, b.T, b.R - k, b.B - k);
    }
    const int w = std::abs(b.R - b.L), h = std::abs(b.B - b.T);
    canvas.SetPenClear(true);
    canvas.SetBrushColor(kOverlayKeyColor);
    // Clears the middle third of the ring's upper half, on a ring 90 wide from 30 to 60.
    canvas.Rectangle(b.L + w / 3, b.T - 1, b.L + 2 * w / 3, b.T + h / 2);
}
} // namespace

// The width shrinks with the distance from the bottom centre, and height counts twice as much as
// sideways distance. At 1920 x 1080 the point (960, 1080) gives 9; (960, 720) has a distance of
// 1018, which over 360 is 2 after truncation, and gives 7.
int PerspectiveLineWidth(int x, int y, QSize video)
{
    const int third = video.height() / 3;
    if (third == 0)
        return 1;
    const double dx = double(x) - video.width() / 2, dy = double(y) - video.height();
    const double d = std::nearbyint(std::sqrt(2 * dx * dx + 8 * dy * dy));
    // The limit keeps the quotient inside the range of int before the cast.
    return 9 - int(std::min(d / third, 1e9));
}

void FillVerticalGradient(BitmapCanvas &canvas, int left, int top, int right, int bottom, const QColor &c1,
                          const QColor &c2)
{
    const QColor a = c1.toRgb(), b = c2.toRgb();
    // The gradient is drawn in lines of its own; the caller's pen comes back.
    const int width = canvas.PenWidth();
    const QColor color = canvas.PenColor();
    const bool clear = canvas.PenClear();
    canvas.SetPenClear(false);
    canvas.SetPenWidth(1);
    // The row at bottom itself is not drawn, and nothing is when bottom is not below top.
    for (int i = 0; i < bottom - top; ++i) {
        canvas.SetPenColor(QColor(Channel(a.red(), b.red(), i, bottom), Channel(a.green(), b.green(), i, bottom),
                                  Channel(a.blue(), b.blue(), i, bottom)));
        canvas.MoveTo(left, top + i);
        canvas.LineTo(right, top + i);
    }
    canvas.SetPenWidth(width);
    canvas.SetPenColor(color);
    canvas.SetPenClear(clear);
}

// Tests only for a kind above 0, so a row whose kind draws nothing also counts.
bool AnyDrawing(const TextTable &grid)
{
    for (int row = 0; row < kElementRows; ++row)
        if (CellInt(grid, DrawingColumn::Kind, row, -1) > 0)
            return true;
    return false;
}

DrawingLayer RenderDrawingLayer(const TextTable &grid, QSize video)
{
    DrawingLayer layer;
    // An empty size returns the layer with its picture still null.
    if (video.width() < 1 || video.height() < 1)
        return layer;
    layer.Picture = QImage(video, QImage::Format_RGB32);
    {
        BitmapCanvas canvas(&layer.Picture);
        canvas.SetBrushColor(kOverlayKeyColor);
        canvas.FillRect(0, 0, video.width(), video.height());
        for (int row = 0; row < kElementRows; ++row) {
            const int kind = CellInt(grid, DrawingColumn::Kind, row, -1);
            if (kind <= 0)
                continue;
            const int x1 = CellInt(grid, DrawingColumn::X1, row, 1), y1 = CellInt(grid, DrawingColumn::Y1, row, 1);
            const int x2 = CellInt(grid, DrawingColumn::X2, row, 1), y2 = CellInt(grid, DrawingColumn::Y2, row, 1);
            const Box box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
            const QColor color1 = CellColor(grid, DrawingColumn::Color1, row);
            const QColor color2 = CellColor(grid, DrawingColumn::Color2, row);
            switch (kind) {
            case DrawingKind::Ellipse:
                canvas.SetPenClear(true);
                canvas.SetBrushColor(LightenColor(color1, 35));
                canvas.Ellipse(box.L, box.T, box.R, box.B);
                break;
            case DrawingKind::Brackets:
                // Measured at the second corner as stored, not at the sorted box, so swapping the
                // corners in the table can change the width.
                layer.LineWidth = PerspectiveLineWidth(x2, y2, video);
                layer.LineWidthMeasured = true;
                DrawBrackets(canvas, box, color1, layer.LineWidth);
                break;
            case DrawingKind::Spotlight:
                DrawSpotlight(canvas, box, color1, color2);
                break;
            case DrawingKind::Ring:
                layer.LineWidth = PerspectiveLineWidth(x2, y2, video);
                layer.LineWidthMeasured = true;
                // The cell's text goes along with the colour because CellColor turns an empty cell
                // into black, and the ring has to tell the two apart.
                DrawRing(canvas, box, grid.Cell(DrawingColumn::Color1, row).trimmed(), color1, color2, layer.LineWidth);
                break;
            case DrawingKind::Mask:
                // Blacks out the whole picture, including the shapes of earlier rows, and then
                // opens an ellipse in the key colour; only later rows show on top.
                canvas.SetBrushColor(Qt::black);
                canvas.FillRect(0, 0, video.width(), video.height());
                canvas.SetBrushColor(kOverlayKeyColor);
                canvas.SetPenClear(true);
                canvas.Ellipse(box.L, box.T, box.R, box.B);
                break;
            default:
                continue;   // text and unknown kinds draw nothing
            }
            // Set again by each row that draws, so a spotlight followed by a ring ends with 80.
            layer.AlphaBlendValue = kind == DrawingKind::Spotlight ? kSpotlightAlpha : kOtherAlpha;
        }
    }
    return layer;
}
