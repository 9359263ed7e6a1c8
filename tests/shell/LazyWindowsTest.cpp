// The analysis and report windows come into being on their first use and
// then live until the end: a start and a sign-in make neither, asking whether
// they show makes nothing, and each, when made, is as it would have been had
// it been made at start (texts of the language chosen since, the scoreboard
// set up at the start button, the modal-box flag of a box already open).
#include "EncipheredFixtures.h"
#include "TestSupport.h"

#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "app/SettingsFile.h"
#include "formats/DataFiles.h"
#include "reports/ReportsDesk.h"
#include "reports/UnitInformes.h"
#include "shell/Calend.h"
#include "shell/CalendSeason.h"
#include "shell/DeskTiles.h"
#include "shell/Startup.h"
#include "teams/TeamsFixture.h"
#include "teams/UnitSujetos.h"
#include "teams/UserOptions.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
const QString kTeam = QStringLiteral("Atletico Sur");
const QString kSeason = QStringLiteral("2026-2027");

// A profile whose options name a team-season on disk, the news already seen.
void MakeSignInData()
{
    const QString root = Program().DataRoot;
    QDir().mkpath(root + "Users/Analista");
    QStringList options;
    ResetUserOptions(options, 1);
    options[UserOptionLine::LastTeam] = kTeam;
    options[UserOptionLine::LastSeason] = kSeason;
    ASSERT_TRUE(WriteEnciphered(UserOptionsPath(root, "Analista"), options));
    const TeamSeasonPlace place = TeamSeasonPlace::For(root, kTeam, kSeason);
    QDir().mkpath(place.Folder());
    TeamSeasonText text;
    text.Lines = SmallTeamSeasonText(root);
    ASSERT_TRUE(SaveTeamSeasonFile(text, place.FilePath()));
    Form2->WriteSettingsLine(SettingsFile::NewsLine, "1");
}

// The start button, and the sign-in dialog accepted as it opens.
bool SignIn()
{
    bool accepted = false;
    QTimer::singleShot(0, [&] {
        if (auto *d = qobject_cast<TFormSujetos *>(QApplication::activeModalWidget())) {
            accepted = d->BitBtnAceptarS->isEnabled();
            d->BitBtnAceptarS->click();
        }
    });
    Form2->BitBtnIniClick();
    return accepted && !Program().TeamSeasonName.isEmpty();
}
} // namespace

TEST(LazyWindows, StartAndSignInMakeNeitherWindow)
{
    TempProgramFolder home;
    Started s;
    ASSERT_TRUE(s.ok);
    ShowMainWindow();
    Form2->FormActivate();
    EXPECT_TRUE(Form_Lumo) << "the window is there for its callers";
    EXPECT_FALSE(Form_Lumo.IsVisible());
    EXPECT_FALSE(Form_Informe1.IsVisible());
    EXPECT_EQ(Form_Lumo.Existing(), nullptr) << "asking whether it shows makes nothing";
    EXPECT_EQ(Form_Informe1.Existing(), nullptr);

    MakeSignInData();
    ASSERT_TRUE(SignIn());
    EXPECT_TRUE(Form2->Panel_Inicio->isHidden()) << "the desk shows";
    EXPECT_EQ(Form_Lumo.Existing(), nullptr);
    EXPECT_EQ(Form_Informe1.Existing(), nullptr) << "the calendar's month buttons take its glyphs without it";
    EXPECT_FALSE(Form2->SeasonCalendar()->BtnMasMes->icon().isNull());

    TForm_Lumo *lumo = Form_Lumo;
    ASSERT_NE(lumo, nullptr);
    EXPECT_EQ(Form_Lumo.Existing(), lumo);
    TForm_Lumo *again = Form_Lumo;
    EXPECT_EQ(again, lumo) << "made once";
}

TEST(LazyWindows, TheDeskIsBuiltAtTheSignInOnceInTheLanguageChosenSince)
{
    TempProgramFolder home;
    Started s;
    ASSERT_TRUE(s.ok);
    ShowMainWindow();
    Form2->FormActivate();
    EXPECT_EQ(Form2->Desk_Calendario, nullptr) << "the start panel shows without the desk behind it";
    EXPECT_EQ(Form2->Desk_Informes, nullptr);
    EXPECT_EQ(Form2->Desk_Notas, nullptr);
    EXPECT_EQ(Form2->Desk_Favoritos, nullptr);
    Form2->ImageING2Click();
    ASSERT_EQ(Program().LanguageIndex, kEnglish);

    MakeSignInData();
    ASSERT_TRUE(SignIn());
    ASSERT_NE(Form2->Desk_Calendario, nullptr);
    ASSERT_NE(Form2->Desk_Notas, nullptr);
    SeasonCalendarDesk *calendar = Form2->SeasonCalendar();
    Form2->EnsureDesk();
    EXPECT_EQ(Form2->SeasonCalendar(), calendar) << "built once";
    EXPECT_EQ(Form2->findChildren<SeasonCalendarDesk *>().size(), 1);

    // Made in a window already shown, its parts show as if made at start,
    // in the language chosen on the start panel.
    EXPECT_TRUE(Form2->Desk_Notas->Title->isVisible());
    EXPECT_EQ(Form2->Desk_Notas->Title->text(), LangText[2040]);
    EXPECT_TRUE(calendar->Btn_PanelCalendarioMas->isVisible());
    EXPECT_EQ(calendar->Btn_PanelCalendarioMas->toolTip(), LangText[2045]);
    EXPECT_FALSE(Form2->Panel_InfoRapida_Competic->isVisible()) << "what the desk hides stays hidden";

    // The reports browser waits for the reports module, then shows as the
    // rest of the desk did.
    EXPECT_EQ(Form2->Desk_Informes, nullptr);
    Form2->Btn_Aplic_PlanJuego2Click();
    ASSERT_NE(Form2->Desk_Informes, nullptr);
    EXPECT_TRUE(Form2->PanelInformes->isVisible());
    EXPECT_TRUE(Form2->Desk_Informes->Panel_Cargar_IT_00->isVisible());
    Form2->EnsureReportsDesk();
    EXPECT_EQ(Form2->findChildren<ReportsDesk *>().size(), 1) << "built once";
}

TEST(LazyWindows, MadeLateTheyTakeTheLanguageChosenSince)
{
    TempProgramFolder home;
    Started s;
    ASSERT_TRUE(s.ok);
    ShowMainWindow();
    Form2->ImageESP2Click();
    ASSERT_EQ(Program().LanguageIndex, kSpanish);
    Form2->ImageING2Click();
    ASSERT_EQ(Program().LanguageIndex, kEnglish);

    TForm_Lumo *lumo = Form_Lumo;
    auto *edit = lumo->findChild<QWidget *>(QStringLiteral("Btn_AplicLumo_Editar2"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toolTip(), LangText[700]);
    TForm_Informe1 *report = Form_Informe1;
    auto *options = report->findChild<QWidget *>(QStringLiteral("Btn_Config_FormInformes"));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->toolTip(), LangText[166]);

    auto *capture = lumo->findChild<QWidget *>(QStringLiteral("BtnFotoPartido"));
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->accessibleName(), LangText[141]);

    // Made by now, they follow the next change as they always did; a
    // picture-only button's name follows its hint.
    Form2->ImagePOR2Click();
    EXPECT_EQ(edit->toolTip(), LangText[700]);
    EXPECT_EQ(options->toolTip(), LangText[166]);
    EXPECT_EQ(capture->accessibleName(), LangText[141]);
}

TEST(LazyWindows, ScoreboardSetUpAtTheStartButtonReachesTheWindowMadeAfter)
{
    TempProgramFolder home;
    Started s;
    ASSERT_TRUE(s.ok);
    ShowMainWindow();
    MakeSignInData();
    ASSERT_TRUE(SignIn());
    ASSERT_EQ(Form_Lumo.Existing(), nullptr);
    const QImage glyph = Pictures().ImageList_Eventos.Get(125).toImage();

    TForm_Lumo *lumo = Form_Lumo;
    const struct { QToolButton *button; int tag, hint; } buttons[] = {
        {lumo->BtnSujetos01, 113, 5422}, {lumo->BtnSujetos02, 124, 6516}, {lumo->BtnSujetos03, 168, 6528},
        {lumo->BtnSujetos04, 158, 6520}, {lumo->BtnSujetos05, 162, 6521}};
    for (const auto &b : buttons) {
        EXPECT_EQ(b.button->property("Tag").toInt(), b.tag) << b.tag;
        EXPECT_EQ(b.button->toolTip(), LangText[b.hint]) << b.tag;
        EXPECT_FALSE(b.button->icon().isNull()) << b.tag;
    }
    EXPECT_EQ(lumo->BtnSujetos02->icon().pixmap(16, 16).toImage().convertToFormat(glyph.format()), glyph);
    EXPECT_EQ(lumo->PanelBotonesSujetos->property("Tag").toInt(), 5);
    EXPECT_EQ(lumo->PitchHeightFactor, 217);
    EXPECT_EQ(lumo->PanelEquipos_2->height(), 200);
    EXPECT_EQ(lumo->PanelTiempo_P->width(), 200);
}

TEST(LazyWindows, BoxOpenBeforeTheAnalysisWindowIsMadeHoldsItsFlag)
{
    TempProgramFolder home;
    Started s;
    ASSERT_TRUE(s.ok);
    {
        // A box of the desk: the report window's autosave and the shortcuts
        // must wait for it although the analysis window is not made yet.
        ModalBoxScope box;
        EXPECT_EQ(TForm_Lumo::ModalBoxOpen, 1);
        EXPECT_EQ(Form_Lumo.Existing(), nullptr);
        TForm_Lumo *lumo = Form_Lumo;
        EXPECT_EQ(lumo->ModalBoxOpen, 1) << "made while the box shows";
    }
    EXPECT_EQ(TForm_Lumo::ModalBoxOpen, 0);
}
