// Faults that lived between the analysis window's parts within one sitting,
// tried through the window the way the user went: the pointer coming back
// over the chosen player, the label editor left for the video, switching
// between two open matches, the chosen subject's button on a scrolled tree,
// a press straight onto a player (from afar, or after a scroll), and the
// hot-key badges and line-ups after a set-up edit.
#include "EncipheredFixtures.h"
#include "TwoMatchesFixture.h"

#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "formats/DataFiles.h"
#include "pictures/ProceduralIcons.h"
#include "platform/MessageBoxes.h"
#include "platform/TrcTreeView.h"
#include "setup/UnitConfig.h"
#include "widgets/WindowParts.h"

#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

using namespace EventCol;

namespace {
// The two matches with the analysis window shown, active and on match 0.
struct Sitting : TwoMatches {
    Sitting()
    {
        if (!ok)
            return;
        w->resize(1280, 800);
        w->show();
        w->activateWindow();
        active = QTest::qWaitForWindowActive(w);
        w->HG_ListaMultiPartidosClick(0);
        Program().PauseAfterEventOption = 1;
    }
    ~Sitting()
    {
        if (!w)
            return;
        Program().ShowHotKeysOption = 0;
        w->ModalBoxOpen = 0;
        ScriptedMessages unsaved(QMessageBox::No);
        w->hide();
    }
    // The pointer moved by the window system to a point of a widget (the
    // window gets the move whatever other window lies under the point).
    static void PointerTo(QWidget *widget, const QPoint &at)
    {
        QCursor::setPos(widget->mapToGlobal(at));
        QCoreApplication::processEvents();
        QWidget *window = widget->window();
        QTest::mouseMove(window->windowHandle(), widget->mapTo(window, at));
    }
    // A click where the window system puts it: on the control under the point.
    static void ClickAt(QWidget *widget, const QPoint &at)
    {
        QWidget *window = widget->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        QTest::keyClick(w->windowHandle(), key, mods);
    }
    static QPoint Centre(TrcTreeView *tree, RichTreeNode *node)
    {
        return tree->visualRect(tree->Items()->IndexOf(node)).center();
    }
    // Where the tree has the node's caption: its first point on the label;
    // -1 when the row has none.
    static int CaptionLeft(TrcTreeView *tree, RichTreeNode *node)
    {
        const QRect row = tree->visualRect(tree->Items()->IndexOf(node));
        for (int x = row.left(); x < row.right(); ++x)
            if (tree->GetHitTestInfoAt(QPoint(x, row.center().y())).testFlag(TrcTreeView::htOnLabel))
                return x;
        return -1;
    }
    // A floating button's rectangle in the viewport of the tree it stands over.
    static QRect Over(TrcTreeView *tree, QWidget *button)
    {
        return {tree->viewport()->mapFromGlobal(button->mapToGlobal(QPoint(0, 0))), button->size()};
    }
    int Events() const { return EventListEnd(w->HyperGrid_Eventos) - 1; }
    bool active = false;
};

// The sitting with team A called up thirty strong, the first eleven on the
// pitch: more than its tree shows at once.
struct ThirtyStrong : Sitting {
    ThirtyStrong()
    {
        if (!ok)
            return;
        QString callUp = "Atletico Sur;0;0;0;10;1;$";
        for (int n = 1; n <= 30; ++n)
            callUp += QStringLiteral("[%1] Jugador %1;%1;1;%2;%3;154;$").arg(n).arg(n - 1).arg(n <= 11 ? 152 : 153);
        Matches().SetCell(27, 0, callUp);
        w->HG_ListaMultiPartidosClick(0);
        team = w->TreeView_Equipo1;
        root = team->Items()->GetFirstNode();
    }
    // A point of the tree's viewport in the window, for the window's pointer.
    QPoint ToWindow(const QPoint &at) const { return team->viewport()->mapTo(w->window(), at); }
    TrcTreeView *team = nullptr;
    RichTreeNode *root = nullptr;
};
} // namespace

TEST(LumoSitting, ThePointerBackOverTheChosenPlayerMakesTheTeamsAreaCurrentOnce)
{
    Sitting s;
    ASSERT_TRUE(s.ok && s.active);
    TForm_Lumo *w = s.w;
    Program().ShowHotKeysOption = 1;
    TrcTreeView *team = w->TreeView_Equipo1;
    RichTreeNode *luis = team->Items()->GetFirstNode()->Item(0);
    ASSERT_EQ(luis->Text(), "[1] Luis");

    // Over the player the subject button comes; a press on it chooses him.
    Sitting::PointerTo(team->viewport(), Sitting::Centre(team, luis));
    ASSERT_TRUE(w->BtnMOVIL_Equipos->isVisible());
    QTest::mouseClick(w->BtnMOVIL_Equipos, Qt::LeftButton, {}, w->BtnMOVIL_Equipos->rect().center());
    ASSERT_EQ(w->EventSubjectText, "ATS --> [1] Luis");

    // Off to the event register and straight back onto the chosen player: the
    // button shown again under the pointer enters the teams panel at once.
    Sitting::PointerTo(w->TreeView_Eventos->viewport(), w->TreeView_Eventos->viewport()->rect().center());
    EXPECT_EQ(w->WorkArea, 4);
    Sitting::PointerTo(team->viewport(), Sitting::Centre(team, luis));
    EXPECT_EQ(w->WorkArea, 1);
    EXPECT_TRUE(w->BtnMOVIL_Equipos->isVisible());
    EXPECT_EQ(TagOf(w->BtnMOVIL_Equipos), luis->AbsoluteIndex());

    // The hot key registers the variable for the chosen player.
    w->TreeView_Eventos->setFocus();
    s.Key(Qt::Key_P);
    ASSERT_EQ(s.Events(), 1);
    EXPECT_EQ(w->HyperGrid_Eventos.Cell(Subject, w->HyperGrid_Eventos.CurrentRow()), "ATS --> [1] Luis");
}

TEST(LumoSitting, KeysWorkAgainOnceTheLabelEditorIsLeftForTheVideo)
{
    Sitting s;
    ASSERT_TRUE(s.ok && s.active);
    TForm_Lumo *w = s.w;
    Program().ShowHotKeysOption = 1;
    TVideoEngine *player = w->VG_Partido0;
    ScriptedMessages boxes;
    w->TreeView_Equipo2->SetSelected(nullptr);
    w->TreeView_Equipo1->SetSelected(w->TreeView_Equipo1->Items()->GetFirstNode()->Item(1));
    w->EventSubjectText = "ATS --> [9] Juan";
    player->SetPlayerFramePosition(20);
    w->TreeView_Eventos->setFocus();
    s.Key(Qt::Key_Insert);
    ASSERT_EQ(s.Events(), 1);

    // The event clicked, then clicked again: its label is edited in the combo.
    TrcTreeView *tree = w->TreeView_Eventos;
    RichTreeNode *event = tree->Selected();
    ASSERT_NE(event, nullptr);
    const QPoint at = Sitting::Centre(tree, event);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EVENTUALLY(w->FCB_Autocompletar->isVisible(), 5000);
    EXPECT_EQ(w->ModalBoxOpen, 1);

    // A click on the video leaves it: the pointer's way there takes the combo away.
    Sitting::PointerTo(player, player->rect().center());
    Sitting::ClickAt(player, player->rect().center());
    EXPECT_FALSE(w->FCB_Autocompletar->isVisible());
    EXPECT_EQ(w->ModalBoxOpen, 0);

    // Playing, the hot key, Insert and Enter register again.
    player->PausePlayer();
    player->SetPlayerFramePosition(40);
    w->TreeView_Eventos->setFocus();
    s.Key(Qt::Key_P);
    EXPECT_EQ(s.Events(), 2);
    player->SetPlayerFramePosition(60);
    w->TreeView_Eventos->setFocus();
    s.Key(Qt::Key_Insert);
    EXPECT_EQ(s.Events(), 3);
    SetTag(w->BtnFrIniJug, 1);
    s.Key(Qt::Key_Return);
    EXPECT_EQ(TagOf(w->BtnFrIniJug), 2) << "Enter opened a sequence";
    player->PausePlayer();
}

TEST(LumoSitting, SwitchingMatchesKeepsEachVideoWhereItWas)
{
    Sitting s;
    ASSERT_TRUE(s.ok && s.active);
    TForm_Lumo *w = s.w;
    TVideoEngine *first = s.Player(0), *second = s.Player(1);
    w->HG_ListaMultiPartidosClick(1);
    second->SetPlayerFramePosition(30);
    w->HG_ListaMultiPartidosClick(0);
    first->SetPlayerFramePosition(40);

    TrcTreeView *tree = w->TreeView_Eventos;
    const auto clickRoot = [&](int match) {
        RichTreeNode *root = tree->Items()->TopLevel(match);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, Sitting::Centre(tree, root));
    };
    clickRoot(1);
    EXPECT_EQ(w->CurrentPlayer, second);
    EXPECT_EQ(second->PlayerFramePosition(), 30);
    clickRoot(0);
    EXPECT_EQ(w->CurrentPlayer, first);
    EXPECT_EQ(first->PlayerFramePosition(), 40);
    EXPECT_EQ(second->PlayerFramePosition(), 30);
    // The root of the match shown takes its video to the first half's start.
    clickRoot(0);
    EXPECT_EQ(first->PlayerFramePosition(), w->PeriodFrames[1]);
}

TEST(LumoSitting, TheChosenSubjectsButtonFollowsItsPlayerWhenTheTreeScrolls)
{
    Sitting s;
    ASSERT_TRUE(s.ok && s.active);
    QString callUp = "Atletico Sur;0;0;0;10;1;$";
    for (int n = 1; n <= 30; ++n)
        callUp += QStringLiteral("[%1] Jugador %1;%1;1;%2;152;154;$").arg(n).arg(n - 1);
    s.Matches().SetCell(27, 0, callUp);
    TForm_Lumo *w = s.w;
    w->HG_ListaMultiPartidosClick(0);
    TrcTreeView *team = w->TreeView_Equipo1;
    RichTreeNode *third = team->Items()->GetFirstNode()->Item(2);
    Sitting::PointerTo(team->viewport(), Sitting::Centre(team, third));
    QTest::mouseClick(w->BtnMOVIL_Equipos, Qt::LeftButton, {}, w->BtnMOVIL_Equipos->rect().center());
    ASSERT_EQ(w->EventSubjectText, "ATS --> [3] Jugador 3");
    Sitting::PointerTo(w->TreeView_Eventos->viewport(), QPoint(5, 5));
    ASSERT_TRUE(w->BtnMOVIL_Equipos->isVisible());

    const auto buttonRow = [&] {
        const QPoint middle =
            team->viewport()->mapFromGlobal(w->BtnMOVIL_Equipos->mapToGlobal(w->BtnMOVIL_Equipos->rect().center()));
        return team->GetNodeAt(QPoint(Sitting::Centre(team, third).x(), middle.y()));
    };
    EXPECT_EQ(buttonRow(), third);
    QScrollBar *bar = team->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(1);
    ASSERT_TRUE(w->BtnMOVIL_Equipos->isVisible());
    EXPECT_EQ(buttonRow(), third) << "the button stays over its own player";
    bar->setValue(bar->maximum());
    EXPECT_FALSE(w->BtnMOVIL_Equipos->isVisible()) << "its player scrolled out of sight";
    bar->setValue(0);
    EXPECT_TRUE(w->BtnMOVIL_Equipos->isVisible());
    EXPECT_EQ(buttonRow(), third);
}

TEST(LumoSitting, APressStraightOntoAPlayerPicksHimWhereverThePointerCameFrom)
{
    Sitting s;
    ASSERT_TRUE(s.ok && s.active);
    TForm_Lumo *w = s.w;
    Program().ShowHotKeysOption = 1;
    TrcTreeView *home = w->TreeView_Equipo1, *away = w->TreeView_Equipo2;
    RichTreeNode *luis = home->Items()->GetFirstNode()->Item(0);
    RichTreeNode *pedro = away->Items()->GetFirstNode()->Item(0);
    ASSERT_EQ(pedro->Text(), "[4] Pedro");

    // Luis chosen with the subject button, then the pointer on the seek bar.
    Sitting::PointerTo(home->viewport(), Sitting::Centre(home, luis));
    QTest::mouseClick(w->BtnMOVIL_Equipos, Qt::LeftButton, {}, w->BtnMOVIL_Equipos->rect().center());
    ASSERT_EQ(w->EventSubjectText, "ATS --> [1] Luis");
    Sitting::PointerTo(w->PositionTrackBarPartido, w->PositionTrackBarPartido->rect().center());

    // Straight onto Pedro: the press reaches the tree before any move inside
    // it has brought the subject button over him. The press picks him, alone.
    QTest::mouseClick(away->viewport(), Qt::LeftButton, {}, Sitting::Centre(away, pedro));
    EXPECT_EQ(w->EventSubjectText, "RNO --> [4] Pedro");
    EXPECT_EQ(away->Selected(), pedro);
    EXPECT_EQ(home->Selected(), nullptr) << "one tree holds the subject";

    // The hot key tags the player clicked.
    w->TreeView_Eventos->setFocus();
    s.Key(Qt::Key_P);
    ASSERT_EQ(s.Events(), 1);
    EXPECT_EQ(w->HyperGrid_Eventos.Cell(Subject, w->HyperGrid_Eventos.CurrentRow()), "RNO --> [4] Pedro");

    // A right press straight onto a player picks him too, as on the button.
    QTest::mouseClick(home->viewport(), Qt::RightButton, {}, Sitting::Centre(home, luis));
    EXPECT_EQ(w->EventSubjectText, "ATS --> [1] Luis");
    EXPECT_EQ(away->Selected(), nullptr);
}

TEST(LumoSitting, TheFirstDragAfterATeamTreeScrollsSubstitutes)
{
    ThirtyStrong s;
    ASSERT_TRUE(s.ok && s.active);
    TForm_Lumo *w = s.w;
    TrcTreeView *team = s.team;
    RichTreeNode *root = s.root;
    QWidget *window = w->window();
    const auto toWindow = [&](const QPoint &at) { return s.ToWindow(at); };

    // The pointer rests over the second player; the wheel scrolls the tree
    // under it until a starter lies there with a bench player in sight.
    const QPoint at = Sitting::Centre(team, root->Item(1));
    Sitting::PointerTo(team->viewport(), at);
    ASSERT_TRUE(w->BtnMOVIL_Equipos->isVisible());
    QScrollBar *bar = team->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    RichTreeNode *leaving = nullptr, *entering = nullptr;
    for (int v = 1; v <= bar->maximum() && !entering; ++v) {
        bar->setValue(v);
        leaving = team->GetNodeAt(at);
        if (!leaving || leaving->ImageIndex() != 152)
            continue;
        for (int i = 0; i < root->Count() && !entering; ++i)
            if (root->Item(i)->ImageIndex() == 153
                && team->viewport()->rect().contains(Sitting::Centre(team, root->Item(i))))
                entering = root->Item(i);
    }
    ASSERT_NE(entering, nullptr);
    const QString out = leaving->Text(), in = entering->Text();

    // Pressed where the pointer stands, dragged onto the bench player: the
    // substitution is registered and the two change places.
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, toWindow(at));
    const QPoint target = Sitting::Centre(team, entering);
    QTest::mouseMove(window->windowHandle(), toWindow((at + target) / 2));
    QTest::mouseMove(window->windowHandle(), toWindow(target));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, toWindow(target));
    ASSERT_EQ(s.Events(), 1);
    const int row = w->HyperGrid_Eventos.CurrentRow();
    EXPECT_EQ(w->HyperGrid_Eventos.Cell(Text, row), LangText[6528] + ": " + out + " --> " + in);
    EXPECT_EQ(leaving->ImageIndex(), 153);
    EXPECT_EQ(entering->ImageIndex(), 152);
}

// A drag started in the last row the tree shows, only part of it in sight,
// pressed on the subject button over it or straight on the tree: the tree
// stays where it was under the pointer, and the release takes the player it
// is let go on, the one the user saw there when he pressed.
TEST(LumoSitting, ADragFromTheLastRowShownTakesThePlayerItIsReleasedOn)
{
    const struct {
        const char *what;
        bool onTheButton;
    } ways[] = {{"on the subject button", true}, {"straight on the tree", false}};
    for (const auto &way : ways) {
        SCOPED_TRACE(way.what);
        ThirtyStrong s;
        ASSERT_TRUE(s.ok && s.active);
        TForm_Lumo *w = s.w;
        TrcTreeView *team = s.team;
        RichTreeNode *root = s.root;
        QWidget *window = w->window(), *view = team->viewport();
        const auto toWindow = [&](const QPoint &at) { return s.ToWindow(at); };
        const auto row = [&](RichTreeNode *node) { return team->visualRect(team->Items()->IndexOf(node)); };

        // Scrolled until a bench player is the last row, cut by the tree's
        // foot, with the last starter whole above him; the pointer over the
        // tree first, which shows its scroll bar.
        Sitting::PointerTo(view, view->rect().center());
        RichTreeNode *starter = root->Item(10), *pressed = nullptr;
        ASSERT_EQ(starter->ImageIndex(), 152);
        const QPoint foot(row(root->Item(0)).center().x(), view->height() - 2);
        QScrollBar *bar = team->verticalScrollBar();
        for (int v = 0; v <= bar->maximum() && !pressed; ++v) {
            bar->setValue(v);
            RichTreeNode *under = team->GetNodeAt(foot);
            if (under && under->ImageIndex() == 153 && row(under).bottom() >= view->height()
                && row(starter).top() >= 0 && row(starter).bottom() < view->height())
                pressed = under;
        }
        ASSERT_NE(pressed, nullptr) << "a bench player cut by the tree's foot";
        const int scrolled = bar->value();
        const QPoint aim = row(starter).center();
        const QString in = pressed->Text(), out = starter->Text();

        if (way.onTheButton) {
            Sitting::PointerTo(view, foot);
            ASSERT_TRUE(w->BtnMOVIL_Equipos->isVisible());
        } else {
            Sitting::PointerTo(w->PositionTrackBarPartido, w->PositionTrackBarPartido->rect().center());
        }
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, toWindow(foot));
        EXPECT_EQ(bar->value(), scrolled) << "the press moved the rows under the pointer";
        QTest::mouseMove(window->windowHandle(), toWindow((foot + aim) / 2));
        QTest::mouseMove(window->windowHandle(), toWindow(aim));
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, toWindow(aim));
        ASSERT_EQ(s.Events(), 1);
        EXPECT_EQ(w->HyperGrid_Eventos.Cell(Text, w->HyperGrid_Eventos.CurrentRow()),
                  LangText[6528] + ": " + out + " --> " + in);
        EXPECT_EQ(starter->ImageIndex(), 153);
        EXPECT_EQ(pressed->ImageIndex(), 152);
    }
}

// A bench player below the tree's sight: the starter is pressed on the
// subject button, the pointer goes down, the wheel brings the bench player
// in (and takes the starter out of sight, his button with him), the release
// over the bench player substitutes. Both ways: the bench player dragged up
// onto a starter the same.
TEST(LumoSitting, ADragThatScrollsItsPlayerOutOfSightStillSubstitutes)
{
    ThirtyStrong s;
    ASSERT_TRUE(s.ok && s.active);
    TForm_Lumo *w = s.w;
    TrcTreeView *team = s.team;
    RichTreeNode *root = s.root;
    QWidget *window = w->window(), *view = team->viewport();
    const auto toWindow = [&](const QPoint &at) { return s.ToWindow(at); };
    const auto shown = [&](RichTreeNode *node) { return view->rect().contains(Sitting::Centre(team, node)); };
    const auto notch = [&](const QPoint &at, bool up) {
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120), Qt::LeftButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
        QCoreApplication::processEvents();
    };
    struct Way {
        const char *what;
        int from;     // the player pressed
        bool down;    // the way the wheel turns
    } const ways[] = {{"a starter down onto the bench", 1, true}, {"a bench player up onto a starter", 30, false}};
    int events = 0;
    for (const Way &way : ways) {
        SCOPED_TRACE(way.what);
        RichTreeNode *pressed = root->Item(way.from - 1);
        const int pressedImage = pressed->ImageIndex();
        team->scrollTo(team->Items()->IndexOf(way.down ? root : root->Item(root->Count() - 1)));
        ASSERT_TRUE(shown(pressed));
        const QPoint at = Sitting::Centre(team, pressed);
        Sitting::PointerTo(view, at);
        ASSERT_TRUE(w->BtnMOVIL_Equipos->isVisible());
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, toWindow(at));

        // Down (or up) to the tree's edge, then the wheel until the pressed
        // player is out of sight and one of the other class lies under the pointer.
        const QPoint edge(at.x(), way.down ? view->height() - 6 : 6);
        QTest::mouseMove(window->windowHandle(), toWindow((at + edge) / 2));
        QTest::mouseMove(window->windowHandle(), toWindow(edge));
        RichTreeNode *target = nullptr;
        for (int i = 0; i < 40 && !target; ++i) {
            notch(edge, !way.down);
            RichTreeNode *under = team->GetNodeAt(edge);
            if (!shown(pressed) && under && under->Level() == 1 && under->ImageIndex() != pressedImage)
                target = under;
        }
        ASSERT_NE(target, nullptr);
        const QString out = (pressedImage == 152 ? pressed : target)->Text();
        const QString in = (pressedImage == 152 ? target : pressed)->Text();
        QTest::mouseMove(window->windowHandle(), toWindow(edge + QPoint(2, 0)));
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, toWindow(edge + QPoint(2, 0)));
        ASSERT_EQ(s.Events(), ++events);
        EXPECT_EQ(w->HyperGrid_Eventos.Cell(Text, w->HyperGrid_Eventos.CurrentRow()),
                  LangText[6528] + ": " + out + " --> " + in);
        EXPECT_EQ(target->ImageIndex(), pressedImage == 152 ? 152 : 153);
        EXPECT_EQ(pressed->ImageIndex(), pressedImage == 152 ? 153 : 152);
    }

    // Held over a player out of sight and let go over one of his own class:
    // nothing is registered and the button goes with its player, out of sight.
    team->scrollTo(team->Items()->IndexOf(root));
    RichTreeNode *starter = root->Item(2);
    ASSERT_EQ(starter->ImageIndex(), 152);
    const QPoint at = Sitting::Centre(team, starter);
    Sitting::PointerTo(view, at);
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, toWindow(at));
    for (int i = 0; i < 6; ++i)
        notch(at, false);
    ASSERT_FALSE(shown(starter));
    ASSERT_EQ(team->GetNodeAt(at)->ImageIndex(), 152);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, toWindow(at));
    EXPECT_EQ(s.Events(), events);
    EXPECT_EQ(w->EventSubjectText, "ATS --> " + starter->Text());
    EXPECT_FALSE(w->BtnMOVIL_Equipos->isVisible());
    team->scrollTo(team->Items()->IndexOf(root));
    EXPECT_TRUE(w->BtnMOVIL_Equipos->isVisible());
    EXPECT_EQ(TagOf(w->BtnMOVIL_Equipos), starter->AbsoluteIndex());
}

namespace {
// The badge a variable row shows: its key on its colour.
QImage BadgeOf(int row)
{
    return Pictures().ImageList_TeclasRapidas.Get(row).toImage().convertToFormat(QImage::Format_ARGB32);
}
QImage ExpectedBadge(const QString &key, const QString &colour)
{
    return QPixmap::fromImage(HotKeyBadge(key, TextToQColor(colour, Qt::white)))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// Runs the set-up button with `step` on the set-up window once it shows
// modally, then its accept.
void EditSetUp(TForm_Lumo *w, const std::function<void(TFormConfig *)> &step)
{
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto *setup = qobject_cast<TFormConfig *>(QApplication::activeModalWidget());
        if (!setup)
            return;
        closer.stop();
        step(setup);
        setup->BitBtnAceptarSClick();
    });
    closer.start(10);
    ScriptedMessages boxes;
    w->Btn_ConfigClick();
}
} // namespace

TEST(LumoSitting, ASetUpEditAcceptedWhileHotKeysShowKeepsEachVariablesIconAndBadge)
{
    Sitting s;
    ASSERT_TRUE(s.ok && s.active);
    TForm_Lumo *w = s.w;
    TextTable &v = Form_Datos->HyperGrid_Lumo_Variables;
    // Two keyed variables whose badges stand at their rows.
    v.SetRow(4, {"4", "1", "Tiro", "2", "0", "0", "42", "10", "3", "", "", "0", "T", "clYellow"});
    v.SetCell(13, 2, "clRed");
    w->HG_ListaMultiPartidosClick(0);
    w->Btn_TeclasRapidas->setChecked(true);
    w->Btn_TeclasRapidasClick();
    ASSERT_EQ(Program().ShowHotKeysOption, 1);

    // In the set-up window each variable shows its own badge.
    QStringList seen;
    EditSetUp(w, [&](TFormConfig *setup) {
        for (RichTreeNode *node : setup->GroupTree(0)->Items()->Nodes()) {
            const int row = setup->VariableRow(node);
            const QString key = setup->HyperGrid_Variables.Cell(VariableColumn::HotKey, row);
            if (key.isEmpty())
                continue;
            seen << node->Text();
            EXPECT_EQ(node->ImageIndex(), row) << node->Text().toStdString();
            EXPECT_EQ(BadgeOf(row), ExpectedBadge(key, setup->HyperGrid_Variables.Cell(VariableColumn::Colour, row)))
                << node->Text().toStdString();
        }
    });
    EXPECT_EQ(seen, QStringList({"Pase", "Tiro"}));

    // Accepted: the variables keep their own icons; each keyed one shows its
    // own badge once, beside its icon.
    for (int r = 1; r < v.RowCount() && !v.Cell(0, r).isEmpty(); ++r) {
        if (v.Cell(11, r) != "0")
            continue;
        const QString name = v.Cell(2, r);
        const QString icon = name == "Ataque" ? "40" : name == "Pase" ? "41" : "42";
        EXPECT_EQ(v.Cell(6, r), icon) << name.toStdString();
    }
    w->Btn_TeclasRapidas->setChecked(false);
    w->Btn_TeclasRapidasClick();
    for (RichTreeNode *node : w->TreeViewVariables_G1->Items()->Nodes()) {
        const int row = w->FindVariableRow(node);
        ASSERT_GT(row, 0);
        EXPECT_EQ(node->ImageIndex(), v.Cell(6, row).toInt()) << node->Text().toStdString();
        const QString key = v.Cell(12, row);
        if (key.isEmpty())
            continue;
        EXPECT_EQ(node->StateIndex(), row);
        EXPECT_EQ(BadgeOf(row), ExpectedBadge(key, v.Cell(13, row))) << node->Text().toStdString();
    }

    // A new event takes the variable's icons.
    RichTreeNode *pase = w->TreeViewVariables_G1->Items()->FindByData(2);
    ASSERT_NE(pase, nullptr);
    w->TreeView_Equipo2->SetSelected(nullptr);
    w->TreeView_Equipo1->SetSelected(w->TreeView_Equipo1->Items()->GetFirstNode());
    w->EventSubjectText = "ATS";
    w->BtnVariables_GClick(0);
    w->TreeViewVariables_G1->SetSelected(pase);
    SetTag(w->BtnMOVIL_Variables, pase->AbsoluteIndex());
    w->BtnMOVIL_VariablesMouseDown(Qt::LeftButton);
    ASSERT_EQ(s.Events(), 1);
    EXPECT_EQ(w->HyperGrid_Eventos.Cell(Image, w->HyperGrid_Eventos.CurrentRow()), "41");
}

TEST(LumoSitting, ASetUpEditKeepsWhoIsOnThePitchAndWhoOnTheBench)
{
    Sitting s;
    ASSERT_TRUE(s.ok && s.active);
    TForm_Lumo *w = s.w;
    // Thirteen called up; the record's team block names them.
    QStringList block = {"#VER#", "#EQUIPOS/DEPORTISTAS#", "::EQUIPO1::clRed;ATS;;", "Atletico Sur;"};
    QString callUp = "Atletico Sur;0;0;0;10;1;$";
    for (int n = 1; n <= 13; ++n) {
        const QString name = QStringLiteral("[%1] Jugador %1").arg(n);
        block << name + ";";
        callUp += name + QStringLiteral(";%1;1;%2;%3;154;$").arg(n).arg(n - 1).arg(n <= 11 ? 152 : 153);
    }
    block << "" << "::EQUIPO2::clWhite;RNO;;" << "Rival Norte;" << "[4] Pedro;" << "[7] Ana;" << "" << "#FIN#";
    const QString record = s.Record("Partido1");
    QDir().mkpath(QFileInfo(record).absolutePath());
    ASSERT_TRUE(WriteEnciphered(record, block));
    s.Matches().SetCell(27, 0, callUp);
    w->HG_ListaMultiPartidosClick(0);

    // Jugador 12 comes on for Jugador 3: dragged from the bench onto him.
    TrcTreeView *team = w->TreeView_Equipo1;
    RichTreeNode *root = team->Items()->GetFirstNode();
    team->SetSelected(root->Item(11));
    ASSERT_TRUE(w->TreeView_Equipo1DragOver(team, Sitting::Centre(team, root->Item(2))));
    w->TreeView_Equipo1DragDrop(team, Sitting::Centre(team, root->Item(2)));
    ASSERT_EQ(root->Item(2)->ImageIndex(), 153);
    ASSERT_EQ(root->Item(11)->ImageIndex(), 152);

    // The set-up's teams page, accepted as it stands.
    QVector<int> shown;
    w->WorkArea = 1;
    EditSetUp(w, [&](TFormConfig *setup) {
        const QTreeWidgetItem *callUpRoot = setup->TreeView_EquipoA->topLevelItem(0);
        for (int i = 0; callUpRoot && i < callUpRoot->childCount(); ++i)
            shown << callUpRoot->child(i)->data(0, ItemImageRole).toInt();
    });
    QVector<int> expected(13, 152);
    expected[2] = 153;
    expected[12] = 153;
    EXPECT_EQ(shown, expected) << "the set-up shows who plays and who waits";

    root = team->Items()->GetFirstNode();
    ASSERT_EQ(root->Count(), 13);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(root->Item(i)->ImageIndex(), expected[i]) << root->Item(i)->Text().toStdString();
    EXPECT_FALSE(s.Matches().Cell(27, 0).contains(";-1;")) << "no player is written without his mark";
    // Another change still registers: Jugador 13 on for Jugador 5.
    team->SetSelected(root->Item(12));
    EXPECT_TRUE(w->TreeView_Equipo1DragOver(team, Sitting::Centre(team, root->Item(4))));
}

// The subject button stands over the node it stands for: its glyph over the
// node's image, not shifted to the left across the gap between the trees.
TEST(LumoSitting, TheSubjectButtonStandsOverItsNode)
{
    Sitting s;
    ASSERT_TRUE(s.ok && s.active);
    TForm_Lumo *w = s.w;
    for (TrcTreeView *tree : {w->TreeView_Equipo1, w->TreeView_Equipo2}) {
        RichTreeNode *root = tree->Items()->GetFirstNode();
        for (RichTreeNode *node : {root, root->Item(0)}) {
            SCOPED_TRACE(node->Text().toStdString());
            Sitting::PointerTo(tree->viewport(), Sitting::Centre(tree, node));
            ASSERT_TRUE(w->BtnMOVIL_Equipos->isVisible());
            const int caption = Sitting::CaptionLeft(tree, node);
            ASSERT_GE(caption, 0);
            // The button's glyph over the node's image, its caption over the node's.
            const QRect button = Sitting::Over(tree, w->BtnMOVIL_Equipos);
            const QRect row = tree->visualRect(tree->Items()->IndexOf(node));
            EXPECT_EQ(button.left(), caption - 24);
            EXPECT_GE(button.left(), row.left()) << "inside its node's row, not across the gap";
            EXPECT_EQ(tree->GetNodeAt(QPoint(caption, button.center().y())), node);
        }
    }
}

// The variable button stands over its node the same way, with or without the
// hot-key badges before the nodes' images: its glyph just before the node's
// caption (a little further for a nested variable), not a badge and an image
// to the left of it.
TEST(LumoSitting, TheVariableButtonStandsOverItsNode)
{
    Sitting s;
    ASSERT_TRUE(s.ok && s.active);
    TForm_Lumo *w = s.w;
    TrcTreeView *tree = w->TreeViewVariables_G1;
    for (int badges : {0, 1}) {
        Program().ShowHotKeysOption = badges;
        w->LoadVariableTrees(s.Matches().Cell(0, 0).toInt());
        ASSERT_EQ(tree->StateImages() != nullptr, badges == 1);
        RichTreeNode *attack = tree->Items()->GetFirstNode();
        ASSERT_EQ(attack->Text(), "Ataque");
        for (RichTreeNode *node : {attack, attack->Item(0)}) {
            SCOPED_TRACE(node->Text().toStdString() + (badges ? " with badges" : ""));
            Sitting::PointerTo(tree->viewport(), Sitting::Centre(tree, node));
            ASSERT_TRUE(w->BtnMOVIL_Variables->isVisible());
            const int caption = Sitting::CaptionLeft(tree, node);
            ASSERT_GE(caption, 0);
            const QRect button = Sitting::Over(tree, w->BtnMOVIL_Variables);
            EXPECT_EQ(button.left(), caption - (node->Level() == 0 ? 20 : 24));
            EXPECT_EQ(tree->GetNodeAt(QPoint(caption, button.center().y())), node);
            EXPECT_EQ(w->BtnMOVIL_Variables->text(), node->Text());
        }
    }
}
