// Links beyond the model: decorations and their geometry, the caption along
// a segment, the visual rectangle, point editing (set, add, normalise,
// rotate, scale), hit tests and drag answers.
#include "CanvasTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
constexpr double kPi = 3.14159265358979323846;

TGraphLink *FreeLink(TDiagramGraph &g, QVector<QPoint> points)
{
    TGraphLink *l = g.InsertLink(points);
    EXPECT_NE(l, nullptr);
    return l;
}
} // namespace

TEST(GraphLink, EndDecorationsGeometry)
{
    TDiagramGraph g;
    TGraphLink *l = FreeLink(g, {{0, 50}, {100, 50}});
    // Arrow, size 6, pen 1: L = 14; the notch 8 back, the wings 14 back at ±20°.
    EXPECT_EQ(l->EndingLength(TLinkBeginEndStyle::lsArrow, 6), 14);
    EXPECT_EQ(l->EndingLength(TLinkBeginEndStyle::lsArrowSimple, 6), 14);
    EXPECT_EQ(l->EndingLength(TLinkBeginEndStyle::lsCircle, 6), 4);
    EXPECT_EQ(l->EndingLength(TLinkBeginEndStyle::lsDiamond, 7), 4);
    EXPECT_EQ(l->EndingLength(TLinkBeginEndStyle::lsNone, 6), 0);
    const QPoint tip(100, 50);
    EXPECT_EQ(LinkBack(tip, 14, kPi / 9), QPoint(87, 45));
    EXPECT_EQ(LinkBack(tip, 14, -kPi / 9), QPoint(87, 55));
    EXPECT_EQ(l->CalcEnding(tip, 0, TLinkBeginEndStyle::lsArrow, 6), (GraphRect{86, 44, 101, 56}));
    EXPECT_EQ(l->CalcEnding(tip, 0, TLinkBeginEndStyle::lsCircle, 6), (GraphRect{95, 45, 105, 55}));
    EXPECT_EQ(l->CalcEnding(tip, 0, TLinkBeginEndStyle::lsNone, 6), (GraphRect{98, 48, 102, 52}));

    QImage image(120, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    GraphSurface surface(painter);
    const struct
    {
        TLinkBeginEndStyle style;
        QPoint stop;
    } stops[] = {
        {TLinkBeginEndStyle::lsArrow, {92, 50}},   {TLinkBeginEndStyle::lsArrowSimple, {100, 50}},
        {TLinkBeginEndStyle::lsCircle, {96, 50}},  {TLinkBeginEndStyle::lsDiamond, {96, 50}},
        {TLinkBeginEndStyle::lsNone, {100, 50}},
    };
    for (const auto &s : stops)
        EXPECT_EQ(l->DrawEnding(surface, tip, 0, s.style, 6), s.stop) << int(s.style);

    // Back rounds halves to even.
    EXPECT_EQ(LinkBack({0, 0}, 2.5, 0), QPoint(-2, 0));
    EXPECT_EQ(LinkBack({0, 0}, 3.5, 0), QPoint(-4, 0));
    EXPECT_EQ(LinkAngle({0, 0}, {0, -5}), -kPi / 2);
    EXPECT_EQ(LinkAngle({3, 3}, {3, 3}), 0);

    // The visual rectangle takes in the decorations.
    EXPECT_EQ(l->VisualRect(), (GraphRect{-2, 44, 101, 56})); // no decoration: the point ± 1, and the pen
    l->SetBeginStyle(TLinkBeginEndStyle::lsCircle);
    l->SetBeginSize(20);
    EXPECT_EQ(l->VisualRect().Left, -12); // circle of 11 around (0, 50), pen 1
}

TEST(GraphLink, CaptionLiesAlongItsSegmentUprightAboveTheLine)
{
    TDiagramGraph g;
    g.SetFont(DejaVuFont());
    // A line in each direction: the caption reads upright and lies above
    // it (as the text reads), centred on the free part of the segment.
    const struct
    {
        QPoint a, b;
        double turn;
        bool above, left, right; // where the caption lies from the line
    } cases[] = {
        {{0, 100}, {200, 100}, 0, true, false, false},
        {{200, 100}, {0, 100}, 0, true, false, false},
        {{100, 0}, {100, 200}, kPi / 2, false, false, true},
        {{100, 200}, {100, 0}, -kPi / 2, false, true, false},
    };
    for (const auto &c : cases) {
        TGraphLink *l = FreeLink(g, {c.a, c.b});
        l->SetEndStyle(TLinkBeginEndStyle::lsNone);
        l->SetText(QStringLiteral("pase"));
        EXPECT_NEAR(l->TextAngle(), c.turn, 1e-9);
        const QRect box = l->TextRegion().boundingRect();
        ASSERT_FALSE(box.isEmpty());
        if (c.above)
            EXPECT_LE(box.bottom(), 100 - 1);
        if (c.right)
            EXPECT_GE(box.left(), 100 + 1);
        if (c.left)
            EXPECT_LE(box.right(), 100 - 1);
        // Centred on the segment's middle.
        EXPECT_NEAR(c.above ? (box.left() + box.right()) / 2.0 : (box.top() + box.bottom()) / 2.0, 100.0, 2.0);
        EXPECT_TRUE(l->VisualRect().United({box.left(), box.top(), box.right(), box.bottom()}) == l->VisualRect());
        l->Delete();
    }

    // TextPosition 5 on three points: the longest segment.
    TGraphLink *l = FreeLink(g, {{0, 0}, {50, 0}, {50, 200}});
    l->SetTextPosition(5);
    l->SetText(QStringLiteral("desmarque"));
    EXPECT_EQ(l->LongestSegment(), 1);
    // Centred on the free part: the end margin holds the arrow (2 + 14).
    EXPECT_NEAR(l->TextRegion().boundingRect().center().y(), 100 - 7, 2);
    EXPECT_GT(l->TextRegion().boundingRect().left(), 50);
    // A pure move offsets the caption.
    const QPolygon before = l->TextRegion();
    l->MoveBy(7, 9);
    EXPECT_EQ(l->TextRegion(), before.translated(7, 9));
    // Too long for its segment: shortened with the ellipsis.
    l->SetText(QStringLiteral("una jugada muy larga que no cabe en el segmento de la línea"));
    EXPECT_TRUE(l->TextToShow().endsWith(QChar(0x2026)));
    // Shorter than its margins (2 + 14 with the arrow): none.
    TGraphLink *shortLink = FreeLink(g, {{0, 0}, {15, 0}});
    shortLink->SetText(QStringLiteral("x"));
    EXPECT_TRUE(shortLink->TextToShow().isEmpty());
    EXPECT_TRUE(shortLink->TextRegion().isEmpty());
}

TEST(GraphLink, PointEditing)
{
    TDiagramGraph g;
    int changes = 0;
    g.OnGraphChange = [&](TDiagramGraph &) { ++changes; };
    TGraphNode *a = g.InsertNode({0, 0, 40, 40});
    TGraphNode *b = g.InsertNode({200, 0, 240, 40});
    TGraphLink *hooked = g.InsertLink(a, b);
    changes = 0;
    hooked->SetPoints(hooked->PointList()); // the same points: nothing
    EXPECT_EQ(changes, 0);
    hooked->SetPoints({{0, 100}, {100, 100}}); // other points release both ends
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(hooked->HookedPointCount(), 0);

    // A break point goes into the segment it lies on.
    TGraphLink *l = FreeLink(g, {{0, 200}, {100, 200}, {100, 300}});
    EXPECT_EQ(l->AddBreakPoint({50, 202}), 1);
    EXPECT_EQ(l->PointList(), (QVector<QPoint>{{0, 200}, {50, 202}, {100, 200}, {100, 300}}));
    EXPECT_EQ(l->AddBreakPoint({300, 300}), 0);
    EXPECT_EQ(l->PointCount(), 4);

    // Bit 1: points on the point before them; bit 2: nearly straight corners.
    const struct
    {
        QVector<QPoint> points;
        unsigned options;
        QVector<QPoint> after;
    } normalise[] = {
        {{{0, 0}, {1, 1}, {50, 0}, {100, 0}}, 1, {{0, 0}, {50, 0}, {100, 0}}},
        {{{0, 0}, {50, 0}, {100, 0}, {101, 2}}, 1, {{0, 0}, {50, 0}, {101, 2}}}, // the last point stays
        {{{0, 0}, {50, 3}, {100, 0}}, 2, {{0, 0}, {100, 0}}},
        {{{0, 0}, {50, 30}, {100, 0}}, 2, {{0, 0}, {50, 30}, {100, 0}}},
        {{{0, 0}, {1, 0}, {50, 2}, {100, 0}}, 3, {{0, 0}, {100, 0}}},
        {{{0, 0}, {0, 0}, {0, 0}}, 1, {{0, 0}, {0, 0}}},                         // two points remain
        {{{0, 0}, {100, 0}}, 3, {{0, 0}, {100, 0}}},
    };
    for (const auto &n : normalise) {
        TGraphLink *m = FreeLink(g, n.points);
        EXPECT_EQ(m->NormalizeBreakPoints(n.options), n.points != n.after);
        EXPECT_EQ(m->PointList(), n.after);
    }

    // Fixed points in both meanings, and what may move.
    TGraphLink *f = FreeLink(g, {{0, 400}, {50, 400}, {100, 400}});
    EXPECT_TRUE(f->CanMove());
    f->SetLinkOptions({TGraphLinkOption::gloFixedBreakPoints});
    EXPECT_TRUE(f->IsFixedPoint(1, false));
    EXPECT_FALSE(f->IsFixedPoint(0, false));
    EXPECT_FALSE(f->CanMove());
    f->SetLinkOptions({});
    f->SetSource(a);
    EXPECT_FALSE(f->IsFixedPoint(0, false));
    EXPECT_TRUE(f->IsFixedPoint(0, true));
    EXPECT_FALSE(f->CanMove());

    // A link that cannot be hooked as asked is not made.
    b->SetOptions({TGraphObjectOption::goSelectable});
    EXPECT_THROW(TGraphLink::CreateNew(g, a, {}, b), EGraphInvalidOperation);
    EXPECT_EQ(g.InsertLink(a, b), nullptr);
    try {
        l->Points(9);
        FAIL();
    } catch (const EPointListError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid point index. (9)"));
    }
}

TEST(GraphLink, RotateScaleAndReverse)
{
    TDiagramGraph g;
    TGraphLink *l = FreeLink(g, {{100, 100}, {200, 100}});
    EXPECT_TRUE(l->Rotate(kPi / 2, {100, 100}));
    EXPECT_EQ(l->PointList(), (QVector<QPoint>{{100, 100}, {100, 200}}));
    EXPECT_TRUE(l->Rotate(5 * kPi / 2, {100, 100})); // brought into -π to π
    EXPECT_EQ(l->PointList(), (QVector<QPoint>{{100, 100}, {0, 100}}));
    EXPECT_FALSE(l->Rotate(kPi, {0, 0}));            // would leave the drawing area
    EXPECT_EQ(l->PointList(), (QVector<QPoint>{{100, 100}, {0, 100}}));
    EXPECT_FALSE(l->Scale(3));                       // so would this
    EXPECT_TRUE(l->Scale(0.5));                      // about the centre (50, 100)
    EXPECT_EQ(l->PointList(), (QVector<QPoint>{{75, 100}, {25, 100}}));

    TGraphNode *n = g.InsertNode({300, 300, 340, 340});
    TGraphLink *hooked = g.InsertLink(n, QVector<QPoint>{{500, 500}});
    const QVector<QPoint> before = hooked->PointList();
    EXPECT_FALSE(hooked->Rotate(kPi / 2, {0, 0}));
    EXPECT_FALSE(hooked->Scale(0.5));
    EXPECT_EQ(hooked->PointList(), before);

    // Reverse: TextPosition 0 on four points gives 2; the styles stay.
    TGraphLink *four = FreeLink(g, {{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    four->SetTextPosition(0);
    four->Reverse();
    EXPECT_EQ(four->TextPosition(), 2);
    EXPECT_EQ(four->EndStyle(), TLinkBeginEndStyle::lsArrow);
    EXPECT_EQ(four->PointList().first(), QPoint(30, 0));
}

TEST(GraphLink, HitCodesAndDragAnswers)
{
    TDiagramGraph g;
    g.SetFont(DejaVuFont());
    TGraphLink *l = FreeLink(g, {{100, 100}, {300, 100}, {300, 200}, {301, 201}});
    l->SetEndStyle(TLinkBeginEndStyle::lsNone);
    l->SetText(QStringLiteral("pase largo"));
    const QPoint caption = l->TextRegion().boundingRect().center();
    const struct
    {
        QPoint at;
        bool selected;
        unsigned code;
    } hits[] = {
        {{100, 100}, false, htContent},
        {{200, 102}, false, htContent},
        {{200, 110}, false, 0},
        {caption, false, htContent | htCaption},
        {{101, 99}, true, htPoint},
        {{300, 150}, true, htSegment + htContent + (1u << 16)},
        {{200, 97}, true, htSegment + htContent},
        {{301, 201}, true, htPoint + (3u << 16)}, // points from the last: 3 wins over 2
        {caption, true, htContent | htCaption},
    };
    for (const auto &h : hits) {
        l->SetSelected(h.selected);
        EXPECT_EQ(l->QueryHitTest(h.at), h.code) << h.at.x() << "," << h.at.y() << " " << h.selected;
    }
    EXPECT_EQ(l->HitTestSides(htContent), unsigned(gsAll));
    EXPECT_EQ(l->HitTestSides(htPoint + (2u << 16)), unsigned(gsAll));
    EXPECT_EQ(l->HitTestSides(htLeft), 0u);

    // Offsets: a point, the whole link, fixed points staying.
    const struct
    {
        unsigned code;
        TGraphLinkOptions options;
        bool moved;
        QVector<QPoint> after;
    } offsets[] = {
        {htPoint + (1u << 16), {}, true, {{100, 100}, {310, 105}, {300, 200}}},
        {htSegment + htContent, {}, true, {{110, 105}, {310, 105}, {310, 205}}},
        {htContent | htCaption, {TGraphLinkOption::gloFixedStartPoint}, true, {{100, 100}, {310, 105}, {310, 205}}},
        {htPoint, {TGraphLinkOption::gloFixedStartPoint}, false, {{100, 100}, {300, 100}, {300, 200}}},
        {htBottomRight, {}, true, {{100, 100}, {310, 100}, {310, 205}}},  // stretched from the top-left
        {htTopLeft, {}, true, {{110, 105}, {300, 105}, {300, 200}}},       // toward the bottom-right corner
        {htBottomRight, {TGraphLinkOption::gloFixedEndPoint}, false, {{100, 100}, {300, 100}, {300, 200}}},
        {0x2000, {}, false, {{100, 100}, {300, 100}, {300, 200}}},
    };
    for (const auto &o : offsets) {
        TGraphLink *m = FreeLink(g, {{100, 100}, {300, 100}, {300, 200}});
        m->SetLinkOptions(o.options);
        EXPECT_EQ(m->OffsetHitTest(o.code, 10, 5), o.moved) << o.code;
        EXPECT_EQ(m->PointList(), o.after) << o.code;
    }

    // Snapping takes the point, or the first point for the body.
    TGraphLink *s = FreeLink(g, {{16, 16}, {43, 50}});
    int dx = 5, dy = 3;
    s->SnapHitTestOffset(htPoint + (1u << 16), dx, dy); // (48, 53) → (48, 56)
    EXPECT_EQ(QPoint(dx, dy), QPoint(5, 6));
    dx = 5, dy = 3;
    s->SnapHitTestOffset(htContent, dx, dy);
    EXPECT_EQ(QPoint(dx, dy), QPoint(8, 0));

    // Rectangle selection: a point inside, a segment crossing, the caption.
    TGraphLink *r = FreeLink(g, {{0, 500}, {200, 500}});
    EXPECT_TRUE(r->ContainsRect({190, 490, 210, 510}));
    EXPECT_TRUE(r->ContainsRect({50, 490, 60, 510}));
    EXPECT_FALSE(r->ContainsRect({50, 510, 60, 520}));
}

TEST(GraphLink, WhereALinkMeetsALink)
{
    TDiagramGraph g;
    TGraphNode *m = g.InsertNode({0, 80, 40, 120});
    TGraphLink *base = g.InsertLink(m, QVector<QPoint>{{200, 100}});
    ASSERT_EQ(base->PointList(), (QVector<QPoint>{{40, 100}, {200, 100}}));
    const struct
    {
        QPoint reference, attach;
    } cases[] = {
        {{120, 50}, {120, 100}},  // the nearest spot of the nearest segment
        {{210, 90}, {200, 100}},  // near a free point: that point
        {{30, 50}, {200, 100}},   // near the point a node is hooked at: the next point
    };
    for (const auto &c : cases)
        EXPECT_EQ(base->LinkAttachPoint(c.reference), c.attach) << c.reference.x();
    EXPECT_EQ(g.InsertLink(QVector<QPoint>{})->LinkAttachPoint({5, 6}), QPoint(5, 6));
    EXPECT_EQ(g.InsertLink(QVector<QPoint>{{7, 8}})->LinkAttachPoint({5, 6}), QPoint(7, 8));

    // A two-point link from a node to a link: its ends settle on each other.
    TGraphNode *n = g.InsertNode({100, 0, 140, 40});
    TGraphLink *joined = g.InsertLink(n, base);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->PointList(), (QVector<QPoint>{{120, 40}, {120, 100}}));
    n->MoveBy(30, 0);
    EXPECT_EQ(joined->PointList(), (QVector<QPoint>{{150, 40}, {150, 100}}));
}
