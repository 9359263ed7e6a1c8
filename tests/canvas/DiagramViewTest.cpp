// The canvas's window under the offscreen platform: what it shows at several
// zooms and scroll positions against the drawing itself, its scroll bars and
// their steps, child widgets, tool-tips, cursors, clicks and transparency.
#include "CanvasTestSupport.h"
#include "canvas/DiagramView.h"

#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace {
const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(255, 255, 255), kBlack(0, 0, 0);

// The slide of the fixtures, grown: every shape, captions, links, a hint.
void FillSlide(TDiagramGraph &g)
{
    g.SetFont(DejaVuFont());
    g.LoadFromBytes(Fixture("two_objects.dps"));
    for (int i = 0; i < NodeClassCount(); ++i) {
        // Cells of 130 by 110 units, four to a row: i = 5 falls in column 1 of row 1 and gets the
        // corners 150, 220 and 250, 290.
        TGraphNode *n = g.InsertNode({20 + (i % 4) * 130, 110 + (i / 4) * 110, 120 + (i % 4) * 130, 180 + (i / 4) * 110},
                                     NodeClasses(i));
        n->SetText(QStringLiteral("Jugador %1").arg(i + 1));
        n->SetBrush({ToTColor(QColor(255, 255, 160))});
        n->SetHint(QStringLiteral("Dorsal %1|Ficha del jugador %1").arg(i + 1));
        // With new objects going to the end of the list, Count() - 2 is whatever was added just
        // before n: for i = 1 the first node, but from i = 2 on the link of the previous pass, so
        // the slide also holds links hooked to links. The first node is left out so that no link
        // is tied to the fixture's own objects.
        if (i > 0)
            g.InsertLink(g.Objects()[g.Objects().Count() - 2], n)->SetText(QStringLiteral("pase"));
    }
}

// What the window paints over its client area, drawn directly.
QImage Reference(TDiagramGraph &g, QSize client, bool focused)
{
    // The same format that Shown converts to, because QImage's == finds images of different
    // formats unequal.
    QImage image(client, QImage::Format_RGB32);
    image.fill(GraphColor(g.Color()));
    QPainter painter(&image);
    // Taking zoom and scroll position from the graph gives the drawing the window's own mapping:
    // at zoom 200 scrolled to 150, graph x = 100 lands on pixel 200 - 150 = 50.
    GraphSurface surface(painter, g.Zoom(), g.ScrollPosition(), GraphSurfaceKind::Window);
    g.Paint(surface, focused);
    return image;
}

// Grabs only the client area, which keeps the scroll bars out and makes the size equal to that of
// Reference. A grab paints the widget there and then, and includes any visible child widgets over
// the area, so those have to be hidden before a comparison.
QImage Shown(DiagramView &view)
{
    return view.grab(QRect(QPoint(0, 0), view.Graph().ClientSize())).toImage().convertToFormat(QImage::Format_RGB32);
}

// findChild looks the bar up by object name and gives null when nothing matches. The callers use
// the result unchecked, so the names here must stay the same as those the view gives its bars.
QScrollBar *Bar(DiagramView &view, const char *name)
{
    return view.findChild<QScrollBar *>(QLatin1String(name));
}
} // namespace

// Goes from the plain case to the full one: first the window against DrawObjects alone, then
// against everything Paint adds (grid, markers), then scrolled from the bar's side and from the
// model's side, and last with the bars switched off.
TEST(DiagramView, ShowsTheSlideAtEveryZoomAndScroll)
{
    DiagramView view;
    view.setObjectName(QStringLiteral("SG_Cargar_IT_01"));
    view.resize(700, 500);
    TDiagramGraph &g = view.Graph();
    FillSlide(g);
    g.SetShowGrid(false);
    view.show();
    // Grid off, nothing selected: the window shows exactly what DrawObjects draws.
    QImage drawn(view.size(), QImage::Format_RGB32);
    drawn.fill(GraphColor(g.Color()));
    {
        // The inner scope ends the painter before the image is compared.
        QPainter painter(&drawn);
        GraphSurface surface(painter);
        g.DrawObjects(surface, g.Objects());
    }
    // The image above has the size of the whole view, so the comparison below only holds while no
    // bar takes up part of it.
    EXPECT_FALSE(Bar(view, "HorzScrollBar")->isVisible());
    EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_RGB32), drawn);

    // Zoom 16 (the thumbnails), 100 and 200, with the grid and the
    // selection's markers; at 200 the bars show and scroll the picture.
    g.SetShowGrid(true);
    g.Objects()[3]->SetSelected(true);
    g.Objects()[0]->SetSelected(true);
    for (int zoom : {16, 100, 200}) {
        g.SetZoom(zoom);
        EXPECT_EQ(Shown(view), Reference(g, g.ClientSize(), false)) << zoom;
    }
    QScrollBar *h = Bar(view, "HorzScrollBar"), *v = Bar(view, "VertScrollBar");
    // At zoom 200 the last column of nodes ends at 510 × 2 = 1020 pixels and the lower row at 290
    // × 2 = 580, past the 700 by 500 view in both directions.
    ASSERT_TRUE(h->isVisible());
    ASSERT_TRUE(v->isVisible());
    EXPECT_EQ(h->maximum(), g.HorzScrollBar().MaxPosition());
    // The horizontal bar lies along the bottom edge and stops short by the vertical bar's
    // thickness, which leaves the corner where they meet free.
    EXPECT_EQ(h->geometry(), QRect(0, 500 - g.HorzScrollBar().Thickness(), 700 - g.VertScrollBar().Thickness(),
                                   g.HorzScrollBar().Thickness()));
    h->setValue(150);
    v->setValue(90);
    EXPECT_EQ(g.ScrollPosition(), QPoint(150, 90));
    EXPECT_EQ(Shown(view), Reference(g, g.ClientSize(), false));
    // The model moves the bar too.
    g.CenterOnPoint({0, 0});
    // Centring the origin would need a negative scroll position, half a client area to the left
    // and above, so both positions stop at 0.
    EXPECT_EQ(h->value(), 0);
    EXPECT_EQ(v->value(), 0);
    // Hidden bars, as the program's canvases have them: no scrolling.
    g.HorzScrollBar().SetVisible(false);
    g.VertScrollBar().SetVisible(false);
    EXPECT_FALSE(h->isVisible());
    EXPECT_EQ(g.ClientSize(), view.size());
}

// A page under the objects (the slide's background) paints over what the
// window kept of an earlier drawing exactly as over the canvas's colour: a
// red sheet over everything is shown, then hidden, and what shows where it
// lay is the drawing itself, for pages that paint over all of it and for
// those that do not (see-through, inverting, hatched, round, hidden), at
// several zooms and scroll positions.
TEST(DiagramView, APageDrawsOverWhatWasKeptAsOverTheCanvasColour)
{
    // One page to try: shape, pen and brush go to the node that serves as the background, and the
    // text is used only in failure messages. Rows that leave out the last member get a visible
    // page.
    struct Page {
        const char *what;
        const TGraphObjectClass *shape;
        TGraphPen pen;
        TGraphBrush brush;
        bool visible = true;
    };
    const TColor paper = ToTColor(QColor(250, 250, 240));
    const Page pages[] = {
        {"white, thin outline", &TRectangularNode::StaticClass(), {}, {clWhite}},
        {"tinted, wide outline inside its bounds", &TRectangularNode::StaticClass(),
         {ToTColor(kBlue), TPenMode::pmCopy, TPenStyle::psInsideFrame, 9}, {paper}},
        {"no outline", &TRectangularNode::StaticClass(), {clBlack, TPenMode::pmCopy, TPenStyle::psClear, 1}, {paper}},
        {"see-through", &TRectangularNode::StaticClass(), {}, {clNone}},
        {"inverting outline", &TRectangularNode::StaticClass(), {clBlack, TPenMode::pmXor, TPenStyle::psSolid, 3}, {paper}},
        {"hatched", &TRectangularNode::StaticClass(), {}, {ToTColor(kBlue), TBrushStyle::bsCross}},
        {"empty", &TRectangularNode::StaticClass(), {}, {clWhite, TBrushStyle::bsClear}},
        {"round", &TEllipticNode::StaticClass(), {}, {clWhite}},
        {"hidden", &TRectangularNode::StaticClass(), {}, {clWhite}, false},
    };
    for (const Page &page : pages)
        for (int zoom : {50, 100, 120, 133})
            for (QPoint scroll : {QPoint(0, 0), QPoint(37, 23)}) {
                // A new view for each page, zoom and scroll position, so that nothing kept from
                // one case can help or spoil the next.
                DiagramView view;
                view.resize(700, 500);
                TDiagramGraph &g = view.Graph();
                g.SetFont(DejaVuFont());
                g.SetShowGrid(false);
                // Reaches from -10 to 1000 by 800, beyond the page and all the nodes. At zoom 50
                // that is 500 by 400 pixels, which fits the 700 by 500 view without bars; at 100
                // and above it does not fit.
                TGraphNode *sheet = g.InsertNode({-10, -10, 1000, 800});
                sheet->SetBrush({ToTColor(kRed)});
                sheet->SetPen({ToTColor(kRed)});
                // Inserted before the small nodes so that it lies beneath them, as a slide's
                // background does.
                TGraphNode *back = g.InsertNode({0, 0, 640, 360}, page.shape);
                back->SetPen(page.pen);
                back->SetBrush(page.brush);
                back->SetVisible(page.visible);
                // Three rows of four, all within the 640 by 360 page: i = 7 gets the corners 470,
                // 130 and 590, 210.
                for (int i = 0; i < 12; ++i) {
                    TGraphNode *n = g.InsertNode({20 + (i % 4) * 150, 20 + (i / 4) * 110, 140 + (i % 4) * 150, 100 + (i / 4) * 110});
                    n->SetText(QStringLiteral("Objeto %1").arg(i));
                }
                // The sheet on top, then the kept drawing all red.
                sheet->BringToFront();
                g.SetZoom(zoom);
                view.show();
                // Scrolled where the bars show (not at the smallest zoom).
                for (auto [bar, by] : {std::pair{"HorzScrollBar", scroll.x()}, std::pair{"VertScrollBar", scroll.y()}})
                    if (QScrollBar *b = Bar(view, bar); b->isVisible())
                        b->setValue(by);
                // Does two jobs: the grab makes the window draw itself red, and the zero tolerance
                // proves it did. Without it the comparison below could pass with no earlier
                // drawing to paint over. The pixel lies under the sheet in every case; at zoom 50
                // unscrolled it is graph point 200, 200.
                ASSERT_TRUE(Near(Shown(view).pixel(100, 100), kRed, 0)) << page.what;
                sheet->SetVisible(false);
                g.ClearSelection();
                EXPECT_EQ(Shown(view), Reference(g, g.ClientSize(), false))
                    << page.what << ", zoom " << zoom << ", scrolled " << g.ScrollPosition().x() << ","
                    << g.ScrollPosition().y();
            }
}

TEST(DiagramView, WhatItKeepsFromPaintToPaintFollowsEveryChange)
{
    // The window keeps its drawing between paints, drawing again only what
    // changed or scrolled into view: after each change, each scroll (every
    // shape, raster pens, pictures; hatched brushes or none) it still shows
    // exactly what the canvas draws afresh.
    for (const bool hatches : {true, false}) {
        // One view serves all the zooms and changes of a pass, so each check builds on what was
        // kept from the checks before it.
        DiagramView view;
        view.resize(640, 420);
        TDiagramGraph &g = view.Graph();
        g.SetFont(DejaVuFont());
        FillRichDrawing(g);
        // FillRichDrawing hides every second node, so all are shown here. Without hatches, the
        // patterned brushes become solid in their own colour, while clear ones stay clear to keep
        // see-through shapes in the drawing.
        for (TGraphObject *o : g.Objects()) {
            o->SetVisible(true);
            if (!hatches && o->Brush().Style != TBrushStyle::bsClear)
                o->SetBrush({o->Brush().Color, TBrushStyle::bsSolid});
        }
        g.SetShowGrid(true);
        view.show();
        QScrollBar *h = Bar(view, "HorzScrollBar"), *v = Bar(view, "VertScrollBar");
        // Pending events run first, so the window repaints in its ordinary way before it is
        // grabbed. Paint also depends on the focus, so the reference is drawn with the focus state
        // the view has at that moment.
        auto same = [&](const char *after) {
            QCoreApplication::processEvents();
            EXPECT_EQ(Shown(view), Reference(g, g.ClientSize(), view.hasFocus()))
                << after << " at zoom " << g.Zoom() << (hatches ? " with hatches" : "");
        };
        for (int zoom : {100, 200, 75}) {
            g.SetZoom(zoom);
            same("zooming");
            same("painting again");
            // The cast is unchecked and relies on the seven nodes standing before the links in the
            // list. Each zoom ends by deleting object 0, so index 2 means the third, fourth and
            // fifth node in turn, still nodes all three times.
            auto *node = static_cast<TGraphNode *>(g.Objects()[2]);
            node->SetText(node->Text() + QStringLiteral(" bis"));
            same("a new caption");
            node->SetBrush({0x00AA00, hatches ? TBrushStyle::bsCross : TBrushStyle::bsSolid});
            same("a new brush");
            // SetBounds takes a width and a height after the corner, whereas InsertNode takes two
            // corners.
            node->SetBounds(node->Left() + 37, node->Top() + 11, 100, 80);
            same("a move");
            g.Objects()[0]->SetSelected(true);
            same("a selection");
            // The free link reaches x = 70000, so even at zoom 75 the drawing is 52500 pixels wide
            // and the bar has room for all the positions below.
            ASSERT_TRUE(h->isVisible());
            // Small moves in mixed directions (the second is 37 right and 17 down, the third 27
            // left and 43 down) leave most of the picture in view. The jump to the right end
            // shares nothing with what was shown, and the last step back by 250 overlaps it in
            // part across the width.
            for (const QPoint to : {QPoint(3, 0), QPoint(40, 17), QPoint(13, 60), QPoint(0, 0), QPoint(h->maximum(), 5),
                                    QPoint(h->maximum() - 250, v->maximum())}) {
                h->setValue(to.x());
                v->setValue(to.y());
                same("scrolling");
            }
            // Blue comes out as 210, 220 and 207 for zooms 100, 200 and 75, so every pass really
            // changes the colour.
            g.SetColor(ToTColor(QColor(240, 230, 200 + zoom / 10)));
            same("a new colour");
            ASSERT_TRUE(g.Objects()[0]->Delete());
            same("deleting");
            // Returns to an unselected, unscrolled canvas, so that the next zoom's selection and
            // edits start from the same state.
            g.ClearSelection();
            g.CenterOnPoint({0, 0});
        }
    }
}

// Widgets over the canvas (a show's clip buttons) leave holes in what it
// repaints: what it keeps beneath them is the canvas as it is, shown
// exactly once they go.
TEST(DiagramView, WhatItKeepsBeneathWidgetsOverItFollowsEveryChange)
{
    DiagramView view;
    view.resize(640, 420);
    TDiagramGraph &g = view.Graph();
    FillSlide(g);
    g.SetShowGrid(false);
    std::vector<QFrame *> buttons;
    for (const QRect r : {QRect(60, 120, 40, 30), QRect(300, 140, 36, 32), QRect(450, 300, 50, 30)}) {
        auto *button = new QFrame(&view);
        // A filled background makes the frame opaque, so Qt has no need to repaint the canvas
        // beneath it; a see-through child would leave no hole. The view owns the frames as their
        // parent.
        button->setAutoFillBackground(true);
        button->setGeometry(r);
        buttons.push_back(button);
    }
    view.show();
    QCoreApplication::processEvents();
    // The unchecked cast needs a node at index 3, after the fixture's objects at the head of the
    // list.
    auto *node = static_cast<TGraphNode *>(g.Objects()[3]);
    // The changes add up: the new colour, for instance, is painted at the zoom of 150 set just
    // before it.
    const std::function<void()> changes[] = {
        [&] { node->SetText(node->Text() + QStringLiteral(" bis")); },
        [&] { node->SetBounds(node->Left() + 41, node->Top() + 23, 120, 90); },
        [&] { g.SetZoom(150); },
        [&] { g.SetColor(ToTColor(QColor(240, 230, 210))); },
    };
    for (const auto &change : changes) {
        for (QFrame *b : buttons)
            b->show();
        QCoreApplication::processEvents();
        change();
        // The repaint has to happen here, while the frames still cover the canvas. If they were
        // hidden first, the change would be painted without holes and the case would not be
        // tested.
        QCoreApplication::processEvents();
        for (QFrame *b : buttons)
            b->hide();
        QCoreApplication::processEvents();
        EXPECT_EQ(Shown(view), Reference(g, g.ClientSize(), view.hasFocus())) << "zoom " << g.Zoom();
    }
}

// Collects the areas the window repaints.
struct RepaintedArea : QObject {
    // Grows with each paint event until the test empties it.
    QRegion region;
    // Returning false passes each event on, so the view still paints as usual.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            region += static_cast<QPaintEvent *>(e)->region();
        return false;
    }
};

// Compares the window before clearing with the drawing it should become, and counts the pixels
// that differ but were not in any repainted region. Those are the ones that would stay on screen
// as leftovers of the markers.
TEST(DiagramView, ClearingTheSelectionRepaintsAllOfItsMarkers)
{
    DiagramView view;
    view.resize(700, 500);
    TDiagramGraph &g = view.Graph();
    g.SetShowGrid(false);
    view.show();
    RepaintedArea repainted;
    view.installEventFilter(&repainted);
    // Thin and thick outlines at zooms that do not divide the graph's units evenly.
    for (int zoom : {37, 61, 71, 150}) {
        g.Clear();
        g.SetZoom(zoom);
        for (int i = 0; i < NodeClassCount(); ++i) {
            // The odd coordinates produce fractions: 31 at zoom 37 is 11.47 pixels, so a repaint
            // area rounded the wrong way would miss an edge of the markers.
            TGraphNode *n = g.InsertNode({31 + i * 67, 43 + i * 29, 90 + i * 67, 101 + i * 29}, NodeClasses(i));
            TGraphPen pen = n->Pen();
            // Widths of 1, 4 and 7, repeating over the shapes.
            pen.Width = 1 + (i % 3) * 3;
            n->SetPen(pen);
            n->SetSelected(true);
        }
        g.InsertLink(QVector<QPoint>{{40, 300}, {333, 257}})->SetSelected(true);
        QCoreApplication::processEvents();
        const QImage selected = Shown(view);
        // Emptied only after the grab, because grabbing sends the view a paint event for the whole
        // client area, which would hide any pixel left out later.
        repainted.region = QRegion();
        g.ClearSelection();
        QCoreApplication::processEvents();
        // Drawn directly and not grabbed from the view, since another grab would add the full
        // client area to the collected region.
        const QImage cleared = Reference(g, g.ClientSize(), false);
        int left = 0;
        for (int y = 0; y < cleared.height(); ++y)
            for (int x = 0; x < cleared.width(); ++x)
                if (selected.pixel(x, y) != cleared.pixel(x, y) && !repainted.region.contains(QPoint(x, y)))
                    ++left;
        EXPECT_EQ(left, 0) << "pixels of the markers left on screen at zoom " << zoom;
    }
}

TEST(DiagramView, ScrollBarStepsAndSmoothScrolling)
{
    DiagramView view;
    view.resize(300, 200);
    TDiagramGraph &g = view.Graph();
    g.InsertNode({0, 0, 3000, 2000});
    view.show();
    QScrollBar *h = Bar(view, "HorzScrollBar");
    TGraphScrollBar &model = g.HorzScrollBar();
    // Line by Increment, page by 9/10 of the client, ends; the bar shows it.
    h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // 8 is the increment the model starts with; a value of 20 is set further down.
    EXPECT_EQ(model.Position(), 8);
    EXPECT_EQ(h->value(), 8);
    h->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(model.Position(), 8 + model.PageIncrement());
    h->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(model.Position(), model.MaxPosition());
    h->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(model.Position(), 0);
    model.SetIncrement(20);
    h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(model.Position(), 20);
    // Smooth: a page in 12 steps at least 10 ms apart, the remainder last.
    model.SetSmooth(true);
    // Worked out before the scroll starts; the position is 20 at this point.
    const int target = 20 + model.PageIncrement();
    h->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The first twelfth is made within triggerAction itself, and the others follow as events are
    // processed.
    EXPECT_EQ(model.Position(), 20 + model.PageIncrement() / 12);
    (void)QTest::qWaitFor([&] { return model.Position() == target; }, 30000);
    // The wait ends as soon as the target is reached; its long limit only matters on a slow
    // machine. Its result is dropped because this check reports the position actually reached.
    EXPECT_EQ(model.Position(), target);
    EXPECT_EQ(h->value(), target);
    // The thumb: with Tracking the view follows while it moves.
    model.SetTracking(true);
    EXPECT_TRUE(h->hasTracking());
    // With tracking on, Qt turns a new slider position into a new value at once; with it off, the
    // value would wait for the release. Smooth is still set, yet the position arrives in one go.
    h->setSliderPosition(400);
    EXPECT_EQ(model.Position(), 400);
}

TEST(DiagramView, ScrollBarLooks)
{
    DiagramView view;
    view.resize(300, 200);
    TDiagramGraph &g = view.Graph();
    g.InsertNode({0, 0, 3000, 2000});
    view.show();
    QScrollBar *h = Bar(view, "HorzScrollBar");
    TGraphScrollBar &model = g.HorzScrollBar();
    // Asks the bar's current style where it places a part. The option is filled by hand because
    // QScrollBar's own method for it is protected, and it is filled on each call so that it
    // follows later changes of value, size and style.
    auto part = [&](QStyle::SubControl sub) {
        QStyleOptionSlider option;
        option.initFrom(h);
        option.orientation = Qt::Horizontal;
        option.minimum = h->minimum();
        option.maximum = h->maximum();
        option.sliderPosition = option.sliderValue = h->value();
        option.pageStep = h->pageStep();
        return h->style()->subControlRect(QStyle::CC_ScrollBar, &option, sub, h);
    };
    // Its own thickness, buttons and thumb; the flat look in its colour.
    model.SetSize(12);
    model.SetButtonSize(20);
    model.SetThumbSize(40);
    model.SetStyle(TScrollBarStyle::ssFlat);
    model.SetColor(ToTColor(kRed));
    EXPECT_EQ(h->height(), 12);
    EXPECT_EQ(h->width(), 300 - g.VertScrollBar().Thickness());
    EXPECT_EQ(part(QStyle::SC_ScrollBarSubLine).width(), 20);
    EXPECT_EQ(part(QStyle::SC_ScrollBarAddLine).left(), h->width() - 20);
    EXPECT_EQ(part(QStyle::SC_ScrollBarSlider).width(), 40);
    const QImage flat = h->grab().toImage();
    // A point on the bare groove: 10 pixels left of the end button, halfway down the 12 pixel bar,
    // and away from the thumb, which covers 20 to 60 at position 0.
    EXPECT_TRUE(Near(flat.pixel(h->width() - 30, 6), kRed));
    // The thumb follows the position along the groove.
    model.SetPosition(model.MaxPosition());
    // QRect's right() is the last pixel inside: the end button starts at width - 20, so a thumb
    // touching it ends at width - 21.
    EXPECT_EQ(part(QStyle::SC_ScrollBarSlider).right(), h->width() - 21);
    // Back to the usual look: the application's own sizes.
    model.SetButtonSize(0);
    model.SetThumbSize(0);
    model.SetStyle(TScrollBarStyle::ssRegular);
    model.SetParentColor(true);
    // The same style object as the view's, not just one that looks alike.
    EXPECT_EQ(h->style(), view.style());
    EXPECT_EQ(h->palette().color(QPalette::Window), view.palette().color(QPalette::Window));
}

TEST(DiagramView, ChildWidgetsScrollWithTheCanvas)
{
    DiagramView view;
    view.resize(300, 200);
    TDiagramGraph &g = view.Graph();
    g.InsertNode({0, 0, 100, 100});
    view.show();
    EXPECT_FALSE(g.HorzScrollBar().IsShown());
    auto *label = new QLabel(QStringLiteral("Rival"), &view);
    label->setGeometry(500, 40, 100, 20);
    label->show();
    // The label ends at 500 + 100 = 600, well past the node at 100, so a child widget alone can
    // bring up the bar.
    EXPECT_EQ(g.HorzScrollBar().Range(), 600);
    EXPECT_TRUE(g.HorzScrollBar().IsShown());
    g.HorzScrollBar().SetPosition(100);
    EXPECT_EQ(label->pos(), QPoint(400, 40));
    EXPECT_EQ(g.HorzScrollBar().Range(), 600); // still covered, wherever the view stands
    label->hide();
    // A hidden child no longer counts, and the range goes back to the drawing, measured by the
    // node's visual rectangle and not by its plain bounds.
    EXPECT_EQ(g.HorzScrollBar().Range(), g.Objects()[0]->VisualRect().Right);
}

TEST(DiagramView, ToolTipsCursorsAndLeaving)
{
    DiagramView view;
    view.resize(400, 300);
    TDiagramGraph &g = view.Graph();
    g.SetFont(DejaVuFont());
    TGraphNode *n = g.InsertNode({50, 50, 150, 100});
    n->SetHint(QStringLiteral("Lateral|Ficha del lateral derecho"));
    // Has no hint and is too narrow for its caption, so the caption itself is expected as the
    // tool-tip.
    TGraphNode *narrow = g.InsertNode({200, 50, 240, 70});
    narrow->SetText(QStringLiteral("Mediocentro defensivo"));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    QString status;
    struct StatusWatch : QObject
    {
        QString *out;
        // Notes the text of each status tip and lets the event continue. The pointer is used
        // unchecked, so it is set before the filter is installed.
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::StatusTip)
                *out = static_cast<QStatusTipEvent *>(e)->tip();
            return false;
        }
    } watch;
    watch.out = &status;
    view.installEventFilter(&watch);
    const struct
    {
        QPoint at;
        QString tip;
    } tips[] = {{{100, 75}, QStringLiteral("Lateral")}, {{220, 60}, QStringLiteral("Mediocentro defensivo")}};
    for (const auto &t : tips) {
        // Sent directly, which spares the test the hover delay. The part of a hint before the bar
        // character is expected as the tool-tip, the part after it as the status tip.
        QHelpEvent help(QEvent::ToolTip, t.at, view.mapToGlobal(t.at));
        QCoreApplication::sendEvent(&view, &help);
        EXPECT_EQ(QToolTip::text(), t.tip);
        QToolTip::hideText();
    }
    EXPECT_EQ(status, QString()); // the last object has no hint
    QHelpEvent first(QEvent::ToolTip, QPoint(100, 75), view.mapToGlobal(QPoint(100, 75)));
    QCoreApplication::sendEvent(&view, &first);
    EXPECT_EQ(status, QStringLiteral("Ficha del lateral derecho"));
    QToolTip::hideText();
    // Over empty space: the view's own tip.
    view.setToolTip(QStringLiteral("Diapositiva"));
    QHelpEvent empty(QEvent::ToolTip, QPoint(380, 280), view.mapToGlobal(QPoint(380, 280)));
    QCoreApplication::sendEvent(&view, &empty);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Diapositiva"));
    QToolTip::hideText();

    // The cursors the editing asks for.
    g.SetCursor(crHandGrab);
    EXPECT_EQ(view.cursor().shape(), Qt::BitmapCursor);
    EXPECT_FALSE(view.cursor().pixmap().isNull());
    // Kept for the next check: both cursors have the shape BitmapCursor, so only their pictures
    // can tell them apart.
    const QCursor grab = view.cursor();
    g.SetCursor(crXHairLink);
    EXPECT_NE(view.cursor().pixmap().toImage(), grab.pixmap().toImage());
    g.SetCursor(Qt::SizeAllCursor);
    EXPECT_EQ(view.cursor().shape(), Qt::SizeAllCursor);
    view.SetDefaultCursor(Qt::PointingHandCursor);
    // crGraphDefault stands for the view's default cursor, so the one set a line earlier takes
    // effect only now.
    g.SetCursor(crGraphDefault);
    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);

    // Leaving the canvas: no object under the cursor, the canvas's cursor.
    int left = 0;
    g.OnObjectMouseLeave = [&](TDiagramGraph &, TGraphObject *o) { left += o == n; };
    // Sets up by hand the state of a mouse over the node, so the Leave event below has something
    // to undo.
    g.SetObjectAtCursor(n);
    g.SetCursor(crHandFlat);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_EQ(g.ObjectAtCursor(), nullptr);
    EXPECT_EQ(g.Cursor(), crGraphDefault);
    EXPECT_EQ(left, 1);
}

TEST(DiagramView, ClicksAndMouseEvents)
{
    DiagramView view;
    view.resize(200, 150);
    TDiagramGraph &g = view.Graph();
    TGraphNode *n = g.InsertNode({20, 20, 80, 60});
    view.show();
    QSignalSpy clicks(&view, &DiagramView::Click), doubles(&view, &DiagramView::DblClick), downs(&view, &DiagramView::MouseDown);
    int objectClicks = 0, objectDoubles = 0;
    g.OnObjectClick = [&](TDiagramGraph &, TGraphObject *o) { objectClicks += o == n; };
    g.OnObjectDblClick = [&](TDiagramGraph &, TGraphObject *o) { objectDoubles += o == n; };
    // Lies outside the node (20 to 80 by 20 to 60) with nothing selected, so the click belongs to
    // the view. The signal's arguments are read below as button, shift state and position.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, QPoint(150, 120));
    EXPECT_EQ(clicks.count(), 1);
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_TRUE(downs[0][1].value<TShiftState>().Shift());
    EXPECT_EQ(downs[0][2].toPoint(), QPoint(150, 120));
    // With a selection the first selected object gets the click.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(50, 40));
    // The press selects the node, and the click that follows goes to the object: its counter rises
    // while the view's stays at 1.
    EXPECT_TRUE(n->Selected());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(objectClicks, 1);
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(50, 40));
    EXPECT_EQ(objectDoubles, 1);
    // Deselected so that the next double click, on empty canvas, is reported by the view and not
    // by the object.
    n->SetSelected(false);
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(150, 120));
    EXPECT_EQ(doubles.count(), 1);
    // The right button makes no click.
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(150, 120));
    EXPECT_EQ(clicks.count(), 1);
}

TEST(DiagramView, TransparentCanvasShowsItsParent)
{
    QWidget parent;
    parent.resize(200, 200);
    // Without this the parent would not paint its palette colour, and there would be no red to
    // show through.
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, kRed);
    parent.setPalette(palette);
    auto *view = new DiagramView(&parent);
    view->setGeometry(50, 50, 100, 100);
    TDiagramGraph &g = view->Graph();
    g.SetShowGrid(false);
    g.SetColor(ToTColor(kWhite));
    TGraphNode *n = g.InsertNode({10, 10, 40, 40});
    n->SetBrush({ToTColor(kBlue)});
    parent.show();
    QImage shown = parent.grab().toImage();
    // Pixels are in the parent's coordinates and the view starts at 50, 50: 120 is 70 in the view,
    // bare canvas, and 75 is 25, inside the node.
    EXPECT_TRUE(Near(shown.pixel(120, 120), kWhite));
    EXPECT_TRUE(Near(shown.pixel(75, 75), kBlue));
    g.SetTransparent(true);
    shown = parent.grab().toImage();
    // Only the canvas's own colour gives way to the parent; the node keeps its fill, and the point
    // at 20, 20 lies outside the view altogether.
    EXPECT_TRUE(Near(shown.pixel(120, 120), kRed));
    EXPECT_TRUE(Near(shown.pixel(75, 75), kBlue));
    EXPECT_TRUE(Near(shown.pixel(20, 20), kRed));
}
