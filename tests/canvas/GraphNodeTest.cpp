// Node geometry (outlines, text areas, regions), caption placement, the
// bounds rules, and the node's answers to hit tests and drags.
#include "CanvasTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Inserts a node of the given class and records a failure if none comes back. It uses EXPECT
// because GoogleTest's ASSERT macros return without a value and so do not compile in a function
// that returns one.
TGraphNode *Node(TDiagramGraph &g, const TGraphObjectClass &cls, GraphRect r)
{
    TGraphNode *n = g.InsertNode(r, &cls);
    EXPECT_NE(n, nullptr);
    return n;
}
} // namespace

TEST(GraphNode, ShapesOutlinesAndTextAreas)
{
    TDiagramGraph g;
    // The shapes below are as small as 3 by 20. With the default minimum of 16 they would be
    // widened and the expected vertices would not fit.
    g.SetMinNodeSize(1);
    auto *rhombus = static_cast<TPolygonalNode *>(Node(g, TRhomboidalNode::StaticClass(), {0, 0, 100, 60}));
    // The vertices are the middles of the four sides, clockwise from the top.
    EXPECT_EQ(rhombus->Vertices(), (QVector<QPoint>{{50, 0}, {100, 30}, {50, 60}, {0, 30}}));
    // A quarter of each size is cut off all round: 25 of 100 and 15 of 60. The default margin of 8
    // would allow more, so the shape's own area is the tighter limit.
    EXPECT_EQ(rhombus->QueryMaxTextRect(), (GraphRect{25, 15, 75, 45}));

    auto *hexagon = static_cast<TPolygonalNode *>(Node(g, THexagonalNode::StaticClass(), {0, 0, 10, 20}));
    // A quarter of the width 10 is 2.5, cut to 2, so the upper and lower corners lie at x = 2 and
    // at 10 - 2 = 8.
    EXPECT_EQ(hexagon->Vertices(), (QVector<QPoint>{{2, 0}, {8, 0}, {10, 10}, {8, 20}, {2, 20}, {0, 10}})); // q = 2
    auto *pentagon = static_cast<TPolygonalNode *>(Node(g, TPentagonalNode::StaticClass(), {0, 0, 3, 20}));
    // With a width of 3 the quarter is 0 in whole pixels, so the bottom corners fall on the very
    // edges of the bounds.
    EXPECT_EQ(pentagon->Vertices()[2], QPoint(3, 20)); // bottom corners at R and L
    EXPECT_EQ(pentagon->Vertices()[3], QPoint(0, 20));
    auto *round = static_cast<TRoundRectangularNode *>(Node(g, TRoundRectangularNode::StaticClass(), {0, 0, 200, 40}));
    EXPECT_EQ(round->CornerSize(), 50);

    // Text areas: the bounds less pen and margin, within the shape's own.
    const struct
    {
        const TGraphObjectClass &cls;
        // A solid pen of width 5 lies half inside the bounds and costs 5 / 2 = 2 on every side.
        // With psInsideFrame it lies wholly inside and costs all 5.
        TGraphPen pen;
        // The margin is taken off all four sides: 8 turns 200 by 100 into (8, 8, 192, 92). A
        // margin of 60 needs 120 of the height 100, so no area remains.
        int margin;
        GraphRect area;
    } cases[] = {
        {TRectangularNode::StaticClass(), {}, 8, {8, 8, 192, 92}},
        {TRectangularNode::StaticClass(), {clBlack, TPenMode::pmCopy, TPenStyle::psSolid, 5}, 0, {2, 2, 198, 98}},
        {TRectangularNode::StaticClass(), {clBlack, TPenMode::pmCopy, TPenStyle::psInsideFrame, 5}, 0, {5, 5, 195, 95}},
        {TTriangularNode::StaticClass(), {}, 0, {50, 50, 150, 100}},
        {TPentagonalNode::StaticClass(), {}, 0, {50, 25, 150, 100}},
        {THexagonalNode::StaticClass(), {}, 0, {50, 0, 150, 100}},
        {TEllipticNode::StaticClass(), {}, 8, {8, 8, 192, 92}},
        {TRectangularNode::StaticClass(), {}, 60, {}}, // no room at all
    };
    for (const auto &c : cases) {
        TGraphNode *n = Node(g, c.cls, {0, 0, 200, 100});
        n->SetPen(c.pen);
        n->SetMargin(c.margin);
        // An area without room may come back with crossed edges instead of zeros. All empty
        // results are therefore brought to one form before they are compared.
        EXPECT_EQ(n->QueryMaxTextRect().IsEmpty() ? GraphRect{} : n->QueryMaxTextRect(), c.area) << c.cls.name;
    }
}

TEST(GraphNode, RegionsDecideWhatIsInside)
{
    TDiagramGraph g;
    TGraphNode *ellipse = Node(g, TEllipticNode::StaticClass(), {0, 0, 100, 60});
    TGraphNode *rect = Node(g, TRectangularNode::StaticClass(), {200, 0, 300, 60});
    // Points at y = 30 lie at half height, where the ellipse is widest, so they test its left and
    // right ends exactly.
    EXPECT_TRUE(ellipse->RegionContains({50, 30}));
    EXPECT_FALSE(ellipse->RegionContains({3, 3}));   // a corner of the bounds
    EXPECT_TRUE(ellipse->RegionContains({100, 30})); // the curved regions take in R and B
    EXPECT_TRUE(rect->RegionContains({200, 0}));
    EXPECT_FALSE(rect->RegionContains({300, 30}));   // polygons leave out the right edge
    // A move offsets the region; a resize rebuilds it.
    ellipse->MoveBy(10, 0);
    // The bounds now run from 10 to 110. The right end has moved along, and x = 5, inside before,
    // is outside.
    EXPECT_TRUE(ellipse->RegionContains({110, 30}));
    EXPECT_FALSE(ellipse->RegionContains({5, 30}));
    // The left edge stays at 10, so the node reaches to 210 and x = 200 must be inside. A region
    // kept from before the resize would end at 110.
    ellipse->SetWidth(200);
    EXPECT_TRUE(ellipse->RegionContains({200, 30}));
}

// The caption's rectangle is checked against the text area for three placements, then after a
// move, and then while the height shrinks until no text is left.
TEST(GraphNode, CaptionIsPlacedByAlignmentAndLayout)
{
    TDiagramGraph g;
    TGraphNode *n = Node(g, TRectangularNode::StaticClass(), {0, 0, 216, 116}); // text area (8, 8, 208, 108)
    // The font is set explicitly because the measured width and height enter the expected
    // positions.
    n->SetFont(DejaVuFont());
    n->SetText(QStringLiteral("Hola"));
    const GraphRect area = n->QueryMaxTextRect();
    const int w = n->TextRect().Width(), h = n->TextRect().Height();
    // Guards the checks below: a caption that was not measured would have no size, and its
    // placement would say nothing.
    ASSERT_GT(w, 10);
    ASSERT_GT(h, 8);
    const struct
    {
        TAlignment align;
        TTextLayout layout;
        int left, top;
    } cases[] = {
        {TAlignment::taLeftJustify, TTextLayout::tlTop, area.Left, area.Top},
        {TAlignment::taRightJustify, TTextLayout::tlBottom, area.Right - w, area.Bottom - h},
        {TAlignment::taCenter, TTextLayout::tlCenter, area.Left + (200 - w) / 2, area.Top + (100 - h) / 2},
    };
    for (const auto &c : cases) {
        // Alignment and layout move the caption without changing its size, so w and h measured
        // once hold for all cases. Centred, a caption 40 wide would start at 8 + (200 - 40) / 2 =
        // 88.
        n->SetAlignment(c.align);
        n->SetLayout(c.layout);
        EXPECT_EQ(n->TextRect(), (GraphRect{c.left, c.top, c.left + w, c.top + h}));
    }
    // A move offsets the caption; a resize lays it out again.
    const GraphRect before = n->TextRect();
    n->MoveBy(30, 20);
    EXPECT_EQ(n->TextRect(), before.Offset(30, 20));
    n->SetText(QStringLiteral("Un texto largo que no cabe en una línea del nodo"));
    // The shown text differs from the stored one: the line breaks found by wrapping are written
    // into it as CR LF.
    EXPECT_TRUE(n->TextToShow().contains(QStringLiteral("\r\n")));
    // A height of 40 less two margins of 8 leaves 24. What does not fit is cut and marked with an
    // ellipsis character, U+2026.
    n->SetHeight(16 + 8 + 16); // room for one line only
    EXPECT_FALSE(n->TextToShow().contains(QStringLiteral("\r\n")));
    EXPECT_TRUE(n->TextToShow().endsWith(QChar(0x2026)));
    // A height of 16 is used up by the two margins, so nothing is shown although the text itself
    // is still set.
    n->SetHeight(16);           // none
    EXPECT_TRUE(n->TextToShow().isEmpty());
    n->SetText(QString());
    EXPECT_TRUE(n->TextRect().IsEmpty());
}

// One drawing lays captions out in many fonts in turn, more than it keeps
// measured: each caption is laid out in its own font, as in a drawing that
// has met no other.
TEST(GraphNode, CaptionIsLaidOutInItsOwnFont)
{
    std::vector<TGraphFont> fonts;
    // Eight heights in two weights give sixteen entries. Since -11 occurs twice, a font comes back
    // after others have been used in between.
    for (const int height : {-9, -11, -14, -20, 12, 18, 30, -11})
        for (const bool bold : {false, true}) {
            TGraphFont f = DejaVuFont(height);
            if (bold)
                f.Style.Include(TFontStyle::fsBold);
            fonts.push_back(f);
        }
    // Returns to the very first font at the end, after all the others have been laid out.
    fonts.push_back(fonts.front());
    const QString text = QStringLiteral("Un texto largo que se parte en líneas dentro del nodo");
    TDiagramGraph shared;
    for (const TGraphFont &font : fonts) {
        // The reference node lives in a graph of its own that has met one caption font, so nothing
        // measured for another font can reach it.
        TDiagramGraph fresh;
        TGraphNode *alone = Node(fresh, TRectangularNode::StaticClass(), {0, 0, 150, 90});
        alone->SetFont(font);
        alone->SetText(text);
        TGraphNode *n = Node(shared, TRectangularNode::StaticClass(), {0, 0, 150, 90});
        // Text first and font second, the reverse of the reference node. The caption is thus laid
        // out in the starting font and has to be laid out anew when the font changes.
        n->SetText(text);
        n->SetFont(font);
        // Compares the wrapped text as well as its rectangle: a wrong measurement can move a line
        // break, change the size, or do both.
        EXPECT_EQ(n->TextToShow(), alone->TextToShow()) << font.Height;
        EXPECT_EQ(n->TextRect(), alone->TextRect()) << font.Height;
    }
}

// Interactive changes are held to the minimum size and the graph's limits, while values read from
// saved bytes are taken as they stand.
TEST(GraphNode, BoundsRulesAndReading)
{
    TDiagramGraph g;
    TGraphNode *n = Node(g, TRectangularNode::StaticClass(), {100, 100, 120, 140});
    // Left handle by +10 on a width of 20: the width stops at 16 and the
    // right edge stays.
    EXPECT_TRUE(n->OffsetHitTest(htLeft, 10, 0));
    // 120 - 16 = 104: the left edge gives way by 4 of the 10 asked for. Correcting the width on
    // the other side would push the fixed right edge.
    EXPECT_EQ(n->GetBoundsRect(), (GraphRect{104, 100, 120, 140}));

    TGraphConstraints c;
    c.MaxRight = 300;
    g.SetGraphConstraints(c);
    n->OffsetHitTest(htContent, 1000, 0); // a move stops on MaxRight
    // The node is 16 wide, so a move that stops at 300 puts its left edge at 284. The size does
    // not change.
    EXPECT_EQ(n->GetBoundsRect(), (GraphRect{284, 100, 300, 140}));
    n->OffsetHitTest(htRight, 50, 0);     // a resize too
    EXPECT_EQ(n->Left() + n->Width(), 300);

    // Values read from a stream are stored without rules or events.
    int asked = 0, moved = 0;
    TDiagramGraph reader;
    reader.OnCanMoveResizeNode = [&](TDiagramGraph &, TGraphNode *, int &, int &, int &, int &, bool &, bool &) { ++asked; };
    reader.OnNodeMoveResize = [&](TDiagramGraph &, TGraphNode *) { ++moved; };
    TDiagramGraph source;
    // The source may hold a node 4 wide. The reader keeps its default minimum of 16, so a width of
    // 4 after loading shows that the rule was not applied.
    source.SetMinNodeSize(1);
    source.InsertNode({5, 5, 9, 9});
    reader.LoadFromBytes(source.SaveToBytes());
    EXPECT_EQ(static_cast<TGraphNode *>(reader.Objects()[0])->Width(), 4);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(moved, 0);
}

TEST(GraphNode, HitCodesSidesCursorsAndSnapping)
{
    TDiagramGraph g;
    TGraphNode *n = Node(g, TRectangularNode::StaticClass(), {100, 100, 200, 160});
    n->SetFont(DejaVuFont());
    n->SetText(QStringLiteral("X"));
    // The middle of the caption is computed, because its place depends on the measured text.
    const QPoint caption((n->TextRect().Left + n->TextRect().Right) / 2, (n->TextRect().Top + n->TextRect().Bottom) / 2);
    const struct
    {
        QPoint at;
        // Handles answer for a selected node only. The point (200, 160) gives 0 when unselected,
        // as the right and bottom edges are not part of the region, and htBottomRight when
        // selected.
        bool selected;
        unsigned code;
    } hits[] = {
        {{150, 110}, false, htContent}, {{100, 100}, false, htContent}, {{200, 160}, false, 0},
        {{250, 130}, false, 0},         {caption, false, htContent | htCaption},
        {{200, 160}, true, htBottomRight}, {{99, 160}, true, htBottomLeft}, {{201, 100}, true, htTopRight},
        {{98, 98}, true, htTopLeft},       {{150, 162}, true, htBottom},    {{200, 130}, true, htRight},
        {{100, 130}, true, htLeft},        {{150, 100}, true, htTop},       {{150, 110}, true, htContent},
        {{203, 163}, true, 0}, // beyond MarkerMargin (3)
    };
    for (const auto &h : hits) {
        // Set for every entry, since the table mixes both states on one node.
        n->SetSelected(h.selected);
        EXPECT_EQ(n->QueryHitTest(h.at), h.code) << h.at.x() << "," << h.at.y();
    }

    const struct
    {
        // The sides are bit flags naming the edges a drag moves: a corner combines two, and the
        // content moves all of them.
        unsigned code, sides;
        TGraphCursor cursor;
    } answers[] = {
        {htLeft, gsLeft, Qt::SizeHorCursor},          {htTop, gsTop, Qt::SizeVerCursor},
        {htRight, gsRight, Qt::SizeHorCursor},        {htBottom, gsBottom, Qt::SizeVerCursor},
        {htTopLeft, gsLeft | gsTop, Qt::SizeFDiagCursor}, {htTopRight, gsRight | gsTop, Qt::SizeBDiagCursor},
        {htBottomLeft, gsLeft | gsBottom, Qt::SizeBDiagCursor},
        {htBottomRight, gsRight | gsBottom, Qt::SizeFDiagCursor},
        {htContent, gsAll, Qt::SizeAllCursor},        {htContent | htCaption, gsAll, Qt::SizeAllCursor},
        {0, 0, crGraphDefault},                       {htNotSelectable, 0, crGraphDefault},
    };
    for (const auto &a : answers) {
        EXPECT_EQ(n->HitTestSides(a.code), a.sides) << a.code;
        EXPECT_EQ(n->HitTestCursor(a.code), a.cursor) << a.code;
    }
    // With the nodes locked neither resizing nor moving is offered, so both codes give the same
    // cursor.
    g.SetLockNodes(true);
    EXPECT_EQ(n->HitTestCursor(htLeft), Qt::PointingHandCursor);
    EXPECT_EQ(n->HitTestCursor(htContent), Qt::PointingHandCursor);
    g.SetLockNodes(false);
    // A node that can be moved but not resized gives up its resize cursors on its own, without a
    // lock on the graph.
    n->SetNodeOptions({TGraphNodeOption::gnoMovable});
    EXPECT_EQ(n->HitTestCursor(htBottomRight), Qt::PointingHandCursor);

    // The reference corner lands on the grid (GridSize 8).
    n->SetNodeOptions(AllGraphNodeOptions);
    n->SetBounds(16, 16, 40, 40);
    int dx = 5, dy = 3;
    // The offsets are changed in place. (16, 16) + (5, 3) = (21, 19), whose nearest grid point is
    // (24, 16), so the offset becomes (8, 0).
    n->SnapHitTestOffset(htContent, dx, dy);
    EXPECT_EQ(QPoint(dx, dy), QPoint(8, 0));
    dx = 5, dy = 3;
    n->SnapHitTestOffset(htBottomRight, dx, dy); // (56, 56) + (5, 3) → (64, 56)
    EXPECT_EQ(QPoint(dx, dy), QPoint(8, 0));
    dx = -3, dy = 0;
    n->SnapHitTestOffset(htTopLeft, dx, dy);     // (13, 16) → (16, 16)
    EXPECT_EQ(QPoint(dx, dy), QPoint(0, 0));
}

TEST(GraphNode, DragOffsetsByCode)
{
    const struct
    {
        unsigned code;
        int dx, dy;
        // The size rule shows in the htBottomRight case: 100 - 90 and 60 - 50 both leave 10, which
        // is raised to 16, giving (100, 100, 116, 116). An edge code ignores the offset across its
        // direction.
        GraphRect after;
    } cases[] = {
        {htLeft, -10, 5, {90, 100, 200, 160}},       {htTop, 7, -10, {100, 90, 200, 160}},
        {htRight, 10, 5, {100, 100, 210, 160}},      {htBottom, 3, 10, {100, 100, 200, 170}},
        {htTopLeft, 10, 10, {110, 110, 200, 160}},   {htTopRight, 10, 10, {100, 110, 210, 160}},
        {htBottomLeft, 10, 10, {110, 100, 200, 170}}, {htBottomRight, -90, -50, {100, 100, 116, 116}},
        {htContent, 5, -5, {105, 95, 205, 155}},     {htCaption, 5, 5, {105, 105, 205, 165}},
        {htContent | htCaption, -5, 0, {95, 100, 195, 160}}, {htPoint, 5, 5, {100, 100, 200, 160}},
    };
    for (const auto &c : cases) {
        // A new graph for every case, so an offset is not added to the one before.
        TDiagramGraph g;
        TGraphNode *n = g.InsertNode({100, 100, 200, 160});
        // The return value says whether the bounds changed. For htPoint they stay the same, so
        // false is expected.
        EXPECT_EQ(n->OffsetHitTest(c.code, c.dx, c.dy), !(c.after == GraphRect{100, 100, 200, 160})) << c.code;
        EXPECT_EQ(n->GetBoundsRect(), c.after) << c.code;
    }
    // Resizing needs gnoResizable, moving gnoMovable.
    TDiagramGraph g;
    TGraphNode *fixed = g.InsertNode({100, 100, 200, 160});
    fixed->SetNodeOptions({TGraphNodeOption::gnoMovable});
    EXPECT_FALSE(fixed->OffsetHitTest(htBottomRight, 10, 10));
    EXPECT_TRUE(fixed->OffsetHitTest(htContent, 10, 10));
    fixed->SetNodeOptions({TGraphNodeOption::gnoResizable});
    EXPECT_FALSE(fixed->OffsetHitTest(htContent, 10, 10));
    // Of the three attempts just the permitted move by (10, 10) has had an effect.
    EXPECT_EQ(fixed->GetBoundsRect(), (GraphRect{110, 110, 210, 170}));
}

TEST(GraphNode, RectangleSelectionTouchesTheRegion)
{
    TDiagramGraph g;
    TGraphNode *n = g.InsertNode({0, 0, 100, 100}, &TEllipticNode::StaticClass());
    EXPECT_TRUE(n->ContainsRect({40, 40, 60, 60}));
    EXPECT_FALSE(n->ContainsRect({0, 0, 5, 5}));   // inside the bounds, outside the ellipse
    n->SetSelected(true);
    EXPECT_TRUE(n->ContainsRect({0, 0, 5, 5}));    // selected: its (selected) visual rectangle
    // Deselected again first, since a selected node is tested by its visual rectangle and the next
    // check is about visibility alone.
    n->SetSelected(false);
    n->SetVisible(false);
    // The rectangle lies over the middle of the ellipse and matched before, so the miss comes from
    // the node being hidden.
    EXPECT_FALSE(n->ContainsRect({40, 40, 60, 60}));
}
