// Objects drawn onto a QImage: shapes with their fill and outline, the look
// mapping (brush and pen styles, pen modes), captions, background pictures
// clipped to the shape, pictures that cannot be drawn, and whole drawings.
#include "CanvasTestSupport.h"
#include "EmfTestSupport.h"

#include <gtest/gtest.h>

namespace {
const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kGreen(0, 160, 0), kWhite(255, 255, 255), kBlack(0, 0, 0);

// Makes a node with a red fill and a blue outline one pixel wide. The pixel positions in the tests
// below are worked out from the default rectangle (20, 20, 120, 80), whose centre is (70, 50).
TGraphNode *ColouredNode(TDiagramGraph &g, const TGraphObjectClass &cls, GraphRect r = {20, 20, 120, 80})
{
    TGraphNode *n = g.InsertNode(r, &cls);
    n->SetBrush({ToTColor(kRed), TBrushStyle::bsSolid});
    n->SetPen({ToTColor(kBlue), TPenMode::pmCopy, TPenStyle::psSolid, 1});
    return n;
}

// Counts the pixels of an area that are close to a colour. The area is first cut to the image, so
// parts outside count as nothing, and an area wholly outside gives 0. QRect's bottom and right are
// the last row and column inside it, hence the <= in both loops.
int CountNear(const QImage &image, QRect area, QColor colour, int tolerance = 40)
{
    int n = 0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += Near(image.pixel(x, y), colour, tolerance);
    return n;
}

// A 100 × 60 picture: blue, with a red top-left quarter.
QByteArray QuarterEmf()
{
    EmfBuilder emf(100, 60);
    emf.FillRect({0, 0, 100, 60}, kBlue);
    // Drawn second so that it covers a part of the blue. In the other order no red would remain.
    emf.FillRect({0, 0, 50, 30}, kRed);
    return emf.Finish();
}
} // namespace

TEST(GraphRender, EachShapeIsFilledAndOutlined)
{
    const struct
    {
        const TGraphObjectClass &cls;
        QPoint outline, corner; // a point of the outline; the bounds' top-left corner area
        // The point (22, 22) is two pixels inside the bounds. The rectangle fills it, and the
        // other shapes leave the white paper visible there.
        QColor cornerColour;
    } cases[] = {
        {TRectangularNode::StaticClass(), {20, 50}, {22, 22}, kRed},
        {TRoundRectangularNode::StaticClass(), {20, 50}, {22, 22}, kWhite},
        {TEllipticNode::StaticClass(), {20, 49}, {22, 22}, kWhite},
        {TTriangularNode::StaticClass(), {70, 80}, {22, 22}, kWhite},
        {TRhomboidalNode::StaticClass(), {20, 50}, {22, 22}, kWhite},
        {TPentagonalNode::StaticClass(), {20, 50}, {22, 22}, kWhite},
        {THexagonalNode::StaticClass(), {20, 50}, {22, 22}, kWhite},
    };
    for (const auto &c : cases) {
        TDiagramGraph g;
        ColouredNode(g, c.cls);
        const QImage image = RenderGraph(g, {140, 100}, c.cls.name);
        // A little below the centre, a point that lies inside all seven shapes, the triangle
        // included.
        EXPECT_TRUE(Near(image.pixel(70, 60), kRed)) << c.cls.name;
        EXPECT_TRUE(Near(image.pixel(c.outline), kBlue)) << c.cls.name;
        EXPECT_TRUE(Near(image.pixel(c.corner), c.cornerColour)) << c.cls.name;
        // Five pixels to the right of the bounds, to catch a fill or outline that runs over.
        EXPECT_TRUE(Near(image.pixel(125, 50), kWhite)) << c.cls.name;
    }
}

// Renders one rectangle with varied looks and reads three pixels: in the fill, on the left edge
// and just outside it. Line patterns follow, which need counting because no single pixel decides
// them.
TEST(GraphRender, BrushPenAndModeMapping)
{
    struct Case
    {
        const char *name;
        TGraphBrush brush;
        // The mode governs the fill as well as the outline. With pmXor, red on white gives cyan
        // (0, 255, 255), and blue over that gives green (0, 255, 0). With pmNop neither the fill
        // nor the outline appears.
        TGraphPen pen;
        // The outside pixel tells the wide pens apart. A solid pen of 6 reaches 3 to either side
        // of x = 20 and covers 18. With psInsideFrame it lies within the bounds and leaves 18
        // white.
        QColor inside, edge, justOutside; // (70, 50), (20, 50), (18, 50)
    } cases[] = {
        {"clear brush", {ToTColor(kRed), TBrushStyle::bsClear}, {ToTColor(kBlue)}, kWhite, kBlue, kWhite},
        {"clear pen", {ToTColor(kRed)}, {ToTColor(kBlue), TPenMode::pmCopy, TPenStyle::psClear}, kRed, kRed, kWhite},
        {"inverting pen", {ToTColor(kRed), TBrushStyle::bsClear}, {ToTColor(kBlue), TPenMode::pmNot}, kWhite, kBlack, kWhite},
        {"xor pen", {ToTColor(kRed)}, {ToTColor(kBlue), TPenMode::pmXor}, QColor(0, 255, 255), QColor(0, 255, 0), kWhite},
        {"no-op pen", {ToTColor(kRed)}, {ToTColor(kBlue), TPenMode::pmNop}, kWhite, kWhite, kWhite},
        {"wide pen", {ToTColor(kRed)}, {ToTColor(kBlue), TPenMode::pmCopy, TPenStyle::psSolid, 6}, kRed, kBlue, kBlue},
        {"inside frame", {ToTColor(kRed)}, {ToTColor(kBlue), TPenMode::pmCopy, TPenStyle::psInsideFrame, 6}, kRed, kBlue, kWhite},
        {"system colour", {clWindow}, {clWindowText}, kWhite, kBlack, kWhite},
    };
    for (const Case &c : cases) {
        TDiagramGraph g;
        TGraphNode *n = g.InsertNode({20, 20, 120, 80});
        n->SetBrush(c.brush);
        n->SetPen(c.pen);
        const QImage image = RenderGraph(g, {140, 100}, c.name);
        EXPECT_TRUE(Near(image.pixel(70, 50), c.inside)) << c.name;
        EXPECT_TRUE(Near(image.pixel(20, 50), c.edge)) << c.name;
        EXPECT_TRUE(Near(image.pixel(18, 50), c.justOutside)) << c.name;
    }

    // Hatches leave gaps; dashes too; a wide dashed pen draws solid.
    TDiagramGraph g;
    TGraphNode *hatched = g.InsertNode({20, 20, 120, 80});
    hatched->SetBrush({ToTColor(kRed), TBrushStyle::bsCross});
    hatched->SetPen({ToTColor(kBlue), TPenMode::pmCopy, TPenStyle::psDot, 1});
    const QImage image = RenderGraph(g, {140, 100}, "hatch");
    // Well away from the outline, so that just the hatch is counted: 40 by 30 gives 1200 pixels,
    // of which most must stay white.
    const QRect inside(40, 30, 40, 30);
    EXPECT_GT(CountNear(image, inside, kRed), 50);
    EXPECT_GT(CountNear(image, inside, kWhite), 500);
    // One row of 80 pixels along the top edge, clear of the corners. A dotted line must colour
    // some of it, but not nearly all.
    const QRect topEdge(30, 20, 80, 1);
    EXPECT_GT(CountNear(image, topEdge, kBlue), 10);
    EXPECT_LT(CountNear(image, topEdge, kBlue), 70);
    hatched->SetPen({ToTColor(kBlue), TPenMode::pmCopy, TPenStyle::psDot, 3});
    // At width 3 the same style must fill the whole row: 80 of 80.
    EXPECT_EQ(CountNear(RenderGraph(g, {140, 100}), topEdge, kBlue), 80);
}

TEST(GraphRender, CaptionAndZoom)
{
    TDiagramGraph g;
    TGraphNode *n = g.InsertNode({10, 10, 110, 60});
    n->SetFont(DejaVuFont(-14));
    n->SetText(QStringLiteral("Hola"));
    const GraphRect t = n->TextRect();
    const QImage image = RenderGraph(g, {240, 140}, "caption");
    const QRect text(t.Left, t.Top, t.Width(), t.Height());
    EXPECT_GT(CountNear(image, text, kBlack, 90), 15);
    // The strip runs from below the top outline to just above the caption. It begins at 12 so that
    // the black outline at y = 10 is not counted as text.
    EXPECT_EQ(CountNear(image, QRect(12, 12, 96, t.Top - 13), kBlack, 90), 0); // nothing above the text

    // Zoom 200: the node covers device pixels 20 to 220 across.
    const QImage zoomed = RenderGraph(g, {240, 140}, "zoom200", 200);
    EXPECT_TRUE(Near(zoomed.pixel(20, 60), kBlack));
    EXPECT_TRUE(Near(zoomed.pixel(220, 60), kBlack));
    EXPECT_TRUE(Near(zoomed.pixel(224, 60), kWhite));
    EXPECT_TRUE(Near(zoomed.pixel(17, 60), kWhite));
    // Position and size are doubled, so the caption covers four times the area, and the threshold
    // rises from 15 to 60 with it.
    EXPECT_GT(CountNear(zoomed, QRect(2 * t.Left, 2 * t.Top, 2 * t.Width(), 2 * t.Height()), kBlack, 90), 60);
}

// Draws an ellipse with a picture behind its outline, for three picture kinds on both surface
// kinds. A second part checks where margins put the picture in a rectangle.
TEST(GraphRender, BackgroundsAreClippedToTheShape)
{
    const struct
    {
        const char *name;
        TGraphPicture picture;
        // A null point means that the picture is one plain green. For the metafile, (55, 40) lies
        // in the node's top-left quarter, which runs to (70, 50).
        QPoint redAt; // where the picture shows red (the EMF's quarter)
    } cases[] = {
        {"jpeg", TGraphPicture(TGraphPicture::Kind::JPEG, SolidPictureBytes("JPG", kGreen)), {}},
        {"bmp", TGraphPicture(TGraphPicture::Kind::Bitmap, SolidPictureBytes("BMP", kGreen)), {}},
        {"emf", TGraphPicture(TGraphPicture::Kind::Metafile, QuarterEmf()), {55, 40}},
    };
    for (const auto &c : cases) {
        for (GraphSurfaceKind kind : {GraphSurfaceKind::Bitmap, GraphSurfaceKind::Metafile}) {
            TDiagramGraph g;
            TGraphNode *n = ColouredNode(g, TEllipticNode::StaticClass());
            n->SetBackground(c.picture);
            // A metafile export beyond a (tiny) screen takes the bitmap road.
            QImage image(140, 100, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                // The painter lives in a block of its own so that it has finished before the
                // pixels are read.
                QPainter painter(&image);
                GraphSurface surface(painter, 100, {}, kind);
                surface.SetScreenSize({10, 10});
                g.DrawObjects(surface, g.Objects());
            }
            const QColor fill = c.redAt.isNull() ? kGreen : kBlue;
            // (95, 60) is in the lower right quarter, where the metafile is blue. The wider
            // tolerance leaves room for the colour loss of JPEG.
            EXPECT_TRUE(Near(image.pixel(95, 60), fill, 60)) << c.name;
            if (!c.redAt.isNull())
                EXPECT_TRUE(Near(image.pixel(c.redAt), kRed)) << c.name;
            EXPECT_TRUE(Near(image.pixel(23, 23), kWhite)) << c.name; // clipped away outside the ellipse
            EXPECT_TRUE(Near(image.pixel(20, 49), kBlue)) << c.name;  // the outline lies over the picture
        }
    }

    // The margins give the picture's rectangle (percentages of the size).
    TDiagramGraph g;
    TGraphNode *n = ColouredNode(g, TRectangularNode::StaticClass());
    n->SetBackground(TGraphPicture(TGraphPicture::Kind::Metafile, QuarterEmf()));
    // Ten per cent of the width 100 is 10, and of the height 60 it is 6, so the sides move in by
    // different amounts.
    n->SetBackgroundMargins({10, 10, 10, 10}); // target (30, 26, 110, 74)
    const QImage image = RenderGraph(g, {140, 100}, "margins");
    EXPECT_TRUE(Near(image.pixel(25, 50), kRed));  // the node's own brush
    // The picture's red quarter now spans (30, 26) to (70, 50). Since the brush is red too, it is
    // the blue pixel checked next that proves the picture was drawn.
    EXPECT_TRUE(Near(image.pixel(32, 28), kRed));  // the picture's red quarter
    EXPECT_TRUE(Near(image.pixel(105, 70), kBlue));
    // Between the picture's right edge at 110 and the node's at 120, where the brush shows again.
    EXPECT_TRUE(Near(image.pixel(115, 50), kRed));
}

// A picture that cannot be read, has no size or gets no room must cost the picture alone. Fill,
// outline, caption and the object drawn next are all checked afterwards.
TEST(GraphRender, BackgroundThatCannotBeDrawnIsLeftOut)
{
    const struct
    {
        const char *name;
        TGraphPicture picture;
        // In the last case 60 and 50 per cent add up to more than the whole width, so a sound
        // picture has no rectangle to go in.
        TBackgroundMargins margins;
    } cases[] = {
        {"damaged jpeg", TGraphPicture(TGraphPicture::Kind::JPEG, QByteArray("\xFF\xD8garbage", 9)), {}},
        {"cut bitmap", TGraphPicture(TGraphPicture::Kind::Bitmap, SolidPictureBytes("BMP", kGreen).left(30)), {}},
        {"damaged metafile", TGraphPicture(TGraphPicture::Kind::Metafile, QByteArray(200, '\x01')), {}},
        {"sizeless metafile", TGraphPicture(TGraphPicture::Kind::Metafile, EmfBuilder(0, 0).Finish()), {}},
        {"no room", TGraphPicture(TGraphPicture::Kind::JPEG, SolidPictureBytes("JPG", kGreen)), {60, 0, 50, 0}},
    };
    for (const auto &c : cases) {
        TDiagramGraph g;
        TGraphNode *n = ColouredNode(g, TRectangularNode::StaticClass());
        n->SetBackground(c.picture);
        n->SetBackgroundMargins(c.margins);
        n->SetFont(DejaVuFont());
        n->SetText(QStringLiteral("Sin foto"));
        // Inserted second and so drawn after the failing node. Painter state left behind by the
        // failure, such as a clip, would show here.
        ColouredNode(g, TEllipticNode::StaticClass(), {130, 20, 180, 80}); // the next object
        const QImage image = RenderGraph(g, {200, 100}, c.name);
        EXPECT_TRUE(Near(image.pixel(30, 30), kRed)) << c.name;
        EXPECT_TRUE(Near(image.pixel(20, 50), kBlue)) << c.name;
        EXPECT_GT(CountNear(image, QRect(n->TextRect().ToQRect()), kBlack, 90), 10) << c.name;
        EXPECT_TRUE(Near(image.pixel(155, 50), kRed)) << c.name;
    }
}

TEST(GraphRender, FixtureDrawingAndDrawEvents)
{
    TDiagramGraph g;
    g.LoadFromBytes(Fixture("two_objects.dps"));
    int before = 0, after = 0, around = 0;
    g.OnObjectBeforeDraw = [&](TDiagramGraph &, TGraphObject *, GraphSurface &) { ++before; };
    g.OnObjectAfterDraw = [&](TDiagramGraph &, TGraphObject *, GraphSurface &) { ++after; };
    // One handler serves both events, so a single drawing brings the shared counter to 2.
    g.OnBeforeDraw = g.OnAfterDraw = [&](TDiagramGraph &, GraphSurface &) { ++around; };
    const QImage image = RenderGraph(g, {220, 100}, "two_objects");
    EXPECT_EQ(before, 2);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(around, 2);
    // The rectangle (10, 20, 110, 70): black outline, white inside.
    EXPECT_TRUE(Near(image.pixel(10, 40), kBlack));
    EXPECT_TRUE(Near(image.pixel(110, 60), kBlack));
    EXPECT_TRUE(Near(image.pixel(30, 30), kWhite));
    // The link from (50, 45) to (200, 45) with its arrow (outlined with the
    // pen, filled with the white brush): the line stops at the notch (192);
    // the wings lie 14 back at ±20°.
    EXPECT_TRUE(Near(image.pixel(150, 45), kBlack));
    EXPECT_TRUE(Near(image.pixel(190, 45), kBlack));
    EXPECT_TRUE(Near(image.pixel(195, 45), kWhite));
    // The wing's end is 14 * cos 20° = 13.2 back from the tip and 14 * sin 20° = 4.8 to the side,
    // which puts it at about (187, 40), and at (187, 50) for the other wing.
    EXPECT_TRUE(Near(image.pixel(187, 40), kBlack));
    EXPECT_TRUE(Near(image.pixel(187, 50), kBlack));
    EXPECT_TRUE(Near(image.pixel(190, 38), kWhite));
    EXPECT_TRUE(Near(image.pixel(203, 45), kWhite));
    // Hidden objects are not drawn; shown again with ShowHiddenObjects.
    g.Objects()[0]->SetVisible(false);
    EXPECT_TRUE(Near(RenderGraph(g, {220, 100}).pixel(10, 40), kWhite));
    g.SetShowHiddenObjects(true);
    EXPECT_TRUE(Near(RenderGraph(g, {220, 100}).pixel(10, 40), kBlack));
}

// Puts all node classes, captions, line ends and a metafile into one drawing, to catch objects
// that disturb one another although each draws well alone.
TEST(GraphRender, SlideWithEveryShapeCaptionsArrowsAndMetafile)
{
    TDiagramGraph g;
    g.SetFont(DejaVuFont());
    QVector<TGraphNode *> nodes;
    for (int i = 0; i < NodeClassCount(); ++i) {
        // Four nodes to a row, 110 apart, each 90 by 80. Node 6 is in column 2 of row 1 and gets
        // (230, 120, 320, 200).
        TGraphNode *n = ColouredNode(g, *NodeClasses(i), {10 + (i % 4) * 110, 10 + (i / 4) * 110, 100 + (i % 4) * 110, 90 + (i / 4) * 110});
        n->SetText(QStringLiteral("Forma %1").arg(i + 1));
        // Replaces the helper's red by a pale fill, against which the dark caption pixels can be
        // counted.
        n->SetBrush({ToTColor(QColor(255, 255, 160)), TBrushStyle::bsSolid});
        nodes.append(n);
    }
    nodes[6]->SetBackground(TGraphPicture(TGraphPicture::Kind::Metafile, QuarterEmf()));
    // The nodes face each other at the same height, with edges at x = 100 and 120, which leaves a
    // link of just 20 pixels.
    TGraphLink *arrow = g.InsertLink(nodes[0], nodes[1]);
    arrow->SetText(QStringLiteral("pase"));
    arrow->SetBeginStyle(TLinkBeginEndStyle::lsDiamond);
    // A free link with three points. Its first segment is 180 long and has room for a caption,
    // unlike the short arrow above.
    TGraphLink *free = g.InsertLink(QVector<QPoint>{{20, 300}, {200, 300}, {200, 220}});
    free->SetEndStyle(TLinkBeginEndStyle::lsCircle);
    free->SetEndSize(10);
    free->SetText(QStringLiteral("desmarque"));
    const QImage image = RenderGraph(g, {460, 330}, "slide");
    for (TGraphNode *n : nodes) {
        const GraphRect t = n->TextRect();
        EXPECT_GT(CountNear(image, t.ToQRect(), kBlack, 90), 10) << n->Text().toStdString();
    }
    // The picture fills the node's 90 by 80, so its red quarter reaches 45 across and 40 down. The
    // offset (30, 12) is inside it and also inside the hexagon's slanted edge.
    EXPECT_TRUE(Near(image.pixel(nodes[6]->Left() + 30, nodes[6]->Top() + 12), kRed)); // the metafile's quarter
    // The hooked arrow meets the second node's left outline at y = 50.
    EXPECT_EQ(arrow->PointList().last(), QPoint(120, 50));
    EXPECT_TRUE(Near(image.pixel(108, 50), kBlack)); // from the diamond (4 long) to the arrow's notch
    // Its segment (20 long) is shorter than its margins (2 + 4 and 2 + 14):
    // no caption.
    EXPECT_TRUE(arrow->TextToShow().isEmpty());
    EXPECT_TRUE(arrow->TextRegion().isEmpty());
    EXPECT_GT(CountNear(image, free->TextRegion().boundingRect(), kBlack, 90), 5);
    EXPECT_TRUE(Near(image.pixel(200, 214), kBlack)); // the circle at the end (radius 6)
}

// DrawState is painted over an image that already holds the objects, first for a selected node,
// then for a locked one and last for a dragged one.
TEST(GraphRender, MarkersHighlightAndDots)
{
    TDiagramGraph g;
    g.SetColor(ToTColor(kWhite));
    g.SetMarkerColor(ToTColor(kRed));
    TGraphNode *n = ColouredNode(g, TRectangularNode::StaticClass());
    n->SetBrush({ToTColor(kWhite), TBrushStyle::bsSolid});
    TGraphLink *dot = g.InsertLink(QVector<QPoint>{{130, 50}});
    dot->SetPen({ToTColor(kBlue), TPenMode::pmCopy, TPenStyle::psSolid, 6});
    n->SetSelected(true);
    QImage image = RenderGraph(g, {140, 100});
    {
        // QPainter and surface end with the block. An image takes one painter at a time, and a
        // second is opened on it further down.
        QPainter painter(&image);
        GraphSurface surface(painter);
        n->DrawState(surface);
    }
    // Squares of MarkerSize (3) around the eight handles, in MarkerColor,
    // filled with the canvas colour; a disabled one has a second square.
    EXPECT_TRUE(Near(image.pixel(17, 17), kRed));
    EXPECT_TRUE(Near(image.pixel(19, 19), kWhite));
    EXPECT_TRUE(Near(image.pixel(68, 17), kRed));
    EXPECT_TRUE(Near(image.pixel(117, 77), kRed));
    EXPECT_TRUE(Near(image.pixel(130, 50), kBlue)); // the dot of a one-point link
    g.SetLockNodes(true);
    {
        QPainter painter(&image);
        GraphSurface surface(painter);
        n->DrawState(surface);
    }
    // Same pixel as the white one above: the second square of a locked node runs through (19, 19).
    EXPECT_TRUE(Near(image.pixel(19, 19), kRed));

    // While dragged: the outline again, inverting what lies below.
    QImage dragged = RenderGraph(g, {140, 100});
    g.SetLockNodes(false);
    ASSERT_TRUE(n->BeginDrag({70, 50}));
    {
        QPainter painter(&dragged);
        GraphSurface surface(painter);
        n->DrawState(surface);
    }
    n->EndDrag(false);
    // The row y = 20 already holds the blue outline and would not invert to black. At y = 21 the
    // white fill lies below, which does.
    EXPECT_TRUE(Near(dragged.pixel(70, 21), kBlack)); // white inverted, 3 wide
    EXPECT_TRUE(Near(dragged.pixel(70, 50), kWhite));
}

// A caption line drawn from a layout kept from an earlier drawing lands on
// the very pixels QPainter's own drawing of the line in its rectangle gives,
// at any zoom, turn and reading direction, with the kept layout made anew
// and taken again.
TEST(GraphRender, KeptCaptionLinesDrawAsQPainterDrawsThem)
{
    const struct
    {
        const char *font;
        int height;
        bool bold, italic;
        int alignment;
        bool rightToLeft;
        QString text;
    } lines[] = {
        {"DejaVu Sans", -12, false, false, Qt::AlignLeft, false, QStringLiteral("Jugador 10")},
        {"DejaVu Sans", -12, false, false, Qt::AlignHCenter, false, QStringLiteral("Atlético Sur: pañuelo")},
        {"DejaVu Sans", -17, true, false, Qt::AlignRight, false, QStringLiteral("Pase  ")},
        {"DejaVu Sans", -17, false, true, Qt::AlignHCenter, false, QStringLiteral("  Objeto 7 ")},
        {"Liberation Serif", 15, false, false, Qt::AlignLeft, false, QStringLiteral("office affine fjord")},
        {"Liberation Sans", -9, true, true, Qt::AlignRight, false, QStringLiteral("A & B, 2-1 (90')")},
        {"DejaVu Sans", -14, false, false, Qt::AlignLeft, true, QStringLiteral("שלום עולם")},
        {"DejaVu Sans", -14, false, false, Qt::AlignRight, true, QStringLiteral("مرحبا بالعالم ")},
        {"DejaVu Sans", -14, false, false, Qt::AlignHCenter, true, QStringLiteral("Gol של 2-1 ahora")},
        {"DejaVu Sans", -14, false, false, Qt::AlignLeft, false, QStringLiteral("Gol של 2-1 ahora")},
        {"DejaVu Sans Mono", -11, false, false, Qt::AlignHCenter, false, QStringLiteral("a\tb")},
        {"Nimbus Sans", -13, false, false, Qt::AlignLeft, false, QString::fromUtf16(u"línea\u2028dos")},
        {"DejaVu Sans", -13, false, false, Qt::AlignHCenter, false, QStringLiteral("x")},
    };
    const struct
    {
        int zoom;
        // Degrees, clockwise for positive values as in QPainter. The shift belongs to it: a
        // quarter turn sends the line to negative x, and moving it by 120 brings it back onto the
        // image.
        double turn;
        QPointF shift;
    } places[] = {{100, 0, {}}, {150, 0, {0.5, 0.25}}, {37, 0, {}}, {300, 0, {}}, {100, -33.7, {60, 40}},
                  {200, 90, {120, 0}}};
    for (const auto &line : lines) {
        TGraphFont font = DejaVuFont(line.height);
        font.Name = QLatin1String(line.font);
        font.Color = ToTColor(QColor(20, 40, 160));
        if (line.bold)
            font.Style.Include(TFontStyle::fsBold);
        if (line.italic)
            font.Style.Include(TFontStyle::fsItalic);
        // Declared outside the loop over the places, so that one set of layouts has to serve them
        // all.
        CaptionLayouts kept;
        for (const auto &place : places) {
            // The left edge is deliberately not on a whole pixel, so that a rounded position would
            // show in the comparison.
            const QRectF rect(10.5, 12, 150, 20);
            // Draws the line once on a fresh white image. With a null pointer no layouts are kept,
            // and that result is the reference for the other two drawings.
            auto draw = [&](CaptionLayouts *layouts) {
                QImage image(480, 240, QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter painter(&image);
                // Shift before turn: QPainter applies the later call first to the coordinates, so
                // the line turns about the shifted origin.
                painter.translate(place.shift);
                painter.rotate(place.turn);
                GraphSurface surface(painter, place.zoom);
                surface.SetFont(font);
                surface.KeepCaptionLayoutsIn(layouts);
                surface.DrawTextLine(rect, line.alignment | Qt::AlignTop, line.text, line.rightToLeft);
                return image;
            };
            const QImage drawn = draw(nullptr);
            const std::string what = line.text.toStdString() + " at zoom " + std::to_string(place.zoom) + ", turned "
                                     + std::to_string(place.turn);
            // Makes sure that the reference is not blank. Otherwise three empty images would be
            // equal and the test would pass without any text.
            EXPECT_LT(CountNear(drawn, drawn.rect(), kWhite, 0), drawn.width() * drawn.height()) << what;
            // The comparison is exact, with no tolerance. Only at the first place is the layout
            // still to be made; from the second on, both drawings find it there.
            EXPECT_TRUE(draw(&kept) == drawn) << what << " (laid out as drawn)";
            EXPECT_TRUE(draw(&kept) == drawn) << what << " (kept)";
        }
        // One layout served every place; a tab or a line break is left to QPainter.
        const bool plain = !line.text.contains(u'\t') && !line.text.contains(QChar::LineSeparator);
        // Six places with two drawings each use the kept layouts twelve times, yet one entry is
        // expected: neither zoom nor turn may ask for a layout of its own.
        EXPECT_EQ(kept.Count(), plain ? 1u : 0u) << line.text.toStdString();
    }
}

