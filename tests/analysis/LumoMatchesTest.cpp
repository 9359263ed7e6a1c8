// Open matches in the analysis window on real videos (25 and 50 frames per
// second): switching matches, what the current match shows, the team and
// variable trees, score and cards up to a match-sheet row, relocating a moved
// video, and the crest, logo and colour imports.
#include "AnalysisFixture.h"
#include "TwoMatchesFixture.h"
#include "TestSupport.h"
#include "platform/VideoSamples.h"

#include "analysis/LumoEventGrid.h"
#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "platform/ClickLabel.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "shell/Calend.h"
#include "teams/TeamSeasonText.h"
#include "teams/Unit_DATOS.h"
#include "widgets/WindowParts.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QTableView>
#include <QToolButton>
#include <QLockFile>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

#include <cmath>

namespace {

QString Css(const QWidget *w)
{
    // Lower-cased so that the checks do not depend on how the sheet spells property names or hex
    // digits.
    return w->styleSheet().toLower();
}
} // namespace

TEST(LumoMatches, SwitchingShowsTheOtherMatchWithItsOwnPlayer)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    // With sound on, the mute state of the two players shows which one is current: the current one
    // plays, the other is silenced.
    w->PlayerMuted = false;
    w->HG_ListaMultiPartidosClick(0);
    EXPECT_EQ(w->CurrentPlayer, w->VG_Partido0);
    EXPECT_FALSE(w->VG_Partido0->MuteAudioRendering());
    EXPECT_TRUE(t.Player(1)->MuteAudioRendering());
    // State 6 marks the root of the current match and 5 the other one; the two values swap after
    // the switch below.
    EXPECT_EQ(t.RootStates(), (QVector<int>{6, 5}));
    EXPECT_EQ(w->PanelJugador1_TenisP->text(), "Atletico Sur ");
    EXPECT_EQ(w->PanelJugador2_TenisP->text(), " Rival Norte");
    EXPECT_EQ(w->PanelJ1_Puntos_P->text(), "3");
    EXPECT_EQ(w->PanelJ2_Puntos_P->text(), "1");
    EXPECT_EQ(w->TeamColors[0], QColor(Qt::red));
    EXPECT_EQ(w->Panel_EA_Corto->text(), "ATS");
    // Light colours get black clock-badge text, dark ones white.
    EXPECT_TRUE(Css(w->EB_CronoG).contains("color:#000000"));
    EXPECT_TRUE(Css(w->EA_CronoG).contains("color:#ffffff"));
    EXPECT_DOUBLE_EQ(w->VideoFrameRate, 25);
    EXPECT_EQ(w->PeriodFrames[4], 100);
    EXPECT_EQ(w->Btn_VerActaDigital->isCheckable(), true);

    // Choosing match 1's root in the event tree makes it current.
    w->TreeView_Eventos->SetSelected(w->TreeView_Eventos->Items()->TopLevel(1));
    // Selecting the root is enough: no click handler is called here, and the grid, player, mute
    // state and root pictures still follow.
    EXPECT_EQ(t.Matches().CurrentRow(), 1);
    EXPECT_EQ(w->CurrentPlayer, t.Player(1));
    EXPECT_FALSE(t.Player(1)->MuteAudioRendering());
    EXPECT_TRUE(w->VG_Partido0->MuteAudioRendering());
    EXPECT_EQ(t.RootStates(), (QVector<int>{5, 6}));
    // The current analysis's file name is kept in a slot of the language table, so switching
    // matches has to rewrite that slot.
    EXPECT_EQ(LangText[LangTextArray::kCurrentAnalysisName], "Partido2.lumos");
    EXPECT_TRUE(QFileInfo(t.place.Folder() + "Match_DataBase/Partido2").isDir());
    // The player's storage folder moves with the match. Comparing QDir objects rather than strings
    // lets a trailing slash pass.
    EXPECT_EQ(QDir(t.Player(1)->StoragePath()), QDir(t.place.Folder() + "Match_DataBase/Partido2"));
    EXPECT_DOUBLE_EQ(w->VideoFrameRate, 50);
    // Frame 200 at 50 fps is the same moment as frame 100 at 25 fps: 100 * 50 / 25 = 200.
    EXPECT_EQ(w->PeriodFrames[4], 200);   // references taken at 25 fps
    EXPECT_EQ(w->TeamColors[0], QColor(Qt::green));
    // Index 0 and 1 are the sides of the current match, not fixed teams: ATS was first in match 0
    // and is second here, so its colour and score change places too.
    EXPECT_EQ(w->TeamShortNames[1], "ATS");
    EXPECT_EQ(w->PanelJ2_Puntos_P->text(), "2");
    EXPECT_EQ(w->TreeView_Equipo1->Items()->GetFirstNode()->Text(), "Norte");
    // Standing at its first frame, the video goes to the first half's start.
    EXPECT_EQ(t.Player(1)->PlayerFramePosition(), 2);

    // A switch asked for during a save changes nothing.
    w->SavingAnalysis = true;
    w->HG_ListaMultiPartidosClick(0);
    // The click is dropped, not held back: clearing the flag afterwards does not bring the switch
    // about.
    w->SavingAnalysis = false;
    EXPECT_EQ(t.Matches().CurrentRow(), 1);
    EXPECT_EQ(w->CurrentPlayer, t.Player(1));
}

TEST(LumoMatches, TreesScoreAndCardsUpToTheCurrentSheetRow)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    // A program-wide option, switched on before the match is chosen and put back to 0 at the end
    // so that it does not reach other tests.
    Program().ShowHotKeysOption = 1;
    w->HG_ListaMultiPartidosClick(0);

    const RichTreeNode *rootA = w->TreeView_Equipo1->Items()->GetFirstNode();
    ASSERT_NE(rootA, nullptr);
    EXPECT_TRUE(rootA->Bold());
    EXPECT_TRUE(w->TreeView_Equipo1->IsExpanded(rootA));
    EXPECT_EQ(rootA->ImageIndex(), 10);
    // The roots of both teams share a picture, but the selected index tells the sides apart: 1 for
    // the first team, 2 for the second.
    EXPECT_EQ(rootA->SelectedIndex(), 1);
    EXPECT_EQ(w->TreeView_Equipo2->Items()->GetFirstNode()->SelectedIndex(), 2);
    ASSERT_EQ(rootA->Count(), 2);
    EXPECT_EQ(rootA->Item(1)->ImageIndex(), 152);   // empty picture fields take the defaults
    EXPECT_EQ(rootA->Item(1)->SelectedIndex(), 154);

    // Variables: a hot key shows its Ref as the state image; hints by group.
    const RichTreeNode *attack = w->TreeViewVariables_G1->Items()->GetFirstNode();
    ASSERT_NE(attack, nullptr);
    EXPECT_TRUE(attack->Bold());
    EXPECT_TRUE(w->TreeViewVariables_G1->IsExpanded(attack));
    // A group has no hot key, and -1 stands for no state image. Its variable shows 2, the same
    // number the node carries as data.
    EXPECT_EQ(attack->StateIndex(), -1);
    ASSERT_EQ(attack->Count(), 1);
    EXPECT_EQ(attack->Item(0)->StateIndex(), 2);
    EXPECT_EQ(attack->Item(0)->Data(), 2);
    EXPECT_EQ(w->TreeViewVariables_G1->StateImages(), &Pictures().ImageList_TeclasRapidas);
    EXPECT_EQ(w->BtnVariables_G1->toolTip(), "Ataque");
    EXPECT_EQ(w->TreeViewVariables_G1->toolTip(), "Fases de ataque");
    // The two nodes are the group and its single variable.
    EXPECT_EQ(w->TreeViewVariables_G1->Items()->Count(), 2);   // match 1's variable stays out

    // The sheet: a goal for A, a yellow card for Pedro (B), a red one for Juan (A).
    TextTable &sheet = Form_Datos->HG_ActaDigital;
    // Rows are inserted below this one, so its number stays valid, and the sheet reads in order:
    // goal, yellow card, red card.
    const int kick = sheet.FindRow(0, "0");
    sheet.InsertRow(kick + 1);
    sheet.SetRow(kick + 1, {"0", "1", "10", "10", "20", "1", "", "113", "113", "ATS"});
    sheet.InsertRow(kick + 2);
    // The 158 is the picture Pedro's node is expected to show later. His name is repeated in
    // column 13, the one for a player of the second team.
    sheet.SetRow(kick + 2, {"0", "2", "20", "20", "30", "", "", "158", "158", "RNO --> [4] Pedro", "", "", "",
                            "[4] Pedro"});
    sheet.InsertRow(kick + 3);
    // This row concerns [1] Luis of the first team, whose name goes in column 12 rather than 13;
    // 162 returns as his node's picture.
    sheet.SetRow(kick + 3, {"0", "3", "30", "30", "40", "", "", "162", "162", "ATS --> [1] Luis", "", "",
                            "[1] Luis"});

    // The score and line-ups up to the sheet's current row, as an entry or a
    // frame moved to leaves it.
    const auto upTo = [&](int row) {
        // ShowScoreAndLineups works from the sheet's current row, so the row has to be set before
        // the call.
        sheet.SetCurrentRow(row);
        w->ShowScoreAndLineups(0);
    };
    upTo(kick);
    // The score is counted from the sheet rows reached so far. The goal stands one row further
    // down, so it is still 0 here and becomes 1 once the row is passed.
    EXPECT_EQ(w->PanelJ1_Puntos_P->text(), "0");
    upTo(kick + 2);
    EXPECT_EQ(w->PanelJ1_Puntos_P->text(), "1");
    const RichTreeNode *pedro = w->TreeView_Equipo2->Items()->GetFirstNode()->Item(0);
    EXPECT_EQ(pedro->Text(), "[4] Pedro");
    // A yellow card changes the pictures and leaves the player at his place in the line-up.
    EXPECT_EQ(pedro->ImageIndex(), 158);
    EXPECT_EQ(pedro->SelectedIndex(), 161);
    EXPECT_EQ(w->TreeView_Equipo1->Items()->GetFirstNode()->Item(0)->Text(), "[1] Luis");   // not yet sent off

    upTo(kick + 3);
    // Looked up anew instead of using rootA, since showing the line-ups may have rebuilt the tree.
    // The red card moves Luis from first place to behind Juan.
    const RichTreeNode *a = w->TreeView_Equipo1->Items()->GetFirstNode();
    EXPECT_EQ(a->Item(0)->Text(), "[9] Juan");
    EXPECT_EQ(a->Item(1)->Text(), "[1] Luis");
    EXPECT_EQ(a->Item(1)->ImageIndex(), 162);
    EXPECT_EQ(a->Item(1)->SelectedIndex(), 164);
    Program().ShowHotKeysOption = 0;
}

TEST(LumoMatches, AMovedVideoIsChosenAgainOpenedAndMarkedForSaving)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    // The real path is kept so that the scripted dialog can hand it back later.
    const QString sample = t.Matches().Cell(9, 0);
    t.Matches().SetCell(9, 0, "/nowhere/partido.mp4");
    // The video is already open from the fixture. Closing it makes the next click load the file
    // again and so meet the missing path.
    w->VG_Partido0->ClosePlayer();

    {
        // Cancelled: nothing changes.
        ScriptedMessages boxes;
        // No answer is scripted, which the dialog returns as a cancel.
        ScriptedDialogs dialogs;
        w->HG_ListaMultiPartidosClick(0);
        ASSERT_EQ(boxes.asked.size(), 1);
        // The box names the file alone, without the folder that no longer exists.
        EXPECT_EQ(boxes.asked[0].text, LangText[1021] + " " + LangText[1022] + "partido.mp4).");
        EXPECT_EQ(boxes.asked[0].title, LangText[1120]);
        ASSERT_EQ(dialogs.asked.size(), 1);
        EXPECT_EQ(dialogs.asked[0].title, LangText[2014]);
        // The dialog starts in the team-season's video folder, not at the lost path, and offers no
        // file name.
        EXPECT_EQ(QDir(dialogs.asked[0].initialDir), QDir(t.place.Folder() + "Video_DataBase"));
        EXPECT_TRUE(dialogs.asked[0].fileName.isEmpty());
        EXPECT_EQ(t.Matches().Cell(9, 0), "/nowhere/partido.mp4");
        EXPECT_TRUE(t.Matches().Cell(40, 0).isEmpty());
    }
    // Fresh recorders: those of the cancelled attempt ended with their block, so the two attempts
    // do not mix.
    ScriptedMessages boxes;
    ScriptedDialogs dialogs;
    dialogs.answers << ScriptedDialogs::File(sample);
    w->HG_ListaMultiPartidosClick(0);
    EXPECT_EQ(t.Matches().Cell(9, 0), sample);
    // The new path is a change to the match, so its unsaved flag is set; it stayed empty after the
    // cancel.
    EXPECT_EQ(t.Matches().Cell(40, 0), "1");
    EXPECT_EQ(w->VG_Partido0->PlayerFileName(), sample);
    EXPECT_GT(w->VG_Partido0->PlayerFrameCount(), 0);
    EXPECT_EQ(w->VG_Partido0->PlayerFramePosition(), 1);   // the first half's start
}

namespace {
// Writes a one-colour bitmap, making its folder first, and returns the path so that a call can
// stand inside a scripted answer. Checking a single pixel is then enough to tell which picture a
// file holds.
QString Picture(const QString &path, Qt::GlobalColor colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "BMP");
    return path;
}
} // namespace

TEST(LumoMatches, CrestsLandInTheTeamsFolderAndItsRivalFile)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    w->HG_ListaMultiPartidosClick(0);
    TextTable &teams = Form_Datos->HG_Equipos;
    // Row 2 has to name the rival and count as loaded, so that the crest can be recorded in the
    // teams table as well as in the match.
    teams.SetCell(TableStore::TeamName, 2, "Rival Norte");
    teams.SetCell(TableStore::TeamLoaded, 2, "SI");
    const QString folder = t.place.RivalFolder("Rival Norte");
    ScriptedMessages boxes;
    ScriptedDialogs dialogs;

    // A picture from elsewhere is copied over an older one of that name.
    Picture(folder + "escudo.bmp", Qt::blue);
    // Both files are called escudo.bmp: blue already in the team's folder, red coming from
    // outside. A red pixel at the target proves that the copy replaced the old file.
    dialogs.answers << ScriptedDialogs::File(Picture(t.home.File("fuera/escudo.bmp"), Qt::red));
    w->Image_Escudo_EB->clicked();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, DialogKind::OpenPicture);
    EXPECT_EQ(QDir(dialogs.asked[0].initialDir), QDir(folder));
    // Both sides are cleaned because paths joined from parts can differ in slashes and still name
    // the same file. Column 37 holds the second team's crest, column 36 the first team's.
    EXPECT_EQ(QDir::cleanPath(t.Matches().Cell(37, 0)), QDir::cleanPath(folder + "escudo.bmp"));
    EXPECT_EQ(QImage(folder + "escudo.bmp").pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(t.Matches().Cell(40, 0), "1");
    EXPECT_EQ(teams.Cell(TableStore::TeamCrest, 2), t.Matches().Cell(37, 0));
    // Choosing the crest also writes the rival's own file at once, which is why the row's modified
    // flag is empty again.
    EXPECT_TRUE(QFileInfo(t.place.RivalFilePath("Rival Norte")).isFile());
    EXPECT_TRUE(teams.Cell(TableStore::TeamModified, 2).isEmpty());   // written
    EXPECT_FALSE(w->Image_Escudo_EB->pixmap().isNull());
    EXPECT_TRUE(boxes.asked.isEmpty());

    // The same file again, from inside the folder: recorded without a copy,
    // and the dialog starts where the crest lies.
    dialogs.answers << ScriptedDialogs::File(folder + "escudo.bmp");
    // Source and target are one file here, so a copy that first removed the target would destroy
    // the picture.
    w->Image_Escudo_EB->clicked();
    EXPECT_EQ(QDir(dialogs.asked[1].initialDir), QDir(folder));
    EXPECT_EQ(QDir::cleanPath(t.Matches().Cell(37, 0)), QDir::cleanPath(folder + "escudo.bmp"));
    EXPECT_TRUE(boxes.asked.isEmpty());

    // A team without a row in the teams table: the match row only.
    t.Matches().SetCell(1, 0, "Desconocido");
    // The outside picture written earlier is still in place, so only the team differs from the
    // first case.
    dialogs.answers << ScriptedDialogs::File(t.home.File("fuera/escudo.bmp"));
    w->Image_Escudo_EA->clicked();
    EXPECT_EQ(QDir::cleanPath(t.Matches().Cell(36, 0)),
              QDir::cleanPath(t.place.RivalFolder("Desconocido") + "escudo.bmp"));
    // With no row in the teams table there is nothing to write a rival file from, though the
    // picture still lands in a folder of that name.
    EXPECT_FALSE(QFileInfo(t.place.RivalFilePath("Desconocido")).exists());

    // A picture that cannot be read: box 1049, nothing recorded.
    t.Matches().SetCell(1, 0, "Atletico Sur");
    // The cell still holds the crest recorded for the unknown team, so the check compares with
    // this value and not with an empty one.
    const QString before = t.Matches().Cell(36, 0);
    dialogs.answers << ScriptedDialogs::File(t.home.File("fuera/no_existe.bmp"));
    w->Image_Escudo_EA->clicked();
    // This recorder has run since the start of the test, so a count of 1 also confirms that the
    // earlier choices raised no box.
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[1049]);
    EXPECT_EQ(boxes.asked[0].title, LangText[1004]);
    EXPECT_EQ(t.Matches().Cell(36, 0), before);
}

TEST(LumoMatches, LogoAndColourOfTheCompetition)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    TextTable &competitions = Form_Datos->HG_Competiciones;
    // The columns used are name, colour and logo path, in 1, 2 and 3. Tag is the table's change
    // flag, cleared here so that a later 1 means a change.
    competitions.SetRow(1, {"0", "Liga", "clRed", ""});
    competitions.Tag = 0;
    t.Matches().SetCell(5, 0, "");
    w->HG_ListaMultiPartidosClick(0);
    ScriptedDialogs dialogs;
    {
        // No competition: asked first; cancelled, nothing else happens.
        ScriptedMessages boxes(QMessageBox::Cancel);
        // The box is answered with Cancel, so the logo dialog must not open.
        w->Image_InfoRap_Logo->clicked();
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].title, LangText[1004]);
        EXPECT_TRUE(dialogs.asked.isEmpty());
    }

    t.Matches().SetCell(5, 0, "Liga");
    // The cell was written directly, so the match is chosen again for the window to read its
    // competition.
    w->HG_ListaMultiPartidosClick(0);
    EXPECT_EQ(w->Panel_TipoCompetic->toolTip(), "Liga");
    // The colour dialog cancelled changes nothing.
    w->Panel_TipoCompetic->clicked();
    ASSERT_EQ(dialogs.asked.size(), 1);
    // The dialog opens on the colour already stored: the text clRed is turned into a real colour
    // first.
    EXPECT_EQ(dialogs.asked[0].color, QColor(Qt::red));
    EXPECT_EQ(competitions.Cell(2, 1), "clRed");
    EXPECT_EQ(competitions.Tag, 0);
    dialogs.answers << ScriptedDialogs::Colour(QColor(0, 0, 255));
    w->Panel_TipoCompetic->clicked();
    // A colour with a known name is stored by that name: (0, 0, 255) comes back as clBlue.
    EXPECT_EQ(competitions.Cell(2, 1), "clBlue");

    // A logo is copied into the team-season folder and recorded.
    dialogs.answers << ScriptedDialogs::File(Picture(t.home.File("fuera/logo.bmp"), Qt::green));
    w->Image_InfoRap_Logo->clicked();
    EXPECT_EQ(QDir::cleanPath(competitions.Cell(3, 1)), QDir::cleanPath(t.place.Folder() + "logo.bmp"));
    EXPECT_TRUE(QFileInfo(t.place.Folder() + "logo.bmp").isFile());
    EXPECT_EQ(competitions.Tag, 1);
}

// ---------------------------------------------------------------- choosing and editing events

namespace {
// Match 0 with a variable event from frame 35 to 85 (tagged at 60) and a
// plain event at 20; returns the keys of both.
std::pair<qint64, qint64> TwoEvents(TForm_Lumo *w)
{
    w->HG_ListaMultiPartidosClick(0);
    w->VG_Partido0->SetPlayerFramePosition(60);
    w->EventSubjectText = "ATS --> [9] Juan";
    w->EventDescriptionText = "Pase";
    // The last two numbers are the node's pictures: 40 while the sequence is not adjusted, 41 once
    // it is. The plain event's 12 and 11 form the same kind of pair.
    w->InsertEvent(PlainEvent, 2, 60, 1, 1, 40, 41);
    const qint64 variable = w->TreeView_Eventos->Selected()->Data();
    w->InsertEvent(PlainEvent, 1, 20, 0, 0, 12, 11);
    return {variable, w->TreeView_Eventos->Selected()->Data()};
}

// The two events above, the window shown and in front: the keyboard is its.
std::pair<qint64, qint64> TwoEventsInFront(TForm_Lumo *w)
{
    const std::pair<qint64, qint64> events = TwoEvents(w);
    w->resize(1200, 800);
    w->show();
    w->activateWindow();
    // Keyboard focus needs an active window, and the window system grants that with a delay. This
    // is EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return events;
}

// Stands for a click on a tree node: the selection first, then the mouse handler, which works on
// the selected node. Calling the handler directly spares the test any pixel positions.
RichTreeNode *Choose(TForm_Lumo *w, RichTreeNode *node)
{
    w->TreeView_Eventos->SetSelected(node);
    w->TreeView_EventosMouseDown(Qt::LeftButton);
    return node;
}
} // namespace

TEST(LumoEventEditing, ChoosingAnEventOrAMatchTakesTheVideoThere)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    const auto [variable, plain] = TwoEvents(w);
    RichTreeModel *items = w->TreeView_Eventos->Items();
    // Parked outside the event, so that arriving at frame 35 is a real move.
    w->VG_Partido0->SetPlayerFramePosition(10);
    Choose(w, items->FindByData(variable, 1));
    EXPECT_EQ(w->VG_Partido0->PlayerFramePosition(), 35);
    EXPECT_EQ(w->CurrentEventStart, 35);
    EXPECT_EQ(w->CurrentEventEnd, 85);
    EXPECT_EQ(w->HyperGrid_Eventos.Cell(EventCol::Key, w->HyperGrid_Eventos.CurrentRow()), QString::number(variable));
    // Frames 35 to 85 are 50 frames, two seconds at 25 fps.
    EXPECT_TRUE(w->Label_PanelDuracion->text().endsWith("00:02"));

    // A match root: that match, no event current, its first half's start.
    Choose(w, items->TopLevel(1));
    EXPECT_EQ(t.Matches().CurrentRow(), 1);
    EXPECT_EQ(w->CurrentPlayer, t.Player(1));
    // No current event is expressed by placing the grid's row at the end of the event list.
    EXPECT_EQ(w->HyperGrid_Eventos.CurrentRow(), EventListEnd(w->HyperGrid_Eventos));
    EXPECT_EQ(t.Player(1)->PlayerFramePosition(), 2);

    // An event of the other match switches the player back.
    Choose(w, items->FindByData(plain, 1));
    // The root just chosen made match 1 current, so this event has to switch match and player
    // before the video can go to its frame.
    EXPECT_EQ(w->CurrentPlayer, w->VG_Partido0);
    EXPECT_EQ(t.Matches().CurrentRow(), 0);
    EXPECT_EQ(w->VG_Partido0->PlayerFramePosition(), 20);
}

TEST(LumoEventEditing, TheMenuOffersWhatTheEventsStateAllows)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    const auto [variable, plain] = TwoEvents(w);
    RichTreeModel *items = w->TreeView_Eventos->Items();
    const int row = FindEventRow(w->HyperGrid_Eventos, variable);
    // Shown: mark adjusted, unmark adjusted, unmark clip, record clip, save
    // for recording, open in recording panel, delete all.
    const struct {
        // Seven flags in the order of the actions in the loop below. For example 1001100 shows
        // mark adjusted, record clip and save for recording, while a queued event (3) shows unmark
        // clip and open in recording panel.
        const char *adjusted;
        const char *shown;
    } cases[] = {{"", "1001100"}, {"1", "1001100"}, {"2", "0101100"}, {"3", "0010010"}, {"4", "0010000"}};
    for (const auto &c : cases) {
        // The state is written straight into the grid. The popup handler works out the menu afresh
        // when it runs, so it has to be called after the cell and the selection are set.
        w->HyperGrid_Eventos.SetCell(EventCol::Adjusted, row, c.adjusted);
        w->TreeView_Eventos->SetSelected(items->FindByData(variable, 1));
        w->PopupMenu_EventosPopup();
        QString shown;
        for (QAction *a : {w->SecuenciaAjustada1, w->SecuenciaNoAjustada2, w->Desmarcar1, w->Grabarclipdevdeo1,
                           w->GuardarParaExportar1, w->AbrirenPaneldeExportacin1, w->BorrartodoslosEventos1})
            shown += a->isVisible() ? u'1' : u'0';
        EXPECT_EQ(shown, QString::fromLatin1(c.shown)) << "Oculto " << c.adjusted;
        // Deleting and multi-labelling are offered whatever the state.
        EXPECT_TRUE(w->EliminarEvento1->isVisible());
        EXPECT_TRUE(w->MultiEtiquetar1->isEnabled());
    }
    // A plain event of no length cannot be recorded as a clip.
    w->HyperGrid_Eventos.SetCell(EventCol::Adjusted, row, "");
    w->TreeView_Eventos->SetSelected(items->FindByData(plain, 1));
    w->PopupMenu_EventosPopup();
    EXPECT_FALSE(w->Grabarclipdevdeo1->isEnabled());
    // A match root: only "delete all".
    w->TreeView_Eventos->SetSelected(items->TopLevel(0));
    w->PopupMenu_EventosPopup();
    EXPECT_TRUE(w->BorrartodoslosEventos1->isVisible());
    EXPECT_FALSE(w->EliminarEvento1->isVisible());
    EXPECT_FALSE(w->CambiarColorTexto1->isVisible());
}

TEST(LumoEventEditing, ColourAndAdjustedMarks)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    const auto [variable, plain] = TwoEvents(w);
    RichTreeModel *items = w->TreeView_Eventos->Items();
    RichTreeNode *node = items->FindByData(variable, 1);
    const int row = FindEventRow(w->HyperGrid_Eventos, variable);
    w->TreeView_Eventos->SetSelected(node);

    w->CambiarColorTexto1Click();
    // The mark is stored as a number, 147 for negative and 148 for neutral, and the node's font
    // colour follows it.
    EXPECT_EQ(w->HyperGrid_Eventos.Cell(EventCol::Mark, row), "147");
    EXPECT_EQ(node->FontColor(), QColor(Qt::red));
    w->PopupMenu_EventosPopup();
    // Once the mark is set, the menu item changes its caption.
    EXPECT_EQ(w->CambiarColorTexto1->text(), LangText[8519]);
    w->CambiarColorTexto2Click();   // neutral replaces negative
    EXPECT_EQ(w->HyperGrid_Eventos.Cell(EventCol::Mark, row), "148");
    w->CambiarColorTexto2Click();   // twice: unmarked
    EXPECT_TRUE(w->HyperGrid_Eventos.Cell(EventCol::Mark, row).isEmpty());
    EXPECT_EQ(node->FontColor(), QColor(Qt::black));

    // Cleared so that the 1 found below comes from the adjusted mark, not from the inserts or
    // colours before it.
    t.Matches().SetCell(40, 0, "");
    w->SecuenciaAjustada1Click();
    // Adjusted is stored as 2 and not adjusted as 1. The state picture shows the same number, and
    // the node's own picture moves between 41 and 40.
    EXPECT_EQ(w->HyperGrid_Eventos.Cell(EventCol::Adjusted, row), "2");
    EXPECT_EQ(node->StateIndex(), 2);
    EXPECT_EQ(node->ImageIndex(), 41);
    EXPECT_EQ(t.Matches().Cell(40, 0), "1");
    w->SecuenciaNoAjustada2Click();
    EXPECT_EQ(w->HyperGrid_Eventos.Cell(EventCol::Adjusted, row), "1");
    EXPECT_EQ(node->StateIndex(), 1);
    EXPECT_EQ(node->ImageIndex(), 40);
    // Live and rebuilt trees agree after the marks.
    const QStringList live = DumpTree(*items);
    // The rebuilt tree comes from the grid alone, so an equal dump shows that the marks reached
    // the grid and not just the nodes. The old node pointer is not used after this.
    w->BuildEventTree(w->TreeView_Eventos);
    EXPECT_EQ(DumpTree(*w->TreeView_Eventos->Items()), live);

    // A child's icon switches, its "Oculto" stays.
    w->VG_Partido0->SetPlayerFramePosition(50);
    // Frame 50 lies within the variable event's 35 to 85, so the new event becomes its child at
    // level 2.
    w->InsertEvent(PlainEvent, 1, 50, 0, 0, 12, 11);
    RichTreeNode *child = w->TreeView_Eventos->Selected();
    ASSERT_EQ(child->Level(), 2);
    const int childRow = FindEventRow(w->HyperGrid_Eventos, child->Data());
    w->SecuenciaAjustada1Click();
    EXPECT_EQ(child->ImageIndex(), 11);
    EXPECT_EQ(child->StateIndex(), -1);
    EXPECT_TRUE(w->HyperGrid_Eventos.Cell(EventCol::Adjusted, childRow).isEmpty());
}

// The record's separators are refused with the reason however they come:
// typed, the key goes; pasted, the whole paste. Line breaks are not typed.
TEST(LumoEventEditing, CommentsKeepNoSeparatorsAndNoLineBreaks)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    // Real key presses follow, so the window must be active and the comment box able to hold the
    // focus.
    const auto [variable, plain] = TwoEventsInFront(w);
    RichTreeModel *items = w->TreeView_Eventos->Items();
    Choose(w, items->FindByData(variable, 1));
    const int row = FindEventRow(w->HyperGrid_Eventos, variable);
    QPlainTextEdit *memo = w->Memo_ComentarioEvento;
    memo->setFocus();
    // The flag is 1 while the comment box has the focus and returns to 0 once the focus goes back
    // to the tree.
    EXPECT_EQ(w->ModalBoxOpen, 1);
    ScriptedMessages boxes;
    // The two separators are dropped one by one, leaving bienhecho. The first paste is refused
    // whole because it contains them, and the second is clean, which gives "bienhecho otra vez".
    QTest::keyClicks(memo, "bien;hecho$");
    QTest::keyClick(memo, Qt::Key_Return);
    QApplication::clipboard()->setText(" otra;vez$");
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);   // pasted
    QApplication::clipboard()->setText(" otra vez");
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    // Lets queued work finish before the text and the boxes are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(memo->toPlainText(), "bienhecho otra vez");
    // The stored comment is wrapped in dollar signs, so a dollar sign inside the text would be
    // confused with its end.
    EXPECT_EQ(w->HyperGrid_Eventos.Cell(EventCol::Comment, row), "$bienhecho otra vez$");
    EXPECT_EQ(memo->blockCount(), 1);
    ASSERT_FALSE(boxes.asked.isEmpty());
    for (const MessageRecord &r : boxes.asked)
        EXPECT_EQ(r.text, LangText[9956].arg("; $"));

    // A match root's comment goes to its match row.
    Choose(w, items->TopLevel(0));
    memo->setFocus();
    // Selecting the whole text makes the typing replace whatever the box shows for the match.
    memo->selectAll();
    QTest::keyClicks(memo, "partido");
    EXPECT_EQ(t.Matches().Cell(15, 0), "$partido$");
    w->TreeView_Eventos->setFocus();
    EXPECT_EQ(w->ModalBoxOpen, 0);
    // Hiding the window with unsaved changes may ask about saving; No is ready as the answer, so
    // the test does not wait for a user.
    ScriptedMessages unsaved(QMessageBox::No);
    w->hide();
}

// Tab moves on from a box whose text is one field of a record, as in the
// one-line boxes: a tab typed there would be stored, and trimmed from the
// box when the record is read again.
TEST(LumoEventEditing, TabMovesOnFromTheCommentAndTheVariableExplanation)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    const auto [variable, plain] = TwoEventsInFront(w);
    Choose(w, w->TreeView_Eventos->Items()->FindByData(variable, 1));
    TextTable &variables = Form_Datos->HyperGrid_Lumo_Variables;
    // The explanation box writes to the current row of the variables table, so row 2 is made
    // current before typing and read back below.
    variables.SetCurrentRow(2);
    // The stored text is read through a function because it is wanted after the typing, not when
    // this list is built.
    const struct {
        QPlainTextEdit *memo;
        std::function<QString()> stored;
    } boxes[] = {
        {w->Memo_ComentarioEvento,
         [&] { return w->HyperGrid_Eventos.Cell(EventCol::Comment, FindEventRow(w->HyperGrid_Eventos, variable)); }},
        {w->Memo_Observac_Variable, [&] { return variables.Cell(9, 2); }},
    };
    // A box in a hidden panel cannot take the focus.
    w->Panel_InfoVariable->show();
    for (const auto &box : boxes) {
        SCOPED_TRACE(box.memo->objectName().toStdString());
        box.memo->setFocus();
        ASSERT_TRUE(box.memo->hasFocus());
        QTest::keyClicks(box.memo, "uno");
        QTest::keyClick(box.memo, Qt::Key_Tab);
        EXPECT_EQ(box.memo->toPlainText(), "uno");
        // The tab left no trace: the record holds the typed word between its dollar signs and
        // nothing more.
        EXPECT_EQ(box.stored(), "$uno$");
        EXPECT_FALSE(box.memo->hasFocus()) << "the focus moved on";
    }
    ScriptedMessages unsaved(QMessageBox::No);
    w->hide();
}

TEST(LumoEventEditing, MultiLabelOpensTheLabelComboAndItsChoiceIsStored)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    const auto [variable, plain] = TwoEvents(w);
    w->resize(1200, 800);
    w->show();
    RichTreeModel *items = w->TreeView_Eventos->Items();
    RichTreeNode *parent = Choose(w, items->FindByData(variable, 1));
    // The label is placed at the player's frame, and 50 lies inside the chosen event.
    w->VG_Partido0->SetPlayerFramePosition(50);
    w->MultiEtiquetar1Click();
    RichTreeNode *label = w->TreeView_Eventos->Selected();
    ASSERT_NE(label, parent);
    EXPECT_EQ(label->Parent(), parent);
    // Until it is named, the label carries a standing text and picture 26; after the choice the
    // picture is 25.
    EXPECT_EQ(label->Text(), LangText[315]);
    EXPECT_EQ(label->ImageIndex(), 26);
    const int row = FindEventRow(w->HyperGrid_Eventos, label->Data());
    EXPECT_EQ(w->HyperGrid_Eventos.Cell(EventCol::Type, row), "6");
    EXPECT_EQ(w->HyperGrid_Eventos.Cell(EventCol::Start, row), "50");
    EXPECT_EQ(w->HyperGrid_Eventos.Cell(EventCol::End, row), "50");
    QComboBox *combo = w->FCB_Autocompletar;
    ASSERT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->currentText(), LangText[315]);
    EXPECT_EQ(w->ModalBoxOpen, 1);
    EXPECT_GE(combo->findText("Pase"), 0);   // the variables are offered

    // Text that is not among the offered variables is accepted too.
    combo->setEditText("Presión alta");
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(w->ModalBoxOpen, 0);
    EXPECT_EQ(label->Text(), "Presión alta");
    EXPECT_EQ(label->ImageIndex(), 25);
    EXPECT_EQ(w->HyperGrid_Eventos.Cell(EventCol::Label, row), "Presión alta");
    // Naming the label also sets its state to 2, as for an adjusted sequence.
    EXPECT_EQ(w->HyperGrid_Eventos.Cell(EventCol::Adjusted, row), "2");
    // A rebuilt tree shows the same label.
    const QStringList live = DumpTree(*items);
    w->BuildEventTree(w->TreeView_Eventos);
    EXPECT_EQ(DumpTree(*w->TreeView_Eventos->Items()), live);

    // Editing the variable event offers its event text without clock and subject.
    parent = items->FindByData(variable, 1);
    // Checked first because the next expectation would prove little if the node's text had no
    // clock and subject in front of the separator.
    ASSERT_TRUE(parent->Text().contains("|||"));
    w->TreeView_Eventos->EditText(parent);
    EXPECT_EQ(combo->currentText(), "Pase");
    // Escape has to close the combo and also end the tree's own editing state.
    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_FALSE(combo->isVisible());
    EXPECT_FALSE(w->TreeView_Eventos->IsEditing());
    ScriptedMessages unsaved(QMessageBox::No);
    w->hide();
}

TEST(LumoEventEditing, AReplayDroppedOnAnEventBecomesItsChild)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    const auto [variable, plain] = TwoEvents(w);
    RichTreeModel *items = w->TreeView_Eventos->Items();
    TextTable &grid = w->HyperGrid_Eventos;
    // Type 3 turns the plain event into a replay. It is written before the event is chosen because
    // choosing is what makes the tree draggable, depending on the type.
    grid.SetCell(EventCol::Type, FindEventRow(grid, plain), "3");
    RichTreeNode *replay = Choose(w, items->FindByData(plain, 1));
    EXPECT_TRUE(w->TreeView_Eventos->dragEnabled());
    RichTreeNode *target = items->FindByData(variable, 1);
    w->TreeView_EventosStartDrag();
    // Neither a match root nor the dragged replay itself is a valid target.
    EXPECT_FALSE(w->TreeView_EventosDragOver(items->TopLevel(0)));
    EXPECT_FALSE(w->TreeView_EventosDragOver(replay));
    ASSERT_TRUE(w->TreeView_EventosDragOver(target));
    t.Matches().SetCell(40, 0, "");
    w->TreeView_EventosDragDrop(target);
    EXPECT_EQ(replay->Parent(), target);
    // Below another event a node has no state picture, hence -1.
    EXPECT_EQ(replay->StateIndex(), -1);
    // The drop moves the selection to the parent, which is no replay, so dragging is switched off
    // again.
    EXPECT_EQ(w->TreeView_Eventos->Selected(), target);
    EXPECT_FALSE(w->TreeView_Eventos->dragEnabled());
    const int row = FindEventRow(grid, plain);
    EXPECT_EQ(grid.Cell(EventCol::Level, row), "1");
    // The parent is recorded by its event number, not by its key.
    EXPECT_EQ(grid.Cell(EventCol::Parent, row), grid.Cell(EventCol::Number, FindEventRow(grid, variable)));
    EXPECT_EQ(grid.CurrentRow(), FindEventRow(grid, variable));
    EXPECT_EQ(t.Matches().Cell(40, 0), "1");
    // Now under its parent, it cannot be dropped there again.
    Choose(w, replay);
    EXPECT_FALSE(w->TreeView_EventosDragOver(target));
}

// ---------------------------------------------------------------- captured frames

namespace {
// Three photo events of match 0 (pictures 160x120, 100x100 and 120x160 in
// its folder) at frames 10, 30 and 50; returns their keys in grid order.
QVector<qint64> ThreePhotos(TwoMatches &t)
{
    TForm_Lumo *w = t.w;
    w->HG_ListaMultiPartidosClick(0);
    // The pictures go beside the match's record; the grid stores the bare file name.
    const QString folder = QFileInfo(t.Record("Partido1")).absolutePath() + "/";
    QDir().mkpath(folder);
    const QSize sizes[3] = {{160, 120}, {100, 100}, {120, 160}};
    QVector<qint64> keys;
    for (int i = 0; i < 3; ++i) {
        QImage picture(sizes[i], QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString name = QStringLiteral("foto%1.jpg").arg(i + 1);
        EXPECT_TRUE(picture.save(folder + name));
        // The frames are 10 + 20 * i, which gives 10, 30 and 50.
        w->InsertEvent(PlainEvent, 1, 10 + 20 * i, 0, 0, 12, 11);
        const qint64 key = w->TreeView_Eventos->Selected()->Data();
        const int row = FindEventRow(w->HyperGrid_Eventos, key);
        w->HyperGrid_Eventos.SetCell(EventCol::Type, row, "4");
        w->HyperGrid_Eventos.SetCell(EventCol::Photo, row, name);
        keys << key;
    }
    // Type and photo were written into the grid after the insert, so the tree is rebuilt for them
    // to take effect; the thumbnails come with it.
    w->BuildEventTree(w->TreeView_Eventos);
    return keys;
}

QWidget *Thumbnail(TForm_Lumo *w, qint64 key)
{
    // Thumbnails are found by an object name made from the event's key; the result is null if the
    // event has none.
    return w->ScrollBoxFotos->findChild<QWidget *>(QStringLiteral("Imagen%1").arg(key));
}
} // namespace

TEST(LumoCapturedFrames, ThumbnailsStackInGridOrderAndAClickChoosesTheirEvent)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    const QVector<qint64> keys = ThreePhotos(t);
    EXPECT_EQ(w->PhotoThumbnailCount, 3);
    // Three pixels are left free on either side of the column.
    const int width = w->ScrollBoxFotos->width() - 6;
    int y = 3;
    const double ratios[3] = {120.0 / 160, 1.0, 160.0 / 120};
    for (int i = 0; i < 3; ++i) {
        QWidget *thumbnail = Thumbnail(w, keys[i]);
        ASSERT_NE(thumbnail, nullptr);
        // The width is fixed and the height follows the picture's shape. With a width of 100, the
        // heights would be 75, 100 and 133, at y 3, 83 and 188.
        const int height = int(std::lround(width * ratios[i]));
        EXPECT_EQ(thumbnail->geometry(), QRect(3, y, width, height)) << i;
        EXPECT_FALSE(thumbnail->isHidden());
        y += height + 5;
    }
    // After the loop y lies one gap of 5 below the last picture; the box ends 4 pixels below it
    // instead. In the example, y is 326 and the height 325.
    EXPECT_EQ(w->ScrollBoxFotos->height(), y - 5 + 4);

    // A click on the second picture chooses its event in grid and tree.
    auto *image = w->ScrollBoxFotos->findChild<QLabel *>(QStringLiteral("Grafico%1").arg(keys[1]));
    ASSERT_NE(image, nullptr);
    // A click is the press and the release together, so both handlers are called in that order.
    w->Grafico00MouseDown(image, Qt::LeftButton);
    w->Grafico00MouseUp(image);
    const int row = FindEventRow(w->HyperGrid_Eventos, keys[1]);
    EXPECT_EQ(w->HyperGrid_Eventos.CurrentRow(), row);
    EXPECT_EQ(w->PhotoEventRow, row);
    QToolButton *photoEdit = EventGridPanel::Of(w)->BtnEditarFoto;
    EXPECT_FALSE(photoEdit->isHidden());
    // The photo-edit button appears level with the duration panel.
    EXPECT_EQ(photoEdit->y(), w->PanelDuracion_J->y());
    EXPECT_EQ(w->TreeView_Eventos->Selected()->Data(), keys[1]);
    EXPECT_EQ(w->CurrentPhotoImage, image);
    EXPECT_FALSE(w->MarcadorEjercicioActivo->isHidden());
    // The marker is a frame around the thumbnail, 3 pixels larger on each side.
    EXPECT_EQ(w->MarcadorEjercicioActivo->geometry(), Thumbnail(w, keys[1])->geometry().adjusted(-3, -3, 3, 3));
    // Choosing the first event in the tree frames its thumbnail instead.
    Choose(w, w->TreeView_Eventos->Items()->FindByData(keys[0], 1));
    EXPECT_EQ(w->MarcadorEjercicioActivo->geometry(), Thumbnail(w, keys[0])->geometry().adjusted(-3, -3, 3, 3));

    // Pausing hides the photo-edit button; a plain event leaves it hidden.
    EXPECT_FALSE(photoEdit->isHidden());
    w->BtnPauseJugadaMouseDown();
    EXPECT_TRUE(photoEdit->isHidden());
    Choose(w, w->TreeView_Eventos->Items()->FindByData(keys[2], 1));
    EXPECT_FALSE(photoEdit->isHidden());
    // At frame 70 this event has no photo, so choosing it has to hide the button that the third
    // photo event just brought up.
    w->InsertEvent(PlainEvent, 1, 70, 0, 0, 12, 11);
    Choose(w, w->TreeView_Eventos->Selected());
    EXPECT_TRUE(photoEdit->isHidden());

    // A second thumbnail for one event is refused.
    w->AddPhotoThumbnail("x.jpg", keys[0], 10, 10);
    // The key already has a thumbnail, so the count stays at three.
    EXPECT_EQ(w->PhotoThumbnailCount, 3);
    EXPECT_EQ(w->CurrentPhotoImage, nullptr);
}

TEST(LumoCapturedFrames, TheColumnScrollsAndThePanelKeepsItsWidthLimits)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    ThreePhotos(t);
    // The events panel's width sets the upper limit for the photo panel: half of 400 is 200, and
    // the width must stay below that.
    w->PanelEventos->resize(400, w->PanelEventos->height());
    w->PanelFramesCapturados->resize(113, 120);   // lower than the column
    ASSERT_GT(w->ScrollBoxFotos->height(), w->ScrollBoxFotos0->height());
    // Held down: upward without end; held up: back and stopping at 1.
    SetTag(w->Timer_Scroll, 6);
    const int top = w->ScrollBoxFotos->y();
    for (int i = 0; i < 30; ++i)
        w->Timer_ScrollTimer();
    // The tag gives the direction. Thirty ticks of 10 pixels move the column up by 300.
    EXPECT_EQ(w->ScrollBoxFotos->y(), top - 300);
    SetTag(w->Timer_Scroll, 5);
    // A hundred ticks are far more than the way back needs, so the column has to be stopped at 1.
    for (int i = 0; i < 100; ++i)
        w->Timer_ScrollTimer();
    EXPECT_EQ(w->ScrollBoxFotos->y(), 1);

    // The right edge drags the width between 61 and half the events panel.
    w->PanelFramesCapturadosMouseDown(QPoint(111, 50), QPoint(500, 300));
    // A width out of range is refused, not clipped: -52 gives 61 and is taken, -53 would give 60
    // and leaves 113. Likewise 86 gives 199, while 87 would give 200.
    for (const auto &[dx, expected] : std::vector<std::pair<int, int>>{{-53, 113}, {-52, 61}, {87, 113}, {86, 199}})
    {
        // Set back before each move, so that one case does not start from the width left by
        // another.
        w->PanelFramesCapturados->resize(113, 120);
        w->PanelFramesCapturadosMouseMove(QPoint(500 + dx, 300));
        EXPECT_EQ(w->PanelFramesCapturados->width(), expected) << dx;
    }
    w->PanelFramesCapturadosMouseUp();
    // Dragging must not leave the redraw lock held after the button is released; 0 means that
    // nobody owns it.
    EXPECT_EQ(RedrawLockOwner(), 0);
    ScriptedMessages unavailable;
    w->BtnFotoPartido->click();
    EXPECT_EQ(unavailable.asked.size(), 1);
}

// ---------------------------------------------------------------- the event grid

TEST(LumoEventGrid, ReadOnlyUntilADoubleClickAndTheArrowsStayWithPlayback)
{
    TwoMatches t;
    ASSERT_TRUE(t.ok);
    TForm_Lumo *w = t.w;
    w->HG_ListaMultiPartidosClick(0);
    w->InsertEvent(PlainEvent, 1, 20, 0, 0, 12, 11);
    const int row = FindEventRow(w->HyperGrid_Eventos, w->TreeView_Eventos->Selected()->Data());
    EventGridPanel *part = EventGridPanel::Of(w);
    ASSERT_NE(part, nullptr);
    part->PanelMostrarDATOS->resize(600, 300);
    part->PanelMostrarDATOS->show();
    QAbstractItemModel *model = part->HyperGrid_Eventos->model();
    // The view's model has the same rows as the event table, so a row found in the table can be
    // used as a model index.
    ASSERT_EQ(model->rowCount(), w->HyperGrid_Eventos.RowCount());
    const QModelIndex cell = model->index(row, EventCol::Comment);
    EXPECT_FALSE(model->flags(cell) & Qt::ItemIsEditable);
    part->HyperGrid_EventosDblClick();
    // Asserted because the write below depends on the cell having become editable.
    ASSERT_TRUE(model->flags(cell) & Qt::ItemIsEditable);
    ASSERT_TRUE(model->setData(cell, "editado", Qt::EditRole));
    // An edit in the view goes through the model into the event table itself.
    EXPECT_EQ(w->HyperGrid_Eventos.Cell(EventCol::Comment, row), "editado");

    const struct {
        // Left and right are swallowed by the grid in work areas 4, 10 and 11. Up passes in area
        // 4, and so does left in area 2, so both the key and the area decide.
        int area, key;
        bool swallowed;
    } keys[] = {{4, Qt::Key_Left, true}, {10, Qt::Key_Right, true}, {11, Qt::Key_Left, true},
                {4, Qt::Key_Up, false}, {2, Qt::Key_Left, false}};
    for (const auto &k : keys) {
        w->WorkArea = k.area;
        // The key event is handed straight to the handler, whose return value tells whether the
        // grid swallowed it.
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier);
        EXPECT_EQ(part->HyperGrid_EventosKeyDown(&press), k.swallowed) << k.area << " " << k.key;
    }
    part->PanelMostrarDATOSDblClick();
    EXPECT_TRUE(part->PanelMostrarDATOS->isHidden());
}
