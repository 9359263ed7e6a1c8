/*
 * Implements a link as a list of points whose first and last point can each be hooked to another
 * graph object, the source and the target. Hook, Link, SetSource and SetTarget change ends through
 * Release and Bind, which keep the pointer, the ID and the object's list of dependent links in
 * step, while the owning graph is asked for permission and told of the result. When a hooked
 * object changes, DependencyChanged leads to UpdateDependencies, which places the end points again
 * with the objects' LinkAttachPoint. Reading from a stream collects end IDs first;
 * LookupDependencies turns them into pointers afterwards, so it has to run once the objects can be
 * found by ID.
 */
#include "canvas/GraphLink.h"

#include "canvas/DiagramGraph.h"
#include "canvas/GraphStream.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
TGraphObject *MakeLink(TDiagramGraph &owner)
{
    return new TGraphLink(owner);
}

// Both in 64 bits or floating point: points anywhere in int range (moved by
// code, not read from a stream) still give exact results.
double Distance(QPoint a, QPoint b)
{
    return std::hypot(double(a.x()) - b.x(), double(a.y()) - b.y());
}

QPoint Mid(QPoint a, QPoint b)
{
    // The sum is taken in 64 bits and the halves are truncated towards zero: 0 and 3 give 1, -3
    // and 0 give -1.
    return {int((qint64(a.x()) + b.x()) / 2), int((qint64(a.y()) + b.y()) / 2)};
}

// The point of the segment a-b nearest to p, by halving the segment: the half
// whose midpoint is nearer (the second on a tie) is kept until the midpoint
// meets an end.
QPoint NearestPointOfSegment(QPoint a, QPoint b, QPoint p)
{
    // From 0 to 8 on one axis with p at 7, the midpoints run 4, 6, 7: the quarter points 2 and 6
    // keep the second half, then 5 and 7, then 6 and 7. The last midpoint of 7 and 8 truncates to
    // 7, which is an end, and the loop stops. That test also ends the loop at once for a segment
    // of no length.
    for (;;) {
        const QPoint m = Mid(a, b);
        if (m == a || m == b)
            return m;
        if (Distance(Mid(a, m), p) < Distance(Mid(m, b), p))
            b = m;
        else
            a = m;
    }
}

// The segment whose (truncated) distance to p is the smallest and at most
// the tolerance; -1 when there is none.
int NearestSegment(const QVector<QPoint> &points, QPoint p, double tolerance)
{
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i + 1 < points.size(); ++i) {
        // Rounding down makes distances within the same unit equal, so 3.9 passes a tolerance of
        // 3, and of two segments at 3.2 and 3.9 the one with the lower index wins because the
        // comparison below is strict.
        const double d = std::floor(Distance(NearestPointOfSegment(points[i], points[i + 1], p), p));
        if (d <= tolerance && (best < 0 || d < bestDistance)) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

constexpr GraphChangeFlags kPointFlags = gcView | gcData | gcText | gcBounds;
constexpr GraphChangeFlags kHookFlags = gcView | gcData | gcDependency;
} // namespace

// The average of the points, not the middle of the line. The sums are kept in 64 bits; x values 0,
// 3 and 4 give 7 / 3 = 2. An empty list gives (0, 0).
QPoint CenterOfPoints(const QVector<QPoint> &points)
{
    if (points.isEmpty())
        return {};
    qint64 sx = 0, sy = 0;
    for (const QPoint &p : points) {
        sx += p.x();
        sy += p.y();
    }
    return {int(sx / points.size()), int(sy / points.size())};
}

const TGraphObjectClass &TGraphLink::StaticClass()
{
    static const TGraphObjectClass cls{"TGraphLink", true, &TGraphObject::StaticClass(), &MakeLink};
    return cls;
}

TGraphLink::TGraphLink(TDiagramGraph &owner) : TGraphObject(owner)
{
    m_recomputeMask = gcBounds | gcText;
}

// ---- points -------------------------------------------------------------------

QPoint TGraphLink::Points(int index) const
{
    // Reading a point that does not exist raises, while RemovePoint and IsFixedPoint quietly
    // accept such an index.
    if (index < 0 || index >= PointCount())
        throw EPointListError(index);
    return m_points[index];
}

// New points free both ends, as they need not touch the objects hooked before. Passing the points
// the link already has returns early and so keeps the hooks. The list is replaced before the
// releases, so the index reported for the target counts the new points.
void TGraphLink::SetPoints(const QVector<QPoint> &points)
{
    if (points == m_points)
        return;
    BeginUpdate();
    m_points = points;
    Release(true);
    Release(false);
    Changed(kPointFlags);
    EndUpdate();
}

void TGraphLink::InsertPoint(int index, QPoint p)
{
    // A negative index puts the point in front of the hooked end and frees the source. Index 0
    // inserts at the same place but leaves the source hooked, so the new point becomes the hooked
    // one.
    if (index < 0) {
        Release(true);
        index = 0;
    }
    // An index past the end appends, and a hooked target stays hooked, now at the new last point.
    if (index > PointCount())
        index = PointCount();
    m_points.insert(index, p);
    Changed(kPointFlags);
}

void TGraphLink::RemovePoint(int index)
{
    if (index < 0 || index >= PointCount())
        return;
    // The ends are released while the point is still in the list, because both this test and the
    // index Release reports depend on the old count. A lone point is both first and last, so
    // removing it frees both ends.
    if (index == 0)
        Release(true);
    if (index == PointCount() - 1)
        Release(false);
    m_points.remove(index);
    Changed(kPointFlags);
}

// ---- hooking ------------------------------------------------------------------

TGraphObject *TGraphLink::HookedObjectOf(int index) const
{
    // The last point is tested first: in a link of one point, index 0 is both ends, and the target
    // is reported if there is one, otherwise the source.
    if (PointCount() > 0 && index == PointCount() - 1 && m_target)
        return m_target;
    if (index == 0)
        return m_source;
    return nullptr;
}

bool TGraphLink::HasHooked(const TGraphLink *link) const
{
    return m_source == link || m_target == link;
}

// Decides whether an end may take an object, without changing the link. The fixed rules come
// first: not itself, not a link already hooked to this one, not a break point. Then goLinkable is
// offered to the graph as the default answer, which the graph's own answer replaces.
bool TGraphLink::CanHook(int index, TGraphObject *object)
{
    if (!object || object == this)
        return false;
    if (auto *other = dynamic_cast<TGraphLink *>(object); other && other->HasHooked(this))
        return false;
    TDiagramGraph &g = Owner();
    const bool start = index == 0;
    // An index at or past the last point means the target, so index 1 works for a link that has no
    // points or just one.
    if (!start && index < PointCount() - 1)
        return false;
    TGraphObject *here = start ? m_source : m_target;
    TGraphObject *there = start ? m_target : m_source;
    if (object == here)
        return true;
    // One object may not hold both ends. During CanLink the current ends are about to be replaced,
    // so this is let through: a link from A to B can be relinked from B to A, although B is still
    // the target when it is checked as source.
    if (object == there && !m_linking)
        return false;
    bool allowed = object->Options().Has(TGraphObjectOption::goLinkable);
    allowed = g.DoCanHookLink(object, this, start ? 0 : std::max(0, PointCount() - 1), allowed);
    // The pair is put to the graph in the order source, target, whichever end is changing. CanLink
    // asks this itself with the final pair, so it is skipped while m_linking is set.
    if (allowed && !m_linking && there)
        allowed = start ? g.DoCanLinkObjects(this, object, there, allowed) : g.DoCanLinkObjects(this, there, object, allowed);
    return allowed;
}

// Sets pointer and ID together and enters the link in the object's list: outputs for a source,
// inputs for a target. It moves no point, reports no change and calls no hook event; its callers
// see to what they need.
void TGraphLink::BindRaw(bool start, TGraphObject *object, bool reading)
{
    if (start) {
        m_source = object;
        m_sourceID = object->ID();
        object->AddDependent(object->m_linkOutputs, this, reading);
    } else {
        m_target = object;
        m_targetID = object->ID();
        object->AddDependent(object->m_linkInputs, this, reading);
    }
}

// Any index but 0 means the target. Points the link lacks are made from the object's centre: for
// an empty link, binding A then B gives the two points centre of A, centre of B. Points already
// there are not moved here.
void TGraphLink::Bind(int index, TGraphObject *object)
{
    const bool start = index == 0;
    if (start && m_points.isEmpty())
        m_points.prepend(object->GetCenter());
    if (!start && m_points.size() < 2)
        m_points.append(object->GetCenter());
    BindRaw(start, object);
    Changed(kHookFlags);
}

// Frees one end without moving its point. Pointer and ID are cleared before the object and the
// graph are told, so code they run finds the end already free. An end without an object returns at
// once, which leaves an ID that was read but not yet bound.
void TGraphLink::Release(bool start)
{
    TGraphObject *object = start ? m_source : m_target;
    if (!object)
        return;
    const int index = start ? 0 : PointCount() - 1;
    if (start) {
        m_source = nullptr;
        m_sourceID = 0;
        // The last argument tells whether the same object still holds the link by its other end,
        // which happens for a moment when Link swaps the two ends.
        object->RemoveDependent(object->m_linkOutputs, this, m_target == object);
    } else {
        m_target = nullptr;
        m_targetID = 0;
        object->RemoveDependent(object->m_linkInputs, this, m_source == object);
    }
    Changed(gcData);
    Owner().DoObjectUnhook(object, this, index);
}

bool TGraphLink::Hook(int index, TGraphObject *object)
{
    if (!object)
        return false;
    const bool start = index == 0;
    if (!start && index < PointCount() - 1)
        return false;
    // Hooking the object that is already there succeeds without asking permission or raising
    // events.
    if (object == (start ? m_source : m_target))
        return true;
    if (!CanHook(index, object))
        return false;
    BeginUpdate();
    Release(start);
    Bind(start ? 0 : 1, object);
    EndUpdate();
    // The event goes out after the update is closed, and the index is taken now because Bind may
    // have added a point.
    Owner().DoObjectHook(object, this, start ? 0 : PointCount() - 1);
    return true;
}

// Returns the index of the point that was freed, or -1 when the object holds neither end.
int TGraphLink::Unhook(TGraphObject *object)
{
    if (!object)
        return -1;
    if (object == m_source) {
        Release(true);
        return 0;
    }
    if (object == m_target) {
        const int index = PointCount() - 1;
        Release(false);
        return index;
    }
    return -1;
}

void TGraphLink::UnhookPoint(int index)
{
    if (index == 0)
        Release(true);
    else if (index == PointCount() - 1)
        Release(false);
}

void TGraphLink::SetSource(TGraphObject *object)
{
    if (object == m_source)
        return;
    // The old source is released before the new one is tried, so a refused object, like a null
    // one, leaves the end free. Hook differs: when it refuses, the old object stays.
    BeginUpdate();
    Release(true);
    Hook(0, object);
    EndUpdate();
}

void TGraphLink::SetTarget(TGraphObject *object)
{
    if (object == m_target)
        return;
    BeginUpdate();
    Release(false);
    // At least 1, because index 0 would mean the source: with a single point, PointCount() - 1 is
    // 0.
    Hook(std::max(1, PointCount() - 1), object);
    EndUpdate();
}

bool TGraphLink::CanLink(TGraphObject *source, TGraphObject *target)
{
    // While the flag is set, CanHook leaves out its rules about the other end. It has to be
    // cleared on the way out, so no return may be added between here and the reset.
    m_linking = true;
    bool allowed = source && target && source != target && CanHook(0, source) && CanHook(std::max(1, PointCount() - 1), target);
    if (allowed)
        allowed = Owner().DoCanLinkObjects(this, source, target, true);
    m_linking = false;
    return allowed;
}

// Changes both ends as one step, or nothing if CanLink refuses. An end that already holds the
// right object is left alone and gets no event. The hook events wait until both ends are in place,
// so a handler sees the finished link.
bool TGraphLink::Link(TGraphObject *source, TGraphObject *target)
{
    if (!CanLink(source, target))
        return false;
    BeginUpdate();
    const bool newSource = source != m_source, newTarget = target != m_target;
    if (newSource) {
        Release(true);
        Bind(0, source);
    }
    if (newTarget) {
        Release(false);
        Bind(1, target);
    }
    EndUpdate();
    if (newSource)
        Owner().DoObjectHook(source, this, 0);
    if (newTarget)
        Owner().DoObjectHook(target, this, PointCount() - 1);
    return true;
}

bool TGraphLink::IsFixedPoint(int index, bool hookedPointsAsFixed) const
{
    if (index < 0 || index >= PointCount())
        return false;
    // A hooked end may count as fixed whatever the options say; the options are looked at only
    // after that.
    if (hookedPointsAsFixed && IsHookedPoint(index))
        return true;
    if (index == 0)
        return m_linkOptions.Has(TGraphLinkOption::gloFixedStartPoint);
    if (index == PointCount() - 1)
        return m_linkOptions.Has(TGraphLinkOption::gloFixedEndPoint);
    return m_linkOptions.Has(TGraphLinkOption::gloFixedBreakPoints);
}

bool TGraphLink::CanMove() const
{
    // The link moves as a whole only when neither end is hooked and none of its points is fixed by
    // an option.
    return !m_source && !m_target && !m_linkOptions.Has(TGraphLinkOption::gloFixedStartPoint)
           && !m_linkOptions.Has(TGraphLinkOption::gloFixedEndPoint)
           && !m_linkOptions.Has(TGraphLinkOption::gloFixedBreakPoints);
}

// Swaps the ends and turns the points round, without asking permission or raising hook events. The
// styles and sizes of the ends stay with begin and end, so an arrow at the end is then drawn at
// the former start.
void TGraphLink::Reverse()
{
    TGraphObject *source = m_source, *target = m_target;
    // The ends change lists: the old source now receives the link.
    if (source)
        source->RemoveDependent(source->m_linkOutputs, this, source == target);
    // Both old entries are removed before the swap, while the pointers still match the lists they
    // stand in.
    if (target)
        target->RemoveDependent(target->m_linkInputs, this, false);
    std::swap(m_source, m_target);
    std::swap(m_sourceID, m_targetID);
    if (m_source)
        m_source->AddDependent(m_source->m_linkOutputs, this);
    if (m_target)
        m_target->AddDependent(m_target->m_linkInputs, this);
    // The position counts segments: with 4 points, segment 0 becomes 4 - 0 - 2 = 2 and segment 1
    // stays 1. A negative position names no segment and is kept, and with 2 points there is only
    // one segment.
    if (m_textPosition >= 0 && PointCount() > 2)
        m_textPosition = PointCount() - m_textPosition - 2;
    std::reverse(m_points.begin(), m_points.end());
    Changed(gcView | gcData | gcBounds);
}

void TGraphLink::LookupDependencies()
{
    // Ends read from a stream are bound by ID as they were saved: without
    // asking permission and without moving the stored points. An ID that
    // names no object (or one the link may not hook to) leaves the end free.
    auto bindable = [this](TGraphObject *o, TGraphObject *other) {
        // The source is bound first, so if both IDs name the same object the source gets it and
        // the target is left free.
        if (!o || o == this || o == other)
            return false;
        auto *l = dynamic_cast<TGraphLink *>(o);
        return !l || !l->HasHooked(this);
    };
    if (!m_source && m_sourceID) {
        TGraphObject *o = Owner().FindObjectByID(m_sourceID);
        if (bindable(o, m_target))
            BindRaw(true, o, true);
        else
            m_sourceID = 0;
    }
    if (!m_target && m_targetID) {
        TGraphObject *o = Owner().FindObjectByID(m_targetID);
        if (bindable(o, m_source))
            BindRaw(false, o, true);
        else
            m_targetID = 0;
    }
}

void TGraphLink::Initialize()
{
    // A link made new sits on the outlines of what it is hooked to.
    if (!HasState(osLoading))
        UpdateDependencies();
    TGraphObject::Initialize();
}

void TGraphLink::Loaded()
{
    TGraphObject::Loaded();
    // A link stored without points but with both ends hooked is drawn
    // between the two objects.
    if (m_points.isEmpty() && m_source && m_target) {
        m_points = {m_source->GetCenter(), m_target->GetCenter()};
        // Moves the ends from the centres to the objects' attach points.
        UpdateDependencies();
        Changed(kPointFlags);
    }
}

// Places the hooked ends again after an object moved or changed shape. Each end aims at the next
// point of the line; when two points join two objects, it aims at the other object's centre
// instead, so the result does not hang on where the ends stood before. A fixed anchor puts the end
// on the object's own centre. Free ends and break points are not touched.
void TGraphLink::UpdateDependencies()
{
    const int n = PointCount();
    // The flag stops a nested call, which could come when hooked links depend on one another, from
    // working on half-updated points.
    if (m_updatingDependencies || n < 2 || (!m_source && !m_target))
        return;
    m_updatingDependencies = true;
    const QPoint oldFirst = m_points.first(), oldLast = m_points.last();
    bool repeat = false;
    if (m_source) {
        if (m_linkOptions.Has(TGraphLinkOption::gloFixedAnchorStartPoint)) {
            m_points.first() = m_source->GetCenter();
        } else if (m_target && n < 3) {
            m_points.first() = m_source->LinkAttachPoint(m_target->GetCenter());
            // A link attaches at a spot on its line that need not lie towards its centre, so one
            // pass may not settle both ends.
            repeat = repeat || m_target->IsLink();
        } else {
            m_points.first() = m_source->LinkAttachPoint(m_points[1]);
        }
    }
    if (m_target) {
        if (m_linkOptions.Has(TGraphLinkOption::gloFixedAnchorEndPoint)) {
            m_points.last() = m_target->GetCenter();
        } else if (m_source && n < 3) {
            m_points.last() = m_target->LinkAttachPoint(m_source->GetCenter());
            repeat = repeat || m_source->IsLink();
        } else {
            m_points.last() = m_target->LinkAttachPoint(m_points[n - 2]);
        }
    }
    // Each round aims the ends at each other's actual points, the last at the first just moved,
    // until nothing changes or five rounds have passed. Both objects exist here, since repeat is
    // set only when both ends are hooked.
    for (int i = 0; repeat && i < 5; ++i) {
        const QPoint f = m_points.first(), l = m_points.last();
        m_points.first() = m_source->LinkAttachPoint(m_points[1]);
        m_points.last() = m_target->LinkAttachPoint(m_points[n - 2]);
        repeat = m_points.first() != f || m_points.last() != l;
    }
    m_updatingDependencies = false;
    // Reported only if an end really moved, so links depending on this one are not stirred for
    // nothing.
    if (m_points.first() != oldFirst || m_points.last() != oldLast)
        Changed(gcView | gcText | gcBounds);
}

void TGraphLink::DependencyChanged(TGraphObject *object, GraphDependencyAction action)
{
    if (action == GraphDependencyAction::Removed)
        Unhook(object);
    else
        UpdateDependencies();
}

void TGraphLink::ReplaceID(quint32 oldID, quint32 newID)
{
    TGraphObject::ReplaceID(oldID, newID);
    ReplaceReferenceID(oldID, newID);
}

// Works on the IDs alone, so it also reaches ends that have been read but not yet bound.
void TGraphLink::ReplaceReferenceID(quint32 oldID, quint32 newID)
{
    if (m_sourceID == oldID)
        m_sourceID = newID;
    if (m_targetID == oldID)
        m_targetID = newID;
}

// Exchanges the pointers in place: no permission, no events, and the objects' lists of links are
// not touched here. The new object must not be null if the old one is an end, as its ID is read.
void TGraphLink::ReplaceObject(TGraphObject *oldObject, TGraphObject *newObject)
{
    TGraphObject::ReplaceObject(oldObject, newObject);
    if (m_source == oldObject) {
        m_source = newObject;
        m_sourceID = newObject->ID();
    }
    if (m_target == oldObject) {
        m_target = newObject;
        m_targetID = newObject->ID();
    }
}

void TGraphLink::BeginDestroy()
{
    // Normally both ends are released, so that the objects do not keep listing a link that is
    // going away. With osConverting set the hooks are left as they are.
    if (!HasState(osConverting)) {
        Release(true);
        Release(false);
    }
    TGraphObject::BeginDestroy();
}

// ---- properties ---------------------------------------------------------------

void TGraphLink::SetBeginStyle(TLinkBeginEndStyle s)
{
    if (m_beginStyle == s)
        return;
    m_beginStyle = s;
    Changed(gcView | gcData | gcText);
}

void TGraphLink::SetBeginSize(int size)
{
    // The size is kept in a byte, and the comparison uses the same cast: 262 becomes 6 and counts
    // as no change when 6 is stored.
    if (m_beginSize == quint8(size))
        return;
    m_beginSize = quint8(size);
    Changed(gcView | gcData | gcText);
}

void TGraphLink::SetEndStyle(TLinkBeginEndStyle s)
{
    if (m_endStyle == s)
        return;
    m_endStyle = s;
    Changed(gcView | gcData | gcText);
}

void TGraphLink::SetEndSize(int size)
{
    if (m_endSize == quint8(size))
        return;
    m_endSize = quint8(size);
    Changed(gcView | gcData | gcText);
}

void TGraphLink::SetLinkOptions(TGraphLinkOptions o)
{
    if (m_linkOptions == o)
        return;
    m_linkOptions = o;
    Changed(gcView | gcData | gcBounds);
}

void TGraphLink::SetTextPosition(int p)
{
    if (m_textPosition == p)
        return;
    m_textPosition = p;
    Changed(gcView | gcData | gcText);
}

void TGraphLink::SetTextSpacing(int s)
{
    if (m_textSpacing == s)
        return;
    m_textSpacing = s;
    Changed(gcView | gcData | gcText);
}

void TGraphLink::Assign(const TGraphObject &source)
{
    BeginUpdate();
    TGraphObject::Assign(source);
    if (const auto *l = dynamic_cast<const TGraphLink *>(&source)) {
        // Points come before Link: new points release both ends, and Link then finds its points
        // present and adds no centres.
        SetPoints(l->m_points);
        SetBeginStyle(l->m_beginStyle);
        SetBeginSize(l->m_beginSize);
        SetEndStyle(l->m_endStyle);
        SetEndSize(l->m_endSize);
        SetLinkOptions(l->m_linkOptions);
        SetTextPosition(l->m_textPosition);
        SetTextSpacing(l->m_textSpacing);
        // Hooks are copied only when the source link has both, and Link may still be refused,
        // which leaves the copied points unhooked.
        if (l->m_source && l->m_target)
            Link(l->m_source, l->m_target);
    }
    EndUpdate();
}

// ---- geometry -----------------------------------------------------------------

QPoint TGraphLink::GetCenter() const
{
    // The middle by number of points, not by length: with 5 points it is point 2, with 4 it lies
    // halfway between points 1 and 2.
    const int n = PointCount();
    if (n == 0)
        return {};
    if (n % 2 == 1)
        return m_points[n / 2];
    return Mid(m_points[n / 2 - 1], m_points[n / 2]);
}

GraphRect TGraphLink::GetBoundsRect() const
{
    if (m_points.isEmpty())
        return {};
    // Spans the bare points, without line width or end shapes, so a level link has Top equal to
    // Bottom.
    GraphRect r{m_points[0].x(), m_points[0].y(), m_points[0].x(), m_points[0].y()};
    for (const QPoint &p : m_points) {
        r.Left = std::min(r.Left, p.x());
        r.Top = std::min(r.Top, p.y());
        r.Right = std::max(r.Right, p.x());
        r.Bottom = std::max(r.Bottom, p.y());
    }
    return r;
}

int TGraphLink::IndexOfPoint(QPoint p, int tolerance) const
{
    for (int i = 0; i < PointCount(); ++i) {
        const QPoint q = m_points[i];
        const qint64 dx = qint64(q.x()) - p.x(), dy = qint64(q.y()) - p.y();
        // The square is half open: with tolerance 3 the point may lie from 3 below to 2 above p on
        // each axis, and tolerance 0 matches nothing. If several points fit, the lowest index is
        // returned.
        if (dx >= -tolerance && dx < tolerance && dy >= -tolerance && dy < tolerance)
            return i;
    }
    return -1;
}

int TGraphLink::IndexOfNearestLine(QPoint p, int tolerance) const
{
    return NearestSegment(m_points, p, tolerance);
}

double TGraphLink::SegmentDistance(int index, QPoint p) const
{
    // An index without a segment is infinitely far, so it loses any search for the nearest. The
    // distance is not rounded down here, unlike in NearestSegment.
    if (index < 0 || index + 1 >= PointCount())
        return INFINITY;
    return Distance(NearestPointOfSegment(m_points[index], m_points[index + 1], p), p);
}

// Where another link meets this one: the spot on the line nearest to the reference, drawn to a
// point of the line if one lies within the marker margin. A point hooked to a node is avoided in
// favour of its neighbour, so the other link does not seem to end at the node.
QPoint TGraphLink::LinkAttachPoint(QPoint reference) const
{
    const int n = PointCount();
    if (n == 0)
        return reference;
    if (n == 1)
        return m_points[0];
    // Any distance: a reference farther than int reaches still has a nearest segment.
    const int segment = NearestSegment(m_points, reference, std::numeric_limits<double>::infinity());
    if (segment < 0)
        return m_points[0];
    const QPoint spot = NearestPointOfSegment(m_points[segment], m_points[segment + 1], reference);
    const int index = IndexOfPoint(spot, MarkerMargin());
    if (index < 0)
        return spot;
    auto nodeAt = [this](int i) {
        const TGraphObject *o = HookedObjectOf(i);
        return o && o->IsNode();
    };
    if (!nodeAt(index))
        return m_points[index];
    if (index == 0 && !nodeAt(1))
        return m_points[1];
    if (index == n - 1 && !nodeAt(n - 2))
        return m_points[n - 2];
    // Reached by a link of two points with a node at both ends, which has no free point to offer;
    // its midpoint is used.
    return GetCenter();
}

// ---- stream -------------------------------------------------------------------

void TGraphLink::WritePublished(GraphByteWriter &w) const
{
    // Values equal to these defaults are left out, and reading then keeps what a new link has. The
    // constants must therefore match the members' initial values.
    TGraphObject::WritePublished(w);
    if (m_beginStyle != TLinkBeginEndStyle::lsNone)
        w.IdentEntry("G.BeginStyle", LinkBeginEndStyleNames.Name(int(m_beginStyle)));
    if (m_beginSize != 6)
        w.IntegerEntry("G.BeginSize", m_beginSize);
    if (m_endStyle != TLinkBeginEndStyle::lsArrow)
        w.IdentEntry("G.EndStyle", LinkBeginEndStyleNames.Name(int(m_endStyle)));
    if (m_endSize != 6)
        w.IntegerEntry("G.EndSize", m_endSize);
    if (!m_linkOptions.IsEmpty())
        w.SetEntry("G.LinkOptions", m_linkOptions.Bits(), GraphLinkOptionNames);
    if (m_textPosition != -1)
        w.IntegerEntry("G.TextPosition", m_textPosition);
    if (m_textSpacing != 0)
        w.IntegerEntry("G.TextSpacing", m_textSpacing);
}

void TGraphLink::WriteDefined(GraphByteWriter &w) const
{
    TGraphObject::WriteDefined(w);
    // The ID is taken from the bound object, so an end that was never bound is not written.
    if (m_source)
        w.IntegerEntry("G.Source", qint32(m_source->ID()));
    if (m_target)
        w.IntegerEntry("G.Target", qint32(m_target->ID()));
    if (!m_points.isEmpty()) {
        QByteArray block;
        // A 4-byte count, then x and y of 4 bytes each: 3 points take 28 bytes. ReadEntry expects
        // the same layout.
        block.reserve(4 + 8 * m_points.size());
        GraphByteWriter bw(block);
        bw.Int32(qint32(m_points.size()));
        for (const QPoint &p : m_points) {
            bw.Int32(p.x());
            bw.Int32(p.y());
        }
        w.BinaryEntry("G.BreakPoints", block);
    }
}

bool TGraphLink::ReadEntry(const GraphEntry &e)
{
    // Entry names match regardless of case.
    auto is = [&e](const char *name) { return qstricmp(e.name.constData(), name) == 0; };
    const GraphValue &v = e.Value();
    if (is("G.BeginStyle")) {
        SetBeginStyle(TLinkBeginEndStyle(v.ToEnum(LinkBeginEndStyleNames)));
    } else if (is("G.BeginSize")) {
        SetBeginSize(v.ToInt());
    } else if (is("G.EndStyle")) {
        SetEndStyle(TLinkBeginEndStyle(v.ToEnum(LinkBeginEndStyleNames)));
    } else if (is("G.EndSize")) {
        SetEndSize(v.ToInt());
    } else if (is("G.LinkOptions")) {
        SetLinkOptions(TGraphLinkOptions::FromBits(v.ToSetBits(GraphLinkOptionNames)));
    } else if (is("G.TextPosition")) {
        SetTextPosition(v.ToInt());
    } else if (is("G.TextSpacing")) {
        SetTextSpacing(v.ToCoordinate());
    } else if (is("G.Source") || is("G.FromNode")) {
        // Only the ID while reading; the end is bound once all are read.
        m_sourceID = quint32(v.ToInt());
    } else if (is("G.Target") || is("G.ToNode")) {
        m_targetID = quint32(v.ToInt());
    } else if (is("G.BreakPoints")) {
        GraphByteReader r(v.ToBinary());
        const qint32 count = r.Count(8);
        QVector<QPoint> points;
        points.reserve(count);
        for (qint32 i = 0; i < count; ++i) {
            // x is read in a statement of its own because C++ does not fix the order in which
            // arguments are evaluated; two reads in one call could swap x and y.
            const int x = ClampGraphCoordinate(r.Int32());
            points.append(QPoint(x, ClampGraphCoordinate(r.Int32())));
        }
        // Set directly rather than through SetPoints, so no end is released while the link is
        // being read.
        m_points = std::move(points);
        Changed(kPointFlags);
    } else if (is("G.Kind")) {
        const QByteArray kind = v.bytes;
        if (v.type != vaIdent)
            v.ToEnum(LinkBeginEndStyleNames); // raises: a kind is an identifier
        // An undirected kind drops the end arrow and a bidirected one adds a begin arrow. Other
        // identifiers change nothing.
        if (qstricmp(kind.constData(), "lkundirected") == 0)
            SetEndStyle(TLinkBeginEndStyle::lsNone);
        else if (qstricmp(kind.constData(), "lkbidirected") == 0)
            SetBeginStyle(TLinkBeginEndStyle::lsArrow);
    } else if (is("G.ArrowSize")) {
        // One size serves both ends, two units larger than stored: 4 becomes 6, the size
        // WritePublished leaves out.
        const int size = v.ToCoordinate() + 2;
        SetBeginSize(size);
        SetEndSize(size);
    } else {
        return TGraphObject::ReadEntry(e);
    }
    return true;
}
