// The analysis window's set-up bridge: the set-up window filled with the open
// match (fields, colours, flags, references, line-up links, variables) and
// the set-up button's modal run.
#include "AnalysisFixture.h"
#include "TestSupport.h"
#include "platform/VideoSamples.h"

#include "analysis/AnalysisRecord.h"
#include "analysis/EventRegister.h"
#include "analysis/Unit_Lumo.h"
#include "setup/SetupRules.h"
#include "setup/UnitConfig.h"
#include "platform/ClickLabel.h"
#include "platform/MessageBoxes.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoPlayer.h"
#include "shell/Calend.h"
#include "teams/Unit_DATOS.h"
#include "widgets/WindowParts.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {
// A variables row of the open matches' table.
QStringList VariableRow(int ref, const QString &name, int level, int match)
{
    // Cell 0 holds the reference, 2 the name, 4 the level and 11 the number of the match the
    // variable belongs to. The tests below read the copied name back from column 2, so these
    // positions must stay in step with them.
    return {QString::number(ref), "1", name, "0", QString::number(level), "0", "31", "10", "3", "$$", "", QString::number(match),
            "", ""};
}

// The open match: row 0 of two, its teams, variables of both matches in the
// shared table, players of both teams and of a third.
struct OpenMatch {
    // The tables are filled first and the match is opened last, because the click handler works on
    // what the tables and the record hold at that moment. If the program did not start, everything
    // is left unset and w stays null, which is why each test asserts app.ok before it touches the
    // fixture.
    OpenMatch()
    {
        if (!app.ok)
            return;
        // No box may stop the run: each one is answered and kept.
        SetMessageResponder([this](const MessageRecord &box) {
            boxes << box.text;
            return QMessageBox::Ok;
        });
        // This is a reference to the program's own table, so every SetCell below changes what the
        // forms see. Cells are addressed column first, then row.
        TextTable &m = Form_Datos->HG_ListaMultiPartidos;
        m.Clear(0);
        record = home.DataFile("[2026-09-12] Sur-Norte.lumos");
        SetMatchRow(m, 0, "Atletico Sur", "Rival Norte", record);
        // The match's own video, so that opening it asks for nothing.
        static const VideoSample sample{"setup_bridge.mp4",
                                        "-t 4 -vf scale=64:48 -c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p",
                                        false};
        video = SamplePath(sample);
        m.SetCell(9, 0, video);
        SetMatchRow(m, 1, "Otro", "Rival");
        // These cells feed later expectations: 14 is the organisation shown in the set-up window,
        // 38 the country code of team A, and 41 the name and description of variable group 0,
        // parted by the semicolon.
        m.SetCell(14, 0, "Club Sur");
        m.SetCell(38, 0, "esp");
        m.SetCell(41, 0, "Ataque;$Jugadas$");
        // Each line-up is a run of nodes closed by "$": first the team, then its players, whose
        // text begins with a bracketed number. Column 27 is team A with two players and column 28
        // team B with one, which gives the child counts the tree test relies on.
        m.SetCell(27, 0, "Atletico Sur;0;0;0;1;1;$[1] Jugador 1;1;1;0;152;154;$[7] Jugador 12;2;1;1;152;154;$");
        m.SetCell(28, 0, "Rival Norte;0;0;0;2;2;$[1] Jugador 1;1;1;0;152;155;$");
        m.SetCurrentRow(0);
        ResetMatchSheet(Form_Datos->HG_ActaDigital, m);
        // The record holds the call-ups the set-up window rebuilds, written
        // as a save writes it: the one kind the call-ups are read from.
        {
            // The file is built from a separate store holding only a copy of row 0, plus an empty
            // event grid, so the shared tables are not touched by the writing. The outcome is kept
            // in saved so that a test depending on the record can assert it.
            TableStore store;
            store.HG_ListaMultiPartidos.SetRow(0, m.Row(0));
            TextTable events;
            ResetEventGrid(events);
            saved = WriteAnalysisRecord(
                BuildAnalysisFileText(store, events, 0, QDateTime(QDate(2026, 9, 12), QTime(20, 0))), record);
        }

        // Five rows exercise the copying: two of match 0, one of match 1, a single gap, then a
        // double gap with one more row of match 0 behind it. Moving any of them changes what the
        // variables test proves.
        TextTable &v = Form_Datos->HyperGrid_Lumo_Variables;
        v.ClearCells();
        v.SetRow(1, VariableRow(1, "Pase", 0, 0));
        v.SetRow(2, VariableRow(2, "Otro partido", 0, 1));
        // row 3 empty: passed over
        v.SetRow(4, VariableRow(3, "Tiro", 0, 0));
        // rows 5 and 6 empty: the end
        v.SetRow(7, VariableRow(4, "Tarde", 0, 0));

        TextTable &p = Form_Datos->HG_Jugadores;
        p.Clear(1);
        const auto player = [&](const QString &name, const QString &team) {
            // The row number doubles as the player's reference, so a reference is unique even
            // where two players share a name.
            const int r = p.AppendRow();
            p.SetCell(TableStore::PlayerRef, r, QString::number(r));
            p.SetCell(TableStore::PlayerName, r, name);
            p.SetCell(TableStore::PlayerTeam, r, team);
        };
        // "Jugador 1" is both a prefix of "Jugador 12" and a name found in two teams, so a link
        // made by partial name or by name alone would land on the wrong row.
        player("Jugador 1", "Atletico Sur");
        player("Jugador 12", "Atletico Sur");
        player("Jugador 1", "Rival Norte");
        player("Jugador 3", "Tercero");

        w = Form_Lumo;
        w->HG_ListaMultiPartidosClick(0);
        // Taken after the match is opened, so whatever opening writes into the rows belongs to the
        // baseline and does not count as a change later.
        snapshot = m.Save();
    }
    // The responder captures this and writes to boxes, so it has to be removed before the members
    // go. The body also runs when a test leaves early through an ASSERT. Form2 is tested because
    // the program may not have started.
    ~OpenMatch()
    {
        SetMessageResponder(nullptr);
        if (Form2)
            Program().IsNewAnalysis = 0;
    }
    // Builds the set-up window and fills it without running it modally. PrepareAnalysisSetup is
    // not handed the window, so the window must exist before the call. The caller owns the result
    // and should declare it after the OpenMatch, so that it is destroyed while the program's forms
    // still exist.
    std::unique_ptr<TFormConfig> Prepared()
    {
        Program().ConfigMode = 3;
        Program().IsNewAnalysis = 0;
        auto setup = std::make_unique<TFormConfig>(Form2);
        w->PrepareAnalysisSetup();
        return setup;
    }

    // Members are destroyed in reverse order: home stands before app so that the folder outlives
    // the program using it.
    TempProgramFolder home;
    Started app;
    TForm_Lumo *w = nullptr;
    QString record, video;
    WriteResult saved;
    QStringList boxes;
    ScriptedDialogs dialogs; // any file dialog is cancelled
    TextTable::Contents snapshot;
};

TEST(LumoSetupBridge, TheEditBranchFillsTheMatchFieldsColoursAndFlags)
{
    OpenMatch f;
    ASSERT_TRUE(f.app.ok);
    auto setup = f.Prepared();
    EXPECT_EQ(f.w->CurrentAnalysisName, "[2026-09-12] Sur-Norte.lumos");
    EXPECT_EQ(setup->EditNombreArchivo->text(), f.w->CurrentAnalysisName);
    // A field with text: label shown, editor hidden; an empty one: editor open and empty.
    const struct {
        QWidget *editor;
        QLabel *label;
        const char *text;
    } fields[] = {
        {setup->EditFechaComp, setup->Label_Fecha, "12/09/2026"},
        {setup->EditCompeticion, setup->Label_Competicion, "Liga"},
        {setup->EditOrganizacion, setup->Label_TextoOrganizacion, "Club Sur"},
        {setup->NomCorto_EA, setup->Label_NombreCorto_EA, "ATL"},
        {setup->EditAutor, setup->Label_TextAutor, ""},
        {setup->EditLugarComp, setup->Label_Lugar, ""},
    };
    for (const auto &field : fields) {
        EXPECT_EQ(field.label->text(), QString::fromUtf8(field.text)) << field.label->objectName().toStdString();
        // isHidden reports a widget's own hide state. isVisible would be false for all of them
        // here, since the set-up window itself is never shown.
        EXPECT_EQ(field.editor->isHidden(), !QString::fromUtf8(field.text).isEmpty())
            << field.editor->objectName().toStdString();
    }
    EXPECT_TRUE(setup->FCB_ConfigELocal->isHidden());
    EXPECT_EQ(setup->Label_EquipoLocal->text(), "Atletico Sur");
    EXPECT_EQ(setup->Label_MarcadorArchivo->text(), "2-1");
    // Empty colour cells: A green, B blue.
    EXPECT_EQ(setup->Color_EA->property("Color").value<QColor>(), QColor(0x00, 0xCE, 0x00));
    EXPECT_EQ(setup->Color_EB->property("Color").value<QColor>(), QColor(Qt::blue));
    // A lower-case code finds its country; no code: picture 0, no hints.
    QStringList countries;
    // The list is built from the combo box itself, so the index found can be used to look the
    // country's name up in the same list.
    for (int i = 0; i < Form2->ComboBox_BanderaPais->count(); ++i)
        countries << Form2->ComboBox_BanderaPais->itemText(i);
    const int spain = CountryIndexOf(countries, "ESP");
    // A result of 0 or below would mean no country, and a negative one would make the
    // countries[spain] lookup below invalid, so the test stops here.
    ASSERT_GT(spain, 0);
    EXPECT_EQ(setup->Image_Bandera_EA->toolTip(), CountryNameOf(countries[spain]));
    EXPECT_EQ(setup->Panel2_EquipoLocal->toolTip(), "ESP");
    EXPECT_EQ(setup->Image_Bandera_EB->toolTip(), "");
    EXPECT_EQ(setup->Panel2_EquipoVisitante->toolTip(), "");
    // The references.
    EXPECT_EQ(setup->PeriodMarks[2], f.w->PeriodFrames[2]);
    // Without this, two unset marks would pass the comparison above as equal zeros.
    EXPECT_GT(setup->PeriodMarks[2], 0);
}

TEST(LumoSetupBridge, TheSetUpPlayerShowsTheAnalysisVideoOnItsFrameWithItsPictureAndSound)
{
    OpenMatch f;
    ASSERT_TRUE(f.app.ok);
    const QString video = f.video;
    TVideoEngine *player = f.w->CurrentPlayer;
    ASSERT_NE(player, nullptr);
    player->SetPlayerFileName(video);
    ASSERT_TRUE(player->OpenPlayer());
    // The sample lasts 4 seconds at 25 frames a second, about 100 frames, so frame 30 lies well
    // inside it, at 1.2 seconds. Position, picture and sound must be set before Prepared, which
    // carries them over to the preview.
    player->SetPlayerFramePosition(30);
    player->Player()->SetBrightness(60);
    player->Player()->SetContrast(-30);
    player->SetAudioVolume(30000);
    f.w->PlayerMuted = true;

    auto setup = f.Prepared();
    TVideoEngine *preview = setup->VG_ConfigVideo;
    EXPECT_EQ(preview->PlayerFileName(), video);
    EXPECT_EQ(preview->PlayerState(), ps_Paused);
    EXPECT_EQ(preview->PlayerFramePosition(), 30);
    EXPECT_EQ(preview->Player()->Brightness(), 60);
    EXPECT_EQ(preview->Player()->Contrast(), -30);
    // The same picture: the same decoded frame.
    ASSERT_TRUE(WaitFor([&] {
        return player->Player()->ShownFrameNumber() == 30 && preview->Player()->ShownFrameNumber() == 30;
    }));
    EXPECT_FALSE(preview->Player()->CurrentFrameMd5().isEmpty());
    EXPECT_EQ(preview->Player()->CurrentFrameMd5(), player->Player()->CurrentFrameMd5());
    EXPECT_EQ(preview->AudioVolume(), 30000);
    EXPECT_TRUE(preview->MuteAudioRendering());
    EXPECT_TRUE(setup->BtnMute->isChecked());
    EXPECT_EQ(setup->PositionTrackBar_Brillo->toolTip(), "60");
    EXPECT_EQ(setup->LabelNFrames->text(), QString::number(player->PlayerFrameCount()));
    EXPECT_EQ(setup->LabelEntrelazado->text(), "No");

    // A path wider than its label: cut, the whole path as hint.
    setup->Edit_PathVideo->resize(60, setup->Edit_PathVideo->height());
    f.w->PrepareAnalysisSetup();
    EXPECT_EQ(setup->Edit_PathVideo->toolTip(), video);
    EXPECT_TRUE(setup->Edit_PathVideo->text().endsWith(QFileInfo(video).fileName()));
    EXPECT_LT(setup->Edit_PathVideo->text().size(), video.size());

    // A video that does not open: the player closed, its facts empty, the rest filled.
    player->ClosePlayer();
    player->SetPlayerFileName(f.home.Path() + "missing.mp4");
    f.w->PrepareAnalysisSetup();
    EXPECT_EQ(preview->PlayerState(), ps_Closed);
    EXPECT_EQ(setup->LabelNFrames->text(), "");
    EXPECT_EQ(setup->Label_EquipoLocal->text(), "Atletico Sur");
    f.w->PlayerMuted = false;
}

TEST(LumoSetupBridge, PlayerNodesLinkOnlyTheRowOfTheirOwnNameAndTeam)
{
    // The table starts with one row, so the first player appended gets row 1, as the numbers
    // beside the calls show.
    TextTable players(15, 1);
    const auto add = [&](const QString &name, const QString &team) {
        const int r = players.AppendRow();
        players.SetCell(TableStore::PlayerName, r, name);
        players.SetCell(TableStore::PlayerTeam, r, team);
    };
    add("Jugador 1", "A");  // 1
    add("Jugador 12", "A"); // 2
    add("Jugador 1", "B");  // 3
    add("Jugador 12", "A"); // 4: the last one wins
    // The bracketed number is dropped and the rest must equal the whole name within the given
    // team. "[3] Jugador" gives -1 although it begins both names, and "[9] " gives -1 because no
    // name is left.
    const struct {
        const char *node;
        const char *team;
        int row;
    } cases[] = {
        {"[7] Jugador 12", "A", 4}, {"[1] Jugador 1", "A", 1}, {"[1] Jugador 1", "B", 3},
        {"Jugador 1", "A", 1},      {"[7] Jugador 12", "B", -1}, {"[3] Jugador", "A", -1},
        {"[9] ", "A", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LinkedPlayerRow(c.node, c.team, players), c.row) << c.node << " / " << c.team;

    // In the set-up window: "[7] Jugador 12" keeps to its row, "[1] Jugador 1" of each team to its own.
    OpenMatch f;
    ASSERT_TRUE(f.app.ok);
    ASSERT_TRUE(f.saved) << f.saved.error.toStdString();
    auto setup = f.Prepared();
    const TextTable &linked = setup->HG_Jug_EquiposConfig;
    const auto rowOf = [&](QTreeWidget *tree, int child) {
        // A player node carries, in its item data, its row in the set-up window's own player
        // table. That is why the rows are looked up in HG_Jug_EquiposConfig and not in the shared
        // table.
        return tree->topLevelItem(0)->child(child)->data(0, ItemDataRole).toInt();
    };
    ASSERT_EQ(setup->TreeView_EquipoA->topLevelItem(0)->childCount(), 2);
    const int one = rowOf(setup->TreeView_EquipoA, 0), twelve = rowOf(setup->TreeView_EquipoA, 1);
    EXPECT_EQ(linked.Cell(TableStore::PlayerName, one), "Jugador 1");
    EXPECT_EQ(linked.Cell(TableStore::PlayerName, twelve), "Jugador 12");
    const int rival = rowOf(setup->TreeView_EquipoB, 0);
    EXPECT_EQ(linked.Cell(TableStore::PlayerTeam, rival), "Rival Norte");
    for (int r = 0; r < linked.RowCount(); ++r)
        EXPECT_NE(linked.Cell(TableStore::PlayerTeam, r), "Tercero") << "only the two teams' players";
}

TEST(LumoSetupBridge, TheVariablesOfTheMatchAreCopiedUpToTwoEmptyRows)
{
    OpenMatch f;
    ASSERT_TRUE(f.app.ok);
    SetTag(f.w->PanelVariables, 0);
    auto setup = f.Prepared();
    EXPECT_EQ(setup->FCB_File_Var->currentText(), "Temp");
    // The source rows are closed up as they are copied: row 1 goes to 1, row 2 belongs to match 1,
    // row 3 is a single gap, and row 4 goes to 2. Rows 5 and 6 stop the walk, so "Tarde" in row 7
    // is never reached.
    const TextTable &v = setup->HyperGrid_Variables;
    EXPECT_EQ(v.Cell(2, 1), "Pase");
    EXPECT_EQ(v.Cell(2, 2), "Tiro") << "one empty row is passed over, another match's row skipped";
    EXPECT_EQ(v.Cell(0, 3), "") << "two empty rows end the walk";
    EXPECT_EQ(setup->GroupName(0), "Ataque");
    EXPECT_EQ(setup->GroupDescription(0), "$Jugadas$");
    const RichTreeModel *g1 = setup->GroupTree(0)->Items();
    ASSERT_EQ(g1->Count(), f.w->TreeViewVariables_G1->Items()->Count());
    ASSERT_GT(g1->Count(), 0);
    EXPECT_TRUE(g1->TopLevel(0)->Bold());
    EXPECT_EQ(g1->TopLevel(0)->ImageIndex(), g1->TopLevel(0)->SelectedIndex());
}

TEST(LumoSetupBridge, TheSetUpButtonOpensThePageOfTheWorkAreaAndFreesTheWindowWhateverTheAnswer)
{
    OpenMatch f;
    ASSERT_TRUE(f.app.ok);
    struct Seen {
        // The starting values differ from every value expected below, so a window that was never
        // seen cannot pass as a right answer.
        int page = 0, group = -1, side = -1;
    };
    // Presses the set-up button for a work area and variable group, answers the window, and
    // returns what it showed. The click does not return until the window closes, so the answer has
    // to come from a timer running inside the modal loop.
    const auto run = [&](int area, int group, bool accept) {
        Seen seen;
        f.w->WorkArea = area;
        SetTag(f.w->PanelVariables, group);
        // Answered once the set-up window runs modally, whatever nested loops ran before.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto *setup = qobject_cast<TFormConfig *>(QApplication::activeModalWidget());
            // With no modal window yet, or one of another type, the cast gives null and the next
            // tick tries again 10 ms later.
            if (!setup)
                return;
            closer.stop();
            // Copied before the window is answered, because the window no longer exists once
            // Btn_ConfigClick returns.
            seen.page = setup->WizardPage;
            seen.group = setup->CurrentGroup();
            seen.side = TagOf(setup->Panel_Equipo_No);
            if (accept)
                setup->accept();
            else
                setup->reject();
        });
        closer.start(10);
        f.w->Btn_ConfigClick();
        EXPECT_EQ(FormConfig, nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        return seen;
    };
    const Seen variables = run(2, 3, false);
    EXPECT_EQ(variables.page, 5);
    EXPECT_EQ(variables.group, 3);
    EXPECT_EQ(Program().ConfigMode, 3);
    EXPECT_EQ(Form_Datos->HG_ListaMultiPartidos.Save().rows, f.snapshot.rows) << "cancel keeps the match rows";

    // The selection has to be made before the button is pressed, since the side shown on the teams
    // page is taken from it.
    f.w->TreeView_Equipo2->SetSelected(f.w->TreeView_Equipo2->Items()->GetFirstNode());
    const Seen teams = run(1, 0, false);
    EXPECT_EQ(teams.page, 4);
    EXPECT_EQ(teams.side, 1) << "team B had the selection";
    // The result is dropped on purpose: the checks inside run, that the window is freed and the
    // wait cursor gone, are what the accepted case is for.
    run(0, 0, true);
}
} // namespace
