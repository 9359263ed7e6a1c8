// One sitting from the signed-in state through the set-up wizard to the
// analysis window and back through the analysis browser, as a new user goes:
// the scoreboard's preset buttons and a goal that survives a reload, the
// hot-key badges of the first analysis window, and the variables a wizard
// defines under a file name.
#include "EncipheredFixtures.h"
#include "TestSupport.h"
#include "platform/VideoSamples.h"
#include "setup/AnalysedMatchFixtures.h"

#include "analysis/EventRegister.h"
#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "app/SettingsFile.h"
#include "formats/Colors.h"
#include "pictures/ProceduralIcons.h"
#include "platform/RichTree.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"
#include "teams/Unit_DATOS.h"
#include "widgets/WindowParts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {
// Drives the program's shared forms (Form2, Form_Datos, Form_Lumo) and Program() through a sitting
// in a temporary data folder. SetUp signs in and fills the tables, Wizard() prepares an analysis,
// and Finish() turns it into a visible analysis window. Because that state is not held in the
// fixture, TearDown has to put it back for the next test.
class Sitting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, though TearDown still runs.
        ASSERT_TRUE(app.ok);
        // Signed in: the start button's dialog, left at once.
        Form2->WriteSettingsLine(SettingsFile::NewsLine, "1");
        // Queued before the click because a modal dialog runs its own event loop: the timer fires
        // inside that loop and closes the dialog. Queued after the click, it could not run until
        // the dialog had gone.
        QTimer::singleShot(0, [] {
            if (QWidget *dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        Form2->BitBtnIniClick();

        // The closing slash matters, since every path below is made by plain concatenation.
        Program().DataRoot = home.Path() + "DATA/";
        Program().TeamSeasonName = "Alba [2010-2011]";
        Form2->Label_EQUIPO1->setText("Alba");
        Program().CurrentUserName = "Ana";
        Program().ShowHotKeysOption = 0;
        // Repeats TeamSeasonName as a folder name, so the two must be changed together.
        season = Program().DataRoot + "Teams/Alba [2010-2011]/";
        own = Program().DataRoot + "Users/Ana/";
        ASSERT_TRUE(QDir().mkpath(season + "Team_DataBase/Cruz"));
        ASSERT_TRUE(QDir().mkpath(own));
        ASSERT_TRUE(QDir().mkpath(Program().DataRoot + "Users/Var"));
        TextTable &teams = Form_Datos->HG_Equipos;
        teams.Clear(20);
        // Teams go in rows 1 and 2, with column 0 repeating the row number; row 0 gets no team.
        for (int r : {1, 2}) {
            teams.SetCell(0, r, QString::number(r));
            teams.SetCell(1, r, r == 1 ? "Alba" : "Cruz");
            teams.SetCell(TableStore::TeamLoaded, r, "SI");
        }
        Form_Datos->HyperGrid_ListaPartidosSelect.Clear(300);
        video = SamplePath("mjpeg.avi");
        ASSERT_FALSE(video.isEmpty());
        Form_Lumo->hide();
    }
    // Runs before the members are destroyed, so the players are closed while app and the temporary
    // folder still exist.
    void TearDown() override
    {
        Program().TeamSeasonName.clear();
        Form2->Label_EQUIPO1->clear();
        Program().CurrentUserName.clear();
        Program().ShowHotKeysOption = 0;
        Form_Lumo->ModalBoxOpen = 0;
        Form_Datos->HG_ListaMultiPartidos.Clear(1);
        Form_Lumo->hide();
        for (TVideoEngine *p : Form_Lumo->AllMatchPlayers())
            p->ClosePlayer();
    }

    // The wizard of a new analysis Alba-Cruz on its way to the finish.
    std::unique_ptr<TFormConfig> Wizard()
    {
        // Both values are set before the form is constructed; the reload in the first test
        // likewise sets ConfigMode, to 2, before building its own form.
        Program().ConfigMode = 0;
        Program().IsNewAnalysis = 1;
        auto w = std::make_unique<TFormConfig>(Form2);
        w->show();
        w->BtnMenuNuevoLumo->click();
        QCoreApplication::processEvents();
        w->SelectMatchTeam("Alba", 1);
        w->SelectMatchTeam("Cruz", 2);
        w->Edit_Marcador->setPlainText("0-0");
        w->EditFechaComp->setText("03/04/2011");
        // The name is entered by hand so that the saved record lands where Record() looks. It has
        // to agree with the fields above: 03/04/2011 is day first and appears in kName as
        // 2011-04-03.
        w->EditNombreArchivo->setText(kName + ".lumos");
        w->VG_ConfigVideo->SetPlayerFileName(video);
        // EXPECT rather than ASSERT, because gtest's fatal checks can only be used in functions
        // returning void.
        EXPECT_TRUE(w->VG_ConfigVideo->OpenPlayer());
        return w;
    }
    // The finish; a set without variables is finished when the question
    // about it is answered Yes.
    void Finish(TFormConfig *w, bool withoutVariables = false)
    {
        // Answers Yes to whatever is asked and keeps the questions, so the checks below can tell a
        // set without variables (exactly one question) from a filled one (none).
        ScriptedMessages boxes(QMessageBox::Yes);
        ScriptedDialogs dialogs;
        w->BtnFinalizarClick();
        if (withoutVariables) {
            ASSERT_EQ(boxes.asked.size(), 1);
            EXPECT_EQ(boxes.asked[0].text, LangText[8611]);
        } else {
            EXPECT_TRUE(boxes.asked.isEmpty());
        }
        // A fatal failure here leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_TRUE(Form_Lumo->isVisible());
    }
    // The variables file "Set" of the user, opened on the wizard's page.
    static void OpenSet(TFormConfig *w)
    {
        w->BtnConfig_VariablesClick();
        // The page may already have a file open; only when it has none is "Set" chosen and the
        // change handler called directly.
        if (w->CurrentVariablesFile.isEmpty()) {
            w->FCB_File_Var->setCurrentText("Set");
            w->FCB_File_VarChange();
        }
    }
    QString Record() const { return season + "Match_DataBase/" + kName + "/" + kName + ".lumos"; }

    // Members are built in this order and destroyed in reverse, so the temporary folder exists
    // before app starts and outlasts it.
    const QString kName = "[2011-04-03] [Alba] (0-0) [Cruz]";
    TempProgramFolder home;
    Started app;
    QString season, own, video;
};

// Both badge helpers convert to ARGB32 because QImage's comparison treats images of different
// formats as unequal, even where the pixels look the same.
QImage BadgeAt(int index)
{
    return Pictures().ImageList_TeclasRapidas.Get(index).toImage().convertToFormat(QImage::Format_ARGB32);
}
QImage BadgeOf(const QString &key, const QString &colour)
{
    return QPixmap::fromImage(HotKeyBadge(key, TextToQColor(colour, Qt::white)))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}
} // namespace

TEST_F(Sitting, AGoalRaisesTheScoreAndTheScoreSurvivesASaveAndAReload)
{
    // Signing in set up the match-sheet presets of the analysis window.
    TForm_Lumo *lumo = Form_Lumo;
    EXPECT_EQ(TagOf(lumo->BtnSujetos01), 113);
    EXPECT_EQ(lumo->BtnSujetos01->toolTip(), LangText[5422]);
    EXPECT_FALSE(lumo->BtnSujetos01->icon().isNull());
    EXPECT_EQ(TagOf(lumo->BtnSujetos04), 158);
    EXPECT_EQ(TagOf(lumo->PanelBotonesSujetos), 5);

    auto w = Wizard();
    // The user's folder is new and holds no variables file, hence the question about an empty set.
    Finish(w.get(), true);
    TextTable &sheet = Form_Datos->HG_ActaDigital;
    ASSERT_EQ(lumo->PanelJ1_Puntos_P->text(), "0");

    // Alba picked with the subject button; the goal button at frame 50.
    lumo->VG_Partido0->SetPlayerFramePosition(50);
    lumo->ActiveTree = lumo->TreeView_Equipo1;
    SetTag(lumo->BtnMOVIL_Equipos, 0);
    lumo->BtnMOVIL_EquiposMouseDown(Qt::LeftButton);
    // The goal needs a subject: without one picked here, the click below would not test a goal by
    // Alba.
    ASSERT_FALSE(lumo->EventSubjectText.isEmpty());
    lumo->BtnSujetos01->show();
    QTest::mouseClick(lumo->BtnSujetos01, Qt::LeftButton);
    const TextTable &events = lumo->HyperGrid_Eventos;
    // The end is one past the last event and events start at row 1, so one event gives 2.
    ASSERT_EQ(EventListEnd(events), 2) << "one event";
    EXPECT_EQ(events.Cell(EventCol::Text, 1), LangText[5422]);
    // Column 7 holds the tag of the button pressed, 113 as checked at the start, which is how the
    // goal is found again after the reload.
    EXPECT_EQ(sheet.Cell(7, sheet.CurrentRow()), "113");
    EXPECT_EQ(sheet.Cell(5, sheet.CurrentRow()), "1");
    EXPECT_EQ(lumo->PanelJ1_Puntos_P->text(), "1");
    EXPECT_EQ(lumo->PanelJ2_Puntos_P->text(), "0");

    // Saved, then loaded again through the analysis browser.
    lumo->Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
    ASSERT_TRUE(QFileInfo(Record()).isFile());
    TextTable &chosen = Form_Datos->HyperGrid_ListaPartidosSelect;
    const QStringList cells = {"0", "Alba", "Cruz", "0-0", "03/04/2011", "", "", "", Record(), video,
                               Form_Datos->HG_ListaMultiPartidos.Cell(10, 0)};
    // Fills row 0 column by column, so the order of cells is the table's layout: the record's path
    // falls in column 8 and the video in column 9.
    for (int c = 0; c < cells.size(); ++c)
        chosen.SetCell(c, 0, cells[c]);
    Program().ConfigMode = 2;
    auto load = std::make_unique<TFormConfig>(Form2);
    load->show();
    load->TreeView_ListadoP->clear();
    (new QTreeWidgetItem(load->TreeView_ListadoP, {"0"}))->setData(0, ItemDataRole, 0);
    {
        ScriptedMessages boxes;
        load->LoadSelectedAnalyses();
    }
    // The entry is looked up by content, not by the current row, which the reload may have moved.
    // If nothing matches, -1 stays and the check below stops the test.
    int goal = -1;
    for (int r = 0; r < sheet.RowCount(); ++r)
        if (sheet.Cell(0, r) == "0" && sheet.Cell(7, r) == "113")
            goal = r;
    ASSERT_GE(goal, 0) << "the goal's sheet entry came back";
    EXPECT_EQ(sheet.Cell(5, goal), "1");

    // Its event chosen, the scoreboard shows the goal again.
    RichTreeNode *event = lumo->TreeView_Eventos->Items()->FindByData(events.Cell(EventCol::Key, 1).toLongLong(), 1);
    ASSERT_NE(event, nullptr);
    lumo->TreeView_Eventos->SetSelected(event);
    lumo->TreeView_EventosMouseDown(Qt::LeftButton);
    EXPECT_EQ(lumo->PanelJ1_Puntos_P->text(), "1");
    EXPECT_EQ(lumo->PanelJ2_Puntos_P->text(), "0");
}

TEST_F(Sitting, TheFirstAnalysisWindowAfterTheWizardBadgesEachVariableWithItsOwnKey)
{
    // Three variables in the first group, each with its own letter and colour, so a badge taken
    // from another variable's row cannot pass for the right one. The other four groups are empty.
    ASSERT_TRUE(WriteEnciphered(own + "Set.var",
                                       {"#VARIABLES/CATEGORIAS#", "::GRUPO1::Ataque;",
                                        "A puerta;0;0;0;31;10;3;$$;;0;T;clYellow;",
                                        "Falta;0;0;1;32;10;3;$$;;0;F;clRed;", "Robo;0;0;2;33;10;3;$$;;0;R;clBlue;",
                                        "::GRUPO2::;", "::GRUPO3::;", "::GRUPO4::;", "::GRUPO5::;"}));
    auto w = Wizard();
    OpenSet(w.get());
    ASSERT_EQ(w->GroupTree(0)->Items()->Count(), 3);
    // "Robo" moved to the top: the tree's order is no longer the rows' order.
    for (RichTreeNode *node : w->GroupTree(0)->Items()->Nodes())
        if (node->Text() == "Robo")
            w->GroupTree(0)->SetSelected(node);
    // Each click moves the node up one place, so "Robo" goes from third to second to first.
    w->BtnSubirJugClick();
    w->BtnSubirJugClick();
    ASSERT_EQ(w->GroupTree(0)->Items()->TopLevel(0)->Text(), "Robo");
    Finish(w.get());

    TForm_Lumo *lumo = Form_Lumo;
    const TextTable &v = Form_Datos->HyperGrid_Lumo_Variables;
    // Goes from node to table row through FindVariableRow, then draws the expected badge from that
    // row's key (column 12) and colour (column 13). Comparing by tree position would miss a mix-up
    // after the reordering. The badge is expected as the node's image when hot keys are shown, and
    // as its state picture otherwise.
    const auto check = [&](bool shown) {
        for (RichTreeNode *node : lumo->TreeViewVariables_G1->Items()->Nodes()) {
            const int row = lumo->FindVariableRow(node);
            ASSERT_GT(row, 0) << node->Text().toStdString();
            const QImage own = BadgeOf(v.Cell(12, row), v.Cell(13, row));
            if (shown)
                EXPECT_EQ(BadgeAt(node->ImageIndex()), own) << node->Text().toStdString();
            else
                EXPECT_EQ(BadgeAt(node->StateIndex()), own) << node->Text().toStdString();
        }
    };
    // SetUp left ShowHotKeysOption at 0, so the window opens with the hot keys off.
    check(false);
    lumo->Btn_TeclasRapidas->setChecked(true);
    lumo->Btn_TeclasRapidasClick();
    check(true);
    lumo->Btn_TeclasRapidas->setChecked(false);
    lumo->Btn_TeclasRapidasClick();

    // The edited order also reached the user's file.
    QStringList lines;
    QString error;
    ASSERT_TRUE(ReadVariablesFile(own + "Set.var", &lines, &error)) << error.toStdString();
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[2].startsWith("Robo;")) << lines[2].toStdString();
}

TEST_F(Sitting, VariablesDefinedInTheWizardUnderANewFileNameReachThatFile)
{
    auto w = Wizard();
    w->BtnConfig_VariablesClick();
    ASSERT_TRUE(w->Edit_Nuevo_ArchivoVar->isVisible()) << "no file yet: the name box is open";
    w->Edit_Nuevo_ArchivoVar->setText("Mias");
    ASSERT_TRUE(w->Edit_Nuevo_ArchivoVarEnter());
    ASSERT_TRUE(QFileInfo(own + "Mias.var").isFile());
    w->BtnInsertarNodo->click();
    w->EditVariableSeleccionada->setFocus();
    // With the whole text selected, the typed name replaces the new node's name instead of being
    // added to it.
    w->EditVariableSeleccionada->selectAll();
    QTest::keyClicks(w->EditVariableSeleccionada, "Centro");
    ASSERT_TRUE(w->VariablesChanged());
    // The set now has one variable, so Finish expects no question.
    Finish(w.get());

    QStringList lines;
    QString error;
    ASSERT_TRUE(ReadVariablesFile(own + "Mias.var", &lines, &error)) << error.toStdString();
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[2].startsWith("Centro;")) << lines.join('|').toStdString();

    // The next wizard offers them under that name.
    {
        // Hiding the analysis window may ask about unsaved work; No is ready as the answer, so no
        // box waits for a user.
        ScriptedMessages unsaved(QMessageBox::No);
        Form_Lumo->hide();
    }
    auto next = Wizard();
    next->BtnConfig_VariablesClick();
    if (next->CurrentVariablesFile.isEmpty()) {
        next->FCB_File_Var->setCurrentText("Mias");
        next->FCB_File_VarChange();
    }
    // Exactly one variable: the set holds what the first wizard inserted and nothing else.
    ASSERT_EQ(next->GroupTree(0)->Items()->Count(), 1);
    EXPECT_EQ(next->GroupTree(0)->Items()->TopLevel(0)->Text(), "Centro");
}
