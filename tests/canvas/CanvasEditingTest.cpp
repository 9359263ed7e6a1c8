// Editing a canvas in its window with the mouse and the keys, mode by mode:
// drags with snapping, the keyboard map, Esc restoring a drag, inserting
// nodes and links, the rubber band, panning, stepping the selection with
// Tab, alignment and spacing, the mode switch and the context menu.
#include "CanvasTestSupport.h"
#include "canvas/DiagramView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Mouse events with the modifiers and held buttons every event carries (a
// Ctrl held through a move matters to snapping).
struct Mouse
{
    // Held by reference, so a Mouse has to be used up before the Canvas that owns the view goes
    // out of scope.
    DiagramView &view;
    Qt::KeyboardModifiers keys = {};
    // Carried from one Send to the next, so a Move between Press and Release reports the button as
    // still down, and two buttons can be down together.
    Qt::MouseButtons held = {};

    void Send(QEvent::Type type, Qt::MouseButton button, QPoint at)
    {
        // Updated before the event is built: as in Qt's own events, the button list of a press
        // already holds the pressed button and that of a release no longer holds the released one.
        if (type == QEvent::MouseButtonPress)
            held |= button;
        else if (type == QEvent::MouseButtonRelease)
            held &= ~button;
        QMouseEvent event(type, at, view.mapToGlobal(at), button, held, keys);
        // sendEvent delivers before it returns, so a test can check the graph on the very next
        // line without running the event loop.
        QCoreApplication::sendEvent(&view, &event);
    }
    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton) { Send(QEvent::MouseButtonPress, button, at); }
    void Move(QPoint at) { Send(QEvent::MouseMove, Qt::NoButton, at); }
    void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton) { Send(QEvent::MouseButtonRelease, button, at); }
    void Drag(QPoint from, QPoint to)
    {
        // A single Move stands for the whole path, so the result depends only on the two end
        // points.
        Press(from);
        Move(to);
        Release(to);
    }
};

// A shown window around a graph, with a counter of change notifications. Tests set the counter
// back to 0 after their setup, so that it counts only what the mouse or the keys did.
struct Canvas
{
    DiagramView view;
    // Bound to the graph inside view, so view must stay declared first: members are initialised in
    // the order of their declaration.
    TDiagramGraph &g = view.Graph();
    int changes = 0;
    Canvas(QSize size = {400, 300})
    {
        view.resize(size);
        // The handler captures this, so a Canvas must stay where it was built; a copy would leave
        // the graph counting in the old object.
        g.OnGraphChange = [this](TDiagramGraph &) { ++changes; };
        view.show();
    }
    void Key(int key, Qt::KeyboardModifiers keys = {}) { QTest::keyClick(&view, Qt::Key(key), keys); }
};

// A view that cannot move the pointer (as under Wayland).
struct PinnedPointer : GraphViewHooks
{
    // Both repaint requests do nothing: the test that uses this view reads bounds and never
    // paints.
    void InvalidateGraphRect(const GraphRect &) override {}
    void InvalidateAll() override {}
};
} // namespace

// Drags a node by (5, 3) with the default grid. The left edge goes 16 + 5 = 21 and rounds to 24,
// the top 16 + 3 = 19 and rounds to 16; the size of 40 by 40 is kept.
TEST(CanvasEditing, DragsSnapUnlessCtrlIsHeld)
{
    const struct
    {
        Qt::KeyboardModifiers keys;
        GraphRect after;
    } cases[] = {
        {{}, {24, 16, 64, 56}},                     // (5, 3) from (16, 16): each moved component snapped
        {Qt::ControlModifier, {21, 19, 61, 59}},    // Ctrl: as the mouse went
    };
    for (const auto &c : cases) {
        Canvas canvas;
        TGraphNode *n = canvas.g.InsertNode({16, 16, 56, 56});
        canvas.changes = 0;
        Mouse mouse{canvas.view, c.keys};
        // The press lands inside the node but away from its corners, so it selects the node and
        // starts a move, not a resize.
        mouse.Press({30, 30});
        EXPECT_TRUE(n->Selected());
        EXPECT_EQ(canvas.g.DragSource(), n);
        mouse.Move({35, 33});
        EXPECT_EQ(canvas.changes, 0); // once, at the end
        mouse.Release({35, 33});
        EXPECT_EQ(n->GetBoundsRect(), c.after);
        EXPECT_EQ(canvas.changes, 1);
        EXPECT_TRUE(canvas.g.Modified());
    }
}

// The plain arrow moves by a grid step of 8 when snapping is on and by 1 when it is off; Ctrl
// swaps the two. With Shift the right or bottom edge moves and the opposite one stays, so Up turns
// a height of 40 into 32.
TEST(CanvasEditing, ArrowKeysMoveAndResizeTheSelection)
{
    const struct
    {
        bool snap;
        int key;
        Qt::KeyboardModifiers keys;
        GraphRect first, second; // the two selected nodes afterwards
    } cases[] = {
        {true, Qt::Key_Right, {}, {48, 40, 88, 80}, {128, 40, 168, 80}},
        {true, Qt::Key_Right, Qt::ControlModifier, {41, 40, 81, 80}, {121, 40, 161, 80}},
        {false, Qt::Key_Right, {}, {41, 40, 81, 80}, {121, 40, 161, 80}},
        {false, Qt::Key_Down, Qt::ControlModifier, {40, 48, 80, 88}, {120, 48, 160, 88}},
        {true, Qt::Key_Right, Qt::ShiftModifier, {40, 40, 88, 80}, {120, 40, 168, 80}}, // wider, left edge kept
        {true, Qt::Key_Up, Qt::ShiftModifier, {40, 40, 80, 72}, {120, 40, 160, 72}},
        {true, Qt::Key_Left, Qt::AltModifier, {40, 40, 80, 80}, {120, 40, 160, 80}}, // not the canvas's key
    };
    for (const auto &c : cases) {
        Canvas canvas;
        canvas.g.SetSnapToGrid(c.snap);
        TGraphNode *a = canvas.g.InsertNode({40, 40, 80, 80});
        TGraphNode *b = canvas.g.InsertNode({120, 40, 160, 80});
        TGraphNode *other = canvas.g.InsertNode({200, 40, 240, 80});
        a->SetSelected(true);
        b->SetSelected(true);
        canvas.changes = 0;
        canvas.Key(c.key, c.keys);
        EXPECT_EQ(a->GetBoundsRect(), c.first) << c.key << " " << int(c.keys);
        EXPECT_EQ(b->GetBoundsRect(), c.second) << c.key << " " << int(c.keys);
        // The third node is not selected and must stay where it is whatever the key does.
        EXPECT_EQ(other->GetBoundsRect(), (GraphRect{200, 40, 240, 80}));
        // Taken from the result, so the Alt row expects no notification. The other rows expect one
        // for the key press, not one for each of the two nodes.
        const bool unmoved = a->GetBoundsRect() == GraphRect{40, 40, 80, 80};
        EXPECT_EQ(canvas.changes, unmoved ? 0 : 1);
    }
    // Against the drawing area's edge the selection stops together.
    Canvas canvas;
    // The left edge is only 4 from the border while a step is 8. The whole selection is cut to 4,
    // so the second node goes from 60 to 56 and the distance between the two stays 56.
    TGraphNode *a = canvas.g.InsertNode({4, 40, 44, 80});
    TGraphNode *b = canvas.g.InsertNode({60, 40, 100, 80});
    a->SetSelected(true);
    b->SetSelected(true);
    canvas.Key(Qt::Key_Left);
    EXPECT_EQ(a->GetBoundsRect(), (GraphRect{0, 40, 40, 80}));
    EXPECT_EQ(b->GetBoundsRect(), (GraphRect{56, 40, 96, 80}));
}

// Three selected nodes are dragged by the middle one and Esc is pressed while the button is still
// down. Bounds, modified flag and change count must all read as if the drag had never begun.
TEST(CanvasEditing, EscPutsADragBack)
{
    Canvas canvas;
    TDiagramGraph &g = canvas.g;
    QVector<TGraphNode *> nodes;
    for (int i = 0; i < 3; ++i) {
        nodes.append(g.InsertNode({40 + i * 80, 40, 80 + i * 80, 80}));
        nodes.back()->SetSelected(true);
    }
    // Cleared after the setup, so that a flag found set at the end could only come from the drag.
    g.SetModified(false);
    canvas.changes = 0;
    int cancelled = 0;
    // Counts only the node under the press, and only when the cancel flag is set; a drag that
    // ended normally would leave it at 0.
    g.OnObjectEndDrag = [&](TDiagramGraph &, TGraphObject *o, unsigned, bool c) { cancelled += o == nodes[1] && c; };
    Mouse mouse{canvas.view};
    mouse.Press({140, 60});
    mouse.Move({171, 93});
    // Proves that the drag had really moved the nodes before Esc, otherwise the restore would be
    // tested on nothing. The mouse went (31, 33): 40 + 31 = 71 and 40 + 33 = 73 both snap to 72.
    ASSERT_EQ(nodes[0]->GetBoundsRect(), (GraphRect{72, 72, 112, 112}));
    canvas.Key(Qt::Key_Escape);
    // The button still comes up after Esc; this late release must neither move the nodes again nor
    // report a change.
    mouse.Release({171, 93});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(nodes[i]->GetBoundsRect(), (GraphRect{40 + i * 80, 40, 80 + i * 80, 80})) << i;
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(g.Modified());
    EXPECT_EQ(canvas.changes, 0);
    EXPECT_EQ(g.DragSource(), nullptr);
}

// In mode 3 the press alone creates a node of the smallest size and goes straight on into resizing
// it; the release ends the resize and returns to mode 2. Creating and resizing together count as
// one change.
TEST(CanvasEditing, InsertingNodesByMouse)
{
    // The press is at (13, 13). With a grid of 8 it snaps to 16, with a grid of 32 to 0, and
    // without snapping it stays. The size also ends on grid steps: a minimum of 20 on a grid of 8
    // gives 24, and 16 on a grid of 32 gives 32.
    const struct
    {
        int minNodeSize, gridSize;
        bool snap;
        GraphRect made;
    } cases[] = {
        {16, 8, true, {16, 16, 32, 32}},
        {16, 32, true, {0, 0, 32, 32}},
        {20, 8, true, {16, 16, 40, 40}},
        {20, 8, false, {13, 13, 33, 33}},
    };
    for (const auto &c : cases) {
        Canvas canvas;
        TDiagramGraph &g = canvas.g;
        g.SetMinNodeSize(c.minNodeSize);
        g.SetGridSize(c.gridSize);
        g.SetSnapToGrid(c.snap);
        // Command modes as these tests use them: 0 view only, 1 pan, 2 edit, 3 insert a node, 4
        // insert a link.
        g.SetCommandMode(3);
        canvas.changes = 0;
        Mouse mouse{canvas.view};
        mouse.Press({13, 13});
        // The node is there before the button is released. An assertion that stops the test, since
        // the next line reads object 0.
        ASSERT_EQ(g.Objects().Count(), 1);
        auto *node = static_cast<TGraphNode *>(g.Objects()[0]);
        EXPECT_EQ(node->GetBoundsRect(), c.made) << c.minNodeSize << " " << c.gridSize;
        EXPECT_TRUE(node->Selected());
        // The press resizes from the bottom-right corner, which got the pointer.
        EXPECT_EQ(g.DragSource(), node);
        EXPECT_EQ(g.DragCode(), unsigned(htBottomRight));
        // The view is neither scrolled nor zoomed here, so the corner's graph coordinates are also
        // its place in the widget.
        EXPECT_EQ(QCursor::pos(), canvas.view.mapToGlobal(QPoint(c.made.Right, c.made.Bottom)));
        EXPECT_EQ(canvas.changes, 0);
        // Measured from the new corner, where the pointer now is, not from the press. 64 and 32
        // are multiples of both grids, so snapping leaves the sum as it is and one expectation
        // serves all the rows.
        mouse.Move({c.made.Right + 64, c.made.Bottom + 32});
        mouse.Release({c.made.Right + 64, c.made.Bottom + 32});
        EXPECT_EQ(node->GetBoundsRect(), (GraphRect{c.made.Left, c.made.Top, c.made.Right + 64, c.made.Bottom + 32}));
        EXPECT_EQ(g.CommandMode(), 2);
        EXPECT_TRUE(g.Modified());
        EXPECT_EQ(canvas.changes, 1);
    }

    // Esc frees the node being made: nothing changed.
    Canvas canvas;
    canvas.g.SetCommandMode(3);
    Mouse mouse{canvas.view};
    mouse.Press({50, 50});
    // Sent before the release, while the node is still being sized. The release at (80, 80) must
    // not bring it back.
    canvas.Key(Qt::Key_Escape);
    mouse.Release({80, 80});
    EXPECT_EQ(canvas.g.Objects().Count(), 0);
    EXPECT_FALSE(canvas.g.Modified());
    EXPECT_EQ(canvas.changes, 0);
    // Outside the drawing area nothing is made and the mode stays.
    canvas.g.SetCommandMode(3);
    // The press at x = 150 is still inside the 400 wide widget, so it is the graph's own limit of
    // 100 that turns it down.
    canvas.g.GraphConstraints().SetMaxRight(100);
    mouse.Press({150, 50});
    mouse.Release({150, 50});
    EXPECT_EQ(canvas.g.Objects().Count(), 0);
    EXPECT_EQ(canvas.g.CommandMode(), 3);
}

// Drives the graph without a widget, through a view that leaves the pointer at the press. The new
// corner is at 32 and the pointer at 13, so an offset of 19 is kept for that drag: a move to 22
// gives 22 + 19 = 41, which snaps to 40.
TEST(CanvasEditing, PointerThatCannotBeMovedKeepsItsOffset)
{
    TDiagramGraph g;
    PinnedPointer view;
    g.SetView(&view);
    // There is no widget to pass its size on, so the graph is told directly.
    g.SetViewSize({400, 300});
    g.SetCommandMode(3);
    g.MouseDown(Qt::LeftButton, {}, {13, 13});
    auto *node = static_cast<TGraphNode *>(g.Objects()[0]);
    ASSERT_EQ(node->GetBoundsRect(), (GraphRect{16, 16, 32, 32}));
    // The corner stays as far from the pointer as at the press.
    const TShiftState held{{}, Qt::LeftButton};
    g.MouseMove(held, {22, 22});
    EXPECT_EQ(node->GetBoundsRect(), (GraphRect{16, 16, 40, 40}));
    g.MouseUp(Qt::LeftButton, {}, {22, 22});
    EXPECT_EQ(g.CommandMode(), 2);
    // The next drag has no offset.
    g.MouseDown(Qt::LeftButton, {}, {24, 24});
    // Starts in the middle of the node, which now spans 16 to 40, so it is a plain move by 8. A
    // leftover offset of 19 would show up in the bounds.
    g.MouseMove(held, {32, 24});
    g.MouseUp(Qt::LeftButton, {}, {32, 24});
    EXPECT_EQ(node->GetBoundsRect(), (GraphRect{24, 16, 48, 40}));
    // The view is declared after the graph and so is destroyed first; detaching it keeps the graph
    // from holding a pointer to a dead view while it is destroyed itself.
    g.SetView(nullptr);
}

// Makes three links in mode 4 on one canvas. What lies under the press and under the release
// decides whether each end is hooked, and every finished link puts the graph back in mode 2, so
// the mode is set again before each one.
TEST(CanvasEditing, InsertingLinksByMouse)
{
    Canvas canvas;
    TDiagramGraph &g = canvas.g;
    // The points must come out exactly where the mouse was; 70, for one, is not on the grid of 8.
    g.SetSnapToGrid(false);
    TGraphNode *a = g.InsertNode({40, 40, 100, 100});
    TGraphNode *b = g.InsertNode({240, 40, 300, 100});
    Mouse mouse{canvas.view};

    // From a node onto another: hooked at both ends.
    g.SetCommandMode(4);
    canvas.changes = 0;
    mouse.Press({70, 70});
    mouse.Move({270, 70});
    mouse.Release({270, 70});
    ASSERT_EQ(g.Objects().Count(), 3);
    // New objects go to the end of the list: the two nodes are 0 and 1, so the first link is 2.
    auto *link = static_cast<TGraphLink *>(g.Objects()[2]);
    EXPECT_EQ(link->Source(), a);
    EXPECT_EQ(link->Target(), b);
    EXPECT_EQ(g.CommandMode(), 2);
    EXPECT_EQ(canvas.changes, 1);

    // From a node into empty space, with a break point put down by the
    // right button on the way: the end stays free.
    g.SetCommandMode(4);
    mouse.Press({70, 70});
    mouse.Move({70, 200});
    // The left button stays down all this time. Releasing the right one removes only that button
    // from the held set, so the link goes on growing from the break point.
    mouse.Press({70, 200}, Qt::RightButton);
    mouse.Release({70, 200}, Qt::RightButton);
    mouse.Move({200, 220});
    mouse.Release({200, 220});
    ASSERT_EQ(g.Objects().Count(), 4);
    link = static_cast<TGraphLink *>(g.Objects()[3]);
    EXPECT_EQ(link->Source(), a);
    EXPECT_EQ(link->Target(), nullptr);
    // The start hooked to the node, the break point and the free end.
    ASSERT_EQ(link->PointCount(), 3);
    EXPECT_EQ(link->PointList()[1], QPoint(70, 200));
    EXPECT_EQ(link->PointList()[2], QPoint(200, 220));

    // In empty space: a free link of two points.
    g.SetCommandMode(4);
    mouse.Press({150, 250});
    mouse.Move({350, 250});
    mouse.Release({350, 250});
    ASSERT_EQ(g.Objects().Count(), 5);
    link = static_cast<TGraphLink *>(g.Objects()[4]);
    EXPECT_EQ(link->HookedPointCount(), 0);
    EXPECT_EQ(link->PointList(), (QVector<QPoint>{{150, 250}, {350, 250}}));
}

// The band covers x 20 to 120 and y 20 to 160. Node a lies inside it, node b starts at 240 and is
// out of reach, and the link at y = 150 runs on to x = 300: crossing the band is enough to be
// selected.
TEST(CanvasEditing, RubberBand)
{
    const struct
    {
        quint8 mode;
        Qt::KeyboardModifiers keys;
        bool selectedBefore[3]; // node a, node b, the link
        bool selectedAfter[3];
    } cases[] = {
        {2, {}, {false, false, false}, {true, false, true}},
        {2, {}, {false, true, false}, {true, false, true}},         // a new band replaces the selection
        {2, Qt::ShiftModifier, {true, true, false}, {false, true, true}}, // Shift toggles what it touches
        {2, Qt::ControlModifier, {false, false, false}, {true, false, false}}, // Ctrl: nodes only
        {0, {}, {false, false, false}, {false, false, false}},       // view only: nothing selected
    };
    for (const auto &c : cases) {
        Canvas canvas;
        TDiagramGraph &g = canvas.g;
        TGraphNode *a = g.InsertNode({40, 40, 80, 80});
        TGraphNode *b = g.InsertNode({240, 40, 280, 80});
        TGraphLink *link = g.InsertLink(QVector<QPoint>{{40, 150}, {300, 150}});
        // Set before the selection is made, because switching to view only clears what is
        // selected.
        g.SetCommandMode(c.mode);
        TGraphObject *objects[] = {a, b, link};
        for (int i = 0; i < 3; ++i)
            objects[i]->SetSelected(c.selectedBefore[i]);
        Mouse mouse{canvas.view, c.keys};
        mouse.Press({20, 20});
        mouse.Move({120, 160});
        // Holds for every row, view only included: the band is drawn there too and only its
        // selecting is left out.
        EXPECT_TRUE(g.RubberBandActive());
        EXPECT_EQ(g.MarkedArea(), (GraphRect{20, 20, 120, 160}));
        mouse.Release({120, 160});
        EXPECT_FALSE(g.RubberBandActive());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(objects[i]->Selected(), c.selectedAfter[i]) << int(c.mode) << " " << int(c.keys) << " " << i;
    }
    // Alt zooms to the band (a band drawn backwards is the same band).
    Canvas canvas({400, 300});
    canvas.g.InsertNode({40, 40, 80, 80});
    Mouse alt{canvas.view, Qt::AltModifier};
    // The band is 200 by 150 in a view of 400 by 300, so it fits twice each way and the zoom
    // becomes 200; its corner at the origin leaves the scroll position at 0.
    alt.Drag({200, 150}, {0, 0});
    EXPECT_EQ(canvas.g.Zoom(), 200);
    EXPECT_EQ(canvas.g.ScrollPosition(), QPoint(0, 0));
    alt.Drag({50, 50}, {50, 50}); // an empty band: no zoom
    EXPECT_EQ(canvas.g.Zoom(), 200);
}

// Mode 0 drops the selection and ignores a drag across a node, yet the widget still emits its own
// mouse signals.
TEST(CanvasEditing, ViewOnlyMode)
{
    Canvas canvas;
    TDiagramGraph &g = canvas.g;
    TGraphNode *n = g.InsertNode({40, 40, 80, 80});
    n->SetSelected(true);
    g.SetCommandMode(0);
    EXPECT_FALSE(n->Selected());
    int objectClicks = 0;
    g.OnObjectClick = [&](TDiagramGraph &, TGraphObject *) { ++objectClicks; };
    QSignalSpy ups(&canvas.view, &DiagramView::MouseUp), clicks(&canvas.view, &DiagramView::Click);
    Mouse mouse{canvas.view};
    mouse.Drag({60, 60}, {100, 100});
    EXPECT_FALSE(n->Selected());
    EXPECT_EQ(n->GetBoundsRect(), (GraphRect{40, 40, 80, 80}));
    EXPECT_EQ(objectClicks, 0);
    EXPECT_EQ(clicks.count(), 1);
    ASSERT_EQ(ups.count(), 1);
    // The third argument of the signal is the position, here that of the release and not of the
    // press.
    EXPECT_EQ(ups[0][2].toPoint(), QPoint(100, 100));
}

// The content follows the hand, so scrolling runs against the mouse: from 100, a move of (-30, 10)
// gives 130 and 90. The scroll position stays within its range.
TEST(CanvasEditing, PanningByMouseAndKeys)
{
    Canvas canvas({300, 200});
    TDiagramGraph &g = canvas.g;
    // Much larger than the 300 by 200 view, which gives both bars room to scroll.
    g.InsertNode({0, 0, 1000, 800});
    g.SetCommandMode(1);
    g.HorzScrollBar().SetPosition(100);
    g.VertScrollBar().SetPosition(100);
    Mouse mouse{canvas.view};
    // No button is down: hovering shows the open hand, and only the press closes it.
    mouse.Move({150, 100});
    EXPECT_EQ(g.Cursor(), crHandFlat);
    mouse.Press({150, 100});
    EXPECT_EQ(g.Cursor(), crHandGrab);
    mouse.Move({120, 110});
    EXPECT_EQ(g.ScrollPosition(), QPoint(130, 90));
    mouse.Move({200, 250});
    EXPECT_EQ(g.ScrollPosition(), QPoint(50, 0)); // limited at 0
    mouse.Release({200, 250});
    EXPECT_EQ(g.Cursor(), crHandFlat);
    // After the release a move is just hovering again and must not scroll.
    mouse.Move({100, 100});
    EXPECT_EQ(g.ScrollPosition(), QPoint(50, 0));
    // The arrows move the bars by their Increment.
    const struct
    {
        int key;
        QPoint position;
    } keys[] = {{Qt::Key_Right, {58, 0}}, {Qt::Key_Down, {58, 8}}, {Qt::Key_Left, {50, 8}}, {Qt::Key_Up, {50, 0}}};
    // The four keys act on the same canvas one after another, so each expected position builds on
    // the one before: out by 8 right and down, then back to (50, 0).
    for (const auto &k : keys) {
        canvas.Key(k.key);
        EXPECT_EQ(g.ScrollPosition(), k.position) << k.key;
    }
}

// Four nodes in a row, of which number 1 cannot be selected. Stepping goes in list order, skips it
// (0 to 2, and 2 back to 0) and wraps at both ends. With nothing selected, Tab starts at the first
// and Shift+Tab at the last.
TEST(CanvasEditing, TabStepsThroughSelectableObjects)
{
    const struct
    {
        int selected;             // -1: none
        Qt::KeyboardModifiers keys;
        int expected;             // -1: none selected
    } cases[] = {
        {-1, {}, 0}, {-1, Qt::ShiftModifier, 3}, {0, {}, 2}, {3, {}, 0}, {0, Qt::ShiftModifier, 3}, {2, Qt::ShiftModifier, 0},
    };
    for (const auto &c : cases) {
        Canvas canvas;
        TDiagramGraph &g = canvas.g;
        for (int i = 0; i < 4; ++i)
            g.InsertNode({20 + i * 60, 20, 60 + i * 60, 60});
        TGraphObjectOptions fixed = g.Objects()[1]->Options();
        fixed.Exclude(TGraphObjectOption::goSelectable);
        g.Objects()[1]->SetOptions(fixed);
        if (c.selected >= 0)
            g.Objects()[c.selected]->SetSelected(true);
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, so the test has to send that one.
        canvas.Key(c.keys & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, c.keys);
        // Exactly one: the step replaces the former selection and does not add to it.
        ASSERT_EQ(g.SelectedObjects().Count(), 1) << c.selected;
        EXPECT_EQ(g.SelectedObjects()[0], g.Objects()[c.expected]) << c.selected << " " << int(c.keys);
        // By default Qt uses Tab to move the focus to another widget. Focus can be checked only
        // while the window is active, which a test run does not guarantee.
        EXPECT_TRUE(canvas.view.hasFocus() || !canvas.view.isActiveWindow()); // Tab stayed on the canvas
    }
    // Nothing selectable: nothing changes.
    TDiagramGraph g;
    for (int i = 0; i < 2; ++i) {
        TGraphObjectOptions fixed = g.InsertNode({0, 0, 10, 10})->Options();
        fixed.Exclude(TGraphObjectOption::goSelectable);
        g.Objects()[i]->SetOptions(fixed);
    }
    EXPECT_FALSE(g.SelectNextObject(false));
    EXPECT_FALSE(g.SelectNextObject(true));
    EXPECT_EQ(g.SelectedObjects().Count(), 0);
    // A graph without objects has to answer false as well.
    EXPECT_FALSE(TDiagramGraph().SelectNextObject(false));
}

// Code 0 leaves a direction alone. Codes 1 to 3 line the others up with the first selected object,
// which stays put: horizontally by left edge, centre or right edge. Code 4 evens out the gaps
// between the outermost objects.
TEST(CanvasEditing, AlignAndSpaceTheSelection)
{
    struct Case
    {
        int horizontal, vertical;
        QVector<GraphRect> before, after; // in selection order
        // What the call returns: false when nothing moved, as with a single object, or with two
        // objects to be spaced, which have none between them.
        bool moved;
    };
    // The outer objects keep their places when spacing, so a remainder ends up in the last gap.
    // With a gap of 12 the row runs 16 + 12 = 28 and 44 + 12 = 56 to 86, and the last node stays
    // at 100, not 98. The vertical row works alike from the top edges: (106 - 48) div 2 = 29, so
    // the middle node goes to 16 + 29 = 45.
    const Case cases[] = {
        {1, 0, {{10, 10, 50, 30}}, {{10, 10, 50, 30}}, false},
        {4, 0, {{10, 10, 50, 30}, {100, 60, 120, 80}}, {{10, 10, 50, 30}, {100, 60, 120, 80}}, false},
        {1, 1, {{10, 10, 50, 30}, {100, 60, 120, 80}}, {{10, 10, 50, 30}, {10, 10, 30, 30}}, true},
        {2, 2, {{10, 10, 50, 30}, {100, 60, 120, 80}}, {{10, 10, 50, 30}, {20, 10, 40, 30}}, true},
        {3, 3, {{10, 10, 50, 30}, {100, 60, 120, 80}}, {{10, 10, 50, 30}, {30, 10, 50, 30}}, true},
        {0, 3, {{10, 10, 50, 30}, {100, 60, 120, 80}}, {{10, 10, 50, 30}, {100, 10, 120, 30}}, true},
        // Spacing: ordered by left edge; the gap (200 − 0 − 110) div 3 = 30.
        {4, 0,
         {{150, 0, 200, 20}, {0, 30, 20, 50}, {100, 60, 120, 80}, {30, 90, 50, 110}},
         {{150, 0, 200, 20}, {0, 30, 20, 50}, {100, 60, 120, 80}, {50, 90, 70, 110}},
         true},
        // Equal left edges keep the selection's order: gap (116 − 78) div 3 = 12.
        {4, 0,
         {{0, 0, 16, 16}, {50, 20, 66, 36}, {50, 40, 80, 56}, {100, 60, 116, 76}},
         {{0, 0, 16, 16}, {28, 20, 44, 36}, {56, 40, 86, 56}, {100, 60, 116, 76}},
         true},
        {0, 4,
         {{0, 0, 16, 16}, {20, 90, 36, 106}, {40, 20, 56, 36}},
         {{0, 0, 16, 16}, {20, 90, 36, 106}, {40, 45, 56, 61}},
         true},
    };
    for (const Case &c : cases) {
        TDiagramGraph g;
        QVector<TGraphObject *> nodes;
        for (const GraphRect &r : c.before) {
            nodes.append(g.InsertNode(r));
            // Selecting while inserting makes the selection order that of the table, and that
            // order decides which object is the reference.
            nodes.back()->SetSelected(true);
        }
        EXPECT_EQ(g.AlignSelection(c.horizontal, c.vertical), c.moved) << c.horizontal << " " << c.vertical;
        for (int i = 0; i < nodes.size(); ++i)
            EXPECT_EQ(nodes[i]->GetBoundsRect(), c.after[i]) << c.horizontal << " " << c.vertical << " #" << i;
    }
    // What cannot move stays: a node that is not movable and a hooked link
    // end; the free end of the link goes.
    TDiagramGraph g;
    TGraphNode *first = g.InsertNode({0, 0, 20, 20});
    TGraphNode *fixed = g.InsertNode({100, 100, 120, 120});
    TGraphNodeOptions options = fixed->NodeOptions();
    options.Exclude(TGraphNodeOption::gnoMovable);
    fixed->SetNodeOptions(options);
    // The first point is hooked to the node that cannot move; (200, 300) is the free end.
    TGraphLink *link = g.InsertLink(fixed, QVector<QPoint>{{200, 300}});
    for (TGraphObject *o : {static_cast<TGraphObject *>(first), static_cast<TGraphObject *>(fixed), static_cast<TGraphObject *>(link)})
        o->SetSelected(true);
    const QPoint hooked = link->PointList()[0];
    // True although one node stays, because the link's free end did move.
    EXPECT_TRUE(g.AlignSelection(0, 1));
    EXPECT_EQ(fixed->GetBoundsRect(), (GraphRect{100, 100, 120, 120}));
    EXPECT_EQ(link->PointList()[0], hooked);
    EXPECT_LT(link->PointList()[1].y(), 300);
}

// Follows a drag cut short by a mode change, then the order of the mode notifications, and last
// the return to mode 2.
TEST(CanvasEditing, ModeSwitchAndGrabbingUnderOtherObjects)
{
    Canvas canvas;
    TDiagramGraph &g = canvas.g;
    g.SetSnapToGrid(false);
    QVector<quint8> modes;
    g.OnCommandModeChange = [&](TDiagramGraph &d) { modes.append(d.CommandMode()); };
    TGraphLink *link = g.InsertLink(QVector<QPoint>{{20, 100}, {300, 100}});
    // Inserted after the link, so it lies on top of it and covers the link's end at (300, 100).
    TGraphNode *node = g.InsertNode({250, 60, 350, 140});
    // A selected link under a node is still grabbed by its point.
    link->SetSelected(true);
    Mouse mouse{canvas.view};
    mouse.Press({300, 100});
    EXPECT_EQ(g.DragSource(), link);
    mouse.Move({310, 180});
    // A mode change cancels the drag and puts the point back.
    g.SetCommandMode(1);
    EXPECT_EQ(g.DragSource(), nullptr);
    EXPECT_EQ(link->PointList()[1], QPoint(300, 100));
    // The drag is already cancelled, so this release must leave the point alone.
    mouse.Release({310, 180});
    EXPECT_EQ(link->PointList()[1], QPoint(300, 100));
    EXPECT_TRUE(link->Selected()); // pan keeps the selection
    for (quint8 mode : {quint8(1), quint8(3), quint8(0), quint8(4), quint8(2)})
        g.SetCommandMode(mode);
    // Mode 1 was set twice in a row, above and as the first of the loop, but is listed once:
    // setting the current mode again sends no notification.
    EXPECT_EQ(modes, (QVector<quint8>{1, 3, 0, 4, 2}));
    EXPECT_EQ(g.SelectedObjects().Count(), 0);
    // Clearing and loading go back to edit mode.
    node->SetSelected(true);
    g.SetCommandMode(3);
    const QByteArray bytes = g.SaveToBytes();
    g.LoadFromBytes(bytes);
    EXPECT_EQ(g.CommandMode(), 2);
    g.SetCommandMode(1);
    g.Clear();
    EXPECT_EQ(g.CommandMode(), 2);
}

// A request is offered in turn to the graph's popup event, if an object is selected, and then to
// the object menu if the event left it unhandled. Without a selection it becomes the widget's
// customContextMenuRequested.
TEST(CanvasEditing, ContextMenu)
{
    Canvas canvas;
    TDiagramGraph &g = canvas.g;
    TGraphNode *n = g.InsertNode({40, 40, 80, 80});
    canvas.view.setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy own(&canvas.view, &QWidget::customContextMenuRequested);
    QMenu menu;
    menu.addAction(QStringLiteral("Propiedades"));
    canvas.view.SetObjectPopupMenu(&menu);
    QVector<QPoint> popups;
    // Read by the handler at each call, so changing it later switches between handling the request
    // and passing it on.
    bool handle = true;
    g.OnObjectContextPopup = [&](TDiagramGraph &, TGraphObject *o, QPoint at, bool &handled) {
        EXPECT_EQ(o, n);
        popups.append(at);
        handled = handle;
    };
    auto request = [&](QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, canvas.view.mapToGlobal(at));
        QCoreApplication::sendEvent(&canvas.view, &event);
    };
    request({200, 200}); // nothing selected: the widget's own
    EXPECT_EQ(own.count(), 1);
    n->SetSelected(true);
    request({60, 60}); // the canvas's event handles it
    EXPECT_EQ(popups, QVector<QPoint>{QPoint(60, 60)});
    EXPECT_FALSE(menu.isVisible());
    handle = false;
    request({60, 60}); // then the object menu
    // Checked right after the request returned, so the menu is shown without waiting for a choice.
    EXPECT_TRUE(menu.isVisible());
    // Hidden again, so that the check during the drag can tell whether a new menu came up.
    menu.hide();
    EXPECT_EQ(own.count(), 1);
    // During a drag the request is swallowed.
    ASSERT_TRUE(n->BeginDrag({60, 60}));
    request({60, 60});
    // Still the two earlier calls, one handled and one passed on; the request during the drag
    // added none.
    EXPECT_EQ(popups.size(), 2);
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(own.count(), 1);
    // Ends the drag begun by hand above, so that the canvas is not destroyed in the middle of one.
    n->EndDrag(true);
}
