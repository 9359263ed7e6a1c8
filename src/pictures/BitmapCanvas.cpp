#include "pictures/BitmapCanvas.h"

#include <QFontMetrics>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int DotsPerMeter96 = 3780;   // 96 pixels per inch

int Sign(int v)
{
    return (v > 0) - (v < 0);
}
} // namespace

BitmapCanvas::BitmapCanvas(QImage *picture)
    : m_picture(picture)
{
    m_picture->setDotsPerMeterX(DotsPerMeter96);
    m_picture->setDotsPerMeterY(DotsPerMeter96);
    m_painter.begin(m_picture);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_font = BitmapFont(QString(), 8, false, false);
}

void BitmapCanvas::SetPenWidth(int width)
{
    if (width >= 0)
        m_penWidth = width;
}

void BitmapCanvas::SetBrushColor(const QColor &color)
{
    m_brushColor = color;
    m_brushClear = false;
}

QPen BitmapCanvas::OutlinePen() const
{
    const int w = std::max(1, m_penWidth);
    QPen pen(m_penColor, w == 1 ? 0 : w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

void BitmapCanvas::FillRect(int left, int top, int right, int bottom)
{
    if (m_brushClear || right <= left || bottom <= top)
        return;
    m_painter.fillRect(QRect(left, top, right - left, bottom - top), m_brushColor);
}

void BitmapCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    FillRect(left, top, right, bottom);
    if (m_penClear || right <= left || bottom <= top)
        return;
    // The outline's middle runs through the edge pixels of the box; a wide
    // one spreads to both sides of it. Drawn as four bands, exact and quick.
    const int w = std::max(1, m_penWidth);
    const QRect outer(QPoint(left - (w - 1) / 2, top - (w - 1) / 2),
                      QPoint(right - 1 + w / 2, bottom - 1 + w / 2));
    const QRect inner = outer.adjusted(w, w, -w, -w);
    if (inner.isEmpty()) {
        m_painter.fillRect(outer, m_penColor);
        return;
    }
    m_painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), w), m_penColor);
    m_painter.fillRect(QRect(outer.left(), inner.bottom() + 1, outer.width(), w), m_penColor);
    m_painter.fillRect(QRect(outer.left(), inner.top(), w, inner.height()), m_penColor);
    m_painter.fillRect(QRect(inner.right() + 1, inner.top(), w, inner.height()), m_penColor);
}

void BitmapCanvas::Ellipse(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (right <= left || bottom <= top)
        return;
    if (m_penClear) {
        if (m_brushClear)
            return;
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(m_brushColor);
        m_painter.drawEllipse(QRectF(left, top, right - left, bottom - top));
        return;
    }
    const int w = std::max(1, m_penWidth);
    if (w == 1) {
        // The thinnest outline runs through the edge pixels of the box.
        m_painter.setPen(OutlinePen());
        m_painter.setBrush(m_brushClear ? QBrush(Qt::NoBrush) : QBrush(m_brushColor));
        m_painter.drawEllipse(QRectF(left, top, right - left - 1, bottom - top - 1));
        return;
    }
    // A wide outline is the band between the box's ellipse and one a width
    // inside it, filled by pixel centres: it stays inside the box, as even
    // on every side as the pixel grid allows.
    const QRectF outer(left, top, right - left, bottom - top);
    const QRectF inner = outer.adjusted(w, w, -w, -w);
    m_painter.setPen(Qt::NoPen);
    if (!m_brushClear) {
        m_painter.setBrush(m_brushColor);
        m_painter.drawEllipse(outer);
    }
    QPainterPath band;
    band.setFillRule(Qt::OddEvenFill);
    band.addEllipse(outer);
    if (inner.width() > 0 && inner.height() > 0)
        band.addEllipse(inner);
    m_painter.fillPath(band, m_penColor);
}

void BitmapCanvas::Polygon(const QVector<QPoint> &points)
{
    if (points.size() < 2)
        return;
    if (!m_brushClear) {
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(m_brushColor);
        m_painter.drawPolygon(points.constData(), int(points.size()));
    }
    if (!m_penClear) {
        m_painter.setPen(OutlinePen());
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawPolygon(points.constData(), int(points.size()));
    }
}

void BitmapCanvas::Polyline(const QVector<QPoint> &points)
{
    if (points.isEmpty())
        return;
    m_penPos = points.last();
    if (points.size() < 2 || m_penClear)
        return;
    if (m_penWidth > 1) {
        // A wide pen strokes the path with round ends and joins.
        QPainterPath path(points.first());
        for (int i = 1; i < points.size(); ++i)
            path.lineTo(points[i]);
        m_painter.setBrush(Qt::NoBrush);
        m_painter.setPen(OutlinePen());
        m_painter.drawPath(path);
        return;
    }
    // A thin line covers its start and stops one pixel before its end; the
    // next line starts there.
    m_painter.setPen(OutlinePen());
    const bool opaque = m_penColor.alpha() == 255 && m_painter.transform().isIdentity()
                        && m_painter.compositionMode() == QPainter::CompositionMode_SourceOver;
    for (int i = 1; i < points.size(); ++i) {
        const QPoint a = points[i - 1], b = points[i];
        const int dx = b.x() - a.x(), dy = b.y() - a.y();
        const int major = std::max(std::abs(dx), std::abs(dy));
        if (major == 0)
            continue;
        QPoint end = b;
        if (std::abs(dx) >= std::abs(dy))
            end -= QPoint(Sign(dx), int(std::lround(double(dy) / std::abs(dx))));
        else
            end -= QPoint(int(std::lround(double(dx) / std::abs(dy))), Sign(dy));
        if (opaque && ((dx > 0 && dy == 0) || (dx == 0 && dy > 0))) {
            // Rightwards or downwards, an opaque thin line covers just the
            // row or column of pixels from its start to its last: filled as
            // such, without the line drawer's set-up (a gradient draws one
            // line per row). Lines the other way are the drawer's, whose
            // pixels there are not quite the same.
            m_painter.fillRect(QRect(a, end).normalized(), m_penColor);
        } else if (major == 1) {
            m_painter.drawPoint(a);
        } else {
            m_painter.drawLine(a, end);
        }
    }
}

void BitmapCanvas::StretchDraw(const QRect &target, const QImage &picture)
{
    if (picture.isNull())
        return;
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_painter.drawImage(target, picture);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

void BitmapCanvas::LineTo(int x, int y)
{
    Polyline({m_penPos, QPoint(x, y)});
}

int BitmapCanvas::TextWidth(const QString &text) const
{
    return QFontMetrics(m_font, m_picture).horizontalAdvance(text);
}

int BitmapCanvas::TextHeight(const QString &) const
{
    return QFontMetrics(m_font, m_picture).height();
}

void BitmapCanvas::TextOut(int x, int y, const QString &text)
{
    const QFontMetrics metrics(m_font, m_picture);
    if (!m_brushClear)
        m_painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), m_brushColor);
    m_painter.setFont(m_font);
    m_painter.setPen(m_fontColor);
    m_painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

QFont BitmapFont(const QString &family, int pointSize, bool bold, bool italic)
{
    QFont font;
    if (!family.trimmed().isEmpty())
        font.setFamilies({family.trimmed()});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(std::max(1, pointSize));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}
