// The new-report wizard offscreen on a small team-season: its pages, the
// rival tree, the name and folder, the game plan's fixture, the finish
// through a recording report creation, and the template strip.
#include "TestSupport.h"
#include "teams/TeamsFixture.h"
#include "setup/AnalysedMatchFixtures.h"

#include "app/LanguageTable.h"
#include "platform/ClickLabel.h"
#include "platform/RichTree.h"
#include "widgets/WindowParts.h"
#include "reports/ReportOutline.h"
#include "reports/ReportsDesk.h"
#include "reports/UnitInformes.h"
#include "setup/ReportWizardRules.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"
#include "shell/CalendSeason.h"
#include "teams/TeamSeasonText.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {
// Both names go into TeamSeasonPlace::For and so decide the folder the fixture works in. The
// team's name is also spelt out in expected fixture lines and in a match record's file name
// further down, so a change here has to be made there too.
const QString kTeam = QStringLiteral("Atletico Sur");
const QString kSeason = QStringLiteral("2026-2027");

// ---------------------------------------------------------------- rules

TEST(ReportWizardRules, TheGamePlanFixtureGoesRightAfterTheCalendarTag)
{
    TeamSeasonText text;
    text.Lines = SmallTeamSeasonText(QStringLiteral("/d/"));
    // The index is taken before the insertion, so tag + 1 is the place directly below the tag. The
    // new fixture therefore heads the section, ahead of the older ones, whatever its date.
    const int tag = int(text.Lines.indexOf(QStringLiteral("#CALEND#")));
    ASSERT_TRUE(AddGamePlanFixture(text, "04/10/2026", "Liga", "Atletico Sur", "Rival Norte"));
    EXPECT_EQ(text.Lines.at(tag + 1), "04/10/2026;0;Liga;Atletico Sur;Rival Norte;0-0;0;0;$;");
    // This is the count after the one accepted fixture. Comparing against it at the end catches a
    // call that returns false but has already written a line.
    const int lines = int(text.Lines.size());
    // A day with a fixture, a missing value, an unknown competition, or no
    // calendar section: nothing.
    EXPECT_FALSE(AddGamePlanFixture(text, "12/09/2026", "Liga", "A", "B"));
    // 5 October is a free day, so the date cannot be what turns these calls down: only the missing
    // competition or the missing team can.
    EXPECT_FALSE(AddGamePlanFixture(text, "05/10/2026", "", "A", "B"));
    EXPECT_FALSE(AddGamePlanFixture(text, "05/10/2026", "Liga", "A", ""));
    // A competition the team-season does not hold (one let go with the page
    // that named it).
    EXPECT_FALSE(AddGamePlanFixture(text, "05/10/2026", "Amistoso", "A", "B"));
    EXPECT_EQ(text.Lines.size(), lines);
    TeamSeasonText bare;
    // The list is long but has no "#CALEND#" line, so the refusal comes from the absent section
    // and not from an empty text.
    bare.Lines = QStringList(25, QStringLiteral("#X#"));
    EXPECT_FALSE(AddGamePlanFixture(bare, "05/10/2026", "Liga", "A", "B"));
}

TEST(ReportWizardRules, NamesFoldersAndDates)
{
    // A lone space or full stop is cleaned away to an empty name. Two full stops survive the
    // cleaning, and it is FreeReportFolder below that turns them down by returning no value.
    for (const char *typed : {" ", "."})
        EXPECT_EQ(CleanReportName(QString::fromLatin1(typed)), QString());
    EXPECT_EQ(CleanReportName(".."), "..");
    // The literal is walked as QChar units, so the non-ASCII "¿" is tested as one character and
    // not as its UTF-8 bytes.
    for (QChar c : QStringLiteral("/\\:*?¿<>|\""))
        EXPECT_FALSE(IsReportNameCharacter(c)) << QString(c).toStdString();
    EXPECT_TRUE(IsReportNameCharacter(u'ñ'));

    TempProgramFolder home;
    // The root ends in a slash because the folder handed back is expected to be root and name
    // simply joined.
    const QString root = home.Path() + "Report_1/";
    EXPECT_FALSE(FreeReportFolder(root, "..").has_value());
    EXPECT_FALSE(FreeReportFolder(root, "a/b").has_value());
    EXPECT_EQ(FreeReportFolder(root, "Previa")->name, "Previa");
    // The folders are made by the test itself. With "Previa" and "Previa_0001" taken, the search
    // has to count on to the first free four-digit suffix, "_0002", and give it in both the name
    // and the folder.
    QDir().mkpath(root + "Previa");
    QDir().mkpath(root + "Previa_0001");
    const auto third = FreeReportFolder(root, "Previa");
    EXPECT_EQ(third->name, "Previa_0002");
    EXPECT_EQ(third->folder, root + "Previa_0002");

    EXPECT_EQ(ReportMatchDateOf("04/10/2026"), QDate(2026, 10, 4));
    // Text that is no day/month/year date yields 1 September 1969. A report finished without any
    // match is expected to carry the same date further down.
    EXPECT_EQ(ReportMatchDateOf("Rival Norte"), QDate(1969, 9, 1));
}

TEST(ReportWizardRules, TheStripStaysBetweenItsEnds)
{
    // Strip 1000 wide in a window 600 wide, steps of 50.
    EXPECT_EQ(StripLeftAfterRightStep(0, 50), 0);
    // A step of 50 from -30 would reach 20 and open a gap at the left, so the result is held at 0.
    // From -100 there is room for the whole step, to -50.
    EXPECT_EQ(StripLeftAfterRightStep(-30, 50), 0);
    EXPECT_EQ(StripLeftAfterRightStep(-100, 50), -50);
    EXPECT_EQ(StripLeftAfterLeftStep(0, 50, 1000, 600), -50);
    // The furthest left is window minus strip, 600 - 1000 = -400. A whole step from -380 would
    // give -430, so it is cut to -400, and from -400 the strip stays put.
    EXPECT_EQ(StripLeftAfterLeftStep(-380, 50, 1000, 600), -400);
    EXPECT_EQ(StripLeftAfterLeftStep(-400, 50, 1000, 600), -400);
    // A strip narrower than its window never moves.
    EXPECT_EQ(StripLeftAfterLeftStep(0, 50, 400, 600), 0);
}

// ---------------------------------------------------------------- the window

class ReportWizard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(app.ok);
        // The data root comes first because both the place and the team-season text are built from
        // it. The file must then be on disk before LoadTeamSeasonFile is asked for it by team and
        // season.
        Program().DataRoot = home.Path() + "DATA/";
        place = TeamSeasonPlace::For(Program().DataRoot, kTeam, kSeason);
        // Only "Rival Norte" gets a folder; "Rival Este" is no more than a row in the teams table.
        // Later checks compare the whole rivals folder with this one entry to prove that nothing
        // else was made.
        ASSERT_TRUE(QDir().mkpath(place.RivalsFolder() + "Rival Norte"));
        TeamSeasonText text;
        text.Lines = SmallTeamSeasonText(Program().DataRoot);
        ASSERT_TRUE(SaveTeamSeasonFile(text, place.FilePath()));
        ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
        Form2->Label_EQUIPO1->setText(kTeam);
        TextTable &teams = Form_Datos->HG_Equipos;
        teams.Clear(20);
        const QStringList names = {kTeam, "Rival Norte", "Rival Este"};
        // The own team goes into row 1 and the rivals into rows 2 and 3. Row 4 is thus the next
        // free one, which other tests fill themselves or expect a new rival to take.
        for (int i = 0; i < names.size(); ++i) {
            teams.SetCell(TableStore::TeamRef, i + 1, QString::number(i + 1));
            teams.SetCell(TableStore::TeamName, i + 1, names[i]);
            teams.SetCell(TableStore::TeamLoaded, i + 1, "SI");
        }
        Form2->EnsureReportsDesk();
        Form2->Desk_Informes->Memo_Files_Playlist.clear();
        // Each test starts without preset addressees; the one that needs a preset stores it before
        // it opens the wizard.
        for (QString &p : Form_Informe1->NewReportPresets)
            p.clear();
    }
    void TearDown() override
    {
        // Program() and Form2 are reached globally, not through the fixture, so the open
        // team-season's name is taken back here instead of being left for the next test.
        Program().TeamSeasonName.clear();
        Form2->Label_EQUIPO1->clear();
    }

    // Opens the wizard in mode 13 and keeps what it asks to have created in `created`. The preset
    // subtype, 0 for none, is set before ShowConfigMode so that the pages are prepared with it.
    // The window's callback captures the fixture, so the window must not outlive the test.
    std::unique_ptr<TFormConfig> Open(int presetSubtype = 0)
    {
        Program().ConfigMode = 13;
        auto w = std::make_unique<TFormConfig>(Form2);
        w->ReportSubtype = presetSubtype;
        w->ShowConfigMode(13);
        w->show();
        QCoreApplication::processEvents();
        // The request is recorded and false is returned, meaning that no report was created. A
        // test can then examine what the finish hands over without a report folder being made;
        // where a folder matters, the test makes it or replaces this callback.
        w->CreateReport = [this](const NewReportRequest &r) {
            created.append(r);
            return false;
        };
        return w;
    }
    // isVisibleTo looks at the widgets between the control and the window, not at whether the
    // window itself is on screen, so it tells which page is showing.
    static bool Shown(const TFormConfig *w, const QWidget *c) { return c->isVisibleTo(w); }
    static void Name(TFormConfig *w, const QString &name)
    {
        // The name is typed key by key after the box is emptied, so whatever the box does with
        // single keystrokes takes part. Setting the text in one go would pass that by.
        w->Edit_Name_Informe->clear();
        QTest::keyClicks(w->Edit_Name_Informe, name);
    }
    // Returns null when no top-level rival has exactly this name. The match is case-sensitive.
    static QTreeWidgetItem *Rival(TFormConfig *w, const QString &name)
    {
        const auto found = w->TreeView_Destinatario_IT->findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Sets the chooser of `open`'s target to `text` and leaves it.
    static void Choose(TFormConfig *w, void (TFormConfig::*open)(), const QString &text)
    {
        (w->*open)();
        // Home team, away team and competition share this one combo box, so the member called just
        // before decides where the text ends up. The exit handler is called directly, which spares
        // the test from moving the focus.
        w->FCB_ELocalVisit->setEditText(text);
        w->FCB_ELocalVisitExit();
    }
    QStringList SavedFixtures() const
    {
        // The file is read back from disk and not from the loaded form, so a fixture counts here
        // only once it has been saved.
        TeamSeasonText saved;
        ReadTeamSeasonFile(place.FilePath(), &saved);
        return saved.Records(TeamTags::CALEND);
    }

    // The order of these members matters: they are built from the top and destroyed from the
    // bottom, so the temporary folder is there for as long as the started program is.
    TempProgramFolder home;
    Started app;
    TeamSeasonPlace place;
    // Filled by the callback set in Open. It gathers the requests of all windows opened in one
    // test, so a test that opens several either clears it or expects the count to grow.
    QVector<NewReportRequest> created;
};

TEST_F(ReportWizard, TheKindDecidesTheAddresseesAndBackReturns)
{
    auto w = Open();
    EXPECT_FALSE(Shown(w.get(), w->Panel02_NuevoInformeTecnico));
    w->Btn_TipoPLAYLIST->click();
    EXPECT_TRUE(Shown(w.get(), w->Panel02_NuevoInformeTecnico));
    // The game plan is no choice for a playlist; the same button is expected to show for the
    // multimedia kind below.
    EXPECT_FALSE(Shown(w.get(), w->Btn_Informe_PlanJuego2));
    EXPECT_EQ(w->FlatPanelConfig_Actual->text(), LangText[9808]);
    // Back's tag says which step it leaves: 1 on the addressee page, 3 on the details page.
    EXPECT_EQ(TagOf(w->BitBtnAnteriorNuevoIT), 1);
    w->BitBtnAnteriorNuevoIT->click();
    EXPECT_FALSE(Shown(w.get(), w->Panel02_NuevoInformeTecnico));
    EXPECT_FALSE(Shown(w.get(), w->BitBtnAnteriorNuevoIT));
    w->Btn_TipoMULTIMEDIA->click();
    EXPECT_TRUE(Shown(w.get(), w->Btn_Informe_PlanJuego2));
    // "Jugador" records the subtype only.
    w->Btn_Informe_Jugador2->click();
    // The player button stores subtype 4 and the wizard stays on the addressee page, whereas the
    // own team, rival and game plan buttons move on.
    EXPECT_EQ(w->ReportSubtype, 4);
    EXPECT_TRUE(Shown(w.get(), w->Panel02_NuevoInformeTecnico));
    EXPECT_FALSE(Shown(w.get(), w->Panel04_NuevoInformeTecnico));
}

TEST_F(ReportWizard, WithoutTemplatesTheDetailsFollowAndBackReturnsToTheAddressees)
{
    auto w = Open();
    w->Btn_TipoMULTIMEDIA->click();
    w->Btn_Informe_Rival2->click();
    EXPECT_TRUE(Shown(w.get(), w->Panel04_NuevoInformeTecnico));
    EXPECT_FALSE(Shown(w.get(), w->Panel03_NuevoInformeTecnico));
    // The tag is 3 although the template page, panel 3, was passed over. Back then has to lead
    // past that page as well, straight to the addressees, and set the tag to 1 again.
    EXPECT_EQ(TagOf(w->BitBtnAnteriorNuevoIT), 3);
    EXPECT_EQ(w->FlatPanelConfig_Actual->text(), LangText[9800]);
    // The own team sits in row 1 of the same table and must not turn up among the rivals. The
    // rivals are stored as Norte, Este, so the expected order also proves the sorting.
    QStringList rivals;
    for (int i = 0; i < w->TreeView_Destinatario_IT->topLevelItemCount(); ++i)
        rivals << w->TreeView_Destinatario_IT->topLevelItem(i)->text(0);
    EXPECT_EQ(rivals, QStringList({"Rival Este", "Rival Norte"})) << "by name, not in the table's order";
    w->BitBtnAnteriorNuevoIT->click();
    EXPECT_TRUE(Shown(w.get(), w->Panel02_NuevoInformeTecnico));
    EXPECT_FALSE(Shown(w.get(), w->Panel04_NuevoInformeTecnico));
    EXPECT_EQ(TagOf(w->BitBtnAnteriorNuevoIT), 1);
}

// The title names the addressee chosen while its matches are picked and
// after they are taken, for both kinds of report.
TEST_F(ReportWizard, PickingTheMatchesKeepsTheChosenAddresseeInTheTitle)
{
    // The buttons are given as pointers to members because each case opens its own window; the
    // loop applies them to whichever window it has just made.
    const struct {
        const char *what;
        QToolButton *TFormConfig::*kind;
        QToolButton *TFormConfig::*addressee;
        int kindTitle, addresseeText;
    } cases[] = {
        {"playlist, own team", &TFormConfig::Btn_TipoPLAYLIST, &TFormConfig::Btn_Informe_Equipo2, 9808, 9616},
        {"multimedia, own team", &TFormConfig::Btn_TipoMULTIMEDIA, &TFormConfig::Btn_Informe_Equipo2, 9809, 9616},
        {"playlist, rival", &TFormConfig::Btn_TipoPLAYLIST, &TFormConfig::Btn_Informe_Rival2, 9808, 9614},
        {"multimedia, rival", &TFormConfig::Btn_TipoMULTIMEDIA, &TFormConfig::Btn_Informe_Rival2, 9809, 9614},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto w = Open();
        (w.get()->*c.kind)->click();
        (w.get()->*c.addressee)->click();
        // The title is the kind's text, a colon and the addressee's text; for a playlist on a
        // rival that is LangText[9808], ": " and LangText[9614].
        const QString title = LangText[c.kindTitle] + ": " + LangText[c.addresseeText];
        EXPECT_EQ(w->FlatPanelConfig_Actual->text(), title);
        w->Btn_Select_Partido_IT->click();
        // Picking matches switches the same window from mode 13 to mode 5. The check makes sure
        // the title is then read in that mode and not on the page it came from.
        ASSERT_EQ(Program().ConfigMode, 5);
        EXPECT_EQ(w->FlatPanelConfig_Actual->text(), title) << "while the matches are picked";
        w->BitBtnAceptarSClick();
        EXPECT_TRUE(Shown(w.get(), w->Panel04_NuevoInformeTecnico));
        EXPECT_EQ(w->FlatPanelConfig_Actual->text(), title) << "once they are taken";
    }
}

// A rival deleted on the teams dialog's rival page is no report's
// addressee any more, even when that page is left without its accept; the
// rivals after it keep rows that name them.
TEST_F(ReportWizard, ADeletedRivalIsOfferedNoMore)
{
    // Two rivals stand behind the one to be deleted in row 2: Este in row 3 and Sur, added here,
    // in row 4. If the deletion moved the rows but not the numbers stored in the tree, the names
    // would no longer agree.
    ASSERT_TRUE(QDir().mkpath(place.RivalsFolder() + "Rival Este"));
    TextTable &teams = Form_Datos->HG_Equipos;
    teams.SetCell(TableStore::TeamRef, 4, "4");
    teams.SetCell(TableStore::TeamName, 4, "Rival Sur");
    {
        // The scripted answer Ok settles the message boxes of this block, so the deletion runs
        // through without waiting for a user.
        ScriptedMessages boxes(QMessageBox::Ok);
        Program().SujetosMode = 3;
        TFormSujetos d(Form2);
        d.Btn_EquiposRivalesClick();
        const auto found = d.TreeView_Competic->findItems("Rival Norte", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        d.TreeView_Competic->setCurrentItem(found[0]);
        d.Btn_MenosCompeticClick();
        ASSERT_FALSE(QFileInfo::exists(place.RivalsFolder() + "Rival Norte"));
        const auto este = d.TreeView_Competic->findItems("Rival Este", Qt::MatchExactly);
        ASSERT_EQ(este.size(), 1);
        // Each tree item keeps the row of its rival in its data. Here it is looked up in the
        // dialog's own table, after the deletion, to show that the number still leads to the same
        // name.
        EXPECT_EQ(d.HG_Equipos.Cell(TableStore::TeamName, este[0]->data(0, ItemDataRole).toInt()), "Rival Este");
        // Leaving by reject means the dialog's accept never runs. The deletion has to reach the
        // shared teams table all the same, because the wizard opened below lists its rivals from
        // there.
        d.reject();
    }
    auto w = Open();
    w->Btn_TipoMULTIMEDIA->click();
    w->Btn_Informe_Rival2->click();
    QStringList rivals;
    for (int i = 0; i < w->TreeView_Destinatario_IT->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *node = w->TreeView_Destinatario_IT->topLevelItem(i);
        rivals << node->text(0);
        // This time the stored row is checked against the shared table, the one from which the
        // wizard's addressee is to be found.
        EXPECT_EQ(teams.Cell(TableStore::TeamName, node->data(0, ItemDataRole).toInt()), node->text(0));
    }
    EXPECT_EQ(rivals, QStringList({"Rival Este", "Rival Sur"}));
}

TEST_F(ReportWizard, APresetSubtypeSkipsTheAddresseePage)
{
    // Slot 0 belongs to preset subtype 1, the rival. It is filled before the window opens so that
    // the wizard can select this rival by itself.
    Form_Informe1->NewReportPresets[0] = "Rival Este";
    auto w = Open(1);
    w->Btn_TipoPLAYLIST->click();
    EXPECT_FALSE(Shown(w.get(), w->Panel02_NuevoInformeTecnico));
    EXPECT_TRUE(Shown(w.get(), w->Panel04_NuevoInformeTecnico));
    // An ASSERT and not an EXPECT, because the next check dereferences the current item and would
    // crash on null.
    ASSERT_NE(w->TreeView_Destinatario_IT->currentItem(), nullptr);
    EXPECT_EQ(w->TreeView_Destinatario_IT->currentItem()->text(0), "Rival Este");
    EXPECT_EQ(w->Label_Destinatario_IT->text(), "Rival Este");

    // A game plan preset has no playlist: the click records the kind only.
    auto plan = Open(2);
    plan->Btn_TipoPLAYLIST->click();
    EXPECT_EQ(plan->ReportKind, 1);
    EXPECT_FALSE(Shown(plan.get(), plan->Panel02_NuevoInformeTecnico));
    EXPECT_FALSE(Shown(plan.get(), plan->Panel04_NuevoInformeTecnico));
}

TEST_F(ReportWizard, TheNameBoxRefusesNamesThatAreNoFolder)
{
    auto w = Open();
    w->Btn_TipoPLAYLIST->click();
    w->Btn_Informe_Equipo2->click();
    // Both names are cleaned away as they are typed, which leaves the box empty and the finish
    // disabled. The ".." below is equally refused.
    for (const char *typed : {" ", "."}) {
        Name(w.get(), QString::fromLatin1(typed));
        EXPECT_EQ(w->Edit_Name_Informe->text(), QString()) << typed;
        EXPECT_FALSE(w->BitBtnFinalizarNuevoIT->isEnabled()) << typed;
    }
    Name(w.get(), "..");
    EXPECT_FALSE(w->BitBtnFinalizarNuevoIT->isEnabled());
    // The handler is called directly although the button is disabled. An empty hint shows that
    // even then no folder is worked out for a name that cannot be one.
    w->BitBtnFinalizarNuevoITMouseEnter();
    EXPECT_EQ(w->Panel_FileNameIT->toolTip(), QString());
    Name(w.get(), "Previa");
    EXPECT_TRUE(w->BitBtnFinalizarNuevoIT->isEnabled());
}

TEST_F(ReportWizard, ReportsOfOneNameTakeTheFirstFreeSuffix)
{
    auto w = Open();
    w->Btn_TipoPLAYLIST->click();
    w->Btn_Informe_Rival2->click();
    w->TreeView_Destinatario_IT->setCurrentItem(Rival(w.get(), "Rival Norte"));
    EXPECT_EQ(w->Label_Destinatario_IT->text(), "Rival Norte");
    Name(w.get(), "Previa");
    // Playlists go to Report_1; the multimedia game plan further down goes to Report_2.
    const QString reports = place.Folder() + "Report_DataBase/Report_1/";
    // The same name is used in each round. The first finds nothing on disk and gets "Previa"; the
    // folder made at the end of each round pushes the next one on to "_0001" and then "_0002".
    for (const char *expected : {"Previa", "Previa_0001", "Previa_0002"}) {
        w->BitBtnFinalizarNuevoITMouseEnter();
        EXPECT_EQ(w->Panel_FileNameIT->text(), QString::fromLatin1(expected));
        // The panel shows just the folder's last part, while its hint carries the whole path. The
        // loop uses that hint below to make the folder.
        EXPECT_EQ(w->Panel_FileNameIT->toolTip(), reports + QString::fromLatin1(expected));
        EXPECT_FALSE(Shown(w.get(), w->Edit_Name_Informe));
        // The report creation makes the folder; the name is typed again.
        QDir().mkpath(w->Panel_FileNameIT->toolTip());
        // Hovering has put the file name panel in place of the name box. Clicking the panel brings
        // the box back, which has to happen before a name can be typed again.
        w->Panel_FileNameITClick();
        Name(w.get(), "Previa");
    }
}

// The finish pressed without the pointer having come over it first (from
// the keyboard, or the pointer's arrival still on its way from the window
// system after a box closed) makes the report under the name typed last,
// as a press after the pointer came does.
TEST_F(ReportWizard, TheFinishMakesTheReportWithoutThePointerComingOverItFirst)
{
    struct Case {
        const char *name;
        const char *hoveredUnder; // the name shown when the pointer came, or none
    };
    for (const Case c : {Case{"never hovered", nullptr}, Case{"hovered under an earlier name", "Antes"}}) {
        SCOPED_TRACE(c.name);
        // The list lives in the fixture and not in the window, so it is emptied for each case to
        // let the count of one hold.
        created.clear();
        auto w = Open();
        w->Btn_TipoPLAYLIST->click();
        w->Btn_Informe_Rival2->click();
        w->TreeView_Destinatario_IT->setCurrentItem(Rival(w.get(), "Rival Norte"));
        if (c.hoveredUnder) {
            // Hovering under "Antes" works out a name and a folder for it, and the click then
            // returns to the box. A finish that relied on what the hover left behind would hand
            // over "Antes" and not the "Previa" typed afterwards.
            Name(w.get(), QString::fromLatin1(c.hoveredUnder));
            w->BitBtnFinalizarNuevoITMouseEnter();
            w->Panel_FileNameITClick();
        }
        Name(w.get(), "Previa");
        // The finish handler runs with no MouseEnter since the last typing, so it has to work out
        // the name and folder itself.
        w->BitBtnFinalizarNuevoITClick();
        ASSERT_EQ(created.size(), 1);
        EXPECT_EQ(created[0].name, "Previa");
        EXPECT_EQ(created[0].folder, place.Folder() + "Report_DataBase/Report_1/Previa");
    }
}

TEST_F(ReportWizard, AGamePlanNeedsBothTeamsForItsFolder)
{
    ScriptedMessages boxes;
    auto w = Open();
    w->Btn_TipoMULTIMEDIA->click();
    w->Btn_Informe_PlanJuego2->click();
    // Until a home team is chosen, its label shows LangText[2530].
    EXPECT_EQ(w->Label_Local_PJ->text(), LangText[2530]);
    Name(w.get(), "Plan");
    w->BitBtnFinalizarNuevoITMouseEnter();
    // With both teams missing, one question is asked, about the home team, and the shared chooser
    // opens on it, marked by tag 1. The hint stays empty because no folder is settled yet.
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[8416]);
    EXPECT_TRUE(Shown(w.get(), w->FCB_ELocalVisit));
    EXPECT_EQ(TagOf(w->FCB_ELocalVisit), 1);
    EXPECT_EQ(w->Panel_FileNameIT->toolTip(), QString());
    // Only the home team is supplied, so the second hover gets one step further: it asks for the
    // away team and opens the chooser with tag 2.
    w->FCB_ELocalVisit->setEditText(kTeam);
    w->FCB_ELocalVisitExit();
    w->BitBtnFinalizarNuevoITMouseEnter();
    ASSERT_EQ(boxes.asked.size(), 2);
    EXPECT_EQ(boxes.asked[1].text, LangText[8417]);
    EXPECT_EQ(TagOf(w->FCB_ELocalVisit), 2);
}

TEST_F(ReportWizard, AGamePlanOnAFreeDayAddsItsFixtureAndHandsEverythingOver)
{
    auto w = Open();
    w->Btn_TipoMULTIMEDIA->click();
    w->Btn_Informe_PlanJuego2->click();
    // The date is taken before the teams because a day that has a fixture fills in teams and
    // competition itself, as the next test shows. 4 October is free, so the three choices below
    // stand.
    w->TakeGamePlanDate(QDate(2026, 10, 4));
    Choose(w.get(), &TFormConfig::Label_Local_PJClick, kTeam);
    Choose(w.get(), &TFormConfig::Label_Visit_PJClick, "Rival Norte");
    Choose(w.get(), &TFormConfig::Image_LogoCompeticMouseDown, "Liga");
    Name(w.get(), "Plan");
    w->BitBtnFinalizarNuevoITMouseEnter();
    w->BitBtnFinalizarNuevoITClick();
    // The new fixture comes first although it is the later one, since it is inserted right below
    // the calendar tag. The older record must come back from the file unchanged, including the "#"
    // inside its note, which must not be mistaken for a tag.
    EXPECT_EQ(SavedFixtures(), QStringList({"04/10/2026;0;Liga;Atletico Sur;Rival Norte;0-0;0;0;$;",
                                            "12/09/2026;0;Liga;Atletico Sur;Rival Norte;2-1;0;0;$nota # con almohadilla$;"}));
    ASSERT_EQ(created.size(), 1);
    const NewReportRequest &r = created[0];
    EXPECT_EQ(r.folder, place.Folder() + "Report_DataBase/Report_2/Plan");
    EXPECT_EQ(r.name, "Plan");
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.subtype, 2);
    // A game plan is addressed to its day and not to a team, so the addressee is the date as text;
    // matchDate holds the same day as a date.
    EXPECT_EQ(r.addressee, "04/10/2026");
    EXPECT_EQ(r.matchDate, QDate(2026, 10, 4));
    EXPECT_EQ(r.home, kTeam);
    EXPECT_EQ(r.away, "Rival Norte");
    EXPECT_EQ(r.competition, "Liga");
    EXPECT_EQ(r.matchCount, 0);
    // The window is expected to close although the callback returned false.
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ReportWizard, AGamePlanOnAFixtureDayShowsItAndAddsNothing)
{
    auto w = Open();
    w->Btn_TipoMULTIMEDIA->click();
    w->Btn_Informe_PlanJuego2->click();
    // 12 September is the day of the fixture that the small team-season already holds, so teams
    // and competition are filled in without any choice being made.
    w->TakeGamePlanDate(QDate(2026, 9, 12));
    EXPECT_EQ(w->Label_Local_PJ->text(), kTeam);
    EXPECT_EQ(w->Label_Visit_PJ->text(), "Rival Norte");
    EXPECT_EQ(w->Image_LogoCompetic->toolTip(), "Liga");
    const QStringList before = SavedFixtures();
    Name(w.get(), "Plan");
    w->BitBtnFinalizarNuevoITMouseEnter();
    w->BitBtnFinalizarNuevoITClick();
    // The two readings of the file, before and after the finish, must be the same: the day already
    // has its fixture, and a second one would be refused.
    EXPECT_EQ(SavedFixtures(), before);
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created[0].home, kTeam);
}

TEST_F(ReportWizard, TheFinishTakesTheFirstListedMatchNotTheOpenOne)
{
    // Row 0 of the open matches is filled with "stale" in the columns used for the listed match
    // below. If the finish read this table, the word would show up in the request.
    TextTable &open = Form_Datos->HG_ListaMultiPartidos;
    open.Clear(2);
    for (int c : {0, 1, 2, 3, 4, 5})
        open.SetCell(c, 0, "stale");
    TextTable &listed = Form_Datos->HyperGrid_ListaPartidosSelect;
    listed.Clear(5);
    // The columns are the match number, home team, away team, score, date and competition. The
    // rival is the home side on purpose, so a finish that assumed the own team plays at home would
    // swap the two.
    const QStringList match = {"7", "Rival Norte", kTeam, "1-3", "15/03/2027", "Copa"};
    for (int c = 0; c < match.size(); ++c)
        listed.SetCell(c, 0, match[c]);
    auto w = Open();
    w->Btn_TipoPLAYLIST->click();
    w->Btn_Informe_Rival2->click();
    w->TreeView_Destinatario_IT->setCurrentItem(Rival(w.get(), "Rival Norte"));
    // The tree gets items for matches 7 and 8, and 7 is the number in the listed row. Just one row
    // of the table is filled, so the expected match count of 2 has to come from the tree.
    for (int n = 0; n < 2; ++n) {
        auto *item = new QTreeWidgetItem(w->TreeView_ListadoP, {"match"});
        item->setData(0, ItemDataRole, n == 0 ? 7 : 8);
    }
    w->Btn_Select_Partido_IT->setText("match");
    Name(w.get(), "Previa");
    w->BitBtnFinalizarNuevoITMouseEnter();
    w->BitBtnFinalizarNuevoITClick();
    ASSERT_EQ(created.size(), 1);
    const NewReportRequest &r = created[0];
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.subtype, 1);
    EXPECT_EQ(r.addressee, "Rival Norte");
    EXPECT_EQ(r.matchDate, QDate(2027, 3, 15));
    EXPECT_EQ(r.home, "Rival Norte");
    EXPECT_EQ(r.away, kTeam);
    EXPECT_EQ(r.competition, "Copa");
    EXPECT_EQ(r.score, "1-3");
    EXPECT_EQ(r.matchCount, 2);

    // Without matches the date is the program's "no date".
    auto again = Open();
    // The tables still hold the match from above, but the new window's tree is empty. No date or
    // match may therefore be carried over from the rows left behind.
    again->Btn_TipoPLAYLIST->click();
    again->Btn_Informe_Equipo2->click();
    Name(again.get(), "Propio");
    again->BitBtnFinalizarNuevoITMouseEnter();
    again->BitBtnFinalizarNuevoITClick();
    ASSERT_EQ(created.size(), 2);
    EXPECT_EQ(created[1].addressee, kTeam);
    EXPECT_EQ(created[1].matchDate, QDate(1969, 9, 1));
    EXPECT_EQ(created[1].matchCount, 0);
}

TEST_F(ReportWizard, ANewRivalNamedLikeAnExistingTeamIsRefused)
{
    ScriptedMessages boxes;
    auto w = Open();
    w->Btn_TipoPLAYLIST->click();
    w->Btn_Informe_Rival2->click();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get())) << "the window never became active";
    // Ends the open in-place editor with the given name. Events are processed before it so that
    // the tree can open the editor, and after it so that a refusal can put the old text back and
    // open the editor again. A failed ASSERT leaves only this lambda, so the calling code checks
    // the number of boxes too.
    const auto rename = [&](const QString &name) {
        QCoreApplication::processEvents();
        auto *editor = w->TreeView_Destinatario_IT->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->setText(name);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    w->Btn_MasEquipo->click();
    // A new rival carries LangText[302] until it is named. Each refusal below must bring that text
    // back on the same single item, ready for the next attempt without "+" being pressed again.
    EXPECT_EQ(w->TreeView_Destinatario_IT->currentItem()->text(0), LangText[302]);
    // The rival's name, also in other letters (one rival, one folder).
    for (const QString name : {"Rival Norte", "RIVAL NORTE", "rival norte"}) {
        boxes.asked.clear();
        rename(name);
        ASSERT_EQ(boxes.asked.size(), 1) << name.toStdString();
        EXPECT_EQ(boxes.asked[0].title, LangText[1109]);
        // The message repeats the name as it was typed, even where the existing rival is written
        // in other letters.
        EXPECT_TRUE(boxes.asked[0].text.startsWith(LangText[1110] + " \"" + name + "\"."));
        EXPECT_EQ(w->TreeView_Destinatario_IT->currentItem()->text(0), LangText[302]);
        EXPECT_EQ(w->TreeView_Destinatario_IT->findItems(LangText[302], Qt::MatchExactly).size(), 1);
    }
    // The list is compared whole, so a folder left behind by any refused spelling would be
    // noticed.
    EXPECT_EQ(QDir(place.RivalsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"Rival Norte"}));
    // The own team's name is refused for what it is.
    for (const QString name : {kTeam, kTeam.toUpper()}) {
        boxes.asked.clear();
        rename(name);
        ASSERT_EQ(boxes.asked.size(), 1) << name.toStdString();
        EXPECT_EQ(boxes.asked[0].text, LangText[9967].arg("\"" + name + "\""));
        EXPECT_EQ(w->TreeView_Destinatario_IT->currentItem()->text(0), LangText[302]);
    }
    EXPECT_EQ(QDir(place.RivalsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"Rival Norte"}));
    // A name that is no folder is refused too.
    boxes.asked.clear();
    rename("..");
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(w->TreeView_Destinatario_IT->currentItem()->text(0), LangText[302]);
    EXPECT_EQ(QDir(place.RivalsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"Rival Norte"}));
    // So is a name too long for the rival's file, with the reason.
    const QString tooLong(252, u'O');
    // The boxes are not cleared after the ".." attempt, so its message is entry 0 and the one for
    // the long name is entry 1.
    rename(tooLong);
    ASSERT_EQ(boxes.asked.size(), 2);
    EXPECT_EQ(boxes.asked[1].text, LangText[9514].arg(tooLong) + "\n" + LangText[9515]);
    EXPECT_EQ(w->TreeView_Destinatario_IT->currentItem()->text(0), LangText[302]);
    EXPECT_EQ(w->TreeView_Destinatario_IT->findItems(LangText[302], Qt::MatchExactly).size(), 1);
    EXPECT_EQ(QDir(place.RivalsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"Rival Norte"}));
    rename("Rival Oeste");
    // The count is still 2: an acceptable name is filed without a question, gets its folder and
    // takes row 4, the first one free after the own team and the two rivals.
    EXPECT_EQ(boxes.asked.size(), 2);
    EXPECT_TRUE(QFileInfo(place.RivalsFolder() + "Rival Oeste").isDir());
    EXPECT_EQ(Form_Datos->HG_Equipos.Cell(TableStore::TeamName, 4), "Rival Oeste");
    EXPECT_EQ(w->Label_Destinatario_IT->text(), "Rival Oeste");
}

// A name typed for the new rival is filed however the typing ends: here by
// "+" pressed again (which makes the next new rival); a new rival left
// unnamed is nothing a later save writes.
TEST_F(ReportWizard, ANewRivalIsFiledWhenPlusIsPressedAgainAndNeverUnnamed)
{
    ScriptedMessages boxes;
    auto w = Open();
    w->Btn_TipoPLAYLIST->click();
    w->Btn_Informe_Rival2->click();
    w->activateWindow();
    // The lambda below depends on the focused widget, which is dependable only in an active
    // window, so the test stops here if the window is not active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Returns the line edit that has the focus if it lies within the rival tree, otherwise null.
    // Going by the focus tells an editor that is really taking keys from one that merely still
    // exists.
    const auto editor = [&w] {
        QCoreApplication::processEvents();
        auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        return line && w->TreeView_Destinatario_IT->isAncestorOf(line) ? line : nullptr;
    };
    // mouseClick sends the press and release events a user's click would, unlike click(), so
    // pressing "+" can affect the open editor the way it does in use.
    QTest::mouseClick(w->Btn_MasEquipo, Qt::LeftButton);
    ASSERT_NE(editor(), nullptr);
    // The placeholder text is selected so that the typed name replaces it and is not added to it.
    editor()->selectAll();
    QTest::keyClicks(editor(), "Rival Oeste");
    QTest::mouseClick(w->Btn_MasEquipo, Qt::LeftButton);
    EXPECT_TRUE(boxes.asked.isEmpty());
    EXPECT_TRUE(QFileInfo(place.RivalFolder("Rival Oeste")).isDir());
    // Rivals start at row 2, since row 1 is the own team's.
    EXPECT_GE(Form_Datos->HG_Equipos.FindRow(TableStore::TeamName, "Rival Oeste", 2), 2);
    ASSERT_NE(Rival(w.get(), "Rival Oeste"), nullptr);
    EXPECT_EQ(w->TreeView_Destinatario_IT->currentItem()->text(0), LangText[302]) << "the next new rival";
    // Left unnamed (Escape in its name): no row, and no folder at the next save.
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_LT(Form_Datos->HG_Equipos.FindRow(TableStore::TeamName, LangText[302]), 0);
    // Saving all modified rivals must pass over the unnamed one: it has no row in the table, so no
    // folder may appear under the placeholder's text.
    Form_Datos->SaveModifiedRivalTeams();
    EXPECT_FALSE(QFileInfo::exists(place.RivalFolder(LangText[302])));
    // "+" again goes back to the one waiting for its name.
    QTest::mouseClick(w->Btn_MasEquipo, Qt::LeftButton);
    EXPECT_EQ(w->TreeView_Destinatario_IT->findItems(LangText[302], Qt::MatchExactly).size(), 1);
}

// The own team's crest, whichever window picks it, is the team-season's
// own: copied into its folder and written into its file at once, never into
// a rival's folder or file under the own team's name, in whatever letters
// the name is given. The placeholder a new rival has until it is named is
// no team: nothing is picked for it, no folder made. One rule for every
// window that picks a team's crest.
TEST_F(ReportWizard, EveryCrestPickerKeepsTheOwnTeamsAsTheTeamSeasonsAndNoPlaceholder)
{
    ScriptedMessages boxes(QMessageBox::Ok);
    // An analysed match of the own team gives the analysis browser a team to list, which its
    // picker below selects.
    WriteRecord(place.MatchesFolder(), "[2026-09-12] [Atletico Sur] (2-1) [Rival Norte]", RecordFixture{});
    // Pickers that open a window leave it here and not in a local variable, so it stays alive
    // while the results are checked. It is closed at the end of each round.
    std::unique_ptr<TFormConfig> window;
    // Each picker with the name given: it shows the picture dialog when it
    // picks (false: the name is none it takes in that window).
    const struct {
        const char *name;
        std::function<bool(const QString &team)> pick;
    } pickers[] = {
        {"the post-match report wizard",
         [&](const QString &team) {
             window = Open();
             window->Btn_TipoPLAYLIST->click();
             window->Btn_Informe_Equipo2->click();
             EXPECT_EQ(window->Label_Destinatario_IT->text(), kTeam);
             // The label is first seen to show the own team and is then overwritten, which is how
             // the capitals or the placeholder get to the crest handler.
             window->Label_Destinatario_IT->setText(team);
             window->Image_Icono1_NuevoITMouseDown();
             return true;
         }},
        {"the new-analysis wizard's home crest",
         [&](const QString &team) {
             Program().ConfigMode = 0;
             Program().IsNewAnalysis = 1;
             window = std::make_unique<TFormConfig>(Form2);
             window->show();
             window->BtnMenuNuevoLumo->click();
             window->Label_EquipoLocalClick();
             window->FCB_ConfigELocal->setEditText(team);
             window->CommitTeamName(1);
             window->Image_Escud_EAMouseDown();
             // One of the set-up's edits, kept by its finish.
             window->CommitOpenMatches();
             return true;
         }},
        {"the analysis browser's crest",
         [&](const QString &team) {
             // This picker runs for one of the two names and returns before it opens a window, so
             // there is nothing to clean up when the caller skips the round.
             if (team != kTeam.toUpper())
                 return false; // it lists the teams of the analysed matches as they are
             Program().ConfigMode = 2;
             window = std::make_unique<TFormConfig>(Form2);
             window->show();
             QCoreApplication::processEvents();
             window->FCB_EquipoAnalisis->setCurrentIndex(window->FCB_EquipoAnalisis->findText(kTeam));
             window->FCB_EquipoAnalisisChange();
             window->ImageMiniEscudoEquipoMouseDown();
             return true;
         }},
        {"the reports window's crest",
         [&](const QString &team) {
             Form_Informe1->Label_EqpoLocal->setText(team);
             Form_Informe1->Image_EqpoLocalMouseDown();
             return true;
         }},
        {"the desk's quick information",
         [&](const QString &team) {
             SeasonCalendarDesk *desk = Form2->SeasonCalendar();
             desk->Panel_InfoRap_Local->setText(team);
             desk->Imge_EscudoEA->setToolTip(QString());
             desk->TeamCrestMouseDown(true);
             return true;
         }},
    };
    Form2->ShowDesk();
    int n = 0;
    // Every picker is tried with the own team in capitals, where the crest must be stored for the
    // team-season, and with the unnamed rival's placeholder, where nothing may be picked.
    for (const auto &picker : pickers)
        for (const QString &team : {kTeam.toUpper(), LangText[302]}) {
            SCOPED_TRACE(std::string(picker.name) + ": " + team.toStdString());
            // The counter gives each round its own file: propio1.png and propio2.png for the first
            // picker, propio3.png and propio4.png for the second. A crest stored in an earlier
            // round can thus not pass for this one's.
            const QString file = QStringLiteral("propio%1.png").arg(++n);
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(n * 40 % 360, 200, 200));
            ASSERT_TRUE(picture.save(home.Path() + file));
            ScriptedDialogs dialogs;
            // An answer is ready for the placeholder's round too. Should a picture dialog open
            // there after all, it would succeed and be caught by the checks.
            dialogs.answers = {ScriptedDialogs::File(home.Path() + file)};
            boxes.asked.clear();
            if (!picker.pick(team))
                continue;
            EXPECT_EQ(QDir(place.RivalsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Rival Norte"})
                << "no rival's folder for the own team or the placeholder";
            // Row 1 holds the team in its usual letters, so a row found under the capitals would
            // be a rival made by mistake. The same holds for the placeholder.
            EXPECT_EQ(Form_Datos->HG_Equipos.FindRow(TableStore::TeamName, team), -1);
            TeamSeasonText saved;
            ASSERT_TRUE(ReadTeamSeasonFile(place.FilePath(), &saved));
            if (team == LangText[302]) {
                EXPECT_TRUE(dialogs.asked.isEmpty()) << "no crest is picked for no team";
                EXPECT_NE(saved.Header(TeamTags::SKD), file);
            } else {
                ASSERT_EQ(dialogs.asked.size(), 1);
                // Canonical paths are compared so that a trailing slash or a symbolic link does
                // not count as a difference.
                EXPECT_EQ(QDir(dialogs.asked[0].initialDir).canonicalPath(), QDir(place.Folder()).canonicalPath());
                EXPECT_TRUE(boxes.asked.isEmpty()) << "no question to make the own team a rival";
                EXPECT_TRUE(QFileInfo(place.Folder() + file).isFile());
                EXPECT_EQ(saved.Header(TeamTags::SKD), file) << "kept in the team-season's file";
                // Taking the file name lets the check hold whether the cell keeps a whole path or
                // just the name.
                EXPECT_EQ(QFileInfo(Form_Datos->HG_Equipos.Cell(TableStore::TeamCrest, 1)).fileName(), file);
            }
            window.reset();
        }
    // Nor does a later save of the rivals write a file for the own team.
    Form_Datos->HG_Equipos.SetCell(TableStore::TeamModified, 1, "SI");
    Form_Datos->SaveModifiedRivalTeams();
    EXPECT_FALSE(QFileInfo::exists(place.RivalFilePath(kTeam)));
}

// ---------------------------------------------------------------- template strip

class TemplateStrip : public ReportWizard
{
protected:
    // The strip with the first card and two more, 1000 pixels wide.
    std::unique_ptr<TFormConfig> OpenWithCards()
    {
        auto w = Open();
        w->Btn_TipoPLAYLIST->click();
        w->Btn_Informe_Rival2->click();
        QFrame *strip = w->Panel2_Nuevo_Cargar_Playlist;
        // The form already has the first card, so numbering starts at 2. Object names follow its
        // pattern with two digits, such as "Panel_CargarPL_02", and the tag carries the same
        // number.
        for (int n = 2; n <= 3; ++n) {
            auto *card = new QFrame(strip);
            card->setObjectName(QString("Panel_CargarPL_%1").arg(n, 2, 10, QChar('0')));
            SetTag(card, n);
            // The hint is the only place that holds the template's path: a time stamp, a space and
            // then the path.
            card->setToolTip("2026/01/01_10:00 /t/Plantilla" + QString::number(n) + ".pl1");
            card->setGeometry(n * 166 + 8, 10, 150, 150);
            // The picture is a child of the card but the label is a child of the strip. A handler
            // given the label therefore cannot reach the card through its parent and has to go by
            // the number.
            auto *thumb = new QWidget(card);
            auto *label = new QLabel(strip);
            label->setObjectName(QString("Label_CargarPL_%1").arg(n, 2, 10, QChar('0')));
            SetTag(label, n);
            w->ConnectTemplateCard(thumb, label);
            thumbs[n] = thumb;
            labels[n] = label;
            cards[n] = card;
        }
        // These widths set the scrolling limit that the tests rely on: 600 - 1000 = -400.
        strip->resize(1000, strip->height());
        w->Panel_Nuevo_Cargar_Playlist->resize(600, w->Panel_Nuevo_Cargar_Playlist->height());
        w->Btn_NuevoPlaylist->resize(150, 150);
        // The page as the template lister shows it.
        w->Panel03_NuevoInformeTecnico->show();
        return w;
    }
    // The arrays are indexed by card number, so entries 0 and 1 stay null.
    QWidget *thumbs[4] = {};
    QLabel *labels[4] = {};
    QFrame *cards[4] = {};
};

TEST_F(TemplateStrip, ScrollingStopsAtBothEnds)
{
    auto w = OpenWithCards();
    QFrame *strip = w->Panel2_Nuevo_Cargar_Playlist;
    // Direction 1 moves the strip to the right and 2 to the left. At the start it is already at 0,
    // so a step to the right changes nothing.
    w->MoveStripClick(1);
    EXPECT_EQ(strip->x(), 0);
    for (int i = 0; i < 12; ++i)
        w->MoveStripClick(2);
    EXPECT_EQ(strip->x(), -400);
    // Holding a button moves one step per tick until it is released.
    w->MoveStripMouseDown(1);
    // The tick is called directly, so the test does not wait for the timer. Each tick adds 50
    // while direction 1 is held: -400, -350, -300.
    w->Timer4Timer();
    EXPECT_EQ(strip->x(), -350);
    w->Timer4Timer();
    EXPECT_EQ(strip->x(), -300);
    w->MoveStripMouseUp();
    w->Timer4Timer();
    EXPECT_EQ(strip->x(), -300);
    w->MoveStripMouseDown(2);
    // Ten ticks of 50 from -300 would reach -800, so the strip has to stop at -400.
    for (int i = 0; i < 10; ++i)
        w->Timer4Timer();
    EXPECT_EQ(strip->x(), -400);
    // The tag is 0 although the button was not released this time, so arriving at the end has to
    // end the movement by itself.
    EXPECT_EQ(TagOf(strip), 0);
}

TEST_F(TemplateStrip, HighlightFollowsThePointerOnce)
{
    auto w = OpenWithCards();
    w->SG_CargarPL_01MouseMove(thumbs[2]);
    EXPECT_EQ(w->HighlightedCard(), 2);
    EXPECT_TRUE(Shown(w.get(), w->Panel_Selected));
    // The frame lies 2 pixels outside the card on each side: card 2 is at x 2 * 166 + 8 = 340 and
    // 150 wide, so the frame starts at 338 and is 154 wide.
    EXPECT_EQ(w->Panel_Selected->geometry(), cards[2]->geometry().adjusted(-2, -2, 2, 2));
    EXPECT_EQ(cards[2]->property("BorderColor").value<QColor>(), QColor(Qt::black));
    EXPECT_NE(cards[3]->property("BorderColor").value<QColor>(), QColor(Qt::black));
    EXPECT_EQ(labels[2]->palette().color(QPalette::WindowText), QColor(Qt::black));
    // The same card again is not drawn again.
    w->Panel_Selected->hide();
    w->SG_CargarPL_01MouseMove(thumbs[2]);
    EXPECT_FALSE(Shown(w.get(), w->Panel_Selected));
    w->Label_CargarPL_01MouseEnter(labels[3]);
    EXPECT_EQ(w->HighlightedCard(), 3);
    EXPECT_TRUE(Shown(w.get(), w->Panel_Selected));
}

TEST_F(TemplateStrip, ALaterCardsLabelChoosesItAndTheBlankButtonForgetsIt)
{
    auto w = OpenWithCards();
    // The first card's label chooses nothing, unlike the labels of the later cards.
    w->SG_CargarPL_01MouseUp(w->Label_CargarPL_01);
    EXPECT_EQ(w->ChosenTemplateCard, nullptr);
    // A card can be chosen by its label or its picture, and both have to lead to the card itself.
    // Choosing one also opens the details page.
    w->SG_CargarPL_01MouseUp(labels[2]);
    EXPECT_EQ(w->ChosenTemplateCard, cards[2]);
    EXPECT_TRUE(Shown(w.get(), w->Panel04_NuevoInformeTecnico));
    w->SG_CargarPL_01MouseUp(thumbs[3]);
    EXPECT_EQ(w->ChosenTemplateCard, cards[3]);
    w->Btn_NuevoPlaylist->click();
    EXPECT_EQ(w->ChosenTemplateCard, nullptr);
}

TEST_F(TemplateStrip, TheFinishFillsTheReportFromTheChosenCardsTemplate)
{
    // A card's hint is the listed line: with a time stamp, or the bare path
    // when the file's dates could not be read.
    const QString path = Program().DataRoot + "Plantillas/Contraataques/Contraataques.pl1";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ReportOutlineText text;
    text.header.subject = "Contraataques";
    ASSERT_TRUE(WriteOutlineFile(path, text.Lines()));
    const QStringList expected = text.Lines();
    for (const QString &hint : {"2026/01/01_10:00 " + path, path}) {
        auto w = OpenWithCards();
        // Replaces the recording callback from Open: this one really makes the folder and reports
        // success, so the finish goes on to fill the report from the template.
        w->CreateReport = [](const NewReportRequest &r) { return QDir().mkpath(r.folder); };
        cards[2]->setToolTip(hint);
        w->SG_CargarPL_01MouseUp(labels[2]);
        w->TreeView_Destinatario_IT->setCurrentItem(Rival(w.get(), "Rival Norte"));
        // The two hints differ by the 17 characters of the time stamp, so their lengths give two
        // different report names and neither round meets the other's folder.
        Name(w.get(), "Previa " + QString::number(hint.size()));
        // The outline is emptied so that the second round cannot pass on the lines the first one
        // left.
        Form_Informe1->Memo0_Esquema.clear();
        w->BitBtnFinalizarNuevoITMouseEnter();
        w->BitBtnFinalizarNuevoITClick();
        EXPECT_EQ(Form_Informe1->Memo0_Esquema.join(u'\n'), expected.join(u'\n')) << hint.toStdString();
    }
    Form_Informe1->hide();
}
} // namespace

TEST_F(ReportWizard, ItsStepButtonsAndFileNameCaptionFollowTheLanguage)
{
    const struct {
        int language;
        const char *back, *cancel, *help, *finish, *fileName, *multimedia, *multimediaHint, *ownTeam, *player;
    } cases[] = {
        {kSpanish, "Anterior", "Cancelar", "Ayuda", "Finalizar", "Nombre de archivo", "Informe Multimedia",
         "Informe elaborado (vídeos, gráficos, comentarios técnicos, ...)", "Equipo propio", "Informe de Jugador"},
        {kEnglish, "Back", "Cancel", "Help", "Finish", "File name", "Multimedia report",
         "Full report (videos, graphics, technical comments, ...)", "Own team", "Player report"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        // The language is loaded before the window is opened, so the captions are those the window
        // takes up as it is built and shown.
        Form2->LoadLanguage(c.language);
        auto w = Open();
        EXPECT_EQ(w->Btn_TipoMULTIMEDIA->text(), QString::fromUtf8(c.multimedia));
        EXPECT_EQ(w->Btn_TipoMULTIMEDIA->toolTip(), QString::fromUtf8(c.multimediaHint));
        EXPECT_EQ(w->Btn_Informe_Equipo2->text(), QString::fromUtf8(c.ownTeam));
        EXPECT_EQ(w->Btn_Informe_Jugador2->toolTip(), QString::fromUtf8(c.player));
        // The step buttons and the file name caption are read on the details page, so the wizard
        // is first taken there.
        w->Btn_TipoMULTIMEDIA->click();
        w->Btn_Informe_Equipo2->click();
        EXPECT_EQ(w->BitBtnAnteriorNuevoIT->text(), QString::fromUtf8(c.back));
        EXPECT_EQ(w->Btn_CancelarNuevoPlaylist->text(), QString::fromUtf8(c.cancel));
        EXPECT_EQ(w->Btn_AyudaNuevoPlaylist->text(), QString::fromUtf8(c.help));
        EXPECT_EQ(w->BitBtnFinalizarNuevoIT->text(), QString::fromUtf8(c.finish));
        EXPECT_EQ(w->Panel2_FileNameIT->text(), QString::fromUtf8(c.fileName));
    }
    // The language belongs to the whole program and not to the window, so Spanish is put back for
    // later tests. The loop uses only EXPECT checks, so a failed one does not skip this line.
    Form2->LoadLanguage(kSpanish);
}
