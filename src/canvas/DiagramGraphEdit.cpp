// The canvas side of the editing, without the window: the mouse by command
// mode (panning, the rubber band, handing the mouse to the object under it,
// making objects by mouse), the keyboard map, stepping through the
// selection, rubber-band selection, and aligning and spacing a selection.
#include "canvas/DiagramGraph.h"

#include <algorithm>

namespace {
// The numeric order is relied on: HandleKeyDown tests for Edit or above to cover editing and both
// insert modes, and MouseMove tests for Edit or below to choose the cursor. A new mode must be
// placed with those comparisons in mind.
enum Mode : quint8 { ViewOnly = 0, Pan = 1, Edit = 2, InsertNodeMode = 3, InsertLinkMode = 4 };

// A null class means no filter, so callers can pass their optional class argument straight
// through.
bool IsOfClass(const TGraphObject *o, const TGraphObjectClass *cls)
{
    return !cls || o->Class().InheritsFrom(cls);
}
} // namespace

// ---- the object under the mouse ------------------------------------------------------

void TDiagramGraph::UpdateObjectAtCursor(QPoint p)
{
    // While a drag runs, its source stays the current object wherever the pointer is, so moves and
    // the release still reach it when the pointer has left its shape.
    TGraphObject *object = m_dragSource ? m_dragSource : FindObjectAt(p);
    if (object == m_objectAtCursor)
        return;
    SetObjectAtCursor(object);
    if (!m_dragSource && m_view)
        m_view->CancelToolTip();
}

QPoint TDiagramGraph::PointerToGraph(QPoint client)
{
    // The offset belongs to one drag. It is dropped at the first mouse event after the drag source
    // is gone, so later clicks are not displaced.
    if (!m_dragSource)
        m_pointerOffset = {};
    return ClientToGraph(client) + m_pointerOffset;
}

// The rubber band's rectangle, repainted where it was and where it goes
// (it is drawn inverting, so the old one must go).
void TDiagramGraph::SetMarkedAreaShown(const GraphRect &r)
{
    const GraphRect old = m_markedArea;
    m_markedArea = r;
    if (!old.IsEmpty())
        InvalidateRect(old.Inflated(1));
    if (!r.IsEmpty())
        InvalidateRect(r.Inflated(1));
}

// ---- mouse ----------------------------------------------------------------------------

void TDiagramGraph::MouseDown(Qt::MouseButton button, TShiftState shift, QPoint client)
{
    const QPoint p = PointerToGraph(client);
    UpdateObjectAtCursor(p);
    // A double click does not begin a pan, a rubber band or an insertion, but it is still passed
    // on to a selectable object or a drag in progress.
    const bool press = button == Qt::LeftButton && !shift.Double;
    switch (m_commandMode) {
    case Pan:
        if (press) {
            m_panning = true;
            // Panning keeps client coordinates here, while the rubber band keeps graph coordinates
            // in the same field. Graph coordinates would shift under the pointer as the scroll
            // bars move.
            m_dragCurrent = client;
            SetCursor(crHandGrab);
        }
        break;
    case ViewOnly:
    case Edit:
        // In Edit mode, pressing on an object that is not selectable starts a rubber band, as on
        // empty ground. In ViewOnly mode the band starts over objects too.
        if (m_objectAtCursor && m_commandMode == Edit && m_objectAtCursor->Options().Has(TGraphObjectOption::goSelectable)) {
            m_objectAtCursor->MouseDown(button, shift, p);
        } else if (press) {
            m_dragStart = m_dragCurrent = p;
            SetMarkedAreaShown({p.x(), p.y(), p.x(), p.y()});
            SetRubberBandActive(true);
            SetCursor(Qt::CrossCursor);
        }
        break;
    case InsertNodeMode:
    case InsertLinkMode: {
        // A drag in progress takes the press (a link being drawn gets its
        // right button so).
        if (m_dragSource) {
            m_dragSource->MouseDown(button, shift, p);
            break;
        }
        if (!press)
            break;
        // InsertObjectByMouse rewrites grab from the pressed point to the point to be dragged
        // next: a new node's bottom right corner or a new link's last point.
        QPoint grab = p;
        BeginUpdate();
        // Ctrl inverts the snap setting for this one insertion: with snapping on it places freely,
        // with snapping off it snaps.
        TGraphObject *object = InsertObjectByMouse(grab, m_commandMode == InsertNodeMode ? m_defaultNodeClass : m_defaultLinkClass,
                                                   m_snapToGrid != shift.Ctrl());
        if (object)
            object->SetSelected(true);
        EndUpdate();
        if (!object)
            break;
        object->MouseDown(button, shift, grab);
        // Whether the object made itself the drag source decides what follows: either the user
        // goes on shaping it with the mouse, or the insertion is already complete and is reported
        // below.
        if (m_dragSource == object) {
            // The pointer goes onto the grab point; where it cannot, the
            // drag keeps the offset so that the point still follows it.
            const bool moved = m_view && m_view->MovePointerTo(GraphToClient(grab));
            // For example, a press at (100, 100) with the grab point at (140, 140) leaves an
            // offset of (40, 40). PointerToGraph then turns a pointer at (110, 100) into (150,
            // 140).
            m_pointerOffset = moved ? QPoint() : grab - p;
        } else {
            SetCommandMode(Edit);
            m_modified = true;
            DoGraphChange();
        }
        SetObjectAtCursor(object);
        break;
    }
    default:
        break;
    }
}

void TDiagramGraph::MouseMove(TShiftState shift, QPoint client)
{
    const QPoint p = PointerToGraph(client);
    UpdateObjectAtCursor(p);
    if (m_commandMode == Pan) {
        if (m_panning && (shift.Buttons & Qt::LeftButton)) {
            const QPoint last = m_dragCurrent;
            m_dragCurrent = client;
            // The position moves against the pointer: dragging from x 200 to 210 lowers it by 10,
            // so the content follows the hand.
            if (m_hbar.IsShown())
                m_hbar.SetPosition(m_hbar.Position() + last.x() - client.x());
            if (m_vbar.IsShown())
                m_vbar.SetPosition(m_vbar.Position() + last.y() - client.y());
        } else {
            SetCursor(crHandFlat);
        }
        return;
    }
    if (m_rubberBand) {
        m_dragCurrent = p;
        // The band can be pulled in any direction from its fixed start. A start of (50, 80) and a
        // pointer at (20, 30) give left 20, top 30, right 50, bottom 80.
        SetMarkedAreaShown(GraphRect{m_dragStart.x(), m_dragStart.y(), p.x(), p.y()}.Normalized());
        CalcAutoRange();
        ScrollToPoint(p);
        return;
    }
    if (m_objectAtCursor && m_commandMode != ViewOnly)
        m_objectAtCursor->MouseMove(shift, p);
    else
        SetCursor(m_commandMode <= Edit ? crGraphDefault : crXHair1);
}

void TDiagramGraph::MouseUp(Qt::MouseButton button, TShiftState shift, QPoint client)
{
    const QPoint p = PointerToGraph(client);
    UpdateObjectAtCursor(p);
    if (m_commandMode == Pan) {
        if (button == Qt::LeftButton) {
            m_panning = false;
            SetCursor(crHandFlat);
        }
        return;
    }
    if (m_rubberBand) {
        // The area is copied first because hiding the band overwrites m_markedArea.
        const GraphRect area = m_markedArea;
        SetMarkedAreaShown(GraphRect::Inverted());
        SetRubberBandActive(false);
        // Alt zooms in ViewOnly as well as Edit. Without Alt, only Edit selects: Shift toggles
        // what the band holds and Ctrl limits it to nodes.
        if (shift.Alt()) {
            if (!area.IsEmpty())
                ZoomRect(area);
        } else if (m_commandMode == Edit) {
            SelectObjectsInRect(area, shift.Shift(), shift.Ctrl() ? &TGraphNode::StaticClass() : nullptr);
        }
        SetCursor(crGraphDefault);
    } else if (m_objectAtCursor && m_commandMode != ViewOnly) {
        // The end of a drag and what follows it (a link end hooked) are
        // one change.
        BeginUpdate();
        m_objectAtCursor->MouseUp(button, shift, p);
        EndUpdate();
    } else {
        SetCursor(crGraphDefault);
    }
}

TGraphObject *TDiagramGraph::InsertObjectByMouse(QPoint &p, const TGraphObjectClass *cls, bool snap)
{
    if (!cls)
        return nullptr;
    if (cls->isLink) {
        TGraphLink *link = nullptr;
        // A link begun over an object gets that object and the unsnapped point. If that yields no
        // link, the code falls through to a free link at the same place.
        if (TGraphObject *under = FindObjectAt(p))
            link = InsertLink(under, QVector<QPoint>{p}, cls);
        if (!link) {
            if (snap)
                p = SnapPoint(p);
            if (m_constraints.WithinBounds({p}))
                link = InsertLink(QVector<QPoint>{p, p}, cls);
        }
        if (link)
            p = link->PointList().last();
        return link;
    }
    if (snap)
        p = SnapPoint(p);
    if (!m_constraints.WithinBounds({p}))
        return nullptr;
    // The new node is a square of the minimum size, rounded up to whole grid cells when the grid
    // is on. With a minimum of 20, a grid of 8 gives (20 / 8 + 1) * 8 = 24, and a grid of 32 gives
    // 32.
    int size = m_minNodeSize;
    if (m_snapToGrid && m_gridSize >= m_minNodeSize)
        size = m_gridSize;
    else if (m_snapToGrid && size % m_gridSize != 0)
        size = (size / m_gridSize + 1) * m_gridSize;
    QPoint corner = p + QPoint(size, size);
    m_constraints.ConfinePoint(corner);
    TGraphNode *node = InsertNode({p.x(), p.y(), corner.x(), corner.y()}, cls);
    if (!node)
        return nullptr;
    // The corner is read back from the node, so p matches the bounds it really has.
    const GraphRect bounds = node->GetBoundsRect();
    p = {bounds.Right, bounds.Bottom};
    return node;
}

// ---- keyboard ---------------------------------------------------------------------------

bool TDiagramGraph::HandleKeyDown(int &key, TShiftState shift)
{
    bool handled = false;
    if (m_dragSource) {
        m_constraints.SourceRect = DraggingBounds();
        handled = m_dragSource->KeyDown(key, shift);
    } else if (m_commandMode >= Edit && !m_selectedObjects.IsEmpty()) {
        // The rectangle covers the whole selection and is set once, before the objects see the
        // key.
        m_constraints.SourceRect = SelectionBounds();
        BeginUpdate();
        // The loop runs over a copy because a key may change the selection or delete objects.
        // Contains is asked before o is used, so an object removed by an earlier one's handling is
        // skipped. There is no early exit: the remaining objects get the key too.
        for (TGraphObject *o : std::vector<TGraphObject *>(m_selectedObjects.Items()))
            if (m_objects.Contains(o) && o->KeyDown(key, shift))
                handled = true;
        EndUpdate();
    }
    if (handled)
        return true;
    if (key == Qt::Key_Tab && m_commandMode >= Edit) {
        SelectNextObject(shift.Shift());
        return true;
    }
    if (m_commandMode == Pan) {
        TGraphScrollBar *bar = nullptr;
        int direction = 0;
        switch (key) {
        case Qt::Key_Left: bar = &m_hbar, direction = -1; break;
        case Qt::Key_Right: bar = &m_hbar, direction = 1; break;
        case Qt::Key_Up: bar = &m_vbar, direction = -1; break;
        case Qt::Key_Down: bar = &m_vbar, direction = 1; break;
        default: return false;
        }
        // In Pan mode an arrow key counts as handled even when its scroll bar is hidden.
        if (bar->IsShown())
            bar->SetPosition(bar->Position() + direction * bar->Increment());
        return true;
    }
    return false;
}

// ---- selection ------------------------------------------------------------------------------

bool TDiagramGraph::SelectNextObject(bool backward, const TGraphObjectClass *cls)
{
    const int n = m_objects.Count();
    if (n == 0)
        return false;
    // With nothing suitable selected, -1 makes the first step land on index 0 going forward, or on
    // n - 1 going backward.
    int start = -1;
    for (const TGraphObject *o : m_selectedObjects)
        if (IsOfClass(o, cls)) {
            start = m_objects.IndexOf(o);
            break;
        }
    TGraphObject *found = nullptr;
    int i = start;
    for (int step = 0; step < n && !found; ++step) {
        i = backward ? (i <= 0 ? n - 1 : i - 1) : (i + 1) % n;
        // Back at the start means there is no other candidate; the selection is then left alone
        // and the result is false.
        if (i == start)
            break;
        TGraphObject *o = m_objects.Items()[std::size_t(i)];
        if (IsOfClass(o, cls) && o->Options().Has(TGraphObjectOption::goSelectable))
            found = o;
    }
    if (!found)
        return false;
    BeginUpdate();
    ClearSelection();
    found->SetSelected(true);
    EndUpdate();
    MakeObjectVisible(found);
    return true;
}

void TDiagramGraph::SelectObjectsInRect(const GraphRect &rect, bool add, const TGraphObjectClass *cls)
{
    BeginUpdate();
    for (TGraphObject *o : std::vector<TGraphObject *>(m_objects.Items())) {
        // With add, an object in the rectangle is toggled and those outside keep their state.
        // Without add, the selection is replaced, and objects of another class are deselected too.
        if (IsOfClass(o, cls) && o->ContainsRect(rect))
            o->SetSelected(!(add && o->Selected()));
        else if (!add)
            o->SetSelected(false);
    }
    EndUpdate();
}

// ---- alignment ------------------------------------------------------------------------------

bool TDiagramGraph::AlignSelection(int horizontal, int vertical)
{
    const int count = m_selectedObjects.Count();
    if (count < 2)
        return false;
    bool moved = false;
    BeginUpdate();
    // Code 4 asks for equal spacing, which needs three objects because the outer two do not move.
    if (horizontal == 4 && count >= 3)
        moved = SpaceSelection(true) || moved;
    if (vertical == 4 && count >= 3)
        moved = SpaceSelection(false) || moved;
    if (horizontal != 4 || vertical != 4) {
        const std::vector<TGraphObject *> selected(m_selectedObjects.Items());
        // The first selected object is the reference and stays put. Its bounds are read after any
        // spacing, which may have moved it.
        const GraphRect r0 = selected.front()->GetBoundsRect();
        auto offset = [](int how, int from0, int to0, int from, int to) {
            switch (how) {
            case 1: return from0 - from;
            // Centres are matched: a reference from 100 to 200 and an object from 40 to 80 give
            // 150 - 60 = 90, so the object ends at 130 to 170.
            case 2: return (from0 + to0) / 2 - (from + to) / 2;
            case 3: return to0 - to;
            // Code 4 lands here as well, so an axis that was just spaced is not shifted again.
            default: return 0;
            }
        };
        for (std::size_t i = 1; i < selected.size(); ++i) {
            TGraphObject *o = selected[i];
            const GraphRect r = o->GetBoundsRect();
            int dx = offset(horizontal, r0.Left, r0.Right, r.Left, r.Right);
            int dy = offset(vertical, r0.Top, r0.Bottom, r.Top, r.Bottom);
            // ConfineOffset works from SourceRect, so it must hold this object's bounds before
            // each call.
            m_constraints.SourceRect = r;
            if (m_constraints.ConfineOffset(dx, dy, gsAll) && o->OffsetHitTest(htContent, dx, dy))
                moved = true;
        }
    }
    EndUpdate();
    return moved;
}

// Equal gaps along one axis: ordered by the near edge (equal edges keep the
// selection's order), the outer two stay, each other one follows the one
// before it as that one now stands.
bool TDiagramGraph::SpaceSelection(bool horizontal)
{
    auto nearEdge = [horizontal](const GraphRect &r) { return horizontal ? r.Left : r.Top; };
    auto farEdge = [horizontal](const GraphRect &r) { return horizontal ? r.Right : r.Bottom; };
    std::vector<TGraphObject *> ordered(m_selectedObjects.Items());
    std::stable_sort(ordered.begin(), ordered.end(), [&](const TGraphObject *a, const TGraphObject *b) {
        return nearEdge(a->GetBoundsRect()) < nearEdge(b->GetBoundsRect());
    });
    qint64 sizes = 0;
    for (const TGraphObject *o : ordered)
        sizes += farEdge(o->GetBoundsRect()) - nearEdge(o->GetBoundsRect());
    const qint64 span = qint64(farEdge(ordered.back()->GetBoundsRect())) - nearEdge(ordered.front()->GetBoundsRect());
    // Objects at 0 to 10, 15 to 35 and 70 to 100 have span 100 and sizes 60, so the gap is 40 / 2
    // = 20 and the middle one moves to 30 to 50. The division needs at least two objects, which
    // the caller's count check ensures. A remainder ends up in the last gap, and sizes larger than
    // the span give a negative gap, an even overlap.
    const int gap = int((span - sizes) / qint64(ordered.size() - 1));
    bool moved = false;
    int previousFar = farEdge(ordered.front()->GetBoundsRect());
    for (std::size_t i = 1; i + 1 < ordered.size(); ++i) {
        TGraphObject *o = ordered[i];
        const GraphRect r = o->GetBoundsRect();
        const int shift = previousFar + gap - nearEdge(r);
        int dx = horizontal ? shift : 0, dy = horizontal ? 0 : shift;
        m_constraints.SourceRect = r;
        // Only the limits along the spaced axis are applied, since the other offset is zero.
        if (m_constraints.ConfineOffset(dx, dy, horizontal ? gsLeft | gsRight : gsTop | gsBottom)
            && o->OffsetHitTest(htContent, dx, dy))
            moved = true;
        previousFar = farEdge(o->GetBoundsRect());
    }
    return moved;
}
