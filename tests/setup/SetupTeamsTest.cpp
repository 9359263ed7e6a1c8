// The two sides of a new analysis offscreen: choosing and creating teams,
// their crests and countries, and the call-up and squad trees.
#include "TestSupport.h"
#include "setup/AnalysedMatchFixtures.h"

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

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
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
        Form2->DataRoot = home.Path() + "DATA/";
        Form2->TeamSeasonName = "Alba [2010-2011]";
        season = Form2->DataRoot + "Teams/" + Form2->TeamSeasonName + "/";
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
    void TearDown() override { Form2->TeamSeasonName.clear(); }

    std::unique_ptr<TFormConfig> Open()
    {
        Form2->ConfigMode = 0;
        Form2->IsNewAnalysis = 1;
        auto w = std::make_unique<TFormConfig>(Form2);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->BtnMenuNuevoLumo->click();
        QCoreApplication::processEvents();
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

    // Names that cannot name a folder: refused before any folder or row.
    for (const QString &bad : {QString(".."), QString("Sur/Norte")}) {
        boxes.asked.clear();
        Type(w.get(), 1, bad);
        ASSERT_EQ(boxes.asked.size(), 1) << bad.toStdString();
        EXPECT_EQ(boxes.asked[0].text, LangText[9087]);
        EXPECT_EQ(teams.FindRow(1, bad), -1);
    }
    EXPECT_FALSE(QFileInfo::exists(season + "Team_DataBase/Sur"));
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
    {
        ScriptedDialogs dialogs;
        dialogs.answers = {ScriptedDialogs::File(pictures + "a.png")};
        w->Image_Escud_EAMouseDown();
        ASSERT_EQ(dialogs.asked.size(), 1);
    }
    const QString copy = season + "Team_DataBase/Cruz/a.png";
    EXPECT_TRUE(QFileInfo(copy).isFile());
    EXPECT_EQ(teams.Cell(TableStore::TeamCrest, 2), copy);
    EXPECT_EQ(teams.Cell(TableStore::TeamModified, 2), "SI");
    EXPECT_EQ(w->Image_Escud_EA->toolTip(), copy);

    // The teams page: the side's crest changes, the team's row does not.
    w->BtnConfig_EquiposClick();
    {
        ScriptedDialogs dialogs;
        dialogs.answers = {ScriptedDialogs::File(pictures + "b.png")};
        w->Image_Escudo_EABMouseDown();
    }
    EXPECT_EQ(w->Image_Escud_EA->toolTip(), season + "Team_DataBase/Cruz/b.png");
    EXPECT_EQ(teams.Cell(TableStore::TeamCrest, 2), copy);

    // A copy that fails: the box and the log line, the row untouched.
    ASSERT_TRUE(QDir().mkpath(season + "Team_DataBase/Cruz/c.png"));
    ScriptedMessages boxes;
    const QStringList before = teams.Row(2);
    {
        ScriptedDialogs dialogs;
        dialogs.answers = {ScriptedDialogs::File(pictures + "c.png")};
        w->Image_Escud_EAMouseDown();
    }
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[1049]);
    EXPECT_TRUE(QString::fromUtf8(ReadAll(ErrorLogPath())).contains("Exception: ESCA8802 "));
    EXPECT_EQ(teams.Row(2), before);
}

TEST_F(MatchTeams, CountryChooserAndSplitter)
{
    auto w = Open();
    Type(w.get(), 1, "Cruz");
    w->Image_Bandera_EA->show();
    w->Image_Bandera_EAClick();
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
    Form2->Label_EQUIPO1->setText("Alba");
    auto w = Open();
    ScriptedMessages boxes;
    Type(w.get(), 1, "Alba");
    Type(w.get(), 2, "Cruz");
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
    Form2->RedrawLockOwner = 0;
    w->Btn_RecAlineacion->click();
    EXPECT_EQ(Form2->RedrawLockOwner, 0);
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
    Form2->RedrawLockOwner = 5;
    w->Btn_RecAlineacion->click();
    EXPECT_EQ(Form2->RedrawLockOwner, 5);
    Form2->RedrawLockOwner = 0;
    // Editing the open analysis: no list.
    tree->clear();
    Form2->IsNewAnalysis = 0;
    w->Btn_RecAlineacion->click();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    Form2->IsNewAnalysis = 1;
}
