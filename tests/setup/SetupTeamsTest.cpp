// The two sides of a new analysis offscreen: choosing and creating teams,
// their crests and countries, and the call-up and squad trees.
#include "TestSupport.h"
#include "setup/AnalysedMatchFixtures.h"

#include "analysis/PositioningDrawing.h"
#include "analysis/Unit_Dibujo.h"
#include "analysis/Unit_Lumo.h"
#include "canvas/DiagramGraph.h"
#include "canvas/DiagramView.h"
#include "teams/PitchDrawings.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "platform/ClickLabel.h"
#include "setup/SetupRules.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"
#include "widgets/WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {
class MatchTeams : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.ok);
        Program().DataRoot = home.Path() + "DATA/";
        Program().TeamSeasonName = "Alba [2010-2011]";
        season = Program().DataRoot + "Teams/" + Program().TeamSeasonName + "/";
        ASSERT_TRUE(QDir().mkpath(season + "Team_DataBase/Cruz"));
        TextTable &teams = Form_Datos->HG_Equipos;
        teams.Clear(20);
        const QStringList alba = {"1", "Alba", "", "ESP", "$000000FF"};
        const QStringList cruz = {"2", "Cruz", "", "arg", "$00FF0000"};
        for (int c = 0; c < alba.size(); ++c) {
            teams.SetCell(c, 1, alba[c]);
            teams.SetCell(c, 2, cruz[c]);
        }
        for (int r : {1, 2})
            teams.SetCell(TableStore::TeamLoaded, r, "SI");
        TextTable &players = Form_Datos->HG_Jugadores;
        players.Clear(1);
        for (int n = 1; n <= 12; ++n) {
            const int row = players.AppendRow();
            players.SetCell(0, row, QString::number(n));
            players.SetCell(1, row, QString("Cruz%1").arg(n, 2, 10, QChar('0')));
            players.SetCell(2, row, QString::number(n));
            players.SetCell(13, row, "Cruz");
        }
    }
    void TearDown() override { Program().TeamSeasonName.clear(); }

    std::unique_ptr<TFormConfig> Open()
    {
        Program().ConfigMode = 0;
        Program().IsNewAnalysis = 1;
        auto w = std::make_unique<TFormConfig>(Form2);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->BtnMenuNuevoLumo->click();
        QCoreApplication::processEvents();
        return w;
    }

    // The match of Alba (the own team) and Cruz, both sides typed.
    std::unique_ptr<TFormConfig> OpenAlbaAgainstCruz()
    {
        Form2->Label_EQUIPO1->setText("Alba");
        auto w = Open();
        Type(w.get(), 1, "Alba");
        Type(w.get(), 2, "Cruz");
        return w;
    }

    static void Type(TFormConfig *w, int side, const QString &name)
    {
        QComboBox *combo = side == 1 ? w->FCB_ConfigELocal : w->FCB_ConfigEVisitante;
        (side == 1 ? w->Label_EquipoLocalClick() : w->Label_EquipoVisitanteClick());
        combo->setEditText(name);
        w->CommitTeamName(side);
    }

    static int RowsOf(const TextTable &t, const QString &team)
    {
        int n = 0;
        for (int r = 0; r < t.RowCount(); ++r)
            n += t.Cell(13, r) == team;
        return n;
    }

    TempProgramFolder home;
    Started app;
    QString season;
};

QVector<int> Icons(const QTreeWidgetItem *root)
{
    QVector<int> icons;
    for (int i = 0; i < root->childCount(); ++i)
        icons << root->child(i)->data(0, ItemImageRole).toInt();
    return icons;
}

void Select(QTreeWidget *tree, const QList<QTreeWidgetItem *> &items)
{
    tree->clearSelection();
    for (QTreeWidgetItem *item : items) {
        tree->setCurrentItem(item, 0, QItemSelectionModel::Select);
    }
}
} // namespace

TEST_F(MatchTeams, ChoosingATeamFillsItsSideOrTheDefaults)
{
    auto w = Open();
    Type(w.get(), 1, "Cruz");
    EXPECT_EQ(w->Label_EquipoLocal->text(), "Cruz");
    EXPECT_EQ(w->Panel2_EquipoLocal->toolTip(), "ARG");
    EXPECT_EQ(w->Image_Bandera_EA->toolTip(), "Argentina");
    EXPECT_EQ(w->Color_EA->property("Color").value<QColor>(), QColor(0x00, 0x00, 0xFF));
    EXPECT_EQ(w->TreeView_EA_Plantilla->topLevelItemCount(), 12);
    EXPECT_EQ(w->TreeView_EquipoA->topLevelItem(0)->text(0), "Cruz");
    EXPECT_EQ(RowsOf(w->HG_Jug_EquiposConfig, "Cruz"), 12);
    // Each squad node points at its player's row.
    const QTreeWidgetItem *first = w->TreeView_EA_Plantilla->topLevelItem(0);
    EXPECT_EQ(w->HG_Jug_EquiposConfig.Cell(1, first->data(0, ItemDataRole).toInt()), "Cruz01");

    // The same team on the other side: its players once, under the later choice.
    Type(w.get(), 2, "Cruz");
    EXPECT_EQ(RowsOf(w->HG_Jug_EquiposConfig, "Cruz"), 12);
    EXPECT_EQ(w->TreeView_EB_Plantilla->topLevelItemCount(), 12);

    // A name the table does not know (its folder exists): the side's defaults.
    ASSERT_TRUE(QDir().mkpath(season + "Team_DataBase/Zeta"));
    w->SelectMatchTeam("Zeta", 2);
    EXPECT_EQ(w->Color_EB->property("Color").value<QColor>(), QColor(0x00, 0x00, 0xFF));
    EXPECT_EQ(w->Panel2_EquipoVisitante->toolTip(), "");
    EXPECT_EQ(w->Image_Bandera_EB->toolTip(), "");
    EXPECT_FALSE(w->NomCorto_EB->isHidden());
    w->SelectMatchTeam("Zeta", 1);
    EXPECT_EQ(w->Color_EA->property("Color").value<QColor>(), QColor(0x00, 0xCE, 0x00));
}

TEST_F(MatchTeams, TypedNamesAreMatchedCreatedOrRefused)
{
    auto w = Open();
    ScriptedMessages boxes(QMessageBox::Ok);
    // Another letter case: the list's spelling, nothing created or asked.
    Type(w.get(), 2, "cRUZ");
    EXPECT_EQ(w->Label_EquipoVisitante->text(), "Cruz");
    EXPECT_TRUE(boxes.asked.isEmpty());
    EXPECT_EQ(QDir(season + "Team_DataBase").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Cruz"});

    // A new name, answered OK: its folder, its row, the lists refilled.
    Type(w.get(), 2, "Nueva");
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[1203] + " \"Nueva\".");
    EXPECT_EQ(boxes.asked[0].title, LangText[1004]);
    EXPECT_TRUE(QFileInfo(season + "Team_DataBase/Nueva").isDir());
    const TextTable &teams = Form_Datos->HG_Equipos;
    const int row = teams.FindRow(1, "Nueva");
    ASSERT_EQ(row, 3);
    EXPECT_EQ(teams.Row(row).mid(0, 12),
              QStringList({"3", "Nueva", "", "", "$00F7F7F7", "$00F7F7F7", "$00F7F7F7", "", "", "", "SI", "SI"}));
    EXPECT_GE(w->FCB_ConfigELocal->findText("Nueva"), 0);
    EXPECT_EQ(Form_Datos->HG_ListaMultiPartidos.Cell(2, 0), "Nueva");

    // Cancel: no folder, the box empty and open, the match row's name emptied.
    boxes.answers = {QMessageBox::Cancel};
    Type(w.get(), 2, "Otra");
    EXPECT_FALSE(QFileInfo::exists(season + "Team_DataBase/Otra"));
    EXPECT_EQ(w->FCB_ConfigEVisitante->currentText(), "");
    EXPECT_FALSE(w->FCB_ConfigEVisitante->isHidden());
    EXPECT_EQ(Form_Datos->HG_ListaMultiPartidos.Cell(2, 0), "");

    // Names that cannot name a folder (nor the name a new rival has until
    // it is named): refused, with the rule every window gives, before any
    // folder or row.
    for (const QString &bad : {QString(".."), QString("Sur/Norte"), LangText[302]}) {
        boxes.asked.clear();
        Type(w.get(), 1, bad);
        ASSERT_EQ(boxes.asked.size(), 1) << bad.toStdString();
        EXPECT_EQ(boxes.asked[0].text, LangText[9530]);
        EXPECT_EQ(teams.FindRow(1, bad), -1);
    }
    EXPECT_FALSE(QFileInfo::exists(season + "Team_DataBase/Sur"));

    // A name too long for the rival's file: the reason, no folder, no row, the box open.
    const QString tooLong(252, u'Z');
    boxes.asked.clear();
    Type(w.get(), 2, tooLong);
    ASSERT_EQ(boxes.asked.size(), 2);
    EXPECT_EQ(boxes.asked[1].text, LangText[9514].arg(tooLong) + "\n" + LangText[9515]);
    EXPECT_EQ(teams.FindRow(1, tooLong), -1);
    EXPECT_FALSE(w->FCB_ConfigEVisitante->isHidden());
    EXPECT_EQ(QDir(season + "Team_DataBase").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"Cruz", "Nueva"}));
}

TEST_F(MatchTeams, PlayersMoveBetweenAndWithinTheTrees)
{
    auto w = Open();
    Type(w.get(), 1, "Cruz");
    w->BtnConfig_EquiposClick();
    QTreeWidget *callUp = w->TreeView_EquipoA, *squad = w->TreeView_EA_Plantilla;
    QTreeWidgetItem *root = callUp->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    // Three squad players moved: after the call-up's players, the last selected first.
    Select(squad, {squad->topLevelItem(0), squad->topLevelItem(1), squad->topLevelItem(2)});
    w->MovePlayers(squad, callUp);
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->child(0)->text(0), "[3] Cruz03");
    EXPECT_EQ(root->child(2)->text(0), "[1] Cruz01");
    // The rest by double clicks: twelve players, eleven starters.
    while (squad->topLevelItemCount() > 0) {
        QTreeWidgetItem *next = squad->topLevelItem(0);
        squad->scrollToItem(next);
        const QPoint at = squad->visualItemRect(next).center();
        QTest::mouseClick(squad->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(squad->viewport(), Qt::LeftButton, {}, at);
    }
    ASSERT_EQ(root->childCount(), 12);
    QVector<int> expected(12, 152);
    expected[11] = 153;
    EXPECT_EQ(Icons(root), expected);
    EXPECT_EQ(root->data(0, ItemImageRole).toInt(), 1);
    EXPECT_EQ(root->child(0)->data(0, ItemSelectedImageRole).toInt(), 154);

    // The root never moves; a reorder with two selected does nothing.
    const QString twelfth = root->child(11)->text(0);
    Select(callUp, {root});
    w->MovePlayers(callUp, squad);
    EXPECT_EQ(callUp->topLevelItemCount(), 1);
    Select(callUp, {root->child(11), root->child(10)});
    w->DropPlayers(callUp, callUp, root->child(2));
    EXPECT_EQ(root->child(11)->text(0), twelfth);

    // The twelfth dragged onto the third: a starter; the former eleventh drops out.
    const QString eleventh = root->child(10)->text(0);
    Select(callUp, {root->child(11)});
    w->DropPlayers(callUp, callUp, root->child(2));
    EXPECT_EQ(root->child(2)->text(0), twelfth);
    EXPECT_EQ(root->child(11)->text(0), eleventh);
    EXPECT_EQ(root->child(11)->data(0, ItemImageRole).toInt(), 153);
    // Dropped on the team itself: first among the players.
    Select(callUp, {root->child(5)});
    const QString sixth = root->child(5)->text(0);
    w->DropPlayers(callUp, callUp, root);
    EXPECT_EQ(root->child(0)->text(0), sixth);

    // A starter sent back by Enter: the next in line becomes a starter.
    const QString next = root->child(11)->text(0);
    Select(callUp, {root->child(4)});
    QTest::keyClick(callUp, Qt::Key_Return);
    ASSERT_EQ(root->childCount(), 11);
    EXPECT_EQ(root->child(10)->text(0), next);
    EXPECT_EQ(root->child(10)->data(0, ItemImageRole).toInt(), 152);
}

TEST_F(MatchTeams, DeleteRemovesOnlyPlaceholders)
{
    auto w = Open();
    w->BtnConfig_EquiposClick();
    QTreeWidget *callUp = w->TreeView_EquipoB;
    QTreeWidgetItem *root = callUp->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->childCount(), 18); // numbered placeholders of a new analysis
    auto *player = new QTreeWidgetItem(root, {"[7] Pérez"});
    Select(callUp, {root->child(0), root->child(1), player});
    QTest::keyClick(callUp, Qt::Key_Delete);
    EXPECT_EQ(root->childCount(), 17);
    EXPECT_EQ(root->child(16), player);
    // Placeholders never leave the call-up either.
    Select(callUp, {root->child(0)});
    w->MovePlayers(callUp, w->TreeView_EB_Plantilla);
    EXPECT_EQ(root->childCount(), 17);
}

TEST_F(MatchTeams, CrestsAreCopiedAndOnlyTheMatchDataPageRecordsThem)
{
    auto w = Open();
    Type(w.get(), 1, "Cruz");
    const QString pictures = home.Path() + "pictures/";
    ASSERT_TRUE(QDir().mkpath(pictures));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (const char *name : {"a.png", "b.png", "c.png"})
        ASSERT_TRUE(picture.save(pictures + name));
    TextTable &teams = Form_Datos->HG_Equipos;
    const QString rowCrest = teams.Cell(TableStore::TeamCrest, 2);
    {
        ScriptedDialogs dialogs;
        dialogs.answers = {ScriptedDialogs::File(pictures + "a.png")};
        QTest::mouseClick(w->Image_Escud_EA, Qt::LeftButton);
        ASSERT_EQ(dialogs.asked.size(), 1);
    }
    const QString copy = season + "Team_DataBase/Cruz/a.png";
    EXPECT_TRUE(QFileInfo(copy).isFile());
    // One of the set-up's edits: the team's row takes it at the finish.
    EXPECT_EQ(teams.Cell(TableStore::TeamCrest, 2), rowCrest);
    EXPECT_EQ(w->Image_Escud_EA->toolTip(), copy);

    // The teams page: the side's crest changes, the team's row does not.
    w->BtnConfig_EquiposClick();
    {
        ScriptedDialogs dialogs;
        dialogs.answers = {ScriptedDialogs::File(pictures + "b.png")};
        QTest::mouseClick(w->Image_Escudo_EAB, Qt::LeftButton);
    }
    EXPECT_EQ(w->Image_Escud_EA->toolTip(), season + "Team_DataBase/Cruz/b.png");
    EXPECT_EQ(teams.Cell(TableStore::TeamCrest, 2), rowCrest);
    // The finish keeps the match page's crest in the team's row.
    w->CommitOpenMatches();
    EXPECT_EQ(teams.Cell(TableStore::TeamCrest, 2), copy);

    // A copy that fails: the box and the log line, the row untouched.
    ASSERT_TRUE(QDir().mkpath(season + "Team_DataBase/Cruz/c.png"));
    ScriptedMessages boxes;
    const QStringList before = teams.Row(2);
    {
        ScriptedDialogs dialogs;
        dialogs.answers = {ScriptedDialogs::File(pictures + "c.png")};
        QTest::mouseClick(w->Image_Escud_EA, Qt::LeftButton);
    }
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[9962] + "\n" + LangText[9990].arg(LangText[9987]));
    EXPECT_TRUE(QString::fromUtf8(ReadAll(ErrorLogPath())).contains("Exception: ESCA8802 "));
    EXPECT_EQ(teams.Row(2), before);
}

// A click on a side's colour asks for the colour once the side has a team;
// without one it opens the side's team box first.
TEST_F(MatchTeams, AClickOnASidesColourChoosesItOnceTheSideHasATeam)
{
    auto w = Open();
    Type(w.get(), 1, "Cruz");
    const struct {
        const char *what;
        QFrame *swatch;
        bool asked;
    } cases[] = {{"a side with its team", w->Color_EA, true}, {"a side without a team", w->Color_EB, false}};
    QComboBox *visitors = w->FCB_ConfigEVisitante;
    const auto visitorsBoxFocused = [visitors] {
        QWidget *focus = QApplication::focusWidget();
        return focus && (focus == visitors || focus == visitors->lineEdit());
    };
    ASSERT_FALSE(visitorsBoxFocused());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QColor before = c.swatch->property("Color").value<QColor>();
        ScriptedDialogs dialogs;
        dialogs.answers = {ScriptedDialogs::Colour(QColor(0x12, 0x34, 0x56))};
        QTest::mouseClick(c.swatch, Qt::LeftButton);
        EXPECT_EQ(dialogs.asked.size(), c.asked ? 1 : 0);
        EXPECT_EQ(c.swatch->property("Color").value<QColor>(), c.asked ? QColor(0x12, 0x34, 0x56) : before);
    }
    EXPECT_TRUE(visitorsBoxFocused()) << "the team box of the side without a team";
}

TEST_F(MatchTeams, CountryChooserAndSplitter)
{
    auto w = Open();
    Type(w.get(), 1, "Cruz");
    w->Image_Bandera_EA->show();
    QTest::mouseClick(w->Image_Bandera_EA, Qt::LeftButton);
    ASSERT_TRUE(w->Panel_ElegirIconoEquipo->isVisible());
    QTreeWidget *tree = w->TreeView_Banderas;
    ASSERT_GE(tree->topLevelItemCount(), 20);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "");
    EXPECT_EQ(CountryNameOf(tree->currentItem()->text(0)), "Argentina") << "the side's country preselected";
    // The empty country: flag 0, no code, the chooser stays open.
    tree->setCurrentItem(tree->topLevelItem(0));
    w->TreeView_BanderasDblClick();
    EXPECT_TRUE(w->Panel_ElegirIconoEquipo->isVisible());
    EXPECT_EQ(w->Panel2_EquipoLocal->toolTip(), "");
    EXPECT_EQ(w->Image_Bandera_EA->toolTip(), LangText[2172]);
    // A country: code and name, the chooser closes.
    tree->setCurrentItem(tree->topLevelItem(1));
    w->TreeView_BanderasDblClick();
    EXPECT_FALSE(w->Panel_ElegirIconoEquipo->isVisible());
    EXPECT_EQ(w->Panel2_EquipoLocal->toolTip(), CountryCodeOf(tree->topLevelItem(1)->text(0)));

    // The splitter keeps a fifth of the panel for the call-up.
    w->BtnConfig_EquiposClick();
    QFrame *panel = w->PanelTW_EquipoA;
    const int top = panel->mapToGlobal(QPoint()).y();
    const int before = w->Separador_EA->y();
    w->MoveSplitter(0, top + panel->height() / 5);
    EXPECT_EQ(w->Separador_EA->y(), before) << "inside the fifth: no move";
    w->MoveSplitter(0, top + panel->height() / 5 + 4);
    EXPECT_EQ(w->Separador_EA->y(), panel->height() / 5 + 4);
    EXPECT_EQ(w->TreeView_EquipoA->height(), w->Separador_EA->y() - 7);
    EXPECT_EQ(w->TreeView_EA_Plantilla->y(), w->Separador_EA->y() + 4);
}

// ---------------------------------------------------------------- line-up views

namespace {
QString StemOf(TFormConfig *w)
{
    return QFileInfo(w->EditNombreArchivo->text()).completeBaseName();
}
} // namespace

TEST_F(MatchTeams, ThePositioningPreviewReadsOnlyTheSidesFileOfANamedMatch)
{
    ScriptedMessages boxes;
    auto w = OpenAlbaAgainstCruz();
    w->Btn_EquipoBClick();
    EXPECT_EQ(w->PitchCodeOfSide(), 201);
    w->Btn_EquipoAClick();
    EXPECT_EQ(w->PitchCodeOfSide(), 202);

    // No name yet: a drawing lying where an unnamed match would look is not
    // read, and the editor does not open.
    w->EditNombreArchivo->setText("...");
    TDiagramGraph drawing;
    LoadDrawingFile(drawing, QString(), 202, QSize(300, 200));
    drawing.InsertNode({10, 10, 40, 40});
    drawing.InsertNode({60, 10, 90, 40});
    const int drawn = drawing.Objects().Count();
    ASSERT_TRUE(QDir().mkpath(season + "Match_DataBase"));
    drawing.SaveToFile(season + "Match_DataBase/PosA_0000.pos");
    w->Btn_Posicionam->click();
    EXPECT_FALSE(w->Panel_PosicInicial->isHidden());
    EXPECT_TRUE(w->MemoObsEquipoA->isHidden());
    EXPECT_EQ(w->SG_PosInicial_MIN->Graph().Objects().Count(), 1); // the empty pitch
    EXPECT_EQ(w->SG_PosInicial_MIN->Graph().CommandMode(), 0);
    w->Btn_EditPosicClick();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[1108]);

    // Named: the home side's file of its match folder; the away side has none.
    w->EditNombreArchivo->setText("[2025-05-04] [Alba] (0-0) [Cruz].lumos");
    ASSERT_TRUE(QDir().mkpath(season + "Match_DataBase/" + StemOf(w.get())));
    drawing.SaveToFile(season + "Match_DataBase/" + StemOf(w.get()) + "/PosA_0000.pos");
    w->Btn_Posicionam->click();
    EXPECT_EQ(w->SG_PosInicial_MIN->Graph().Objects().Count(), drawn);
    w->Btn_EquipoBClick();
    EXPECT_FALSE(w->Panel_PosicInicial->isHidden());
    EXPECT_EQ(w->SG_PosInicial_MIN->Graph().Objects().Count(), 1);
    // Closing goes back to the observations.
    w->Btn_Max_Panel_PosicInicialClick();
    EXPECT_TRUE(w->Panel_PosicInicial->isHidden());
    EXPECT_TRUE(w->Btn_Observaciones->isChecked());
    EXPECT_FALSE(w->MemoObsEquipoB->isHidden());
}

// Entering the away lists makes the away side the one the page names and
// the editor draws (its file, its pitch); a drawing left with its links and
// names hidden opens with both buttons offering to show them, so the first
// click on "Vínculos" shows the links.
TEST_F(MatchTeams, ThePositioningEditorDrawsTheSideEnteredAsItWasLeft)
{
    ScriptedMessages boxes;
    auto w = OpenAlbaAgainstCruz();
    w->EditNombreArchivo->setText("[2025-05-04] [Alba] (0-0) [Cruz].lumos");
    const QSize canvas(276, 413);
    TDiagramGraph drawing;
    LoadDrawingFile(drawing, QString(), 201, canvas);
    TGraphNode *one = AddPlayerNode(drawing, NamedMarker, 60, 60, "[1] Cruz01", {}, canvas);
    TGraphNode *two = AddPlayerNode(drawing, NamedMarker, 160, 160, "[2] Cruz02", {}, canvas);
    ASSERT_TRUE(one && two);
    one->SetSelected(true);
    two->SetSelected(true);
    ASSERT_EQ(LinkSelectedObjects(drawing), 1);
    for (TGraphObject *o : drawing.Objects())
        if (o->IsLink())
            o->SetVisible(false);
    SetPlayerNodeStyle(drawing, CompactMarker);
    const QString away = season + "Match_DataBase/" + StemOf(w.get()) + "/PosB_0000.pos";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(away).path()));
    drawing.SaveToFile(away);

    w->BtnConfig_EquiposClick();
    w->Btn_EquipoAClick();
    ASSERT_EQ(w->Label_Nombre_EquipoAB->text(), "Alba");
    w->TreeView_EB_Plantilla->setFocus();
    ASSERT_EVENTUALLY(w->TreeView_EB_Plantilla->hasFocus(), 2000);
    EXPECT_EQ(TagOf(w->Panel_Equipo_No), 1);
    EXPECT_EQ(w->Label_Nombre_EquipoAB->text(), "Cruz") << "the page names the side entered";
    EXPECT_EQ(w->PitchCodeOfSide(), 201);
    EXPECT_TRUE(w->TreeView_EB_Plantilla->hasFocus()) << "the list entered keeps the focus";

    struct {
        int links = -1, names = -1;
        QString linksHint;
        bool linkShownAfterClick = false;
    } seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *editor = qobject_cast<TForm_Dibujo *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        poll.stop();
        seen.links = TagOf(editor->Btn_VerLinksJugs);
        seen.names = TagOf(editor->Btn_OcultarNombreJug);
        seen.linksHint = editor->Btn_VerLinksJugs->toolTip();
        editor->Btn_VerLinksJugs->click();
        for (TGraphObject *o : editor->SG_PosInicial_MAX->Graph().Objects())
            if (o->IsLink())
                seen.linkShownAfterClick = o->Visible();
        editor->reject();
    });
    poll.start(5);
    w->Btn_EditPosicClick();
    EXPECT_EQ(seen.links, 1) << "links hidden in the file";
    EXPECT_EQ(seen.linksHint, LangText[8592]);
    EXPECT_EQ(seen.names, 1) << "names hidden in the file";
    EXPECT_TRUE(seen.linkShownAfterClick) << "the first click shows the links";
}

namespace {
// Where each player marker of a drawing file stands.
QList<QRect> MarkerPlaces(const QString &file)
{
    TDiagramGraph graph;
    graph.LoadFromFile(file);
    QList<QRect> places;
    for (const TGraphObject *o : graph.Objects())
        if (o->IsNode() && o->Options().Has(TGraphObjectOption::goSelectable))
            places << static_cast<const TGraphNode *>(o)->GetBoundsRect().ToQRect();
    return places;
}
} // namespace

// The side's drawing opened in the editor and accepted again and again:
// every player stays on his pixel, near the goal lines and corners too.
TEST_F(MatchTeams, TenSavesAndReopensLeaveEveryPlayerOnHisPixel)
{
    ScriptedMessages boxes;
    auto w = OpenAlbaAgainstCruz();
    w->EditNombreArchivo->setText("[2025-05-04] [Alba] (0-0) [Cruz].lumos");
    w->Btn_EquipoAClick();
    const QString file = w->PositioningFileOfSide();
    ASSERT_FALSE(file.isEmpty());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    const QSize canvas(276, 413);
    TDiagramGraph drawing;
    LoadDrawingFile(drawing, QString(), 202, canvas);
    const struct { int x, y; const char *player; } placed[] = {
        {94, 324, "[1] Alba01"}, {20, 20, "[2] Alba02"}, {138, 206, "[3] Alba03"}, {250, 390, "[4] Alba04"}};
    for (const auto &p : placed)
        ASSERT_TRUE(AddPlayerNode(drawing, CompactMarker, p.x, p.y, p.player, {}, canvas));
    drawing.SaveToFile(file);
    const QList<QRect> first = MarkerPlaces(file);
    ASSERT_EQ(first.size(), 4);

    int accepted = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *editor = qobject_cast<TForm_Dibujo *>(QApplication::activeModalWidget())) {
            poll.stop();
            editor->BitBtnAceptarD->click();
            ++accepted;
        }
    });
    for (int round = 1; round <= 10; ++round) {
        poll.start(5);
        w->Btn_EditPosicClick();
        ASSERT_EQ(accepted, round);
        EXPECT_EQ(MarkerPlaces(file), first) << "after save " << round;
    }
    EXPECT_TRUE(boxes.asked.isEmpty());
}

TEST_F(MatchTeams, TheLineupRecoveryListsTheTeamsMatchesByCompetition)
{
    RecordFixture r;
    r.playersB = {"Cruz;0;0;0;24;24;", "[1] Cruz01;1;1;0;152;152;", "[2] Cruz02;2;1;1;152;152;"};
    const QString matches = season + "Match_DataBase/";
    r.competition = "Liga";
    WriteRecord(matches, "[2024-01-07] [Alba] (1-0) [Cruz]", r);
    WriteRecord(matches, "[2024-02-04] [Alba] (2-2) [Cruz]", r);
    r.competition.clear();
    WriteRecord(matches, "[2024-03-03] [Alba] (0-1) [Cruz]", r);
    WriteRecord(matches, "[2024-03-10] [Alba] (0-1) [Sur]", r);
    auto w = Open();
    Type(w.get(), 2, "Cruz");
    w->Btn_EquipoBClick();
    RedrawLockOwner() = 0;
    w->Btn_RecAlineacion->click();
    EXPECT_EQ(RedrawLockOwner(), 0);
    EXPECT_FALSE(w->Panel_RecAlineacion->isHidden());
    QTreeWidget *tree = w->TV_RecAlineac;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem *liga = tree->topLevelItem(0);
    QTreeWidgetItem *otros = tree->topLevelItem(1);
    EXPECT_EQ(liga->text(0), "Liga");
    EXPECT_EQ(liga->data(0, ItemImageRole).toInt(), 24);
    EXPECT_TRUE(liga->font(0).bold());
    EXPECT_EQ(liga->childCount(), 2);
    EXPECT_EQ(otros->text(0), LangText[2030]);
    ASSERT_EQ(otros->childCount(), 1);
    EXPECT_EQ(otros->child(0)->text(0), "[10/03/2024] [Alba] (0-1) [Cruz]");
    EXPECT_EQ(otros->child(0)->data(0, ItemImageRole).toInt(), 96);
    EXPECT_EQ(tree->property("Tag").toInt(), 0);

    // A match rebuilds the call-up from its record; the root leaves only the team.
    tree->setCurrentItem(otros->child(0));
    QTreeWidgetItem *callUp = w->TreeView_EquipoB->topLevelItem(0);
    ASSERT_NE(callUp, nullptr);
    EXPECT_EQ(callUp->childCount(), 2);
    EXPECT_EQ(w->TreeView_EB_Plantilla->topLevelItemCount(), 10);
    tree->setCurrentItem(liga);
    EXPECT_EQ(w->TreeView_EquipoB->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(w->TreeView_EB_Plantilla->topLevelItemCount(), 12);

    // A lock held by another routine is neither taken nor released.
    RedrawLockOwner() = 5;
    w->Btn_RecAlineacion->click();
    EXPECT_EQ(RedrawLockOwner(), 5);
    RedrawLockOwner() = 0;
    // Editing the open analysis: no list.
    tree->clear();
    Program().IsNewAnalysis = 0;
    w->Btn_RecAlineacion->click();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    Program().IsNewAnalysis = 1;
}

// ---------------------------------------------------------------- the selected player

namespace {
// Replaces an edit's text as a user does: all selected, then typed.
void Retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}
} // namespace

TEST_F(MatchTeams, SelectingAPlayerShowsItsRowAndEveryKeyWritesIt)
{
    auto w = Open();
    Type(w.get(), 1, "Cruz");
    w->BtnConfig_EquiposClick();
    TextTable &players = w->HG_Jug_EquiposConfig;
    QTreeWidgetItem *node = w->TreeView_EA_Plantilla->topLevelItem(0);
    const int row = node->data(0, ItemDataRole).toInt();
    const QStringList values = {"", "", "", "ARG - Argentina", "", "Juan", "Pérez", "25/12/2000", "180,5", "",
                                "Lateral", "", "Lateral", "", "$uno$dos$"};
    for (int c = 3; c < values.size(); ++c)
        players.SetCell(c, row, values[c]);
    Select(w->TreeView_EA_Plantilla, {node});

    ASSERT_TRUE(w->PanelJugSelecc->isVisible());
    EXPECT_EQ(w->Panel_NombreCortoJug->text(), "Cruz01");
    EXPECT_EQ(w->Panel_Dorsal->text(), "1");
    EXPECT_EQ(w->Panel_NombreApellidos->text(), "Juan Pérez");
    EXPECT_EQ(w->Panel_Nacimiento->toolTip(), AgeHint("25/12/2000", LangText[2023]));
    EXPECT_EQ(w->Panel_Talla->text(), "180,5 cm");
    EXPECT_TRUE(w->Panel_Peso->isHidden());        // no weight
    EXPECT_EQ(w->Panel_Demarcacion->text(), "Lateral"); // equal positions once
    EXPECT_EQ(w->Image_BanderaPaisJug->toolTip(), "Argentina");
    EXPECT_EQ(w->Comentario_Jug->toPlainText(), "uno\ndos");
    EXPECT_EQ(w->Image_Jug_Actual->toolTip(), LangText[9788]);
    EXPECT_TRUE(w->Btn_EditJug->isEnabled());

    // The shirt number as typed: the node follows; emptied, the name alone.
    TextTable &teams = Form_Datos->HG_Equipos;
    teams.SetCell(TableStore::TeamModified, 2, "");
    w->Panel_DorsalClick();
    Retype(w->EditDorsal, "7x");
    EXPECT_EQ(node->text(0), "[7] Cruz01");
    EXPECT_EQ(players.Cell(2, row), "7");
    EXPECT_EQ(teams.Cell(TableStore::TeamModified, 2), "SI");
    Retype(w->EditDorsal, "");
    EXPECT_EQ(node->text(0), "Cruz01");

    // Height and weight keep digits and one ","; the column keeps what was
    // typed, the panel shows it without the outer commas.
    w->Panel_TallaClick();
    EXPECT_EQ(w->EditAltura->text(), "180,5");
    Retype(w->EditAltura, ",1a8,0");
    EXPECT_EQ(w->EditAltura->text(), ",180");
    EXPECT_EQ(players.Cell(8, row), ",180");
    w->Panel_PesoClick();          // leaves the height
    EXPECT_EQ(w->Panel_Talla->text(), "180 cm");
    EXPECT_TRUE(w->EditAltura->isHidden());
    Retype(w->EditPeso, "75,");
    w->Panel_NacimientoClick();
    EXPECT_EQ(w->Panel_Peso->text(), "75 kg");
    EXPECT_EQ(players.Cell(9, row), "75,");

    // Birth date: digits and "/", with the age in both hints.
    Retype(w->EditEdad, "01/01/1990;");
    EXPECT_EQ(players.Cell(7, row), "01/01/1990");
    EXPECT_EQ(w->EditEdad->toolTip(), AgeHint("01/01/1990", LangText[2023]));

    // Positions: the second alone once the first is emptied.
    w->Panel_DemarcacionClick();
    EXPECT_EQ(w->FCB_Demarcacion->currentText(), "Lateral");
    Retype(w->FCB_Demarcacion->lineEdit(), "");
    Retype(w->FCB_Demarcacion2->lineEdit(), "Extremo");
    w->Panel_NombreApellidosClick();  // leaves the combos
    EXPECT_EQ(w->Panel_Demarcacion->text(), "Extremo");
    EXPECT_TRUE(w->FCB_Demarcacion->isHidden());

    // Name and surname; a pasted text with the record's separators is
    // refused whole, a clean one taken.
    Retype(w->EditNombre, "Ana");
    const QString surname = w->EditApellidos->text();
    QApplication::clipboard()->setText("Gó;mez$");
    w->EditApellidos->setFocus();
    w->EditApellidos->selectAll();
    QTest::keyClick(w->EditApellidos, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->EditApellidos->text(), surname);
    QApplication::clipboard()->setText("Gómez");
    w->EditApellidos->selectAll();
    QTest::keyClick(w->EditApellidos, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(players.Cell(5, row), "Ana");
    EXPECT_EQ(players.Cell(6, row), "Gómez");
    w->Comentario_Jug->setFocus();
    QTest::keyClicks(w->Comentario_Jug, "#x");
    EXPECT_EQ(players.Cell(14, row), "$xuno$dos$");
    EXPECT_EQ(w->Panel_NombreApellidos->text(), "Ana Gómez");

    // Nationality: the chooser for the player; the whole entry stored.
    w->Image_BanderaPaisJugClick();
    ASSERT_TRUE(w->Panel_ElegirIconoEquipo->isVisible());
    QTreeWidgetItem *spain = w->TreeView_Banderas->findItems("ESP - ", Qt::MatchStartsWith).value(0);
    ASSERT_NE(spain, nullptr);
    w->TreeView_Banderas->setCurrentItem(spain);
    w->TreeView_BanderasDblClick();
    EXPECT_EQ(players.Cell(3, row), spain->text(0));
    EXPECT_EQ(w->Image_BanderaPaisJug->toolTip(), CountryNameOf(spain->text(0)));
    EXPECT_FALSE(w->Panel_ElegirIconoEquipo->isVisible());

    // The team's own node hides the panel; the side switch too.
    Select(w->TreeView_EquipoA, {w->TreeView_EquipoA->topLevelItem(0)});
    EXPECT_FALSE(w->PanelJugSelecc->isVisible());
}

TEST_F(MatchTeams, NewPlayersJoinTheTreeTheMenuWasOpenedOn)
{
    auto w = Open();
    Type(w.get(), 1, "Cruz");
    w->BtnConfig_EquiposClick();
    TextTable &players = w->HG_Jug_EquiposConfig;
    QTreeWidget *squad = w->TreeView_EA_Plantilla, *callUp = w->TreeView_EquipoA;

    w->PlayerMenuTree = squad;
    w->findChild<QAction *>("NuevoJugador1")->trigger();
    QTreeWidgetItem *added = squad->topLevelItem(squad->topLevelItemCount() - 1);
    EXPECT_EQ(added->text(0), "[0] " + LangText[2116]);
    EXPECT_EQ(added->data(0, ItemImageRole).toInt(), 153);
    const int row = added->data(0, ItemDataRole).toInt();
    EXPECT_EQ(players.Row(row).mid(0, 3), QStringList({QString::number(row), LangText[2116], "0"}));
    EXPECT_EQ(players.Cell(13, row), "Cruz");
    EXPECT_EQ(players.CurrentRow(), row);
    EXPECT_FALSE(w->AddingPlayer);
    // Edit mode on every empty value, the name selected for typing.
    EXPECT_TRUE(w->EditNombreCortoJug->hasFocus());
    EXPECT_EQ(w->EditNombreCortoJug->selectedText(), LangText[2116]);
    for (QWidget *box : std::initializer_list<QWidget *>{w->EditDorsal, w->EditEdad, w->EditAltura, w->EditPeso,
                                                        w->EditNombre, w->FCB_Demarcacion, w->Image_BanderaPaisJug})
        EXPECT_FALSE(box->isHidden()) << box->objectName().toStdString();
    QTest::keyClicks(w->EditNombreCortoJug, "Nico");
    EXPECT_EQ(added->text(0), "[0] Nico");
    EXPECT_EQ(players.Cell(1, row), "Nico");
    // A bracket would split the "[number] name" the trees and the pitch
    // markers read back: the name does not take it, as on the squad's own
    // page, however it comes.
    {
        ScriptedMessages boxes;
        QTest::keyClicks(w->EditNombreCortoJug, "[9]");
        QApplication::clipboard()->setText("]x");
        QTest::keyClick(w->EditNombreCortoJug, Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(added->text(0), "[0] Nico9x");
    EXPECT_EQ(players.Cell(1, row), "Nico9x");

    // In the call-up: the first 11 are starters, the 12th a substitute
    // (Insert in the home call-up makes one too).
    QTreeWidgetItem *root = callUp->topLevelItem(0);
    const int before = root->childCount();
    ASSERT_LT(before, 11);
    w->PlayerMenuTree = callUp;
    for (int k = before; k < 11; ++k)
        w->NuevoJugador1Click();
    callUp->setFocus();
    QTest::keyClick(callUp, Qt::Key_Insert);
    ASSERT_EQ(root->childCount(), 12);
    EXPECT_EQ(Icons(root).mid(before), QVector<int>(11 - before, 152) << 153);
    EXPECT_EQ(root->child(11)->data(0, ItemSelectedImageRole).toInt(), 154);
}

// Either side shown by its button has its team node chosen, as its tree
// shows it: "+" adds a player to that side at once.
TEST_F(MatchTeams, PlusAddsAPlayerToTheSideShownByItsButton)
{
    auto w = OpenAlbaAgainstCruz();
    w->BtnConfig_EquiposClick();
    const struct {
        QPushButton *button;
        QTreeWidget *callUp;
    } sides[] = {{w->Btn_EquipoB, w->TreeView_EquipoB}, {w->Btn_EquipoA, w->TreeView_EquipoA},
                 {w->Btn_EquipoB, w->TreeView_EquipoB}};
    for (const auto &side : sides) {
        SCOPED_TRACE(side.callUp->objectName().toStdString());
        QTest::mouseClick(side.button, Qt::LeftButton);
        QTreeWidgetItem *root = side.callUp->topLevelItem(0);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->isSelected());
        const int before = root->childCount();
        QTest::mouseClick(w->BtnInsertarJugador, Qt::LeftButton);
        ASSERT_EQ(root->childCount(), before + 1);
        EXPECT_EQ(root->child(before)->text(0), "[0] " + LangText[2116]);
    }
}

TEST_F(MatchTeams, PlayerPhotosGoToTheirTeamsFolder)
{
    auto w = OpenAlbaAgainstCruz();
    w->BtnConfig_EquiposClick();
    const QString pictures = home.Path() + "pictures/";
    ASSERT_TRUE(QDir().mkpath(pictures));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    for (const char *name : {"own.png", "rival.png", "bad.png"})
        ASSERT_TRUE(picture.save(pictures + name));
    TextTable &players = w->HG_Jug_EquiposConfig;
    const auto choose = [&](const QString &file) {
        ScriptedDialogs dialogs;
        dialogs.answers = {ScriptedDialogs::File(file)};
        w->Image_Jug_ActualClick();
        return dialogs.asked.value(0).initialDir;
    };

    // The own team's new player: the team-season's folder.
    w->PlayerMenuTree = w->TreeView_EA_Plantilla;
    w->NuevoJugador1Click();
    const int own = players.CurrentRow();
    EXPECT_EQ(QDir(choose(pictures + "own.png")).canonicalPath(), QDir(season).canonicalPath());
    EXPECT_TRUE(QFileInfo(season + "own.png").isFile());
    EXPECT_EQ(players.Cell(4, own), "own.png");

    // A rival's player: the rival's folder, which the dialog opens in.
    w->Btn_EquipoBClick();
    QTreeWidgetItem *rival = w->TreeView_EB_Plantilla->topLevelItem(0);
    Select(w->TreeView_EB_Plantilla, {rival});
    const int rivalRow = players.CurrentRow();
    EXPECT_EQ(QDir(choose(pictures + "rival.png")).canonicalPath(), QDir(season + "Team_DataBase/Cruz").canonicalPath());
    EXPECT_TRUE(QFileInfo(season + "Team_DataBase/Cruz/rival.png").isFile());
    EXPECT_EQ(players.Cell(4, rivalRow), "rival.png");
    // Shown again from the folder when the player is selected anew.
    Select(w->TreeView_EB_Plantilla, {w->TreeView_EB_Plantilla->topLevelItem(1)});
    Select(w->TreeView_EB_Plantilla, {rival});
    EXPECT_EQ(w->Image_Jug_Actual->toolTip(), "rival.png");

    // A copy that fails: the box, the log line, the row and picture kept.
    ASSERT_TRUE(QDir().mkpath(season + "Team_DataBase/Cruz/bad.png"));
    ScriptedMessages boxes;
    choose(pictures + "bad.png");
    ASSERT_EQ(boxes.asked.size(), 1);
    // A folder in the copy's place: it says the copy was not made, and why,
    // as a warning.
    EXPECT_EQ(boxes.asked[0].text, LangText[9962] + "\n" + LangText[9990].arg(LangText[9987]));
    EXPECT_TRUE(QString::fromUtf8(ReadAll(ErrorLogPath())).contains("Exception: IMGJ9302 "));
    EXPECT_EQ(players.Cell(4, rivalRow), "rival.png");
}
