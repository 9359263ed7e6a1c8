// What a node shows: its caption laid out inside the shape, the outline of
// each shape, the background picture clipped to the shape, and the markers.
#include "canvas/DiagramGraph.h"
#include "canvas/GraphSurface.h"
#include "canvas/GraphText.h"
#include "pictures/EmfReader.h"
#include "pictures/Pictures.h"
#include "pictures/WmfReader.h"

#include <QPainterPath>

#include <cmath>

// ---- caption ------------------------------------------------------------------------

GraphRect TGraphNode::QueryMaxTextRect() const
{
    // An inside-frame pen lies wholly within the bounds and takes its full width; other pens
    // straddle the outline and take half. With a pen of 4 and a margin of 8 the inset is 12 or 10.
    const int d = (Pen().Style == TPenStyle::psInsideFrame ? Pen().Width : Pen().Width / 2) + m_margin;
    const GraphRect r{m_left + d, m_top + d, m_left + m_width - d, m_top + m_height - d};
    // On a node smaller than twice the inset the rectangle turns out empty or inverted and is
    // returned as it is; QueryTextRect clamps its negative sizes to 0.
    return r.IsEmpty() ? r : r.Intersected(ShapeTextRect());
}

GraphRect TGraphNode::QueryTextRect()
{
    // Cleared before the early return, so that a caption set to empty leaves no old lines for
    // DrawText.
    m_textToShow.clear();
    if (Text().isEmpty())
        return {};
    const GraphRect area = QueryMaxTextRect();
    const int width = std::max(0, area.Width()), height = std::max(0, area.Height());
    // The shared pointer is held to the end of the layout because the measure below is a reference
    // into it.
    const std::shared_ptr<const CaptionFont> font = Owner().CaptionFontOf(Font());
    const TextMeasure &measure = font->Measure;
    // The text is wrapped to the width first, and the resulting lines are then cut to the height
    // with the ellipsis. Limiting the extent to the area keeps the caption rectangle from growing
    // past it.
    m_textToShow = CutCaption(WrapCaption(Text(), width, measure), width, height, measure, font->Ellipsis);
    const QSize extent = CaptionExtent(m_textToShow, measure).boundedTo(QSize(width, height));
    // The free space places the caption: in an area of 100 by 40 an extent of 61 by 20 leaves 39
    // and 20, so centring shifts it by 19 and 10. Left and top alignment keep the offsets at 0.
    const int freeWidth = width - extent.width(), freeHeight = height - extent.height();
    int dx = 0, dy = 0;
    if (m_alignment == TAlignment::taRightJustify)
        dx = freeWidth;
    else if (m_alignment == TAlignment::taCenter)
        dx = freeWidth / 2;
    if (m_layout == TTextLayout::tlBottom)
        dy = freeHeight;
    else if (m_layout == TTextLayout::tlCenter)
        dy = freeHeight / 2;
    return {area.Left + dx, area.Top + dy, area.Left + dx + extent.width(), area.Top + dy + extent.height()};
}

void TGraphNode::UpdateTextPlacement(bool recalc, int dx, int dy)
{
    // A plain move leaves the width as it was, so the line breaks still hold and shifting the
    // rectangle is enough.
    if (recalc)
        m_textRect = QueryTextRect();
    else
        m_textRect = m_textRect.Offset(dx, dy);
}

// ---- drawing --------------------------------------------------------------------------

void TGraphNode::DrawBody(GraphSurface &surface)
{
    // The order is the stacking: the filled outline at the bottom, the picture over it and the
    // caption last, so that neither covers the text.
    DrawBorder(surface);
    if (m_nodeOptions.Has(TGraphNodeOption::gnoShowBackground))
        DrawBackground(surface);
    if (Options().Has(TGraphObjectOption::goShowCaption))
        DrawText(surface);
}

void TGraphNode::DrawText(GraphSurface &surface)
{
    const QStringList lines = CaptionLines(m_textToShow);
    if (lines.isEmpty())
        return;
    // The line height comes from the surface and may differ from the one the caption was measured
    // with, so the lines are aligned again within the caption rectangle. Two lines of 18 in a
    // height of 40 start 2 below its top when centred; two of 22 start 2 above it.
    const int lineHeight = surface.LineHeight();
    const GraphRect &r = m_textRect;
    const int total = int(lines.size()) * lineHeight;
    int y = r.Top;
    if (m_layout == TTextLayout::tlBottom)
        y = r.Bottom - total;
    else if (m_layout == TTextLayout::tlCenter)
        y = r.Top + (r.Height() - total) / 2;
    const int align = m_alignment == TAlignment::taLeftJustify    ? Qt::AlignLeft
                      : m_alignment == TAlignment::taRightJustify ? Qt::AlignRight
                                                                  : Qt::AlignHCenter;
    const bool rtl = Owner().RightToLeftReading();
    for (const QString &line : lines) {
        surface.DrawTextLine(QRectF(r.Left, y, r.Width(), lineHeight), align | Qt::AlignTop, line, rtl);
        y += lineHeight;
    }
}

GraphRect TGraphNode::BorderRect(const GraphSurface &surface) const
{
    const GraphRect r = GetBoundsRect();
    // The surface's pen decides here, not the node's own. Pulling the outline in by half of it, 2
    // for a pen of 4, keeps the line within the bounds.
    return surface.InsideFrame() ? r.Inflated(-(surface.Pen().Width / 2)) : r;
}

void TPolygonalNode::DrawBorder(GraphSurface &surface)
{
    // A local copy, so the smaller outline for an inside-frame pen does not replace the vertices
    // the node keeps for its full bounds.
    QVector<QPoint> points = Vertices();
    if (surface.InsideFrame())
        DefineVertices(BorderRect(surface), points);
    surface.Painter().drawPolygon(QPolygon(points), Qt::WindingFill);
}

// The curved shapes, like the canvas's rectangles, leave out their right and
// bottom edges.
void TRoundRectangularNode::DrawBorder(GraphSurface &surface)
{
    const GraphRect r = BorderRect(surface);
    // CornerSize is a diameter and the drawing takes radii: a node of 100 by 40 has a corner size
    // of 25 and a radius of 12.5. It is taken from the full bounds even when the pen shrinks the
    // rectangle.
    const double radius = CornerSize() / 2.0;
    surface.DrawRoundRect(QRectF(r.Left, r.Top, r.Width() - 1, r.Height() - 1), radius, radius);
}

void TEllipticNode::DrawBorder(GraphSurface &surface)
{
    const GraphRect r = BorderRect(surface);
    surface.Painter().drawEllipse(QRectF(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
}

void TGraphNode::DrawControlPoints(GraphSurface &surface)
{
    const bool enabled = !Owner().LockNodes() && m_nodeOptions.Has(TGraphNodeOption::gnoResizable);
    const int l = m_left, t = m_top, r = m_left + m_width, b = m_top + m_height;
    // These must be the same eight positions, with the same integer halving, that QueryHitTest
    // tests; otherwise the markers shown and the handles that react would drift apart.
    const int cx = l + m_width / 2, cy = t + m_height / 2;
    for (QPoint p : {QPoint(l, t), QPoint(cx, t), QPoint(r, t), QPoint(r, cy), QPoint(r, b), QPoint(cx, b), QPoint(l, b), QPoint(l, cy)})
        DrawControlPoint(surface, p, enabled);
}

// ---- background picture ----------------------------------------------------------------

QPainterPath TGraphNode::CreateClipRgn(const GraphSurface &surface) const
{
    return surface.Painter().combinedTransform().map(m_region);
}

const QImage &TGraphNode::BackgroundImage() const
{
    // The flag, not the image, records the attempt, so a picture that yields a null image is not
    // decoded again on every paint.
    if (!m_backgroundDecoded) {
        m_backgroundImage = m_background.ToImage();
        m_backgroundDecoded = true;
    }
    return m_backgroundImage;
}

GraphRect TGraphNode::BackgroundRect() const
{
    // The default rounding mode takes halves to the even number: 5 percent of 50 is 2.5 and gives
    // 2, 5 percent of 150 is 7.5 and gives 8. Opposite margins that add up to 100 leave an empty
    // rectangle, which DrawBackground skips.
    auto part = [](int size, int percent) { return int(std::nearbyint(double(size) * percent / 100.0)); };
    const TBackgroundMargins &m = m_backgroundMargins;
    return {m_left + part(m_width, m.Left), m_top + part(m_height, m.Top), m_left + m_width - part(m_width, m.Right),
            m_top + m_height - part(m_height, m.Bottom)};
}

void TGraphNode::DrawBackground(GraphSurface &surface)
{
    if (m_background.IsEmpty())
        return;
    // A picture that cannot be drawn (undecodable, no size, no room) is left
    // out; the node and the drawing go on without it.
    const GraphRect target = BackgroundRect();
    if (target.IsEmpty())
        return;
    QPainter &painter = surface.Painter();
    painter.save();
    const QTransform transform = painter.worldTransform();
    // The clip path is already in device coordinates, so it is set with the transform reset;
    // otherwise a scale of 2 would be applied twice and a node at 100 clipped at 400 instead of
    // 200. An existing clip is intersected, not replaced, to keep painting within the area it
    // allows.
    const QPainterPath clip = CreateClipRgn(surface);
    painter.resetTransform();
    painter.setClipPath(clip, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter.setWorldTransform(transform);
    const bool drawn = DrawPicture(surface, target);
    painter.restore();
    if (!drawn)
        return;
    // The outline lies over the picture.
    surface.SetBrush({Brush().Color, TBrushStyle::bsClear});
    DrawBorder(surface);
}

bool TGraphNode::DrawPicture(GraphSurface &surface, const GraphRect &target)
{
    const QRectF rect(target.Left, target.Top, target.Width(), target.Height());
    if (m_background.GetKind() == TGraphPicture::Kind::JPEG && surface.IsRaster() && !m_backgroundDecoded) {
        // Drawn small (a thumbnail), a photograph is decoded only as large as
        // the pixels it covers: libjpeg scales while it decodes.
        const QTransform t = surface.Painter().worldTransform();
        // The lengths of the transform's rows are the horizontal and vertical scales, also under
        // rotation. A target of 200 by 100 at a scale of 0.25 needs 50 by 25 pixels.
        const QSize device(int(std::ceil(rect.width() * std::hypot(t.m11(), t.m12()))),
                           int(std::ceil(rect.height() * std::hypot(t.m21(), t.m22()))));
        const bool small = m_backgroundPreview.width() < device.width() || m_backgroundPreview.height() < device.height();
        // A preview that is large enough is reused when zooming out. Zooming in decodes again
        // unless the preview is already the whole picture, as when a photograph of 300 by 200 was
        // asked for at 800 by 600.
        if (m_backgroundPreview.isNull() || (small && !m_backgroundPreviewWhole)) {
            m_backgroundPreview = DecodeJpegAtLeast(m_background.FileBytes(), device);
            // Smaller than asked only when not scaled down at all.
            m_backgroundPreviewWhole = m_backgroundPreview.width() < device.width()
                || m_backgroundPreview.height() < device.height();
        }
        if (m_backgroundPreview.isNull())
            return false;
        surface.DrawImage(rect, m_backgroundPreview);
        return true;
    }
    // Besides bitmaps and icons this takes a JPEG on a surface that is not raster, and one whose
    // full image has already been decoded.
    if (m_background.GetKind() != TGraphPicture::Kind::Metafile) {
        const QImage &image = BackgroundImage();
        if (image.isNull() || image.width() <= 0 || image.height() <= 0)
            return false;
        surface.DrawImage(rect, image);
        return true;
    }
    const QByteArray &bytes = m_background.FileBytes();
    QPainter &painter = surface.Painter();
    const QPoint device = surface.GraphToDevice({target.Left, target.Top});
    const QSize screen = surface.ScreenSize();
    // One coordinate beyond the screen is enough for the bitmap: on a screen of 1920 by 1080 a
    // target at 2000, 100 is not played directly.
    if (surface.IsRaster() || (device.x() < screen.width() && device.y() < screen.height()))
        return PlayMetafile(painter, rect, bytes);
    // Recorded beyond the screen a nested metafile would be cut away: it
    // goes in as a bitmap of the target's size, transparent where the
    // metafile leaves it empty.
    QImage bitmap(target.Width(), target.Height(), QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull())
        return false;
    // A new QImage has undefined pixels, so it must be filled before the metafile is played over
    // it.
    bitmap.fill(Qt::transparent);
    {
        // The inner block ends this painter before the bitmap is drawn onto the surface.
        QPainter p(&bitmap);
        if (!PlayMetafile(p, QRectF(0, 0, target.Width(), target.Height()), bytes))
            return false;
    }
    surface.DrawImage(QRectF(target.Left, target.Top, target.Width(), target.Height()), bitmap);
    return true;
}
