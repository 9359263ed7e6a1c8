/*
 * Keeps a drawing's objects, selection and drag consistent, and turns their changes into repaints,
 * scroll ranges and events. The canvas owns its objects through m_objects. Callbacks from the
 * object, selection and dragging lists feed ObjectListChanged, SelectedListChanged and the
 * dragging-bounds flag, and object changes arrive at ObjectChanged. Between BeginUpdate and
 * EndUpdate those changes are only recorded, and the outermost EndUpdate settles range, repaint
 * and OnGraphChange in that order. A drag runs from BeginDragObject to EndDragObject and holds
 * back its own edit until it ends. The class registry at the top is shared by all canvases and
 * supplies their default classes.
 */
#include "canvas/DiagramGraph.h"

#include "canvas/GraphStream.h"
#include "canvas/GraphSurface.h"

#include <algorithm>

// ---- class registry -----------------------------------------------------------

namespace {
// Holds plain pointers and frees nothing, so a registered class object must outlive its
// registration.
struct ClassRegistry
{
    std::vector<const TGraphObjectClass *> nodes;
    std::vector<const TGraphObjectClass *> links;
};

// The function-local static makes the registry usable even from the start-up code of other source
// files, whatever order they are initialised in.
ClassRegistry &Registry()
{
    // The built-in classes are registered on first use, in this order: the
    // first of each list is what a new canvas makes by default.
    static ClassRegistry r{
        {&TRectangularNode::StaticClass(), &TRoundRectangularNode::StaticClass(), &TEllipticNode::StaticClass(),
         &TTriangularNode::StaticClass(), &TRhomboidalNode::StaticClass(), &TPentagonalNode::StaticClass(),
         &THexagonalNode::StaticClass()},
        {&TGraphLink::StaticClass()}};
    return r;
}

// A null class is ignored, and a class already listed keeps its index instead of moving to the
// end.
void AddOnce(std::vector<const TGraphObjectClass *> &list, const TGraphObjectClass *cls)
{
    if (cls && std::find(list.begin(), list.end(), cls) == list.end())
        list.push_back(cls);
}

// The order of the remaining classes is kept, so those behind the removed one move down by one
// index. A class that is not listed changes nothing.
void RemoveFrom(std::vector<const TGraphObjectClass *> &list, const TGraphObjectClass *cls)
{
    list.erase(std::remove(list.begin(), list.end(), cls), list.end());
}
} // namespace

void RegisterNodeClass(const TGraphObjectClass *cls) { AddOnce(Registry().nodes, cls); }
void UnregisterNodeClass(const TGraphObjectClass *cls) { RemoveFrom(Registry().nodes, cls); }
void RegisterLinkClass(const TGraphObjectClass *cls) { AddOnce(Registry().links, cls); }
void UnregisterLinkClass(const TGraphObjectClass *cls) { RemoveFrom(Registry().links, cls); }
int NodeClassCount() { return int(Registry().nodes.size()); }
// A bad index throws std::out_of_range. A negative one does too, since the cast turns it into a
// huge unsigned value.
const TGraphObjectClass *NodeClasses(int index) { return Registry().nodes.at(std::size_t(index)); }
int LinkClassCount() { return int(Registry().links.size()); }
const TGraphObjectClass *LinkClasses(int index) { return Registry().links.at(std::size_t(index)); }

// Node classes are searched before link classes, and within each list the class registered earlier
// wins. Case is ignored, so "tgraphlink" finds the same class as "TGraphLink".
const TGraphObjectClass *FindGraphClass(const QByteArray &name)
{
    for (const auto *list : {&Registry().nodes, &Registry().links})
        for (const TGraphObjectClass *cls : *list)
            if (qstricmp(cls->name, name.constData()) == 0)
                return cls;
    return nullptr;
}

// ---- canvas -------------------------------------------------------------------

TDiagramGraph::TDiagramGraph()
{
    // The defaults are copied from the registry once, here. Classes registered or removed later do
    // not alter the defaults of a canvas that already exists, and an empty registry leaves them
    // null.
    m_defaultNodeClass = NodeClassCount() > 0 ? NodeClasses(0) : nullptr;
    m_defaultLinkClass = LinkClassCount() > 0 ? LinkClasses(0) : nullptr;
    // The callbacks capture this, which holds because a canvas can be neither copied nor moved.
    m_objects.OnChange = [this](TGraphObject *o, TGraphObjectListAction a) { ObjectListChanged(o, a); };
    m_selectedObjects.OnChange = [this](TGraphObject *o, TGraphObjectListAction a) { SelectedListChanged(o, a); };
    m_draggingObjects.OnChange = [this](TGraphObject *, TGraphObjectListAction) { m_draggingBoundsDirty = true; };
    // Without the owner, a change of the limits would reach neither the scroll range nor the view.
    // Assigning other constraints later keeps this pointer, because the assignment copies only
    // limits and SourceRect.
    m_constraints.m_owner = this;
}

TDiagramGraph::~TDiagramGraph()
{
    // From here on ObjectChanged and EndUpdate return at once. The raised update count keeps
    // repaint requests away from the view, and the raised reading count keeps the permission
    // events from being asked while the objects go.
    m_destroying = true;
    ++m_updateCount;
    ++m_readingCount;
    // The loop ends because each freed object leaves the list. The last is taken anew every round,
    // since freeing one object may take others with it.
    while (TGraphObject *o = m_objects.Last())
        FreeObject(o);
}

// Insertion, removal and reordering in m_objects all pass through here, so code that works on the
// list directly still gets the events, the clean-up of references and the change report.
void TDiagramGraph::ObjectListChanged(TGraphObject *object, TGraphObjectListAction action)
{
    switch (action) {
    case TGraphObjectListAction::glAdded:
        // An object of another canvas is put out again without any event. Its removal must not
        // free it either, which the same owner test under glRemoved sees to.
        if (&object->Owner() != this) {
            m_objects.Remove(object);
            return;
        }
        if (OnObjectInsert)
            OnObjectInsert(*this, object);
        ObjectChanged(object, gcView | gcData | gcBounds);
        break;
    case TGraphObjectListAction::glRemoved:
        if (&object->Owner() != this)
            return;
        if (object == m_dragSource) {
            // Its drag ends as cancelled; the source itself is going and is
            // not put back.
            m_draggingObjects.Remove(object);
            EndDragObject(false);
        }
        // The dragging list, the object under the cursor and the selection must let go of the
        // object before it is freed, or they would keep a dangling pointer. OnObjectRemove runs
        // after that, while the object still exists.
        m_draggingObjects.Remove(object);
        if (object == m_objectAtCursor)
            m_objectAtCursor = nullptr;
        object->SetSelected(false);
        if (OnObjectRemove)
            OnObjectRemove(*this, object);
        ObjectChanged(object, gcView | gcData | gcBounds);
        // Leaving the list means being freed. With osDestroying set, FreeObject is already at work
        // further up the call stack and does the delete itself; without it, the object was merely
        // taken off the list and is freed here.
        if (!object->HasState(osDestroying))
            FreeObject(object);
        break;
    // A move changes only the stacking order, so the picture and the data change but the bounds do
    // not.
    case TGraphObjectListAction::glMoved:
        ObjectChanged(object, gcView | gcData);
        break;
    }
}

void TDiagramGraph::SelectedListChanged(TGraphObject *object, TGraphObjectListAction action)
{
    m_selectionBoundsDirty = true;
    if (action == TGraphObjectListAction::glAdded && !object->Selected()) {
        // Only an object's own Selected puts it into the selection.
        m_selectedObjects.Remove(object);
        return;
    }
    // Raised for selecting and deselecting alike; a handler tells them apart by the object's
    // Selected. A mere reordering of the selection is not reported.
    if (action != TGraphObjectListAction::glMoved)
        DoObjectSelect(object);
}

// osDestroying is set before BeginDestroy, so a nested call for the same object, such as the one
// from ObjectListChanged, returns at the guard and the object is deleted once.
void TDiagramGraph::FreeObject(TGraphObject *object)
{
    if (!object || object->HasState(osDestroying))
        return;
    object->m_states |= osDestroying;
    // Must come before the delete: here the derived class is still whole, while in the base
    // destructor virtual calls would no longer reach it.
    object->BeginDestroy();
    delete object;
}

// The new object is in no list yet and belongs to the caller until FinishCreation adds it. A null
// class, or one without a create function, throws EGraphInvalidOperation.
TGraphObject *TDiagramGraph::CreateObject(const TGraphObjectClass *cls) const
{
    if (!cls || !cls->create)
        throw EGraphInvalidOperation();
    return cls->create(const_cast<TDiagramGraph &>(*this));
}

// The order matters: the object has its ID before OnObjectInitInstance sees it, and it is
// initialised and no longer osCreating before Add raises OnObjectInsert. From Add on the canvas
// owns it.
void TDiagramGraph::FinishCreation(TGraphObject *object)
{
    object->m_id = GetUniqueID(object);
    if (OnObjectInitInstance)
        OnObjectInitInstance(*this, object);
    object->m_states &= ~osCreating;
    object->Initialize();
    m_objects.Add(object);
}

// Only std::exception and its descendants become a null result; anything else thrown passes on to
// the caller.
TGraphNode *TDiagramGraph::InsertNode(const GraphRect &bounds, const TGraphObjectClass *nodeClass)
{
    try {
        return TGraphNode::CreateNew(*this, bounds, nodeClass);
    } catch (const std::exception &) {
        return nullptr;
    }
}

// Both ends are required here. The overloads below take points for an open target end, or for both
// ends.
TGraphLink *TDiagramGraph::InsertLink(TGraphObject *source, TGraphObject *target, const TGraphObjectClass *linkClass)
{
    if (!source || !target)
        return nullptr;
    return InsertLinkImpl(source, {}, target, linkClass);
}

TGraphLink *TDiagramGraph::InsertLink(TGraphObject *source, const QVector<QPoint> &points, const TGraphObjectClass *linkClass)
{
    if (!source)
        return nullptr;
    return InsertLinkImpl(source, points, nullptr, linkClass);
}

TGraphLink *TDiagramGraph::InsertLink(const QVector<QPoint> &points, const TGraphObjectClass *linkClass)
{
    return InsertLinkImpl(nullptr, points, nullptr, linkClass);
}

TGraphLink *TDiagramGraph::InsertLinkImpl(TGraphObject *source, const QVector<QPoint> &points, TGraphObject *target,
                                          const TGraphObjectClass *linkClass)
{
    try {
        return TGraphLink::CreateNew(*this, source, points, target, linkClass);
    } catch (const std::exception &) {
        return nullptr;
    }
}

// Searching from the back makes the last of equal IDs win, as it does in the index used while
// records are read, so both ways give the same object.
TGraphObject *TDiagramGraph::FindObjectByID(quint32 id) const
{
    if (m_idIndex) {
        const auto it = m_idIndex->find(id);
        return it == m_idIndex->end() ? nullptr : it->second;
    }
    for (int i = m_objects.Count() - 1; i >= 0; --i)
        if (m_objects.Items()[std::size_t(i)]->ID() == id)
            return m_objects.Items()[std::size_t(i)];
    return nullptr;
}

// Starts at the object's own ID, or at the object count plus one when it has none, and steps up
// until no other object uses the number. With IDs 1, 2 and 4 in the list, a new object tries 4,
// finds it taken and gets 5. Zero means no ID and is never returned, even if the counter wraps
// around.
quint32 TDiagramGraph::GetUniqueID(const TGraphObject *object) const
{
    quint32 candidate = object->ID() ? object->ID() : quint32(m_objects.Count() + 1);
    const auto &items = m_objects.Items();
    for (;;) {
        bool taken = false;
        // The object itself is left out of the comparison, so one already in the list can keep its
        // own ID.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (*it != object && (*it)->ID() == candidate) {
                taken = true;
                break;
            }
        if (!taken && candidate != 0)
            return candidate;
        ++candidate;
    }
}

// An empty list or a missing callback returns before the bracket opens, so nothing is raised. An
// exception from the callback closes the bracket and then goes on to the caller.
void TDiagramGraph::ForEachObject(const std::function<bool(TGraphObject *, int)> &callback, int tag, bool selectedOnly)
{
    TGraphObjectList &list = selectedOnly ? m_selectedObjects : m_objects;
    if (list.IsEmpty() || !callback)
        return;
    BeginUpdate();
    try {
        for (TGraphObject *o = list.First(); o; o = list.Next()) {
            // The walk's position lives in the list itself, so it is pushed around the callback,
            // which may walk the same list. Pop must match only a Push that succeeded.
            const bool pushed = list.Push();
            bool goOn = false;
            try {
                goOn = callback(o, tag);
            } catch (...) {
                if (pushed)
                    list.Pop();
                throw;
            }
            if (pushed)
                list.Pop();
            if (!goOn)
                break;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

int TDiagramGraph::SelectedObjectsCount(const TGraphObjectClass *cls) const
{
    if (!cls)
        return m_selectedObjects.Count();
    // Objects of derived classes count as well.
    return int(std::count_if(m_selectedObjects.begin(), m_selectedObjects.end(),
                             [cls](const TGraphObject *o) { return o->Class().InheritsFrom(cls); }));
}

void TDiagramGraph::Clear()
{
    BeginUpdate();
    // Clearing counts as reading, so permission events such as OnCanRemoveObject cannot object to
    // it.
    ++m_readingCount;
    const bool hadObjects = !m_objects.IsEmpty();
    while (TGraphObject *o = m_objects.Last())
        FreeObject(o);
    m_objects.SetCapacity(0);
    // Overwrites the pcEdited that the removals left behind. EndUpdate then raises OnGraphChange
    // with Modified false, or raises nothing from this call if the canvas was already empty.
    m_pendingChange = hadObjects ? pcLoaded : pcNone;
    m_modified = false;
    SetCommandMode(2);
    m_hbar.SetPosition(0);
    m_vbar.SetPosition(0);
    --m_readingCount;
    EndUpdate();
}

// Goes through each object's own SetSelected, because SelectedListChanged treats the object's flag
// as the authority. Each call takes the object off the list, which ends the loop.
void TDiagramGraph::ClearSelection()
{
    while (TGraphObject *o = m_selectedObjects.Last())
        o->SetSelected(false);
}

void TDiagramGraph::BeginUpdate()
{
    // Only the outermost bracket starts a fresh record; a nested one adds to what is already
    // collected.
    if (m_updateCount++ == 0) {
        m_pendingChange = pcNone;
        m_pendingRange = false;
        m_pendingRect = GraphRect();
    }
}

// A call without a matching BeginUpdate is ignored. The count is back at zero before the work
// below, so event handlers can open brackets of their own.
void TDiagramGraph::EndUpdate()
{
    if (m_updateCount == 0 || --m_updateCount > 0 || m_destroying)
        return;
    if (m_pendingRange) {
        MarkBoundsDirty();
        CalcAutoRange();
    }
    if (!m_pendingRect.IsEmpty() && m_view)
        m_view->InvalidateGraphRect(m_pendingRect);
    if (m_pendingChange != pcNone) {
        // An edit sets Modified and a load clears it, and either way this happens before
        // OnGraphChange, so the handler reads the final value.
        m_modified = m_pendingChange == pcEdited;
        m_pendingChange = pcNone;
        DoGraphChange();
    }
}

// gcBounds leads to a new scroll range, gcData to Modified and OnGraphChange, gcView to a repaint.
// Inside a bracket the first two are only noted, and the repaint is merged by InvalidateRect.
void TDiagramGraph::ObjectChanged(TGraphObject *object, GraphChangeFlags flags)
{
    if (m_destroying)
        return;
    if (m_updateCount > 0) {
        // A drag's changes come out once, when it ends.
        if ((flags & gcData) && m_dragSource)
            m_dragModified = true;
        else if ((flags & gcData) && m_commandMode != 3 && m_commandMode != 4)
            m_pendingChange = pcEdited;
        if (flags & gcBounds)
            m_pendingRange = true;
    } else {
        if (flags & gcBounds) {
            MarkBoundsDirty();
            CalcAutoRange();
        }
        if (flags & gcData) {
            if (m_dragSource) {
                m_dragModified = true;
            } else {
                m_modified = true;
                DoGraphChange();
            }
        }
    }
    if (flags & gcView)
        object->Invalidate();
}

void TDiagramGraph::SetObjectAtCursor(TGraphObject *object)
{
    if (object == m_objectAtCursor)
        return;
    TGraphObject *old = m_objectAtCursor;
    // Set before either event is raised, so both handlers already see the new object as
    // ObjectAtCursor.
    m_objectAtCursor = object;
    if (old && OnObjectMouseLeave)
        OnObjectMouseLeave(*this, old);
    if (object && OnObjectMouseEnter)
        OnObjectMouseEnter(*this, object);
}

void TDiagramGraph::SetCommandMode(quint8 mode)
{
    // An unknown mode or the current one changes nothing and raises no event.
    if (mode > 4 || mode == m_commandMode)
        return;
    // A drag of the old mode ends cancelled (an object being inserted is
    // freed), without its own return to edit mode.
    if (m_dragSource) {
        // Tells EndDragObject not to switch to mode 2 by itself, which would interfere with the
        // switch in progress here.
        m_changingMode = true;
        m_dragSource->EndDrag(false);
        m_changingMode = false;
    }
    // A rubber band or a pan grab of the old mode ends with it.
    if (m_rubberBand) {
        SetMarkedAreaShown(GraphRect::Inverted());
        SetRubberBandActive(false);
    }
    m_panning = false;
    m_commandMode = mode;
    // Modes 1 and 2 keep the selection; the others start without one.
    if (mode == 0 || mode == 3 || mode == 4)
        ClearSelection();
    CalcAutoRange();
    if (!m_destroying && OnCommandModeChange)
        OnCommandModeChange(*this);
}

// Objects that do not show are left out, and the result stays a default rectangle when none shows.
GraphRect TDiagramGraph::GetObjectsBounds(const TGraphObjectList &list) const
{
    GraphRect r;
    for (const TGraphObject *o : list)
        if (o->Showing())
            r = r.United(o->VisualRect());
    return r;
}

// Computed only when marked dirty. ObjectChanged marks it at once outside a bracket, but inside
// one the mark waits for EndUpdate, so a bounds change made in the bracket may not show here yet.
GraphRect TDiagramGraph::ObjectsBounds()
{
    if (m_objectsBoundsDirty) {
        m_objectsBounds = GetObjectsBounds(m_objects);
        m_objectsBoundsDirty = false;
    }
    return m_objectsBounds;
}

GraphRect TDiagramGraph::SelectionBounds()
{
    if (m_selectionBoundsDirty) {
        m_selectionBounds = GetObjectsBounds(m_selectedObjects);
        m_selectionBoundsDirty = false;
    }
    return m_selectionBounds;
}

GraphRect TDiagramGraph::DraggingBounds()
{
    if (m_draggingBoundsDirty) {
        m_draggingBounds = GetObjectsBounds(m_draggingObjects);
        m_draggingBoundsDirty = false;
    }
    return m_draggingBounds;
}

// Refuses a null object or one of another canvas. Grabbing an unselected object makes it the whole
// selection, and the grabbed object is put first in the dragging list.
bool TDiagramGraph::BeginDragObject(TGraphObject *object, QPoint point, unsigned hitTestCode)
{
    if (!object || &object->Owner() != this)
        return false;
    m_dragState.clear();
    m_dragSource = object;
    m_dragCode = hitTestCode;
    m_dragStart = m_dragCurrent = point;
    if (!object->Selected()) {
        ClearSelection();
        object->SetSelected(true);
    }
    m_draggingObjects.Clear();
    m_draggingObjects.Add(object);
    // An object being inserted has no earlier state to restore and no followers, so no state is
    // saved and OnObjectBeginDrag is not raised. The drag counts as a modification from the start,
    // so that an accepted insertion reports an edit.
    if (m_commandMode == 3 || m_commandMode == 4) {
        m_dragModified = true;
        return true;
    }
    m_dragModified = false;
    // Walks a copy, because BeginFollowDrag runs object code that could change the selection. An
    // object joins only if it agrees to follow.
    for (TGraphObject *o : std::vector<TGraphObject *>(m_selectedObjects.Items()))
        if (o->ID() != object->ID() && o->BeginFollowDrag(hitTestCode))
            m_draggingObjects.Add(o);
    // Saved once the followers are known and before the drag moves anything, so a cancel can put
    // all of them back.
    m_dragState = WriteObjectsByID(m_draggingObjects);
    if (OnObjectBeginDrag)
        OnObjectBeginDrag(*this, object, hitTestCode);
    return true;
}

// Does nothing when no drag is running. A cancelled insertion frees the object, any other cancel
// restores the saved state, and only a drag that modified something and was accepted ends in
// OnGraphChange.
void TDiagramGraph::EndDragObject(bool accept)
{
    TGraphObject *source = m_dragSource;
    if (!source)
        return;
    // Noted now, because SetCommandMode below may already have left the insert mode.
    const bool inserting = m_commandMode == 3 || m_commandMode == 4;
    // Cleared first, so that a nested call returns at once and changes reported from here on are
    // no longer taken for part of the drag.
    m_dragSource = nullptr;
    // Ended by the canvas (a cancel) rather than by the source itself.
    if (source->HasState(osDragging)) {
        source->m_states &= ~osDragging;
        source->Changed(gcView);
    }
    for (TGraphObject *o : std::vector<TGraphObject *>(m_draggingObjects.Items()))
        if (o != source)
            o->EndFollowDrag();
    m_draggingObjects.Clear();
    if (!accept) {
        m_dragModified = false;
        if (inserting) {
            // Unless it is already leaving the list (its removal ended the drag).
            // Unmade in the insert mode: no edit of the drawing.
            if (m_objects.Contains(source)) {
                // The bracket matters: only inside one does ObjectChanged skip the edit mark in
                // modes 3 and 4. Without it the freed object would set Modified.
                BeginUpdate();
                FreeObject(source);
                EndUpdate();
            }
            source = nullptr;
        } else if (!m_dragState.isEmpty()) {
            // Putting the saved state back is no edit of the drawing.
            const bool modified = m_modified;
            BeginUpdate();
            ReadObjectsByID(m_dragState);
            // Drops the change that the restore has just recorded, so EndUpdate repaints but
            // raises no OnGraphChange.
            m_pendingChange = pcNone;
            EndUpdate();
            m_modified = modified;
        }
    }
    m_dragState.clear();
    if (inserting) {
        if (!m_changingMode)
            SetCommandMode(2);
    }
    else if (OnObjectEndDrag)
        OnObjectEndDrag(*this, source, m_dragCode, !accept);
    if (m_dragModified) {
        m_dragModified = false;
        // Inside a bracket it joins the bracket's one change.
        if (m_updateCount > 0) {
            m_pendingChange = pcEdited;
        } else {
            m_modified = true;
            DoGraphChange();
        }
    }
}

// The old object's properties travel through a stream written in memory and read by the new one.
// Until that succeeds the canvas is untouched: on an exception made frees the new object, and the
// source stays in its lists without osConverting.
TGraphObject *TDiagramGraph::ReplaceObjectClass(TGraphObject *source, const TGraphObjectClass *newClass)
{
    std::unique_ptr<TGraphObject> made(CreateObject(newClass));
    TGraphObject *object = made.get();
    source->m_states |= osConverting;
    object->m_states |= osConverting;
    try {
        QByteArray bytes;
        GraphByteWriter w(bytes);
        source->SaveToStream(w);
        GraphByteReader r(bytes);
        object->LoadFromStream(r);
    } catch (...) {
        source->m_states &= ~osConverting;
        throw;
    }
    // From here the lists take over ownership, so the smart pointer must let go.
    made.release();
    // The ID and the link lists are taken over, so whatever refers to the source by number or by
    // link finds the new object in its place.
    object->m_id = source->m_id;
    object->m_dependents.Assign(source->m_dependents);
    object->m_linkInputs.Assign(source->m_linkInputs);
    object->m_linkOutputs.Assign(source->m_linkOutputs);
    object->m_selected = source->m_selected;
    m_objects.Replace(source, object);
    m_selectedObjects.Replace(source, object);
    m_draggingObjects.Replace(source, object);
    if (m_dragSource == source)
        m_dragSource = object;
    if (m_objectAtCursor == source)
        m_objectAtCursor = object;
    // Other objects may hold pointers to the source, for instance as a link's end. They must all
    // be redirected before the source is deleted.
    for (int i = m_objects.Count() - 1; i >= 0; --i)
        m_objects.Items()[std::size_t(i)]->ReplaceObject(source, object);
    object->m_states &= ~(osConverting | osCreating);
    object->Initialize();
    object->Changed(gcView | gcData | gcBounds);
    // The source goes without touching the lists it was replaced in.
    source->m_states |= osDestroying;
    // Deleted directly and not through FreeObject, so BeginDestroy does not run and the links now
    // held by the new object are not undone.
    delete source;
    return object;
}

// ---- canvas properties ----------------------------------------------------------

void TDiagramGraph::ViewChanged()
{
    Invalidate();
}

void TDiagramGraph::SetColor(TColor c)
{
    if (c != m_color) {
        m_color = c;
        ViewChanged();
    }
}

// Only objects can turn the new font into a repaint or new bounds, so each is asked to follow it.
// The bracket makes one update of that, and the copied list guards the walk against changes.
void TDiagramGraph::SetFont(const TGraphFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    BeginUpdate();
    for (TGraphObject *o : std::vector<TGraphObject *>(m_objects.Items()))
        o->SyncFontToParent();
    EndUpdate();
}

void TDiagramGraph::SetDrawOrder(TGraphDrawOrder order)
{
    if (order != m_drawOrder) {
        m_drawOrder = order;
        ViewChanged();
    }
}

void TDiagramGraph::SetFixedScrollBars(bool v)
{
    if (v != m_fixedScrollBars) {
        m_fixedScrollBars = v;
        CalcAutoRange();
        ViewChanged();
    }
}

void TGraphConstraints::SetBounds(int minLeft, int minTop, int maxRight, int maxBottom)
{
    if (minLeft == MinLeft && minTop == MinTop && maxRight == MaxRight && maxBottom == MaxBottom)
        return;
    MinLeft = minLeft;
    MinTop = minTop;
    MaxRight = maxRight;
    MaxBottom = maxBottom;
    DoChange();
}

void TGraphConstraints::DoChange()
{
    // Constraints that stand alone, such as a copy, have no owner and only run their own callback.
    if (m_owner)
        m_owner->ConstraintsChanged();
    if (OnChange)
        OnChange(*this);
}

void TDiagramGraph::ConstraintsChanged()
{
    CalcAutoRange();
    ViewChanged();
}

void TDiagramGraph::SetGridColor(TColor c)
{
    if (c != m_gridColor) {
        m_gridColor = c;
        // While the grid is hidden its colour has no effect on the picture, so the repaint is
        // saved. SetGridSize does the same.
        if (m_showGrid)
            ViewChanged();
    }
}

void TDiagramGraph::SetGridSize(int size)
{
    // A size outside the range is dropped rather than limited: 3 or 129 leaves the old size in
    // place.
    if (size < 4 || size > 128 || size == m_gridSize)
        return;
    m_gridSize = size;
    if (m_showGrid)
        ViewChanged();
}

void TDiagramGraph::SetHideSelection(bool v)
{
    if (v != m_hideSelection) {
        m_hideSelection = v;
        if (!m_selectedObjects.IsEmpty())
            ViewChanged();
    }
}

void TDiagramGraph::SetLockNodes(bool v)
{
    if (v != m_lockNodes) {
        m_lockNodes = v;
        ViewChanged();
    }
}

void TDiagramGraph::SetMarkerColor(TColor c)
{
    if (c != m_markerColor) {
        m_markerColor = c;
        if (!m_selectedObjects.IsEmpty())
            ViewChanged();
    }
}

void TDiagramGraph::SetShowGrid(bool v)
{
    if (v != m_showGrid) {
        m_showGrid = v;
        ViewChanged();
    }
}

void TDiagramGraph::SetShowHiddenObjects(bool v)
{
    if (v != m_showHiddenObjects) {
        m_showHiddenObjects = v;
        // The cached bounds count only objects that show, so they are dropped before the scroll
        // range is worked out from them.
        MarkBoundsDirty();
        CalcAutoRange();
        ViewChanged();
    }
}

void TDiagramGraph::SetTransparent(bool v)
{
    if (v != m_transparent) {
        m_transparent = v;
        ViewChanged();
    }
}

void TDiagramGraph::SetZoom(int zoom)
{
    // Limited before the comparison: 3 becomes 5, and if the zoom is already 5 nothing is
    // repainted and no event is raised.
    zoom = std::clamp(zoom, 5, 36863);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    CalcAutoRange();
    ViewChanged();
    if (OnZoomChange)
        OnZoomChange(*this);
}

void TDiagramGraph::InvalidateRect(const GraphRect &rect)
{
    // The recorded rectangle is widened by one unit on each side before it joins the union that
    // EndUpdate passes on.
    if (m_updateCount > 0)
        m_pendingRect = m_pendingRect.United(rect.Inflated(1));
    else if (m_view)
        m_view->InvalidateGraphRect(rect);
}

void TDiagramGraph::Invalidate()
{
    // Stands for the whole plane. The limits are halved so that the width, 2 × 1073741823 =
    // 2147483646, still fits in an int.
    if (m_updateCount > 0)
        m_pendingRect = m_pendingRect.United({-INT_MAX / 2, -INT_MAX / 2, INT_MAX / 2, INT_MAX / 2});
    else if (m_view)
        m_view->InvalidateAll();
}

// ---- event raisers --------------------------------------------------------------

void TDiagramGraph::DoObjectChange(TGraphObject *object)
{
    if (OnObjectChange)
        OnObjectChange(*this, object);
}

void TDiagramGraph::DoObjectBeforeDraw(TGraphObject *object, GraphSurface &surface)
{
    if (OnObjectBeforeDraw)
        OnObjectBeforeDraw(*this, object, surface);
}

void TDiagramGraph::DoObjectAfterDraw(TGraphObject *object, GraphSurface &surface)
{
    if (OnObjectAfterDraw)
        OnObjectAfterDraw(*this, object, surface);
}

void TDiagramGraph::DoObjectSelect(TGraphObject *object)
{
    if (OnObjectSelect)
        OnObjectSelect(*this, object);
}

void TDiagramGraph::DoObjectHook(TGraphObject *object, TGraphLink *link, int index)
{
    if (OnObjectHook)
        OnObjectHook(*this, object, link, index);
}

void TDiagramGraph::DoObjectUnhook(TGraphObject *object, TGraphLink *link, int index)
{
    if (OnObjectUnhook)
        OnObjectUnhook(*this, object, link, index);
}

void TDiagramGraph::DoObjectRead(TGraphObject *object, const QByteArray &data)
{
    if (OnObjectRead)
        OnObjectRead(*this, object, data);
}

void TDiagramGraph::DoObjectWrite(TGraphObject *object, QByteArray &data) const
{
    // The event takes a canvas that can be changed, while writing is a const operation; hence the
    // cast.
    if (OnObjectWrite)
        OnObjectWrite(const_cast<TDiagramGraph &>(*this), object, data);
}

// The handler may turn the proposed answer either way. While reading it is not asked, so the
// proposed answer stands.
bool TDiagramGraph::DoCanHookLink(TGraphObject *object, TGraphLink *link, int index, bool allowed)
{
    if (OnCanHookLink && m_readingCount == 0)
        OnCanHookLink(*this, object, link, index, allowed);
    return allowed;
}

bool TDiagramGraph::DoCanLinkObjects(TGraphLink *link, TGraphObject *source, TGraphObject *target, bool allowed)
{
    if (OnCanLinkObjects && m_readingCount == 0)
        OnCanLinkObjects(*this, link, source, target, allowed);
    return allowed;
}

void TDiagramGraph::DoCanMoveResizeNode(TGraphNode *node, int &left, int &top, int &width, int &height, bool &canMove,
                                        bool &canResize)
{
    // The handler works on the caller's own variables, so it can correct the position and size as
    // well as refuse them.
    if (OnCanMoveResizeNode && m_readingCount == 0)
        OnCanMoveResizeNode(*this, node, left, top, width, height, canMove, canResize);
}

bool TDiagramGraph::DoCanRemoveObject(TGraphObject *object)
{
    // Removal is allowed unless a handler refuses it.
    bool allowed = true;
    if (OnCanRemoveObject && m_readingCount == 0)
        OnCanRemoveObject(*this, object, allowed);
    return allowed;
}

void TDiagramGraph::DoNodeMoveResize(TGraphNode *node)
{
    if (OnNodeMoveResize)
        OnNodeMoveResize(*this, node);
}

// Does not touch Modified itself; callers set it beforehand so that the handler sees the right
// value.
void TDiagramGraph::DoGraphChange()
{
    if (OnGraphChange)
        OnGraphChange(*this);
}

// Returns the kept entry for an equal font, or makes and keeps a new one. The shared pointer keeps
// a font alive for its users even after it has been dropped from the store.
std::shared_ptr<const CaptionFont> TDiagramGraph::CaptionFontOf(const TGraphFont &font) const
{
    for (const auto &[stored, kept] : m_captionFonts)
        if (stored == font)
            return kept;
    const QFont qfont = GraphQFont(font);
    auto made = std::make_shared<const CaptionFont>(CaptionFont{qfont, FontTextMeasure(qfont), GraphEllipsis(qfont)});
    // At eight entries the one made longest ago goes. A hit does not move an entry, so this is the
    // order of making, not of last use.
    if (m_captionFonts.size() >= 8)
        m_captionFonts.erase(m_captionFonts.begin());
    m_captionFonts.emplace_back(font, made);
    return made;
}
