#include "pictures/WmfReader.h"

#include "pictures/MetafileCommon.h"

#include "platform/Cp1252.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QVector>

#include <cmath>
#include <memory>
#include <set>
#include <variant>

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;

quint16 u16(const uchar *p) { return quint16(p[0] | (p[1] << 8)); }
qint16 s16(const uchar *p) { return qint16(u16(p)); }
quint32 u32(const uchar *p) { return quint32(u16(p)) | (quint32(u16(p + 2)) << 16); }
QColor colorRef(const uchar *p) { return QColor(p[0], p[1], p[2]); }

// One record's parameters, with every read checked against its end.
class Params
{
public:
    Params(const uchar *p, qsizetype size) : m_p(p), m_size(size) {}
    qsizetype size() const { return m_size; }
    bool has(qsizetype offset, qsizetype n) const { return offset >= 0 && n >= 0 && offset + n <= m_size; }
    qint16 s(int word) const { return has(2 * word, 2) ? s16(m_p + 2 * word) : 0; }
    quint16 u(int word) const { return quint16(s(word)); }
    quint32 u32at(int word) const { return has(2 * word, 4) ? u32(m_p + 2 * word) : 0; }
    QColor color(int word) const { return has(2 * word, 4) ? colorRef(m_p + 2 * word) : QColor(Qt::black); }
    const uchar *at(qsizetype offset) const { return m_p + offset; }

private:
    const uchar *m_p;
    qsizetype m_size;
};

using Font = metafile::Font;
struct OtherObject   // palettes, regions and the like: kept only to hold their slot
{
};
// An empty slot is std::monostate.
using Object = std::variant<std::monostate, QPen, QBrush, Font, OtherObject>;

struct DcState
{
    QPen pen{Qt::black, 0};
    QBrush brush{Qt::white};
    Font font;
    QColor textColor{Qt::black};
    QColor bkColor{Qt::white};
    bool opaqueBk = true;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    quint16 textAlign = 0;
    QPointF current;
    QRect window{0, 0, 1, 1};
    bool windowSet = false;
};

class Player
{
public:
    // Draws the metafile's window onto the target rectangle of the painter,
    // beneath the painter's own transform.
    Player(QPainter &painter, const QRectF &target, int objectCount)
        : m_painter(painter), m_target(target), m_base(painter.worldTransform())
    {
        m_objects.resize(qBound(0, objectCount, kMaxObjects));
    }

    void setWindow(const QRect &r)
    {
        m_state.window = r;
        m_state.windowSet = true;
        applyWindow();
    }
    void play(quint16 function, const Params &p);

private:
    void applyWindow()
    {
        const QRect &w = m_state.window;
        const double sx = w.width() ? m_target.width() / w.width() : 1;
        const double sy = w.height() ? m_target.height() / w.height() : 1;
        m_painter.setTransform(QTransform(sx, 0, 0, sy, m_target.x() - w.x() * sx, m_target.y() - w.y() * sy) * m_base);
    }
    void addObject(const Object &o)
    {
        // A new object takes the lowest free slot, as the index numbers of
        // the file's select and delete records expect. Slots from m_used on
        // were never taken and the freed ones below it are kept in order, so
        // that a file of many objects costs no search of the table per object.
        int slot;
        if (!m_freed.empty()) {
            slot = *m_freed.begin();
            m_freed.erase(m_freed.begin());
        } else if (m_used < m_objects.size()) {
            slot = m_used++;
        } else if (m_objects.size() < kMaxObjects) {
            m_objects.append(Object{});
            slot = m_used++;
        } else {
            return;   // the table is full: the object is not made
        }
        m_objects[slot] = o;
    }
    void deleteObject(int slot)
    {
        if (slot < m_used && !std::holds_alternative<std::monostate>(m_objects[slot])) {
            m_objects[slot] = std::monostate{};
            m_freed.insert(slot);
        }
    }
    void apply()
    {
        m_painter.setPen(m_state.pen);
        m_painter.setBrush(m_state.brush);
    }
    QPolygonF points(const Params &p, int firstWord, int count) const
    {
        QPolygonF poly;
        if (count < 0 || !p.has(2 * firstWord, qsizetype(count) * 4))
            return poly;
        poly.reserve(count);
        for (int i = 0; i < count; ++i)
            poly << QPointF(p.s(firstWord + 2 * i), p.s(firstWord + 2 * i + 1));
        return poly;
    }
    static QRectF rect(const Params &p, int word)   // bottom, right, top, left
    {
        return QRectF(QPointF(p.s(word + 3), p.s(word + 2)), QPointF(p.s(word + 1), p.s(word))).normalized();
    }
    void arc(const Params &p, int kind);
    void text(const QPointF &at, const QString &s);
    void bitmap(const QRectF &dst, const QRect &src, const uchar *dib, qsizetype size);
    // The bitmap records list, last word first: destination x at word k, y,
    // width, height; source x, y (and width, height when stretched, else the
    // destination's); then the bitmap.
    void bitmapRecord(const Params &p, int k, bool stretched)
    {
        const qsizetype dib = 2 * (k + 1);
        if (p.size() <= dib)
            return;
        const QRectF dst(p.s(k), p.s(k - 1), p.s(k - 2), p.s(k - 3));
        const QRect src(p.s(k - 4), p.s(k - 5), stretched ? p.s(k - 6) : p.s(k - 2), stretched ? p.s(k - 7) : p.s(k - 3));
        bitmap(dst, src, p.at(dib), p.size() - dib);
    }

    QPainter &m_painter;
    QRectF m_target;
    QTransform m_base;
    // The header counts objects in 16 bits: no file needs more slots.
    static constexpr int kMaxObjects = 65535;
    QVector<Object> m_objects;
    std::set<int> m_freed;   // free slots below m_used
    int m_used = 0;
    DcState m_state;
    QVector<DcState> m_saved;
};

void Player::arc(const Params &p, int kind)
{
    // yEnd, xEnd, yStart, xStart, then the bounding rectangle.
    const QPainterPath path = metafile::ArcPath(rect(p, 4), QPointF(p.s(3), p.s(2)), QPointF(p.s(1), p.s(0)), kind);
    if (path.isEmpty())
        return;
    apply();
    if (kind == 0)
        m_painter.strokePath(path, m_state.pen);
    else
        m_painter.drawPath(path);
}

void Player::text(const QPointF &at, const QString &s)
{
    metafile::TextStyle style;
    style.font = m_state.font;
    style.align = m_state.textAlign;
    style.text = m_state.textColor;
    style.background = m_state.bkColor;
    style.opaque = m_state.opaqueBk;
    metafile::DrawText(m_painter, at, s, style, &m_state.current);
}

void Player::bitmap(const QRectF &dst, const QRect &src, const uchar *dib, qsizetype size)
{
    const QImage image = metafile::DibImage(dib, size);
    if (image.isNull())
        return;
    // Source rows count from the bottom in a bottom-up bitmap; the reader
    // has turned it upright, so flip the source rectangle to match.
    QRect s = src;
    if (s.width() <= 0 || s.height() <= 0)
        s = image.rect();
    else
        s.moveTop(image.height() - s.bottom() - 1);
    m_painter.drawImage(dst, image, s);
}

void Player::play(quint16 function, const Params &p)
{
    DcState &st = m_state;
    switch (function) {
    case 0x020B:   // SetWindowOrg
        st.window.moveTo(p.s(1), p.s(0));
        applyWindow();
        break;
    case 0x020C:   // SetWindowExt
        st.window.setSize(QSize(p.s(1), p.s(0)));
        applyWindow();
        break;
    case 0x020F:   // OffsetWindowOrg
        st.window.translate(p.s(1), p.s(0));
        applyWindow();
        break;
    case 0x0201:
        st.bkColor = p.color(0);
        break;
    case 0x0102:
        st.opaqueBk = p.u(0) == 2;
        break;
    case 0x0106:
        st.fillRule = p.u(0) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    case 0x0209:
        st.textColor = p.color(0);
        break;
    case 0x012E:
        st.textAlign = p.u(0);
        break;
    case 0x02FA: {   // CreatePenIndirect: style, width (x, y), colour
        const quint16 style = p.u(0);
        QPen pen(p.color(3), p.s(1));
        switch (style & 0x0F) {
        case 1: pen.setStyle(Qt::DashLine); break;
        case 2: pen.setStyle(Qt::DotLine); break;
        case 3: pen.setStyle(Qt::DashDotLine); break;
        case 4: pen.setStyle(Qt::DashDotDotLine); break;
        case 5: pen.setStyle(Qt::NoPen); break;
        default: break;
        }
        addObject(pen);
        break;
    }
    case 0x02FC: {   // CreateBrushIndirect: style, colour, hatch
        const quint16 style = p.u(0);
        QBrush brush(p.color(1));
        if (style == 1)
            brush = QBrush(Qt::NoBrush);
        else if (style == 2) {
            brush.setStyle(metafile::HatchStyle(p.u(3)));
        }
        addObject(brush);
        break;
    }
    case 0x0142: {   // DIBCreatePatternBrush: style, usage, DIB
        const QImage pattern = p.size() > 4 ? metafile::DibImage(p.at(4), p.size() - 4) : QImage();
        addObject(pattern.isNull() ? QBrush(Qt::gray) : QBrush(pattern));
        break;
    }
    case 0x02FB: {   // CreateFontIndirect
        Font f;
        f.height = p.s(0);
        f.escapement = p.s(2);
        f.weight = p.s(4);
        if (p.has(10, 4)) {
            f.italic = *p.at(10);
            f.underline = *p.at(11);
            f.strikeOut = *p.at(12);
        }
        if (p.size() > 18) {
            QByteArray face(reinterpret_cast<const char *>(p.at(18)), qMin<qsizetype>(32, p.size() - 18));
            const qsizetype nul = face.indexOf('\0');
            f.face = FromCp1252(nul < 0 ? face : face.left(nul));
        }
        addObject(f);
        break;
    }
    case 0x00F7: case 0x01F9: case 0x06FF: case 0x06FE: case 0x02FD:   // palettes, other brushes, regions, bitmaps
        addObject(OtherObject{});
        break;
    case 0x012D: {   // SelectObject
        const int i = p.u(0);
        if (i < m_objects.size()) {
            const Object &o = m_objects[i];
            if (auto pen = std::get_if<QPen>(&o))
                st.pen = *pen;
            else if (auto brush = std::get_if<QBrush>(&o))
                st.brush = *brush;
            else if (auto font = std::get_if<Font>(&o))
                st.font = *font;
        }
        break;
    }
    case 0x01F0:   // DeleteObject
        deleteObject(p.u(0));
        break;
    case 0x001E:
        m_saved.append(st);
        break;
    case 0x0127: {   // RestoreDC: negative = relative to the newest saved state
        const int n = p.s(0);
        int index = n < 0 ? int(m_saved.size()) + n : n - 1;
        if (index >= 0 && index < m_saved.size()) {
            st = m_saved[index];
            m_saved.resize(index);
            applyWindow();
        }
        break;
    }
    case 0x0214:
        st.current = QPointF(p.s(1), p.s(0));
        break;
    case 0x0213: {
        const QPointF to(p.s(1), p.s(0));
        m_painter.setPen(st.pen);
        m_painter.drawLine(st.current, to);
        st.current = to;
        break;
    }
    case 0x0325:   // Polyline
        m_painter.setPen(st.pen);
        m_painter.drawPolyline(points(p, 1, p.u(0)));
        break;
    case 0x0324:   // Polygon
        apply();
        m_painter.drawPolygon(points(p, 1, p.u(0)), st.fillRule);
        break;
    case 0x0538: {   // PolyPolygon: count, point counts, points
        const int n = p.u(0);
        if (!p.has(2, qsizetype(n) * 2))
            break;
        QPainterPath path;
        path.setFillRule(st.fillRule);
        int word = 1 + n;
        for (int i = 0; i < n; ++i) {
            const int count = p.u(1 + i);
            const QPolygonF poly = points(p, word, count);
            if (poly.size() != count)
                break;
            path.addPolygon(poly);
            path.closeSubpath();
            word += 2 * count;
        }
        apply();
        m_painter.drawPath(path);
        break;
    }
    case 0x041B:
        apply();
        m_painter.drawRect(rect(p, 0));
        break;
    case 0x061C:   // RoundRect: corner height, width, then the rectangle
        apply();
        m_painter.drawRoundedRect(rect(p, 2), std::abs(p.s(1)) / 2.0, std::abs(p.s(0)) / 2.0);
        break;
    case 0x0418:
        apply();
        m_painter.drawEllipse(rect(p, 0));
        break;
    case 0x0817: arc(p, 0); break;
    case 0x081A: arc(p, 1); break;
    case 0x0830: arc(p, 2); break;
    case 0x041F:   // SetPixel: colour, y, x
        m_painter.fillRect(QRectF(p.s(3), p.s(2), 1, 1), p.color(0));
        break;
    case 0x0416:   // IntersectClipRect
        m_painter.setClipRect(rect(p, 0), m_painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        break;
    case 0x0521: {   // TextOut: length, string (padded to words), y, x
        const int n = p.u(0);
        const int padded = (n + 1) & ~1;
        if (!p.has(2, padded + 4))
            break;
        const QString s = FromCp1252(QByteArray(reinterpret_cast<const char *>(p.at(2)), n));
        text(QPointF(p.s(1 + padded / 2 + 1), p.s(1 + padded / 2)), s);
        break;
    }
    case 0x0A32: {   // ExtTextOut: y, x, length, options, [rectangle], string, [widths]
        const int n = p.u(2);
        const quint16 options = p.u(3);
        qsizetype offset = 8;
        if (options & 0x0006) {   // opaque or clipped: a rectangle follows
            if (options & 0x0002 && p.has(8, 8))
                m_painter.fillRect(rect(p, 4).normalized(), st.bkColor);
            offset += 8;
        }
        if (!p.has(offset, n))
            break;
        const QString s = FromCp1252(QByteArray(reinterpret_cast<const char *>(p.at(offset)), n));
        text(QPointF(p.s(1), p.s(0)), s);
        break;
    }
    case 0x0F43:   // StretchDIB: rop, usage, then the rectangles
        bitmapRecord(p, 10, true);
        break;
    case 0x0B41:   // DIBStretchBlt: rop, then the rectangles
        bitmapRecord(p, 9, true);
        break;
    case 0x0940:   // DIBBitBlt: rop, then the rectangles
        bitmapRecord(p, 7, false);
        break;
    case 0x0D33:   // SetDIBitsToDevice: usage, scans, start, then the rectangles
        bitmapRecord(p, 8, false);
        break;
    default:
        break;
    }
}

} // namespace

bool IsWmfData(const QByteArray &data)
{
    if (data.size() < 18)
        return false;
    const auto *d = reinterpret_cast<const uchar *>(data.constData());
    if (u32(d) == kPlaceableKey)
        return true;
    // A plain metafile header: type 1 (memory) or 2 (disk), 9 words long.
    return (u16(d) == 1 || u16(d) == 2) && u16(d + 2) == 9 && (u16(d + 4) == 0x0300 || u16(d + 4) == 0x0100);
}

namespace {
struct WmfHeader
{
    QRect bounds; // the picture in logical units
    int inch = 0; // logical units per inch (placeable files), else 0
    qsizetype records = 0;
    int objectCount = 0;
};

bool ReadWmfHeader(const QByteArray &data, WmfHeader &h, QString *error)
{
    auto fail = [error](const char *why) { return metafile::Fail(error, why); };
    if (!IsWmfData(data))
        return fail("not a Windows metafile");
    const auto *d = reinterpret_cast<const uchar *>(data.constData());
    const qsizetype size = data.size();
    qsizetype pos = 0;
    if (u32(d) == kPlaceableKey) {
        if (size < 22 + 18)
            return fail("metafile header is cut short");
        h.bounds = QRect(QPoint(s16(d + 6), s16(d + 8)), QPoint(s16(d + 10) - 1, s16(d + 12) - 1)).normalized();
        h.inch = u16(d + 14);
        pos = 22;
    }
    const int headerWords = u16(d + pos + 2);
    h.objectCount = u16(d + pos + 12);
    pos += qsizetype(headerWords) * 2;
    h.records = pos;

    // Without a placeable header the picture's size is its window extent.
    if (h.bounds.isEmpty()) {
        QPoint org;
        for (qsizetype q = pos; q + 6 <= size;) {
            const quint32 words = u32(d + q);
            const quint16 fn = u16(d + q + 4);
            if (words < 3 || q + qsizetype(words) * 2 > size || fn == 0)
                break;
            if (fn == 0x020B && words >= 5)
                org = QPoint(s16(d + q + 8), s16(d + q + 6));
            if (fn == 0x020C && words >= 5) {
                h.bounds = QRect(org, QSize(std::abs(s16(d + q + 8)), std::abs(s16(d + q + 6))));
                break;
            }
            q += qsizetype(words) * 2;
        }
        if (h.bounds.isEmpty())
            return fail("metafile has no picture size");
    }
    return true;
}
} // namespace

bool PlayWmf(QPainter &painter, const QRectF &target, const QByteArray &data, QString *error)
{
    WmfHeader h;
    if (!ReadWmfHeader(data, h, error))
        return false;
    if (target.isEmpty()) {
        if (error)
            *error = QStringLiteral("no room for the metafile");
        return false;
    }
    const auto *d = reinterpret_cast<const uchar *>(data.constData());
    const qsizetype size = data.size();
    painter.save();
    {
        Player player(painter, target, h.objectCount);
        player.setWindow(h.bounds);
        for (qsizetype pos = h.records; pos + 6 <= size;) {
            const quint32 words = u32(d + pos);
            const quint16 function = u16(d + pos + 4);
            if (function == 0 || words < 3 || pos + qsizetype(words) * 2 > size)
                break;
            player.play(function, Params(d + pos + 6, qsizetype(words) * 2 - 6));
            pos += qsizetype(words) * 2;
        }
    }
    painter.restore();
    return true;
}

QImage RenderWmf(const QByteArray &data, QString *error)
{
    WmfHeader h;
    if (!ReadWmfHeader(data, h, error))
        return QImage();
    QSizeF pixels = h.bounds.size();
    if (h.inch > 0)
        pixels = pixels * 96.0 / h.inch;
    return metafile::RenderOnImage(pixels, [&](QPainter &painter, const QRectF &target) { return PlayWmf(painter, target, data, error); });
}
