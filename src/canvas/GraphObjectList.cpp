/*
 * Keeps an ordered list of object pointers and a walk over it that stays valid when entries are
 * deleted on the way. Adding goes through Insert and removal through Delete, so index checks,
 * cursor correction and change reports sit in one place. A walk starts with First and goes on with
 * Next; Push and Pop bracket a nested walk over the same list.
 */
#include "canvas/GraphObjectList.h"

#include "canvas/GraphTypes.h"

TGraphObject *TGraphObjectList::Items(int index) const
{
    CheckIndex(index, Count() - 1);
    return m_items[std::size_t(index)];
}

void TGraphObjectList::CheckIndex(int index, int limit) const
{
    if (index < 0 || index > limit)
        throw EGraphListError(GraphMessage(8807, "Index out of range (%1)").arg(index));
}

void TGraphObjectList::Notify(TGraphObject *object, TGraphObjectListAction action)
{
    // A null entry can be stored, but its changes are not reported.
    if (object && OnChange)
        OnChange(object, action);
}

void TGraphObjectList::Grow()
{
    // A drawing holds tens of objects: grow by 16 while small, then by 8.
    if (Count() >= m_capacity)
        m_capacity += m_capacity < 64 ? 16 : 8;
}

void TGraphObjectList::SetCapacity(int capacity)
{
    if (capacity < 0)
        capacity = 0;
    // Dropping the surplus through Delete reports the removed objects and corrects the cursors;
    // Clear relies on this.
    while (Count() > capacity)
        Delete(Count() - 1);
    m_capacity = capacity;
    m_items.reserve(std::size_t(capacity));
}

int TGraphObjectList::IndexOf(const TGraphObject *object) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (m_items[std::size_t(i)] == object)
            return i;
    return -1;
}

int TGraphObjectList::Add(TGraphObject *object)
{
    const int index = Count();
    Insert(index, object);
    return index;
}

void TGraphObjectList::Insert(int index, TGraphObject *object)
{
    // Count itself is a valid position here and appends.
    CheckIndex(index, Count());
    Grow();
    m_items.insert(m_items.begin() + index, object);
    Notify(object, TGraphObjectListAction::glAdded);
}

void TGraphObjectList::Delete(int index)
{
    CheckIndex(index, Count() - 1);
    TGraphObject *object = m_items[std::size_t(index)];
    m_items.erase(m_items.begin() + index);
    // Enumeration continues with the entry that followed the deleted one.
    auto adjust = [index](Cursor &c) {
        // With an active cursor at 2, deleting entry 2 moves it to 1, so Next steps to 2 again,
        // where the old entry 3 now stands.
        if (index < c.index || (index == c.index && c.active))
            --c.index;
    };
    adjust(m_cursor);
    for (Cursor &c : m_saved)
        adjust(c);
    // Reported last, so that the handler sees the list and the cursors already in step.
    Notify(object, TGraphObjectListAction::glRemoved);
}

int TGraphObjectList::Remove(TGraphObject *object)
{
    // With duplicates the last one goes: in A, B, A, removing A deletes index 2.
    const int index = IndexOf(object);
    if (index >= 0)
        Delete(index);
    return index;
}

void TGraphObjectList::Move(int from, int to)
{
    CheckIndex(from, Count() - 1);
    CheckIndex(to, Count() - 1);
    if (from == to)
        return;
    TGraphObject *object = m_items[std::size_t(from)];
    m_items.erase(m_items.begin() + from);
    // The target is the final index, counted after the removal: moving 0 to 2 in A, B, C, D gives
    // B, C, A, D.
    m_items.insert(m_items.begin() + to, object);
    Notify(object, TGraphObjectListAction::glMoved);
}

bool TGraphObjectList::Replace(TGraphObject *oldObject, TGraphObject *newObject)
{
    const int index = IndexOf(oldObject);
    if (index < 0)
        return false;
    m_items[std::size_t(index)] = newObject;
    return true;
}

void TGraphObjectList::Assign(const TGraphObjectList &other)
{
    Clear();
    SetCapacity(other.Count());
    for (TGraphObject *o : other.m_items)
        Add(o);
}

TGraphObject *TGraphObjectList::First()
{
    m_cursor.index = 0;
    // Set for an empty list too, so that Next then returns null instead of throwing.
    m_cursor.started = true;
    m_cursor.active = !m_items.empty();
    return m_cursor.active ? m_items.front() : nullptr;
}

TGraphObject *TGraphObjectList::Next()
{
    if (!m_cursor.started)
        throw EGraphListError(GraphMessage(8808, "List enumeration is not initialized"));
    if (!m_cursor.active)
        return nullptr;
    ++m_cursor.index;
    if (m_cursor.index >= Count()) {
        m_cursor.active = false;
        return nullptr;
    }
    return m_items[std::size_t(m_cursor.index)];
}

bool TGraphObjectList::Push()
{
    // Nothing is saved on false, so the caller must then skip Pop, which would otherwise restore
    // an outer walk's cursor.
    if (!m_cursor.active)
        return false;
    m_saved.push_back(m_cursor);
    return true;
}

void TGraphObjectList::Pop()
{
    if (m_saved.empty())
        return;
    m_cursor = m_saved.back();
    m_saved.pop_back();
}
