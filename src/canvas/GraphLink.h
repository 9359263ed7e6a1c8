#pragma once
// Links: polylines whose ends may be hooked to nodes or other links; a hooked
// end follows the object it is hooked to and is released when it goes.
#include "canvas/GraphObject.h"

class TGraphLink : public TGraphObject
{
    LUMORA_GRAPH_CLASS
public:
    explicit TGraphLink(TDiagramGraph &owner);

    // ---- points -----------------------------------------------------------
    int PointCount() const { return int(m_points.size()); }
    // Raises EPointListError outside 0 .. PointCount - 1.
    QPoint Points(int index) const;
    const QVector<QPoint> &PointList() const { return m_points; }
    // Different points release both ends.
    void SetPoints(const QVector<QPoint> &points);
    int AddPoint(QPoint p);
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
    int HookedIndexOf(const TGraphObject *object) const;
    int HookedPointCount() const { return (m_source ? 1 : 0) + (m_target ? 1 : 0); }
    bool IsFixedPoint(int index, bool hookedPointsAsFixed) const;
    bool CanMove() const;
    void Reverse();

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

    void Assign(const TGraphObject &source) override;

protected:
    void Initialize() override;
    void Loaded() override;
    void LookupDependencies() override;
    void UpdateDependencies() override;
    void DependencyChanged(TGraphObject *object, GraphDependencyAction action) override;
    void ReplaceID(quint32 oldID, quint32 newID) override;
    void ReplaceReferenceID(quint32 oldID, quint32 newID) override;
    void ReplaceObject(TGraphObject *oldObject, TGraphObject *newObject) override;
    GraphRect QueryVisualRect() const override;
    unsigned FollowDragCodes() const override { return 0x600; } // body, caption
    void BeginDestroy() override;
    void WritePublished(GraphByteWriter &w) const override;
    void WriteDefined(GraphByteWriter &w) const override;
    bool ReadEntry(const GraphEntry &entry) override;

private:
    friend class TDiagramGraph;
    // Binds an end without asking permission (links read from a stream).
    void Bind(int index, TGraphObject *object);
    void BindRaw(bool start, TGraphObject *object);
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
};

// Mean of the points, truncating toward zero.
QPoint CenterOfPoints(const QVector<QPoint> &points);
