// A link's part in the editing: making one, rotating, scaling and tidying
// its points, its answers to hit tests and drags, and its mouse handling
// (moving, inserting and removing points, hooking an end to what it is
// dropped on).
#include "canvas/DiagramGraph.h"

#include <cmath>
#include <memory>

namespace {
constexpr double kPi = 3.14159265358979323846;
// Used where points move relative to each other, so caption and bounds have to be worked out anew;
// a shift of the whole link goes through BoundsChanged, which leaves gcText out.
constexpr GraphChangeFlags kPointFlags = gcView | gcData | gcText | gcBounds;

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double v)
{
    return int(std::nearbyint(v));
}

// Within the square of the half-size around the centre (right and bottom
// edges excluded).
bool InSquare(QPoint p, QPoint centre, int half)
{
    // With centre 10 and half 3 the coordinates 7 to 12 are accepted and 13 is not; with half 0
    // nothing is inside, not even the centre itself.
    return p.x() >= centre.x() - half && p.x() < centre.x() + half && p.y() >= centre.y() - half && p.y() < centre.y() + half;
}

// The difference of two directions, brought into -π to π.
double AngleBetween(double a, double b)
{
    // Directions on either side of the ±π seam must compare as close: 3.1 and -3.1 differ by 6.2,
    // which the remainder turns into about -0.08.
    return std::remainder(a - b, 2 * kPi);
}
} // namespace

// ---- making one -------------------------------------------------------------------------

TGraphLink *TGraphLink::CreateNew(TDiagramGraph &owner, TGraphObject *source, const QVector<QPoint> &points,
                                  TGraphObject *target, const TGraphObjectClass *linkClass)
{
    if (!linkClass)
        linkClass = owner.DefaultLinkClass();
    if (!linkClass || !linkClass->isLink)
        throw EGraphInvalidOperation();
    // The smart pointer owns the link until everything below has succeeded, so a throw on the way
    // deletes it.
    std::unique_ptr<TGraphObject> object(owner.CreateObject(linkClass));
    auto *link = static_cast<TGraphLink *>(object.get());
    try {
        QVector<QPoint> all;
        if (source)
            all.append(source->GetCenter());
        all += points;
        if (target)
            all.append(target->GetCenter());
        // The points must be in place before hooking, because Hook addresses an end by its point
        // index: 0 for the source, the last index for the target. With neither object given,
        // nothing is hooked and the link is accepted as it is.
        link->m_points = all;
        bool hooked = true;
        if (source && target)
            hooked = link->Link(source, target);
        else if (source)
            hooked = link->Hook(0, source);
        else if (target)
            hooked = link->Hook(link->PointCount() - 1, target);
        if (!hooked)
            throw EGraphInvalidOperation();
        owner.FinishCreation(link);
    } catch (...) {
        // Hooks made before the failure are released with it.
        link->m_states |= osDestroying;
        link->Release(true);
        link->Release(false);
        throw;
    }
    // Reached only after FinishCreation has returned; from here on this function must not delete
    // the link.
    object.release();
    return link;
}

// ---- changing the points -------------------------------------------------------------------

bool TGraphLink::Rotate(double angle, QPoint origin)
{
    if (!CanMove() || PointCount() < 2)
        return false;
    // Whole turns are dropped first, so an angle of 5π/2 is handled as π/2.
    angle = std::remainder(angle, 2 * kPi);
    const double c = std::cos(angle), s = std::sin(angle);
    QVector<QPoint> turned;
    turned.reserve(PointCount());
    for (const QPoint &p : m_points) {
        // The subtraction is done in double, so points far apart cannot overflow an int.
        const double dx = double(p.x()) - origin.x(), dy = double(p.y()) - origin.y();
        // With the Y axis pointing down a positive angle turns clockwise on the screen: a quarter
        // turn about (0,0) takes (10,0) to (0,10).
        turned.append(QPoint(RoundEven(origin.x() + dx * c - dy * s), RoundEven(origin.y() + dx * s + dy * c)));
    }
    // The turned points are kept in a separate list until the check has passed, which is what
    // leaves the link untouched on refusal.
    if (!Owner().GraphConstraints().WithinBounds(turned))
        return false;
    SetPoints(turned);
    return true;
}

// Each point's distance from the centre is multiplied: (0,0) and (10,0) have the centre (5,0), so
// factor 2 gives (-5,0) and (15,0), provided the drawing area allows them. A factor of 0 would put
// every point on the centre, and a negative one mirrors the link.
bool TGraphLink::Scale(double factor)
{
    if (!CanMove() || PointCount() < 2)
        return false;
    const QPoint centre = CenterOfPoints(m_points);
    QVector<QPoint> scaled;
    scaled.reserve(PointCount());
    for (const QPoint &p : m_points)
        scaled.append(QPoint(RoundEven(centre.x() + factor * (double(p.x()) - centre.x())),
                             RoundEven(centre.y() + factor * (double(p.y()) - centre.y()))));
    if (!Owner().GraphConstraints().WithinBounds(scaled))
        return false;
    SetPoints(scaled);
    return true;
}

int TGraphLink::AddBreakPoint(QPoint p)
{
    // The tolerance grows with the pen, so a click anywhere on the stroke of a thick line still
    // finds its segment.
    const int segment = IndexOfNearestLine(p, Pen().Width / 2 + Owner().MarkerSize());
    if (segment < 0)
        return 0;
    // Segment i runs from point i to point i + 1, so the new point goes in at i + 1. That index is
    // at least 1, which keeps 0 free to mean that no segment was hit.
    InsertPoint(segment + 1, p);
    return segment + 1;
}

bool TGraphLink::NormalizeBreakPoints(unsigned options)
{
    if (PointCount() < 3 || !(options & 3))
        return false;
    bool removed = false;
    // The removals are bracketed as one update; both passes must run through to EndUpdate, so do
    // not return from between them.
    BeginUpdate();
    if (options & 1) {
        // A point on the point before it goes (the one before, for the last
        // point); the link keeps its two ends.
        const int margin = MarkerMargin();
        // The index stays put after a removal, so the point that moves into the gap is compared
        // with the same predecessor. The count is checked each time round because it shrinks, and
        // the pass stops at two points.
        for (int i = 1; i < PointCount() && PointCount() > 2;) {
            if (InSquare(m_points[i], m_points[i - 1], margin)) {
                // For points A, B, C with C lying on B, i is 2 and the last index, so B is removed
                // and A and C remain.
                RemovePoint(i == PointCount() - 1 ? i - 1 : i);
                removed = true;
            } else {
                ++i;
            }
        }
    }
    // This pass runs second because LinkAngle answers 0 for equal points, which would make a
    // doubled point look like a horizontal segment.
    if (options & 2) {
        // A point between two segments of nearly the same direction goes.
        for (int i = 2; i < PointCount();) {
            const double before = LinkAngle(m_points[i - 2], m_points[i - 1]);
            const double after = LinkAngle(m_points[i - 1], m_points[i]);
            // The limit is 9 degrees, about 0.157 radians. For (0,0), (10,0), (20,1) the
            // directions are 0 and about 0.1, so the middle point goes; the next round measures
            // from the points that are left.
            if (std::abs(AngleBetween(after, before)) < 0.05 * kPi) {
                RemovePoint(i - 1);
                removed = true;
            } else {
                ++i;
            }
        }
    }
    EndUpdate();
    return removed;
}

int TGraphLink::LongestSegment() const
{
    int best = -1;
    // Starting below zero lets a segment of length 0 count, so two equal points answer 0 and not
    // -1. The strict comparison below keeps the first of equally long segments.
    double bestLength = -1;
    for (int i = 0; i + 1 < PointCount(); ++i) {
        const double length = std::hypot(double(m_points[i + 1].x()) - m_points[i].x(), double(m_points[i + 1].y()) - m_points[i].y());
        if (length > bestLength) {
            best = i;
            bestLength = length;
        }
    }
    return best;
}

void TGraphLink::MoveBy(int dx, int dy)
{
    // Hooked and fixed points are shifted too; OffsetHitTest is the one that spares them.
    for (QPoint &p : m_points)
        p += QPoint(dx, dy);
    if (IsUpdateLocked())
        Changed(kPointFlags);
    else
        BoundsChanged(dx, dy);
}

void TGraphLink::BoundsChanged(int dx, int dy)
{
    // The order matters: the old area has to be invalidated while the visual rectangle still
    // describes it, before the offset is applied.
    Invalidate();
    OffsetVisualRect(dx, dy);
    UpdateTextPlacement(false, dx, dy);
    Changed(gcView | gcData | gcBounds);
}

// ---- hit tests and drag answers -------------------------------------------------------------

unsigned TGraphLink::QueryHitTest(QPoint p) const
{
    const int margin = MarkerMargin();
    const int n = PointCount();
    // Points are tried before segments, since each point also lies on its segments and would
    // otherwise be out of reach. Going backwards lets the later of two overlapping points win. A
    // selected link packs the index into the upper 16 bits, so point 3 answers htPoint + 0x30000;
    // an unselected one answers only htContent, as its points cannot be edited yet.
    for (int i = n - 1; i >= 0; --i)
        if (InSquare(p, m_points[i], margin))
            return Selected() ? htPoint + (unsigned(i) << 16) : unsigned(htContent);
    for (int i = 0; i + 1 < n; ++i)
        if (SegmentDistance(i, p) <= margin)
            return Selected() ? htSegment + htContent + (unsigned(i) << 16) : unsigned(htContent);
    if (Options().Has(TGraphObjectOption::goShowCaption) && !m_textRegion.isEmpty()
        && m_textRegion.containsPoint(p, Qt::WindingFill))
        return htContent | htCaption;
    return 0;
}

unsigned TGraphLink::HitTestSides(unsigned code) const
{
    return (code & 0xE00) ? unsigned(gsAll) : 0;
}

void TGraphLink::SnapHitTestOffset(unsigned code, int &dx, int &dy) const
{
    if (PointCount() == 0)
        return;
    // A dragged point snaps by its own position. For the body or caption the first point alone
    // decides the offset, so the link is shifted as a whole and keeps its shape.
    if (code & htPoint) {
        const int i = HitTestIndex(code);
        if (i < PointCount())
            Owner().SnapOffset(m_points[i], dx, dy);
    } else if (code & (htContent | htCaption)) {
        Owner().SnapOffset(m_points[0], dx, dy);
    }
}

bool TGraphLink::OffsetHitTest(unsigned code, int dx, int dy)
{
    const int n = PointCount();
    if (code & htPoint) {
        const int i = HitTestIndex(code);
        // Hooked ends count as fixed here, because their position comes from the object they are
        // hooked to.
        if (i >= n || IsFixedPoint(i, true))
            return false;
        m_points[i] += QPoint(dx, dy);
        Changed(kPointFlags);
        return true;
    }
    // Segment codes land here as well, since QueryHitTest adds htContent to them. Only free points
    // move: with four points and both ends hooked, the middle two shift and the link changes
    // shape.
    if (code & (htContent | htCaption)) {
        int moved = 0;
        for (int i = 0; i < n; ++i)
            if (!IsFixedPoint(i, true)) {
                m_points[i] += QPoint(dx, dy);
                ++moved;
            }
        if (moved == 0)
            return false;
        // The cheap path merely offsets the visual rectangle and caption, so it is valid only when
        // every point moved by the same amount.
        if (moved == n && !IsUpdateLocked())
            BoundsChanged(dx, dy);
        else
            Changed(kPointFlags);
        return true;
    }
    if ((code & 0x1FE) && CanMove() && n > 0) {
        // A node's handle (keyboard resizing): the points beyond the side or
        // corner opposite the handle follow the offset.
        const GraphRect b = GetBoundsRect();
        const bool left = code & (htLeft | htTopLeft | htBottomLeft), right = code & (htRight | htTopRight | htBottomRight);
        const bool top = code & (htTop | htTopLeft | htTopRight), bottom = code & (htBottom | htBottomLeft | htBottomRight);
        bool changed = false;
        // The bounds were taken before the loop, so points already moved do not shift the
        // reference. Dragging the right side by 5 with Left at 10 leaves a point at x 10 alone and
        // takes one at 30 to 35.
        for (QPoint &p : m_points) {
            const QPoint before = p;
            if ((right && p.x() > b.Left) || (left && p.x() < b.Right))
                p.rx() += dx;
            if ((bottom && p.y() > b.Top) || (top && p.y() < b.Bottom))
                p.ry() += dy;
            changed = changed || p != before;
        }
        if (changed)
            Changed(kPointFlags);
        return changed;
    }
    return false;
}

bool TGraphLink::ContainsRect(const GraphRect &rect) const
{
    if (!TGraphObject::ContainsRect(rect))
        return false;
    if (Options().Has(TGraphObjectOption::goShowCaption) && !m_textRegion.isEmpty()
        && QRegion(m_textRegion, Qt::WindingFill).intersects(rect.ToQRect()))
        return true;
    // A single point inside is enough, which also covers short segments lying wholly within the
    // rectangle.
    for (const QPoint &p : m_points)
        if (rect.Contains(p))
            return true;
    // A segment crossing one of the lines through the rectangle's edges at
    // a point inside it.
    auto inside = [&rect](double x, double y) { return x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom; };
    for (int i = 0; i + 1 < PointCount(); ++i) {
        const QPointF a = m_points[i], b = m_points[i + 1];
        // A product of zero or less means the ends lie on different sides of the line or touch it;
        // excluding equal coordinates avoids a division by zero for parallel segments. With a
        // rectangle from 10 to 20 both ways, the segment (0,15) to (30,15) is skipped here and
        // found by the loop below at (10,15).
        for (int y : {rect.Top, rect.Bottom})
            if ((a.y() - y) * (b.y() - y) <= 0 && a.y() != b.y()) {
                const double x = a.x() + (b.x() - a.x()) * (y - a.y()) / (b.y() - a.y());
                if (inside(x, y))
                    return true;
            }
        for (int x : {rect.Left, rect.Right})
            if ((a.x() - x) * (b.x() - x) <= 0 && a.x() != b.x()) {
                const double y = a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x());
                if (inside(x, y))
                    return true;
            }
    }
    return false;
}

TGraphCursor TGraphLink::HitTestCursor(unsigned code) const
{
    // Plain htContent has to be answered first, because the mask below strips that bit and would
    // leave 0, the default cursor.
    if (code == htContent)
        return Qt::PointingHandCursor;
    // The mask drops the index in the upper half and the htContent bit, so a segment code matches
    // htSegment whatever its number.
    switch (code & 0xFFFF & ~unsigned(htContent)) {
    case htCaption:
        return m_pointAction == TLinkPointAction::MoveLink ? Qt::SizeAllCursor : Qt::PointingHandCursor;
    case htPoint:
        if (m_pointAction == TLinkPointAction::RemovePoint)
            return crXHair3;
        if (m_pointAction == TLinkPointAction::MovePoint)
            return m_hooking ? crXHairLink : crXHair2;
        return Qt::PointingHandCursor;
    case htSegment:
        if (m_pointAction == TLinkPointAction::InsertPoint)
            return crXHair1;
        return m_pointAction == TLinkPointAction::MoveLink ? Qt::SizeAllCursor : Qt::PointingHandCursor;
    default:
        return crGraphDefault;
    }
}

// ---- mouse editing ----------------------------------------------------------------------------

TLinkPointAction TGraphLink::ApplyHitTestAction(unsigned code, TShiftState shift) const
{
    const int i = HitTestIndex(code);
    const bool fixedBreaks = m_linkOptions.Has(TGraphLinkOption::gloFixedBreakPoints);
    switch (code & 0xFFFF & ~unsigned(htContent)) {
    case htCaption:
        // At least one point must be free to move: a two-point link hooked at both ends gives 2 <
        // 2 and stays put.
        return !fixedBreaks && HookedPointCount() < PointCount() ? TLinkPointAction::MoveLink : TLinkPointAction::None;
    case htPoint:
        // Hooked ends are not counted as fixed here, so an end can be pulled off its object; the
        // segment case below does count them, because moving the segment would tear them away.
        if (IsFixedPoint(i, false))
            return TLinkPointAction::None;
        return shift.Alt() ? TLinkPointAction::RemovePoint : TLinkPointAction::MovePoint;
    case htSegment:
        if (fixedBreaks)
            return TLinkPointAction::None;
        if (shift.Alt())
            return TLinkPointAction::InsertPoint;
        return !IsFixedPoint(i, true) && !IsFixedPoint(i + 1, true) ? TLinkPointAction::MoveLink : TLinkPointAction::None;
    default:
        return TLinkPointAction::None;
    }
}

void TGraphLink::MouseDown(Qt::MouseButton button, TShiftState shift, QPoint p)
{
    TDiagramGraph &g = Owner();
    bool hold = false;
    if (IsDragSource()) {
        const bool movingPoint = m_pointAction == TLinkPointAction::MovePoint && m_movingPoint >= 0;
        EndDrag(true);
        if (movingPoint && button == Qt::RightButton) {
            // The right button fixes a break point where the mouse is, and
            // the point being moved goes on moving.
            QPoint fixed = g.SnapToGrid() != shift.Ctrl() ? g.SnapPoint(p) : p;
            g.GraphConstraints().ConfinePoint(fixed);
            if (m_movingPoint != 0) {
                // The drag is restarted before the insertion, so it is given the index the moving
                // point is about to have. Moving point 3 begins a drag of point 4, the fixed point
                // goes in at 3, and m_movingPoint becomes 4. Point 0 keeps its index, since its
                // fixed point goes in behind it at 1.
                BeginDrag(p, htPoint + (unsigned(m_movingPoint + 1) << 16));
                InsertPoint(m_movingPoint, fixed);
                ++m_movingPoint;
            } else {
                BeginDrag(p, htPoint);
                InsertPoint(1, fixed);
            }
            return;
        }
    } else if (button == Qt::LeftButton && Selected() && !IsLocked()) {
        const unsigned code = HitTest(p);
        m_pointAction = ApplyHitTestAction(code, shift);
        switch (m_pointAction) {
        case TLinkPointAction::InsertPoint:
            m_movingPoint = AddBreakPoint(p);
            m_pointAction = TLinkPointAction::MovePoint;
            break;
        case TLinkPointAction::RemovePoint:
            RemovePoint(HitTestIndex(code));
            m_pointAction = TLinkPointAction::None;
            if (PointCount() == 0) {
                // The link itself is freed here, so nothing may touch its members afterwards, and
                // the inherited handler is skipped.
                g.FreeObject(this);
                return;
            }
            g.SetCursor(HitTestCursor(HitTest(p)));
            return;
        case TLinkPointAction::MovePoint:
            m_movingPoint = HitTestIndex(code);
            // The hooked object has to be noted before UnhookPoint clears it; with m_hooking set,
            // releasing the button without moving hooks the end back to it.
            m_hookCandidate = HookedObjectOf(m_movingPoint);
            m_hooking = m_hookCandidate != nullptr;
            UnhookPoint(m_movingPoint);
            break;
        case TLinkPointAction::MoveLink:
            // No single point is being moved, and -1 keeps MouseMove and MouseUp from treating the
            // drag as one that could hook an end.
            m_movingPoint = -1;
            break;
        case TLinkPointAction::None:
            // Selected, but not dragged.
            hold = true;
            break;
        }
    }
    if (hold)
        IncHoldCount();
    TGraphObject::MouseDown(button, shift, p);
    if (hold)
        DecHoldCount();
}

void TGraphLink::MouseMove(TShiftState shift, QPoint p)
{
    if (!IsDragSource()) {
        // Keeps the action in step with the mouse position and the Alt key before any press,
        // because HitTestCursor chooses its cursor from it.
        if (Selected() && !IsLocked())
            m_pointAction = ApplyHitTestAction(HitTest(p), shift);
    } else if (m_pointAction == TLinkPointAction::MovePoint && m_movingPoint >= 0
               && (m_movingPoint == 0 || m_movingPoint == PointCount() - 1)) {
        // An end offers to hook to the topmost object under it.
        TDiagramGraph &g = Owner();
        m_hookCandidate = g.FindObjectAt(p);
        // Holding Alt lets an end be dropped on an object without hooking. The candidate stays
        // stored even when it cannot be hooked, so m_hooking is what decides.
        const bool hooking = m_hookCandidate && !shift.Alt() && CanHook(m_movingPoint, m_hookCandidate);
        if (hooking != m_hooking) {
            m_hooking = hooking;
            g.SetCursor(HitTestCursor(htPoint + (unsigned(m_movingPoint) << 16)));
        }
    }
    TGraphObject::MouseMove(shift, p);
}

void TGraphLink::MouseUp(Qt::MouseButton button, TShiftState shift, QPoint p)
{
    // Both facts are read before the inherited handler runs, as the drag may be over once it
    // returns.
    const bool movingPoint = m_pointAction == TLinkPointAction::MovePoint && m_movingPoint >= 0;
    const bool dragging = IsDragSource();
    // This release belongs to the right press that fixed a break point in MouseDown; the drag with
    // the left button goes on.
    if (dragging && movingPoint && button == Qt::RightButton)
        return;
    TGraphObject::MouseUp(button, shift, p);
    TGraphObject *candidate = m_hookCandidate;
    // A drag cancelled before the release (Esc) hooks nothing.
    const bool hook = dragging && movingPoint && m_hooking && candidate && Owner().Objects().Contains(candidate);
    const int index = m_movingPoint;
    // The editing state is cleared before Hook is called, with index and candidate kept in locals,
    // so whatever Hook sets off finds no point move still pending.
    m_movingPoint = -1;
    m_pointAction = TLinkPointAction::None;
    m_hookCandidate = nullptr;
    m_hooking = false;
    if (hook)
        Hook(index, candidate);
}
