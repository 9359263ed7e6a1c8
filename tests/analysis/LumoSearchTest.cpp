// The analysis window's search mode on two open matches: the mode switch, the
// text and variable searches with the tree picks, the timeline marks and the
// event matrix.
#include "TwoMatchesFixture.h"

#include "app/LanguageTable.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "teams/TeamServices.h"
#include "widgets/WindowParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPixmapCache>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace EventCol;

namespace {
// The result of a search: "match row: event key" per node under a root.
QStringList FoundEvents(const TForm_Lumo *w)
{
    QStringList out;
    const RichTreeModel *tree = w->TreeView_Eventos->Items();
    for (int r = 0; r < tree->TopLevelCount(); ++r)
        for (const RichTreeNode *n = tree->TopLevel(r)->GetNext(); n && n->Level() > 0; n = n->GetNext())
            out << QString::number(r) + ": " + QString::number(n->Data());
    return out;
}

// The two matches with a register: match 0 an ATS sequence "Ataque" with a
// "Pase" sub-event, a "Pase" of Rival Norte's Pedro; match 1 a "Pase" of Norte.
struct SearchWindow : TwoMatches {
    SearchWindow()
    {
        if (!ok)
            return;
        add(0, 1, "", "ATS", "Ataque", 20, "un buen ataque");
        add(0, 2, "1", "ATS", "Ataque --> Pase", 25);
        add(0, 3, "", "RNO --> [4] Pedro", "Ataque --> Pase", 70);
        add(1, 1, "", "NOR", "Ataque --> Pase", 10);
        w->resize(1400, 900);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << "the window never became active";
        w->HG_ListaMultiPartidosClick(0);
        w->BuildEventTree(w->TreeView_Eventos);
        fullTree = DumpTree(*w->TreeView_Eventos->Items());
    }
    ~SearchWindow()
    {
        if (!w)
            return;
        w->Btn_AplicLumo_Editar2->click();
        w->DeleteAllEvents();
        w->hide();
    }
    void add(int match, int number, const QString &parent, const QString &subject, const QString &path, int start,
             const QString &comment = {})
    {
        ++key;
        const QStringList cells = SearchEventCells(match, number, parent, subject, path, start, key, {}, comment);
        w->HyperGrid_Eventos.SetRow(key, cells);
    }
    QStringList Found() const { return FoundEvents(w); }
    int key = 0;
    QStringList fullTree;
};

RichTreeNode *NodeNamed(TrcTreeView *tree, const QString &caption)
{
    for (RichTreeNode *n = tree->Items()->GetFirstNode(); n; n = n->GetNext())
        if (n->Text() == caption)
            return n;
    return nullptr;
}
} // namespace

TEST(LumoSearch, TextSearchAndBackToTheFullRegister)
{
    SearchWindow t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    w->Btn_AplicLumo_Buscar2->click();
    EXPECT_EQ(TagOf(w->Panel_Menu_Lumo), 1);
    EXPECT_EQ(w->Label_PanelTop_Lumo_02->text(), LangText[152]);
    EXPECT_EQ(w->Panel2_Menu_Lumo->text(), LangText[703]);
    EXPECT_TRUE(w->PanelCronograma->isVisible());
    EXPECT_FALSE(w->PanelInsertEvent->isVisible());
    // The hidden copy holds the whole register again.
    EXPECT_EQ(w->TreeView_EventosBusqueda->Items()->Count(), int(t.fullTree.size()));
    EXPECT_EQ(w->BtnJugadaxJugada->text(), LangText[713] + "3");
    EXPECT_EQ(TagOf(w->BtnJugadaxJugada), 3);

    // Typed text searches on every key: the sequence comes with its sub-event.
    w->FCB_Bus_Texto->click();
    EXPECT_TRUE(w->Edit_BuscarTexto->isVisible());
    // Typed keys go to the box, as the keyboard sends them.
    QComboBox *edit = w->Edit_BuscarTexto;
    edit->setFocus();
    QTest::keyClicks(edit, "buen");
    EXPECT_EQ(t.Found(), QStringList({"0: 1", "0: 2"}));
    EXPECT_EQ(w->FoundSequenceCount, 1);
    EXPECT_EQ(w->BtnJugadaxJugada->text(), LangText[713] + "1");
    EXPECT_EQ(w->TreeView_Eventos->Selected()->Data(), 1);
    EXPECT_EQ(w->HyperGrid_Eventos.CurrentRow(), 1);
    EXPECT_EQ(w->Memo_ComentarioEvento->toPlainText(), "un buen ataque");
    EXPECT_EQ(w->TreeView_Eventos->Items()->TopLevelCount(), 2);

    // A number of 1 or more is refused and the box emptied; nothing found shows the roots only.
    {
        ScriptedMessages boxes;
        w->Edit_BuscarTexto->setEditText(QString());
        QTest::keyClicks(edit, "1");
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].text, LangText[8566]);
        EXPECT_TRUE(w->Edit_BuscarTexto->currentText().isEmpty());
    }
    QTest::keyClicks(edit, "zzz");
    EXPECT_TRUE(t.Found().isEmpty());
    EXPECT_EQ(TagOf(w->BtnJugadaxJugada), 0);
    EXPECT_EQ(w->BtnJugadaxJugada->text(), LangText[713] + "0");
    EXPECT_EQ(w->TreeView_Eventos->Selected(), w->TreeView_Eventos->Items()->GetFirstNode());

    // Back in edit mode the whole register shows again.
    w->Btn_AplicLumo_Editar2->click();
    EXPECT_EQ(TagOf(w->Panel_Menu_Lumo), 0);
    EXPECT_EQ(TagOf(w->PanelTB2), -1);
    EXPECT_TRUE(w->FCB_Bus_MostrarTodos->isChecked());
    EXPECT_EQ(DumpTree(*w->TreeView_Eventos->Items()), t.fullTree);
    EXPECT_TRUE(w->PanelInsertEvent->isVisible());
    EXPECT_FALSE(w->PanelCronograma->isVisible());
    EXPECT_EQ(w->Label_PanelTop_Lumo_02->text(), LangText[151]);
}

// The line over the video names what a search picked: the event found
// first, or the match when nothing is found; never the event selected
// before the search.
TEST(LumoSearch, TheLineOverTheVideoNamesWhatTheSearchPicked)
{
    SearchWindow t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    RichTreeNode *pedro = w->TreeView_Eventos->Items()->FindByData(3, 1, 1);
    ASSERT_NE(pedro, nullptr);
    w->TreeView_Eventos->SetSelected(pedro);
    ASSERT_TRUE(w->PanelTituloPartido->text().endsWith(pedro->Text()));
    const QString before = w->PanelTituloPartido->text();
    w->Btn_AplicLumo_Buscar2->click();
    w->FCB_Bus_Texto->click();
    QComboBox *edit = w->Edit_BuscarTexto;
    edit->setFocus();
    QTest::keyClicks(edit, "buen");
    const RichTreeNode *found = w->TreeView_Eventos->Selected();
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->Data(), 1);
    EXPECT_TRUE(w->PanelTituloPartido->text().endsWith(found->Text())) << w->PanelTituloPartido->text().toStdString();
    EXPECT_NE(w->PanelTituloPartido->text(), before);
    // Nothing found: the match is what is selected, and named.
    QTest::keyClicks(edit, "zzz");
    const RichTreeNode *root = w->TreeView_Eventos->Selected();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->Level(), 0);
    EXPECT_EQ(w->PanelTituloPartido->text(), root->Text());
}

TEST(LumoSearch, PicksInTheTreesFilterAndMarkTheTimeline)
{
    SearchWindow t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    w->Btn_AplicLumo_Buscar2->click();

    // A pick outside the variables type is refused.
    {
        ScriptedMessages boxes;
        TrcTreeView *teamA = w->TreeView_Equipo1;
        teamA->SetSelected(teamA->Items()->GetFirstNode());
        w->TreeView_Equipo1MouseUp(teamA, Qt::LeftButton, Qt::NoModifier, 0, 0);
        EXPECT_EQ(boxes.asked.size(), 1);
    }
    w->FCB_Bus_Variables->click();
    EXPECT_TRUE(t.Found().isEmpty());

    // The whole team A and the variable "Ataque" (with its child): the sequence.
    TrcTreeView *teamA = w->TreeView_Equipo1;
    teamA->SetSelected(teamA->Items()->GetFirstNode());
    w->TreeView_Equipo1MouseUp(teamA, Qt::LeftButton, Qt::NoModifier, 0, 0);
    RichTreeNode *root = teamA->Items()->GetFirstNode();
    EXPECT_EQ(root->ImageIndex(), root->SelectedIndex());
    EXPECT_NE(root->Item(0)->ImageIndex(), 153);
    TrcTreeView *variables = w->TreeViewVariables_G1;
    RichTreeNode *attack = NodeNamed(variables, "Ataque");
    ASSERT_NE(attack, nullptr);
    variables->SetSelected(attack);
    w->TreeViewVariables_G1MouseUp(variables, Qt::NoModifier);
    EXPECT_NE(attack->Item(0)->ImageIndex(), 29);   // the child picked with its parent
    EXPECT_EQ(t.Found(), QStringList({"0: 1", "0: 2"}));
    EXPECT_EQ(w->SearchVariablePaths, QStringList({"Ataque", "Ataque --> Pase"}));

    // The sequence's mark on the timeline: a line in team A's colour at its frame.
    const QImage timeline = w->ImageCronograma1->pixmap().toImage();
    ASSERT_FALSE(timeline.isNull());
    const int x = qRound(20.0 * timeline.width() / w->CurrentPlayer->PlayerFrameCount());
    bool teamColour = false;
    for (int dx = -1; dx <= 1; ++dx)
        teamColour = teamColour || timeline.pixelColor(x + dx, 2) == w->TeamColors[0];
    EXPECT_TRUE(teamColour);

    // Ctrl adds team B's Pedro: now his event too.
    TrcTreeView *teamB = w->TreeView_Equipo2;
    teamB->SetSelected(NodeNamed(teamB, "[4] Pedro"));
    w->TreeView_Equipo1MouseUp(teamB, Qt::LeftButton, Qt::ControlModifier, 0, 0);
    EXPECT_EQ(t.Found(), QStringList({"0: 1", "0: 2", "0: 3"}));

    // Ctrl on team A's root again takes the whole team back out.
    teamA->SetSelected(root);
    w->TreeView_Equipo1MouseUp(teamA, Qt::LeftButton, Qt::ControlModifier, 0, 0);
    EXPECT_EQ(root->ImageIndex(), 10);
    EXPECT_EQ(root->Item(0)->ImageIndex(), 153);
    EXPECT_EQ(t.Found(), QStringList({"0: 3"}));

    // A plain click leaves one pick: Pedro alone, the variables kept.
    teamB->SetSelected(NodeNamed(teamB, "[4] Pedro"));
    w->TreeView_Equipo1MouseUp(teamB, Qt::LeftButton, Qt::NoModifier, 0, 0);
    EXPECT_EQ(t.Found(), QStringList({"0: 3"}));
}

TEST(LumoSearch, MatrixCountsAndACellListsItsEvents)
{
    SearchWindow t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    w->Btn_AplicLumo_Buscar2->click();
    w->FCB_Bus_MatrizDatos->click();
    EXPECT_TRUE(w->Panel_MatrizDatos->isVisible());
    QTableWidget *grid = w->Grid_MatrizDatos;
    ASSERT_EQ(grid->columnCount(), 4);
    EXPECT_EQ(grid->horizontalHeaderItem(3)->text(), "TOTAL");
    // Rows: Ataque (with its child's events), Pase.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(1, 0)->text(), "    - Pase");
    const QStringList counts[] = {{"3", "1", "4"}, {"2", "1", "3"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(grid->item(r, c + 1)->text(), counts[r][c]) << r << c;

    // "Pase" in the total column lists both matches' events; in column 0 nothing.
    w->Grid_MatrizDatosClick(1, 3);
    EXPECT_EQ(t.Found(), QStringList({"0: 1", "0: 2", "0: 3", "1: 4"}));
    w->Grid_MatrizDatosClick(1, 2);
    EXPECT_EQ(t.Found(), QStringList({"1: 4"}));
    w->Grid_MatrizDatosClick(1, 0);
    EXPECT_TRUE(t.Found().isEmpty());

    // Two matches: the enlarged matrix, the video over the menu.
    EXPECT_GT(w->Panel_MatrizDatos->width(), w->PanelEquipos->width());
    EXPECT_EQ(w->PanelVideoPartido->pos(), w->Panel_Menu_Lumo->mapTo(w->PanelLumo, QPoint(0, 0)));
    w->BtnCerrarVentanaMatriz->click();
    EXPECT_FALSE(w->Panel_MatrizDatos->isVisible());
    EXPECT_TRUE(w->FCB_Bus_MostrarTodos->isChecked());
    EXPECT_EQ(w->PanelVideoPartido->x(), w->PanelPartido->mapTo(w->PanelLumo, QPoint(0, 0)).x() + 4);
}

TEST(LumoSearch, TheSearchHeaderPressHoldsTheWindowAndMovesNothing)
{
    SearchWindow t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    w->Btn_AplicLumo_Buscar2->click();
    QWidget *header = w->Panel_Variables_GX;
    const QRect panel = w->Panel_TipoBusqueda->geometry();
    const auto send = [header](QEvent::Type type, QPoint local, Qt::MouseButtons buttons) {
        QMouseEvent e(type, local, header->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(header, &e);
    };
    send(QEvent::MouseButtonPress, {20, 5}, Qt::LeftButton);
    send(QEvent::MouseMove, {60, 45}, Qt::LeftButton);
    EXPECT_EQ(w->PanelDragKind, 11);
    EXPECT_EQ(w->WorkArea, 11);
    EXPECT_EQ(RedrawLockOwner(), RedrawLockGuard::kPanelDrag);
    EXPECT_EQ(w->Panel_TipoBusqueda->geometry(), panel);
    send(QEvent::MouseButtonRelease, {60, 45}, Qt::NoButton);
    EXPECT_FALSE(w->PanelDragging);
    EXPECT_EQ(RedrawLockOwner(), 0);
    // The release lays the search panel over the events column again.
    EXPECT_EQ(w->Panel_TipoBusqueda->x(), w->PanelEventos->x());
    EXPECT_EQ(w->Panel_TipoBusqueda->width(), w->PanelEventos->width());
}

TEST(LumoSearch, ATimelineDragRunsTheSearchAgainOnEveryTimelineRelease)
{
    SearchWindow t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    w->Btn_AplicLumo_Buscar2->click();
    w->FCB_Bus_Texto->click();
    w->Edit_BuscarTexto->setFocus();
    QTest::keyClicks(w->Edit_BuscarTexto, "buen");
    const QStringList found({"0: 1", "0: 2"});
    ASSERT_EQ(t.Found(), found);
    const auto release = [](QWidget *on) {
        const QPoint at(20, 5);
        QMouseEvent e(QEvent::MouseButtonRelease, at, on->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(on, &e);
    };
    const auto press = [](QWidget *on) {
        const QPoint at(20, 5);
        QMouseEvent e(QEvent::MouseButtonPress, at, on->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(on, &e);
    };
    // The tree shown otherwise between releases, so a re-run is seen.
    const auto showAll = [w] { w->BuildEventTree(w->TreeView_Eventos); };

    press(w->BtnPanelCronograma);
    showAll();
    release(w->BtnPanelCronograma);
    EXPECT_EQ(t.Found(), found);
    // Later releases on the timeline picture run it again too ...
    showAll();
    release(w->ImageCronograma1);
    EXPECT_EQ(t.Found(), found);
    // ... until another header is pressed.
    press(w->Panel_Variables_GX);
    release(w->Panel_Variables_GX);
    showAll();
    const QStringList all = t.Found();
    ASSERT_NE(all, found);
    release(w->ImageCronograma1);
    EXPECT_EQ(t.Found(), all);
}

// A white kit's event mark stands on a dark edge: drawn in white alone it
// vanished on the white timeline.
TEST(LumoSearch, ALightTeamColoursMarkShowsOnTheTimeline)
{
    SearchWindow t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    ASSERT_EQ(w->TeamColors[1], QColor(Qt::white));
    w->Btn_AplicLumo_Buscar2->click();
    w->FCB_Bus_Variables->click();
    TrcTreeView *teamB = w->TreeView_Equipo2;
    teamB->SetSelected(teamB->Items()->GetFirstNode());
    w->TreeView_Equipo1MouseUp(teamB, Qt::LeftButton, Qt::NoModifier, 0, 0);
    TrcTreeView *variables = w->TreeViewVariables_G1;
    variables->SetSelected(NodeNamed(variables, "Ataque"));
    w->TreeViewVariables_G1MouseUp(variables, Qt::NoModifier);
    ASSERT_EQ(t.Found(), QStringList({"0: 3"}));

    const QImage timeline = w->ImageCronograma1->pixmap().toImage();
    ASSERT_FALSE(timeline.isNull());
    const int x = qRound(70.0 * timeline.width() / w->CurrentPlayer->PlayerFrameCount());
    bool edge = false;
    for (int dx = -2; dx <= 2; ++dx)
        edge = edge || qGray(timeline.pixel(x + dx, 2)) < 128;
    EXPECT_TRUE(edge) << "the mark at frame 70 shows against the timeline";
}

namespace {
// A click of the mouse on a node, as the user picks it: the window system
// hands it to whatever control lies there.
void ClickNode(TrcTreeView *tree, RichTreeNode *node, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *window = tree->window();
    const QPoint at = tree->viewport()->mapTo(window, tree->visualRect(tree->Items()->IndexOf(node)).center());
    QTest::mouseMove(window->windowHandle(), at);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, mods, at);
}
} // namespace

TEST(LumoSearch, VariablesPickedWithTheMouseFilter)
{
    SearchWindow t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    w->Btn_AplicLumo_Buscar2->click();
    QTest::mouseClick(w->FCB_Bus_Variables, Qt::LeftButton, {}, QPoint(8, w->FCB_Bus_Variables->height() / 2));
    ASSERT_EQ(TagOf(w->PanelTB2), 1);

    // Team A, then "Ataque": both picked, its sequence found.
    ClickNode(w->TreeView_Equipo1, w->TreeView_Equipo1->Items()->GetFirstNode());
    TrcTreeView *variables = w->TreeViewVariables_G1;
    RichTreeNode *attack = NodeNamed(variables, "Ataque");
    ASSERT_NE(attack, nullptr);
    ClickNode(variables, attack);
    EXPECT_EQ(attack->ImageIndex(), attack->SelectedIndex());
    EXPECT_NE(attack->ImageIndex(), 29);
    EXPECT_EQ(t.Found(), QStringList({"0: 1", "0: 2"}));
    EXPECT_EQ(w->BtnJugadaxJugada->text(), LangText[713] + "1");

    // Ctrl and a click takes it out again.
    ClickNode(variables, attack, Qt::ControlModifier);
    EXPECT_EQ(attack->ImageIndex(), 29);
    EXPECT_TRUE(t.Found().isEmpty());
}

// A quick click reaches the program as a press and a release already waiting
// behind it; the press takes the focus from the team tree, and nothing done
// for that may hand over the release before the press has chosen the node.
TEST(LumoSearch, AQuickClickOnAVariableAfterTheTeamTreePicksIt)
{
    SearchWindow t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    w->Btn_AplicLumo_Buscar2->click();
    QTest::mouseClick(w->FCB_Bus_Variables, Qt::LeftButton, {}, QPoint(8, w->FCB_Bus_Variables->height() / 2));
    ClickNode(w->TreeView_Equipo1, w->TreeView_Equipo1->Items()->GetFirstNode());
    ASSERT_TRUE(w->TreeView_Equipo1->hasFocus());

    TrcTreeView *variables = w->TreeViewVariables_G1;
    RichTreeNode *attack = NodeNamed(variables, "Ataque");
    ASSERT_NE(attack, nullptr);
    QWidget *viewport = variables->viewport();
    const QPoint at = variables->visualRect(variables->Items()->IndexOf(attack)).center();
    QCoreApplication::postEvent(viewport, new QMouseEvent(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at),
                                                          Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    ASSERT_EVENTUALLY(attack->ImageIndex() != 29, 2000);
    EXPECT_EQ(t.Found(), QStringList({"0: 1", "0: 2"}));
}

TEST(LumoSearch, TheCommentBoxShowsTheCommentOfWhatIsSelected)
{
    SearchWindow t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    TextTable &grid = w->HyperGrid_Eventos;
    // Event 1 carries a comment; Pedro's pass none.
    RichTreeNode *commented = w->TreeView_Eventos->Items()->FindByData(1, 1);
    ASSERT_NE(commented, nullptr);
    ClickNode(w->TreeView_Eventos, commented);
    EXPECT_EQ(w->Memo_ComentarioEvento->toPlainText(), "un buen ataque");

    // A search that finds only Pedro's pass: his (empty) comment.
    w->Btn_AplicLumo_Buscar2->click();
    w->FCB_Bus_Texto->click();
    w->Edit_BuscarTexto->setFocus();
    QTest::keyClicks(w->Edit_BuscarTexto, "Pedro");
    ASSERT_EQ(t.Found(), QStringList({"0: 3"}));
    EXPECT_EQ(w->Memo_ComentarioEvento->toPlainText(), "");
    // Back in edit mode: the comment of the event selected there.
    w->Btn_AplicLumo_Editar2->click();
    const RichTreeNode *selected = w->TreeView_Eventos->Selected();
    ASSERT_NE(selected, nullptr);
    const int row = FindEventRow(grid, selected->Data());
    EXPECT_EQ(w->Memo_ComentarioEvento->toPlainText(), row > 0 ? grid.Cell(Comment, row) : QString());
}

TEST(LumoSearch, TheColourFiltersLookPressedWhenDown)
{
    SearchWindow t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    w->Btn_AplicLumo_Buscar2->click();
    for (QToolButton *b : {w->Btn_FiltroRojo, w->Btn_FiltroNaranja, w->Btn_FiltroVerde}) {
        b->setChecked(false);
        const QImage up = b->grab().toImage();
        b->setChecked(true);
        const QImage down = b->grab().toImage();
        EXPECT_NE(up, down) << b->objectName().toStdString();
        b->setChecked(false);
    }
}

TEST(LumoSearch, TheMatrixShowsWholeLabelsTitlesAndRows)
{
    SearchWindow t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    // A long variable name, as analysts write them.
    Form_Datos->HyperGrid_Lumo_Variables.SetCell(2, 2, "Pase largo al espacio entre central y lateral");
    w->HG_ListaMultiPartidosClick(0);
    w->Btn_AplicLumo_Buscar2->click();
    w->FCB_Bus_MatrizDatos->click();
    QTableWidget *grid = w->Grid_MatrizDatos;
    ASSERT_GE(grid->rowCount(), 2);
    QCoreApplication::processEvents();
    const QFontMetrics metrics(grid->font());
    for (int r = 0; r < grid->rowCount(); ++r)
        EXPECT_GE(grid->columnWidth(0), metrics.horizontalAdvance(grid->item(r, 0)->text())) << r;
    for (int c = 1; c < grid->columnCount(); ++c)
        for (const QString &line : grid->horizontalHeaderItem(c)->text().split('\n'))
            EXPECT_GE(grid->columnWidth(c), QFontMetrics(grid->horizontalHeader()->font()).horizontalAdvance(line.trimmed()))
                << c;
    // Both the panel's modes: the last row lies inside the view, above any scroll bar.
    for (QToolButton *size : {w->Btn_MasMatrizDatos, w->Btn_MenosMatrizDatos}) {
        size->click();
        QCoreApplication::processEvents();
        const QRect last = grid->visualItemRect(grid->item(grid->rowCount() - 1, 0));
        EXPECT_LE(last.bottom(), grid->viewport()->height()) << size->objectName().toStdString();
        EXPECT_TRUE(grid->geometry().intersects(w->Panel_MatrizDatos->rect()));
    }
}

// Switching between editing and searching builds nothing that stays: after
// many switches the window, the program's widgets and its other objects are
// as many as after the first switch.
TEST(LumoSearch, SwitchingModesLeavesNothingBehind)
{
    SearchWindow t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    const auto counts = [w] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return std::array<qsizetype, 3>{w->findChildren<QObject *>().size(), QApplication::allWidgets().size(),
                                        QCoreApplication::instance()->findChildren<QObject *>().size()};
    };
    w->Btn_AplicLumo_Buscar2->click();
    w->Btn_AplicLumo_Editar2->click();
    const std::array<qsizetype, 3> first = counts();
    for (int i = 0; i < 10; ++i) {
        w->Btn_AplicLumo_Buscar2->click();
        w->Btn_AplicLumo_Editar2->click();
    }
    const std::array<qsizetype, 3> last = counts();
    EXPECT_EQ(last[0], first[0]) << "objects of the window";
    EXPECT_EQ(last[1], first[1]) << "widgets of the program";
    EXPECT_EQ(last[2], first[2]) << "objects of the application";

    // Each switch recolours the window: the pictures the style cached under
    // the colours before are never drawn again and go at the switch.
    QPixmap drawn(16, 16);
    drawn.fill(Qt::red);
    QPixmapCache::insert(QStringLiteral("picture under colours gone"), drawn);
    w->Btn_AplicLumo_Buscar2->click();
    QPixmap kept;
    EXPECT_FALSE(QPixmapCache::find(QStringLiteral("picture under colours gone"), &kept));
}


namespace {
// Luis of team A chosen with the subject button, as the user chooses him.
void ChooseLuis(TForm_Lumo *w)
{
    TrcTreeView *team = w->TreeView_Equipo1;
    w->ActiveTree = team;
    SetTag(w->BtnMOVIL_Equipos, team->Items()->GetFirstNode()->Item(0)->AbsoluteIndex());
    w->BtnMOVIL_EquiposMouseDown(Qt::LeftButton);
}
} // namespace

// However "Ataque --> Pase" reached Luis's event (a hot key, the variable's
// button, Shift and the hot key under an event, the hot key on a paused
// event, the label editor), the search for Luis and "Pase" finds it, and the
// matrix counts it in both rows, as does the list of the matrix cell.
TEST(LumoSearch, EveryWayATagIsGivenIsFoundAndCounted)
{
    // Tagging marks the match for saving: leaving asks, and is told No.
    ScriptedMessages unsaved(QMessageBox::No);
    SearchWindow t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    TVideoEngine *p = w->VG_Partido0;
    Program().ShowHotKeysOption = 1;
    Program().PauseAfterEventOption = 1;
    const auto key = [w](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        w->TreeView_Eventos->setFocus();
        QTest::keyClick(w->windowHandle(), k, mods);
    };
    // A point event first ("Evento" is then the subject), then Luis again.
    const auto pointEvent = [&] {
        key(Qt::Key_Insert);
        ASSERT_EQ(EventListEnd(w->HyperGrid_Eventos), 2);
        ChooseLuis(w);
    };
    struct Way {
        const char *name;
        std::function<void()> tag;
    };
    const Way ways[] = {
        {"hot key", [&] { key(Qt::Key_P); }},
        {"variable button",
         [&] {
             TrcTreeView *variables = w->TreeViewVariables_G1;
             RichTreeNode *pase = NodeNamed(variables, "Pase");
             SetTag(w->BtnMOVIL_Variables, pase->AbsoluteIndex());
             w->BtnMOVIL_VariablesMouseDown(Qt::LeftButton);
         }},
        {"Shift and hot key: a sub-event",
         [&] {
             pointEvent();
             w->TreeView_Eventos->setFocus();
             QTest::keyPress(w->windowHandle(), Qt::Key_Shift);
             QTest::keyClick(w->windowHandle(), Qt::Key_P, Qt::ShiftModifier);
             QTest::keyRelease(w->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
         }},
        {"hot key on the paused event: a relabel",
         [&] {
             pointEvent();
             key(Qt::Key_P);
         }},
        {"label editor",
         [&] {
             pointEvent();
             w->TreeView_Eventos->EditText(w->TreeView_Eventos->Selected());
             ASSERT_TRUE(w->FCB_Autocompletar->isVisible());
             w->FCB_Autocompletar->setEditText("Pase");
             QTest::keyClick(w->FCB_Autocompletar, Qt::Key_Return);
         }},
    };
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        w->Btn_AplicLumo_Editar2->click();
        w->DeleteAllEvents();
        p->PausePlayer();
        p->SetPlayerFramePosition(50);
        ChooseLuis(w);
        ASSERT_EQ(w->EventSubjectText, "ATS --> [1] Luis");
        way.tag();
        // The event the variable went to, and its caption as the tree shows it.
        TextTable &grid = w->HyperGrid_Eventos;
        int tagged = -1;
        for (int row = 1; row < EventListEnd(grid); ++row)
            if ((grid.Cell(Text, row) + grid.Cell(Label, row)).contains("Pase"))
                tagged = row;
        ASSERT_GT(tagged, 0);
        const qint64 taggedKey = grid.Cell(Key, tagged).toLongLong();
        const RichTreeNode *node = w->TreeView_Eventos->Items()->FindByData(taggedKey, 1);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->Text().endsWith("ATS --> [1] Luis  |||  Ataque --> Pase")) << node->Text().toStdString();
        const QString found = "0: " + QString::number(taggedKey);

        w->Btn_AplicLumo_Buscar2->click();
        w->FCB_Bus_Variables->click();
        TrcTreeView *team = w->TreeView_Equipo1;
        team->SetSelected(NodeNamed(team, "[1] Luis"));
        w->TreeView_Equipo1MouseUp(team, Qt::LeftButton, Qt::NoModifier, 0, 0);
        TrcTreeView *variables = w->TreeViewVariables_G1;
        variables->SetSelected(NodeNamed(variables, "Pase"));
        w->TreeViewVariables_G1MouseUp(variables, Qt::NoModifier);
        EXPECT_TRUE(t.Found().contains(found)) << t.Found().join(", ").toStdString();

        w->FCB_Bus_MatrizDatos->click();
        QTableWidget *matrix = w->Grid_MatrizDatos;
        ASSERT_EQ(matrix->rowCount(), 2);
        EXPECT_EQ(matrix->item(0, 1)->text(), "1") << "Ataque";
        EXPECT_EQ(matrix->item(1, 1)->text(), "1") << "Pase";
        w->Grid_MatrizDatosClick(1, 1);
        EXPECT_TRUE(t.Found().contains(found)) << t.Found().join(", ").toStdString();
        w->BtnCerrarVentanaMatriz->click();
    }
    Program().ShowHotKeysOption = 0;
}

// Every player a team tree shows can be picked as a search filter, whatever
// became of him in the match: picked alone he finds his own event, and his
// team picked whole finds every event of the team and its players, as many as
// the matrix counts. So also once the trees are filled again from the call-up,
// as reloading the analysis fills them.
TEST(LumoSearch, EveryPlayerATreeShowsIsPickedAloneAndThroughHisTeam)
{
    ScriptedMessages unsaved(QMessageBox::No);
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    t.Matches().SetCell(27, 0,
                        "Atletico Sur;0;0;0;10;1;$[1] Luis;1;1;0;152;154;$[9] Juan;2;2;1;153;154;$"
                        "[5] Pepe;3;3;0;152;154;$[7] Ana;4;4;1;153;154;$[3] Raul;5;5;0;152;154;$");
    ConfigureScoreboardForSport();
    w->resize(1400, 900);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->HG_ListaMultiPartidosClick(0);
    w->FillTeamTrees();
    w->VG_Partido0->PausePlayer();
    w->VG_Partido0->SetPlayerFramePosition(40);
    TrcTreeView *team = w->TreeView_Equipo1;
    const auto player = [team](const QString &name) { return NodeNamed(team, name); };

    // Ana comes on for Pepe; Raul is sent off.
    PressSubject(w, team, player("[7] Ana"));
    w->TreeView_Equipo1DragDrop(team, At(team, player("[5] Pepe")));
    PressSubject(w, team, player("[3] Raul"));
    QTest::mouseClick(w->BtnSujetos05, Qt::LeftButton);
    const struct {
        const char *state, *name;
        QList<int> images;   // as the tree shows him in edit mode
    } players[] = {
        {"starter", "[1] Luis", {152}},
        {"bench", "[9] Juan", {153}},
        {"substituted on", "[7] Ana", {152}},
        {"substituted off", "[5] Pepe", {153}},
        {"sent off", "[3] Raul", {162, 163}},
    };
    for (const auto &p : players) {
        ASSERT_NE(player(p.name), nullptr) << p.state;
        EXPECT_TRUE(p.images.contains(player(p.name)->ImageIndex())) << p.state;
    }

    // One "Pase" for each player and one for the team itself.
    TextTable &grid = w->HyperGrid_Eventos;
    QStringList all;
    int row = EventListEnd(grid);
    for (int i = 0; i <= 5; ++i) {
        const QString subject = i < 5 ? QStringLiteral("ATS --> ") + players[i].name : QStringLiteral("ATS");
        grid.SetRow(row++, SearchEventCells(0, 100 + i, "", subject, "Ataque --> Pase", 200 + 20 * i, 1000 + i));
        all << "0: " + QString::number(1000 + i);
    }
    w->BuildEventTree(w->TreeView_Eventos);

    w->Btn_AplicLumo_Buscar2->click();
    w->FCB_Bus_MatrizDatos->click();
    ASSERT_GE(w->Grid_MatrizDatos->rowCount(), 2);
    ASSERT_EQ(w->Grid_MatrizDatos->item(1, 0)->text(), "    - Pase");
    const int counted = w->Grid_MatrizDatos->item(1, 1)->text().toInt();
    EXPECT_EQ(counted, 6);
    w->BtnCerrarVentanaMatriz->click();

    const auto pick = [w](TrcTreeView *tree, RichTreeNode *node) {
        tree->SetSelected(node);
        w->TreeView_Equipo1MouseUp(tree, Qt::LeftButton, Qt::NoModifier, 0, 0);
    };
    for (const char *round : {"as the match left the trees", "filled again from the call-up"}) {
        SCOPED_TRACE(round);
        if (round[0] == 'f')
            w->FillTeamTrees();
        w->FCB_Bus_Variables->click();
        TrcTreeView *variables = w->TreeViewVariables_G1;
        variables->SetSelected(NodeNamed(variables, "Pase"));
        w->TreeViewVariables_G1MouseUp(variables, Qt::NoModifier);
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(players[i].state);
            RichTreeNode *node = player(players[i].name);
            pick(team, node);
            EXPECT_NE(node->ImageIndex(), 153) << "the pick shows";
            EXPECT_EQ(FoundEvents(w), QStringList{all[i]});
        }
        RichTreeNode *root = team->Items()->GetFirstNode();
        pick(team, root);
        EXPECT_EQ(root->ImageIndex(), root->SelectedIndex()) << "the whole team picked";
        EXPECT_EQ(FoundEvents(w), all);
        EXPECT_EQ(FoundEvents(w).size(), counted);
        w->FCB_Bus_MostrarTodos->click();
    }
    w->Btn_AplicLumo_Editar2->click();
    w->DeleteAllEvents();
    w->hide();
}

namespace {
// A squad of 18, the first 11 on the pitch, as the call-up column keeps it.
QString SquadColumn(const QString &team, int side)
{
    QString column = team + ";0;0;0;10;" + QString::number(side) + ";$";
    for (int i = 1; i <= 18; ++i)
        column += QStringLiteral("[%1] J%1;%1;%1;%2;%3;%4;$")
                      .arg(i)
                      .arg(i > 11 ? 1 : 0)
                      .arg(i > 11 ? 153 : 152)
                      .arg(side == 1 ? 154 : 155);
    return column;
}

// One wheel notch aimed at a control, as the window system sends it.
void Notch(QWidget *target, bool up)
{
    const QPointF at(20, 20);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, up ? 120 : -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

bool NodeShown(TrcTreeView *tree, RichTreeNode *node)
{
    return tree->viewport()->rect().contains(tree->visualRect(tree->Items()->IndexOf(node)));
}
} // namespace

// A red card sends the player to the end of his team and the tree down to
// him; a substitution in the other team leaves that one the tree acted on.
// In search mode the wheel over the first tree still scrolls that tree, back
// up to its root, which a click then picks; over the other, the other.
TEST(LumoSearch, TheWheelScrollsTheTeamTreeUnderThePointerAfterASubstitutionAndARedCard)
{
    ScriptedMessages unsaved(QMessageBox::No);
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    t.Matches().SetCell(27, 0, SquadColumn("Atletico Sur", 1));
    t.Matches().SetCell(28, 0, SquadColumn("Rival Norte", 2));
    ConfigureScoreboardForSport();
    w->resize(1366, 768);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->HG_ListaMultiPartidosClick(0);
    w->FillTeamTrees();
    w->VG_Partido0->PausePlayer();
    w->VG_Partido0->SetPlayerFramePosition(40);
    TrcTreeView *teamA = w->TreeView_Equipo1, *teamB = w->TreeView_Equipo2;

    PressSubject(w, teamA, NodeNamed(teamA, "[3] J3"));
    QTest::mouseClick(w->BtnSujetos05, Qt::LeftButton);
    PressSubject(w, teamB, NodeNamed(teamB, "[14] J14"));
    w->TreeView_Equipo1DragDrop(teamB, At(teamB, NodeNamed(teamB, "[5] J5")));
    RichTreeNode *rootA = teamA->Items()->GetFirstNode(), *rootB = teamB->Items()->GetFirstNode();
    QCoreApplication::processEvents();
    ASSERT_FALSE(NodeShown(teamA, rootA)) << "the red card took the tree down to its last player";

    w->Btn_AplicLumo_Buscar2->click();
    w->FCB_Bus_Variables->click();
    QTest::mouseMove(teamA->viewport(), QPoint(20, 20));
    ASSERT_EQ(w->WorkArea, 1);
    const int bottomB = teamB->verticalScrollBar()->value();
    for (int i = 0; i < 20 && !NodeShown(teamA, rootA); ++i)
        Notch(teamA->viewport(), true);
    EXPECT_TRUE(NodeShown(teamA, rootA));
    EXPECT_EQ(teamB->verticalScrollBar()->value(), bottomB) << "the other tree stays";

    // The root, back in sight, picks the whole team.
    QTest::mouseClick(teamA->viewport(), Qt::LeftButton, Qt::NoModifier, At(teamA, rootA));
    EXPECT_EQ(rootA->ImageIndex(), rootA->SelectedIndex());

    // Over the other tree, the other tree scrolls.
    const int topA = teamA->verticalScrollBar()->value();
    teamB->scrollToBottom();
    QTest::mouseMove(teamB->viewport(), QPoint(20, 20));
    for (int i = 0; i < 20 && !NodeShown(teamB, rootB); ++i)
        Notch(teamB->viewport(), true);
    EXPECT_TRUE(NodeShown(teamB, rootB));
    EXPECT_EQ(teamA->verticalScrollBar()->value(), topA);
    w->Btn_AplicLumo_Editar2->click();
    w->DeleteAllEvents();
    w->hide();
}
