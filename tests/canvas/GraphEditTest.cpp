// Editing through the objects' mouse handlers, as the canvas widget calls
// them with graph points: selection, snapped and confined drags, the object
// under the point, and link editing (moving, inserting and removing points,
// hooking an end).
#include "CanvasTestSupport.h"

#include <gtest/gtest.h>

namespace {
const TShiftState kNone{};
const TShiftState kShift{Qt::ShiftModifier, {}};
const TShiftState kCtrl{Qt::ControlModifier, {}};
const TShiftState kAlt{Qt::AltModifier, {}};

// Press, move through the points, release: the left button on one object.
void Drag(TGraphObject *o, QPoint from, std::initializer_list<QPoint> through, TShiftState shift = kNone)
{
    o->MouseDown(Qt::LeftButton, shift, from);
    QPoint last = from;
    for (QPoint p : through) {
        o->MouseMove(shift, p);
        last = p;
    }
    o->MouseUp(Qt::LeftButton, shift, last);
}
} // namespace

TEST(GraphEdit, DragsSnapFollowAndStayInside)
{
    TDiagramGraph g;
    int changes = 0;
    g.OnGraphChange = [&](TDiagramGraph &) { ++changes; };
    TGraphNode *a = g.InsertNode({16, 16, 56, 56});
    TGraphNode *b = g.InsertNode({100, 16, 140, 56});
    changes = 0;

    // Snapping on, GridSize 8: by (5, 3) from (16, 16) lands on (24, 16).
    a->MouseDown(Qt::LeftButton, kNone, {30, 30});
    EXPECT_EQ(g.DragSource(), a);
    EXPECT_EQ(g.Cursor(), Qt::SizeAllCursor);
    a->MouseMove(kNone, {35, 33});
    EXPECT_EQ(a->GetBoundsRect(), (GraphRect{24, 16, 64, 56}));
    a->MouseUp(Qt::LeftButton, kNone, {35, 33});
    EXPECT_EQ(g.DragSource(), nullptr);
    EXPECT_EQ(changes, 1);
    // Ctrl inverts snapping.
    Drag(a, {30, 30}, {{35, 33}}, kCtrl);
    EXPECT_EQ(a->GetBoundsRect(), (GraphRect{29, 19, 69, 59}));

    // Shift adds to the selection; the selected objects follow the drag.
    b->MouseDown(Qt::LeftButton, kShift, {120, 30});
    b->MouseUp(Qt::LeftButton, kShift, {120, 30});
    EXPECT_EQ(g.SelectedObjectsCount(), 2);
    Drag(b, {120, 30}, {{128, 38}}); // b's corner (108, 24) snaps to (112, 24)
    EXPECT_EQ(b->GetBoundsRect(), (GraphRect{112, 24, 152, 64}));
    EXPECT_EQ(a->GetBoundsRect(), (GraphRect{41, 27, 81, 67}));
    // Shift on a selected object deselects it; a plain click selects alone.
    b->MouseDown(Qt::LeftButton, kShift, {120, 30});
    EXPECT_FALSE(b->Selected());
    b->MouseUp(Qt::LeftButton, kShift, {120, 30});
    b->MouseDown(Qt::LeftButton, kNone, {120, 30});
    b->MouseUp(Qt::LeftButton, kNone, {120, 30});
    EXPECT_EQ(g.SelectedObjectsCount(), 1);

    // A handle resizes; the drawing area stops a drag at its edge.
    TGraphConstraints c;
    c.MaxRight = 200;
    g.SetGraphConstraints(c);
    g.SetSnapToGrid(false);
    Drag(b, {152, 64}, {{160, 70}});
    EXPECT_EQ(b->GetBoundsRect(), (GraphRect{112, 24, 160, 70}));
    Drag(b, {120, 40}, {{300, 40}});
    EXPECT_EQ(b->GetBoundsRect(), (GraphRect{152, 24, 200, 70}));
}

TEST(GraphEdit, WhatCanBeSelectedAndDragged)
{
    TDiagramGraph g;
    TGraphNode *pitch = g.InsertNode({0, 0, 200, 200});
    pitch->SetOptions({TGraphObjectOption::goShowCaption});
    EXPECT_EQ(pitch->HitTest({100, 100}), unsigned(htNotSelectable));
    pitch->MouseDown(Qt::LeftButton, kNone, {100, 100});
    EXPECT_FALSE(pitch->Selected());
    EXPECT_EQ(g.DragSource(), nullptr);
    EXPECT_EQ(pitch->HitTest({300, 100}), 0u);

    TGraphNode *n = g.InsertNode({10, 10, 50, 50});
    g.SetLockNodes(true);
    n->MouseDown(Qt::LeftButton, kNone, {20, 20});
    EXPECT_TRUE(n->Selected());
    EXPECT_EQ(g.DragSource(), nullptr);
    EXPECT_EQ(g.Cursor(), Qt::PointingHandCursor);
    n->MouseUp(Qt::LeftButton, kNone, {20, 20});
    g.SetLockNodes(false);
    // Neither a double click nor another button starts a drag.
    n->MouseDown(Qt::LeftButton, {{}, {}, true}, {20, 20});
    EXPECT_EQ(g.DragSource(), nullptr);
    n->MouseDown(Qt::RightButton, kNone, {20, 20});
    EXPECT_EQ(g.DragSource(), nullptr);
    // A held object does not start a drag.
    n->IncHoldCount();
    EXPECT_FALSE(n->BeginDrag({20, 20}));
    n->DecHoldCount();
    EXPECT_TRUE(n->BeginDrag({20, 20}));
    EXPECT_EQ(g.DragCode(), unsigned(htContent));
    n->EndDrag(false);
}

TEST(GraphEdit, ObjectUnderThePoint)
{
    TDiagramGraph g;
    TGraphLink *link = g.InsertLink(QVector<QPoint>{{0, 100}, {300, 100}});
    TGraphNode *lower = g.InsertNode({50, 50, 150, 150});
    TGraphNode *upper = g.InsertNode({100, 50, 200, 150});
    // Nothing selected: the topmost.
    EXPECT_EQ(g.FindObjectAt({120, 100}), upper);
    EXPECT_EQ(g.FindObjectAt({60, 100}), lower);
    EXPECT_EQ(g.FindObjectAt({250, 100}), link);
    EXPECT_EQ(g.FindObjectAt({250, 300}), nullptr);
    EXPECT_EQ(g.FindObjectAt({120, 100}, upper), lower); // from below an object
    // A selected link under an unselected node is still grabbed.
    link->SetSelected(true);
    EXPECT_EQ(g.FindObjectAt({120, 100}), link);
    EXPECT_EQ(g.FindObjectAt({120, 80}), upper);
    // A selected node's body under another stays hidden; its handles do not.
    link->SetSelected(false);
    lower->SetSelected(true);
    EXPECT_EQ(g.FindObjectAt({120, 120}), upper);
    EXPECT_EQ(g.FindObjectAt({150, 150}), lower);
    // The drag source is skipped.
    upper->SetSelected(true);
    ASSERT_TRUE(upper->BeginDrag({120, 120}));
    EXPECT_EQ(g.FindObjectAt({120, 120}), lower);
    upper->EndDrag(true);
}

TEST(GraphEdit, LinkEndsHookWhereTheyAreDropped)
{
    const struct
    {
        const char *name;
        TShiftState shift;
        bool linkable, hooked;
    } cases[] = {
        {"linkable node", kNone, true, true},
        {"node that is not linkable", kNone, false, false},
        {"Alt held", kAlt, true, false},
    };
    for (const auto &c : cases) {
        TDiagramGraph g;
        g.SetSnapToGrid(false);
        TGraphNode *n = g.InsertNode({200, 0, 260, 60});
        if (!c.linkable)
            n->SetOptions({TGraphObjectOption::goSelectable, TGraphObjectOption::goShowCaption});
        TGraphLink *l = g.InsertLink(QVector<QPoint>{{10, 30}, {100, 30}});
        l->SetSelected(true);
        l->MouseDown(Qt::LeftButton, c.shift.Alt() ? kNone : c.shift, {100, 30});
        EXPECT_EQ(l->PointAction(), TLinkPointAction::MovePoint) << c.name;
        l->MouseMove(c.shift, {230, 30});
        EXPECT_EQ(l->HookCandidate(), n) << c.name;
        EXPECT_EQ(l->Hooking(), c.hooked) << c.name;
        EXPECT_EQ(g.Cursor(), c.hooked ? crXHairLink : crXHair2) << c.name;
        l->MouseUp(Qt::LeftButton, c.shift, {230, 30});
        EXPECT_EQ(l->Target(), c.hooked ? n : nullptr) << c.name;
        // Hooked, the end sits on the node's outline.
        EXPECT_EQ(l->PointList().last(), c.hooked ? QPoint(200, 30) : QPoint(230, 30)) << c.name;
        EXPECT_EQ(l->MovingPoint(), -1);
    }

    // The end of a long link (its index far beyond 255) is offered too.
    TDiagramGraph g;
    g.SetSnapToGrid(false);
    TGraphNode *n = g.InsertNode({200, 0, 260, 60});
    QVector<QPoint> points;
    for (int i = 0; i < 300; ++i)
        points.append(QPoint(i % 2 ? 20 : 10, 100 + i));
    points.append(QPoint(100, 30));
    TGraphLink *l = g.InsertLink(points);
    l->SetSelected(true);
    Drag(l, {100, 30}, {{230, 30}});
    EXPECT_EQ(l->Target(), n);
}

TEST(GraphEdit, LinkPointsAreMovedInsertedAndRemoved)
{
    TDiagramGraph g;
    g.SetSnapToGrid(false);
    TGraphLink *l = g.InsertLink(QVector<QPoint>{{10, 10}, {100, 10}});
    l->SetSelected(true);

    // The right button during a point drag fixes a break point there, and
    // the end goes on moving.
    l->MouseDown(Qt::LeftButton, kNone, {100, 10});
    l->MouseMove(kNone, {60, 60});
    l->MouseDown(Qt::RightButton, kNone, {60, 60});
    EXPECT_EQ(l->MovingPoint(), 2);
    l->MouseMove(kNone, {90, 90});
    l->MouseUp(Qt::RightButton, kNone, {90, 90}); // ignored during the point drag
    EXPECT_EQ(g.DragSource(), l);
    l->MouseUp(Qt::LeftButton, kNone, {90, 90});
    EXPECT_EQ(l->PointList(), (QVector<QPoint>{{10, 10}, {60, 60}, {90, 90}}));

    // A point is kept inside the drawing area by itself, not by the whole
    // link: the end goes left past the other points, and stops at 0.
    TGraphLink *edge = g.InsertLink(QVector<QPoint>{{2, 300}, {100, 300}});
    edge->SetSelected(true);
    Drag(edge, {100, 300}, {{20, 320}});
    EXPECT_EQ(edge->PointList().last(), QPoint(20, 320));
    Drag(edge, {20, 320}, {{-50, 320}});
    EXPECT_EQ(edge->PointList().last(), QPoint(0, 320));
    edge->Delete();
    l->SetSelected(true);

    // Cursors by the action under the point.
    const struct
    {
        QPoint at;
        TShiftState shift;
        TGraphCursor cursor;
    } cursors[] = {
        {{60, 60}, kNone, crXHair2}, {{60, 60}, kAlt, crXHair3}, {{35, 35}, kAlt, crXHair1},
        {{35, 35}, kNone, Qt::SizeAllCursor}, {{200, 200}, kNone, crGraphDefault},
    };
    for (const auto &c : cursors) {
        l->MouseMove(c.shift, c.at);
        EXPECT_EQ(g.Cursor(), c.cursor) << c.at.x() << " " << int(c.shift.Keys);
    }

    // Alt on a segment inserts a point and drags it; Alt on a point removes it.
    l->MouseDown(Qt::LeftButton, kAlt, {35, 35});
    l->MouseMove(kAlt, {35, 20});
    l->MouseUp(Qt::LeftButton, kAlt, {35, 20});
    EXPECT_EQ(l->PointList(), (QVector<QPoint>{{10, 10}, {35, 20}, {60, 60}, {90, 90}}));
    l->MouseDown(Qt::LeftButton, kAlt, {60, 60});
    EXPECT_EQ(l->PointList(), (QVector<QPoint>{{10, 10}, {35, 20}, {90, 90}}));
    EXPECT_EQ(g.DragSource(), nullptr);

    // The body moves the whole link; with fixed break points a press on a
    // segment only selects.
    Drag(l, {60, 55}, {{70, 65}});
    EXPECT_EQ(l->PointList(), (QVector<QPoint>{{20, 20}, {45, 30}, {100, 100}}));
    l->SetLinkOptions({TGraphLinkOption::gloFixedBreakPoints});
    l->MouseDown(Qt::LeftButton, kNone, {70, 65});
    EXPECT_TRUE(l->Selected());
    EXPECT_EQ(g.DragSource(), nullptr);
    EXPECT_EQ(g.Cursor(), Qt::PointingHandCursor);

    // A link whose last point is removed goes.
    TGraphLink *dot = g.InsertLink(QVector<QPoint>{{300, 300}});
    dot->SetSelected(true);
    dot->MouseDown(Qt::LeftButton, kAlt, {300, 300});
    EXPECT_EQ(g.Objects().Count(), 1);
}
