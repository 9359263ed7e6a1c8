#pragma once
// Nodes: a rectangle with one of seven shapes, a caption laid out inside the
// shape and an optional background picture. The shapes give the outline, the
// region, the centre, the text area and where a link meets the node.
#include "canvas/GraphObject.h"
#include "canvas/GraphPicture.h"

#include <QImage>
#include <QPainterPath>

struct TBackgroundMargins
{
    int Left = 0, Top = 0, Right = 0, Bottom = 0; // percent of width / height
    bool IsZero() const { return Left == 0 && Top == 0 && Right == 0 && Bottom == 0; }
    bool operator==(const TBackgroundMargins &) const = default;
};

class TGraphNode : public TGraphObject
{
public:
    static const TGraphObjectClass &StaticClass();
    // A node of the class (none: the canvas's DefaultNodeClass) with the
    // bounds, inserted into the canvas; raises EGraphInvalidOperation when
    // the class cannot make one.
    static TGraphNode *CreateNew(TDiagramGraph &owner, const GraphRect &bounds, const TGraphObjectClass *nodeClass = nullptr);

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetLeft(int v);
    void SetTop(int v);
    void SetWidth(int v);
    void SetHeight(int v);
    // Applies the bounds rules (QueryMoveResize) and raises OnNodeMoveResize.
    void SetBounds(int left, int top, int width, int height);
    GraphRect GetBoundsRect() const override { return {m_left, m_top, m_left + m_width, m_top + m_height}; }
    void SetBoundsRect(const GraphRect &r) override { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    void MoveBy(int dx, int dy) override { SetBounds(m_left + dx, m_top + dy, m_width, m_height); }
    // Minimum size, drawing-area constraints, then OnCanMoveResizeNode.
    virtual void QueryMoveResize(int &left, int &top, int &width, int &height, bool &canResize, bool &canMove);

    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment a);
    TTextLayout Layout() const { return m_layout; }
    void SetLayout(TTextLayout l);
    int Margin() const { return m_margin; }
    void SetMargin(int m);
    const TGraphPicture &Background() const { return m_background; }
    void SetBackground(const TGraphPicture &picture);
    TGraphNodeOptions NodeOptions() const { return m_nodeOptions; }
    void SetNodeOptions(TGraphNodeOptions o);
    const TBackgroundMargins &BackgroundMargins() const { return m_backgroundMargins; }
    void SetBackgroundMargins(const TBackgroundMargins &m);

    void Assign(const TGraphObject &source) override;
    QPoint GetCenter() const override;
    QPoint LinkAttachPoint(QPoint reference) const override;
    // The shape's region (graph coordinates): what counts as inside the node
    // for hit tests, rectangle selection and the clipping of the picture.
    // A unit square belongs to it when its centre lies inside the outline,
    // so the right and bottom edges of a rectangle lie outside.
    const QPainterPath &Region() const { return m_region; }
    bool RegionContains(QPoint p) const { return m_region.contains(QPointF(p.x() + 0.5, p.y() + 0.5)); }
    // The region in the device coordinates of a surface.
    QPainterPath CreateClipRgn(const GraphSurface &surface) const;
    // Points where the line through the point at the angle crosses the outline.
    virtual QVector<QPointF> LinkIntersect(QPointF point, double angle) const = 0;

    // ---- caption --------------------------------------------------------------
    // The bounds less the pen and Margin, within the shape's own text area.
    GraphRect QueryMaxTextRect() const;
    // Lays out the caption: sets TextToShow and answers its rectangle.
    GraphRect QueryTextRect();
    const GraphRect &TextRect() const { return m_textRect; }

    // ---- hit tests and drag answers ------------------------------------------
    unsigned QueryHitTest(QPoint p) const override;
    TGraphCursor HitTestCursor(unsigned hitTestCode) const override;
    unsigned HitTestSides(unsigned hitTestCode) const override;
    bool OffsetHitTest(unsigned hitTestCode, int dx, int dy) override;
    void SnapHitTestOffset(unsigned hitTestCode, int &dx, int &dy) const override;
    bool ContainsRect(const GraphRect &rect) const override;

    void DrawHighlight(GraphSurface &surface) override { DrawBorder(surface); }
    void DrawControlPoints(GraphSurface &surface) override;
    // The decoded background (bitmap, JPEG, icon); null for metafiles and
    // pictures that do not decode. Decoded once per picture.
    const QImage &BackgroundImage() const;

protected:
    explicit TGraphNode(TDiagramGraph &owner);
    void Initialize() override;
    GraphRect QueryVisualRect() const override;
    unsigned FollowDragCodes() const override { return 0x7FE; } // handles, body, caption
    virtual void BoundsChanged(int dx, int dy, int dw, int dh);
    // Shapes that keep an outline rebuild or offset it here.
    virtual void ShapeChanged(bool resized, int dx, int dy)
    {
        (void)resized, (void)dx, (void)dy;
    }
    // The shape's region for its present bounds.
    virtual QPainterPath CreateRegion() const = 0;
    // The rectangle the shape leaves for text (the bounds for most shapes).
    virtual GraphRect ShapeTextRect() const { return GetBoundsRect(); }
    void UpdateTextPlacement(bool recalc, int dx, int dy) override;

    // ---- drawing --------------------------------------------------------------
    void DrawBody(GraphSurface &surface) override;
    void DrawText(GraphSurface &surface) override;
    // The outline filled with the surface's brush.
    virtual void DrawBorder(GraphSurface &surface) = 0;
    void DrawBackground(GraphSurface &surface);
    // The bounds within which the outline is drawn: the bounds, less the
    // pen for an inside-frame pen.
    GraphRect BorderRect(const GraphSurface &surface) const;
    void WritePublished(GraphByteWriter &w) const override;
    void WriteDefined(GraphByteWriter &w) const override;
    bool ReadEntry(const GraphEntry &entry) override;

private:
    void SetBoundsPart(int part, int value); // 0 left, 1 top, 2 width, 3 height
    void UpdateRegion(bool resized, int dx, int dy);
    // The background's rectangle within the bounds (BackgroundMargins).
    GraphRect BackgroundRect() const;
    bool DrawPicture(GraphSurface &surface, const GraphRect &target);

    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    TAlignment m_alignment = TAlignment::taCenter;
    TTextLayout m_layout = TTextLayout::tlCenter;
    int m_margin = 8;
    TGraphPicture m_background;
    TGraphNodeOptions m_nodeOptions = AllGraphNodeOptions;
    TBackgroundMargins m_backgroundMargins;
    QPainterPath m_region;
    GraphRect m_textRect;
    mutable QImage m_backgroundImage;
    mutable bool m_backgroundDecoded = false;
    // A JPEG background decoded smaller for drawing at a small scale.
    mutable QImage m_backgroundPreview;
    // The preview is the picture at its own size: a larger scale gains
    // nothing from decoding it again.
    mutable bool m_backgroundPreviewWhole = false;
};

// A node whose outline is a vertex list computed from its bounds.
class TPolygonalNode : public TGraphNode
{
public:
    static const TGraphObjectClass &StaticClass();
    const QVector<QPoint> &Vertices() const { return m_vertices; }
    QPoint GetCenter() const override;
    QVector<QPointF> LinkIntersect(QPointF point, double angle) const override;

protected:
    using TGraphNode::TGraphNode;
    virtual void DefineVertices(const GraphRect &r, QVector<QPoint> &points) const = 0;
    void ShapeChanged(bool resized, int dx, int dy) override;
    QPainterPath CreateRegion() const override;
    void DrawBorder(GraphSurface &surface) override;

private:
    QVector<QPoint> m_vertices;
};

#define LUMORA_POLYGON_NODE(Name)                                                   \
    class Name : public TPolygonalNode                                              \
    {                                                                               \
        LUMORA_GRAPH_CLASS                                                          \
    public:                                                                         \
        explicit Name(TDiagramGraph &owner) : TPolygonalNode(owner) {}              \
                                                                                    \
    protected:                                                                      \
        void DefineVertices(const GraphRect &r, QVector<QPoint> &points) const override; \
        GraphRect ShapeTextRect() const override;                                   \
    };

LUMORA_POLYGON_NODE(TRectangularNode)
LUMORA_POLYGON_NODE(TTriangularNode)
LUMORA_POLYGON_NODE(TRhomboidalNode)
LUMORA_POLYGON_NODE(TPentagonalNode)
LUMORA_POLYGON_NODE(THexagonalNode)
#undef LUMORA_POLYGON_NODE

class TRoundRectangularNode : public TGraphNode
{
    LUMORA_GRAPH_CLASS
public:
    explicit TRoundRectangularNode(TDiagramGraph &owner) : TGraphNode(owner) {}
    // Width and height of the corner ellipse.
    int CornerSize() const { return Height() < Width() ? Width() / 4 : Height() / 4; }
    QVector<QPointF> LinkIntersect(QPointF point, double angle) const override;

protected:
    QPainterPath CreateRegion() const override;
    void DrawBorder(GraphSurface &surface) override;
};

class TEllipticNode : public TGraphNode
{
    LUMORA_GRAPH_CLASS
public:
    explicit TEllipticNode(TDiagramGraph &owner) : TGraphNode(owner) {}
    QVector<QPointF> LinkIntersect(QPointF point, double angle) const override;

protected:
    QPainterPath CreateRegion() const override;
    void DrawBorder(GraphSurface &surface) override;
};
