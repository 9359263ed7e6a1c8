#pragma once
// A painter over a picture with the conventions the program's overlay
// pictures were designed on: a pen and a brush that stay set until changed,
// shapes given by two corners (left, top) to (right, bottom) that cover the
// pixels up to but not including right and bottom, lines that stop one pixel
// short of their end point, and no smoothing, so that every pixel is exactly
// a colour that was asked for (a keyed overlay shows no fringe).
//
// - Rectangle, Ellipse and Polygon fill with the brush (unless it is clear)
//   and outline with the pen (unless it is clear), the outline lying inside
//   the two corners.
// - A pen width below 0 leaves the width as it was; width 0 draws the
//   thinnest line, as 1 does. A new canvas has a black pen 1 pixel wide and a
//   white solid brush.
// - Text is drawn at its top-left corner; with a solid brush on an opaque box
//   of the brush colour, with a clear brush straight on the picture. Point
//   sizes count at 96 pixels per inch.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <QVector>

class BitmapCanvas
{
public:
    // The picture must stay alive while the canvas paints on it; it is set to
    // 96 pixels per inch.
    explicit BitmapCanvas(QImage *picture);

    void SetPenColor(const QColor &color) { m_penColor = color; }
    void SetPenWidth(int width);
    void SetPenClear(bool clear) { m_penClear = clear; }
    int PenWidth() const { return m_penWidth; }
    QColor PenColor() const { return m_penColor; }
    bool PenClear() const { return m_penClear; }
    // Setting the brush colour makes the brush solid.
    void SetBrushColor(const QColor &color);
    void SetBrushClear() { m_brushClear = true; }
    QColor BrushColor() const { return m_brushColor; }

    // The brush alone over (left, top) to (right, bottom).
    void FillRect(int left, int top, int right, int bottom);
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    void Polygon(const QVector<QPoint> &points);
    // Joined lines through the points; the last point itself is not drawn.
    void Polyline(const QVector<QPoint> &points);
    // A picture scaled (smoothly) onto a rectangle.
    void StretchDraw(const QRect &target, const QImage &picture);
    void MoveTo(int x, int y) { m_penPos = QPoint(x, y); }
    void LineTo(int x, int y);

    void SetFont(const QFont &font) { m_font = font; }
    QFont Font() const { return m_font; }
    void SetFontColor(const QColor &color) { m_fontColor = color; }
    int TextWidth(const QString &text) const;
    int TextHeight(const QString &text) const;
    void TextOut(int x, int y, const QString &text);

private:
    QPen OutlinePen() const;
    QImage *m_picture;
    QPainter m_painter;
    QColor m_penColor = Qt::black;
    int m_penWidth = 1;
    bool m_penClear = false;
    QColor m_brushColor = Qt::white;
    bool m_brushClear = false;
    QPoint m_penPos;
    QFont m_font;
    QColor m_fontColor = Qt::black;
};

// The font of a name as data files give it ("Arial"...), at a point size and
// style; a name that is not installed falls back to the default sans face.
QFont BitmapFont(const QString &family, int pointSize, bool bold, bool italic);
