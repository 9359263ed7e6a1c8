// The canvas as a view sees it, without the window: the mapping between graph
// and client coordinates, the scroll bars' models, the scroll range, keeping
// things in view, zooming to a rectangle and the tool-tip rule.
#include "canvas/DiagramGraph.h"

#include <algorithm>
#include <climits>

namespace {
// a × b / c rounded half away from zero (c > 0), as the platform's integer
// scaling rounds; the product is taken in 64 bits and the result kept in int.
int MulDivRound(qint64 a, qint64 b, qint64 c)
{
    const qint64 n = a * b;
    qint64 q = n / c;
    const qint64 r = n % c;
    // The remainder carries the sign of n, so its size is what is compared with half of c. For n =
    // -150 and c = 100, q is -1 and r is -50, and as 100 >= 100 q moves on to -2. The sign is
    // taken from n because q may be 0: n = -50 must give -1.
    if (2 * (r < 0 ? -r : r) >= c)
        q += n < 0 ? -1 : 1;
    return int(std::clamp<qint64>(q, INT_MIN, INT_MAX));
}

int Saturated(qint64 v)
{
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}
} // namespace

// ---- scroll bar model ------------------------------------------------------------

void TGraphScrollBar::LookChanged()
{
    m_owner.ScrollBarLookChanged();
}

void TGraphScrollBar::SetButtonSize(int size)
{
    size = std::max(0, size);
    if (size != m_buttonSize) {
        m_buttonSize = size;
        LookChanged();
    }
}

void TGraphScrollBar::SetColor(TColor color)
{
    m_parentColor = false;
    if (color != m_color) {
        m_color = color;
        LookChanged();
    }
}

void TGraphScrollBar::SetParentColor(bool value)
{
    if (value == m_parentColor)
        return;
    m_parentColor = value;
    // Going back to the parent's colour resets the bar's own one; switching the flag off keeps the
    // colour as it is.
    if (value)
        m_color = clBtnHighlight;
    LookChanged();
}

void TGraphScrollBar::SetIncrement(int increment)
{
    // A value outside 1 to 32767 is ignored rather than clamped, so the earlier increment stays.
    if (increment >= 1 && increment <= 32767)
        m_increment = increment;
}

void TGraphScrollBar::SetMargin(int margin)
{
    margin = std::clamp(margin, 0, 65535);
    if (margin != m_margin) {
        m_margin = margin;
        // The margin is added to the scroll range, so the range has to be worked out again.
        m_owner.CalcAutoRange();
    }
}

void TGraphScrollBar::SetPosition(int position)
{
    position = std::clamp(position, 0, m_maxPosition);
    // This return also ends the round trip in which the view writes the position to its bar and
    // the bar reports it back.
    if (position == m_position)
        return;
    const int delta = position - m_position;
    // Stored before the owner is told, as its callbacks read the new position. The delta is new
    // minus old: positive means scrolled right or down.
    m_position = position;
    m_owner.ScrollBarPositionChanged(*this, delta);
}

void TGraphScrollBar::SetSmooth(bool value)
{
    if (value == m_smooth)
        return;
    m_smooth = value;
    // Smooth scrolling takes its line step from the page step; switching it off leaves the
    // increment as it stands.
    if (value)
        m_increment = std::max(1, m_pageIncrement / 10);
}

void TGraphScrollBar::SetSize(int size)
{
    size = std::max(0, size);
    if (size != m_size) {
        m_size = size;
        LookChanged();
        m_owner.UpdateScrollBars();
    }
}

void TGraphScrollBar::SetStyle(TScrollBarStyle style)
{
    if (style != m_style) {
        m_style = style;
        LookChanged();
    }
}

void TGraphScrollBar::SetThumbSize(int size)
{
    size = std::max(0, size);
    if (size != m_thumbSize) {
        m_thumbSize = size;
        LookChanged();
    }
}

void TGraphScrollBar::SetTracking(bool value)
{
    if (value != m_tracking) {
        m_tracking = value;
        LookChanged();
    }
}

void TGraphScrollBar::SetVisible(bool value)
{
    if (value != m_visible) {
        m_visible = value;
        m_owner.UpdateScrollBars();
    }
}

void TGraphScrollBar::SetPage(int page)
{
    m_page = std::max(0, page);
    // With a range of 1000 and a page of 400 the last position is 600, the page step 360 and the
    // smooth line step 36. A bar that is not visible gets 0 and so cannot stay scrolled.
    m_maxPosition = m_visible ? std::max(0, m_range - m_page) : 0;
    m_pageIncrement = m_page * 9 / 10;
    if (m_smooth)
        m_increment = std::max(1, m_pageIncrement / 10);
    // Setting the same position again clamps it to the new maximum: 700 becomes 600 in the example
    // above, and the owner is told of a scroll by -100.
    SetPosition(m_position);
}

int TGraphScrollBar::RequestTarget(Request request, int thumbPosition) const
{
    // Summed in 64 bits, so a large increment cannot overflow before the clamp at the end.
    qint64 target = m_position;
    switch (request) {
    case Request::LineUp: target -= m_increment; break;
    case Request::LineDown: target += m_increment; break;
    case Request::PageUp: target -= m_pageIncrement; break;
    case Request::PageDown: target += m_pageIncrement; break;
    case Request::Top: target = 0; break;
    case Request::Bottom: target = m_maxPosition; break;
    case Request::ThumbPosition:
    case Request::ThumbTrack: target = thumbPosition; break;
    }
    return int(std::clamp<qint64>(target, 0, m_maxPosition));
}

int TGraphScrollBar::SmoothStepCount(Request request)
{
    switch (request) {
    case Request::LineUp:
    case Request::LineDown: return 4;
    case Request::PageUp:
    case Request::PageDown: return 12;
    // Zero means no animation: the view jumps straight to the target.
    default: return 0;
    }
}

QVector<int> TGraphScrollBar::SmoothSteps(int distance, int count)
{
    QVector<int> steps;
    if (count <= 0 || distance == 0)
        return steps;
    const int step = distance / count;
    for (int i = 0; i < count - 1; ++i)
        steps.append(step);
    // The last step takes up what the division dropped, so the steps add up to the distance: 50 in
    // 4 steps gives 12, 12, 12, 14, and 3 in 4 steps gives 0, 0, 0, 3.
    steps.append(distance - step * (count - 1));
    return steps;
}

// ---- mapping ----------------------------------------------------------------------

int TDiagramGraph::ZoomedValue(qint64 graph) const
{
    return MulDivRound(graph, m_zoom, 100);
}

QPoint TDiagramGraph::GraphToClient(QPoint p) const
{
    // Scroll positions are device pixels, so the zoom is applied before they are subtracted. At
    // zoom 200 and position 30, graph 50 becomes 100 - 30 = 70.
    return {Saturated(qint64(ZoomedValue(p.x())) - m_hbar.Position()),
            Saturated(qint64(ZoomedValue(p.y())) - m_vbar.Position())};
}

QPoint TDiagramGraph::ClientToGraph(QPoint p) const
{
    // The inverse order: the scroll position is added, then the zoom divided out, which needs a
    // zoom above 0. Below 100 the way there and back is not exact: at zoom 50, graph 3 becomes 2
    // pixels, which come back as 4.
    return {MulDivRound(qint64(p.x()) + m_hbar.Position(), 100, m_zoom),
            MulDivRound(qint64(p.y()) + m_vbar.Position(), 100, m_zoom)};
}

QRect TDiagramGraph::GraphToClient(const GraphRect &r) const
{
    const QPoint tl = GraphToClient(QPoint(r.Left, r.Top));
    const QPoint br = GraphToClient(QPoint(r.Right, r.Bottom));
    // Right and bottom plus 1, as exclusive edges become inclusive ones.
    return QRect(tl, br).normalized().adjusted(0, 0, 1, 1);
}

GraphRect TDiagramGraph::ClientToGraph(const QRect &r) const
{
    const QPoint tl = ClientToGraph(r.topLeft());
    // Left plus width is the exclusive edge that GraphRect expects; QRect's own bottomRight() lies
    // one pixel short of it.
    const QPoint br = ClientToGraph(QPoint(r.left() + r.width(), r.top() + r.height()));
    return {tl.x(), tl.y(), br.x(), br.y()};
}

// ---- scrolling ----------------------------------------------------------------------

void TDiagramGraph::SetViewSize(QSize size)
{
    if (size == m_viewSize)
        return;
    m_viewSize = size;
    CalcAutoRange();
    // CalcAutoRange gets this far only when a range changed, but the pages depend on the view size
    // too.
    UpdateScrollBars();
}

QSize TDiagramGraph::ClientSize() const
{
    return {std::max(0, m_viewSize.width() - (m_vbar.IsShown() ? m_vbar.Thickness() : 0)),
            std::max(0, m_viewSize.height() - (m_hbar.IsShown() ? m_hbar.Thickness() : 0))};
}

void TDiagramGraph::CalcAutoRange()
{
    if (m_destroying)
        return;
    const GraphRect bounds = ObjectsBounds();
    const QVector<QRect> children = m_view ? m_view->ChildWidgetRects() : QVector<QRect>();
    auto range = [&](const TGraphScrollBar &bar, bool horizontal) {
        qint64 extent = 1;
        // Fixed bars take the range from the constraints, whatever the objects and the rubber band
        // cover.
        if (m_fixedScrollBars) {
            extent = horizontal ? m_constraints.MaxRight : m_constraints.MaxBottom;
        } else {
            // A rubber band pulled beyond the last object extends the range, so the view can
            // follow it.
            if (m_rubberBand)
                extent = std::max<qint64>(extent, horizontal ? m_markedArea.Right : m_markedArea.Bottom);
            extent = std::max<qint64>(extent, horizontal ? bounds.Right : bounds.Bottom);
        }
        // Children lie in device pixels: they extend the zoomed extent
        // rather than being zoomed themselves.
        qint64 device = ZoomedValue(extent);
        for (const QRect &c : children)
            device = std::max<qint64>(device, qint64(bar.Position()) + (horizontal ? c.x() + c.width() : c.y() + c.height()));
        // The margin is in graph units, unlike the children, and grows with the zoom.
        const qint64 r = device + ZoomedValue(bar.Margin());
        return r > 0 ? Saturated(r) : 0;
    };
    const int h = range(m_hbar, true), v = range(m_vbar, false);
    if (h == m_hbar.m_range && v == m_vbar.m_range)
        return;
    // Both ranges are stored before the update, as the need for one bar depends on the other.
    m_hbar.m_range = h;
    m_vbar.m_range = v;
    UpdateScrollBars();
}

void TDiagramGraph::UpdateScrollBars()
{
    // SetPage below may scroll, which moves child widgets and can lead back here through
    // CalcAutoRange; the flag stops that nested run.
    if (m_updatingScrollBars || m_destroying)
        return;
    m_updatingScrollBars = true;
    const int width = m_viewSize.width(), height = m_viewSize.height();
    // The vertical bar first: when it is needed, the horizontal bar's page
    // knows it is there; otherwise the horizontal bar may still bring it.
    bool needV = m_vbar.Visible() && m_vbar.Range() > height;
    // In a 400 x 300 view with bars 16 thick, ranges of 390 x 500 need the vertical bar, and then
    // the horizontal one too, as 390 > 384.
    const bool needH = m_hbar.Visible() && m_hbar.Range() > width - (needV ? m_vbar.Thickness() : 0);
    if (!needV && needH)
        needV = m_vbar.Visible() && m_vbar.Range() > height - m_hbar.Thickness();
    m_hbar.SetPage(width - (needV ? m_vbar.Thickness() : 0));
    m_vbar.SetPage(height - (needH ? m_hbar.Thickness() : 0));
    m_updatingScrollBars = false;
    if (m_view)
        m_view->ScrollBarsChanged();
}

void TDiagramGraph::ScrollBarPositionChanged(TGraphScrollBar &bar, int delta)
{
    if (!m_view)
        return;
    if (bar.Kind() == Qt::Horizontal)
        m_view->ContentsScrolled(delta, 0);
    else
        m_view->ContentsScrolled(0, delta);
    // During UpdateScrollBars the view is told once at the end, when both pages are set.
    if (!m_updatingScrollBars)
        m_view->ScrollBarsChanged();
}

void TDiagramGraph::ScrollBarLookChanged()
{
    if (m_view)
        m_view->ScrollBarLookChanged();
}

void TDiagramGraph::ScrollToPoint(QPoint p)
{
    const QSize client = ClientSize();
    // Scrolls by the least that brings v into view. With position 100 and extent 400, v = 50 gives
    // position 50, v = 620 gives 220, and anything from 100 to 500 leaves the bar alone.
    auto follow = [](TGraphScrollBar &bar, int v, int extent) {
        if (!bar.IsShown())
            return;
        if (v < bar.Position())
            bar.SetPosition(v);
        else if (v > bar.Position() + extent)
            bar.SetPosition(v - extent);
    };
    follow(m_hbar, ZoomedValue(p.x()), client.width());
    follow(m_vbar, ZoomedValue(p.y()), client.height());
}

void TDiagramGraph::MakeRectVisible(const GraphRect &r)
{
    const QSize client = ClientSize();
    QPoint target(r.Left, r.Top);
    // On an axis where the rectangle fits and reaches past the far edge,
    // its far corner is brought in.
    auto farSide = [this](const TGraphScrollBar &bar, int from, int to, int extent) {
        const qint64 a = ZoomedValue(from), b = ZoomedValue(to);
        // For a rectangle from 350 to 450 at position 0 and extent 400, the far side is aimed at
        // and the position becomes 50. One too large to fit shows its left or top edge instead.
        return b - a <= extent && b > qint64(bar.Position()) + extent;
    };
    if (farSide(m_hbar, r.Left, r.Right, client.width()))
        target.setX(r.Right);
    if (farSide(m_vbar, r.Top, r.Bottom, client.height()))
        target.setY(r.Bottom);
    ScrollToPoint(target);
}

void TDiagramGraph::MakeObjectVisible(const TGraphObject *object)
{
    if (object)
        MakeRectVisible(object->SelectedVisualRect());
}

void TDiagramGraph::CenterOnPoint(QPoint p)
{
    const QSize client = ClientSize();
    // SetPosition clamps the result, so a point near the edge of the range ends up off centre.
    if (m_hbar.IsShown())
        m_hbar.SetPosition(ZoomedValue(p.x()) - client.width() / 2);
    if (m_vbar.IsShown())
        m_vbar.SetPosition(ZoomedValue(p.y()) - client.height() / 2);
}

void TDiagramGraph::CenterOnRect(const GraphRect &r)
{
    // Added in 64 bits, as the sum of two large coordinates may not fit in int.
    CenterOnPoint(QPoint(int((qint64(r.Left) + r.Right) / 2), int((qint64(r.Top) + r.Bottom) / 2)));
}

bool TDiagramGraph::ZoomRect(const GraphRect &r)
{
    // A rectangle without width or height has no zoom to fill the view.
    if (r.Width() <= 0 || r.Height() <= 0)
        return false;
    const QSize client = ClientSize();
    const int zx = MulDivRound(100, client.width(), r.Width());
    const int zy = MulDivRound(100, client.height(), r.Height());
    // The smaller zoom lets both sides fit: a 400 x 200 rectangle in an 800 x 600 client gives 200
    // and 300, so 200.
    const int zoom = std::min(zx, zy);
    SetZoom(zoom);
    // Centred after the zoom is set, since scroll positions are in zoomed pixels.
    CenterOnRect(r);
    // False when the graph did not end up at the wanted zoom.
    return m_zoom == zoom;
}

void TDiagramGraph::SetRubberBandActive(bool active)
{
    if (active == m_rubberBand)
        return;
    m_rubberBand = active;
    // The marked area counts in the range only while the band is active.
    CalcAutoRange();
}

// ---- tool-tips ------------------------------------------------------------------------

bool TDiagramGraph::InfoTip(TGraphObject *object, QString &text)
{
    if (!object)
        return false;
    const bool shortened = object->TextToShow() != object->Text();
    // With a hook set, any object gets this far, even one with neither a hint nor shortened text.
    if (!OnInfoTip && object->Hint().isEmpty() && !shortened)
        return false;
    // The part of the hint before the first bar is the tip; without a hint, a shortened text is
    // shown in full.
    text = object->Hint().section(QLatin1Char('|'), 0, 0);
    if (text.isEmpty() && shortened)
        text = object->Text();
    // The hook comes last and may replace or empty the text; the result is true either way.
    if (OnInfoTip)
        OnInfoTip(*this, object, text);
    return true;
}
