// A sign-in left without opening a team-season, by every way in and out:
// the program is as it was before it (the open team-season whole, or the
// start panel with nothing open), and what is accepted afterwards is saved
// from the tables of the team-season that is open, read back from its file.
#include "EncipheredFixtures.h"
#include "JourneySteps.h"

#include "app/LanguageTable.h"
#include "formats/DataFiles.h"
#include "teams/TeamLists.h"

using namespace journey;

namespace {
// The sporting names of the players of `team` the shared tables hold.
QStringList LoadedSquad(const QString &team)
{
    QStringList names;
    const TextTable &players = Form_Datos->HG_Jugadores;
    for (int r = 0; r < players.RowCount(); ++r)
        if (players.Cell(TableStore::PlayerTeam, r) == team && !players.Cell(TableStore::PlayerName, r).isEmpty())
            names << players.Cell(TableStore::PlayerName, r);
    return names;
}

// The own-team page opened from the desk and accepted as it comes.
void AcceptOwnTeamPage()
{
    ScriptedMessages boxes(QMessageBox::Ok);
    const bool opened = InModal<TFormSujetos>([] { Click(Form2->Btn_Aplic_Equipo2); }, [](TFormSujetos *d) {
        Click(d->Btn_EquipoPropio);
        ASSERT_EQ(Program().SujetosMode, 2);
        Click(d->BitBtnAceptarS);
    });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
}

// The club's season open on the desk, as it was before the sign-in.
void ExpectClubOpen(const Club &club)
{
    EXPECT_EQ(Program().TeamSeasonName, club.TeamSeason());
    EXPECT_EQ(Program().CurrentUserName, club.user);
    EXPECT_EQ(Form2->Label_EQUIPO1->text(), club.team);
    EXPECT_TRUE(Form2->Panel_Inicio->isHidden()) << "the desk";
    EXPECT_EQ(Form_Datos->Memo_Temporal_Equipo.Header(TeamTags::ET), club.TeamSeason());
    EXPECT_EQ(LoadedSquad(club.team), club.ownSquad);
}

// Nothing open: the start panel, no team-season, no players.
void ExpectNothingOpen()
{
    EXPECT_TRUE(Program().TeamSeasonName.isEmpty()) << Program().TeamSeasonName.toStdString();
    EXPECT_FALSE(Form2->Panel_Inicio->isHidden()) << "the start panel";
    EXPECT_TRUE(Form2->Label_EQUIPO1->text().isEmpty());
    EXPECT_TRUE(Form_Datos->Memo_Temporal_Equipo.IsEmpty());
    for (int r = 0; r < Form_Datos->HG_Jugadores.RowCount(); ++r)
        EXPECT_TRUE(Form_Datos->HG_Jugadores.Cell(TableStore::PlayerName, r).isEmpty());
}

// The new-name fields of the sign-in filled and "Nuevo" pressed: the
// team-season is made and its own-team page opens.
void MakeTeamSeason(TFormSujetos *d, const QString &team, const QString &season)
{
    Click(d->Btn_MasCompetic);
    Type(d->Edit_Nuevo_EquipoTemp, team);
    Type(d->Edit_Nuevo_TempEquipo, season);
    Click(d->BtnNuevoEquipoTemp);
    ASSERT_EQ(Program().SujetosMode, 2) << "the new team-season's own-team page";
}

// A way out of the sign-in, taken after what comes before it.
struct WayOut {
    const char *name;
    std::function<void(TFormSujetos *, const Club &, ScriptedMessages &)> steps;
};

// Escape, once more when the first only left the key field.
void LeaveByEscape(TFormSujetos *d)
{
    Key(d->windowHandle(), Qt::Key_Escape);
    if (d->isVisible())
        Key(d->windowHandle(), Qt::Key_Escape);
}

// The title bar's close under a window manager.
void LeaveByClosing(TFormSujetos *d)
{
    d->close();
}
} // namespace

TEST(SignInLeft, FromTheDeskLeavesTheOpenTeamSeasonWhole)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;
    SignInAsANewClub(club);
    AddRivalWithSquad(club);
    AnotherTeamSeason("Otro Club", "2026");
    AnotherTeamSeason("Club Borrado", "2026");
    // A second profile, with its options file.
    const QString otherUser = QStringLiteral("Ayudante");
    ASSERT_TRUE(QDir().mkpath(Program().DataRoot + "Users/" + otherUser));
    ASSERT_TRUE(WriteEnciphered(Program().DataRoot + "Users/" + otherUser + "/" + otherUser + ".usr",
                                       QStringList(500, QStringLiteral("0"))));
    ExpectClubOpen(club);

    const WayOut ways[] = {
        {"Escape in the key field, then Escape",
         [](TFormSujetos *d, const Club &, ScriptedMessages &) {
             ASSERT_TRUE(d->Edit_Password->hasFocus()) << "the club's key is asked";
             Key(d->windowHandle(), Qt::Key_Escape);
             ASSERT_TRUE(d->isVisible()) << "Escape in the key field leaves only the key";
             EXPECT_FALSE(d->Edit_Password->isVisible());
             EXPECT_TRUE(d->Btn_Password->isVisible()) << "the key button again";
             Key(d->windowHandle(), Qt::Key_Escape);
         }},
        {"the title bar's close", [](TFormSujetos *d, const Club &, ScriptedMessages &) { LeaveByClosing(d); }},
        {"another season chosen, then Escape",
         [](TFormSujetos *d, const Club &, ScriptedMessages &) {
             Choose(d->FCB_Equipo, "Otro Club");
             ASSERT_EQ(d->LabelMiniPanel_Temporada->text(), "2026");
             LeaveByEscape(d);
         }},
        {"a wrong key accepted, then the close",
         [](TFormSujetos *d, const Club &, ScriptedMessages &) {
             Type(d->Edit_Password, "nada");
             Key(d->Edit_Password, Qt::Key_Return);
             ASSERT_TRUE(d->isVisible());
             LeaveByClosing(d);
         }},
        {"another profile chosen, then Escape",
         [otherUser](TFormSujetos *d, const Club &, ScriptedMessages &) {
             Click(d->LabelMiniPanel_Usuario);
             Choose(d->FCB_Select_UsuarioEquipo, otherUser);
             ASSERT_EQ(Program().CurrentUserName, otherUser);
             LeaveByEscape(d);
         }},
        {"another season deleted, then Escape",
         [](TFormSujetos *d, const Club &, ScriptedMessages &) {
             Choose(d->FCB_Equipo, "Club Borrado");
             Click(d->Btn_MenosCompetic);
             ASSERT_FALSE(QFileInfo::exists(Program().DataRoot + "Teams/Club Borrado [2026]"));
             LeaveByEscape(d);
         }},
        {"a new team-season made, its own-team page closed",
         [](TFormSujetos *d, const Club &, ScriptedMessages &) {
             MakeTeamSeason(d, "Club Nuevo", "2031");
             LeaveByClosing(d);
         }},
        {"the latest season copied, its own-team page closed",
         [](TFormSujetos *d, const Club &club, ScriptedMessages &boxes) {
             boxes.answers = {QMessageBox::Yes}; // the copy of the latest season
             ScriptedKeys keys;
             keys.answers << club.key;
             MakeTeamSeason(d, club.team, "2027-2028");
             ASSERT_EQ(keys.asked.size(), 1) << "the latest season's key";
             LeaveByClosing(d);
             EXPECT_FALSE(QFileInfo::exists(Program().DataRoot + "Teams/" + club.team + " [2027-2028]"))
                 << "the copy not accepted goes";
         }},
    };
    for (const WayOut &way : ways) {
        SCOPED_TRACE(way.name);
        ScriptedMessages boxes(QMessageBox::Ok);
        ASSERT_TRUE(SignInFromTheDesk([&](TFormSujetos *d) { way.steps(d, club, boxes); }));
        ExpectClubOpen(club);
        AcceptOwnTeamPage();
        EXPECT_EQ(SavedOwnSquad(club), club.ownSquad) << "the squad in the team-season's file";
        EXPECT_EQ(SavedRivalSquad(club), club.rivalSquad);
    }

    // A season copied next takes the squad with it.
    ScriptedMessages boxes(QMessageBox::Yes);
    ScriptedKeys keys;
    keys.answers << club.key;
    ASSERT_TRUE(SignInFromTheDesk([&](TFormSujetos *d) {
        MakeTeamSeason(d, club.team, "2027-2028");
        Click(d->Btn_EquipoPropio);
        Click(d->BitBtnAceptarS);
    }));
    Club next = club;
    next.season = "2027-2028";
    EXPECT_EQ(Program().TeamSeasonName, next.TeamSeason());
    EXPECT_EQ(SavedOwnSquad(next), club.ownSquad);
}

TEST(SignInLeft, FromTheStartPanelLeavesNothingOpen)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;
    ScriptedMessages boxes(QMessageBox::Ok);
    Click(Form2->ImageESP2->isVisible() ? Form2->ImageESP2 : Form2->ImageESP1);
    Click(Form2->BitBtnIni);
    Click(FormTransparent->BitBtnAceptarNovedades);
    AnotherTeamSeason("Otro Club", "2026", QDate(2026, 1, 1), QDate(2026, 12, 31));

    const WayOut ways[] = {
        {"Escape at once", [](TFormSujetos *d, const Club &, ScriptedMessages &) { LeaveByEscape(d); }},
        {"a profile made, a season chosen, then the close",
         [](TFormSujetos *d, const Club &club, ScriptedMessages &) {
             Click(d->Btn_NuevoUsuario);
             Type(d->Edit_Nuevo_UsuarioEquipo, club.user);
             const bool options = InModal<TForm_Options>([&] { Key(d->Edit_Nuevo_UsuarioEquipo, Qt::Key_Return); },
                                                         [](TForm_Options *o) { o->reject(); });
             EXPECT_TRUE(options);
             Choose(d->FCB_Equipo, "Otro Club");
             ASSERT_EQ(d->LabelMiniPanel_Temporada->text(), "2026");
             LeaveByClosing(d);
         }},
        {"a new team-season made, its own-team page closed",
         [](TFormSujetos *d, const Club &, ScriptedMessages &) {
             MakeTeamSeason(d, "Club Nuevo", "2031");
             LeaveByClosing(d);
         }},
    };
    for (const WayOut &way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(InModal<TFormSujetos>([] { Click(Form2->BitBtnIni); },
                                          [&](TFormSujetos *d) { way.steps(d, club, boxes); }));
        ExpectNothingOpen();
    }

    // The start button again: the season signed in, its own page accepted.
    ASSERT_TRUE(InModal<TFormSujetos>([] { Click(Form2->BitBtnIni); }, [](TFormSujetos *d) {
        Choose(d->FCB_Equipo, "Otro Club");
        Click(d->BitBtnAceptarS);
    }));
    EXPECT_EQ(Program().TeamSeasonName, "Otro Club [2026]");
    EXPECT_TRUE(Form2->Panel_Inicio->isHidden());
    AcceptOwnTeamPage();
    TeamSeasonText saved;
    ASSERT_TRUE(ReadTeamSeasonFile(Program().DataRoot + "Teams/Otro Club [2026]/Otro Club [2026].tam", &saved));
    EXPECT_EQ(saved.Header(TeamTags::ET), "Otro Club [2026]");
}
