#pragma once
// An ordered list of object references with an enumeration cursor that
// survives deletions, so that a callback may delete objects, or enumerate the
// same list again, while the list is being walked. The list does not own its
// objects; whoever handles OnChange decides what an added or removed object
// means.
#include <functional>
#include <vector>

class TGraphObject;

enum class TGraphObjectListAction { glAdded, glRemoved, glMoved };

class TGraphObjectList
{
public:
    using ChangeHandler = std::function<void(TGraphObject *, TGraphObjectListAction)>;

    TGraphObjectList() = default;
    TGraphObjectList(const TGraphObjectList &) = delete;
    TGraphObjectList &operator=(const TGraphObjectList &) = delete;

    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    // Raises EGraphListError "Index out of range (%d)" outside 0 .. Count - 1.
    TGraphObject *Items(int index) const;
    TGraphObject *operator[](int index) const { return Items(index); }
    TGraphObject *Last() const { return m_items.empty() ? nullptr : m_items.back(); }

    int Capacity() const { return m_capacity; }
    // Grows in small steps; below Count, entries are deleted from the end first.
    void SetCapacity(int capacity);

    int IndexOf(const TGraphObject *object) const; // searched from the end
    bool Contains(const TGraphObject *object) const { return IndexOf(object) >= 0; }
    int Add(TGraphObject *object);
    void Insert(int index, TGraphObject *object);
    void Delete(int index);
    int Remove(TGraphObject *object); // index it had, or -1
    void Move(int from, int to);
    // Overwrites Old's entry in place without any report; false when absent.
    bool Replace(TGraphObject *oldObject, TGraphObject *newObject);
    void Clear() { SetCapacity(0); }
    void Assign(const TGraphObjectList &other);

    // Enumeration: First starts the cursor, Next advances it (nothing past
    // the end). Push saves an active cursor, Pop restores the last saved one.
    TGraphObject *First();
    TGraphObject *Next();
    bool Push();
    void Pop();

    // Snapshot for plain loops that do not change the list.
    const std::vector<TGraphObject *> &Items() const { return m_items; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    ChangeHandler OnChange;

private:
    struct Cursor
    {
        int index = -1;
        bool active = false;
        // Deleting the first entry while it is being visited takes the
        // index below 0: the enumeration still goes on from entry 0.
        bool started = false;
    };
    void Notify(TGraphObject *object, TGraphObjectListAction action);
    void Grow();
    void CheckIndex(int index, int limit) const;

    std::vector<TGraphObject *> m_items;
    int m_capacity = 0;
    Cursor m_cursor;
    std::vector<Cursor> m_saved;
};
