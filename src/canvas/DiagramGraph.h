#pragma once
// The diagram canvas: the flat list of nodes and links of one drawing (a
// slide, a pitch drawing, a thumbnail), their identity and selection, the
// update bracket that turns many changes into one OnGraphChange, the stream
// that is the file format of slides and pitch drawings, and the clipboard.
// It needs no window: a view attaches through GraphViewHooks to be told what
// to repaint.
#include "canvas/GraphLink.h"
#include "canvas/GraphNode.h"
#include "canvas/GraphObject.h"
#include "canvas/GraphScrollBar.h"
#include "canvas/GraphText.h"

#include <QIODevice>
#include <QImage>
#include <QVector>
#include <functional>
#include <memory>
#include <unordered_map>

class QMimeData;
class QPainter;
class GraphSurface;
class CaptionLayouts;

// What the canvas asks of the window that shows it. Rectangles are in graph
// coordinates (the view maps them through ClientToGraph/GraphToClient);
// sizes and offsets in device pixels.
class GraphViewHooks
{
public:
    virtual ~GraphViewHooks() = default;
    // Repaint requests, merged by the canvas inside update brackets.
    virtual void InvalidateGraphRect(const GraphRect &rect) = 0;
    virtual void InvalidateAll() = 0;
    // The bars' range, page, position or shown state changed: the window's
    // bars must follow the models.
    virtual void ScrollBarsChanged() {}
    // A look property of a bar changed (colours, sizes, style).
    virtual void ScrollBarLookChanged() {}
    // The scroll position moved by (dx, dy): the contents and the child
    // widgets move by the opposite, and the canvas repaints at once.
    virtual void ContentsScrolled(int /*dx*/, int /*dy*/) {}
    // The geometry of the visible child widgets, in client coordinates: the
    // scroll range covers them.
    virtual QVector<QRect> ChildWidgetRects() const { return {}; }
    // The cursor the editing asks for (TGraphCursor).
    virtual void CursorChanged(TGraphCursor /*cursor*/) {}
    // The object under the mouse changed outside a drag: a showing
    // tool-tip no longer belongs to it.
    virtual void CancelToolTip() {}
    // Moves the mouse pointer onto a client point; false where the window
    // system does not let a program move it.
    virtual bool MovePointerTo(QPoint /*client*/) { return false; }
};

// The canvas's own clipboard item: its registered format name and the MIME
// type under which its bytes (object count and records) are put.
extern const char GraphClipboardFormatName[];
extern const char GraphClipboardMimeType[];

// The drawing area: the graph coordinates objects may take. The four limits
// are read as fields; they are written through the setters (or as a whole
// through TDiagramGraph::SetGraphConstraints), so that a different rectangle
// raises DoChange: the canvas recalculates its scroll range and repaints,
// then OnChange runs.
struct TGraphConstraints
{
    int MinLeft = 0;
    int MinTop = 0;
    int MaxRight = 65535;
    int MaxBottom = 65535;
    // The bounds of what a caller is about to move (ConfineOffset).
    GraphRect SourceRect;
    // The program's own change callback.
    std::function<void(TGraphConstraints &)> OnChange;

    TGraphConstraints() = default;
    // A copy carries the limits only: it belongs to no canvas.
    TGraphConstraints(const TGraphConstraints &o)
        : MinLeft(o.MinLeft), MinTop(o.MinTop), MaxRight(o.MaxRight), MaxBottom(o.MaxBottom), SourceRect(o.SourceRect)
    {
    }
    TGraphConstraints &operator=(const TGraphConstraints &o)
    {
        SetBounds(o.MinLeft, o.MinTop, o.MaxRight, o.MaxBottom);
        SourceRect = o.SourceRect;
        return *this;
    }

    void SetMinLeft(int v) { SetBounds(v, MinTop, MaxRight, MaxBottom); }
    void SetMinTop(int v) { SetBounds(MinLeft, v, MaxRight, MaxBottom); }
    void SetMaxRight(int v) { SetBounds(MinLeft, MinTop, v, MaxBottom); }
    void SetMaxBottom(int v) { SetBounds(MinLeft, MinTop, MaxRight, v); }
    // The rectangle from the four limits; DoChange when it differs.
    void SetBounds(int minLeft, int minTop, int maxRight, int maxBottom);

    GraphRect BoundsRect() const { return {MinLeft, MinTop, MaxRight, MaxBottom}; }
    // Every point inside (right and bottom edges excluded).
    bool WithinBounds(const QVector<QPoint> &points) const;
    void ConfinePoint(QPoint &p) const;
    // Limits the offset so that the sides (GraphSide) of SourceRect stay
    // inside; true when an offset remains.
    bool ConfineOffset(int &dx, int &dy, unsigned sides) const;
    bool operator==(const TGraphConstraints &o) const
    {
        return MinLeft == o.MinLeft && MinTop == o.MinTop && MaxRight == o.MaxRight && MaxBottom == o.MaxBottom;
    }

protected:
    void DoChange();

private:
    friend class TDiagramGraph;
    TDiagramGraph *m_owner = nullptr;
};

// The registry of object classes: the classes a canvas can make by default
// and the ones found by name when a stream is read. Node classes in order:
// TRectangularNode, TRoundRectangularNode, TEllipticNode, TTriangularNode,
// TRhomboidalNode, TPentagonalNode, THexagonalNode; link class TGraphLink.
void RegisterNodeClass(const TGraphObjectClass *cls);
void UnregisterNodeClass(const TGraphObjectClass *cls);
void RegisterLinkClass(const TGraphObjectClass *cls);
void UnregisterLinkClass(const TGraphObjectClass *cls);
int NodeClassCount();
const TGraphObjectClass *NodeClasses(int index);
int LinkClassCount();
const TGraphObjectClass *LinkClasses(int index);
const TGraphObjectClass *FindGraphClass(const QByteArray &name);

// A caption font as captions are laid out in it: the Qt font, the measure
// of its characters and the mark a shortened caption ends with.
struct CaptionFont
{
    QFont Font;
    TextMeasure Measure;
    QString Ellipsis;
};

class TDiagramGraph
{
public:
    TDiagramGraph();
    ~TDiagramGraph();
    TDiagramGraph(const TDiagramGraph &) = delete;
    TDiagramGraph &operator=(const TDiagramGraph &) = delete;

    void SetView(GraphViewHooks *view) { m_view = view; }
    GraphViewHooks *View() const { return m_view; }

    // ---- objects ----------------------------------------------------------
    TGraphObjectList &Objects() { return m_objects; }
    const TGraphObjectList &Objects() const { return m_objects; }
    TGraphObjectList &SelectedObjects() { return m_selectedObjects; }
    const TGraphObjectList &SelectedObjects() const { return m_selectedObjects; }
    TGraphObjectList &DraggingObjects() { return m_draggingObjects; }
    TGraphObject *DragSource() const { return m_dragSource; }
    TGraphObject *ObjectAtCursor() const { return m_objectAtCursor; }
    // A change raises OnObjectMouseLeave for the old object, then
    // OnObjectMouseEnter for the new one.
    void SetObjectAtCursor(TGraphObject *object);

    const TGraphObjectClass *DefaultNodeClass() const { return m_defaultNodeClass; }
    void SetDefaultNodeClass(const TGraphObjectClass *cls) { m_defaultNodeClass = cls; }
    const TGraphObjectClass *DefaultLinkClass() const { return m_defaultLinkClass; }
    void SetDefaultLinkClass(const TGraphObjectClass *cls) { m_defaultLinkClass = cls; }

    // Nothing when the object cannot be made (the error is swallowed).
    TGraphNode *InsertNode(const GraphRect &bounds, const TGraphObjectClass *nodeClass = nullptr);
    TGraphLink *InsertLink(TGraphObject *source, TGraphObject *target, const TGraphObjectClass *linkClass = nullptr);
    TGraphLink *InsertLink(TGraphObject *source, const QVector<QPoint> &points, const TGraphObjectClass *linkClass = nullptr);
    TGraphLink *InsertLink(const QVector<QPoint> &points, const TGraphObjectClass *linkClass = nullptr);

    TGraphObject *FindObjectByID(quint32 id) const;
    quint32 GetUniqueID(const TGraphObject *object) const;
    // Calls the callback for every object (or every selected one) inside one
    // update bracket until it returns false. The callback may delete objects.
    void ForEachObject(const std::function<bool(TGraphObject *, int)> &callback, int tag, bool selectedOnly);
    int SelectedObjectsCount(const TGraphObjectClass *cls = nullptr) const;
    void Clear();
    void ClearSelection();
    void BeginUpdate();
    void EndUpdate();
    bool IsReading() const { return m_readingCount > 0; }

    // ---- drawing ----------------------------------------------------------
    // The objects of the list that show on the surface, in the DrawOrder,
    // between OnBeforeDraw and OnAfterDraw; the surface's settings are put
    // back afterwards.
    void DrawObjects(GraphSurface &surface, const TGraphObjectList &list);
    // The grid's dots inside the surface's visible area and the drawing area.
    void DrawGrid(GraphSurface &surface);
    // The selected objects' markers (or drag highlights) and the rubber band;
    // nothing of the selection with HideSelection while the view has no focus.
    void DrawEditStates(GraphSurface &surface, bool focused);
    // What the window shows over its background: the grid when shown, the
    // objects, the edit states.
    void Paint(GraphSurface &surface, bool focused);
    // The part of that which only the canvas's own changes change (each
    // invalidating what it changes): the grid and the objects.
    void DrawContent(GraphSurface &surface);
    // A rectangle of the device (`toDevice` maps the graph onto it) that
    // DrawContent paints wholly with opaque colour whatever lay there: the
    // inside of the largest showing rectangle filled with an opaque solid
    // brush by a copying pen, with no drawing hooks set. A view need not
    // fill it with the canvas's colour first. Empty when there is none.
    QRect OpaquelyPaintedArea(const QTransform &toDevice) const;
    // Captions read from right to left. The horizontal position goes back
    // to 0 and the bars are updated.
    bool RightToLeftReading() const { return m_rightToLeft; }
    void SetRightToLeftReading(bool value);

    // ---- view: mapping and scrolling ------------------------------------------
    // Device = graph × Zoom / 100 − scroll position, rounded half away from
    // zero, in 64 bits.
    QPoint GraphToClient(QPoint p) const;
    QPoint ClientToGraph(QPoint p) const;
    // The client rectangle of a graph rectangle, right and bottom plus 1.
    QRect GraphToClient(const GraphRect &r) const;
    GraphRect ClientToGraph(const QRect &r) const;
    // Graph length × Zoom / 100, rounded as the mapping rounds.
    int ZoomedValue(qint64 graph) const;
    // The window's whole size, bars included (0 × 0 while none shows it).
    void SetViewSize(QSize size);
    // The view less the bars shown.
    QSize ClientSize() const;
    QPoint ScrollPosition() const { return {m_hbar.Position(), m_vbar.Position()}; }
    TGraphScrollBar &HorzScrollBar() { return m_hbar; }
    const TGraphScrollBar &HorzScrollBar() const { return m_hbar; }
    TGraphScrollBar &VertScrollBar() { return m_vbar; }
    const TGraphScrollBar &VertScrollBar() const { return m_vbar; }
    // The scroll range from the contents (or the drawing area with
    // FixedScrollBars), the rubber band, the child widgets and the margins.
    void CalcAutoRange();
    // Pages, maximum positions and shown bars from the ranges and the view.
    void UpdateScrollBars();
    // Scroll positions that bring a graph point, rectangle or object into
    // view, or centre them (shown bars only).
    void ScrollToPoint(QPoint p);
    void MakeRectVisible(const GraphRect &r);
    void MakeObjectVisible(const TGraphObject *object);
    void CenterOnPoint(QPoint p);
    void CenterOnRect(const GraphRect &r);
    // Zooms so that the rectangle fills the client area, and centres it;
    // false (and Zoom unchanged for an empty rectangle) when the limits of
    // Zoom changed that zoom.
    bool ZoomRect(const GraphRect &r);
    // The rubber band in progress (MarkedArea is its rectangle).
    bool RubberBandActive() const { return m_rubberBand; }
    void SetRubberBandActive(bool active);

    // The tool-tip of an object: the short part of its Hint (before "|"),
    // or its whole Text when the caption is shortened; OnInfoTip last.
    // False when the object offers none.
    bool InfoTip(TGraphObject *object, QString &text);

    // ---- editing (object side) ------------------------------------------------
    // The object under a graph point, from the top down or from just below
    // the given object; the drag source is skipped; a selected link, or a
    // handle of a selected object, under another object still wins.
    TGraphObject *FindObjectAt(QPoint p, TGraphObject *below = nullptr) const;
    // The nearest grid point.
    QPoint SnapPoint(QPoint p) const;
    // Adjusts the offset so that the reference, moved by it, lies on the
    // grid; zero components stay zero.
    void SnapOffset(QPoint reference, int &dx, int &dy) const;
    // Moves every dragged object by the offset, confined to the drawing
    // area; false when nothing remained to move.
    bool DragObjectBy(int dx, int dy);
    // ---- editing (canvas side) --------------------------------------------------
    // The mouse on the canvas in client coordinates, by CommandMode: panning,
    // the rubber band, the object under the mouse, inserting by mouse. The
    // view raises its own mouse events around these.
    void MouseDown(Qt::MouseButton button, TShiftState shift, QPoint client);
    void MouseMove(TShiftState shift, QPoint client);
    void MouseUp(Qt::MouseButton button, TShiftState shift, QPoint client);
    // ObjectAtCursor: the drag source during a drag, else the object under
    // the graph point.
    void UpdateObjectAtCursor(QPoint p);
    // Makes a node or link of the class where the mouse pressed (snapped
    // when asked); p becomes the point its own mouse handling grabs (a
    // node's bottom-right corner, a link's last point). Nothing outside the
    // drawing area or when the class refuses.
    TGraphObject *InsertObjectByMouse(QPoint &p, const TGraphObjectClass *cls, bool snap);
    // The keyboard map; true when the key was used (it goes no further).
    bool HandleKeyDown(int &key, TShiftState shift);
    // Selects the next selectable object of the class (any when none) after
    // the first selected one, or before it, wrapping around; false and no
    // change when there is none.
    bool SelectNextObject(bool backward, const TGraphObjectClass *cls = nullptr);
    // The rubber band's selection: the objects of the class it touches are
    // selected (toggled with add), the others deselected unless add.
    void SelectObjectsInRect(const GraphRect &rect, bool add, const TGraphObjectClass *cls = nullptr);
    // Aligns the selection to its first object (1 left/top, 2 centre,
    // 3 right/bottom) or spaces it evenly (4); 0 leaves an axis. True when
    // anything moved.
    bool AlignSelection(int horizontal, int vertical);
    bool Panning() const { return m_panning; }

    // The cursor the editing asks the view to show.
    TGraphCursor Cursor() const { return m_cursor; }
    void SetCursor(TGraphCursor cursor);

    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    quint8 CommandMode() const { return m_commandMode; }
    void SetCommandMode(quint8 mode);

    // Bounds (union of visual rectangles of the shown objects), cached.
    GraphRect GetObjectsBounds(const TGraphObjectList &list) const;

    // ---- pictures ---------------------------------------------------------
    // An enhanced metafile of the list's bounds R (R.Right − R.Left + 1 by
    // R.Bottom − R.Top + 1, no zoom, grid, markers or background), recorded
    // against a screen of the given size (the primary screen's when empty).
    QByteArray GetAsMetafile(const TGraphObjectList &list, QSize referenceScreen = {});
    // The same bounds as a 24-bit picture on white.
    QImage GetAsBitmap(const TGraphObjectList &list);
    // Every object, written atomically to a file the user chose: an enhanced
    // metafile whatever the extension, or a 24-bit BMP. A failed write raises
    // EGraphFileError and leaves no file.
    void SaveAsMetafile(const QString &fileName);
    void SaveAsBitmap(const QString &fileName);
    // Every object drawn into the rectangle, its aspect kept and centred,
    // as the metafile of all objects stretched there would be.
    void DrawFittedToRect(QPainter &painter, const QRect &rect);
    // The picture items of the clipboard (EMF as image/x-emf, the bitmap as
    // an image) for the formats asked.
    void AddClipboardPictures(QMimeData &mime, const TGraphObjectList &list, TGraphClipboardFormats formats);
    GraphRect ObjectsBounds();
    GraphRect SelectionBounds();
    GraphRect DraggingBounds();

    // ---- stream -----------------------------------------------------------
    // A failed load or paste raises EGraphStreamError (or EGraphFileError)
    // and leaves the canvas exactly as it was.
    void LoadFromFile(const QString &fileName);
    // Atomic, a data file: inside the data folder, never through a link; a
    // failed write raises EGraphFileError with why.
    void SaveToFile(const QString &fileName);
    void LoadFromStream(QIODevice &stream);
    void SaveToStream(QIODevice &stream);
    void LoadFromBytes(const QByteArray &bytes);
    QByteArray SaveToBytes();
    // Object count and records (no signature): the clipboard's data.
    QByteArray WriteObjects(const TGraphObjectList &list) const;
    // The state of objects by ID, to undo a cancelled drag.
    QByteArray WriteObjectsByID(const TGraphObjectList &list) const;
    void ReadObjectsByID(const QByteArray &bytes);

    // ---- clipboard --------------------------------------------------------
    void CopyToClipboard(bool selectedOnly);
    bool PasteFromClipboard();
    // The same without the system clipboard: the bytes under the canvas's
    // clipboard type, and their paste (new objects selected, IDs renumbered).
    QByteArray CopyToBytes(bool selectedOnly) const;
    void PasteFromBytes(const QByteArray &bytes);

    // ---- drag and its undo store -----------------------------------------
    // Starts a drag of the object (the drag source) with the selected objects
    // that follow it; their state is saved so that a cancel restores it.
    bool BeginDragObject(TGraphObject *object, QPoint point, unsigned hitTestCode);
    // Ends the drag: accepted, or cancelled (restored; in the insert modes
    // the object being inserted is freed).
    void EndDragObject(bool accept);
    unsigned DragCode() const { return m_dragCode; }
    QPoint DragCurrentPoint() const { return m_dragCurrent; }
    const QByteArray &DragState() const { return m_dragState; }

    // ---- canvas properties ------------------------------------------------
    TColor Color() const { return m_color; }
    void SetColor(TColor c);
    const TGraphFont &Font() const { return m_font; }
    void SetFont(const TGraphFont &font);
    TGraphClipboardFormats ClipboardFormats() const { return m_clipboardFormats; }
    void SetClipboardFormats(TGraphClipboardFormats f) { m_clipboardFormats = f; }
    bool DefaultKeyMap() const { return m_defaultKeyMap; }
    void SetDefaultKeyMap(bool v) { m_defaultKeyMap = v; }
    TGraphDrawOrder DrawOrder() const { return m_drawOrder; }
    void SetDrawOrder(TGraphDrawOrder order);
    bool FixedScrollBars() const { return m_fixedScrollBars; }
    void SetFixedScrollBars(bool v);
    const TGraphConstraints &GraphConstraints() const { return m_constraints; }
    TGraphConstraints &GraphConstraints() { return m_constraints; }
    void SetGraphConstraints(const TGraphConstraints &c) { m_constraints = c; }
    TColor GridColor() const { return m_gridColor; }
    void SetGridColor(TColor c);
    int GridSize() const { return m_gridSize; }
    void SetGridSize(int size); // 4 to 128, others ignored
    bool HideSelection() const { return m_hideSelection; }
    void SetHideSelection(bool v);
    bool LockLinks() const { return m_lockLinks; }
    bool LockNodes() const { return m_lockNodes; }
    void SetLockNodes(bool v);
    TColor MarkerColor() const { return m_markerColor; }
    void SetMarkerColor(TColor c);
    int MarkerSize() const { return m_markerSize; }
    int MinNodeSize() const { return m_minNodeSize; }
    void SetMinNodeSize(int size) { m_minNodeSize = quint16(size); }
    bool ShowGrid() const { return m_showGrid; }
    void SetShowGrid(bool v);
    bool ShowHiddenObjects() const { return m_showHiddenObjects; }
    void SetShowHiddenObjects(bool v);
    bool SnapToGrid() const { return m_snapToGrid; }
    void SetSnapToGrid(bool v) { m_snapToGrid = v; }
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool v);
    int Zoom() const { return m_zoom; }
    void SetZoom(int zoom); // limited to 5 .. 36863
    const GraphRect &MarkedArea() const { return m_markedArea; }
    void SetMarkedArea(const GraphRect &r) { m_markedArea = r; }

    // Repaint requests: recorded while an update bracket is open.
    void InvalidateRect(const GraphRect &rect);
    void Invalidate();

    // ---- events (an unassigned event does nothing) ------------------------
    using ObjectEvent = std::function<void(TDiagramGraph &, TGraphObject *)>;
    using NotifyEvent = std::function<void(TDiagramGraph &)>;
    ObjectEvent OnObjectInitInstance, OnObjectInsert, OnObjectRemove, OnObjectChange, OnObjectSelect;
    ObjectEvent OnObjectClick, OnObjectDblClick, OnObjectMouseEnter, OnObjectMouseLeave;
    std::function<void(TDiagramGraph &, TGraphObject *, QPoint, bool &)> OnObjectContextPopup;
    std::function<void(TDiagramGraph &, TGraphObject *, GraphSurface &)> OnObjectBeforeDraw, OnObjectAfterDraw;
    std::function<void(TDiagramGraph &, TGraphObject *, unsigned)> OnObjectBeginDrag;
    std::function<void(TDiagramGraph &, TGraphObject *, unsigned, bool)> OnObjectEndDrag;
    std::function<void(TDiagramGraph &, TGraphObject *, const QByteArray &)> OnObjectRead;
    std::function<void(TDiagramGraph &, TGraphObject *, QByteArray &)> OnObjectWrite;
    std::function<void(TDiagramGraph &, TGraphObject *, TGraphLink *, int)> OnObjectHook, OnObjectUnhook;
    std::function<void(TDiagramGraph &, TGraphObject *, TGraphLink *, int, bool &)> OnCanHookLink;
    std::function<void(TDiagramGraph &, TGraphLink *, TGraphObject *, TGraphObject *, bool &)> OnCanLinkObjects;
    std::function<void(TDiagramGraph &, TGraphNode *, int &, int &, int &, int &, bool &, bool &)> OnCanMoveResizeNode;
    std::function<void(TDiagramGraph &, TGraphObject *, bool &)> OnCanRemoveObject;
    std::function<void(TDiagramGraph &, TGraphNode *)> OnNodeMoveResize;
    NotifyEvent OnGraphChange, OnCommandModeChange, OnZoomChange;
    std::function<void(TDiagramGraph &, GraphSurface &)> OnBeforeDraw, OnAfterDraw;
    std::function<void(TDiagramGraph &, TGraphObject *, QString &)> OnInfoTip;

    // Raisers used by the objects (and by the view and editing code).
    void DoObjectChange(TGraphObject *object);
    void DoObjectBeforeDraw(TGraphObject *object, GraphSurface &surface);
    void DoObjectAfterDraw(TGraphObject *object, GraphSurface &surface);
    void DoObjectSelect(TGraphObject *object);
    void DoObjectHook(TGraphObject *object, TGraphLink *link, int index);
    void DoObjectUnhook(TGraphObject *object, TGraphLink *link, int index);
    void DoObjectRead(TGraphObject *object, const QByteArray &data);
    void DoObjectWrite(TGraphObject *object, QByteArray &data) const;
    bool DoCanHookLink(TGraphObject *object, TGraphLink *link, int index, bool allowed);
    bool DoCanLinkObjects(TGraphLink *link, TGraphObject *source, TGraphObject *target, bool allowed);
    void DoCanMoveResizeNode(TGraphNode *node, int &left, int &top, int &width, int &height, bool &canMove, bool &canResize);
    bool DoCanRemoveObject(TGraphObject *object);
    void DoNodeMoveResize(TGraphNode *node);
    void DoGraphChange();

    // The object's change reaches the canvas here (see the change protocol).
    void ObjectChanged(TGraphObject *object, GraphChangeFlags flags);
    // Frees an object: it leaves every list first.
    void FreeObject(TGraphObject *object);
    // Replaces an object by a new one of another class (ConvertTo).
    TGraphObject *ReplaceObjectClass(TGraphObject *object, const TGraphObjectClass *newClass);

    // The caption font of a stored font. The last few are kept: a drawing's
    // captions share a handful of fonts, and measuring a font's characters
    // anew for each object was most of laying out a drawing's captions.
    std::shared_ptr<const CaptionFont> CaptionFontOf(const TGraphFont &font) const;

private:
    friend class TGraphNode; // CreateNew
    mutable std::vector<std::pair<TGraphFont, std::shared_ptr<const CaptionFont>>> m_captionFonts;
    // The caption lines laid out as drawn, kept while the graph lives: its
    // objects may be loaded again and again (a show going back and forth).
    std::unique_ptr<CaptionLayouts> m_captionLayouts;
    friend class TGraphLink;
    friend class TGraphScrollBar;
    friend struct TGraphConstraints;
    enum PendingChange { pcNone = 0, pcEdited = 1, pcLoaded = 2 };
    TGraphObject *CreateObject(const TGraphObjectClass *cls) const;
    TGraphLink *InsertLinkImpl(TGraphObject *source, const QVector<QPoint> &points, TGraphObject *target,
                               const TGraphObjectClass *linkClass);
    QByteArray FileBytes() const;
    void FinishCreation(TGraphObject *object);
    std::vector<std::unique_ptr<TGraphObject>> ParseRecords(GraphByteReader &reader) const;
    QVector<TGraphObject *> CommitRecords(std::vector<std::unique_ptr<TGraphObject>> &objects);
    void WriteRecord(GraphByteWriter &w, const TGraphObject *object) const;
    void ObjectListChanged(TGraphObject *object, TGraphObjectListAction action);
    void SelectedListChanged(TGraphObject *object, TGraphObjectListAction action);
    void MarkBoundsDirty() { m_objectsBoundsDirty = m_selectionBoundsDirty = m_draggingBoundsDirty = true; }
    void ViewChanged();
    void ConstraintsChanged();
    void ScrollBarPositionChanged(TGraphScrollBar &bar, int delta);
    void ScrollBarLookChanged();
    // Through the program's one write path: inside `folder` (any folder the
    // user chose when empty), never through a link.
    static void WriteFileAtomically(const QString &fileName, const QByteArray &bytes, const QString &folder);
    QPoint PointerToGraph(QPoint client);
    void SetMarkedAreaShown(const GraphRect &r);
    bool SpaceSelection(bool horizontal);

    GraphViewHooks *m_view = nullptr;
    TGraphObjectList m_objects;
    TGraphObjectList m_selectedObjects;
    TGraphObjectList m_draggingObjects;
    TGraphObject *m_dragSource = nullptr;
    TGraphObject *m_objectAtCursor = nullptr;
    const TGraphObjectClass *m_defaultNodeClass = nullptr;
    const TGraphObjectClass *m_defaultLinkClass = nullptr;
    quint8 m_commandMode = 2;
    bool m_modified = false;
    bool m_destroying = false;
    int m_updateCount = 0;
    int m_readingCount = 0;
    // While read records settle: every object by its ID (the last of equal
    // IDs, as the search finds it), so that links find their ends by hash.
    const std::unordered_map<quint32, TGraphObject *> *m_idIndex = nullptr;
    PendingChange m_pendingChange = pcNone;
    bool m_pendingRange = false;
    GraphRect m_pendingRect;
    bool m_dragModified = false;
    unsigned m_dragCode = 0;
    QPoint m_dragStart, m_dragCurrent;
    QByteArray m_dragState;

    GraphRect m_objectsBounds, m_selectionBounds, m_draggingBounds;
    bool m_objectsBoundsDirty = true, m_selectionBoundsDirty = true, m_draggingBoundsDirty = true;

    TColor m_color = clWindow;
    TGraphFont m_font;
    TGraphClipboardFormats m_clipboardFormats{TGraphClipboardFormat::cfNative};
    bool m_defaultKeyMap = true;
    TGraphDrawOrder m_drawOrder = TGraphDrawOrder::doDefault;
    bool m_fixedScrollBars = false;
    TGraphConstraints m_constraints;
    TColor m_gridColor = clGray;
    int m_gridSize = 8;
    bool m_hideSelection = false;
    bool m_lockLinks = false;
    bool m_lockNodes = false;
    TColor m_markerColor = clBlack;
    int m_markerSize = 3;
    quint16 m_minNodeSize = 16;
    bool m_showGrid = true;
    bool m_showHiddenObjects = false;
    bool m_snapToGrid = true;
    bool m_transparent = false;
    bool m_rightToLeft = false;
    TGraphCursor m_cursor = crGraphDefault;
    int m_zoom = 100;
    GraphRect m_markedArea = GraphRect::Inverted();
    bool m_rubberBand = false;
    bool m_panning = false;
    bool m_changingMode = false;
    // Where the pointer could not be moved onto a new object's grab point:
    // the graph offset from the pointer to that point, kept for its drag.
    QPoint m_pointerOffset;
    QSize m_viewSize;
    TGraphScrollBar m_hbar{*this, Qt::Horizontal};
    TGraphScrollBar m_vbar{*this, Qt::Vertical};
    bool m_updatingScrollBars = false;
};
