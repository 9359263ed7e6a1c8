/*
 * Turns the stored pens, brushes, fonts and pen modes into their Qt counterparts and draws caption
 * text, pictures and rounded rectangles through a QPainter mapped from graph to device units. A
 * GraphSurface installs its mapping on the painter first, then works out the visible area and sets
 * its default tools; each later setter updates both the stored tool and the painter. Caption lines
 * go either through a CaptionLayouts store, which keeps shaped lines for reuse, or straight to
 * QPainter. TCanvasRecall brackets temporary tool changes by saving the painter state and the
 * stored tools together.
 */
#include "canvas/GraphSurface.h"

#include "formats/Colors.h"
#include "pictures/EmfWriter.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QThread>
#include <QTextLine>
#include <QTextOption>

#include <cmath>

QColor GraphColor(TColor color)
{
    return ColorValueToQColor(ColorValue(color));
}

QFont GraphQFont(const TGraphFont &f)
{
    QFont font(f.Name.isEmpty() ? QStringLiteral("Sans") : f.Name);
    if (f.Pitch == TFontPitch::fpFixed) {
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
    }
    font.setBold(f.Style.Has(TFontStyle::fsBold));
    font.setItalic(f.Style.Has(TFontStyle::fsItalic));
    font.setUnderline(f.Style.Has(TFontStyle::fsUnderline));
    font.setStrikeOut(f.Style.Has(TFontStyle::fsStrikeOut));
    if (f.Height < 0) {
        font.setPixelSize(-f.Height);
    } else if (f.Height > 0) {
        // The whole cell (ascent + descent) is Height high.
        constexpr int reference = 100;
        font.setPixelSize(reference);
        const int cell = QFontMetrics(font).height();
        // Font height grows nearly in proportion to pixel size, so one measurement at 100 pixels
        // gives the size sought. With Height 20 and a measured cell of 125, the result is 20 * 100
        // / 125 = 16 pixels. Both max calls keep the divisor and the pixel size at 1 or more.
        font.setPixelSize(std::max(1, int(std::lround(double(f.Height) * reference / std::max(1, cell)))));
    } else {
        font.setPixelSize(11); // the system's default caption height
    }
    return font;
}

QString GraphEllipsis(const QFont &font)
{
    return QFontMetrics(font).inFont(QChar(0x2026)) ? QString(QChar(0x2026)) : QStringLiteral("...");
}

QBrush GraphQBrush(const TGraphBrush &brush)
{
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
                                            Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    const int i = int(brush.Style);
    // The table is indexed by the numeric value of the stored style, so its order must follow that
    // enum. A value outside the table fills solid.
    const Qt::BrushStyle style = i >= 0 && i < int(std::size(styles)) ? styles[i] : Qt::SolidPattern;
    return style == Qt::NoBrush ? QBrush(Qt::NoBrush) : QBrush(GraphColor(brush.Color), style);
}

size_t CaptionLayouts::KeyHash::operator()(const Key &key) const
{
    // Hashes the same four fields that operator== compares, so equal keys get equal hashes; a
    // field added to Key belongs in both.
    return qHashMulti(0, key.Font, key.Dpi, int(key.Direction), key.Text);
}

void CaptionLayouts::UseInThisThread()
{
    const void *thread = QThread::currentThread();
    // The first call also lands here, as m_thread starts null; the map is then normally empty and
    // clearing it costs nothing.
    if (thread != m_thread) {
        m_lines.clear();
        m_thread = thread;
    }
}

const QTextLayout *CaptionLayouts::LaidOut(const QFont &font, int dpi, Qt::LayoutDirection direction, const QString &line)
{
    Key key{font, dpi, direction, line};
    // A hit may hold a null pointer: lines that did not fit one layout line are remembered too, so
    // they are not laid out again just to be rejected.
    if (const auto found = m_lines.find(key); found != m_lines.end())
        return found->second.get();
    // Dropping everything also destroys layouts handed out earlier, so a returned pointer is good
    // only until the next call that may clear the store. Mere growth of the map does not move
    // them, since each layout is held by its own unique_ptr.
    if (m_lines.size() >= 4000)
        m_lines.clear();
    // As QPainter lays out text drawn in a rectangle, unwrapped: the text
    // direction given, aligned left in an unbounded line at the top; the
    // alignment in the rectangle is the drawer's.
    auto layout = std::make_unique<QTextLayout>(line, font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine first = layout->createLine();
    bool single = first.isValid();
    if (single) {
        first.setLineWidth(0x01000000);
        first.setPosition(QPointF(0, 0));
        // A second valid line means the text did not end with the first, for example because it
        // holds a line separator. Such a layout is discarded and null is stored in its place.
        single = !layout->createLine().isValid();
    }
    layout->endLayout();
    if (!single)
        layout.reset();
    return m_lines.emplace(std::move(key), std::move(layout)).first->second.get();
}

namespace {
// The pen's mix with what is drawn already: a raster operation on raster
// targets; a metafile export copies.
QPainter::CompositionMode CompositionFor(TPenMode mode, bool raster)
{
    using C = QPainter::CompositionMode;
    // Tested before the target kind, so a pmNop pen leaves the destination untouched on a metafile
    // as well.
    if (mode == TPenMode::pmNop)
        return C::CompositionMode_Destination;
    if (!raster)
        return C::CompositionMode_SourceOver;
    switch (mode) {
    case TPenMode::pmBlack: return C::RasterOp_ClearDestination;
    case TPenMode::pmWhite: return C::RasterOp_SetDestination;
    case TPenMode::pmNot: return C::RasterOp_NotDestination;
    case TPenMode::pmNotCopy: return C::RasterOp_NotSource;
    case TPenMode::pmMergePenNot: return C::RasterOp_SourceOrNotDestination;
    case TPenMode::pmMaskPenNot: return C::RasterOp_SourceAndNotDestination;
    case TPenMode::pmMergeNotPen: return C::RasterOp_NotSourceOrDestination;
    case TPenMode::pmMaskNotPen: return C::RasterOp_NotSourceAndDestination;
    case TPenMode::pmMerge: return C::RasterOp_SourceOrDestination;
    case TPenMode::pmNotMerge: return C::RasterOp_NotSourceAndNotDestination;
    case TPenMode::pmMask: return C::RasterOp_SourceAndDestination;
    case TPenMode::pmNotMask: return C::RasterOp_NotSourceOrNotDestination;
    case TPenMode::pmXor: return C::RasterOp_SourceXorDestination;
    case TPenMode::pmNotXor: return C::RasterOp_NotSourceXorDestination;
    default: return C::CompositionMode_SourceOver;
    }
}

QSize DefaultScreenSize()
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (QScreen *screen = app->primaryScreen())
            return screen->size();
    // Used when there is no GUI application, or it has no primary screen.
    return {1920, 1080};
}
} // namespace

GraphSurface::GraphSurface(QPainter &painter, int zoom, QPoint origin, GraphSurfaceKind kind)
    : m_painter(painter), m_zoom(zoom), m_origin(origin), m_kind(kind), m_screenSize(DefaultScreenSize())
{
    // Any transform the caller set stays beneath the graph mapping.
    m_painter.setWorldTransform(Transform(), true);
    // Read after the mapping is installed, because the painter reports the clip in its logical
    // coordinates, which are now graph units. QRect's right and bottom are the last pixels inside,
    // hence the + 1: a clip from 0 of width 100 has right 99 and is stored as 100.
    if (m_painter.hasClipping()) {
        const QRect clip = m_painter.clipBoundingRect().toAlignedRect();
        m_visibleArea = {clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1};
    } else if (QPaintDevice *device = m_painter.device()) {
        const QRect r = m_painter.worldTransform().inverted().mapRect(QRectF(0, 0, device->width(), device->height())).toAlignedRect();
        m_visibleArea = {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    }
    m_qfont = GraphQFont(m_font);
    ApplyPen();
    m_painter.setBrush(GraphQBrush(m_brush));
    m_painter.setFont(m_qfont);
}

QTransform GraphSurface::Transform() const
{
    const double s = m_zoom / 100.0;
    // The origin is taken off after scaling, so it counts in device units. At zoom 200 with origin
    // x 30, graph x 50 maps to 50 * 2 - 30 = 70.
    return QTransform(s, 0, 0, s, -m_origin.x(), -m_origin.y());
}

QPoint GraphSurface::GraphToDevice(QPoint p) const
{
    // Uses the painter's whole transform, so whatever the caller set beneath the graph mapping
    // counts too, and rounds to the nearest device point.
    return m_painter.combinedTransform().map(QPointF(p)).toPoint();
}

void GraphSurface::SetPen(const TGraphPen &pen)
{
    m_pen = pen;
    ApplyPen();
}

void GraphSurface::ApplyPen()
{
    // Set even when the pen is clear, because the composition mode belongs to the painter and
    // governs the brush fill of a shape as well as its outline.
    m_painter.setCompositionMode(CompositionFor(m_pen.Mode, IsRaster()));
    if (m_pen.Style == TPenStyle::psClear) {
        m_painter.setPen(Qt::NoPen);
        return;
    }
    QPen pen(GraphColor(m_pen.Color));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // A pen thinner than a device pixel is drawn one pixel wide.
    const double scale = std::sqrt(std::abs(m_painter.combinedTransform().determinant()));
    // The root of the determinant is the mean linear scale. At zoom 50 it is 0.5, so a pen of
    // width 1 would cover half a pixel and becomes cosmetic, while width 3 covers 1.5 pixels and
    // keeps its graph width.
    if (m_pen.Width <= 0 || m_pen.Width * scale < 1) {
        pen.setWidth(0);
        pen.setCosmetic(true);
    } else {
        pen.setWidth(m_pen.Width);
    }
    // Only thin pens have dashes; wider ones draw solid.
    if (m_pen.Width <= 1) {
        switch (m_pen.Style) {
        case TPenStyle::psDash: pen.setStyle(Qt::DashLine); break;
        case TPenStyle::psDot: pen.setStyle(Qt::DotLine); break;
        case TPenStyle::psDashDot: pen.setStyle(Qt::DashDotLine); break;
        case TPenStyle::psDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
        // Styles not listed, psInsideFrame among them, keep the solid line.
        default: break;
        }
    }
    m_painter.setPen(pen);
}

void GraphSurface::SetBrush(const TGraphBrush &brush)
{
    m_brush = brush;
    m_painter.setBrush(GraphQBrush(brush));
}

void GraphSurface::SetFont(const TGraphFont &font)
{
    // Building the QFont and measuring it are skipped for an unchanged font. A new one resets
    // m_lineHeight so that LineHeight measures again.
    if (!(font == m_font)) {
        m_font = font;
        m_qfont = GraphQFont(font);
        m_lineHeight = -1;
    }
    // Done even for an equal font, since the painter's own font can have been changed through
    // Painter() meanwhile.
    m_painter.setFont(m_qfont);
}

int GraphSurface::LineHeight() const
{
    if (m_lineHeight < 0)
        m_lineHeight = QFontMetrics(m_qfont).height();
    return m_lineHeight;
}

namespace {
// Characters QPainter's drawing of text in a rectangle turns into others
// (tabs, line ends, length variants) or that would break the line: such a
// line is drawn by QPainter itself.
bool DrawnAsItStands(const QString &line)
{
    for (QChar c : line) {
        const char16_t u = c.unicode();
        if (u == u'\t' || u == u'\r' || u == u'\n' || u == 0x9c || u == QChar::LineSeparator
            || u == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}
} // namespace

void GraphSurface::DrawTextLine(const QRectF &rect, int alignment, const QString &line, bool rightToLeft)
{
    if (line.isEmpty())
        return;
    // The matching restore brings back the pen, font and composition mode, so the current tools
    // still apply to the next shape.
    m_painter.save();
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter.setPen(GraphColor(m_font.Color));
    m_painter.setFont(m_qfont);
    // A line kept laid out is drawn where QPainter::drawText puts it: at
    // the top of the rectangle, aligned across it by its advance, the
    // left and right alignments swapped when it reads right to left.
    // Decorated fonts draw their lines along the text as QPainter joins
    // them: they are left to it.
    const QTextLayout *laidOut = nullptr;
    const int vertical = alignment & Qt::AlignVertical_Mask;
    // The painter's font is read back rather than m_qfont, because the painter resolves it for its
    // device. The device's dpi joins the key as well, so layouts for different resolutions stay
    // apart.
    const QFont &font = m_painter.font();
    if (m_captionLayouts && IsRaster() && (vertical == 0 || vertical == Qt::AlignTop)
        && !(alignment & Qt::AlignJustify) && !font.underline() && !font.strikeOut() && !font.overline()
        && DrawnAsItStands(line)) {
        const Qt::LayoutDirection direction = rightToLeft ? Qt::RightToLeft : m_painter.layoutDirection();
        const QPaintDevice *device = m_painter.device();
        laidOut = m_captionLayouts->LaidOut(font, device ? device->logicalDpiY() : 0, direction, line);
        if (laidOut) {
            int across = alignment & Qt::AlignHorizontal_Mask;
            // The XOR flips both bits, turning left into right and right into left. Centred text
            // has neither bit and is left alone, and AlignAbsolute keeps the side as given.
            if (!(across & Qt::AlignAbsolute) && direction == Qt::RightToLeft
                && (across & (Qt::AlignLeft | Qt::AlignRight)))
                across ^= Qt::AlignLeft | Qt::AlignRight;
            const QTextLine laid = laidOut->lineAt(0);
            const qreal advance = laid.horizontalAdvance();
            // In a rectangle 100 wide, a line advancing 40 starts at 60 when right-aligned and at
            // 30 when centred. A line too wide gets a negative offset: 120 centred starts at -10
            // and overhangs both sides equally.
            qreal x = 0;
            if (across & Qt::AlignRight)
                x = rect.width() - advance;
            else if (across & Qt::AlignHCenter)
                x = (rect.width() - advance) / 2;
            laid.draw(&m_painter, QPointF(rect.x() + x, rect.y()));
        }
    }
    if (!laidOut)
        m_painter.drawText(rect, alignment | Qt::TextDontClip | (rightToLeft ? Qt::TextForceRightToLeft : 0), line);
    m_painter.restore();
}

void GraphSurface::DrawTextAt(QPointF bottomCentre, double angleDegrees, const QStringList &lines, bool rightToLeft)
{
    const QFontMetrics fm(m_qfont);
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    m_painter.save();
    // Moving before rotating makes bottomCentre the pivot; the lines are then placed relative to
    // it as the point (0, 0).
    m_painter.translate(bottomCentre);
    m_painter.rotate(angleDegrees);
    const int n = int(lines.size());
    // Lines stack upwards from the anchor. Two lines of height 15 have their tops at -30 and -15,
    // so the block ends at 0. All share the width of the widest line, centred on x = 0.
    for (int i = 0; i < n; ++i)
        DrawTextLine(QRectF(-width / 2.0, -(n - i) * fm.height(), width, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                     lines[i], rightToLeft);
    m_painter.restore();
}

void GraphSurface::DrawImage(const QRectF &target, const QImage &image)
{
    m_painter.save();
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter.drawImage(target, image);
    m_painter.restore();
}

void GraphSurface::DrawRoundRect(const QRectF &rect, qreal xRadius, qreal yRadius)
{
    // The hint is given just before the drawing call it describes. On other devices the cast
    // yields null and only the ordinary call is made.
    if (auto *emf = dynamic_cast<EmfPaintDevice *>(m_painter.device()))
        emf->HintRoundRect(rect, xRadius, yRadius);
    m_painter.drawRoundedRect(rect, xRadius, yRadius);
}

TCanvasRecall::TCanvasRecall(GraphSurface &surface)
    : m_surface(surface), m_pen(surface.m_pen), m_brush(surface.m_brush), m_font(surface.m_font)
{
    // QPainter keeps saved states on a stack, so recalls on one painter must end in the reverse
    // order of their creation, as nested scopes do.
    m_surface.m_painter.save();
}

TCanvasRecall::~TCanvasRecall()
{
    m_surface.m_painter.restore();
    // The painter already has its old pen and brush back, so only the stored copies are assigned.
    // The font goes through SetFont because m_qfont and the cached line height derive from it and
    // must follow.
    m_surface.m_pen = m_pen;
    m_surface.m_brush = m_brush;
    m_surface.SetFont(m_font);
}
