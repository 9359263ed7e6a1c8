#include "pictures/MetafileCommon.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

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

bool Fail(QString *error, const char *why)
{
    if (error)
        *error = QString::fromLatin1(why);
    return false;
}

Qt::BrushStyle HatchStyle(quint32 index)
{
    static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                             Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return index < 6 ? hatches[index] : Qt::SolidPattern;
}

QImage RenderOnImage(QSizeF pixels, const std::function<bool(QPainter &, const QRectF &)> &play)
{
    constexpr int maxSide = 2000;
    if (pixels.width() > maxSide || pixels.height() > maxSide)
        pixels.scale(maxSide, maxSide, Qt::KeepAspectRatio);
    const QSize size(qMax(1, qRound(pixels.width())), qMax(1, qRound(pixels.height())));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image); // no antialiasing: lines land on whole pixels, as in GDI
    if (!play(painter, QRectF(QPointF(0, 0), QSizeF(size))))
        return QImage();
    painter.end();
    return image;
}

namespace {
// The most and the least a transform stretches a length (its singular
// values); not finite for a transform that overflows.
std::pair<double, double> Stretch(const QTransform &t)
{
    const double a = t.m11(), b = t.m12(), c = t.m21(), d = t.m22();
    const double sum = a * a + b * b + c * c + d * d, det = a * d - b * c;
    const double root = std::sqrt(std::max(0.0, sum * sum - 4 * det * det));
    return {std::sqrt((sum + root) / 2), std::sqrt(std::max(0.0, (sum - root) / 2))};
}

// A damaged picture's font, or its transform, can ask for glyphs far larger
// than any picture: the font engine builds them whole (gigabytes, or a
// fault inside it). Text is drawn only while its glyphs, on the device, fit
// in a few times the device's longer side (never less than this), are no
// thinner than a trace, and start where coordinates still hold.
constexpr double kMinTextLimit = 4096;
constexpr double kTextLimitPerSide = 4;
constexpr double kMinTextPixels = 1.0 / 16;
constexpr double kFarthestAnchor = 1 << 24;
// The font engine is asked for no larger size than this; larger text is
// drawn from this size, scaled.
constexpr int kMaxFontPixels = 4096;
} // namespace

void DrawText(QPainter &painter, QPointF at, const QString &text, const TextStyle &style, QPointF *current)
{
    const Font &f = style.font;
    const bool updateCp = (style.align & 1) && current;
    const QPointF pos = updateCp ? *current : at;
    // Height 0 is the smallest font; the magnitude in double, as -2^31 has none in int.
    const double pixels = qMax(1.0, std::abs(double(f.height)));
    const QTransform device = painter.combinedTransform();
    const auto [most, least] = Stretch(device);
    const QPaintDevice *target = painter.device();
    const double limit = qMax(kMinTextLimit, kTextLimitPerSide * (target ? qMax(target->width(), target->height()) : 0));
    const QPointF anchor = device.map(pos);
    if (!(pixels * most <= limit) || !(pixels * least >= kMinTextPixels) || !(std::abs(anchor.x()) <= kFarthestAnchor)
        || !(std::abs(anchor.y()) <= kFarthestAnchor))
        return; // a record that cannot be drawn is skipped
    const int fontPixels = pixels > kMaxFontPixels ? kMaxFontPixels : int(pixels);
    const double scale = pixels / fontPixels; // logical units per pixel of the font drawn

    QFont font(f.face.isEmpty() ? QStringLiteral("Sans") : f.face);
    font.setPixelSize(fontPixels);
    font.setWeight(QFont::Weight(qBound(1, f.weight / 10 * 10, 1000)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    painter.setFont(font);
    const QFontMetricsF fm(font);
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
    if (f.escapement)
        painter.rotate(-double(f.escapement) / 10.0);   // INT_MIN has no negative int
    if (scale != 1)
        painter.scale(scale, scale);
    if (style.opaque)
        painter.fillRect(QRectF(dx, dy - fm.ascent(), width, fm.height()), style.background);
    painter.setPen(style.text);
    painter.drawText(QPointF(dx, dy), text);
    painter.restore();
    if (updateCp)
        *current = pos + QPointF(width * scale, 0);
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
