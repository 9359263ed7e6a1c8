#pragma once
// The abstract base of every object on a diagram canvas: the stored
// properties common to nodes and links, identity, selection, z-order, the
// dependency lists that tie links to what they are hooked to, and the change
// protocol by which an object tells its canvas what changed.
#include "canvas/GraphObjectList.h"
#include "canvas/GraphTypes.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class TDiagramGraph;
class TGraphObject;
class GraphByteReader;
class GraphByteWriter;
struct GraphEntry;

// A class reference: what the canvas needs to make an object of a class that
// it knows only by reference or by name.
struct TGraphObjectClass
{
    const char *name;
    bool isLink;
    const TGraphObjectClass *parent;
    TGraphObject *(*create)(TDiagramGraph &owner); // nullptr for abstract classes

    bool InheritsFrom(const TGraphObjectClass *other) const;
};

#define LUMORA_GRAPH_CLASS                                                                \
public:                                                                                   \
    static const TGraphObjectClass &StaticClass();                                        \
    const TGraphObjectClass &Class() const override { return StaticClass(); }             \
                                                                                          \
private:

enum GraphObjectState : unsigned {
    osCreating = 0x001,
    osDestroying = 0x002,
    osLoading = 0x004, // created from a stream
    osReading = 0x008,
    osWriting = 0x010,
    osUpdating = 0x020,
    osDragging = 0x040,
    osHolding = 0x080,
    osConverting = 0x100, // being replaced, or the replacement
};

enum class GraphDependencyAction { Changed, Removed };

class TGraphObject
{
public:
    static const TGraphObjectClass &StaticClass();
    virtual const TGraphObjectClass &Class() const = 0;
    bool IsLink() const { return Class().isLink; }
    bool IsNode() const { return !Class().isLink; }

    virtual ~TGraphObject();
    TGraphObject(const TGraphObject &) = delete;
    TGraphObject &operator=(const TGraphObject &) = delete;

    TDiagramGraph &Owner() const { return m_owner; }
    quint32 ID() const { return m_id; }

    // Stored properties. Each setter does nothing for an unchanged value.
    const QString &Text() const { return m_text; }
    void SetText(const QString &text);
    const QString &Hint() const { return m_hint; }
    void SetHint(const QString &hint);
    const TGraphBrush &Brush() const { return m_brush; }
    void SetBrush(const TGraphBrush &brush);
    const TGraphPen &Pen() const { return m_pen; }
    void SetPen(const TGraphPen &pen);
    const TGraphFont &Font() const { return m_font; }
    void SetFont(const TGraphFont &font); // the object stops following the canvas's font
    bool ParentFont() const { return m_parentFont; }
    void SetParentFont(bool value);
    TGraphObjectOptions Options() const { return m_options; }
    void SetOptions(TGraphObjectOptions options);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    qint32 Tag() const { return m_tag; }
    void SetTag(qint32 tag) { m_tag = tag; }
    bool HasCustomData() const { return m_hasCustomData; }
    void SetHasCustomData(bool value);
    // Custom data read from a stream is kept and written back when no
    // OnObjectWrite handler supplies other bytes.
    const QByteArray &CustomData() const { return m_customData; }
    void SetCustomData(const QByteArray &data) { m_customData = data; }

    // Run-time state.
    bool Selected() const { return m_selected; }
    void SetSelected(bool selected);
    int ZOrder() const;
    void SetZOrder(int index); // below 0 or past the end: on top
    void BringToFront() { SetZOrder(-1); }
    void SendToBack() { SetZOrder(0); }
    bool Showing() const; // visible, or the canvas shows hidden objects
    const TGraphObjectList &Dependents() const { return m_dependents; }
    const TGraphObjectList &LinkInputs() const { return m_linkInputs; }
    const TGraphObjectList &LinkOutputs() const { return m_linkOutputs; }
    const GraphRect &VisualRect() const { return m_visualRect; }
    GraphRect SelectedVisualRect() const;
    unsigned States() const { return m_states; }
    bool HasState(unsigned s) const { return (m_states & s) != 0; }
    bool IsUpdateLocked() const;
    bool IsLocked() const;
    int MarkerMargin() const;

    void BeginUpdate();
    void EndUpdate();
    // The one path by which an object tells its canvas that it changed.
    void Changed(GraphChangeFlags flags);
    void Invalidate();

    // Asks OnCanRemoveObject and frees the object when allowed.
    bool Delete();
    bool CanDelete();
    // A new object of another class of the same kind takes this one's place
    // (same ID, index, selection and hooks); this one is freed.
    TGraphObject *ConvertTo(const TGraphObjectClass *newClass);
    // Copies the stored look and options (not Tag, HasCustomData or ID).
    virtual void Assign(const TGraphObject &source);

    // Geometry, given by the node shapes and by links.
    virtual QPoint GetCenter() const = 0;
    virtual GraphRect GetBoundsRect() const = 0;
    virtual void SetBoundsRect(const GraphRect &rect) = 0;
    virtual void MoveBy(int dx, int dy) = 0;
    // Where a link coming from the reference point meets this object.
    virtual QPoint LinkAttachPoint(QPoint reference) const = 0;

    // Whether a selected object joins the drag of another with this
    // hit-test code; one that joins is marked dragging.
    bool BeginFollowDrag(unsigned hitTestCode);
    void EndFollowDrag();

    // The object's component stream (signature, wrapper, property entries).
    void SaveToStream(GraphByteWriter &writer) const;
    // Reads a component stream into the object and takes its ID.
    void LoadFromStream(GraphByteReader &reader);

protected:
    explicit TGraphObject(TDiagramGraph &owner);

    virtual void Initialize();
    virtual void Loaded();
    virtual void LookupDependencies() {}
    virtual void UpdateDependencies() {}
    virtual void DependencyChanged(TGraphObject * /*object*/, GraphDependencyAction /*action*/) {}
    virtual void ReplaceID(quint32 oldID, quint32 newID);
    // References to other objects by ID (a link's ends) follow a renumbering.
    virtual void ReplaceReferenceID(quint32 /*oldID*/, quint32 /*newID*/) {}
    virtual void ReplaceObject(TGraphObject *oldObject, TGraphObject *newObject);
    void NotifyDependents(GraphDependencyAction action);
    virtual GraphRect QueryVisualRect() const = 0;
    // The hit-test codes with which the object follows another's drag.
    virtual unsigned FollowDragCodes() const = 0;
    virtual void SyncFontToParent();
    // Run before the object is freed: it leaves the canvas's list and
    // releases whatever is hooked to it.
    virtual void BeginDestroy();

    // Stream: published entries (ancestors first), then defined ones.
    virtual void WritePublished(GraphByteWriter &w) const;
    virtual void WriteDefined(GraphByteWriter &w) const;
    // Applies one entry; false for a name the class does not know.
    virtual bool ReadEntry(const GraphEntry &entry);

    void AddDependent(TGraphObjectList &list, TGraphObject *link);
    void RemoveDependent(TGraphObjectList &list, TGraphObject *link);
    void OffsetVisualRect(int dx, int dy) { m_visualRect = m_visualRect.Offset(dx, dy); }

    GraphChangeFlags m_recomputeMask = gcBounds;

private:
    friend class TDiagramGraph;
    friend class TGraphLink;
    void ApplyEntries(const std::vector<GraphEntry> &entries);

    TDiagramGraph &m_owner;
    quint32 m_id = 0;
    QString m_text;
    QString m_hint;
    TGraphBrush m_brush;
    TGraphPen m_pen;
    TGraphFont m_font;
    bool m_parentFont = true;
    TGraphObjectOptions m_options = AllGraphObjectOptions;
    bool m_visible = true;
    qint32 m_tag = 0;
    bool m_hasCustomData = false;
    QByteArray m_customData;

    bool m_selected = false;
    TGraphObjectList m_dependents;
    TGraphObjectList m_linkInputs;
    TGraphObjectList m_linkOutputs;
    GraphRect m_visualRect;
    unsigned m_states = osCreating;
    int m_updateCount = 0;
    GraphChangeFlags m_pendingFlags = 0;
};
