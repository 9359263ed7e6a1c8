/*
 * Turns what a QPainter draws into the bytes of an enhanced metafile, built up in memory as a
 * chain of records. The device hands the painter its engine; the engine notes state changes as
 * they come and writes nothing for them until a draw call needs them. That call then selects the
 * clip, pen, brush, font or fill mode, but only where it differs from what the file already has
 * selected, and adds the shape itself. Coordinates are mapped to whole device pixels before they
 * are written, so the file carries no transform of its own. Finish comes last and completes the
 * header.
 */
#include "pictures/EmfWriter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QTextItem>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

extern "C" {
#include <uemf.h>
}

namespace {
constexpr double kScreenDpi = 96.0;

// Alpha is dropped here, since a metafile colour has none; callers decide beforehand whether
// something is visible at all.
U_COLORREF ColorRef(const QColor &c)
{
    return colorref_set(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

// Rounds halves away from zero. The clamp comes first so that huge coordinates still fit an int
// instead of overflowing in the conversion.
int Round(double v)
{
    return int(std::lround(std::clamp(v, -1e9, 1e9)));
}

U_POINTL PointL(QPoint p)
{
    return pointl_set(p.x(), p.y());
}

U_RECTL RectL(int l, int t, int r, int b)
{
    return rectl_set(pointl_set(l, t), pointl_set(r, b));
}

// A device-independent bitmap of 24 bits per pixel, bottom-up rows padded
// to 4 bytes, blue-green-red.
QByteArray Dib24(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height();
    // Rounds the row length up to a multiple of 4: a width of 5 gives 15 bytes of pixels, (15 + 3)
    // & ~3 = 16.
    const int stride = (w * 3 + 3) & ~3;
    // Filling with zeros up front settles the padding bytes, which the loop below never writes.
    QByteArray bits(qsizetype(stride) * h, '\0');
    for (int y = 0; y < h; ++y) {
        // Output row 0 takes the last image row, which gives the bottom-up order.
        const uchar *src = rgb.constScanLine(h - 1 - y);
        auto *dst = reinterpret_cast<uchar *>(bits.data()) + qsizetype(stride) * y;
        for (int x = 0; x < w; ++x) {
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    return bits;
}

// What tells one created font from another. Equality is defaulted, so a field added here is
// compared too and leads to a new font record when it changes.
struct FontKey
{
    // The height is in pixels and negative, the escapement in tenths of a degree.
    int height = 0, escapement = 0, weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    QString face;
    bool operator==(const FontKey &) const = default;
};
} // namespace

class EmfPaintEngine : public QPaintEngine
{
public:
    EmfPaintEngine(QSize size, QSize screen);
    ~EmfPaintEngine() override;

    // Beginning and ending a painter writes nothing: the constructor has already written the
    // header, and Finish writes the end record.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return Type(User + 17); }
    void updateState(const QPaintEngineState &state) override;

    void drawPath(const QPainterPath &path) override;
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override;
    void drawEllipse(const QRectF &rect) override;
    void drawRects(const QRectF *rects, int count) override;
    void drawLines(const QLineF *lines, int count) override;
    void drawPoints(const QPointF *points, int count) override;
    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override;
    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF &p, const QTextItem &textItem) override;

    QByteArray Finish();
    // Announces that the next path is a rounded rectangle, so that drawPath can write it as one
    // record. The hint waits until a path is drawn and is used up by it.
    void HintRoundRect(const QRectF &rect, qreal rx, qreal ry) { m_roundRect = RoundRectHint{rect, rx, ry}; }

private:
    struct RoundRectHint
    {
        QRectF rect;
        qreal rx, ry;
    };

    // Takes ownership of a malloc'ed record: copies it to the end of the data and frees it. A null
    // record is ignored.
    void Append(char *record);
    // Frees an object no longer selected (0: none).
    void DeleteObject(uint32_t handle);
    QPoint Map(const QPointF &p) const { return m_transform.map(p).toPoint(); }
    // The mean scale of the transform, as the square root of the area factor: scaling by 2 across
    // and 8 down gives 4. Turning does not change it, so it suits pen widths and font heights.
    double Scale() const { return std::sqrt(std::abs(m_transform.determinant())); }
    // True for moves, scalings and mirrorings, where an upright rectangle stays upright; the
    // metafile's box shapes can be used only then.
    bool Axial() const { return m_transform.type() <= QTransform::TxScale; }
    // The box a shape of the painter's rectangle fills: exclusive right and
    // bottom edges, as the metafile's shapes take them.
    U_RECTL Box(const QRectF &r) const;
    U_RECTL Bounds(const QVector<QPoint> &points) const;
    // Selects the painter's pen and brush (the null ones when not drawn);
    // false when nothing is drawn at all.
    bool SelectTools(bool usePen, bool useBrush);
    void SelectPen(const QPen &pen);
    void SelectBrush(const QBrush &brush);
    void SelectFillMode(Qt::FillRule rule);
    void SelectClip();
    void SelectFont(const FontKey &key);
    void Polygon(const QVector<QPoint> &points, bool closed);
    void StretchDib(const QRect &dst, const QImage &image, quint32 rop);

    QSize m_size;
    QSize m_screen;
    // The records end to end, with the header first; Finish relies on that to find the header's
    // fields at fixed offsets.
    QByteArray m_bytes;
    quint32 m_records = 0;
    // The library's table of object handles, from which pens, brushes and fonts get their numbers.
    // Created in the constructor and freed in the destructor.
    EMFHANDLES *m_handles = nullptr;

    // The painter's state as last reported by updateState, which may be ahead of what the metafile
    // has selected.
    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    bool m_noOp = false;
    std::optional<RoundRectHint> m_roundRect;

    // What the metafile holds selected now.
    uint32_t m_penHandle = 0, m_brushHandle = 0, m_fontHandle = 0;
    // Kept with the width already scaled to pixels, so the same painter pen under another scale
    // compares as different.
    std::optional<QPen> m_selectedPen;
    std::optional<QBrush> m_selectedBrush;
    std::optional<FontKey> m_selectedFont;
    // Starts at a value that is neither fill mode, so the first filled shape always writes its
    // mode.
    int m_fillMode = 0;
    std::optional<QColor> m_textColor;
    bool m_clipDirty = false;
    std::optional<QRegion> m_selectedClip; // none: no clip
    // Tells "no clip record written yet" from "written as no clip", as m_selectedClip is empty in
    // both cases.
    bool m_clipSelected = false;
};

EmfPaintEngine::EmfPaintEngine(QSize size, QSize screen)
    : QPaintEngine(QPaintEngine::AllFeatures), m_size(size), m_screen(screen)
{
    htable_create(128, 128, &m_handles);
    // The screen's size in whole millimetres at 96 dots per inch: 1920 pixels give 508, 1080 give
    // 285.75 and so 286. At least 1, so that the size never becomes zero.
    const int mmW = std::max(1, Round(screen.width() * 25.4 / kScreenDpi));
    const int mmH = std::max(1, Round(screen.height() * 25.4 / kScreenDpi));
    // The frame in hundredths of a millimetre, so that it reads back as the
    // picture's size in pixels of the reference screen.
    const int frameW = Round(100.0 * size.width() * mmW / screen.width());
    const int frameH = Round(100.0 * size.height() * mmH / screen.height());
    Append(U_EMRHEADER_set(RectL(0, 0, size.width() - 1, size.height() - 1), RectL(0, 0, frameW, frameH), nullptr, 0,
                           nullptr, sizel_set(screen.width(), screen.height()), sizel_set(mmW, mmH), 0));
    Append(U_EMRSETBKMODE_set(U_TRANSPARENT));
    // Text is placed by its baseline, as the painter gives it; drawTextItem relies on this
    // setting.
    Append(U_EMRSETTEXTALIGN_set(U_TA_BASELINE));
}

EmfPaintEngine::~EmfPaintEngine()
{
    if (m_handles)
        htable_free(&m_handles);
}

void EmfPaintEngine::Append(char *record)
{
    if (!record)
        return;
    // Every record begins with its type and then its size in bytes, 32 bits each, so the size sits
    // at offset 4.
    quint32 size = 0;
    std::memcpy(&size, record + 4, 4);
    m_bytes.append(record, size);
    ++m_records;
    std::free(record);
}

// The handle is a local copy, so whatever the library stores through the pointer does not reach
// the engine's fields, which may already hold a newer handle.
void EmfPaintEngine::DeleteObject(uint32_t handle)
{
    if (handle)
        Append(deleteobject_set(&handle, m_handles));
}

// Must be called once, after the last drawing: it adds the end record each time it runs.
QByteArray EmfPaintEngine::Finish()
{
    EMFTRACK track{};
    Append(U_EMREOF_set(0, nullptr, &track));
    // The header's totals: bytes, records and handles.
    const quint32 bytes = quint32(m_bytes.size());
    // One more than the highest handle used, because entry 0 of the table stands for the metafile
    // itself.
    const quint16 handles = quint16(m_handles->peak + 1);
    std::memcpy(m_bytes.data() + 48, &bytes, 4);
    std::memcpy(m_bytes.data() + 52, &m_records, 4);
    std::memcpy(m_bytes.data() + 56, &handles, 2);
    return m_bytes;
}

void EmfPaintEngine::updateState(const QPaintEngineState &state)
{
    const DirtyFlags dirty = state.state();
    if (dirty & DirtyTransform)
        m_transform = state.transform();
    if (dirty & DirtyPen)
        m_pen = state.pen();
    if (dirty & DirtyBrush)
        m_brush = state.brush();
    // This mode leaves the target as it is, so drawing is suppressed while it is set. Other modes
    // are drawn as plain painting.
    if (dirty & DirtyCompositionMode)
        m_noOp = state.compositionMode() == QPainter::CompositionMode_Destination;
    // Only marked here; SelectClip reads the clip from the painter when something is really drawn.
    // A changed transform needs no mark, since it does not move a clip already set on the device.
    if (dirty & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled))
        m_clipDirty = true;
}

U_RECTL EmfPaintEngine::Box(const QRectF &r) const
{
    const QRect box = m_transform.mapRect(r).toRect();
    // One pixel is added so that the outline falls where the painter puts it: a rectangle at 10
    // with width 30 has its right edge on pixel 40, so the exclusive edge is 41.
    return RectL(box.left(), box.top(), box.left() + box.width() + 1, box.top() + box.height() + 1);
}

U_RECTL EmfPaintEngine::Bounds(const QVector<QPoint> &points) const
{
    // Right and bottom below left and top mark an empty box.
    if (points.isEmpty())
        return RectL(0, 0, -1, -1);
    int l = points[0].x(), t = points[0].y(), r = l, b = t;
    for (QPoint p : points) {
        l = std::min(l, p.x());
        t = std::min(t, p.y());
        r = std::max(r, p.x());
        b = std::max(b, p.y());
    }
    return RectL(l, t, r, b);
}

bool EmfPaintEngine::SelectTools(bool usePen, bool useBrush)
{
    if (m_noOp)
        return false;
    // Fully transparent counts as not drawn. Partly transparent colours are drawn solid, as
    // ColorRef drops the alpha.
    const bool pen = usePen && m_pen.style() != Qt::NoPen && m_pen.color().alpha() > 0;
    const bool brush = useBrush && m_brush.style() != Qt::NoBrush && m_brush.color().alpha() > 0;
    if (!pen && !brush)
        return false;
    // Comes after the early returns, so that an invisible shape adds no records.
    SelectClip();
    SelectPen(pen ? m_pen : QPen(Qt::NoPen));
    SelectBrush(brush ? m_brush : QBrush(Qt::NoBrush));
    return true;
}

void EmfPaintEngine::SelectPen(const QPen &qpen)
{
    // Width in pixels: a cosmetic pen keeps its own, a geometric one is
    // scaled with the drawing.
    QPen pen = qpen;
    if (pen.style() != Qt::NoPen && !pen.isCosmetic())
        pen.setWidthF(pen.widthF() * Scale());
    if (m_selectedPen && *m_selectedPen == pen)
        return;
    // The old pen may be deleted only after another is selected, since a selected object must not
    // be deleted. The handle is therefore kept aside while m_penHandle is overwritten.
    const uint32_t old = m_penHandle;
    if (pen.style() == Qt::NoPen) {
        // Stock objects are not in the handle table, so 0 is stored and nothing is deleted for
        // them later.
        Append(selectobject_set(U_NULL_PEN, m_handles));
        m_penHandle = 0;
    } else {
        uint32_t style = U_PS_SOLID;
        switch (pen.style()) {
        case Qt::DashLine: style = U_PS_DASH; break;
        case Qt::DotLine: style = U_PS_DOT; break;
        case Qt::DashDotLine: style = U_PS_DASHDOT; break;
        case Qt::DashDotDotLine: style = U_PS_DASHDOTDOT; break;
        default: break;
        }
        const int width = Round(pen.widthF());
        Append(createpen_set(&m_penHandle, m_handles, logpen_set(style, point_set(width, 0), ColorRef(pen.color()))));
        Append(selectobject_set(m_penHandle, m_handles));
    }
    DeleteObject(old);
    m_selectedPen = pen;
}

// Works like SelectPen: create, select, then delete the previous brush. The brush needs no
// scaling, so it is compared as it stands.
void EmfPaintEngine::SelectBrush(const QBrush &brush)
{
    if (m_selectedBrush && *m_selectedBrush == brush)
        return;
    const uint32_t old = m_brushHandle;
    if (brush.style() == Qt::NoBrush) {
        Append(selectobject_set(U_NULL_BRUSH, m_handles));
        m_brushHandle = 0;
    } else {
        uint32_t style = U_BS_SOLID, hatch = 0;
        switch (brush.style()) {
        case Qt::HorPattern: style = U_BS_HATCHED; hatch = U_HS_HORIZONTAL; break;
        case Qt::VerPattern: style = U_BS_HATCHED; hatch = U_HS_VERTICAL; break;
        case Qt::FDiagPattern: style = U_BS_HATCHED; hatch = U_HS_FDIAGONAL; break;
        case Qt::BDiagPattern: style = U_BS_HATCHED; hatch = U_HS_BDIAGONAL; break;
        case Qt::CrossPattern: style = U_BS_HATCHED; hatch = U_HS_CROSS; break;
        case Qt::DiagCrossPattern: style = U_BS_HATCHED; hatch = U_HS_DIAGCROSS; break;
        default: break; // any other fill is written as its colour
        }
        Append(createbrushindirect_set(&m_brushHandle, m_handles, logbrush_set(style, ColorRef(brush.color()), int32_t(hatch))));
        Append(selectobject_set(m_brushHandle, m_handles));
    }
    DeleteObject(old);
    m_selectedBrush = brush;
}

void EmfPaintEngine::SelectFillMode(Qt::FillRule rule)
{
    const int mode = rule == Qt::WindingFill ? U_WINDING : U_ALTERNATE;
    if (mode != m_fillMode) {
        Append(U_EMRSETPOLYFILLMODE_set(uint32_t(mode)));
        m_fillMode = mode;
    }
}

void EmfPaintEngine::SelectClip()
{
    if (!m_clipDirty)
        return;
    m_clipDirty = false;
    std::optional<QRegion> clip;
    if (QPainter *p = painter(); p && p->hasClipping()) {
        // The painter gives its clip in current logical coordinates; the combined transform takes
        // it back to device pixels. Converting to an integer polygon puts the clip's edges on
        // whole pixels.
        const QPainterPath path = p->combinedTransform().map(p->clipPath());
        clip = QRegion(path.toFillPolygon().toPolygon(), path.fillRule());
    }
    if (m_clipSelected && clip == m_selectedClip)
        return;
    m_clipSelected = true;
    m_selectedClip = clip;
    if (!clip) {
        // An empty region with RGN_COPY: no clip.
        const quint32 record[4] = {75, 16, 0, U_RGN_COPY};
        // Built on the heap because Append frees what it is given.
        char *copy = static_cast<char *>(std::malloc(sizeof record));
        std::memcpy(copy, record, sizeof record);
        Append(copy);
        return;
    }
    QVector<U_RECTL> rects;
    // Right and bottom are exclusive in a region record, so they are computed from the width;
    // QRect::right() would be one pixel short.
    for (const QRect &r : *clip)
        rects.append(RectL(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()));
    const QRect b = clip->boundingRect();
    // One empty rectangle keeps the record a real region that hides everything; it must not be
    // confused with the record above that lifts the clip.
    if (rects.isEmpty()) // clipped to nothing
        rects.append(RectL(0, 0, 0, 0));
    PU_RGNDATA data = rgndata_set(rgndataheader_set(U_NUM_RECTL(rects.size()), RectL(b.left(), b.top(), b.left() + b.width(), b.top() + b.height())),
                                  rects.data());
    Append(U_EMREXTSELECTCLIPRGN_set(U_RGN_COPY, data));
    std::free(data);
}

// Writes points already mapped to pixels. The closed form is filled and joined back to its first
// point by the record itself; the open form is a line only.
void EmfPaintEngine::Polygon(const QVector<QPoint> &points, bool closed)
{
    QVector<U_POINTL> pts;
    pts.reserve(points.size());
    for (QPoint p : points)
        pts.append(PointL(p));
    const U_RECTL bounds = Bounds(points);
    Append(closed ? U_EMRPOLYGON_set(bounds, uint32_t(pts.size()), pts.constData())
                  : U_EMRPOLYLINE_set(bounds, uint32_t(pts.size()), pts.constData()));
}

void EmfPaintEngine::drawPath(const QPainterPath &path)
{
    // Taken before any return, so that a path that draws nothing still uses up its hint and a
    // later path cannot pick it up.
    const std::optional<RoundRectHint> hint = std::exchange(m_roundRect, std::nullopt);
    if (path.isEmpty() || !SelectTools(true, true))
        return;
    if (hint && Axial()) {
        // The record wants the full width and height of the corner ellipse, hence twice the
        // radius: a radius of 5 at scale 2 gives 20. The absolute values cover mirrored
        // transforms.
        const double sx = std::abs(m_transform.m11()), sy = std::abs(m_transform.m22());
        Append(U_EMRROUNDRECT_set(Box(hint->rect), sizel_set(Round(2 * hint->rx * sx), Round(2 * hint->ry * sy))));
        return;
    }
    SelectFillMode(path.fillRule());
    Append(U_EMRBEGINPATH_set());
    QVector<QPoint> all;
    QVector<QPoint> run;
    bool curves = false;
    QPoint start;
    // Writes the collected points as one record, all lines or all curves according to the flag. It
    // must therefore run before the flag changes. The current position is the implied first point,
    // so it is not part of the run.
    auto flush = [&]() {
        if (run.isEmpty())
            return;
        QVector<U_POINTL> pts;
        for (QPoint p : run)
            pts.append(PointL(p));
        const U_RECTL b = Bounds(run);
        Append(curves ? U_EMRPOLYBEZIERTO_set(b, uint32_t(pts.size()), pts.constData())
                      : U_EMRPOLYLINETO_set(b, uint32_t(pts.size()), pts.constData()));
        run.clear();
    };
    QPoint last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPoint p = Map(QPointF(e.x, e.y));
        all.append(p);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            flush();
            // A subpath that ends on the pixel where it began is closed, so that its corner is
            // joined rather than capped. The comparison uses rounded points. The flush before it
            // matters: the close must follow the last segments.
            if (i > 0 && last == start)
                Append(U_EMRCLOSEFIGURE_set());
            Append(U_EMRMOVETOEX_set(PointL(p)));
            start = p;
            break;
        case QPainterPath::LineToElement:
            if (curves)
                flush();
            curves = false;
            run.append(p);
            break;
        // A curve comes as this element and two data elements, so a run of curves holds three
        // points for each; consecutive curves share one record.
        case QPainterPath::CurveToElement:
            if (!curves)
                flush();
            curves = true;
            run.append(p);
            break;
        case QPainterPath::CurveToDataElement:
            run.append(p);
            break;
        }
        last = p;
    }
    flush();
    // The last subpath has no move after it, so its close is decided here.
    if (last == start)
        Append(U_EMRCLOSEFIGURE_set());
    Append(U_EMRENDPATH_set());
    // SelectTools has just set both and made sure that at least one is visible, so without a brush
    // the path must be stroked.
    const bool pen = m_selectedPen && m_selectedPen->style() != Qt::NoPen;
    const bool brush = m_selectedBrush && m_selectedBrush->style() != Qt::NoBrush;
    const U_RECTL bounds = Bounds(all);
    Append(pen && brush ? U_EMRSTROKEANDFILLPATH_set(bounds) : brush ? U_EMRFILLPATH_set(bounds) : U_EMRSTROKEPATH_set(bounds));
}

void EmfPaintEngine::drawPolygon(const QPointF *points, int count, PolygonDrawMode mode)
{
    const bool polyline = mode == PolylineMode;
    // An open polyline is never filled, so with no visible pen nothing is written.
    if (count <= 0 || !SelectTools(true, !polyline))
        return;
    QVector<QPoint> mapped;
    mapped.reserve(count);
    for (int i = 0; i < count; ++i)
        mapped.append(Map(points[i]));
    // Convex polygons take the odd-even rule too, which gives the same area for them.
    if (!polyline)
        SelectFillMode(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    Polygon(mapped, !polyline);
}

void EmfPaintEngine::drawEllipse(const QRectF &rect)
{
    // The ellipse record can only describe an upright box, so a turned or sheared one goes to the
    // base class and returns through drawPath.
    if (!Axial()) {
        QPaintEngine::drawEllipse(rect); // as a path
        return;
    }
    if (SelectTools(true, true))
        Append(U_EMRELLIPSE_set(Box(rect)));
}

void EmfPaintEngine::drawRects(const QRectF *rects, int count)
{
    // Under turning or shearing the base class breaks the rectangles into shapes that come back
    // through the engine's other draw methods.
    if (!Axial()) {
        QPaintEngine::drawRects(rects, count);
        return;
    }
    if (!SelectTools(true, true))
        return;
    for (int i = 0; i < count; ++i)
        Append(U_EMRRECTANGLE_set(Box(rects[i])));
}

void EmfPaintEngine::drawLines(const QLineF *lines, int count)
{
    if (!SelectTools(true, false))
        return;
    for (int i = 0; i < count; ++i)
        Polygon({Map(lines[i].p1()), Map(lines[i].p2())}, false);
}

void EmfPaintEngine::drawPoints(const QPointF *points, int count)
{
    if (!SelectTools(true, false))
        return;
    // Each point becomes one pixel in the pen's colour, whatever the pen's width; the colour is in
    // the record itself.
    for (int i = 0; i < count; ++i)
        Append(U_EMRSETPIXELV_set(PointL(Map(points[i])), ColorRef(m_pen.color())));
}

void EmfPaintEngine::drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr)
{
    drawImage(r, pm.toImage(), sr, Qt::AutoColor);
}

// Writes the whole image stretched to the target. The positive height in the bitmap header means
// bottom-up rows, matching Dib24. The bounds are inclusive while the size is a count: 10 pixels
// from 5 end at 14.
void EmfPaintEngine::StretchDib(const QRect &dst, const QImage &image, quint32 rop)
{
    const QByteArray bits = Dib24(image);
    const U_BITMAPINFOHEADER header = bitmapinfoheader_set(image.width(), image.height(), 1, 24, U_BI_RGB,
                                                           uint32_t(bits.size()), 3780, 3780, 0, 0);
    PU_BITMAPINFO info = bitmapinfo_set(header, nullptr);
    Append(U_EMRSTRETCHDIBITS_set(RectL(dst.left(), dst.top(), dst.right(), dst.bottom()), PointL(dst.topLeft()),
                                  pointl_set(dst.width(), dst.height()), pointl_set(0, 0),
                                  pointl_set(image.width(), image.height()), U_DIB_RGB_COLORS, rop, info,
                                  uint32_t(bits.size()), const_cast<char *>(bits.constData())));
    std::free(info);
}

void EmfPaintEngine::drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags)
{
    if (m_noOp || image.isNull())
        return;
    const QImage part = sr.toAlignedRect() == image.rect() ? image : image.copy(sr.toAlignedRect());
    // Rounded outwards, so that a target covering only part of a pixel still gets that pixel.
    const QRect dst = m_transform.mapRect(r).toAlignedRect();
    if (part.isNull() || dst.isEmpty())
        return;
    SelectClip();
    const QImage argb = part.convertToFormat(QImage::Format_ARGB32);
    // The 24-bit bitmap has no alpha, so each pixel is either drawn or left out, with the border
    // at 128. Without such pixels one plain copy is enough.
    bool transparent = false;
    if (part.hasAlphaChannel())
        for (int y = 0; y < argb.height() && !transparent; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x)
                if (qAlpha(line[x]) < 128) {
                    transparent = true;
                    break;
                }
        }
    if (!transparent) {
        StretchDib(dst, argb, U_SRCCOPY);
        return;
    }
    // White where the picture is transparent, ANDed; then the picture with
    // black there, ORed: what lies beneath stays where nothing is drawn.
    QImage mask(argb.size(), QImage::Format_RGB32), colour(argb.size(), QImage::Format_RGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *src = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        auto *m = reinterpret_cast<QRgb *>(mask.scanLine(y));
        auto *c = reinterpret_cast<QRgb *>(colour.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const bool opaque = qAlpha(src[x]) >= 128;
            m[x] = opaque ? 0xFF000000u : 0xFFFFFFFFu;
            c[x] = opaque ? (src[x] | 0xFF000000u) : 0xFF000000u;
        }
    }
    // The order matters. Over 336699, an opaque FF0000 pixel is first ANDed to 000000 and then
    // ORed to FF0000; a transparent one keeps 336699 through both steps. ANDing last would black
    // out the pixels just drawn.
    StretchDib(dst, mask, U_SRCAND);
    StretchDib(dst, colour, U_SRCPAINT);
}

void EmfPaintEngine::SelectFont(const FontKey &key)
{
    if (m_selectedFont && *m_selectedFont == key)
        return;
    uint16_t face[32] = {};
    // The face field holds 32 units; cutting at 31 leaves the terminating zero.
    const QString name = key.face.left(31);
    for (qsizetype i = 0; i < name.size(); ++i)
        face[i] = name.at(i).unicode();
    // The escapement is passed twice, for the line of text and for the single characters, so that
    // the letters turn with their baseline.
    U_LOGFONT font = logfont_set(key.height, 0, key.escapement, key.escapement, key.weight, key.italic, key.underline,
                                 key.strikeOut, U_DEFAULT_CHARSET, 0, 0, 0, 0, face);
    const uint32_t old = m_fontHandle;
    Append(extcreatefontindirectw_set(&m_fontHandle, m_handles, reinterpret_cast<const char *>(&font), nullptr));
    Append(selectobject_set(m_fontHandle, m_handles));
    DeleteObject(old);
    m_selectedFont = key;
}

void EmfPaintEngine::drawTextItem(const QPointF &p, const QTextItem &textItem)
{
    const QString text = textItem.text();
    // Text takes its colour from the pen, so no pen means no text.
    if (m_noOp || text.isEmpty() || m_pen.style() == Qt::NoPen || m_pen.color().alpha() == 0)
        return;
    SelectClip();
    const QFont font = textItem.font();
    const double scale = Scale();
    // Uses the pixel size when the font has one, otherwise converts points: 12 points are 12 * 96
    // / 72 = 16 pixels.
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * kScreenDpi / 72.0;
    FontKey key;
    // Negative means the height of the characters themselves, without the line's extra leading. At
    // least 1, because 0 would ask for a default size.
    key.height = -std::max(1, Round(pixels * scale));
    // Turned text: the font's escapement, in tenths of a degree counter-
    // clockwise (the painter turns clockwise on screen).
    const double degrees = std::atan2(m_transform.m12(), m_transform.m11()) * 180.0 / M_PI;
    // The sign flips with the direction: a painter turned by 30 degrees gives -300.
    key.escapement = Round(-degrees * 10);
    key.weight = font.weight();
    key.italic = font.italic();
    key.underline = font.underline();
    key.strikeOut = font.strikeOut();
    key.face = font.family();
    SelectFont(key);
    if (!m_textColor || *m_textColor != m_pen.color()) {
        Append(U_EMRSETTEXTCOLOR_set(ColorRef(m_pen.color())));
        m_textColor = m_pen.color();
    }
    // Advances of each character, in pixels.
    const QFontMetricsF metrics(font);
    QVector<uint32_t> dx;
    QVector<uint16_t> units;
    double total = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        units.append(text.at(i).unicode());
        double advance = 0;
        // A surrogate pair is one character in two units: the first unit gets the width of the
        // pair and the second gets 0, so there is still one advance for each unit.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            advance = metrics.horizontalAdvance(text.mid(i, 2));
        else if (!text.at(i).isLowSurrogate())
            advance = metrics.horizontalAdvance(text.at(i));
        const double before = total;
        total += advance * scale;
        // Rounds the running total rather than each advance, so errors do not add up: three
        // advances of 7.4 give 7, 8 and 7, together 22, where rounding each would give 21. The
        // lower limit of 0 keeps a negative advance from wrapping to a huge unsigned number.
        dx.append(uint32_t(std::max(0, Round(total) - Round(before))));
    }
    const QPoint at = Map(p);
    const int width = Round(total), height = -key.height;
    // Upright text reaches its height above the baseline and a third of it below, for descenders.
    // Turned text may run in any direction, so its box extends by width plus height to every side.
    const U_RECTL bounds = Axial() ? RectL(at.x(), at.y() - height, at.x() + width, at.y() + height / 3)
                                   : RectL(at.x() - width - height, at.y() - width - height, at.x() + width + height,
                                           at.y() + width + height);
    char *emrtext = emrtext_set(PointL(at), U_NUM_STR(units.size()), 2, units.data(), U_ETO_NONE, RectL(0, 0, -1, -1),
                                dx.data());
    // Hundredths of a millimetre for each pixel, about 26.46; the compatible graphics mode expects
    // this scale in the record.
    const float mmPerPixel = float(100.0 * 25.4 / kScreenDpi);
    Append(U_EMREXTTEXTOUTW_set(bounds, U_GM_COMPATIBLE, mmPerPixel, mmPerPixel, reinterpret_cast<PU_EMRTEXT>(emrtext)));
    std::free(emrtext);
}

// ---- device ------------------------------------------------------------------------

EmfPaintDevice::EmfPaintDevice(QSize size, QSize referenceScreen)
    : m_size(size.expandedTo(QSize(1, 1))),
      m_screen(referenceScreen.isEmpty() ? QSize(1920, 1080) : referenceScreen),
      m_engine(std::make_unique<EmfPaintEngine>(m_size, m_screen))
{
}

// Defined here, where the engine's class is complete and can be destroyed.
EmfPaintDevice::~EmfPaintDevice() = default;

// The device keeps ownership; the painter only borrows the engine.
QPaintEngine *EmfPaintDevice::paintEngine() const
{
    return m_engine.get();
}

QByteArray EmfPaintDevice::Finish()
{
    return m_engine->Finish();
}

// Call it right before drawing the path of the rounded rectangle, with the rectangle and radii in
// the painter's coordinates.
void EmfPaintDevice::HintRoundRect(const QRectF &rect, qreal xRadius, qreal yRadius)
{
    m_engine->HintRoundRect(rect, xRadius, yRadius);
}

int EmfPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_size.width();
    case PdmHeight: return m_size.height();
    // Derived from the same 96 dots per inch as the resolution below, so size and resolution
    // agree: 960 pixels are 254 mm.
    case PdmWidthMM: return Round(m_size.width() * 25.4 / kScreenDpi);
    case PdmHeightMM: return Round(m_size.height() * 25.4 / kScreenDpi);
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    // A fixed resolution keeps the painter's point sizes in line with the conversion in
    // drawTextItem, whatever screen the program runs on.
    case PdmPhysicalDpiY: return int(kScreenDpi);
    case PdmDevicePixelRatio: return 1;
    // Qt reads this as a fraction of its fixed factor, so returning the factor itself means a
    // ratio of exactly 1.
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
    }
}
