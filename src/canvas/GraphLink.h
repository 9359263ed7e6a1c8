#pragma once
// Links: polylines whose ends may be hooked to nodes or other links; a hooked
// end follows the object it is hooked to and is released when it goes. Each
// end may carry a decoration, and the caption lies along one segment.
#include "canvas/GraphObject.h"

#include <QPolygon>

// What a press on a selected link does (ApplyHitTestAction).
enum class TLinkPointAction { None, MoveLink, MovePoint, RemovePoint, InsertPoint };

class TGraphLink : public TGraphObject
{
    LUMORA_GRAPH_CLASS
public:
    explicit TGraphLink(TDiagramGraph &owner);
    // A link of the class (none: the canvas's DefaultLinkClass) from the
    // source's centre (when given) through the points to the target's
    // centre (when given), hooked at those ends and inserted into the
    // canvas; raises EGraphInvalidOperation when it cannot be hooked so.
    static TGraphLink *CreateNew(TDiagramGraph &owner, TGraphObject *source, const QVector<QPoint> &points,
                                 TGraphObject *target, const TGraphObjectClass *linkClass = nullptr);

    // ---- points -----------------------------------------------------------
    int PointCount() const { return int(m_points.size()); }
    // Raises EPointListError outside 0 .. PointCount - 1.
    QPoint Points(int index) const;
    const QVector<QPoint> &PointList() const { return m_points; }
    // Different points release both ends.
    void SetPoints(const QVector<QPoint> &points);
    void InsertPoint(int index, QPoint p);
    void RemovePoint(int index);

    // ---- hooking ----------------------------------------------------------
    TGraphObject *Source() const { return m_source; }
    TGraphObject *Target() const { return m_target; }
    void SetSource(TGraphObject *object);
    void SetTarget(TGraphObject *object);
    quint32 SourceID() const { return m_sourceID; }
    quint32 TargetID() const { return m_targetID; }
    bool CanHook(int index, TGraphObject *object);
    bool Hook(int index, TGraphObject *object);
    int Unhook(TGraphObject *object);
    void UnhookPoint(int index);
    bool CanLink(TGraphObject *source, TGraphObject *target);
    bool Link(TGraphObject *source, TGraphObject *target);
    bool IsHookedPoint(int index) const { return HookedObjectOf(index) != nullptr; }
    TGraphObject *HookedObjectOf(int index) const;
    int HookedPointCount() const { return (m_source ? 1 : 0) + (m_target ? 1 : 0); }
    bool IsFixedPoint(int index, bool hookedPointsAsFixed) const;
    bool CanMove() const;
    void Reverse();
    // Turns every point about the origin (radians, the Y axis pointing down)
    // or scales it about the points' centre; refused (false, nothing
    // changed) for a hooked or fixed link, with fewer than two points, or
    // when a point would leave the drawing area.
    bool Rotate(double angle, QPoint origin);
    bool Scale(double factor);
    // Inserts the point into the segment it lies on; its index, or 0 when it
    // lies on none.
    int AddBreakPoint(QPoint p);
    // Bit 1: removes points lying on the point before them; bit 2: removes
    // points between two segments of almost the same direction. True when a
    // point went.
    bool NormalizeBreakPoints(unsigned options);
    // First segment of the greatest length; -1 with fewer than two points.
    int LongestSegment() const;

    // ---- stored properties -----------------------------------------------
    TLinkBeginEndStyle BeginStyle() const { return m_beginStyle; }
    void SetBeginStyle(TLinkBeginEndStyle s);
    int BeginSize() const { return m_beginSize; }
    void SetBeginSize(int size);
    TLinkBeginEndStyle EndStyle() const { return m_endStyle; }
    void SetEndStyle(TLinkBeginEndStyle s);
    int EndSize() const { return m_endSize; }
    void SetEndSize(int size);
    TGraphLinkOptions LinkOptions() const { return m_linkOptions; }
    void SetLinkOptions(TGraphLinkOptions o);
    int TextPosition() const { return m_textPosition; }
    void SetTextPosition(int p);
    int TextSpacing() const { return m_textSpacing; }
    void SetTextSpacing(int s);

    // ---- geometry ---------------------------------------------------------
    QPoint GetCenter() const override;
    GraphRect GetBoundsRect() const override;
    void SetBoundsRect(const GraphRect &) override {}
    void MoveBy(int dx, int dy) override;
    QPoint LinkAttachPoint(QPoint reference) const override;
    // Segment whose (truncated) distance to the point is the smallest and at
    // most the tolerance; -1 when none.
    int IndexOfNearestLine(QPoint p, int tolerance) const;
    // First point within the square of half-size tolerance; -1 when none.
    int IndexOfPoint(QPoint p, int tolerance) const;
    // Distance of the point to segment index (to its nearest point).
    double SegmentDistance(int index, QPoint p) const;

    void Assign(const TGraphObject &source) override;

    // ---- decorations and caption ------------------------------------------------
    // The length a decoration takes along the line.
    int EndingLength(TLinkBeginEndStyle style, int size) const;
    // The rectangle the decoration at P, with the line arriving at angle,
    // covers.
    GraphRect CalcEnding(QPoint p, double angle, TLinkBeginEndStyle style, int size) const;
    // Draws the decoration; answers where the line is to stop.
    QPoint DrawEnding(GraphSurface &surface, QPoint p, double angle, TLinkBeginEndStyle style, int size);
    // Places the caption: TextToShow, its region, centre and angle.
    void CalcTextPlacement();
    const QPolygon &TextRegion() const { return m_textRegion; }
    double TextAngle() const { return m_textAngle; } // the caption's turn (radians), upright

    // ---- drawing, hit tests and drag answers --------------------------------------
    void DrawHighlight(GraphSurface &surface) override;
    void DrawControlPoints(GraphSurface &surface) override;
    unsigned QueryHitTest(QPoint p) const override;
    TGraphCursor HitTestCursor(unsigned hitTestCode) const override;
    unsigned HitTestSides(unsigned hitTestCode) const override;
    bool OffsetHitTest(unsigned hitTestCode, int dx, int dy) override;
    void SnapHitTestOffset(unsigned hitTestCode, int &dx, int &dy) const override;
    bool ContainsRect(const GraphRect &rect) const override;

    // ---- mouse editing -------------------------------------------------------------
    TLinkPointAction ApplyHitTestAction(unsigned hitTestCode, TShiftState shift) const;
    void MouseDown(Qt::MouseButton button, TShiftState shift, QPoint p) override;
    void MouseMove(TShiftState shift, QPoint p) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, QPoint p) override;
    int MovingPoint() const { return m_movingPoint; }
    TLinkPointAction PointAction() const { return m_pointAction; }
    TGraphObject *HookCandidate() const { return m_hookCandidate; }
    bool Hooking() const { return m_hooking; }

protected:
    void Initialize() override;
    void Loaded() override;
    void LookupDependencies() override;
    void UpdateDependencies() override;
    void DependencyChanged(TGraphObject *object, GraphDependencyAction action) override;
    void ReplaceID(quint32 oldID, quint32 newID) override;
    void ReplaceReferenceID(quint32 oldID, quint32 newID) override;
    QVector<quint32> ReferencedIDs() const override { return {m_sourceID, m_targetID}; }
    void ReplaceObject(TGraphObject *oldObject, TGraphObject *newObject) override;
    GraphRect QueryVisualRect() const override;
    unsigned FollowDragCodes() const override { return 0x600; } // body, caption
    void UpdateTextPlacement(bool recalc, int dx, int dy) override;
    void DrawBody(GraphSurface &surface) override;
    void DrawText(GraphSurface &surface) override;
    // A move of every point: the old area repainted, the visual rectangle
    // and the caption only offset.
    void BoundsChanged(int dx, int dy);
    void BeginDestroy() override;
    void WritePublished(GraphByteWriter &w) const override;
    void WriteDefined(GraphByteWriter &w) const override;
    bool ReadEntry(const GraphEntry &entry) override;

private:
    friend class TDiagramGraph;
    // Binds an end without asking permission (links read from a stream).
    void Bind(int index, TGraphObject *object);
    void BindRaw(bool start, TGraphObject *object, bool reading = false);
    void Release(bool start);
    bool HasHooked(const TGraphLink *link) const;

    QVector<QPoint> m_points;
    TGraphObject *m_source = nullptr;
    TGraphObject *m_target = nullptr;
    quint32 m_sourceID = 0;
    quint32 m_targetID = 0;
    TLinkBeginEndStyle m_beginStyle = TLinkBeginEndStyle::lsNone;
    int m_beginSize = 6;
    TLinkBeginEndStyle m_endStyle = TLinkBeginEndStyle::lsArrow;
    int m_endSize = 6;
    TGraphLinkOptions m_linkOptions;
    int m_textPosition = -1;
    int m_textSpacing = 0;
    bool m_linking = false;
    bool m_updatingDependencies = false;

    QPolygon m_textRegion;
    QPoint m_textCenter;
    double m_textAngle = 0;

    int m_movingPoint = -1;
    TLinkPointAction m_pointAction = TLinkPointAction::None;
    TGraphObject *m_hookCandidate = nullptr;
    bool m_hooking = false;
};

// The direction from a to b (radians, the Y axis pointing down; 0 for equal
// points).
double LinkAngle(QPoint a, QPoint b);
// The point d units back from p against the direction: p − d·(cos, sin),
// each coordinate rounded to the nearest integer, halves to even.
QPoint LinkBack(QPoint p, double d, double angle);

// Mean of the points, truncating toward zero.
QPoint CenterOfPoints(const QVector<QPoint> &points);
