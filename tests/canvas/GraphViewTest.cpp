// The canvas as a view sees it, without a window: zoom and the mapping with
// its rounding, the drawing area's limits, the scroll range and the bars'
// pages, keeping things in view, zooming to a rectangle, the grid, the
// drawing order, the edit states and the tool-tip rule.
#include "CanvasTestSupport.h"

#include <gtest/gtest.h>

namespace {
const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(255, 255, 255), kBlack(0, 0, 0), kGrey(128, 128, 128);

// Paints the canvas as the window does (grid, objects, edit states) over a
// white area of the client starting at `area`'s top-left.
QImage PaintView(TDiagramGraph &g, QSize size, bool focused, QPoint areaTopLeft = {})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    GraphSurface surface(painter, g.Zoom(), g.ScrollPosition() + areaTopLeft, GraphSurfaceKind::Window);
    g.Paint(surface, focused);
    return image;
}
} // namespace

TEST(GraphView, ZoomLimitsAndMapping)
{
    TDiagramGraph g;
    int zoomChanges = 0;
    g.OnZoomChange = [&](TDiagramGraph &) { ++zoomChanges; };
    const struct
    {
        int set, expected, events;
    } zooms[] = {{2, 5, 1}, {5, 5, 0}, {40000, 36863, 1}, {36863, 36863, 0}, {100, 100, 1}, {100, 100, 0}};
    for (const auto &z : zooms) {
        zoomChanges = 0;
        g.SetZoom(z.set);
        EXPECT_EQ(g.Zoom(), z.expected) << z.set;
        EXPECT_EQ(zoomChanges, z.events) << z.set;
    }

    // At 200 % the node (10, 10, 110, 60) covers device pixels 20 to 220.
    TGraphNode *n = g.InsertNode({10, 10, 110, 60});
    n->SetBrush({ToTColor(kRed)});
    n->SetPen({ToTColor(kBlue)});
    g.SetShowGrid(false);
    g.SetZoom(200);
    EXPECT_EQ(g.GraphToClient(QPoint(10, 10)), QPoint(20, 20));
    EXPECT_EQ(g.GraphToClient(QPoint(110, 60)), QPoint(220, 120));
    // Its repaint area: right and bottom plus 1.
    EXPECT_EQ(g.GraphToClient(n->GetBoundsRect()), QRect(QPoint(20, 20), QPoint(221, 121)));
    const QImage image = PaintView(g, {240, 140}, false);
    // The outline (1 wide, 2 pixels at 200 %) is centred on the edges.
    const struct
    {
        int x;
        QColor colour;
    } row[] = {{18, kWhite}, {19, kBlue}, {20, kBlue}, {21, kRed}, {120, kRed}, {218, kRed}, {219, kBlue}, {220, kBlue}, {221, kWhite}};
    for (const auto &p : row)
        EXPECT_TRUE(Near(image.pixel(p.x, 60), p.colour)) << p.x;

    // One rounding rule, half away from zero, in both directions.
    const struct
    {
        int zoom;
        QPoint graph, client;
    } rounding[] = {{150, {1, -1}, {2, -2}}, {150, {3, -3}, {5, -5}}, {50, {3, -3}, {2, -2}}, {33, {50, -50}, {17, -17}}};
    for (const auto &r : rounding) {
        g.SetZoom(r.zoom);
        EXPECT_EQ(g.GraphToClient(r.graph), r.client) << r.zoom;
    }
    g.SetZoom(150);
    EXPECT_EQ(g.ClientToGraph(QPoint(1, -1)), QPoint(1, -1)); // 0.67 → 1

    // Round trips at several zooms and scroll positions: graph → client →
    // graph at 100 % and above, client → graph → client below.
    g.SetViewSize({100, 100});
    g.InsertNode({0, 0, 4000, 4000});
    for (int zoom : {5, 33, 99, 100, 150, 200, 1000}) {
        g.SetZoom(zoom);
        for (int position : {0, 7, 173}) {
            g.HorzScrollBar().SetPosition(position);
            g.VertScrollBar().SetPosition(position / 2);
            for (int v : {-301, -1, 0, 1, 2, 17, 99, 1234}) {
                if (zoom >= 100)
                    EXPECT_EQ(g.ClientToGraph(g.GraphToClient(QPoint(v, -v))), QPoint(v, -v)) << zoom << " " << v;
                else
                    EXPECT_EQ(g.GraphToClient(g.ClientToGraph(QPoint(v, -v))), QPoint(v, -v)) << zoom << " " << v;
            }
        }
    }
    g.HorzScrollBar().SetPosition(0);
    g.VertScrollBar().SetPosition(0);
    // The largest drawing area at the largest zoom does not overflow.
    g.SetZoom(36863);
    EXPECT_EQ(g.GraphToClient(QPoint(65535, 65535)), QPoint(24158167, 24158167));
    EXPECT_EQ(g.ClientToGraph(QPoint(24158167, 24158167)), QPoint(65535, 65535));
    EXPECT_EQ(g.ZoomedValue(-65535), -24158167);
}

TEST(GraphView, DrawingAreaLimitsAndTheirChange)
{
    TDiagramGraph g;
    int callbacks = 0;
    g.GraphConstraints().OnChange = [&](TGraphConstraints &) { ++callbacks; };
    g.SetFixedScrollBars(true);
    EXPECT_EQ(g.HorzScrollBar().Range(), 65535);
    // Pitch drawings: one limit at a time, each change raised once and the
    // scroll range following.
    g.GraphConstraints().SetMaxRight(275);
    g.GraphConstraints().SetMaxBottom(412);
    g.GraphConstraints().SetMaxBottom(412);
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(g.HorzScrollBar().Range(), 275);
    EXPECT_EQ(g.VertScrollBar().Range(), 412);
    // A copy carries the limits only; assigning it raises the change.
    TGraphConstraints c = g.GraphConstraints();
    c.MinLeft = 10;
    EXPECT_EQ(callbacks, 2);
    g.SetGraphConstraints(c);
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(g.GraphConstraints().BoundsRect(), (GraphRect{10, 0, 275, 412}));

    const TGraphConstraints &k = g.GraphConstraints();
    EXPECT_TRUE(k.WithinBounds({{10, 0}, {274, 411}}));
    EXPECT_FALSE(k.WithinBounds({{10, 0}, {275, 100}})); // the right edge is outside
    QPoint p(-5, 500);
    k.ConfinePoint(p);
    EXPECT_EQ(p, QPoint(10, 412));

    // ConfineOffset limits only the sides asked, from the source rectangle.
    g.GraphConstraints().SourceRect = {20, 20, 100, 100};
    const struct
    {
        int dx, dy;
        unsigned sides;
        int ex, ey;
        bool remains;
    } offsets[] = {
        {-50, 0, gsLeft, -10, 0, true},  {-50, 0, gsRight, -50, 0, true}, {0, -50, gsTop, 0, -20, true},
        {200, 0, gsRight, 175, 0, true}, {0, 400, gsBottom, 0, 312, true}, {-10, 0, gsAll, -10, 0, true},
        {-10, -20, gsLeft | gsTop, -10, -20, true}, {-50, -50, gsAll, -10, -20, true},
    };
    for (const auto &o : offsets) {
        int dx = o.dx, dy = o.dy;
        EXPECT_EQ(g.GraphConstraints().ConfineOffset(dx, dy, o.sides), o.remains);
        EXPECT_EQ(QPoint(dx, dy), QPoint(o.ex, o.ey)) << o.dx << "," << o.dy << " sides " << o.sides;
    }
    g.GraphConstraints().SourceRect = {10, 0, 60, 60};
    int dx = -5, dy = 0;
    EXPECT_FALSE(g.GraphConstraints().ConfineOffset(dx, dy, gsAll)); // nothing left to move
}

TEST(GraphView, ScrollRangeAndBars)
{
    TDiagramGraph g;
    g.SetViewSize({400, 300});
    EXPECT_EQ(g.HorzScrollBar().Range(), 1); // nothing: the least extent
    TGraphNode *n = g.InsertNode({0, 0, 1000, 290}); // visual right 1000, bottom 290
    EXPECT_EQ(g.HorzScrollBar().Range(), n->VisualRect().Right);
    EXPECT_EQ(g.VertScrollBar().Range(), n->VisualRect().Bottom);
    // The horizontal bar takes 16 pixels: only then does the vertical one
    // become needed; both pages know of the other bar.
    EXPECT_TRUE(g.HorzScrollBar().IsShown());
    EXPECT_TRUE(g.VertScrollBar().IsShown());
    EXPECT_EQ(g.HorzScrollBar().Page(), 384);
    EXPECT_EQ(g.VertScrollBar().Page(), 284);
    EXPECT_EQ(g.ClientSize(), QSize(384, 284));
    EXPECT_EQ(g.HorzScrollBar().MaxPosition(), g.HorzScrollBar().Range() - 384);
    EXPECT_EQ(g.HorzScrollBar().PageIncrement(), 345);
    // Zoom, Margin and FixedScrollBars.
    g.SetZoom(200);
    EXPECT_EQ(g.HorzScrollBar().Range(), 2 * n->VisualRect().Right);
    g.HorzScrollBar().SetMargin(10);
    EXPECT_EQ(g.HorzScrollBar().Range(), 2 * (n->VisualRect().Right + 10));
    g.SetZoom(100);
    g.HorzScrollBar().SetMargin(0);
    g.GraphConstraints().SetMaxRight(300);
    g.GraphConstraints().SetMaxBottom(200);
    g.SetFixedScrollBars(true);
    EXPECT_EQ(g.HorzScrollBar().Range(), 300);
    EXPECT_EQ(g.VertScrollBar().Range(), 200);
    EXPECT_FALSE(g.HorzScrollBar().IsShown());
    EXPECT_FALSE(g.VertScrollBar().IsShown());
    g.SetFixedScrollBars(false);
    // An active rubber band extends the range.
    g.SetMarkedArea({100, 100, 1500, 900});
    g.SetRubberBandActive(true);
    EXPECT_EQ(g.HorzScrollBar().Range(), 1500);
    EXPECT_EQ(g.VertScrollBar().Range(), 900);
    g.SetRubberBandActive(false);
    // A bar that is not Visible does not scroll: its position goes to 0.
    g.HorzScrollBar().SetPosition(200);
    EXPECT_EQ(g.HorzScrollBar().Position(), 200);
    g.HorzScrollBar().SetVisible(false);
    EXPECT_EQ(g.HorzScrollBar().Position(), 0);
    EXPECT_EQ(g.HorzScrollBar().MaxPosition(), 0);
    EXPECT_FALSE(g.HorzScrollBar().IsShown());
    g.HorzScrollBar().SetVisible(true);
    // Positions stay within 0 and the maximum; Clear puts them back to 0.
    g.HorzScrollBar().SetPosition(-20);
    EXPECT_EQ(g.HorzScrollBar().Position(), 0);
    g.HorzScrollBar().SetPosition(100000);
    EXPECT_EQ(g.HorzScrollBar().Position(), g.HorzScrollBar().MaxPosition());
    g.Clear();
    EXPECT_EQ(g.ScrollPosition(), QPoint(0, 0));
}

TEST(GraphView, ScrollRequestsAndSmoothSteps)
{
    TDiagramGraph g;
    g.SetViewSize({200, 100});
    g.InsertNode({0, 0, 2000, 1000});
    TGraphScrollBar &h = g.HorzScrollBar();
    using R = TGraphScrollBar::Request;
    h.SetPosition(100);
    const struct
    {
        R request;
        int thumb, expected;
    } requests[] = {{R::LineDown, 0, 108},      {R::LineUp, 0, 92},   {R::PageDown, 0, 100 + h.PageIncrement()},
                    {R::PageUp, 0, 0},          {R::Top, 0, 0},       {R::Bottom, 0, h.MaxPosition()},
                    {R::ThumbTrack, 555, 555}, {R::ThumbPosition, -4, 0}};
    for (const auto &r : requests)
        EXPECT_EQ(h.RequestTarget(r.request, r.thumb), r.expected) << int(r.request);
    // Smooth: 4 steps for a line, 12 for a page, the remainder last; the
    // line step becomes a tenth of the page increment.
    EXPECT_EQ(TGraphScrollBar::SmoothStepCount(R::LineUp), 4);
    EXPECT_EQ(TGraphScrollBar::SmoothStepCount(R::PageDown), 12);
    EXPECT_EQ(TGraphScrollBar::SmoothStepCount(R::ThumbTrack), 0);
    EXPECT_EQ(TGraphScrollBar::SmoothSteps(10, 4), (QVector<int>{2, 2, 2, 4}));
    EXPECT_EQ(TGraphScrollBar::SmoothSteps(-10, 4), (QVector<int>{-2, -2, -2, -4}));
    EXPECT_EQ(TGraphScrollBar::SmoothSteps(0, 12), QVector<int>());
    h.SetSmooth(true);
    EXPECT_EQ(h.Increment(), h.PageIncrement() / 10);
}

TEST(GraphView, KeepingThingsInView)
{
    TDiagramGraph g;
    g.SetViewSize({416, 316}); // client 400 × 300 with both bars
    g.InsertNode({0, 0, 3000, 2000});
    ASSERT_EQ(g.ClientSize(), QSize(400, 300));

    g.ScrollToPoint({1000, 100});
    EXPECT_EQ(g.ScrollPosition(), QPoint(600, 0));
    g.ScrollToPoint({700, 50});
    EXPECT_EQ(g.ScrollPosition(), QPoint(600, 0)); // already in view
    g.ScrollToPoint({100, 1000});
    EXPECT_EQ(g.ScrollPosition(), QPoint(100, 700));

    // A rectangle that fits and reaches past the far edge: its far corner
    // comes in; one larger than the view: its top-left.
    g.HorzScrollBar().SetPosition(0);
    g.VertScrollBar().SetPosition(0);
    g.MakeRectVisible({500, 50, 600, 80});
    EXPECT_EQ(g.ScrollPosition(), QPoint(200, 0));
    g.MakeRectVisible({1000, 900, 1900, 950}); // too wide: its left edge comes to the right
    EXPECT_EQ(g.ScrollPosition(), QPoint(600, 650));
    // At 200 % the zoomed coordinates count.
    g.SetZoom(200);
    g.HorzScrollBar().SetPosition(0);
    g.VertScrollBar().SetPosition(0);
    g.MakeRectVisible({300, 10, 350, 20});
    EXPECT_EQ(g.ScrollPosition(), QPoint(300, 0));
    g.SetZoom(100);

    g.CenterOnPoint({1000, 1000});
    EXPECT_EQ(g.ScrollPosition(), QPoint(800, 850));
    g.CenterOnRect({100, 100, 300, 500});
    EXPECT_EQ(g.ScrollPosition(), QPoint(0, 150));
    // Objects: their area with markers.
    TGraphNode *far = g.InsertNode({2500, 1500, 2600, 1600});
    g.MakeObjectVisible(far);
    EXPECT_EQ(g.ScrollPosition(), QPoint(far->SelectedVisualRect().Right - 400, far->SelectedVisualRect().Bottom - 300));
}

TEST(GraphView, ZoomToARectangle)
{
    TDiagramGraph g;
    g.SetViewSize({400, 300});
    g.InsertNode({0, 0, 4000, 4000});
    const QSize client = g.ClientSize();
    int changes = 0;
    g.OnZoomChange = [&](TDiagramGraph &) { ++changes; };
    // No width or no height: no zoom fills it; nothing changes.
    for (GraphRect empty : {GraphRect{100, 100, 100, 300}, GraphRect{100, 100, 300, 100}, GraphRect{300, 100, 100, 200}}) {
        EXPECT_FALSE(g.ZoomRect(empty));
        EXPECT_EQ(g.Zoom(), 100);
    }
    EXPECT_EQ(changes, 0);
    // The smaller of the two zooms; the rectangle centred.
    EXPECT_TRUE(g.ZoomRect({1000, 1000, 1000 + client.width() / 2, 1000 + client.height()}));
    EXPECT_EQ(g.Zoom(), 100);
    g.SetZoom(100);
    EXPECT_TRUE(g.ZoomRect({1000, 1000, 1100, 1100}));
    const int zoom = std::min(int(std::lround(100.0 * g.ClientSize().width() / 100)), int(std::lround(100.0 * g.ClientSize().height() / 100)));
    EXPECT_NEAR(g.Zoom(), zoom, 1);
    const QPoint centre = g.GraphToClient(QPoint(1050, 1050));
    EXPECT_NEAR(centre.x(), g.ClientSize().width() / 2, 1);
    EXPECT_NEAR(centre.y(), g.ClientSize().height() / 2, 1);
    // Beyond the limits of Zoom: limited, and false.
    g.SetViewSize({1000, 800});
    EXPECT_FALSE(g.ZoomRect({0, 0, 1, 1}));
    EXPECT_EQ(g.Zoom(), 36863);
}

TEST(GraphView, GridDots)
{
    TDiagramGraph g;
    g.SetGridColor(ToTColor(kGrey));
    auto grid = [&g](QRect clip) {
        QImage image(64, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setClipRect(clip);
        GraphSurface surface(painter, g.Zoom());
        g.DrawGrid(surface);
        return image;
    };
    // GridSize 8, a clip starting at x = 13: the first column is 16.
    QImage image = grid({13, 0, 51, 40});
    EXPECT_TRUE(Near(image.pixel(16, 0), kGrey, 0));
    EXPECT_TRUE(Near(image.pixel(24, 8), kGrey, 0));
    EXPECT_TRUE(Near(image.pixel(17, 0), kWhite, 0));
    EXPECT_TRUE(Near(image.pixel(16, 1), kWhite, 0));
    EXPECT_TRUE(Near(image.pixel(8, 0), kWhite, 0)); // outside the clip
    // The drawing area limits it too; the dots lie GridSize × Zoom / 100 apart.
    g.GraphConstraints().SetMinLeft(20);
    image = grid({0, 0, 64, 40});
    EXPECT_TRUE(Near(image.pixel(16, 0), kWhite, 0));
    EXPECT_TRUE(Near(image.pixel(24, 0), kGrey, 0));
    g.GraphConstraints().SetMinLeft(0);
    g.SetZoom(200);
    image = grid({0, 0, 64, 40});
    EXPECT_TRUE(Near(image.pixel(16, 16), kGrey, 0));
    EXPECT_TRUE(Near(image.pixel(8, 0), kWhite, 0));
    EXPECT_TRUE(Near(image.pixel(32, 0), kGrey, 0));
}

TEST(GraphView, DrawOrderAndEditStates)
{
    TDiagramGraph g;
    g.SetShowGrid(false);
    g.SetColor(ToTColor(kWhite));
    TGraphNode *n = g.InsertNode({20, 20, 120, 80});
    n->SetBrush({ToTColor(kRed)});
    TGraphLink *l = g.InsertLink(QVector<QPoint>{{0, 50}, {140, 50}}); // later in Objects
    l->SetPen({ToTColor(kBlue), TPenMode::pmCopy, TPenStyle::psSolid, 3});
    l->SetEndStyle(TLinkBeginEndStyle::lsNone);
    EXPECT_TRUE(Near(PaintView(g, {150, 100}, true).pixel(70, 50), kBlue));
    g.SetDrawOrder(TGraphDrawOrder::doNodesOnTop);
    EXPECT_TRUE(Near(PaintView(g, {150, 100}, true).pixel(70, 50), kRed));
    EXPECT_TRUE(Near(PaintView(g, {150, 100}, true).pixel(10, 50), kBlue));
    g.SetDrawOrder(TGraphDrawOrder::doLinksOnTop);
    EXPECT_TRUE(Near(PaintView(g, {150, 100}, true).pixel(70, 50), kBlue));

    // Markers of the selection; none with HideSelection while unfocused.
    n->SetSelected(true);
    EXPECT_TRUE(Near(PaintView(g, {150, 100}, false).pixel(17, 17), kBlack));
    g.SetHideSelection(true);
    EXPECT_TRUE(Near(PaintView(g, {150, 100}, false).pixel(17, 17), kWhite));
    EXPECT_TRUE(Near(PaintView(g, {150, 100}, true).pixel(17, 17), kBlack));

    // The rubber band: dotted and inverting, only while active.
    n->SetSelected(false);
    g.SetMarkedArea({5, 5, 146, 96});
    EXPECT_TRUE(Near(PaintView(g, {150, 100}, true).pixel(6, 5), kWhite));
    g.SetRubberBandActive(true);
    QImage band = PaintView(g, {150, 100}, true);
    int inverted = 0;
    for (int x = 5; x < 146; ++x)
        inverted += Near(band.pixel(x, 5), kBlack, 0);
    EXPECT_GT(inverted, 30);
    EXPECT_LT(inverted, 110); // dotted, not solid
    EXPECT_TRUE(Near(band.pixel(70, 50), kBlue)); // the inside untouched

    // Painting an area: the origin is the scroll position plus its corner.
    g.SetRubberBandActive(false);
    const QImage whole = PaintView(g, {150, 100}, true);
    const QImage part = PaintView(g, {50, 40}, true, {60, 30});
    EXPECT_EQ(part, whole.copy(60, 30, 50, 40));
}

TEST(GraphView, ToolTipRule)
{
    TDiagramGraph g;
    g.SetFont(DejaVuFont());
    TGraphNode *n = g.InsertNode({0, 0, 200, 100});
    const QString longText = QStringLiteral("Desmarque de ruptura a la espalda del lateral para recibir el pase");
    const struct
    {
        const char *name;
        QString hint, text;
        bool narrow, handler, offered;
        QString tip;
    } cases[] = {
        {"short part of the hint", "Presión|Presión tras pérdida", "Bloque", false, false, true, "Presión"},
        {"hint without a long part", "Presión", "Bloque", false, false, true, "Presión"},
        {"shortened caption, no hint", "", longText, true, false, true, longText},
        {"empty short part, shortened", "|sólo largo", longText, true, false, true, longText},
        {"empty short part, whole caption", "|sólo largo", "Bloque", false, false, true, ""},
        {"nothing to say", "", "Bloque", false, false, false, ""},
        {"the handler has the last word", "", "Bloque", false, true, true, "Bloque!"},
    };
    for (const auto &c : cases) {
        n->SetHint(c.hint);
        n->SetText(c.text);
        n->SetBounds(0, 0, c.narrow ? 60 : 400, c.narrow ? 30 : 100);
        if (c.handler)
            g.OnInfoTip = [](TDiagramGraph &, TGraphObject *o, QString &tip) { tip += o->Text() + QLatin1Char('!'); };
        else
            g.OnInfoTip = nullptr;
        QString tip;
        EXPECT_EQ(g.InfoTip(n, tip), c.offered) << c.name;
        if (c.offered)
            EXPECT_EQ(tip, c.tip) << c.name;
    }
    QString tip;
    EXPECT_FALSE(g.InfoTip(nullptr, tip));
}
