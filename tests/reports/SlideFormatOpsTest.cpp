// The slide designer's format rules: the numbered operations on nodes and
// lines, the arrow size of a line width, and the width a node keeps.
#include "reports/SlideFormatOps.h"

#include "canvas/DiagramGraph.h"
#include "canvas/GraphLink.h"
#include "canvas/GraphNode.h"

#include <gtest/gtest.h>

#include <functional>

// Puts numbered operations and two size rules through case tables and compares the answers. In the
// first test a table case gets its own graph holding one node or one line, so no case sees what
// another left behind. It applies the operation, checks the returned flag, then asks the case's
// own predicate about the object. Two overlapping nodes in one graph follow, where the steps build
// on each other. The other tests compare plain values, and an empty optional there means that the
// rule gives no size.
TEST(SlideFormatOps, OperationsOnNodesAndLines)
{
    const QVector<QPoint> line{{100, 100}, {300, 100}};
    const struct {
        int op;
        bool onNode; // else on a line
        bool result;
        // Checked apart from the returned flag, because the two can differ: operation 14 on a line
        // returns true although the points stay as they were, while the unknown 99 returns false.
        std::function<bool(TGraphObject *)> holds;
    } cases[] = {
        {1, true, true, [](TGraphObject *o) { return o->Selected(); }},
        {5, true, true, [](TGraphObject *o) { return o->Options().Has(TGraphObjectOption::goSelectable); }},
        {25, true, true, [](TGraphObject *o) { return !o->Options().Has(TGraphObjectOption::goSelectable); }},
        {6, true, true, [](TGraphObject *o) { return o->Font().Name == "Verdana"; }},
        {7, false, true, [](TGraphObject *o) { return o->Font().Height == -24; }}, // 18 points
        {9, true, true, [](TGraphObject *o) { return o->Font().Style.Has(TFontStyle::fsItalic); }},
        {15, true, true, [](TGraphObject *o) { return static_cast<TGraphNode *>(o)->Alignment() == TAlignment::taCenter; }},
        {19, true, true, [](TGraphObject *o) { return static_cast<TGraphNode *>(o)->Layout() == TTextLayout::tlBottom; }},
        {20, false, true, [&](TGraphObject *o) { return static_cast<TGraphLink *>(o)->PointList().first() == line.last(); }},
        // A quarter turn about the points' centre (200, 100).
        {21, false, true, [](TGraphObject *o) {
             const QVector<QPoint> p = static_cast<TGraphLink *>(o)->PointList();
             // From (100, 100) and (300, 100) the turn gives x = 200 twice and y = 0 and 200. The
             // absolute difference accepts either direction of turn.
             return p[0].x() == 200 && p[1].x() == 200 && std::abs(p[0].y() - p[1].y()) == 200;
         }},
        {23, false, true, [](TGraphObject *o) {
             const QVector<QPoint> p = static_cast<TGraphLink *>(o)->PointList();
             // The line was 200 long, so 250 is a growth by a quarter. Only the length is checked,
             // not which end moved.
             return p[1].x() - p[0].x() == 250;
         }},
        // Node-only and line-only operations leave the other kind alone.
        {14, false, true, [&](TGraphObject *o) { return static_cast<TGraphLink *>(o)->PointList() == line; }},
        {21, true, true, [](TGraphObject *o) { return static_cast<TGraphNode *>(o)->GetBoundsRect() == GraphRect{10, 20, 60, 60}; }},
        {24, true, true, [](TGraphObject *o) { return static_cast<TGraphNode *>(o)->GetBoundsRect() == GraphRect{10, 20, 60, 60}; }},
        {99, true, false, [](TGraphObject *o) { return !o->Selected(); }},
    };
    for (const auto &c : cases) {
        TDiagramGraph g;
        // Both branches need the cast, since pointers to node and link have no common type that
        // the conditional operator could pick by itself.
        TGraphObject *o = c.onNode ? static_cast<TGraphObject *>(g.InsertNode({10, 20, 60, 60}))
                                   : static_cast<TGraphObject *>(g.InsertLink(line));
        ASSERT_NE(o, nullptr);
        // Start from the opposite state, so that 5 has to set the option and 25 has to clear it.
        // Without this a case could pass with an operation that does nothing.
        if (c.op == 25 || c.op == 5) {
            TGraphObjectOptions options = o->Options();
            c.op == 5 ? options.Exclude(TGraphObjectOption::goSelectable) : options.Include(TGraphObjectOption::goSelectable);
            o->SetOptions(options);
        }
        EXPECT_EQ(ApplyObjectFormatOp(o, c.op, {"Verdana", 18}), c.result) << c.op;
        EXPECT_TRUE(c.holds(o)) << c.op << (c.onNode ? " node" : " line");
    }
    // Delete answers whether the object went; the back and front orders.
    TDiagramGraph g;
    TGraphNode *a = g.InsertNode({0, 0, 10, 10}), *b = g.InsertNode({0, 0, 10, 10});
    EXPECT_TRUE(ApplyObjectFormatOp(b, 3));
    EXPECT_EQ(b->ZOrder(), 0);
    // With b at the back, a lies above it. Bringing b to the front again is seen from a, which
    // drops to 0.
    EXPECT_TRUE(ApplyObjectFormatOp(b, 4));
    EXPECT_EQ(a->ZOrder(), 0);
    // From here a is gone and must not be used; the count of 1 is b.
    EXPECT_TRUE(ApplyObjectFormatOp(a, 0));
    EXPECT_EQ(g.Objects().Count(), 1);
    EXPECT_FALSE(ApplyObjectFormatOp(nullptr, 1));
}

TEST(SlideFormatOps, ArrowSizeFollowsTheLineWidth)
{
    const struct {
        int width;
        // Widths 1 to 99 have a size, which grows by one every two widths and stops at 9: width 7
        // gives 4 + (7 - 1) / 2 = 7. 0 and 100 are just outside the range.
        std::optional<int> size;
    } cases[] = {{0, std::nullopt}, {1, 4}, {2, 4}, {3, 5}, {4, 5}, {5, 6}, {6, 6}, {7, 7},
                 {8, 7}, {9, 8}, {10, 8}, {11, 9}, {12, 9}, {99, 9}, {100, std::nullopt}};
    for (const auto &c : cases)
        EXPECT_EQ(ArrowSizeForLineWidth(c.width), c.size) << c.width;
}

TEST(SlideFormatOps, WidthANodeKeeps)
{
    const struct {
        int tag, height;
        QSize picture;
        bool proportional;
        // Empty when no width is imposed. Otherwise it comes from the height: 90 * 2 / 3 = 60 for
        // tag 201, and 100 * 300 / 150 = 200 from the picture. A zero picture side gives no usable
        // proportion.
        std::optional<int> width;
    } cases[] = {
        {201, 90, {}, false, 60},          // pitch picture: 2:3
        {201, 75, {}, false, 50},
        {202, 99, {}, false, 66},          // 66 exactly
        {205, 3, {}, false, 2},            // 2.0
        {212, 80, {}, false, 80},          // square
        {987, 100, {300, 150}, false, 200}, // a clip marker keeps its picture's proportion
        {1, 100, {300, 150}, true, 200},    // "Proporcional"
        {1, 100, {300, 150}, false, std::nullopt},
        {987, 100, {0, 150}, false, std::nullopt}, // a picture without a size: the node keeps its own
        {1, 100, {300, 0}, true, std::nullopt},
        {1, 100, {}, true, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeptNodeWidth(c.tag, c.height, c.picture, c.proportional), c.width) << c.tag << ' ' << c.height;
}
