#pragma once
// The drawing surface of the canvas objects: a QPainter with the mapping from
// graph to device coordinates (zoom and origin), the kind of target, and the
// current pen, brush and font as the objects store them. The stored look is
// turned into Qt's pens, brushes, fonts and composition modes here and
// nowhere else, so a window, a bitmap and a metafile export draw alike.
#include "canvas/GraphTypes.h"

#include <QFont>
#include <QPainter>
#include <QSize>
#include <QTextLayout>
#include <QTransform>

#include <memory>
#include <unordered_map>

enum class GraphSurfaceKind {
    Window,  // on screen, through the view's buffer
    Bitmap,  // an image export
    Metafile // a vector export: no raster operations, every shown object drawn
};

// The colour shown for a stored colour: system colours resolved, clNone and
// clDefault transparent.
QColor GraphColor(TColor color);
// The caption font in graph units: a negative Height is the pixel height of
// the characters at zoom 100, a positive one the height of the whole cell.
QFont GraphQFont(const TGraphFont &font);
// The ellipsis a shortened caption ends with: U+2026 when the font has it,
// else three full stops.
QString GraphEllipsis(const QFont &font);
// The brush: bsClear fills nothing, the hatches are Qt's patterns.
QBrush GraphQBrush(const TGraphBrush &brush);

// Caption lines laid out once for drawing, kept by font, reading direction
// and text: a drawing painted again (a first paint after a change, another
// zoom, a slide shown again in a show) draws its captions without shaping
// them again. A graph keeps its own; it drops them all when they grow past
// a few thousand lines.
class CaptionLayouts
{
public:
    // The line laid out as QPainter::drawText lays out one line for the
    // font (resolved for the device drawn on) and direction; null when
    // that layout would not be one line.
    const QTextLayout *LaidOut(const QFont &font, int dpi, Qt::LayoutDirection direction, const QString &line);
    void Clear() { m_lines.clear(); }
    size_t Count() const { return m_lines.size(); }
    // Laid-out text holds the font engines of the thread that laid it out:
    // drawn from another thread, the lines kept are dropped first.
    void UseInThisThread();

private:
    const void *m_thread = nullptr;
    struct Key
    {
        QFont Font;
        int Dpi = 0;
        Qt::LayoutDirection Direction = Qt::LeftToRight;
        QString Text;
        bool operator==(const Key &other) const
        {
            return Dpi == other.Dpi && Direction == other.Direction && Text == other.Text && Font == other.Font;
        }
    };
    struct KeyHash
    {
        size_t operator()(const Key &key) const;
    };
    std::unordered_map<Key, std::unique_ptr<QTextLayout>, KeyHash> m_lines;
};

class GraphSurface
{
public:
    // Device = graph × zoom / 100 − origin.
    explicit GraphSurface(QPainter &painter, int zoom = 100, QPoint origin = {},
                          GraphSurfaceKind kind = GraphSurfaceKind::Bitmap);

    QPainter &Painter() const { return m_painter; }
    int Zoom() const { return m_zoom; }
    QPoint Origin() const { return m_origin; }
    GraphSurfaceKind Kind() const { return m_kind; }
    bool IsRaster() const { return m_kind != GraphSurfaceKind::Metafile; }
    QTransform Transform() const;
    QPoint GraphToDevice(QPoint p) const;

    // The part of the graph the target shows (objects outside it are not
    // drawn on raster targets). By default the painter's device, or its clip.
    GraphRect VisibleArea() const { return m_visibleArea; }
    // The screen a metafile export is recorded against.
    QSize ScreenSize() const { return m_screenSize; }
    void SetScreenSize(QSize size) { m_screenSize = size; }

    // The current tools; setting one sets the painter.
    const TGraphPen &Pen() const { return m_pen; }
    void SetPen(const TGraphPen &pen);
    const TGraphBrush &Brush() const { return m_brush; }
    void SetBrush(const TGraphBrush &brush);
    const TGraphFont &Font() const { return m_font; }
    void SetFont(const TGraphFont &font);
    const QFont &QtFont() const { return m_qfont; }

    // psInsideFrame: shapes drawn with this pen keep their outline inside
    // their bounds.
    bool InsideFrame() const { return m_pen.Style == TPenStyle::psInsideFrame; }

    // The height of a caption line in the current font.
    int LineHeight() const;
    // Where caption lines laid out earlier are kept (raster targets only;
    // none by default: each line is laid out as it is drawn).
    void KeepCaptionLayoutsIn(CaptionLayouts *kept) { m_captionLayouts = kept; }
    CaptionLayouts *KeptCaptionLayouts() const { return m_captionLayouts; }

    // Text and pictures are not subject to the pen's raster operation: these
    // draw with plain copying and the font colour.
    void DrawTextLine(const QRectF &rect, int alignment, const QString &line, bool rightToLeft);
    void DrawTextAt(QPointF bottomCentre, double angleDegrees, const QStringList &lines, bool rightToLeft);
    void DrawImage(const QRectF &target, const QImage &image);
    // A rounded rectangle with the current pen and brush; a metafile target
    // records it as one rounded rectangle rather than as its outline path.
    void DrawRoundRect(const QRectF &rect, qreal xRadius, qreal yRadius);

private:
    friend class TCanvasRecall;
    void ApplyPen();

    QPainter &m_painter;
    int m_zoom;
    QPoint m_origin;
    GraphSurfaceKind m_kind;
    GraphRect m_visibleArea;
    QSize m_screenSize;
    TGraphPen m_pen;
    TGraphBrush m_brush;
    TGraphFont m_font;
    QFont m_qfont;
    mutable int m_lineHeight = -1; // of m_qfont; -1 until asked
    CaptionLayouts *m_captionLayouts = nullptr;
};

// Saves a surface's pen, brush, font and painter state and puts them back.
class TCanvasRecall
{
public:
    explicit TCanvasRecall(GraphSurface &surface);
    ~TCanvasRecall();
    TCanvasRecall(const TCanvasRecall &) = delete;
    TCanvasRecall &operator=(const TCanvasRecall &) = delete;

private:
    GraphSurface &m_surface;
    TGraphPen m_pen;
    TGraphBrush m_brush;
    TGraphFont m_font;
};
