// The object side of the editing: hit tests, mouse handling of an object,
// the drag protocol (begin, move by snapped and confined offsets, end), and
// the canvas's parts of it that need no window: the object under a point,
// grid snapping, moving the dragged objects.
#include "canvas/DiagramGraph.h"
#include "canvas/GraphSurface.h"

#include <algorithm>

// ---- drawing-area constraints ------------------------------------------------------

bool TGraphConstraints::WithinBounds(const QVector<QPoint> &points) const
{
    // An empty list counts as within bounds, as all_of is true when there is nothing to test.
    return std::all_of(points.begin(), points.end(), [this](QPoint p) { return BoundsRect().Contains(p); });
}

void TGraphConstraints::ConfinePoint(QPoint &p) const
{
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp does
    // not allow. In an area with MaxRight below MinLeft, x ends at MinLeft.
    p.setX(std::clamp(p.x(), MinLeft, std::max(MinLeft, MaxRight)));
    p.setY(std::clamp(p.y(), MinTop, std::max(MinTop, MaxBottom)));
}

// Shortens the offset so that the given sides of SourceRect stay inside the area; sides not in the
// mask are not checked. With MinLeft 0 and Left 10, a dx of -25 becomes -10. The result says
// whether any movement is left, not whether the offset was altered.
bool TGraphConstraints::ConfineOffset(int &dx, int &dy, unsigned sides) const
{
    const GraphRect &s = SourceRect;
    if ((sides & gsLeft) && s.Left + dx < MinLeft)
        dx = MinLeft - s.Left;
    if ((sides & gsTop) && s.Top + dy < MinTop)
        dy = MinTop - s.Top;
    // Tested with the dx that the left side may already have corrected, so the right limit wins
    // when the rectangle is wider than the area.
    if ((sides & gsRight) && s.Right + dx > MaxRight)
        dx = MaxRight - s.Right;
    if ((sides & gsBottom) && s.Bottom + dy > MaxBottom)
        dy = MaxBottom - s.Bottom;
    return dx != 0 || dy != 0;
}

// ---- object hit tests ----------------------------------------------------------------

unsigned TGraphObject::HitTest(QPoint p) const
{
    if (!Showing())
        return 0;
    // A selected object is tested against its selected rectangle, so the same point can hit or
    // miss depending on the selection.
    if (!(m_selected ? SelectedVisualRect() : m_visualRect).Contains(p))
        return 0;
    const unsigned code = QueryHitTest(p);
    return code && !m_options.Has(TGraphObjectOption::goSelectable) ? unsigned(htNotSelectable) : code;
}

bool TGraphObject::ContainsRect(const GraphRect &rect) const
{
    return Showing() && (m_selected ? SelectedVisualRect() : m_visualRect).Intersects(rect);
}

// ---- object mouse handling -----------------------------------------------------------

bool TGraphObject::IsDragSource() const
{
    return m_owner.DragSource() == this;
}

void TGraphObject::MouseDown(Qt::MouseButton button, TShiftState shift, QPoint p)
{
    if (IsDragSource())
        EndDrag(true);
    // Shift toggles: a selected object is deselected here and then fails the m_selected test
    // below, so no drag starts. Without Shift, a press on an unselected object replaces the whole
    // selection.
    if (m_selected && shift.Shift()) {
        SetSelected(false);
    } else if (!m_selected && m_options.Has(TGraphObjectOption::goSelectable)) {
        if (!shift.Shift())
            m_owner.ClearSelection();
        SetSelected(true);
    }
    // Taken after the selection has changed, because HitTest depends on it.
    const unsigned code = HitTest(p);
    if (button == Qt::LeftButton && !shift.Double && m_selected && !IsLocked())
        BeginDrag(p, code);
    m_owner.SetCursor(HitTestCursor(code));
}

void TGraphObject::MouseMove(TShiftState shift, QPoint p)
{
    // Ctrl inverts the grid setting: with SnapToGrid on, holding it drags freely; with it off,
    // holding it snaps.
    if (IsDragSource())
        DragTo(p, m_owner.SnapToGrid() != shift.Ctrl());
    else
        m_owner.SetCursor(HitTestCursor(HitTest(p)));
}

void TGraphObject::MouseUp(Qt::MouseButton, TShiftState, QPoint p)
{
    if (IsDragSource())
        EndDrag(true);
    m_owner.SetCursor(HitTestCursor(HitTest(p)));
}

// ---- drag protocol ------------------------------------------------------------------------

bool TGraphObject::BeginDrag(QPoint p, unsigned code)
{
    // Another object's drag blocks this one, but the current source may begin again.
    if (HasState(osHolding) || (m_owner.DragSource() && !IsDragSource()))
        return false;
    if (code == kHitTestAuto)
        code = HitTest(p);
    if (!m_owner.BeginDragObject(this, p, code))
        return false;
    // Set only once the canvas has accepted the drag, so a refusal leaves the state untouched.
    m_states |= osDragging;
    Changed(gcView);
    return true;
}

void TGraphObject::DragTo(QPoint p, bool snap)
{
    // The offset is measured from the canvas's drag point, which advances only by what was really
    // applied. Movement swallowed by snapping is therefore not lost: on a grid of 8 from an
    // aligned reference, a pointer 3 away gives 0, and at 5 away the object jumps by 8.
    const QPoint current = m_owner.DragCurrentPoint();
    DragBy(p.x() - current.x(), p.y() - current.y(), snap);
}

void TGraphObject::DragBy(int dx, int dy, bool snap)
{
    if (!IsDragSource() || (dx == 0 && dy == 0))
        return;
    if (snap)
        SnapHitTestOffset(m_owner.DragCode(), dx, dy);
    m_owner.DragObjectBy(dx, dy);
}

void TGraphObject::EndDrag(bool accept)
{
    if (!IsDragSource())
        return;
    if (HasState(osDragging)) {
        m_states &= ~osDragging;
        Changed(gcView);
    }
    m_owner.EndDragObject(accept);
}

bool TGraphObject::KeyDown(int &key, TShiftState shift)
{
    if (key == Qt::Key_Escape) {
        if (!IsDragSource())
            return false;
        EndDrag(false);
        return true;
    }
    QPoint offset;
    switch (key) {
    case Qt::Key_Left: offset = {-1, 0}; break;
    case Qt::Key_Up: offset = {0, -1}; break;
    case Qt::Key_Right: offset = {1, 0}; break;
    case Qt::Key_Down: offset = {0, 1}; break;
    default: return false;
    }
    // Alt, Meta and the like leave the key to others. The keypad modifier is let through because
    // Qt can set it for ordinary arrow keys.
    if (shift.Keys & ~(Qt::ShiftModifier | Qt::ControlModifier | Qt::KeypadModifier))
        return false;
    if (m_owner.SnapToGrid() != shift.Ctrl())
        offset *= m_owner.GridSize();
    int dx = offset.x(), dy = offset.y();
    // Shift resizes from the bottom-right corner: only those sides move.
    const bool resize = shift.Shift();
    if (m_owner.GraphConstraints().ConfineOffset(dx, dy, resize ? gsRight | gsBottom : gsAll))
        OffsetHitTest(resize ? htBottomRight : htContent, dx, dy);
    // The arrow counts as used even when the limits allowed no movement.
    return true;
}

// ---- canvas side ----------------------------------------------------------------------------

TGraphObject *TDiagramGraph::FindObjectAt(QPoint p, TGraphObject *below) const
{
    // The search runs from the top of the z-order down; with an object given, it starts just
    // beneath it, so repeated calls can step through a stack.
    int i = below ? m_objects.IndexOf(below) - 1 : m_objects.Count() - 1;
    TGraphObject *candidate = nullptr;
    for (; i >= 0; --i) {
        TGraphObject *o = m_objects.Items()[std::size_t(i)];
        // The drag source is passed over so that what lies under it can be found.
        if (o == m_dragSource)
            continue;
        const unsigned code = o->HitTest(p);
        if (code == 0)
            continue;
        if (!candidate) {
            // The topmost hit is final if nothing is selected or it is itself selected; otherwise
            // it is kept as the fallback while the search goes on.
            candidate = o;
            if (m_selectedObjects.IsEmpty() || o->Selected())
                return o;
            continue;
        }
        // Further down only a selected link, or a handle or point of a
        // selected object, can be grabbed through what lies above it.
        if (o->Selected() && (o->IsLink() || !(code & (htContent | htCaption))))
            return o;
    }
    return candidate;
}

QPoint TDiagramGraph::SnapPoint(QPoint p) const
{
    const int g = m_gridSize;
    // Rounds to the nearest grid line by integer division, so the grid size must not be 0. With 8,
    // 11 gives 8 and 12 gives 16.
    return {(p.x() + g / 2) / g * g, (p.y() + g / 2) / g * g};
}

void TDiagramGraph::SnapOffset(QPoint reference, int &dx, int &dy) const
{
    const QPoint snapped = SnapPoint(reference + QPoint(dx, dy));
    // An axis without movement is left alone, so dragging an off-grid object sideways does not
    // shift it vertically. With grid 8, reference 13 and dx 2, 15 snaps to 16 and dx becomes 3.
    if (dx != 0)
        dx = snapped.x() - reference.x();
    if (dy != 0)
        dy = snapped.y() - reference.y();
}

bool TDiagramGraph::DragObjectBy(int dx, int dy)
{
    if (!m_dragSource)
        return false;
    unsigned sides = 0;
    // One shared offset serves all dragged objects, so the limits apply to every side that at
    // least one of them moves.
    for (const TGraphObject *o : m_draggingObjects)
        sides |= o->HitTestSides(m_dragCode);
    m_constraints.SourceRect = DraggingBounds();
    // A point of a link moves alone: that point, not the whole link, is
    // kept inside the drawing area.
    if ((m_dragCode & htPoint) && m_dragSource->IsLink()) {
        const auto *link = static_cast<const TGraphLink *>(m_dragSource);
        const int i = HitTestIndex(m_dragCode);
        if (i < link->PointCount()) {
            const QPoint p = link->PointList()[i];
            m_constraints.SourceRect = {p.x(), p.y(), p.x() + 1, p.y() + 1};
        }
    }
    if (!m_constraints.ConfineOffset(dx, dy, sides))
        return false;
    BeginUpdate();
    // Loops over a copy, so a change to the dragging list during the calls cannot invalidate the
    // iteration.
    for (TGraphObject *o : std::vector<TGraphObject *>(m_draggingObjects.Items()))
        o->OffsetHitTest(m_dragCode, dx, dy);
    EndUpdate();
    // Advances by the confined offset, not the requested one; DragTo relies on this for its next
    // difference.
    m_dragCurrent += QPoint(dx, dy);
    ScrollToPoint(m_dragCurrent);
    return true;
}

void TDiagramGraph::SetCursor(TGraphCursor cursor)
{
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    if (m_view)
        m_view->CursorChanged(cursor);
}

void TDiagramGraph::SetRightToLeftReading(bool value)
{
    if (value == m_rightToLeft)
        return;
    // Set before the objects are notified, so that whatever they recompute sees the new direction.
    m_rightToLeft = value;
    BeginUpdate();
    for (TGraphObject *o : std::vector<TGraphObject *>(m_objects.Items()))
        o->Changed(gcView | gcText);
    EndUpdate();
    m_hbar.SetPosition(0);
    UpdateScrollBars();
}
