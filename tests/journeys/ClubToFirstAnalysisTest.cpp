// A club's first analysis: signing in as a new club, its squads, the
// new-analysis wizard on the match video, tagging, saving and reloading.
#include "JourneySteps.h"

#include "shell/Startup.h"
#include "teams/AccessKey.h"
#include "shell/Unit1Splash.h"

using namespace journey;

TEST(DISABLED_Journey, ClubToFirstAnalysis)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    ShowMainWindow();
    ASSERT_EVENTUALLY(Form2->isActiveWindow(), 5000);
    ASSERT_EVENTUALLY(!FormSplash->isVisible(), 5000);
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
    NewAnalysis(club, video, [&](TFormConfig *w) {
        Snapshot(w, "p1");
        Click(w->Label_EquipoLocal);
        Choose(w->FCB_ConfigELocal, club.team);
        Click(w->Label_EquipoVisitante);
        Choose(w->FCB_ConfigEVisitante, club.rival);
        Snapshot(w, "p1b");
        Click(w->BtnSiguiente);
        Snapshot(w, "p2");
        ScriptedDialogs files;
        files.answers << ScriptedDialogs::File(video);
        Click(w->BtnCargarVideo);
        Snapshot(w, "p2b");
        Click(w->BtnSiguiente);
        Snapshot(w, "p3");
        Click(w->BtnSiguiente);
        Snapshot(w, "p4");
        Click(w->BtnSiguiente);
        Snapshot(w, "p5");
        w->reject();
    });
}
