/*
 * Plays an enhanced metafile onto a QPainter, scaled so that its frame fills a target rectangle,
 * and can also report the picture's size or render it to an image. The header is checked first and
 * gives a frame in reference-device pixels; the records behind it are then walked in file order
 * and handed one by one to a Player. Order matters, since a record draws with the pens,
 * transforms, clip and current position that earlier ones left. Coordinates pass from logical
 * units through the world and page transforms to reference pixels, and from there through the
 * frame scaling into the caller's own transform.
 */
#include "pictures/EmfReader.h"

#include "pictures/MetafileCommon.h"
#include "pictures/WmfReader.h"
#include "platform/Cp1252.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <variant>

namespace {

constexpr quint32 kEmfSignature = 0x464D4520; // " EMF"
constexpr qsizetype kHeaderSize = 88;

// Assembled from single bytes, low byte first, so the result depends neither on the host's byte
// order nor on the alignment of p. There is no bounds check here: callers must know that the bytes
// exist.
quint16 u16(const uchar *p) { return quint16(p[0] | (p[1] << 8)); }
// Two 16-bit halves, the low one first: the bytes 20 45 4D 46 give 0x4520 and 0x464D, together
// 0x464D4520, which is kEmfSignature.
quint32 u32(const uchar *p) { return quint32(u16(p)) | (quint32(u16(p + 2)) << 16); }

// Clip coordinates of a damaged file can lie far beyond what an int holds once
// mapped to the device; they are held to a range no screen reaches before they
// are rounded, keeping the rectangle's orientation (an inverted one stays empty).
qreal DeviceCoord(qreal v)
{
    constexpr qreal kLimit = 1 << 24;
    // NaN and infinity are caught before the clamp, because a NaN would pass through std::clamp
    // and rounding it to an int is undefined. A value of 1e12 comes out as 16777216.
    return std::isfinite(v) ? std::clamp(v, -kLimit, kLimit) : 0.0;
}
// The largest side a picture reports.
constexpr qreal kLargestSide = 1 << 24;
QPoint DevicePoint(const QPointF &p) { return QPointF(DeviceCoord(p.x()), DeviceCoord(p.y())).toPoint(); }
QRect DeviceRect(const QRectF &r)
{
    // The four edges are clamped one by one rather than a corner and a size, so a rectangle that
    // is partly out of range keeps the edges that are within it.
    return QRectF(QPointF(DeviceCoord(r.left()), DeviceCoord(r.top())),
                  QPointF(DeviceCoord(r.right()), DeviceCoord(r.bottom())))
        .toRect();
}
QPolygon DevicePolygon(const QPolygonF &polygon)
{
    QPolygon out;
    out.reserve(polygon.size());
    for (const QPointF &p : polygon)
        out << DevicePoint(p);
    return out;
}

// The record types this player reads.
enum : quint32 {
    // The values are the type numbers stored in the file, so they can't be renumbered. The 16-bit
    // poly records 85 to 89 run in the same order as the 32-bit ones 2 to 6; polyRecord relies on
    // that to turn one into the other.
    emrHeader = 1, emrPolyBezier = 2, emrPolygon = 3, emrPolyline = 4, emrPolyBezierTo = 5, emrPolylineTo = 6,
    emrPolyPolyline = 7, emrPolyPolygon = 8, emrSetWindowExtEx = 9, emrSetWindowOrgEx = 10,
    emrSetViewportExtEx = 11, emrSetViewportOrgEx = 12, emrEof = 14, emrSetPixelV = 15, emrSetMapMode = 17,
    emrSetBkMode = 18, emrSetPolyFillMode = 19, emrSetTextAlign = 22, emrSetTextColor = 24, emrSetBkColor = 25,
    emrOffsetClipRgn = 26, emrMoveToEx = 27, emrExcludeClipRect = 29, emrIntersectClipRect = 30, emrSaveDc = 33,
    emrRestoreDc = 34, emrSetWorldTransform = 35, emrModifyWorldTransform = 36, emrSelectObject = 37,
    emrCreatePen = 38, emrCreateBrushIndirect = 39, emrDeleteObject = 40, emrEllipse = 42, emrRectangle = 43,
    emrRoundRect = 44, emrArc = 45, emrChord = 46, emrPie = 47, emrLineTo = 54, emrArcTo = 55, emrBeginPath = 59,
    emrEndPath = 60, emrCloseFigure = 61, emrFillPath = 62, emrStrokeAndFillPath = 63, emrStrokePath = 64,
    emrSelectClipPath = 67, emrAbortPath = 68, emrExtSelectClipRgn = 75, emrBitBlt = 76, emrStretchBlt = 77,
    emrSetDiBitsToDevice = 80, emrStretchDiBits = 81, emrExtCreateFontIndirectW = 82, emrExtTextOutA = 83,
    emrExtTextOutW = 84, emrPolyBezier16 = 85, emrPolygon16 = 86, emrPolyline16 = 87, emrPolyBezierTo16 = 88,
    emrPolylineTo16 = 89, emrPolyPolyline16 = 90, emrPolyPolygon16 = 91, emrCreateMonoBrush = 93,
    emrCreateDibPatternBrushPt = 94, emrExtCreatePen = 95,
};

// One record, with every read checked against its end (0 outside).
class Record
{
public:
    // Keeps only a pointer into the caller's data, which has to outlive the record. Offsets count
    // from the start of the record, so its own type is at 0, its size at 4 and its first field at
    // 8.
    Record(const uchar *p, qsizetype size) : m_p(p), m_size(size) {}
    qsizetype size() const { return m_size; }
    // Offsets and lengths are 64-bit, so the sum of two 32-bit values from the file can't wrap
    // round and pass as small. An offset of 0xFFFFFFF0 with a length of 0x20 adds up to more than
    // 4 GB and is refused.
    bool has(qint64 offset, qint64 n) const { return offset >= 0 && n >= 0 && offset + n <= m_size; }
    quint32 u(qint64 offset) const { return has(offset, 4) ? u32(m_p + offset) : 0; }
    qint32 i(qint64 offset) const { return qint32(u(offset)); }
    qint16 s(qint64 offset) const { return has(offset, 2) ? qint16(u16(m_p + offset)) : 0; }
    float f(qint64 offset) const
    {
        float v = 0;
        if (has(offset, 4))
            std::memcpy(&v, m_p + offset, 4);
        // A NaN or infinity in a transform would spread to each coordinate mapped through it, so
        // such a value is read as 0.
        return std::isfinite(v) ? v : 0.0f;
    }
    // The bytes are red, green and blue in that order; the fourth is ignored, though it must lie
    // inside the record too.
    QColor color(qint64 offset) const { return has(offset, 4) ? QColor(m_p[offset], m_p[offset + 1], m_p[offset + 2]) : QColor(Qt::black); }
    QPointF point(qint64 offset) const { return QPointF(i(offset), i(offset + 4)); }
    // RECTL: left, top, right, bottom.
    QRectF rect(qint64 offset) const { return QRectF(point(offset), point(offset + 8)).normalized(); }
    // The one accessor without a check of its own. Call has() for the whole range first, or know
    // the record's least size by other means, as ReadHeader does.
    const uchar *at(qint64 offset) const { return m_p + offset; }

    // Count points from the offset, 32-bit (POINTL) or 16-bit (POINTS).
    QPolygonF points(qint64 offset, quint32 count, bool small) const
    {
        QPolygonF poly;
        const qint64 each = small ? 4 : 8;
        // Tested before the reserve, so a damaged count can't ask for a huge allocation. The
        // points are taken all or none: if the last one would lie outside the record, the result
        // is empty.
        if (!has(offset, qint64(count) * each))
            return poly;
        poly.reserve(count);
        for (quint32 k = 0; k < count; ++k) {
            const qint64 o = offset + k * each;
            poly << (small ? QPointF(s(o), s(o + 2)) : point(o));
        }
        return poly;
    }

private:
    const uchar *m_p;
    qsizetype m_size;
};

struct Header
{
    // ReadHeader accepts only a frame with a width and height above 0, so Player can divide by
    // both.
    QRectF frame; // in pixels of the reference device
    QSizeF pixelsPerMm;
    int handles = 0;
};

// Fills h only in part when it fails, so callers must drop it then. The reads at fixed offsets up
// to 84 lie inside the 88 bytes that IsEmfData demands.
bool ReadHeader(const QByteArray &data, Header &h, QString *error)
{
    auto fail = [error](const char *why) { return metafile::Fail(error, why); };
    if (!IsEmfData(data))
        return fail("not an enhanced metafile");
    const Record r(reinterpret_cast<const uchar *>(data.constData()), data.size());
    const double deviceW = r.i(72), deviceH = r.i(76), mmW = r.i(80), mmH = r.i(84);
    // The reference device's resolution, worked out for each axis: 1920 pixels over 480 mm give 4
    // pixels per mm. If either number is missing or negative, that axis counts as 96 pixels per
    // inch.
    h.pixelsPerMm = QSizeF(deviceW > 0 && mmW > 0 ? deviceW / mmW : 96 / 25.4, deviceH > 0 && mmH > 0 ? deviceH / mmH : 96 / 25.4);
    // The frame (hundredths of a millimetre) in device pixels; else the
    // bounds (device pixels, inclusive).
    const QRectF frame = r.rect(24);
    // With 4 pixels per mm, a right edge of 5000 hundredths is 50 mm, hence pixel 200.
    h.frame = QRectF(QPointF(frame.left() / 100 * h.pixelsPerMm.width(), frame.top() / 100 * h.pixelsPerMm.height()),
                     QPointF(frame.right() / 100 * h.pixelsPerMm.width(), frame.bottom() / 100 * h.pixelsPerMm.height()));
    // Written as a negated "greater than" so that a NaN also counts as no size. The bounds include
    // their last pixel, which is why 1 is added: 0 to 99 is 100 wide. The subtraction is done in
    // double, as the difference of two extreme ints would overflow.
    if (!(h.frame.width() > 0 && h.frame.height() > 0))
        h.frame = QRectF(r.i(8), r.i(12), double(r.i(16)) - r.i(8) + 1, double(r.i(20)) - r.i(12) + 1);
    if (!(h.frame.width() > 0 && h.frame.height() > 0))
        return fail("metafile has no picture size");
    h.handles = u16(r.at(56));
    return true;
}

using Font = metafile::Font;
struct OtherObject // palettes and the like: kept only to hold their slot
{
};
using Object = std::variant<std::monostate, QPen, QBrush, Font, OtherObject>;

// The state that a save record copies and a restore record brings back as a whole. A field added
// here is saved with the rest, while the object table and the path under construction live in
// Player and are left alone by a restore.
struct Dc
{
    QPen pen = QPen(Qt::black, 0);
    QBrush brush{Qt::white};
    Font font;
    QColor textColor{Qt::black};
    QColor bkColor{Qt::white};
    bool opaqueBk = true;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    quint32 textAlign = 0;
    QPointF current;
    int mapMode = 1;
    QPointF windowOrg, viewportOrg;
    QSizeF windowExt{1, 1}, viewportExt{1, 1};
    QTransform world;
    // False means that the metafile itself sets no limit, and clip is then not looked at. That
    // differs from true with an empty region, which hides everything.
    bool hasClip = false;
    QRegion clip; // reference-device pixels
};

class Player
{
public:
    // The painter's transform and clip are taken over as the base before applyTransform changes
    // them; everything the metafile sets is later laid on top of that base. The frame and the
    // target must both have a size above 0.
    Player(QPainter &painter, const QRectF &target, const Header &h)
        : m_painter(painter), m_base(painter.worldTransform()), m_pixelsPerMm(h.pixelsPerMm),
          m_baseHasClip(painter.hasClipping()), m_baseClip(painter.clipRegion())
    {
        // Moves the frame's corner to the origin, scales it and moves it to the target; in Qt's
        // products the left factor acts first. With a frame from 10 to 210 and a target from 0 to
        // 400, x = 60 becomes (60 - 10) * 2 = 100.
        m_frame = QTransform::fromTranslate(-h.frame.left(), -h.frame.top())
                  * QTransform::fromScale(target.width() / h.frame.width(), target.height() / h.frame.height())
                  * QTransform::fromTranslate(target.left(), target.top());
        // The table gets its final size here and isn't grown later, so a record naming a higher
        // slot is ignored by setObject and select.
        m_objects.resize(qBound(0, h.handles, 65535));
        m_raster = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
        applyTransform();
    }

    // False once the end record is reached.
    bool play(quint32 type, const Record &r);

private:
    QTransform page() const;
    QTransform logicalToDevice() const { return m_dc.world * page(); }
    // Must run after each change to the world transform or to the mapping fields of m_dc, since
    // the painter holds only the finished product. Pens and brushes, by contrast, are handed over
    // at each drawing call.
    void applyTransform() { m_painter.setWorldTransform(m_dc.world * page() * m_frame * m_base); }
    void applyClip();
    void combineClip(const QRegion &region, quint32 mode);
    void setObject(quint32 index, const Object &o)
    {
        if (index < quint32(m_objects.size()))
            m_objects[index] = o;
    }
    void select(quint32 index);
    void fill(const QPainterPath &path);   // fill and outline
    void stroke(const QPainterPath &path); // outline only
    void shape(const QPainterPath &path, bool closed);
    void polyRecord(const Record &r, quint32 type);
    void polyPolyRecord(const Record &r, bool closed, bool small);
    void text(const Record &r, bool wide);
    void bitmap(const QRectF &dst, QRectF src, const Record &r, qint64 bmiOffset, qint64 bitsOffset, quint32 rop);
    static QPen makePen(quint32 style, int width, const QColor &color, bool brushNull);

    QPainter &m_painter;
    QTransform m_base, m_frame;
    QSizeF m_pixelsPerMm;
    bool m_baseHasClip;
    QRegion m_baseClip;
    bool m_raster = false;
    QVector<Object> m_objects;
    Dc m_dc;
    QVector<Dc> m_saved;
    bool m_inPath = false;
    QPainterPath m_path; // logical coordinates
};

// Builds the logical-to-reference-pixel step from the mapping mode. Modes 2 to 6 have fixed
// physical units and a y axis pointing up, hence the negative sy; in mode 1 a unit is one pixel,
// and only the two origins have an effect.
QTransform Player::page() const
{
    const Dc &d = m_dc;
    double sx = 1, sy = 1;
    switch (d.mapMode) {
    case 2: sx = m_pixelsPerMm.width() / 10; sy = -m_pixelsPerMm.height() / 10; break;     // 0.1 mm
    case 3: sx = m_pixelsPerMm.width() / 100; sy = -m_pixelsPerMm.height() / 100; break;   // 0.01 mm
    case 4: sx = m_pixelsPerMm.width() * 0.254; sy = -m_pixelsPerMm.height() * 0.254; break; // 0.01 inch
    case 5: sx = m_pixelsPerMm.width() * 0.0254; sy = -m_pixelsPerMm.height() * 0.0254; break;
    case 6: sx = m_pixelsPerMm.width() * 25.4 / 1440; sy = -m_pixelsPerMm.height() * 25.4 / 1440; break; // twips
    case 7:
    case 8:
        // A window extent of 0 would divide by zero, so that axis keeps the scale 1. Extents may
        // be negative, which mirrors the axis.
        sx = d.windowExt.width() ? d.viewportExt.width() / d.windowExt.width() : 1;
        sy = d.windowExt.height() ? d.viewportExt.height() / d.windowExt.height() : 1;
        if (d.mapMode == 7) { // isotropic: the smaller scale on both axes
            // Only the size of the scale is shared, each axis keeps its sign: a window of 100 by
            // 100 on a viewport of 200 by -300 gives 2 and -3, which become 2 and -2.
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
        break;
    default: break;
    }
    return QTransform::fromTranslate(-d.windowOrg.x(), -d.windowOrg.y()) * QTransform::fromScale(sx, sy)
           * QTransform::fromTranslate(d.viewportOrg.x(), d.viewportOrg.y());
}

// Rebuilds the painter's clip from nothing, as a clip that was only intersected could not grow
// again. Each region is set under the transform whose units it is in: the caller's under m_base,
// the metafile's under m_frame * m_base. The drawing transform therefore has to be put back at the
// end.
void Player::applyClip()
{
    m_painter.setWorldTransform(m_base);
    if (m_baseHasClip)
        m_painter.setClipRegion(m_baseClip);
    else
        m_painter.setClipping(false);
    if (m_dc.hasClip) {
        m_painter.setWorldTransform(m_frame * m_base);
        // Where the caller had a clip, the metafile's may only narrow it, so even a record that
        // replaces the clip can't make drawing spill out of the caller's area.
        m_painter.setClipRegion(m_dc.clip, m_baseHasClip ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    applyTransform();
}

// The region must be in reference-device pixels, the units m_dc.clip is kept in.
void Player::combineClip(const QRegion &region, quint32 mode)
{
    // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY; "no clip" is everything.
    const QRegion all(QRect(-(1 << 28), -(1 << 28), 1 << 29, 1 << 29));
    // Without a clip, the operation starts from a square far larger than the range DeviceCoord
    // allows, so that excluding a rectangle leaves everything around it visible. Starting from an
    // empty region would hide the whole picture instead.
    const QRegion current = m_dc.hasClip ? m_dc.clip : all;
    switch (mode) {
    case 1: m_dc.clip = current & region; break;
    case 2: m_dc.clip = current | region; break;
    case 3: m_dc.clip = current ^ region; break;
    case 4: m_dc.clip = current - region; break;
    case 5: m_dc.clip = region; break;
    // An unknown mode leaves the clip as it was, and hasClip must not be set for it.
    default: return;
    }
    m_dc.hasClip = true;
    applyClip();
}

// The style packs three fields: line pattern in the low four bits, cap in 0x0F00 and join in
// 0xF000. A style of 0x1201 is thus a dashed line with flat caps and bevelled joins. Values not
// listed give a solid line, round caps and round joins.
QPen Player::makePen(quint32 style, int width, const QColor &color, bool brushNull)
{
    if ((style & 0x0F) == 5 || brushNull)
        return QPen(Qt::NoPen);
    QPen pen(color, std::abs(width));
    // A cosmetic pen isn't scaled by the transform, so a width of 0 remains a hairline at any
    // target size.
    if (width == 0)
        pen.setCosmetic(true);
    switch (style & 0x0F) {
    case 1: pen.setStyle(Qt::DashLine); break;
    case 2: case 8: pen.setStyle(Qt::DotLine); break;
    case 3: pen.setStyle(Qt::DashDotLine); break;
    case 4: pen.setStyle(Qt::DashDotDotLine); break;
    default: break;
    }
    switch (style & 0x0F00) {
    case 0x100: pen.setCapStyle(Qt::SquareCap); break;
    case 0x200: pen.setCapStyle(Qt::FlatCap); break;
    default: pen.setCapStyle(Qt::RoundCap); break;
    }
    switch (style & 0xF000) {
    case 0x1000: pen.setJoinStyle(Qt::BevelJoin); break;
    case 0x2000: pen.setJoinStyle(Qt::MiterJoin); break;
    default: pen.setJoinStyle(Qt::RoundJoin); break;
    }
    return pen;
}

void Player::select(quint32 index)
{
    // The high bit marks a built-in object that has no slot in the table: 0x80000005 selects the
    // empty brush whatever the file has created.
    if (index & 0x80000000) { // stock objects
        switch (index & 0x7FFFFFFF) {
        case 0: case 18: m_dc.brush = QBrush(Qt::white); break;
        case 1: m_dc.brush = QBrush(QColor(0xC0, 0xC0, 0xC0)); break;
        case 2: m_dc.brush = QBrush(QColor(0x80, 0x80, 0x80)); break;
        case 3: m_dc.brush = QBrush(QColor(0x40, 0x40, 0x40)); break;
        case 4: m_dc.brush = QBrush(Qt::black); break;
        case 5: m_dc.brush = QBrush(Qt::NoBrush); break;
        case 6: m_dc.pen = QPen(Qt::white, 0); break;
        case 7: case 19: m_dc.pen = QPen(Qt::black, 0); break;
        case 8: m_dc.pen = QPen(Qt::NoPen); break;
        case 10: case 11: case 12: case 13: case 14: case 16: case 17: m_dc.font = Font(); break;
        default: break;
        }
        return;
    }
    if (index >= quint32(m_objects.size()))
        return;
    // The object is copied into m_dc, so the pen in use survives the deletion or reuse of its
    // slot. An empty slot matches none of the types and changes nothing.
    const Object &o = m_objects[index];
    if (auto pen = std::get_if<QPen>(&o))
        m_dc.pen = *pen;
    else if (auto brush = std::get_if<QBrush>(&o))
        m_dc.brush = *brush;
    else if (auto font = std::get_if<Font>(&o))
        m_dc.font = *font;
}

void Player::fill(const QPainterPath &path)
{
    // Between begin and end path nothing is painted: the figure joins m_path and waits for the
    // record that fills, strokes or clips with it. The same holds for stroke().
    if (m_inPath) {
        m_path.addPath(path);
        return;
    }
    QPainterPath p = path;
    // The fill rule belongs to the path in Qt, not to the painter, so it has to be put on a copy
    // of the path.
    p.setFillRule(m_dc.fillRule);
    m_painter.setPen(m_dc.pen);
    m_painter.setBrush(m_dc.brush);
    m_painter.drawPath(p);
}

void Player::stroke(const QPainterPath &path)
{
    if (m_inPath) {
        m_path.addPath(path);
        return;
    }
    m_painter.setPen(m_dc.pen);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawPath(path);
}

void Player::shape(const QPainterPath &path, bool closed)
{
    closed ? fill(path) : stroke(path);
}

void Player::polyRecord(const Record &r, quint32 type)
{
    const bool small = type >= emrPolyBezier16;
    // Brings 16-bit types down to their 32-bit twins: 86 - 85 + 2 = 3, a polygon. Only the size of
    // the points differs between them.
    const quint32 kind = small ? type - emrPolyBezier16 + emrPolyBezier : type;
    const QPolygonF poly = r.points(28, r.u(24), small);
    if (poly.isEmpty())
        return;
    // The "to" kinds start at the current position and move it to their last point; the others
    // start at their own first point and leave the current position alone.
    const bool to = kind == emrPolylineTo || kind == emrPolyBezierTo;
    const bool bezier = kind == emrPolyBezier || kind == emrPolyBezierTo;
    // Inside a path bracket the points go onto the figure being built;
    // otherwise they make a figure of their own.
    QPainterPath own;
    QPainterPath &path = m_inPath ? m_path : own;
    if (!to)
        path.moveTo(poly[0]);
    else if (!m_inPath || path.elementCount() == 0)
        path.moveTo(m_dc.current);
    // The first point of the other kinds was already used by moveTo. A Bezier of 4 points
    // therefore makes one curve from points 1, 2 and 3, and a "to" record needs just 3 for the
    // same; a remainder of fewer than three points is dropped.
    const int first = to ? 0 : 1;
    if (bezier) {
        for (int k = first; k + 2 < poly.size(); k += 3)
            path.cubicTo(poly[k], poly[k + 1], poly[k + 2]);
    } else {
        for (int k = first; k < poly.size(); ++k)
            path.lineTo(poly[k]);
    }
    if (kind == emrPolygon)
        path.closeSubpath();
    if (to)
        m_dc.current = poly.back();
    if (!m_inPath)
        shape(own, kind == emrPolygon);
}

void Player::polyPolyRecord(const Record &r, bool closed, bool small)
{
    // nPolys, total count, the counts, then the points.
    const quint32 polys = r.u(24);
    if (!r.has(32, qint64(polys) * 4))
        return;
    QPainterPath path;
    // The points of all figures lie in one run behind the counts: with 2 figures they begin at 32
    // + 8 = 40, and a first figure of 3 small points puts the second at 52. All figures go into
    // one path, so the fill rule decides about holes where they overlap.
    qint64 offset = 32 + qint64(polys) * 4;
    for (quint32 k = 0; k < polys; ++k) {
        const quint32 count = r.u(32 + qint64(k) * 4);
        const QPolygonF poly = r.points(offset, count, small);
        if (poly.size() != qsizetype(count))
            break;
        if (closed) {
            path.addPolygon(poly);
            path.closeSubpath();
        } else if (!poly.isEmpty()) {
            path.moveTo(poly[0]);
            for (const QPointF &p : poly)
                path.lineTo(p);
        }
        offset += qint64(count) * (small ? 4 : 8);
    }
    shape(path, closed);
}

// The string's offset counts from the start of the record, not from the text structure at 36. If
// the string doesn't fit, neither the text nor its background box is drawn.
void Player::text(const Record &r, bool wide)
{
    // EMRTEXT at 36: reference, count, string offset, options, rectangle.
    const QPointF reference = r.point(36);
    const quint32 count = r.u(44), offset = r.u(48), options = r.u(52);
    const qint64 bytes = qint64(count) * (wide ? 2 : 1);
    if (!r.has(offset, bytes))
        return;
    QString s;
    if (wide) {
        s.reserve(count);
        for (quint32 k = 0; k < count; ++k)
            s.append(QChar(char16_t(u16(r.at(offset + 2 * qint64(k))))));
    } else {
        s = FromCp1252(QByteArray(reinterpret_cast<const char *>(r.at(offset)), bytes));
    }
    // This box is painted before the text, or it would cover it. It is separate from the
    // background mode, which goes to DrawText as style.opaque.
    if (options & 0x2) // ETO_OPAQUE
        m_painter.fillRect(r.rect(56), m_dc.bkColor);
    metafile::TextStyle style;
    style.font = m_dc.font;
    style.align = quint16(m_dc.textAlign);
    style.text = m_dc.textColor;
    style.background = m_dc.bkColor;
    style.opaque = m_dc.opaqueBk;
    metafile::DrawText(m_painter, reference, s, style, &m_dc.current);
}

// Shared by the four bitmap records, which differ only in where their fields are. bmiOffset and
// bitsOffset each name a pair of fields, offset and length, which in turn point to the header and
// the pixels within the record. src is passed by value because it is changed here.
void Player::bitmap(const QRectF &dst, QRectF src, const Record &r, qint64 bmiOffset, qint64 bitsOffset, quint32 rop)
{
    const quint32 offBmi = r.u(bmiOffset), cbBmi = r.u(bmiOffset + 4);
    const quint32 offBits = r.u(bitsOffset), cbBits = r.u(bitsOffset + 4);
    if (cbBmi == 0) {
        // No source: the destination is filled by the operation alone.
        if (rop == 0xF00021)
            m_painter.fillRect(dst, m_dc.brush);
        else if (rop == 0x000042)
            m_painter.fillRect(dst, Qt::black);
        else if (rop == 0xFF0062)
            m_painter.fillRect(dst, Qt::white);
        return;
    }
    if (!r.has(offBmi, cbBmi) || !r.has(offBits, cbBits))
        return;
    const QImage image = metafile::DibImage(r.at(offBmi), cbBmi, r.at(offBits), cbBits);
    if (image.isNull())
        return;
    // Source rows of a bottom-up bitmap count from its bottom.
    const bool bottomUp = cbBmi < 40 || r.i(offBmi + 8) > 0;
    // A source without a size means the whole image. Otherwise the rows are turned round: in an
    // image 100 high, a source at 10 with height 20 ends at 30, so its top moves to 100 - 30 = 70.
    if (src.width() <= 0 || src.height() <= 0)
        src = image.rect();
    else if (bottomUp)
        src.moveTop(image.height() - src.bottom());
    m_painter.save();
    // The RasterOp modes work only on the raster paint engine. On another engine, or with an
    // operation not listed, the image is drawn with the mode in force; the save and restore around
    // it keep the change from reaching later records.
    if (m_raster) {
        switch (rop) {
        case 0x8800C6: m_painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break; // SRCAND
        case 0xEE0086: m_painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;  // SRCPAINT
        case 0x660046: m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break; // SRCINVERT
        default: break;
        }
    }
    m_painter.drawImage(dst.normalized(), image, src);
    m_painter.restore();
}

bool Player::play(quint32 type, const Record &r)
{
    Dc &d = m_dc;
    switch (type) {
    case emrEof:
        return false;
    case emrSetWindowExtEx: d.windowExt = QSizeF(r.i(8), r.i(12)); applyTransform(); break;
    case emrSetWindowOrgEx: d.windowOrg = r.point(8); applyTransform(); break;
    case emrSetViewportExtEx: d.viewportExt = QSizeF(r.i(8), r.i(12)); applyTransform(); break;
    case emrSetViewportOrgEx: d.viewportOrg = r.point(8); applyTransform(); break;
    case emrSetMapMode: d.mapMode = r.i(8); applyTransform(); break;
    case emrSetBkMode: d.opaqueBk = r.u(8) == 2; break;
    case emrSetPolyFillMode: d.fillRule = r.u(8) == 2 ? Qt::WindingFill : Qt::OddEvenFill; break;
    case emrSetTextAlign: d.textAlign = r.u(8); break;
    case emrSetTextColor: d.textColor = r.color(8); break;
    case emrSetBkColor: d.bkColor = r.color(8); break;
    case emrSetWorldTransform:
    case emrModifyWorldTransform: {
        // The six floats are in the order QTransform takes them: the 2 by 2 matrix row by row,
        // then the two shifts.
        const QTransform x(r.f(8), r.f(12), r.f(16), r.f(20), r.f(24), r.f(28));
        // A set record has no mode field and is treated as mode 4, replace. Mode 2 puts the new
        // matrix before the present one, so it acts on the logical coordinates first; mode 3 puts
        // it after.
        const quint32 mode = type == emrSetWorldTransform ? 4 : r.u(32);
        if (mode == 1)
            d.world = QTransform();
        else if (mode == 2)
            d.world = x * d.world;
        else if (mode == 3)
            d.world = d.world * x;
        else if (mode == 4)
            d.world = x;
        applyTransform();
        break;
    }
    case emrSaveDc:
        m_saved.append(d);
        break;
    case emrRestoreDc: {
        const int n = r.i(8);
        // A negative number counts back from the newest saved state, a positive one from the
        // oldest: with 3 states saved, -1 gives index 2 and 1 gives index 0. A 0 gives -1 and is
        // ignored.
        const qsizetype index = n < 0 ? m_saved.size() + n : qsizetype(n) - 1;
        if (index >= 0 && index < m_saved.size()) {
            d = m_saved[index];
            // Drops the restored state along with those saved after it. The painter must then be
            // brought into line: applyClip sets the clip and, at its end, the transform too.
            m_saved.resize(index);
            applyClip();
        }
        break;
    }
    case emrCreatePen:
        setObject(r.u(8), makePen(r.u(12), r.i(16), r.color(24), false));
        break;
    case emrExtCreatePen: // LOGPEN_EX: style, width, brush style, colour
        // Without bit 0x10000 the stored width isn't used, and the 0 passed instead makes a
        // cosmetic pen.
        setObject(r.u(8), makePen(r.u(28), (r.u(28) & 0x10000) ? r.i(32) : 0, r.color(40), r.u(36) == 1));
        break;
    case emrCreateBrushIndirect: {
        const quint32 style = r.u(12);
        QBrush brush(r.color(16));
        if (style == 1) {
            brush = QBrush(Qt::NoBrush);
        } else if (style == 2) {
            brush.setStyle(metafile::HatchStyle(r.u(20)));
        }
        setObject(r.u(8), brush);
        break;
    }
    case emrCreateMonoBrush:
    case emrCreateDibPatternBrushPt: { // usage, then header and bits
        const quint32 offBmi = r.u(16), cbBmi = r.u(20), offBits = r.u(24), cbBits = r.u(28);
        QImage pattern;
        if (r.has(offBmi, cbBmi) && r.has(offBits, cbBits))
            pattern = metafile::DibImage(r.at(offBmi), cbBmi, r.at(offBits), cbBits);
        // A pattern that can't be read becomes plain gray, so the slot still holds a brush and a
        // later select doesn't keep the previous one.
        setObject(r.u(8), pattern.isNull() ? QBrush(Qt::gray) : QBrush(pattern));
        break;
    }
    case emrExtCreateFontIndirectW: { // LOGFONTW at 12
        Font f;
        f.height = r.i(12);
        f.escapement = r.i(20);
        f.weight = r.i(28);
        if (r.has(32, 3)) {
            f.italic = *r.at(32);
            f.underline = *r.at(33);
            f.strikeOut = *r.at(34);
        }
        if (r.has(40, 64)) {
            QString face;
            // The name field holds 32 characters and needs no terminating zero when it is full, so
            // the loop is bounded by the field as well.
            for (int k = 0; k < 32; ++k) {
                const char16_t c = char16_t(u16(r.at(40 + 2 * k)));
                if (c == 0)
                    break;
                face.append(QChar(c));
            }
            f.face = face;
        }
        setObject(r.u(8), f);
        break;
    }
    case emrSelectObject: select(r.u(8)); break;
    case emrDeleteObject: setObject(r.u(8), std::monostate{}); break;
    case emrMoveToEx:
        d.current = r.point(8);
        if (m_inPath)
            m_path.moveTo(d.current);
        break;
    case emrLineTo: {
        const QPointF to = r.point(8);
        if (m_inPath) {
            // A figure opened by a line and not by a move starts at the current position.
            if (m_path.elementCount() == 0)
                m_path.moveTo(d.current);
            m_path.lineTo(to);
        } else {
            QPainterPath path(d.current);
            path.lineTo(to);
            stroke(path);
        }
        d.current = to;
        break;
    }
    case emrPolyBezier: case emrPolygon: case emrPolyline: case emrPolyBezierTo: case emrPolylineTo:
    case emrPolyBezier16: case emrPolygon16: case emrPolyline16: case emrPolyBezierTo16: case emrPolylineTo16:
        polyRecord(r, type);
        break;
    case emrPolyPolyline: polyPolyRecord(r, false, false); break;
    case emrPolyPolygon: polyPolyRecord(r, true, false); break;
    case emrPolyPolyline16: polyPolyRecord(r, false, true); break;
    case emrPolyPolygon16: polyPolyRecord(r, true, true); break;
    case emrRectangle: {
        QPainterPath path;
        path.addRect(r.rect(8));
        fill(path);
        break;
    }
    case emrRoundRect: {
        QPainterPath path;
        path.addRoundedRect(r.rect(8), std::abs(r.i(24)) / 2.0, std::abs(r.i(28)) / 2.0);
        fill(path);
        break;
    }
    case emrEllipse: {
        QPainterPath path;
        path.addEllipse(r.rect(8));
        fill(path);
        break;
    }
    case emrArc: case emrArcTo: case emrChord: case emrPie: {
        const int kind = type == emrPie ? 1 : type == emrChord ? 2 : 0;
        const QPainterPath path = metafile::ArcPath(r.rect(8), r.point(24), r.point(32), kind);
        if (kind == 0)
            stroke(path);
        else
            fill(path);
        if (type == emrArcTo && !path.isEmpty())
            d.current = path.currentPosition();
        break;
    }
    case emrSetPixelV:
        m_painter.fillRect(QRectF(r.point(8), QSizeF(1, 1)), r.color(16));
        break;
    case emrBeginPath: m_inPath = true; m_path = QPainterPath(); break;
    // Ends only the collecting; m_path is kept for the fill, stroke or clip record that follows.
    // Abort throws it away as well.
    case emrEndPath: m_inPath = false; break;
    case emrAbortPath: m_inPath = false; m_path = QPainterPath(); break;
    case emrCloseFigure: if (m_inPath) m_path.closeSubpath(); break;
    case emrFillPath: case emrStrokeAndFillPath: case emrStrokePath: {
        QPainterPath path = m_path;
        // Using the path consumes it, so a second fill record without a new bracket draws nothing.
        m_path = QPainterPath();
        path.setFillRule(d.fillRule);
        m_painter.setPen(type == emrFillPath ? QPen(Qt::NoPen) : d.pen);
        m_painter.setBrush(type == emrStrokePath ? QBrush(Qt::NoBrush) : d.brush);
        m_painter.drawPath(path);
        break;
    }
    case emrSelectClipPath: {
        QPainterPath path = m_path;
        m_path = QPainterPath();
        path.setFillRule(d.fillRule);
        // The path is in logical units and is mapped to reference pixels only, without m_frame,
        // because applyClip adds that step itself.
        combineClip(QRegion(DevicePolygon(logicalToDevice().map(path).toFillPolygon()), d.fillRule), r.u(8));
        break;
    }
    case emrIntersectClipRect:
        combineClip(QRegion(DeviceRect(logicalToDevice().mapRect(r.rect(8)))), 1);
        break;
    case emrExcludeClipRect:
        combineClip(QRegion(DeviceRect(logicalToDevice().mapRect(r.rect(8)))), 4);
        break;
    case emrOffsetClipRgn:
        if (d.hasClip) {
            // The shift is a distance, not a place. Subtracting the mapped origin takes out the
            // translation and leaves just scale and rotation: with a scale of 2 and an origin at
            // 50, a shift of 10 is 70 - 50 = 20.
            const QPointF delta = logicalToDevice().map(r.point(8)) - logicalToDevice().map(QPointF(0, 0));
            d.clip.translate(DevicePoint(delta));
            applyClip();
        }
        break;
    case emrExtSelectClipRgn: { // size, mode, then RGNDATA: header and rectangles (device units)
        const quint32 bytes = r.u(8), mode = r.u(12);
        // No region data with mode 5 removes the metafile's clip, leaving only the caller's; with
        // another mode the record does nothing.
        if (bytes == 0) {
            if (mode == 5) {
                d.hasClip = false;
                d.clip = QRegion();
                applyClip();
            }
            break;
        }
        const quint32 count = r.u(24);
        if (!r.has(48, qint64(count) * 16))
            break;
        QRegion region;
        // These rectangles are in device units already, so the world and page transforms are not
        // applied as they are for the clip rectangle records.
        for (quint32 k = 0; k < count; ++k)
            region += DeviceRect(r.rect(48 + qint64(k) * 16));
        combineClip(region, mode);
        break;
    }
    case emrExtTextOutW: text(r, true); break;
    case emrExtTextOutA: text(r, false); break;
    case emrStretchDiBits: // dest x, y; src x, y, w, h; header, bits; usage, rop; dest w, h
        bitmap(QRectF(r.i(24), r.i(28), r.i(72), r.i(76)), QRectF(r.i(32), r.i(36), r.i(40), r.i(44)), r, 48, 56, r.u(68));
        break;
    case emrSetDiBitsToDevice:
        // This record has no scaling: the one size at 40 and 44 serves for both source and
        // destination.
        bitmap(QRectF(r.i(24), r.i(28), r.i(40), r.i(44)), QRectF(r.i(32), r.i(36), r.i(40), r.i(44)), r, 48, 56, 0xCC0020);
        break;
    case emrBitBlt: // dest x, y, w, h; rop; src x, y; transform, colour, usage; header, bits
        bitmap(QRectF(r.i(24), r.i(28), r.i(32), r.i(36)), QRectF(r.i(44), r.i(48), r.i(32), r.i(36)), r, 84, 92, r.u(40));
        break;
    case emrStretchBlt:
        bitmap(QRectF(r.i(24), r.i(28), r.i(32), r.i(36)), QRectF(r.i(44), r.i(48), r.i(100), r.i(104)), r, 84, 92, r.u(40));
        break;
    default:
        // Types that aren't handled are passed over, and playing goes on with the next record.
        break;
    }
    return true;
}

} // namespace

// The size test must come first, as it covers the reads at 4 and 40 that follow. The header's own
// length is checked against the data because PlayEmf starts its walk right behind it.
bool IsEmfData(const QByteArray &data)
{
    if (data.size() < kHeaderSize)
        return false;
    const auto *d = reinterpret_cast<const uchar *>(data.constData());
    const quint32 headerSize = u32(d + 4);
    return u32(d) == emrHeader && u32(d + 40) == kEmfSignature && headerSize >= kHeaderSize && headerSize <= quint32(data.size());
}

QSize EmfPictureSize(const QByteArray &data)
{
    Header h;
    if (!ReadHeader(data, h, nullptr))
        return {};
    // A damaged header's frame can be wider than an int holds.
    const auto side = [](qreal v) { return int(std::clamp(std::round(v), 1.0, kLargestSide)); };
    // Each side is at least 1, so a frame 0.3 pixels wide still reports a width of 1. An empty
    // size means that the header couldn't be read.
    return QSize(side(h.frame.width()), side(h.frame.height()));
}

bool PlayEmf(QPainter &painter, const QRectF &target, const QByteArray &data, QString *error)
{
    Header h;
    if (!ReadHeader(data, h, error))
        return false;
    if (!(target.width() > 0 && target.height() > 0)) {
        if (error)
            *error = QStringLiteral("no room for the metafile");
        return false;
    }
    const auto *d = reinterpret_cast<const uchar *>(data.constData());
    const qsizetype size = data.size();
    // Player changes the painter's transform, clip, pen and brush freely and doesn't put them
    // back; this save and the restore after the loop do that for the caller.
    painter.save();
    {
        Player player(painter, target, h);
        for (qsizetype pos = u32(d + 4); pos + 8 <= size;) {
            const quint32 type = u32(d + pos), bytes = u32(d + pos + 4);
            // A record must at least hold its own type and size; a length of 0 would otherwise
            // keep the loop on the same spot for good. A record that runs past the data ends the
            // playing, and what was drawn up to there stays, with true returned.
            if (bytes < 8 || qint64(pos) + bytes > size)
                break;
            if (!player.play(type, Record(d + pos, bytes)))
                break;
            pos += bytes;
        }
    }
    painter.restore();
    return true;
}

QImage RenderEmf(const QByteArray &data, QString *error)
{
    Header h;
    // The header is read here for the frame's size, which the image needs before anything can be
    // played; PlayEmf reads it once more for itself.
    if (!ReadHeader(data, h, error))
        return QImage();
    return metafile::RenderOnImage(h.frame.size(), [&](QPainter &painter, const QRectF &target) { return PlayEmf(painter, target, data, error); });
}

bool PlayMetafile(QPainter &painter, const QRectF &target, const QByteArray &data, QString *error)
{
    if (IsEmfData(data))
        return PlayEmf(painter, target, data, error);
    return PlayWmf(painter, target, data, error);
}
