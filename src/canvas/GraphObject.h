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
class GraphSurface;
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

// Hit-test codes. Nodes: the eight handles, the body and the caption; links:
// a point or a segment (index × 65536 added), the body and the caption.
enum GraphHitTestCode : unsigned {
    htLeft = 0x002,        // left middle handle
    htTop = 0x004,         // top middle
    htRight = 0x008,       // right middle
    htBottom = 0x010,      // bottom middle
    htTopLeft = 0x020,
    htTopRight = 0x040,
    htBottomLeft = 0x080,
    htBottomRight = 0x100,
    htContent = 0x200,     // the body (and every hit on an unselected link)
    htCaption = 0x400,
    htPoint = 0x800,       // + index × 65536
    htSegment = 0x1000,    // with htContent, + index × 65536
    htNotSelectable = 0x001, // a hit on an object that cannot be selected
};
constexpr unsigned kHitTestAuto = ~0u; // BeginDrag: the code under the point
constexpr int HitTestIndex(unsigned code) { return int(code >> 16); }

// Sides a drag moves (HitTestSides), as ConfineOffset takes them.
enum GraphSide : unsigned { gsLeft = 1, gsTop = 2, gsRight = 4, gsBottom = 8, gsAll = 15 };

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
    // Custom data read from a stream is kept and written back when no
    // OnObjectWrite handler supplies other bytes.
    const QByteArray &CustomData() const { return m_customData; }
    void SetCustomData(const QByteArray &data)
    {
        m_customData = data;
        m_hasCustomData = !data.isEmpty();
    }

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
    // The caption as it fits (wrapped, cut or shortened).
    const QString &TextToShow() const { return m_textToShow; }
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

    // ---- drawing --------------------------------------------------------
    // Sets the surface's pen, brush and font to the object's and draws it
    // between OnObjectBeforeDraw and OnObjectAfterDraw.
    void Draw(GraphSurface &surface);
    // Shown, and on a raster target within its visible area.
    bool IsVisibleOn(const GraphSurface &surface) const;
    // The selection markers, or the highlight while the object is dragged.
    void DrawState(GraphSurface &surface);
    virtual void DrawHighlight(GraphSurface &surface) = 0;
    virtual void DrawControlPoints(GraphSurface &surface) = 0;
    // One selection marker: a square of MarkerSize around the point, with a
    // second square inside it when disabled.
    void DrawControlPoint(GraphSurface &surface, QPoint point, bool enabled) const;

    // ---- hit tests and drag answers ------------------------------------------
    // 0 unless shown and the point lies in the (selected) visual rectangle;
    // else QueryHitTest, 1 for any hit on an object that is not selectable.
    unsigned HitTest(QPoint p) const;
    bool ContainsPoint(QPoint p) const { return HitTest(p) != 0; }
    virtual unsigned QueryHitTest(QPoint p) const = 0;
    virtual TGraphCursor HitTestCursor(unsigned hitTestCode) const = 0;
    // The sides (GraphSide) that a drag with the code moves.
    virtual unsigned HitTestSides(unsigned hitTestCode) const = 0;
    // Applies a drag offset for the code; true when the object changed.
    virtual bool OffsetHitTest(unsigned hitTestCode, int dx, int dy) = 0;
    // Adjusts a drag offset so that the code's reference lands on the grid.
    virtual void SnapHitTestOffset(unsigned hitTestCode, int &dx, int &dy) const = 0;
    // Shown and overlapping the (selected) visual rectangle.
    virtual bool ContainsRect(const GraphRect &rect) const;

    // Whether a selected object joins the drag of another with this
    // hit-test code; one that joins is marked dragging.
    bool BeginFollowDrag(unsigned hitTestCode);
    void EndFollowDrag();

    // ---- mouse and drag -----------------------------------------------------
    // Points are graph coordinates; the widget translates its Qt events.
    virtual void MouseDown(Qt::MouseButton button, TShiftState shift, QPoint p);
    virtual void MouseMove(TShiftState shift, QPoint p);
    virtual void MouseUp(Qt::MouseButton button, TShiftState shift, QPoint p);
    // Starts a drag of this object (kHitTestAuto: the code under the point).
    bool BeginDrag(QPoint p, unsigned hitTestCode = kHitTestAuto);
    void DragTo(QPoint p, bool snap);
    void DragBy(int dx, int dy, bool snap);
    void EndDrag(bool accept);
    bool IsDragSource() const;
    // A key for this object: Esc cancels its drag; the arrows move it (or,
    // with Shift, resize it from the bottom-right) by 1, or by GridSize when
    // Ctrl differs from SnapToGrid, kept inside the drawing area around the
    // constraints' source rectangle. True when the key was used.
    virtual bool KeyDown(int &key, TShiftState shift);
    // A held object neither starts a drag nor joins one.
    void IncHoldCount() { if (m_holdCount++ == 0) m_states |= osHolding; }
    void DecHoldCount() { if (m_holdCount > 0 && --m_holdCount == 0) m_states &= ~osHolding; }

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
    // The IDs it refers to (0 for none), so that a renumbering finds who follows.
    virtual QVector<quint32> ReferencedIDs() const { return {}; }
    virtual void ReplaceObject(TGraphObject *oldObject, TGraphObject *newObject);
    void NotifyDependents(GraphDependencyAction action);
    virtual GraphRect QueryVisualRect() const = 0;
    // The caption's place: recomputed, or only moved by (dx, dy).
    virtual void UpdateTextPlacement(bool recalc, int dx, int dy) { (void)recalc, (void)dx, (void)dy; }
    virtual void DrawBody(GraphSurface &surface) = 0;
    virtual void DrawText(GraphSurface &surface) = 0;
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

    // A link bound while it is read is known not to be there yet (the
    // search would make an object with many links quadratic to load).
    void AddDependent(TGraphObjectList &list, TGraphObject *link, bool known_new = false);
    // The link says whether it still hooks this object at its other end, so
    // that no list is searched for it.
    void RemoveDependent(TGraphObjectList &list, TGraphObject *link, bool stillHooked);
    void OffsetVisualRect(int dx, int dy) { m_visualRect = m_visualRect.Offset(dx, dy); }

    GraphChangeFlags m_recomputeMask = gcBounds;
    QString m_textToShow;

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
    int m_holdCount = 0;
    GraphChangeFlags m_pendingFlags = 0;
};
