// A node's answers to the editing: what lies under a point (handles, body,
// caption), which sides a drag moves, how a drag offset changes the bounds,
// where it snaps and which cursor it shows.
#include "canvas/DiagramGraph.h"

namespace {
constexpr unsigned kHandles = 0x1FE;     // the eight handles
constexpr unsigned kNodeCodes = 0x7FE;   // handles, body and caption
constexpr unsigned kMoveCodes = 0x600;   // body and caption

// Within the square of the half-size around the centre (right and bottom
// edges excluded).
bool InSquare(QPoint p, QPoint centre, int half)
{
    // With a centre of 10 and a half-size of 3, coordinates 7 to 12 are inside and 13 is not, so
    // the square is six units wide.
    return p.x() >= centre.x() - half && p.x() < centre.x() + half && p.y() >= centre.y() - half && p.y() < centre.y() + half;
}
} // namespace

unsigned TGraphNode::QueryHitTest(QPoint p) const
{
    // Handles come before the region because their squares reach past the outline; an unselected
    // node has none. The first match wins, so when a small node's squares overlap, the bottom
    // right handle goes before the others.
    if (Selected()) {
        const int l = m_left, t = m_top, r = m_left + m_width, b = m_top + m_height;
        const struct
        {
            QPoint at;
            unsigned code;
        } handles[] = {{{r, b}, htBottomRight}, {{l, b}, htBottomLeft},         {{r, t}, htTopRight},
                       {{l, t}, htTopLeft},     {{l + m_width / 2, b}, htBottom}, {{r, t + m_height / 2}, htRight},
                       {{l, t + m_height / 2}, htLeft}, {{l + m_width / 2, t}, htTop}};
        const int half = MarkerMargin();
        for (const auto &h : handles)
            if (InSquare(p, h.at, half))
                return h.code;
    }
    unsigned code = 0;
    if (RegionContains(p))
        code |= htContent;
    if (Options().Has(TGraphObjectOption::goShowCaption) && m_textRect.Contains(p))
        code |= htCaption;
    return code;
}

unsigned TGraphNode::HitTestSides(unsigned code) const
{
    if (!(code & kNodeCodes))
        return 0;
    // Each mask joins the handles that touch one side with the body and caption bits: 0x6A2 is
    // 0x600 plus the left edge and the two left corners. A corner handle therefore yields two
    // sides and a body drag yields four.
    unsigned sides = 0;
    if (code & 0x6A2)
        sides |= gsLeft;
    if (code & 0x664)
        sides |= gsTop;
    if (code & 0x748)
        sides |= gsRight;
    if (code & 0x790)
        sides |= gsBottom;
    return sides;
}

bool TGraphNode::OffsetHitTest(unsigned code, int dx, int dy)
{
    const GraphRect before = GetBoundsRect();
    if (code & kMoveCodes) {
        if (!m_nodeOptions.Has(TGraphNodeOption::gnoMovable))
            return false;
        SetBounds(m_left + dx, m_top + dy, m_width, m_height);
        return !(GetBoundsRect() == before);
    }
    if (!(code & kHandles) || !m_nodeOptions.Has(TGraphNodeOption::gnoResizable))
        return false;
    const bool left = code & (htLeft | htTopLeft | htBottomLeft), right = code & (htRight | htTopRight | htBottomRight);
    const bool top = code & (htTop | htTopLeft | htTopRight), bottom = code & (htBottom | htBottomLeft | htBottomRight);
    int width = m_width, height = m_height;
    if (left)
        width -= dx;
    if (right)
        width += dx;
    if (top)
        height -= dy;
    if (bottom)
        height += dy;
    // The size first; then the kept edge is put back with the size that was
    // actually given.
    SetBounds(m_left, m_top, width, height);
    // A left or top drag must leave the opposite edge where it was, whatever size SetBounds
    // granted. With edges at 10 and 110 and dx 95, the width asked for is 5; if the bounds rules
    // give 20, the left edge goes to 90 and the right one stays at 110.
    if (left || top)
        SetBounds(left ? before.Right - m_width : m_left, top ? before.Bottom - m_height : m_top, m_width, m_height);
    return !(GetBoundsRect() == before);
}

void TGraphNode::SnapHitTestOffset(unsigned code, int &dx, int &dy) const
{
    if (!(code & kNodeCodes))
        return;
    // The snapped corner follows the drag: the right side for 0x148, the bottom for 0x190,
    // otherwise left and top. A body drag thus snaps by the top left corner.
    const QPoint reference(m_left + ((code & 0x148) ? m_width : 0), m_top + ((code & 0x190) ? m_height : 0));
    Owner().SnapOffset(reference, dx, dy);
}

TGraphCursor TGraphNode::HitTestCursor(unsigned code) const
{
    const bool locked = Owner().LockNodes();
    const bool resize = m_nodeOptions.Has(TGraphNodeOption::gnoResizable) && !locked;
    const bool move = m_nodeOptions.Has(TGraphNodeOption::gnoMovable) && !locked;
    switch (code) {
    case htLeft:
    case htRight:
        return resize ? Qt::SizeHorCursor : Qt::PointingHandCursor;
    case htTop:
    case htBottom:
        return resize ? Qt::SizeVerCursor : Qt::PointingHandCursor;
    case htTopLeft:
    case htBottomRight:
        return resize ? Qt::SizeFDiagCursor : Qt::PointingHandCursor;
    case htTopRight:
    case htBottomLeft:
        return resize ? Qt::SizeBDiagCursor : Qt::PointingHandCursor;
    case htContent:
    case htCaption:
    // QueryHitTest sets both bits for a caption point inside the region, so the combination needs
    // its own case or it would get the default cursor.
    case htContent | htCaption:
        return move ? Qt::SizeAllCursor : Qt::PointingHandCursor;
    default:
        return crGraphDefault;
    }
}

bool TGraphNode::ContainsRect(const GraphRect &rect) const
{
    // Touching is enough in both branches. A selected node counts its markers too, an unselected
    // one its shape rather than its bounds.
    if (Selected())
        return SelectedVisualRect().Intersects(rect);
    return Showing() && !rect.IsEmpty() && m_region.intersects(QRectF(rect.Left, rect.Top, rect.Width(), rect.Height()));
}
