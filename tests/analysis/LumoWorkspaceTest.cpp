// The analysis window's workspace: its layouts, the work-area highlight and
// the pointer that moves it, the marks of the team and variable trees and
// the search panel's controls by search type.
#include "AnalysisFixture.h"
#include "TestSupport.h"
#include "TwoMatchesFixture.h"

#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "platform/TrcTreeView.h"
#include "reports/UnitInformes.h"
#include "shell/Calend.h"
#include "widgets/WindowParts.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Shows the analysis window at a given size for one test and puts its shared state back
// afterwards. The constructor cannot abort the test, so a failed start leaves w null, and each
// test must assert s.w before using it.
struct ShownWindow {
    ShownWindow(QSize size = QSize(1028, 592))
    {
        if (!app.ok)
            return;
        w = Form_Lumo;
        w->resize(size);
        w->show();
        // Grabs, visibility checks and pointer moves need a window that is really on screen. A
        // timeout is recorded as a failure, but w stays set and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    ~ShownWindow()
    {
        if (!w)
            return;
        // The mode tag and the report are reset before ArrangeWorkspace, because the arrangement
        // depends on both; the other way round, the window would keep the layout of the finished
        // test.
        SetTag(w->Panel_Menu_Lumo, 0);
        SetTag(w->PanelTB2, -1);
        if (Form_Informe1)
            Form_Informe1->hide();
        w->ArrangeWorkspace(0);
        w->hide();
    }
    // Members are initialised before the constructor's body and destroyed after the destructor's,
    // so the application is there for both.
    Started app;
    TForm_Lumo *w = nullptr;
};

// The header as drawn: its background at its left end, its caption's full
// strokes in the text colour.
bool HasLook(QLabel *header, const QColor &background, const QColor &text)
{
    const QImage shot = header->grab().toImage();
    // Sampled one pixel in from the left edge, at mid height.
    if (shot.pixelColor(1, shot.height() / 2) != background)
        return false;
    // Smoothed edges of letters are blends of text and background, so a single pixel of the exact
    // text colour is enough.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == text)
                return true;
    return false;
}
} // namespace

TEST(LumoWorkspace, NothingOfTheWindowLiesBelowItsBottomEdge)
{
    // A full-HD screen's window, laid out as shown: the pitch panel is its
    // header at the foot of the teams column, its toggles and picture with
    // it only while it is shown.
    ShownWindow s(QSize(1920, 1080));
    ASSERT_TRUE(s.w);
    TForm_Lumo *w = s.w;
    // Returns names, not a count, so that a failure lists the offending widgets. Positions are
    // mapped to the window because children nest at several depths, and separate windows are
    // skipped. bottom() is the last row covered: in a window 1080 high, 1079 passes and 1080 is
    // reported.
    const auto below = [w] {
        QStringList out;
        for (QWidget *c : w->findChildren<QWidget *>())
            if (c->isVisibleTo(w) && !c->isWindow()
                && QRect(c->mapTo(w, QPoint(0, 0)), c->size()).bottom() >= w->height())
                out << c->objectName();
        return out;
    };
    EXPECT_EQ(below(), QStringList()) << "collapsed";
    EXPECT_EQ(w->PanelCampo->geometry().bottom(), w->Panel2Lumo->height() - 1);
    // The handler toggles the pitch panel, so the second call below must undo this one.
    w->BtnPanelCampoDblClick();
    EXPECT_EQ(below(), QStringList()) << "shown";
    EXPECT_TRUE(w->Btn_SistemaJuego->isVisibleTo(w));
    // The foot stays on the container's last row when the panel opens, so it has to grow upwards.
    EXPECT_EQ(w->PanelCampo->geometry().bottom(), w->Panel2Lumo->height() - 1);
    w->BtnPanelCampoDblClick();
    EXPECT_EQ(below(), QStringList()) << "collapsed again";
}

TEST(LumoWorkspace, LayoutGeometry)
{
    // Each size gets its own ShownWindow, whose destructor restores the plain layout before the
    // next size starts.
    for (const QSize size : {QSize(1028, 592), QSize(1500, 900)}) {
        ShownWindow s(size);
        ASSERT_TRUE(s.w);
        TForm_Lumo *w = s.w;
        w->ArrangeWorkspace(0);
        // The fractions below are integer divisions with the multiplication first. At 1028 x 592
        // the container is 1008 x 548, so the video panel is 1008 * 3 / 7 = 432 wide and 548 * 3 /
        // 4 = 411 high, the tagging panel starts at 410 and the pitch header at 531.
        const int W = w->Panel2Lumo->width(), H = w->Panel2Lumo->height();
        EXPECT_EQ(w->Panel2Lumo->geometry(), QRect(10, 24 + 10, size.width() - 20, size.height() - 24 - 20));
        EXPECT_EQ(w->PanelEquipos->width(), W / 4 + w->PanelModoCampograma->width());
        EXPECT_EQ(w->PanelPartido->geometry(), QRect(w->PanelEquipos->width() - 1, 0, W * 3 / 7, H * 3 / 4));
        EXPECT_EQ(w->PanelInsertEvent->y(), H * 3 / 4 - 1);
        // The two panels take turns in one rectangle, so a change to one's place must be made to
        // the other's.
        EXPECT_EQ(w->PanelCronograma->geometry(), w->PanelInsertEvent->geometry());
        EXPECT_EQ(w->PanelEventos->x(), w->PanelPartido->geometry().right());
        EXPECT_EQ(w->PanelEventos->geometry().right(), W - 1);
        EXPECT_EQ(w->PanelCampo->y(), H - 17);
        EXPECT_EQ(w->PanelVariables->geometry().bottom(), w->PanelCampo->y());
        EXPECT_EQ(w->WorkspaceLayout, 0);

        // Beside a report: half the container for the teams column.
        Form_Informe1->show();
        w->ArrangeWorkspace(0);
        EXPECT_EQ(w->PanelEquipos->width(), W / 2);
        // The video panel's height is a 16:9 picture plus its 17-pixel header: a width of 320
        // gives 180 + 17 = 197. With the panel at y 0 the events panel then starts at 198, leaving
        // row 197 free.
        for (int layout : {8, 9}) {
            w->ArrangeWorkspace(layout);
            EXPECT_EQ(w->PanelPartido->height(), w->PanelPartido->width() * 9 / 16 + 17) << layout;
            EXPECT_EQ(w->PanelEventos->y(), w->PanelPartido->y() + w->PanelPartido->height() + 1) << layout;
            EXPECT_TRUE(w->Panel_TipoBusqueda->isVisible());
        }
        // Read after the loop, so these checks hold for layout 9 alone; a container 1008 wide
        // gives a teams column of 403.
        EXPECT_EQ(w->PanelEquipos->width(), W * 4 / 10);
        EXPECT_EQ(w->PanelPartido->x(), w->PanelEquipos->width() - 1);
        EXPECT_FALSE(w->PanelCronograma->isVisible());
        Form_Informe1->hide();

        // Any other value: only the top bar and the container.
        const QRect teams = w->PanelEquipos->geometry(), video = w->PanelPartido->geometry();
        // The value is still recorded in WorkspaceLayout although the inner panels keep the places
        // layout 9 gave them.
        w->ArrangeWorkspace(3);
        EXPECT_EQ(w->PanelEquipos->geometry(), teams);
        EXPECT_EQ(w->PanelPartido->geometry(), video);
        EXPECT_EQ(w->WorkspaceLayout, 3);
        EXPECT_FALSE(w->Panel_HourGlass->isVisible());
        // An arrangement must not leave the redraw lock held when it returns.
        EXPECT_EQ(RedrawLockOwner(), 0);
    }
}

TEST(LumoWorkspace, WorkAreaHighlight)
{
    ShownWindow s;
    ASSERT_TRUE(s.w);
    TForm_Lumo *w = s.w;
    w->ArrangeWorkspace(0);
    // Same order as areas below: area 1 is the teams header, 4 the events header and 10 the video
    // title.
    QLabel *headers[] = {w->BtnPanelEquipos, w->BtnPanelEventos, w->PanelTituloPartido};
    // A light and a dark bar: the highlighted header takes the bar's colour, and its text turns
    // black or white to stay readable.
    const struct {
        QColor bar, text;
    } bars[] = {{QColor(0x00, 0xA5, 0xF4), Qt::black}, {QColor(0x20, 0x20, 0x60), Qt::white}};
    for (const auto &b : bars) {
        QPalette pal = w->PanelTop_Lumo->palette();
        pal.setColor(QPalette::Window, b.bar);
        // Nothing but the palette changes here, so ActivateWorkArea has to read the bar's colour
        // at each call and not keep an earlier one.
        w->PanelTop_Lumo->setPalette(pal);
        const int areas[] = {1, 4, 10};
        for (int i = 0; i < 3; ++i) {
            w->ActivateWorkArea(areas[i]);
            EXPECT_EQ(w->WorkArea, areas[i]);
            // All three headers are checked after each move, which catches one that keeps its
            // highlight when another area becomes current.
            for (int j = 0; j < 3; ++j) {
                if (i == j)
                    EXPECT_TRUE(HasLook(headers[j], b.bar, b.text)) << areas[i];
                else
                    EXPECT_TRUE(HasLook(headers[j], QColor(0xD1, 0xD1, 0xD1), QColor(0xAC, 0xAC, 0xAC))) << areas[i];
            }
        }
        // The events panel's frame is black only while its area is current.
        const auto frameColour = [w] {
            const QImage shot = w->FlatPanelEventos->grab().toImage();
            return shot.pixelColor(0, shot.height() / 2);
        };
        // Area 10 is still current from the loop, so the events frame starts out grey.
        EXPECT_EQ(frameColour(), QColor(0xEC, 0xEC, 0xEC));
        w->ActivateWorkArea(4);
        EXPECT_EQ(frameColour(), QColor(Qt::black));
        w->ActivateWorkArea(10);
        EXPECT_EQ(frameColour(), QColor(0xEC, 0xEC, 0xEC));
        EXPECT_TRUE(w->BtnMaxVideo_VG_Objetivo->isVisible()) << "the video area without a report";
        EXPECT_TRUE(w->Btn_Config->isVisible());
    }
    // With no current area, the first pointer move below is bound to be a change.
    w->ActivateWorkArea(-1);
    EXPECT_EQ(w->WorkArea, -1);

    // The pointer over another area highlights it; over the current one it
    // changes nothing (the marker look stays).
    QTest::mouseMove(w->PanelEquipos, QPoint(5, w->PanelEquipos->height() - 3));
    EXPECT_EQ(w->WorkArea, 1);
    // A marker style that the highlight code would overwrite if it ran again. The next move goes
    // to a different point of the same area, so the pointer really moves.
    w->BtnPanelEquipos->setStyleSheet("QLabel{background:#123456;}");
    QTest::mouseMove(w->PanelEquipos, QPoint(8, w->PanelEquipos->height() - 4));
    EXPECT_EQ(w->BtnPanelEquipos->styleSheet(), "QLabel{background:#123456;}");
    // A header counts as part of its panel's area. Leaving area 1 restyles its header, which is
    // what removes the marker.
    QTest::mouseMove(w->BtnPanelVariables, QPoint(30, 5));
    EXPECT_EQ(w->WorkArea, 2);
    EXPECT_NE(w->BtnPanelEquipos->styleSheet(), "QLabel{background:#123456;}");
}

TEST(LumoWorkspace, SearchPanelByKind)
{
    ShownWindow s;
    ASSERT_TRUE(s.w);
    TForm_Lumo *w = s.w;
    w->ArrangeWorkspace(0);
    EXPECT_EQ(w->Panel_TipoBusqueda->height(), 0) << "no search panel in edit mode";
    // Tag 1 puts the window in search mode; with 0 the panel stays at height 0.
    SetTag(w->Panel_Menu_Lumo, 1);
    // Kind 0 brings the text controls and kind 2 the data matrix; -1 and 1 show neither, yet the
    // panel itself stays visible.
    const struct {
        int kind;
        bool text, matrix;
    } cases[] = {{-1, false, false}, {0, true, false}, {1, false, false}, {2, false, true}};
    for (const auto &c : cases) {
        w->LayoutSearchPanel(c.kind);
        EXPECT_TRUE(w->Panel_TipoBusqueda->isVisible());
        EXPECT_EQ(w->Edit_BuscarTexto->isVisible(), c.text) << c.kind;
        EXPECT_EQ(w->BitBtnInicioBusqueda->isVisible(), c.text) << c.kind;
        EXPECT_EQ(w->Panel_MatrizDatos->isVisible(), c.matrix) << c.kind;
        EXPECT_EQ(w->Panel_TipoBusqueda->x(), w->PanelEventos->x());
        EXPECT_EQ(w->PanelEventos->y(), w->Panel_TipoBusqueda->geometry().bottom());
        // Checked for the kinds that hide the box too, so its place must not depend on its being
        // visible.
        EXPECT_EQ(w->Edit_BuscarTexto->x(), 185);
        // bottom() + 1 is the first row under the button, then come 8 free rows: a button at y 10
        // with height 20 puts the next one at 38.
        EXPECT_EQ(w->BtnJugadaxJugada->y(), w->Btn_FiltroRojo->geometry().bottom() + 1 + 8);
    }
    EXPECT_EQ(w->FCB_Bus_Texto->text(), LangText[708]);
}

TEST(LumoWorkspace, TreeHighlights)
{
    ShownWindow s;
    ASSERT_TRUE(s.w);
    TForm_Lumo *w = s.w;
    TrcTreeView *teams[] = {w->TreeView_Equipo1, w->TreeView_Equipo2};
    for (TrcTreeView *t : teams)
        t->Items()->Clear();
    RichTreeNode *variable = w->TreeViewVariables_G1->Items()->AddChild(nullptr, "Ataque");
    // Two different pictures, so the checks can tell which of them the node ends up showing.
    variable->SetImageIndex(40);
    variable->SetSelectedIndex(41);
    // An empty team tree: nothing at all changes.
    w->EventDescriptionText = "Ataque";
    // With no nodes in the team trees the call must return before it touches the variable tree or
    // the description text.
    w->ResetTreeHighlights(0, 0);
    EXPECT_EQ(variable->ImageIndex(), 40);
    EXPECT_EQ(w->EventDescriptionText, "Ataque");

    RichTreeNode *players[2];
    for (int side = 0; side < 2; ++side) {
        RichTreeNode *root = teams[side]->Items()->AddChild(nullptr, side ? "Norte" : "Sur");
        players[side] = teams[side]->Items()->AddChild(root, "Jugador");
        SetTag(teams[side], 1);
    }
    // The player picture is 152 only for menu 0 with team 1, otherwise 153. The variable flag
    // alone chooses between 41, the node's selected picture, and 29; the team flag alone decides
    // whether the players are selected and the subject text is kept.
    const struct {
        int menu, team, variable;
        int player, variableImage;
        bool selected;
    } cases[] = {
        {0, 0, 0, 153, 29, false}, {0, 1, 1, 152, 41, true},
        {1, 0, 1, 153, 41, false}, {1, 1, 0, 153, 29, true},
    };
    for (const auto &c : cases) {
        SetTag(w->Panel_Menu_Lumo, c.menu);
        // Set again for each case, because a call with team 0 empties it.
        w->EventSubjectText = "SUR";
        for (TrcTreeView *t : teams)
            SetTag(t, 1);
        w->ResetTreeHighlights(c.team, c.variable);
        for (int side = 0; side < 2; ++side) {
            RichTreeNode *root = teams[side]->Items()->GetFirstNode();
            EXPECT_EQ(root->ImageIndex(), 10);
            EXPECT_EQ(root->SelectedIndex(), side == 0 ? 1 : 2);
            EXPECT_EQ(players[side]->ImageIndex(), c.player) << c.menu << c.team;
            // Compares two truth values, so a player selected when none should be fails as well.
            EXPECT_EQ(teams[side]->Selected() == players[side], c.selected) << c.menu << c.team;
        }
        EXPECT_EQ(variable->ImageIndex(), c.variableImage) << c.variable;
        EXPECT_EQ(w->EventSubjectText.isEmpty(), c.team == 0);
    }
    // Nobody picked stays so: the marks of edit mode after it (a return
    // from search mode, a match shown again) select no one either.
    SetTag(w->Panel_Menu_Lumo, 0);
    // The last case left both players selected. This call clears them, and the next, with the team
    // flag on, must not bring them back.
    w->ResetTreeHighlights(0, -1);
    w->ResetTreeHighlights(1, -1);
    for (TrcTreeView *t : teams)
        EXPECT_EQ(t->Selected(), nullptr) << t->objectName().toStdString();
    EXPECT_TRUE(w->EventSubjectText.isEmpty());
    for (TrcTreeView *t : teams) {
        t->Items()->Clear();
        SetTag(t, 0);
    }
    w->TreeViewVariables_G1->Items()->Clear();
}

// Edit mode's marks are the call-up's: a bench player (153) and a booked one
// (158) keep them when a match is shown again and after search mode's marks.
TEST(LumoWorkspace, CallUpMarksSurviveMatchSwitchAndSearch)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    // Each record ends in a semicolon and a dollar sign: first the team, then one per player with
    // the picture in the fifth field. Luis has 158 and Juan 153; Rosa's is empty, which gives the
    // default 152.
    t.Matches().SetCell(27, 0, "Atletico Sur;0;0;0;10;1;$[1] Luis;1;1;0;158;159;$[9] Juan;2;1;1;153;153;$"
                               "[6] Rosa;3;1;0;;;$");
    w->resize(1200, 800);
    w->show();
    // A tree without a root gives an empty list, so the comparison fails instead of reading a null
    // node.
    const auto marks = [&] {
        QList<int> images;
        const RichTreeNode *root = w->TreeView_Equipo1->Items()->GetFirstNode();
        for (int i = 0; root && i < root->Count(); ++i)
            images << root->Item(i)->ImageIndex();
        return images;
    };
    const QList<int> callUp = {158, 153, 152};
    w->HG_ListaMultiPartidosClick(0);
    EXPECT_EQ(marks(), callUp);
    w->HG_ListaMultiPartidosClick(1);
    w->HG_ListaMultiPartidosClick(0);
    EXPECT_EQ(marks(), callUp);
    // Showing the matches in turn must not rewrite the stored call-up either.
    EXPECT_TRUE(t.Matches().Cell(27, 0).contains("$[9] Juan;2;1;1;153;153;$"));

    w->Btn_AplicLumo_Buscar2->click();
    // Search mode gives all players 153. Juan has that mark anyway, so it is Luis and Rosa who
    // show that the marks changed and later came back.
    EXPECT_EQ(marks(), QList<int>({153, 153, 153}));
    w->Btn_AplicLumo_Editar2->click();
    EXPECT_EQ(marks(), callUp);
    w->hide();
}
