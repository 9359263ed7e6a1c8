#pragma once
// Nodes: a rectangle with one of seven shapes, a caption and an optional
// background picture. The shapes give the outline, the centre and where a
// link meets the node; caption layout and drawing belong to the view.
#include "canvas/GraphObject.h"
#include "canvas/GraphPicture.h"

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
    // The shape's region: what counts as inside the node.
    virtual bool ContainsPoint(QPoint p) const = 0;
    // Points where the line through the point at the angle crosses the outline.
    virtual QVector<QPointF> LinkIntersect(QPointF point, double angle) const = 0;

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
    void WritePublished(GraphByteWriter &w) const override;
    void WriteDefined(GraphByteWriter &w) const override;
    bool ReadEntry(const GraphEntry &entry) override;

private:
    void SetBoundsPart(int part, int value); // 0 left, 1 top, 2 width, 3 height

    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    TAlignment m_alignment = TAlignment::taCenter;
    TTextLayout m_layout = TTextLayout::tlCenter;
    int m_margin = 8;
    TGraphPicture m_background;
    TGraphNodeOptions m_nodeOptions = AllGraphNodeOptions;
    TBackgroundMargins m_backgroundMargins;
};

// A node whose outline is a vertex list computed from its bounds.
class TPolygonalNode : public TGraphNode
{
public:
    static const TGraphObjectClass &StaticClass();
    const QVector<QPoint> &Vertices() const { return m_vertices; }
    QPoint GetCenter() const override;
    bool ContainsPoint(QPoint p) const override;
    QVector<QPointF> LinkIntersect(QPointF point, double angle) const override;

protected:
    using TGraphNode::TGraphNode;
    virtual void DefineVertices(const GraphRect &r, QVector<QPoint> &points) const = 0;
    void ShapeChanged(bool resized, int dx, int dy) override;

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
    bool ContainsPoint(QPoint p) const override;
    QVector<QPointF> LinkIntersect(QPointF point, double angle) const override;
};

class TEllipticNode : public TGraphNode
{
    LUMORA_GRAPH_CLASS
public:
    explicit TEllipticNode(TDiagramGraph &owner) : TGraphNode(owner) {}
    bool ContainsPoint(QPoint p) const override;
    QVector<QPointF> LinkIntersect(QPointF point, double angle) const override;
};
