#pragma once
// The steps a person takes through the program, shared by the journeys:
// each drives the real windows by their controls, in the user's order.
#include "JourneySupport.h"

#include "formats/DataFiles.h"
#include "options/UnitOptions.h"
#include "setup/UnitConfig.h"
#include "analysis/Unit_Lumo.h"
#include "platform/video/TVideoEngine.h"
#include "teams/RivalTeams.h"
#include "teams/TeamSeasonText.h"
#include "shell/Calend.h"
#include "shell/UnitTransparent.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"

#include <QComboBox>
#include <QTreeWidget>

namespace journey {

// The club the journeys work for.
struct Club {
    QString user = QStringLiteral("Analista");
    QString team = QStringLiteral("Atletico Sur");
    QString season = QStringLiteral("2026-2027");
    QString key = QStringLiteral("sur2026");
    QString rival = QStringLiteral("Rival Norte");
    // Sporting names and shirt numbers of the squads.
    QStringList ownSquad, rivalSquad;
    Club()
    {
        for (int n = 1; n <= 14; ++n) {
            ownSquad << QStringLiteral("Sur%1").arg(n, 2, 10, QLatin1Char('0'));
            rivalSquad << QStringLiteral("Norte%1").arg(n, 2, 10, QLatin1Char('0'));
        }
    }
    QString TeamSeason() const { return team + " [" + season + "]"; }
    QString Folder() const { return Form2->DataRoot + "Teams/" + TeamSeason() + "/"; }
};

// Adds the players to the squad page on show: "+", the sporting name typed
// over the proposed one, then the shirt number in its own field.
inline void AddPlayers(TFormSujetos *d, const QStringList &names)
{
    for (int i = 0; i < names.size(); ++i) {
        Click(d->Btn_MasPlantilla);
        QWidget *name = QApplication::focusWidget();
        ASSERT_EQ(name, d->Edit_Jug_Seleccionado) << "the new player's name is open for typing";
        d->Edit_Jug_Seleccionado->selectAll();
        QTest::keyClicks(d->Edit_Jug_Seleccionado, names[i]);
        Click(d->Panel_Dorsal);
        ASSERT_EQ(QApplication::focusWidget(), d->EditDorsal);
        QTest::keyClicks(d->EditDorsal, QString::number(i + 1));
        d->TreeView_Plantilla->setFocus(Qt::MouseFocusReason);
    }
}

// The start button, the news, the sign-in: a new profile, a new team-season
// protected by its key, the own team's squad; then the rival with its squad
// in the teams dialog. The desk shows the team-season afterwards.
inline void SignInAsANewClub(const Club &club)
{
    ScriptedMessages boxes(QMessageBox::Ok);
    // The program in Spanish, whatever the machine's language.
    Click(Form2->ImageESP2->isVisible() ? Form2->ImageESP2 : Form2->ImageESP1);
    Click(Form2->BitBtnIni);
    ASSERT_TRUE(FormTransparent->Panel_InfoNovedades->isVisible()) << "the news come first";
    Click(FormTransparent->BitBtnAceptarNovedades);

    const bool signedIn = InModal<TFormSujetos>([] { Click(Form2->BitBtnIni); }, [&](TFormSujetos *d) {
        Click(d->Btn_NuevoUsuario);
        Type(d->Edit_Nuevo_UsuarioEquipo, club.user);
        // A new profile opens its options once.
        const bool options = InModal<TForm_Options>([&] { Key(d->Edit_Nuevo_UsuarioEquipo, Qt::Key_Return); },
                                                    [](TForm_Options *o) { o->reject(); });
        EXPECT_TRUE(options) << "the new profile's options";
        ASSERT_EQ(Form2->CurrentUserName, club.user);
        Type(d->Edit_Nuevo_EquipoTemp, club.team);
        Type(d->Edit_Nuevo_TempEquipo, club.season);
        Click(d->Btn_Password);
        Type(d->Edit_Password, club.key);
        Key(d->Edit_Password, Qt::Key_Return);
        ASSERT_EQ(d->Label_CA->text(), "Repetir Clave");
        Type(d->Edit_Password, club.key);
        Key(d->Edit_Password, Qt::Key_Return);
        ASSERT_EQ(Form2->SujetosMode, 2) << "the own team's page opens on the new team-season";
        // The squad page: its menu button shows its twin under the pointer.
        Hover(d->Btn_Menu_Plantilla);
        Click(d->Btn_Menu_Plantilla2);
        AddPlayers(d, club.ownSquad);
        Click(d->BitBtnAceptarS);
    });
    ASSERT_TRUE(signedIn);
    ASSERT_EQ(Form2->TeamSeasonName, club.TeamSeason());
    EXPECT_EQ(Form2->Label_EQUIPO1->text(), club.team);
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
}

// The sporting names of the players a team-season file holds.
inline QStringList SavedOwnSquad(const Club &club)
{
    TeamSeasonText saved;
    EXPECT_TRUE(ReadTeamSeasonFile(club.Folder() + club.TeamSeason() + ".tam", &saved));
    QStringList names;
    for (const QString &record : saved.Records(TeamTags::DEPORTISTAS))
        names << record.section(u';', 0, 0);
    return names;
}

// The sporting names of the players a rival's file holds.
inline QStringList SavedRivalSquad(const Club &club)
{
    TextTable teams(15, 3), players(15, 1);
    teams.SetCell(TableStore::TeamRef, 2, QStringLiteral("2"));
    teams.SetCell(TableStore::TeamName, 2, club.rival);
    QStringList buffer;
    EXPECT_TRUE(LoadRivalTeamFile(club.rival, teams, players, buffer, TForm_Datos::CurrentPlace()));
    QStringList names;
    for (int r = 1; r < players.RowCount(); ++r)
        if (!players.Cell(1, r).isEmpty())
            names << players.Cell(1, r);
    return names;
}

// The teams button on the desk, the rivals page: "+", the rival's name
// typed in the list, its squad; OK.
inline void AddRivalWithSquad(const Club &club)
{
    ScriptedMessages boxes(QMessageBox::Ok);
    const bool opened = InModal<TFormSujetos>([] { Click(Form2->Btn_Aplic_Equipo2); }, [&](TFormSujetos *d) {
        Click(d->Btn_EquiposRivales);
        ASSERT_EQ(Form2->SujetosMode, 3);
        Click(d->Btn_MasCompetic);
        auto *name = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(name, nullptr) << "the new rival's name is open for typing";
        name->selectAll();
        QTest::keyClicks(name, club.rival);
        Key(name, Qt::Key_Return);
        ASSERT_EVENTUALLY_EQ(d->TreeView_Competic->currentItem()->text(0), club.rival, 5000);
        Hover(d->Btn_Menu_Plantilla);
        Click(d->Btn_Menu_Plantilla2);
        AddPlayers(d, club.rivalSquad);
        Click(d->BitBtnAceptarS);
    });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
}

// The set-up button on the desk, "Nuevo análisis": the wizard, page by page.
inline void NewAnalysis(const Club &club, const QString &video, const std::function<void(TFormConfig *)> &pages)
{
    const bool opened = InModal<TFormConfig>([] { Click(Form2->Btn_Aplic_EditarLumo2); }, [&](TFormConfig *w) {
        Click(w->BtnMenuNuevoLumo);
        ASSERT_TRUE(w->Panel_NuevoLumo->isVisible());
        pages(w);
    });
    ASSERT_TRUE(opened);
}

} // namespace journey
