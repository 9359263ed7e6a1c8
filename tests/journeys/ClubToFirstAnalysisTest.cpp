// A club's first analysis: signing in as a new club, its squads, the
// new-analysis wizard on the match video, tagging, saving and reloading.
#include "JourneySteps.h"

#include "teams/AccessKey.h"

#include <QFileInfo>
#include <QPlainTextEdit>

#include "app/LanguageTable.h"

using namespace journey;

TEST(Journey, ClubToFirstAnalysis)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;

    // 1. A new profile, the team-season with its key, the own squad.
    SignInAsANewClub(club);
    EXPECT_EQ(SavedOwnSquad(club), club.ownSquad);
    TeamSeasonText saved;
    ASSERT_TRUE(ReadTeamSeasonFile(club.Folder() + club.TeamSeason() + ".tam", &saved));
    EXPECT_TRUE(CheckAccessKey(saved, club.key));

    // 2. The rival and its squad, in the same sitting.
    AddRivalWithSquad(club);
    EXPECT_EQ(SavedRivalSquad(club), club.rivalSquad);

    // 3. At once, the new analysis on the match video.
    const QString video = NumberedMatchVideo();
    ASSERT_FALSE(video.isEmpty());
    BringVariablesFile(club);
    NewAnalysis(club, video, [&](TFormConfig *w) { WizardPages(w, club, video); });

    // 4. The analysis window on the new match: tagging by keys and buttons.
    TForm_Lumo *a = Form_Lumo;
    ASSERT_EVENTUALLY(a->isVisible(), 10000);
    ASSERT_TRUE(WaitInFront(a));
    TVideoEngine *player = a->CurrentPlayer;
    ASSERT_NE(player, nullptr);
    Snapshot(a, "a1");
    ScriptedMessages boxes(QMessageBox::Ok);
    if (!a->Btn_TeclasRapidas->isChecked())
        Click(a->Btn_TeclasRapidas);
    SeekMatch(a, 100);
    PickPlayer(a->TreeView_Equipo2, club.rivalSquad[8]);
    Key(a->windowHandle(), Qt::Key_P);
    ASSERT_EQ(Events(a).size(), 1) << "a hot key tags its variable";
    EXPECT_TRUE(Events(a)[0].contains("Pase")) << Events(a)[0].toStdString();

    // A goal of the own team's number 9: the score rises, a sheet row.
    SeekMatch(a, 300);
    PickPlayer(a->TreeView_Equipo1, club.ownSquad[8]);
    Click(a->BtnSujetos01);
    Snapshot(a, "a2");
    EXPECT_EQ(Events(a).size(), 2) << "the goal is an event";
    EXPECT_EQ(a->PanelJ1_Puntos_P->text(), "1") << "the score shown rises";
    EXPECT_EQ(SheetRows(), 1);
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();

    // A yellow card for the rival's number 4: one more event and sheet row.
    SeekMatch(a, 350);
    PickPlayer(a->TreeView_Equipo2, club.rivalSquad[3]);
    Click(a->BtnSujetos04);
    EXPECT_EQ(Events(a).size(), 3) << "the card is an event";
    EXPECT_EQ(SheetRows(), 2);

    // A sequence from 400 to 450, a shot tagged inside it by Shift and the
    // hot key, a comment on the sequence.
    SeekMatch(a, 400);
    const int beforeSequence = Events(a).size();
    Click(a->BtnFrIniJug);
    SeekMatch(a, 450);
    Click(a->BtnFrFinJug);
    ASSERT_EQ(Events(a).size(), beforeSequence + 1) << "the sequence is an event";
    const QString sequence = a->HyperGrid_Eventos.Cell(EventCol::Label, a->HyperGrid_Eventos.CurrentRow());
    ASSERT_FALSE(sequence.isEmpty());
    PickPlayer(a->TreeView_Equipo2, club.rivalSquad[9]);
    // The new sequence is the selected event already: a second click on
    // it would open its label for editing.
    ASSERT_NE(a->TreeView_Eventos->Selected(), nullptr);
    ASSERT_TRUE(a->TreeView_Eventos->Selected()->Text().endsWith(sequence));
    QTest::keyPress(a->windowHandle(), Qt::Key_Shift);
    Key(a->windowHandle(), Qt::Key_T, Qt::ShiftModifier);
    QTest::keyRelease(a->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    const TextTable &grid = a->HyperGrid_Eventos;
    const int sequenceRow = grid.CurrentRow();
    int sub = -1;
    for (int r = 1; r < EventListEnd(grid); ++r)
        if (grid.Cell(EventCol::Label, r).endsWith("Tiro"))
            sub = r;
    ASSERT_GT(sub, 0) << "the shot is tagged";
    EXPECT_EQ(Events(a).size(), beforeSequence + 2) << "the shot is a new event, the sequence kept";
    EXPECT_EQ(grid.Cell(EventCol::Parent, sub), grid.Cell(EventCol::Number, sequenceRow))
        << "the shot is the sequence's sub-event";
    ClickNode(a->TreeView_Eventos, sequence);
    Click(a->Memo_ComentarioEvento);
    QTest::keyClicks(a->Memo_ComentarioEvento, "Buena salida");
    ClickNode(a->TreeView_Eventos, "Pase");
    ClickNode(a->TreeView_Eventos, sequence);
    EXPECT_EQ(a->Memo_ComentarioEvento->toPlainText(), "Buena salida");
    Snapshot(a, "a3");

    // The rival's substitute number 2 dragged onto its starter number 7: a
    // substitution, number 2 on the pitch, number 7 off it.
    SeekMatch(a, 600);
    const int beforeSubstitution = Events(a).size();
    PickPlayer(a->TreeView_Equipo2, club.rivalSquad[1]);
    ASSERT_TRUE(a->BtnMOVIL_Equipos->isVisible());
    RichTreeNode *substitute = FindNode(a->TreeView_Equipo2, club.rivalSquad[1]);
    RichTreeNode *starter = FindNode(a->TreeView_Equipo2, club.rivalSquad[6]);
    const int benchIcon = substitute->ImageIndex(), pitchIcon = starter->ImageIndex();
    ASSERT_NE(benchIcon, pitchIcon) << "a substitute and a starter";
    Drag(a->BtnMOVIL_Equipos, a->BtnMOVIL_Equipos->rect().center(), a->TreeView_Equipo2->viewport(),
         NodePoint(a->TreeView_Equipo2, starter));
    EXPECT_EQ(Events(a).size(), beforeSubstitution + 1) << "the substitution is an event";
    EXPECT_EQ(FindNode(a->TreeView_Equipo2, club.rivalSquad[1])->ImageIndex(), pitchIcon);
    EXPECT_NE(FindNode(a->TreeView_Equipo2, club.rivalSquad[6])->ImageIndex(), pitchIcon);

    // 5. Saved, the window closed, the match loaded again through the browser.
    const QStringList events = Events(a), lineUps = LineUps(a);
    Click(a->Btn_AplicLumo_Guardar2);
    EXPECT_TRUE(QFileInfo::exists(club.Record())) << club.Record().toStdString();
    a->hide();
    ASSERT_FALSE(a->isVisible());
    LoadAnalysis(club);
    ASSERT_EVENTUALLY(a->isVisible(), 10000);
    EXPECT_EQ(Events(a), events);
    // A loaded analysis opens for searching at its first frames: back to
    // editing, at the frame it was saved on, it shows what it showed then,
    // and the goal's event chosen shows the score.
    Click(a->Btn_AplicLumo_Editar2);
    SeekMatch(a, 600);
    ClickNode(a->TreeView_Eventos, LangText[5422]);
    EXPECT_EQ(a->PanelJ1_Puntos_P->text(), "1");
    EXPECT_EQ(SheetRows(), 2);
    // The card's event chosen: the line-ups as they stood, the card shown.
    ClickNode(a->TreeView_Eventos, LangText[6520]);
    EXPECT_EQ(LineUps(a), lineUps);
    ClickNode(a->TreeView_Eventos, sequence);
    EXPECT_EQ(a->Memo_ComentarioEvento->toPlainText(), "Buena salida");
}
