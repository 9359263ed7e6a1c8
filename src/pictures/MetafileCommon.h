#pragma once
// What the two metafile players (WMF and EMF) share: device-independent
// bitmaps, the text of a text record and elliptic arcs. Internal to the
// picture readers.
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>

#include <functional>

class QPainter;

namespace metafile {

// A device-independent bitmap: header and colours, then the bits. Null when
// the header is damaged or the bits do not decode.
QImage DibImage(const uchar *dib, qsizetype size);
// The same with the header and the bits apart (enhanced metafiles).
QImage DibImage(const uchar *header, qsizetype headerSize, const uchar *bits, qsizetype bitsSize);

// Sets the reason and answers false.
bool Fail(QString *error, const char *why);

// The pattern of a hatched brush by its number.
Qt::BrushStyle HatchStyle(quint32 index);

// The picture at the size (the longer side kept to at most 2000 pixels) on a
// transparent image; null when playing fails.
QImage RenderOnImage(QSizeF pixels, const std::function<bool(QPainter &, const QRectF &)> &play);

struct Font
{
    int height = 12; // logical units; negative: character height
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    int escapement = 0; // tenths of a degree, counter-clockwise
    QString face;
};

struct TextStyle
{
    Font font;
    quint16 align = 0; // TA_ flags
    QColor text{Qt::black};
    QColor background{Qt::white};
    bool opaque = false;
};

// Writes one text record's string at the point (or at *current with
// TA_UPDATECP, which it advances). Text whose glyphs would be far larger
// than the painter's device, thinner than a trace, or far off it is
// skipped.
void DrawText(QPainter &painter, QPointF at, const QString &text, const TextStyle &style, QPointF *current);

// The elliptic arc in the box from the start radial to the end radial,
// counter-clockwise: kind 0 the arc, 1 a pie, 2 a chord. Empty for an empty
// box.
QPainterPath ArcPath(const QRectF &box, QPointF start, QPointF end, int kind);

} // namespace metafile
