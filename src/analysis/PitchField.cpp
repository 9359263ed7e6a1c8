#include "analysis/PitchField.h"

#include "formats/Colors.h"
#include "formats/Formats.h"

#include <QPainter>

#include <cmath>
#include <numbers>

double RoundScaleToTenth(double scale)
{
    return double(RoundHalfEven(scale * 10)) / 10.0;
}

double ScreenPitchScale(int screenWidth)
{
    // Tenths counted exactly, so that a half is a half.
    return double(RoundHalfEven(screenWidth * 10.0 / 1680)) / 10.0;
}

double PitchScaleAfterResize(int screenWidth)
{
    return RoundScaleToTenth(ScreenPitchScale(screenWidth) - 0.1);
}

PitchGeometry PitchGeometryAt(double scale)
{
    PitchGeometry p;
    p.scale = scale;
    p.a = p.R(19);
    p.h = int(RoundHalfEven((p.R(69) - p.a) / 3.0));
    p.l = p.a + 10 * p.h;
    p.m = p.a + 20 * p.h;
    p.y1 = p.R(8);
    p.y2 = p.R(208);
    p.g = 10 * p.h / 18;
    p.width = 2 * p.a + 20 * p.h;
    p.height = p.R(217);
    p.penWidth = p.R(10) < 16 ? 1 : 2;
    return p;
}

PitchColors PitchColorsOf(PitchLook look)
{
    if (look == PitchLook::PlayingSystem)
        return {Qt::white, QColor(0x00, 0x80, 0x00), QColor(0x00, 0xAA, 0x00)};
    return {QColor(0x9A, 0xE4, 0x7E), Qt::white, Qt::white};
}

namespace {
// The pitch's shapes are boxes given by their left-top corner and their
// right-bottom corner, the latter excluded; arcs run counterclockwise between
// the radials through two points. Every conversion to QPainter's terms (whose
// stroked rectangle covers width + 1 pixels) is made here.
class BoxPainter
{
public:
    explicit BoxPainter(QPainter &p)
        : m_p(p)
    {
    }

    static QRect Box(int x1, int y1, int x2, int y2)
    {
        if (x2 < x1)
            std::swap(x1, x2);
        if (y2 < y1)
            std::swap(y1, y2);
        return QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    }

    // Outline in the pen and inside in the brush, either of which may be none.
    void Rectangle(int x1, int y1, int x2, int y2)
    {
        const QRect r = Box(x1, y1, x2, y2);
        if (m_p.pen().style() == Qt::NoPen) {
            // Without a pen the filled box loses its last row and column.
            m_p.fillRect(r, m_p.brush());
        } else if (r.width() <= 0 || r.height() <= 0) {
            m_p.fillRect(QRect(r.topLeft(), QSize(qMax(1, r.width() + 1), qMax(1, r.height() + 1))),
                         m_p.pen().color());
        } else {
            m_p.drawRect(r);
        }
    }

    void Ellipse(int x1, int y1, int x2, int y2) { m_p.drawEllipse(Box(x1, y1, x2, y2)); }

    void Arc(int x1, int y1, int x2, int y2, int xs, int ys, int xe, int ye)
    {
        const QRectF r = Box(x1, y1, x2, y2);
        const double start = Angle(r, xs, ys), end = Angle(r, xe, ye);
        double span = std::fmod(end - start + 720.0, 360.0);
        if (span == 0)
            span = 360;
        m_p.drawArc(r, qRound(start * 16), qRound(span * 16));
    }

    // A straight line without its end point.
    void Line(int x1, int y1, int x2, int y2)
    {
        const int dx = (x2 > x1) - (x2 < x1), dy = (y2 > y1) - (y2 < y1);
        if (dx == 0 && dy == 0)
            return;
        m_p.drawLine(x1, y1, x2 - dx, y2 - dy);
    }

private:
    // The ellipse's own angle (counterclockwise from 3 o'clock, in degrees)
    // of the point where the radial through (x, y) meets it.
    static double Angle(const QRectF &r, int x, int y)
    {
        const double dx = x - r.center().x(), dy = y - r.center().y();
        const double a = r.width() / 2, b = r.height() / 2;
        return std::atan2(-dy * a, dx * b) * 180 / std::numbers::pi;
    }

    QPainter &m_p;
};
} // namespace

QImage DrawPlayingField(double scale, PitchLook look)
{
    // 1-3. Colours, geometry and size.
    const PitchGeometry p = PitchGeometryAt(scale);
    if (p.width <= 0 || p.height <= 0)
        return {};
    const PitchColors colors = PitchColorsOf(look);
    const auto R = [&p](double units) { return p.R(units); };
    const int a = p.a, h = p.h, l = p.l, m = p.m, y1 = p.y1, y2 = p.y2, g = p.g;
    const int W = p.penWidth;

    QImage image(p.width, p.height, QImage::Format_RGB32);
    // 5. Grass.
    image.fill(colors.grass);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    BoxPainter box(painter);
    // 4. Pen.
    const QPen linePen(colors.line, W, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(linePen);

    // 6. The two halves, filled and outlined.
    painter.setBrush(colors.stripe);
    box.Rectangle(a, y1, l + 1, y2);
    box.Rectangle(l, y1, m - 1, y2);
    // 7. Ten darker stripes.
    if (colors.stripe != QColor(Qt::white)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(DarkenColor(colors.stripe, 5));
        for (int i = 1; i <= 19; i += 2)
            box.Rectangle(a + (i - 1) * h + 1, y1, a + i * h + 1, y2);
        painter.setPen(linePen);
    }
    // 8. The lines again over the stripes.
    painter.setBrush(Qt::NoBrush);
    box.Rectangle(a, y1, l + 1, y2);
    box.Rectangle(l, y1, m - 1, y2);

    const int goalTop = R(96), goalBottom = R(119);
    // 9. Nets.
    if (scale >= 0.9) {
        const QColor net = colors.grass == QColor(Qt::white) ? colors.line : LightenColor(colors.grass, 30);
        painter.setPen(QPen(net, 1));
        const int n = R(23) / 2;
        for (int k = 1; k <= n - 1; ++k) {
            box.Line(a, goalTop + 2 * k, a - g, goalTop + 2 * k);
            box.Line(m, goalTop + 2 * k, m + g - 2, goalTop + 2 * k);
        }
        const int q = g / 2;
        for (int k = 1; k <= q - 1; ++k) {
            box.Line(a + 2 * k - g, goalTop, a + 2 * k - g, goalBottom);
            box.Line(m + 2 * k - 1, goalTop, m + 2 * k - 1, goalBottom);
        }
        painter.setPen(linePen);
    }
    // 10. Goal frames.
    box.Rectangle(a, goalTop, a - g, goalBottom);
    box.Rectangle(m - 1, goalTop, m + g - 1, goalBottom);
    // 11. Penalty arcs: the parts outside the penalty areas.
    box.Arc(a + 3 * h - R(43), R(80), a + 3 * h + R(13), R(136), a + 3 * h, R(132), a + 3 * h - 1, R(85));
    box.Arc(a + 17 * h - R(13), R(80), a + 17 * h + R(43), R(136), a + 17 * h, R(85), a + 17 * h, R(132));
    // 12. Penalty and goal areas.
    box.Rectangle(a, R(49), a + 3 * h, R(168));
    box.Rectangle(a + 17 * h, R(49), m - 1, R(168));
    box.Rectangle(a, R(80), R(36), R(136));
    box.Rectangle(a + 19 * h, R(80), m - 1, R(136));
    // 13. Centre circle.
    box.Ellipse(l - R(28), R(80), l + R(28), R(136));

    // 14. Spots and corner arcs.
    painter.setBrush(colors.line);
    const int A = R(34), B = R(108);
    if (scale < 0.9) {
        box.Rectangle(a + A - 1, B, a + A, B + 1);
        box.Rectangle(m - A + 1, B, m - A + 2, B + 1);
        return image;
    }
    if (scale >= 1)
        box.Rectangle(l - 1, B - 1, l + 2, B + 2);
    box.Ellipse(a + A - 2, B - 1, a + A + 1, B + 2);
    box.Ellipse(m - A, B - 1, m - A + 3, B + 2);
    painter.setBrush(Qt::NoBrush);
    const int C = R(3);
    box.Arc(a - C + 1, y1 - C + 1, a + C + 1, y1 + C + 1, a + W, y1 + C + 2 * W + 2, a + C + W, y1 + 1);
    box.Arc(m - C - W - 1, y1 - C + 1, m + C - W - 1, y1 + C + 1, m - C, y1 + 1, m - W, y1 + C);
    box.Arc(a - C + 1, y2 - C - W, a + C + 1, y2 + C - W, a + C + W, y2 - W, a + W, y2 - C - W);
    box.Arc(m - C - W - 1, y2 - C - W, m + C - W - 1, y2 + C - W, m - W, y2 - C - W, m - C - W, y2 - W + 1);
    return image;
}
