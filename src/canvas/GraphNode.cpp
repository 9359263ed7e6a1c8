/*
 * Keeps a diagram node's bounds, outline, region and caption in step, and finds where a link meets
 * the outline. A bounds change is first fitted to the graph's limits and the owner's hook, then
 * stored, then passed on to the shape, the region and the caption in that order, as a polygon's
 * region is built from its vertices. The shapes supply their outline and its crossings with a
 * line, from which the attachment point is chosen. Streaming stores raw bounds without these
 * steps, so Initialize has to build shape and region from them.
 */
#include "canvas/GraphNode.h"

#include "canvas/DiagramGraph.h"
#include "canvas/GraphStream.h"

#include <QPainterPath>
#include <QPolygon>
#include <cmath>
#include <memory>

namespace {
// Its address goes into the class record of each concrete shape, so that an object can be created
// from the record alone. The new object belongs to the caller.
template <class T>
TGraphObject *Make(TDiagramGraph &owner)
{
    return new T(owner);
}

// Halves to even, as every coordinate computed in floating point is rounded;
// a result beyond int (a far-off reference) is held at its limit.
int RoundEven(double v)
{
    const double r = std::nearbyint(v);
    // The limits are tested before the cast, because converting a double that int can't hold is
    // undefined. A value of 3e9 gives INT_MAX.
    if (!(r > double(INT_MIN)))   // also NaN
        return INT_MIN;
    return r < double(INT_MAX) ? int(r) : INT_MAX;
}

// Crossing of the line through p with direction d and the segment a-b; the
// crossing must lie within the segment's X and Y ranges, ends included.
bool CrossSegment(QPointF p, QPointF d, QPointF a, QPointF b, QPointF &out)
{
    const QPointF e = b - a;
    // The cross product of the two directions is near 0 when they are parallel, and also for an
    // edge without length, so neither reports a crossing.
    const double denom = d.x() * e.y() - d.y() * e.x();
    if (std::abs(denom) < 1e-12)
        return false;
    const QPointF ap = a - p;
    // Position along d, from crossing both sides of p + t * d = a + s * e with e. For p (0, 5), d
    // (1, 0) and the edge (10, 0) to (10, 20) it is 200 / 20 = 10, the point (10, 5). A negative t
    // is accepted, since the line runs both ways from p.
    const double t = (ap.x() * e.y() - ap.y() * e.x()) / denom;
    const QPointF x = p + t * d;
    // An upright or level edge has a range of no width, so without this slack a tiny rounding
    // error would lose its crossing.
    constexpr double eps = 1e-7;
    if (x.x() < std::min(a.x(), b.x()) - eps || x.x() > std::max(a.x(), b.x()) + eps)
        return false;
    if (x.y() < std::min(a.y(), b.y()) - eps || x.y() > std::max(a.y(), b.y()) + eps)
        return false;
    out = x;
    return true;
}

// Crossings of the line through p at the angle with the ellipse inscribed in
// the box (l, t, r, b).
QVector<QPointF> CrossEllipse(QPointF p, double angle, double l, double t, double r, double b)
{
    QVector<QPointF> out;
    // Half axes of the ellipse. A box without width or height has no crossings.
    const double a = (r - l) / 2, bb = (b - t) / 2;
    if (a <= 0 || bb <= 0)
        return out;
    const double cx = (l + r) / 2, cy = (t + b) / 2;
    const double dx = std::cos(angle), dy = std::sin(angle);
    // Dividing by the half axes turns the ellipse into the unit circle. The direction is scaled
    // alike, so k below still measures distance along the original line.
    const double px = (p.x() - cx) / a, py = (p.y() - cy) / bb;
    const double qx = dx / a, qy = dy / bb;
    // Coefficients of the quadratic for points on the unit circle. For the box (0, 0, 20, 10) and
    // a level line through (-10, 5) they are 0.01, -0.4 and 3, giving k 10 and 30 and crossings at
    // x 0 and 20.
    const double A = qx * qx + qy * qy, B = 2 * (px * qx + py * qy), C = px * px + py * py - 1;
    const double disc = B * B - 4 * A * C;
    if (disc < 0 || A == 0)
        return out;
    const double s = std::sqrt(disc);
    // The smaller k comes first. A tangent has one solution, which is added only once.
    for (double k : {(-B - s) / (2 * A), (-B + s) / (2 * A)}) {
        out.append(QPointF(p.x() + k * dx, p.y() + k * dy));
        if (disc == 0)
            break;
    }
    return out;
}
} // namespace

// ---- TGraphNode -----------------------------------------------------------------

const TGraphObjectClass &TGraphNode::StaticClass()
{
    // The record has no factory function, unlike those of the concrete shapes.
    static const TGraphObjectClass cls{"TGraphNode", false, &TGraphObject::StaticClass(), nullptr};
    return cls;
}

TGraphNode::TGraphNode(TDiagramGraph &owner) : TGraphObject(owner) {}

void TGraphNode::SetLeft(int v) { SetBoundsPart(0, v); }
void TGraphNode::SetTop(int v) { SetBoundsPart(1, v); }
void TGraphNode::SetWidth(int v) { SetBoundsPart(2, v); }
void TGraphNode::SetHeight(int v) { SetBoundsPart(3, v); }

void TGraphNode::SetBoundsPart(int part, int value)
{
    // The index order is left, top, width, height, and the four setters above rely on it.
    int *const parts[4] = {&m_left, &m_top, &m_width, &m_height};
    // While reading a stream the value is only stored: no rules, no events.
    if (HasState(osReading)) {
        *parts[part] = value;
        return;
    }
    if (*parts[part] == value)
        return;
    // The other three parts are passed on unchanged, so a single setter goes through the same
    // limits and events as a full change.
    int b[4] = {m_left, m_top, m_width, m_height};
    b[part] = value;
    SetBounds(b[0], b[1], b[2], b[3]);
}

// Fits a wish for new bounds to what is allowed. The four values are changed in place; the two
// flags are results only, and SetBounds applies them separately to position and size.
void TGraphNode::QueryMoveResize(int &left, int &top, int &width, int &height, bool &canResize, bool &canMove)
{
    canMove = m_nodeOptions.Has(TGraphNodeOption::gnoMovable);
    canResize = m_nodeOptions.Has(TGraphNodeOption::gnoResizable);
    TDiagramGraph &g = Owner();
    const TGraphConstraints &c = g.GraphConstraints();
    width = std::max(width, g.MinNodeSize());
    height = std::max(height, g.MinNodeSize());
    left = std::max(left, c.MinLeft);
    top = std::max(top, c.MinTop);
    // An unchanged width means the node is being moved, so it is pushed back whole; otherwise the
    // width is cut. With MaxRight 1000, a node 100 wide moved to 950 ends up at 900, while one at
    // 900 widened to 200 stays 100 wide.
    if (left + width > c.MaxRight) {
        if (width == m_width)
            left = c.MaxRight - width;
        else
            width = c.MaxRight - left;
    }
    if (top + height > c.MaxBottom) {
        if (height == m_height)
            top = c.MaxBottom - height;
        else
            height = c.MaxBottom - top;
    }
    // The owner is asked last, when the values already respect the size and position limits.
    g.DoCanMoveResizeNode(this, left, top, width, height, canMove, canResize);
}

void TGraphNode::SetBounds(int left, int top, int width, int height)
{
    bool canResize = false, canMove = false;
    QueryMoveResize(left, top, width, height, canResize, canMove);
    // A part that isn't allowed keeps its present value, so a node may move without resizing or
    // the reverse.
    const int nl = canMove ? left : m_left, nt = canMove ? top : m_top;
    const int nw = canResize ? width : m_width, nh = canResize ? height : m_height;
    // Compared after the fitting, so a wish that is limited back to the present bounds raises no
    // event.
    if (nl == m_left && nt == m_top && nw == m_width && nh == m_height)
        return;
    // Taken before the members are overwritten, as the steps that follow shift their data by these
    // differences.
    const int dx = nl - m_left, dy = nt - m_top, dw = nw - m_width, dh = nh - m_height;
    m_left = nl;
    m_top = nt;
    m_width = nw;
    m_height = nh;
    BoundsChanged(dx, dy, dw, dh);
    Owner().DoNodeMoveResize(this);
}

void TGraphNode::BoundsChanged(int dx, int dy, int dw, int dh)
{
    const bool resized = dw != 0 || dh != 0;
    // Has to come before UpdateRegion: a polygon's CreateRegion reads the vertices this call
    // brings up to date.
    ShapeChanged(resized, dx, dy);
    UpdateRegion(resized, dx, dy);
    if (!Text().isEmpty())
        UpdateTextPlacement(resized, dx, dy);
    if (!resized && !IsUpdateLocked()) {
        // A pure move: the old area is repainted and the visual rectangle
        // only offset, so it need not be recomputed.
        Invalidate();
        OffsetVisualRect(dx, dy);
    }
    // Reported once shape, region and caption match the new bounds.
    Changed(gcView | gcData | gcBounds);
}

// This and the following setters return early on an equal value, so Changed is raised only for a
// real difference. Alignment, layout and margin also report gcText, since they concern the
// caption.
void TGraphNode::SetAlignment(TAlignment a)
{
    if (m_alignment == a)
        return;
    m_alignment = a;
    Changed(gcView | gcData | gcText);
}

void TGraphNode::SetLayout(TTextLayout l)
{
    if (m_layout == l)
        return;
    m_layout = l;
    Changed(gcView | gcData | gcText);
}

void TGraphNode::SetMargin(int m)
{
    if (m_margin == m)
        return;
    m_margin = m;
    Changed(gcView | gcData | gcText);
}

void TGraphNode::SetBackground(const TGraphPicture &picture)
{
    if (m_background == picture)
        return;
    m_background = picture;
    // The decoded image and the preview belong to the previous picture, so both are emptied and
    // their flags reset along with it.
    m_backgroundImage = QImage();
    m_backgroundDecoded = false;
    m_backgroundPreview = QImage();
    m_backgroundPreviewWhole = false;
    Changed(gcView | gcData);
}

void TGraphNode::SetNodeOptions(TGraphNodeOptions o)
{
    if (m_nodeOptions == o)
        return;
    m_nodeOptions = o;
    Changed(gcView | gcData);
}

void TGraphNode::SetBackgroundMargins(const TBackgroundMargins &m)
{
    if (m_backgroundMargins == m)
        return;
    m_backgroundMargins = m;
    Changed(gcView | gcData);
}

void TGraphNode::Assign(const TGraphObject &source)
{
    // Paired with EndUpdate below, so the separate setters run as one update.
    BeginUpdate();
    TGraphObject::Assign(source);
    // A source that isn't a node contributes only what the base class copies.
    if (const auto *n = dynamic_cast<const TGraphNode *>(&source)) {
        SetBackground(n->m_background);
        SetAlignment(n->m_alignment);
        SetLayout(n->m_layout);
        SetMargin(n->m_margin);
        SetNodeOptions(n->m_nodeOptions);
        SetBackgroundMargins(n->m_backgroundMargins);
        // The bounds pass through the same limits and owner hook as any other change, so they can
        // end up different from the source's.
        SetBounds(n->m_left, n->m_top, n->m_width, n->m_height);
    }
    EndUpdate();
}

void TGraphNode::Initialize()
{
    // Passing true forces a full build from the current bounds, which reading a stream has only
    // stored. The base class follows once shape and region exist.
    ShapeChanged(true, 0, 0);
    UpdateRegion(true, 0, 0);
    TGraphObject::Initialize();
}

void TGraphNode::UpdateRegion(bool resized, int dx, int dy)
{
    // An empty region holds nothing to shift, so a pure move builds it as well.
    if (resized || m_region.isEmpty())
        m_region = CreateRegion();
    else
        m_region.translate(dx, dy);
}

TGraphNode *TGraphNode::CreateNew(TDiagramGraph &owner, const GraphRect &bounds, const TGraphObjectClass *nodeClass)
{
    if (!nodeClass)
        nodeClass = owner.DefaultNodeClass();
    // Without a given or default class, or with a link class, nothing is created. The cast to
    // TGraphNode below relies on this test.
    if (!nodeClass || nodeClass->isLink)
        throw EGraphInvalidOperation();
    // Owns the node until FinishCreation has succeeded; an exception before release deletes it.
    std::unique_ptr<TGraphObject> object(owner.CreateObject(nodeClass));
    auto *node = static_cast<TGraphNode *>(object.get());
    node->SetBoundsRect(bounds);
    owner.FinishCreation(node);
    object.release();
    return node;
}

GraphRect TGraphNode::QueryVisualRect() const
{
    const GraphRect r = GetBoundsRect();
    // Half of the stroke lies outside the bounds, rounded down: a pen of 3 adds 1. With
    // psInsideFrame nothing is added.
    return Pen().Style == TPenStyle::psInsideFrame ? r : r.Inflated(Pen().Width / 2);
}

QPoint TGraphNode::GetCenter() const
{
    return {m_left + m_width / 2, m_top + m_height / 2};
}

QPoint TGraphNode::LinkAttachPoint(QPoint reference) const
{
    const QPoint centre = GetCenter();
    // From inside the node there is no outer side to aim at, so the link goes to the centre.
    if (RegionContains(reference))
        return centre;
    // Aims from the reference to the centre. The line has no end, so it usually meets the outline
    // on both sides.
    const double angle = std::atan2(double(centre.y() - reference.y()), double(centre.x() - reference.x()));
    const QVector<QPointF> crossings = LinkIntersect(QPointF(reference), angle);
    if (crossings.isEmpty())
        return centre;
    // The crossing nearest the reference is on the side facing it. With edges at x 0 and 100 and a
    // reference at x 200 on the centre's height, the link ends at 100.
    QPointF best = crossings.front();
    double bestDistance = std::hypot(best.x() - reference.x(), best.y() - reference.y());
    for (const QPointF &c : crossings) {
        const double d = std::hypot(c.x() - reference.x(), c.y() - reference.y());
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return {RoundEven(best.x()), RoundEven(best.y())};
}

void TGraphNode::WritePublished(GraphByteWriter &w) const
{
    TGraphObject::WritePublished(w);
    w.IntegerEntry("G.Left", m_left);
    w.IntegerEntry("G.Top", m_top);
    w.IntegerEntry("G.Width", m_width);
    w.IntegerEntry("G.Height", m_height);
    // From here on, values equal to the defaults are left out. The tests must match what a new
    // node starts with, or an omitted entry would read back as something else.
    if (m_alignment != TAlignment::taCenter)
        w.IdentEntry("G.Alignment", AlignmentNames.Name(int(m_alignment)));
    if (m_layout != TTextLayout::tlCenter)
        w.IdentEntry("G.Layout", TextLayoutNames.Name(int(m_layout)));
    if (m_margin != 8)
        w.IntegerEntry("G.Margin", m_margin);
    if (!m_background.IsEmpty())
        w.BinaryEntry("G.Background.Data", m_background.Serialize());
    if (!(m_nodeOptions == AllGraphNodeOptions))
        w.SetEntry("G.NodeOptions", m_nodeOptions.Bits(), GraphNodeOptionNames);
}

void TGraphNode::WriteDefined(GraphByteWriter &w) const
{
    TGraphObject::WriteDefined(w);
    if (!m_backgroundMargins.IsZero()) {
        // One name carries four integers in the order left, top, right, bottom; ReadEntry picks
        // them up by index.
        w.IntegerEntry("G.BackgroundMargins", m_backgroundMargins.Left);
        w.Integer(m_backgroundMargins.Top);
        w.Integer(m_backgroundMargins.Right);
        w.Integer(m_backgroundMargins.Bottom);
    }
}

bool TGraphNode::ReadEntry(const GraphEntry &e)
{
    // Entry names match regardless of case.
    auto is = [&e](const char *name) { return qstricmp(e.name.constData(), name) == 0; };
    // Used by the entries with one value. Each value goes through its setter, and for the bounds
    // these merely store it during reading.
    const GraphValue &v = e.Value();
    if (is("G.Left"))
        SetLeft(v.ToCoordinate());
    else if (is("G.Top"))
        SetTop(v.ToCoordinate());
    else if (is("G.Width"))
        SetWidth(v.ToCoordinate());
    else if (is("G.Height"))
        SetHeight(v.ToCoordinate());
    else if (is("G.Alignment"))
        SetAlignment(TAlignment(v.ToEnum(AlignmentNames)));
    else if (is("G.Layout"))
        SetLayout(TTextLayout(v.ToEnum(TextLayoutNames)));
    else if (is("G.Margin"))
        SetMargin(v.ToCoordinate());
    else if (is("G.Background.Data"))
        SetBackground(TGraphPicture::Deserialize(v.ToBinary()));
    else if (is("G.NodeOptions"))
        SetNodeOptions(TGraphNodeOptions::FromBits(v.ToSetBits(GraphNodeOptionNames)));
    else if (is("G.BackgroundMargins"))
        SetBackgroundMargins({e.values[0].ToCoordinate(), e.values[1].ToCoordinate(), e.values[2].ToCoordinate(),
                              e.values[3].ToCoordinate()});
    else
        return TGraphObject::ReadEntry(e);
    // Reached when one of the names above matched; other names are left to the base class.
    return true;
}

// ---- polygon shapes -----------------------------------------------------------

const TGraphObjectClass &TPolygonalNode::StaticClass()
{
    static const TGraphObjectClass cls{"TPolygonalNode", false, &TGraphNode::StaticClass(), nullptr};
    return cls;
}

void TPolygonalNode::ShapeChanged(bool resized, int dx, int dy)
{
    // The bounds already hold the new position here, so freshly defined vertices need no shift.
    if (resized || m_vertices.isEmpty())
        DefineVertices(GetBoundsRect(), m_vertices);
    else
        for (QPoint &p : m_vertices)
            p += QPoint(dx, dy);
}

// Averages the vertices instead of halving the bounds. A triangle (50, 0), (100, 90), (0, 90) has
// its centre at (50, 60), lower than the middle of its box at 45. The sums are 64 bit so that
// large coordinates can't overflow them.
QPoint TPolygonalNode::GetCenter() const
{
    if (m_vertices.isEmpty())
        return TGraphNode::GetCenter();
    qint64 sx = 0, sy = 0;
    for (const QPoint &p : m_vertices) {
        sx += p.x();
        sy += p.y();
    }
    return {int(sx / m_vertices.size()), int(sy / m_vertices.size())};
}

QPainterPath TPolygonalNode::CreateRegion() const
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(QPolygonF(QPolygon(m_vertices)));
    // addPolygon leaves the outline open, so the last side is added here.
    path.closeSubpath();
    return path;
}

QVector<QPointF> TPolygonalNode::LinkIntersect(QPointF point, double angle) const
{
    QVector<QPointF> out;
    const QPointF d(std::cos(angle), std::sin(angle));
    for (int i = 0; i < m_vertices.size(); ++i) {
        QPointF x;
        // The modulo joins the last vertex to the first. A line through a vertex can report it
        // twice, which doesn't disturb the search for the nearest crossing.
        if (CrossSegment(point, d, m_vertices[i], m_vertices[(i + 1) % m_vertices.size()], x))
            out.append(x);
    }
    return out;
}

// #Name makes the class's identifier the name in its record, so renaming a class changes that name
// too.
#define LUMORA_NODE_CLASS(Name, Parent)                                                        \
    const TGraphObjectClass &Name::StaticClass()                                               \
    {                                                                                          \
        static const TGraphObjectClass cls{#Name, false, &Parent::StaticClass(), &Make<Name>}; \
        return cls;                                                                            \
    }

LUMORA_NODE_CLASS(TRectangularNode, TPolygonalNode)
LUMORA_NODE_CLASS(TTriangularNode, TPolygonalNode)
LUMORA_NODE_CLASS(TRhomboidalNode, TPolygonalNode)
LUMORA_NODE_CLASS(TPentagonalNode, TPolygonalNode)
LUMORA_NODE_CLASS(THexagonalNode, TPolygonalNode)
LUMORA_NODE_CLASS(TRoundRectangularNode, TGraphNode)
LUMORA_NODE_CLASS(TEllipticNode, TGraphNode)

void TRectangularNode::DefineVertices(const GraphRect &r, QVector<QPoint> &p) const
{
    // Clockwise on screen from the top left corner.
    p = {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
}

GraphRect TRectangularNode::ShapeTextRect() const
{
    return GetBoundsRect();
}

// The text areas of the shapes with slanted sides, from the vertices P1, P2,
// ... in the order they are defined.
GraphRect TTriangularNode::ShapeTextRect() const
{
    const QVector<QPoint> &p = Vertices();
    // Runs from the midpoints of the slanted sides down to the base. Bounds (0, 0, 100, 80) give
    // (25, 40, 75, 80).
    return {(p[0].x() + p[2].x()) / 2, (p[0].y() + p[2].y()) / 2, (p[0].x() + p[1].x()) / 2, p[1].y()};
}

GraphRect TRhomboidalNode::ShapeTextRect() const
{
    const QVector<QPoint> &p = Vertices();
    // The midpoints of the upper left and lower right sides are opposite corners of the text area.
    // Bounds (0, 0, 100, 60) give (25, 15, 75, 45).
    return {(p[0].x() + p[3].x()) / 2, (p[0].y() + p[3].y()) / 2, (p[1].x() + p[2].x()) / 2, (p[1].y() + p[2].y()) / 2};
}

GraphRect TPentagonalNode::ShapeTextRect() const
{
    const QVector<QPoint> &p = Vertices();
    // As wide as the base, with its top halfway down the upper sides, where they are just as far
    // apart. Bounds (0, 0, 100, 80) give (25, 20, 75, 80).
    return {p[3].x(), (p[0].y() + p[4].y()) / 2, p[2].x(), p[2].y()};
}

GraphRect THexagonalNode::ShapeTextRect() const
{
    const QVector<QPoint> &p = Vertices();
    // The full-height band between the slanted ends: a width of 100 leaves 25 to 75.
    return {p[0].x(), p[0].y(), p[3].x(), p[3].y()};
}

void TTriangularNode::DefineVertices(const GraphRect &r, QVector<QPoint> &p) const
{
    // Apex first, then the base from right to left. ShapeTextRect picks vertices by index, so the
    // order in each of these definitions matters.
    p = {{(r.Left + r.Right) / 2, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
}

void TRhomboidalNode::DefineVertices(const GraphRect &r, QVector<QPoint> &p) const
{
    const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    p = {{cx, r.Top}, {r.Right, cy}, {cx, r.Bottom}, {r.Left, cy}};
}

void TPentagonalNode::DefineVertices(const GraphRect &r, QVector<QPoint> &p) const
{
    // The base is inset by a quarter of the width on either side, and the side corners sit at half
    // height.
    const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2, q = (r.Right - r.Left) / 4;
    p = {{cx, r.Top}, {r.Right, cy}, {r.Right - q, r.Bottom}, {r.Left + q, r.Bottom}, {r.Left, cy}};
}

void THexagonalNode::DefineVertices(const GraphRect &r, QVector<QPoint> &p) const
{
    const int cy = (r.Top + r.Bottom) / 2, q = (r.Right - r.Left) / 4;
    p = {{r.Left + q, r.Top}, {r.Right - q, r.Top}, {r.Right, cy}, {r.Right - q, r.Bottom}, {r.Left + q, r.Bottom}, {r.Left, cy}};
}

// ---- curved shapes ------------------------------------------------------------

// The curved regions take in the right and bottom edges.
QPainterPath TRoundRectangularNode::CreateRegion() const
{
    const int c = CornerSize();
    QPainterPath path;
    // CornerSize is the full width of a corner's ellipse, so the radii are half of it.
    path.addRoundedRect(QRectF(Left(), Top(), Width() + 1, Height() + 1), c / 2.0, c / 2.0);
    return path;
}

QVector<QPointF> TRoundRectangularNode::LinkIntersect(QPointF point, double angle) const
{
    const GraphRect r = GetBoundsRect();
    const int c = CornerSize(), h = c / 2;
    const QPointF d(std::cos(angle), std::sin(angle));
    const QPointF corners[4] = {QPointF(r.Left, r.Top), QPointF(r.Right, r.Top), QPointF(r.Right, r.Bottom), QPointF(r.Left, r.Bottom)};
    QVector<QPointF> out;
    // Crosses the plain rectangle first and corrects only those hits that fall in a corner.
    for (int i = 0; i < 4; ++i) {
        QPointF x;
        if (!CrossSegment(point, d, corners[i], corners[(i + 1) % 4], x))
            continue;
        // A hit is in a corner when it is near both an upright and a level side. With bounds (0,
        // 0, 100, 60) and corner size 20, a hit at (4, 0) belongs to the ellipse in the box (0, 0,
        // 20, 20).
        const bool nearLeft = x.x() - r.Left < h, nearRight = r.Right - x.x() < h;
        const bool nearTop = x.y() - r.Top < h, nearBottom = r.Bottom - x.y() < h;
        if ((nearLeft || nearRight) && (nearTop || nearBottom)) {
            // In a rounded corner: the crossing with that corner's ellipse.
            const double l = nearLeft ? r.Left : r.Right - c, t = nearTop ? r.Top : r.Bottom - c;
            QVector<QPointF> e = CrossEllipse(point, angle, l, t, l + c, t + c);
            // The line passes through the cut-off tip without touching the arc, so there is no
            // crossing here.
            if (e.isEmpty())
                continue;
            const bool vertical = std::abs(d.x()) < 1e-12;
            auto less = [vertical](QPointF a, QPointF b) { return vertical ? a.y() < b.y() : a.x() < b.x(); };
            QPointF pick = e.front();
            for (const QPointF &q : e)
                if (nearLeft ? less(q, pick) : less(pick, q))
                    pick = q;
            x = pick;
        }
        out.append(x);
    }
    return out;
}

QPainterPath TEllipticNode::CreateRegion() const
{
    QPainterPath path;
    path.addEllipse(QRectF(Left(), Top(), Width() + 1, Height() + 1));
    return path;
}

QVector<QPointF> TEllipticNode::LinkIntersect(QPointF point, double angle) const
{
    const GraphRect r = GetBoundsRect();
    // Uses the bounds without the extra 1 of the region. A flat node yields no crossings, and
    // LinkAttachPoint then falls back to the centre.
    return CrossEllipse(point, angle, r.Left, r.Top, r.Right, r.Bottom);
}
