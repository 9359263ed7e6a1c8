#include "pictures/MetafileCommon.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace metafile {
namespace {
quint16 u16(const uchar *p) { return quint16(p[0] | (p[1] << 8)); }
quint32 u32(const uchar *p) { return quint32(u16(p)) | (quint32(u16(p + 2)) << 16); }

// The size of the header with its colour table (and bit masks), or 0 when
// the header is damaged.
quint32 HeaderAndColours(const uchar *dib, qsizetype size)
{
    if (size < 12)
        return 0;
    const quint32 headerSize = u32(dib);
    if (headerSize < 12 || headerSize > size)
        return 0;
    quint32 colours = 0, entry = 4;
    if (headerSize == 12) {
        const int bits = u16(dib + 10);
        entry = 3;
        colours = bits <= 8 ? (1u << bits) : 0;
    } else {
        if (size < 40)
            return 0;
        const int bits = u16(dib + 14);
        const quint32 used = u32(dib + 32);
        colours = used ? used : (bits <= 8 ? (1u << bits) : 0);
        if (colours > 256)
            colours = 256;
    }
    quint32 total = headerSize + colours * entry;
    if (headerSize == 40 && u32(dib + 16) == 3) // BI_BITFIELDS: three masks follow the header
        total += 12;
    return total;
}

// Given a file header, the BMP reader does the rest.
QImage BmpImage(const QByteArray &dib, quint32 bitsOffset)
{
    const quint32 fileSize = quint32(14 + dib.size());
    const quint32 offset = 14 + bitsOffset;
    QByteArray file;
    file.reserve(14 + dib.size());
    file.append("BM", 2);
    const char head[12] = {char(fileSize), char(fileSize >> 8), char(fileSize >> 16), char(fileSize >> 24), 0, 0, 0, 0,
                           char(offset), char(offset >> 8), char(offset >> 16), char(offset >> 24)};
    file.append(head, 12);
    file.append(dib);
    return QImage::fromData(file, "BMP");
}
} // namespace

QImage DibImage(const uchar *dib, qsizetype size)
{
    const quint32 header = HeaderAndColours(dib, size);
    if (header == 0)
        return QImage();
    return BmpImage(QByteArray(reinterpret_cast<const char *>(dib), size), header);
}

QImage DibImage(const uchar *header, qsizetype headerSize, const uchar *bits, qsizetype bitsSize)
{
    if (HeaderAndColours(header, headerSize) == 0 || bitsSize <= 0)
        return QImage();
    QByteArray dib(reinterpret_cast<const char *>(header), headerSize);
    dib.append(reinterpret_cast<const char *>(bits), bitsSize);
    return BmpImage(dib, quint32(headerSize));
}

void DrawText(QPainter &painter, QPointF at, const QString &text, const TextStyle &style, QPointF *current)
{
    QFont font(style.face.isEmpty() ? QStringLiteral("Sans") : style.face);
    font.setPixelSize(qMax(1, std::abs(style.height)));
    font.setWeight(QFont::Weight(qBound(1, style.weight / 10 * 10, 1000)));
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
    painter.setFont(font);
    const QFontMetricsF fm(font);
    const bool updateCp = (style.align & 1) && current;
    const QPointF pos = updateCp ? *current : at;
    const double width = fm.horizontalAdvance(text);
    double dx = 0, dy = 0;
    if ((style.align & 6) == 6)
        dx = -width / 2;
    else if (style.align & 2)
        dx = -width;
    if ((style.align & 24) == 24)
        dy = 0; // baseline
    else if (style.align & 8)
        dy = -fm.descent();
    else
        dy = fm.ascent();
    painter.save();
    painter.translate(pos);
    if (style.escapement)
        painter.rotate(-style.escapement / 10.0);
    if (style.opaque)
        painter.fillRect(QRectF(dx, dy - fm.ascent(), width, fm.height()), style.background);
    painter.setPen(style.text);
    painter.drawText(QPointF(dx, dy), text);
    painter.restore();
    if (updateCp)
        *current = pos + QPointF(width, 0);
}

QPainterPath ArcPath(const QRectF &r, QPointF start, QPointF end, int kind)
{
    QPainterPath path;
    if (r.isEmpty())
        return path;
    const QPointF c = r.center();
    auto angle = [&](QPointF p) { return std::atan2(-(p.y() - c.y()) * r.width(), (p.x() - c.x()) * r.height()) * 180 / M_PI; };
    const double a0 = angle(start), a1 = angle(end);
    double sweep = a1 - a0;
    if (sweep <= 0)
        sweep += 360; // counter-clockwise from start to end
    if (kind == 1)
        path.moveTo(c);
    else
        path.arcMoveTo(r, a0);
    path.arcTo(r, a0, sweep);
    if (kind != 0)
        path.closeSubpath();
    return path;
}

} // namespace metafile
