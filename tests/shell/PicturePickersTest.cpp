// Every picker that takes a picture into the team-season, in every window:
// a picture kept shows, and a picture whose copy is refused leaves the one
// kept before on view, with the box that says it was not taken. A picture
// whose name holds what a record separates its fields with is kept under a
// name every record holds.
#include "TestSupport.h"
#include "analysis/AnalysisFixture.h"
#include "setup/AnalysedMatchFixtures.h"
#include "teams/TeamsFixture.h"

#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "platform/ClickLabel.h"
#include "reports/UnitInformes.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"
#include "shell/CalendSeason.h"
#include "teams/RivalTeams.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {
// Both club names are also spelled out in the match record title that the analysis browser's
// opener writes, and the fixture of 12/09/2026 is checked against the rival's. Change a name in
// all these places together.
const QString kTeam = QStringLiteral("Atletico Sur");
const QString kSeason = QStringLiteral("2026-2027");
const QString kRival = QStringLiteral("Rival Norte");

// The colour a picture control shows in its middle.
QColor Shown(const QLabel *image)
{
    const QImage picture = image->pixmap().toImage();
    // An empty label gives an invalid colour, which equals none of the colours compared with it,
    // so a missing picture fails the comparison instead of reading a pixel from an empty image.
    return picture.isNull() ? QColor() : picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

// Returns the path even when the save fails: the failure is recorded on the spot and the caller
// still gets a value for its constant.
QString SavePicture(const QString &path, Qt::GlobalColor colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The callers all name a .png, a lossless format, so the colour read back is exactly the one
    // filled in. One flat colour also survives scaling to any size of control: a 16 by 16 picture
    // is read at (8, 8).
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(colour);
    EXPECT_TRUE(picture.save(path));
    return path;
}

// A picker on show: the control its picture shows in, and the press that
// opens the picture dialog (which the test answers).
using Check = std::function<void(QLabel *image, const std::function<void()> &pick)>;
// `open` brings one window to the state where its picture can be pressed, then calls the check
// while that window is alive. The check presses three times, so `pick` must be repeatable without
// setting the page up again.
struct Picker {
    const char *name;
    std::function<void(const Check &)> open;
};
} // namespace

// One team-season is written to disk and loaded, then the pickers run over it in the order of the
// table. They share the program's state, the tables of Form_Datos and the copies that earlier
// pickers left in the data folder, so an opener must set whatever mode, day or text it depends on.
TEST(PicturePickers, ARefusedCopyLeavesTheKeptPictureOnViewAndACopyTakesANameEveryRecordHolds)
{
    // Declared first and so destroyed last: the folder is still there while the later objects are
    // torn down.
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, kTeam, kSeason);
    // The rival's folder must exist before the link is placed in it further down, as making a link
    // does not create folders.
    ASSERT_TRUE(QDir().mkpath(place.RivalFolder(kRival)));
    TeamSeasonText text;
    text.Lines = SmallTeamSeasonText(Program().DataRoot);
    ASSERT_TRUE(SaveTeamSeasonFile(text, place.FilePath()));
    ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
    ASSERT_EQ(Program().TeamSeasonName, place.teamSeason);
    // No sign-in runs in this test, so the desk's team label is filled by hand.
    Form2->Label_EQUIPO1->setText(kTeam);
    TextTable &teams = Form_Datos->HG_Equipos;
    // A negative row means the rival is not in the table yet. It then takes the first empty row
    // from 2 on, with its own row number as its reference: in row 5 the reference would be "5".
    if (teams.FindRow(TableStore::TeamName, kRival) < 0) {
        const int row = teams.FindEmptyRow(TableStore::TeamRef, TableStore::TeamName, 2);
        ASSERT_GE(row, 2);
        teams.SetCell(TableStore::TeamRef, row, QString::number(row));
        teams.SetCell(TableStore::TeamName, row, kRival);
    }
    // Looked up again because the row may have been there already or have just been added.
    teams.SetCell(TableStore::TeamLoaded, teams.FindRow(TableStore::TeamName, kRival), "SI");

    // A picture kept (green) and one whose copy every folder of the
    // team-season refuses (red): its name there is a link out of the data
    // folder, which the one write path never follows.
    QTemporaryDir outside;
    const QString kept = SavePicture(home.File("fuera/bueno.png"), Qt::green);
    const QString refused = SavePicture(home.File("fuera/rechazado.png"), Qt::red);
    // The name holds both separators. `;` and `$` each become `_` while the space and the digit
    // stay, so "escudo; Norte$1.png" must end up as "escudo_ Norte_1.png".
    const QString separated = SavePicture(home.File("fuera/escudo; Norte$1.png"), Qt::blue);
    // The link's target does not exist. A copy that followed the link would create it in the
    // outside folder, which is what the check looks for after the refusal.
    for (const QString &folder : {place.Folder(), place.RivalFolder(kRival)})
        ASSERT_TRUE(QFile::link(outside.filePath("rechazado.png"), folder + "rechazado.png")) << folder.toStdString();

    // Every box is answered OK, every picture dialog by the picture asked for.
    ScriptedMessages boxes(QMessageBox::Ok);
    ScriptedDialogs dialogs;
    // Three presses in a fixed order: green is kept first so that the refused red has something to
    // leave on view, then blue shows that the picker still takes a picture after a refusal. A
    // failed ASSERT leaves only this lambda; the opener goes on, and the remaining pickers still
    // run.
    const Check check = [&](QLabel *image, const std::function<void()> &pick) {
        ASSERT_NE(image, nullptr);
        // Both lists are emptied so that the counts below are of this press alone, not of boxes
        // shown while the window was being opened.
        boxes.asked.clear();
        dialogs.asked.clear();
        dialogs.answers = {ScriptedDialogs::File(kept)};
        pick();
        ASSERT_EQ(dialogs.asked.size(), 1);
        EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
        // An ASSERT, because without the green picture on view the comparison after the refusal
        // would prove nothing.
        ASSERT_EQ(Shown(image), QColor(Qt::green)) << "the picture kept shows";
        dialogs.answers = {ScriptedDialogs::File(refused)};
        pick();
        ASSERT_EQ(boxes.asked.size(), 1);
        // The box says the copy was refused, not that the picture could not
        // be loaded.
        EXPECT_TRUE(boxes.asked[0].text.startsWith(LangText[9962])) << boxes.asked[0].text.toStdString();
        EXPECT_EQ(Shown(image), QColor(Qt::green)) << "the picture kept before stays on view";
        EXPECT_FALSE(QFileInfo::exists(outside.filePath("rechazado.png"))) << "nothing written through the link";
        // Kept, under a name without the separators.
        boxes.asked.clear();
        dialogs.answers = {ScriptedDialogs::File(separated)};
        pick();
        EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
        EXPECT_EQ(Shown(image), QColor(Qt::blue)) << "the picture is kept";
        QStringList copies;
        // The whole data folder is searched, since the pickers copy into different folders.
        // Matching on "escudo" alone also finds a copy whose separators were left in, which then
        // fails the comparison. Copies made by earlier pickers are found again and must carry the
        // same name.
        for (QDirIterator files(Program().DataRoot, QDir::Files, QDirIterator::Subdirectories); files.hasNext();)
            if (const QString name = QFileInfo(files.next()).fileName(); name.startsWith("escudo"))
                copies << name;
        EXPECT_FALSE(copies.isEmpty());
        for (const QString &name : copies)
            EXPECT_EQ(name, "escudo_ Norte_1.png");
    };

    // The mode travels through Program() and not through the constructor, so it is set before the
    // dialog is made. The unique_ptr destroys the dialog when its opener returns; a child deleted
    // this way also leaves its parent's list, so Form2 does not delete it twice.
    const auto teamsDialog = [](int mode) {
        Program().SujetosMode = mode;
        auto d = std::make_unique<TFormSujetos>(Form2);
        d->show();
        return d;
    };
    // The own team takes side 1 and the rival side 2, so the "EB" crest pressed afterwards is the
    // rival's and its copy goes to the rival's folder.
    const auto wizard = []() {
        Program().ConfigMode = 0;
        Program().IsNewAnalysis = 1;
        auto w = std::make_unique<TFormConfig>(Form2);
        w->show();
        w->BtnMenuNuevoLumo->click();
        QCoreApplication::processEvents();
        w->SelectMatchTeam(kTeam, 1);
        w->SelectMatchTeam(kRival, 2);
        return w;
    };
    const Picker kPickers[] = {
        {"the teams dialog: the own team's crest",
         [&](const Check &c) {
             auto d = teamsDialog(2);
             d->Btn_EquipoPropioClick();
             c(d->ImageEscudoGrupo, [&] { d->ImageEscudoGrupoClick(); });
         }},
        {"the teams dialog: a competition's logo",
         [&](const Check &c) {
             auto d = teamsDialog(2);
             d->Btn_EquipoPropioClick();
             // When nothing is found, `value(0)` is a null item: the tree is left without a
             // selection instead of the test crashing.
             d->TreeView_Competic->setCurrentItem(d->TreeView_Competic->findItems("Copa", Qt::MatchExactly).value(0));
             c(d->Image_Icon, [&] { d->Image_IconClick(); });
         }},
        {"the teams dialog: a rival's crest",
         [&](const Check &c) {
             auto d = teamsDialog(3);
             d->Btn_EquiposRivalesClick();
             d->TreeView_Competic->setCurrentItem(d->TreeView_Competic->findItems(kRival, Qt::MatchExactly).value(0));
             c(d->ImageEscudoGrupo, [&] { d->ImageEscudoGrupoClick(); });
         }},
        {"the teams dialog: a player's photo",
         [&](const Check &c) {
             auto d = teamsDialog(2);
             d->Btn_EquipoPropioClick();
             d->activateWindow();
             // A dialog that does not become active ends this opener before its check; the other
             // pickers still run.
             ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
             d->Btn_Menu_Plantilla2Click();
             d->TreeView_Plantilla->setCurrentItem(d->TreeView_Plantilla->topLevelItem(0));
             c(d->ImageFotoSujeto, [&] { d->ImageFotoSujetoClick(); });
         }},
        {"the fixture page: an opponent's crest",
         [&](const Check &c) {
             // The fixture page takes its day from this tool tip, so it is set before the dialog
             // is made.
             Form2->Panel_Titulo_Temp->setToolTip("20/09/2026");
             auto d = teamsDialog(0);
             d->FCB_EVisitante->setCurrentText(kRival);
             // `false` asks for the visitor's side, where the rival was just entered.
             c(d->Img_EscudoEB, [&] { d->FixtureCrestPress(false); });
         }},
        {"the desk calendar: a team's crest",
         [&](const Check &c) {
             Form2->resize(1280, 860);
             Form2->show();
             Form2->ShowDesk();
             SeasonCalendarDesk *desk = Form2->SeasonCalendar();
             // The season opened here must contain the day shown next: 12/09/2026 lies between
             // 01/08/2026 and 30/06/2027.
             desk->SeasonOpened("01/08/2026", "30/06/2027", QString(), QString());
             desk->ShowCalendarEntry(4, "12/09/2026");
             ASSERT_EQ(desk->Panel_InfoRap_Visit->text(), kRival);
             c(desk->Imge_EscudoEB, [&] { desk->TeamCrestMouseDown(false); });
             // The main window is not owned by this opener and outlives it, so it is hidden again
             // for the pickers that follow.
             Form2->hide();
         }},
        {"the set-up wizard: a side's crest on the match page",
         [&](const Check &c) {
             auto w = wizard();
             c(w->Image_Escud_EB, [&] { w->Image_Escud_EBMouseDown(); });
         }},
        {"the set-up wizard: a side's crest on the teams page",
         [&](const Check &c) {
             auto w = wizard();
             w->BtnConfig_EquiposClick();
             w->Btn_EquipoBClick();
             c(w->Image_Escudo_EAB, [&] { w->Image_Escudo_EABMouseDown(); });
         }},
        {"the set-up wizard: a player's photo",
         [&](const Check &c) {
             auto w = wizard();
             w->BtnConfig_EquiposClick();
             // Set by hand because the menu's action is called directly, with no menu opened on a
             // tree to say which squad is meant.
             w->PlayerMenuTree = w->TreeView_EA_Plantilla;
             w->NuevoJugador1Click();
             c(w->Image_Jug_Actual, [&] { w->Image_Jug_ActualClick(); });
         }},
        {"the set-up wizard: the competition's logo",
         [&](const Check &c) {
             auto w = wizard();
             w->Label_CompeticionClick();
             w->EditCompeticion->setCurrentIndex(w->EditCompeticion->findText("Copa"));
             // Qt emits `activated` only for a choice made by the user, not for setCurrentIndex,
             // so the signal is sent by hand.
             emit w->EditCompeticion->activated(w->EditCompeticion->currentIndex());
             c(w->Image_IconCompetic, [&] { w->Image_IconCompeticMouseDown(); });
         }},
        {"the analysis browser: the team's crest",
         [&](const Check &c) {
             // The browser lists the teams of the analysed matches.
             WriteRecord(place.MatchesFolder(), "[2026-09-12] [Atletico Sur] (2-1) [Rival Norte]", RecordFixture{});
             Program().ConfigMode = 2;
             auto w = std::make_unique<TFormConfig>(Form2);
             w->show();
             QCoreApplication::processEvents();
             w->FCB_EquipoAnalisis->setCurrentIndex(w->FCB_EquipoAnalisis->findText(kRival));
             w->FCB_EquipoAnalisisChange();
             c(w->ImageMiniEscudoEquipo, [&] { w->ImageMiniEscudoEquipoMouseDown(); });
         }},
        {"the new-report wizard: the rival's crest",
         [&](const Check &c) {
             Program().ConfigMode = 13;
             auto w = std::make_unique<TFormConfig>(Form2);
             w->ShowConfigMode(13);
             w->show();
             QCoreApplication::processEvents();
             // The wizard's choices are made in turn: the kind of report, that it concerns a
             // rival, and only then which rival in the tree.
             w->Btn_TipoPLAYLIST->click();
             w->Btn_Informe_Rival2->click();
             w->TreeView_Destinatario_IT->setCurrentItem(
                 w->TreeView_Destinatario_IT->findItems(kRival, Qt::MatchExactly).value(0));
             c(w->Image_Icono1_NuevoIT, [&] { w->Image_Icono1_NuevoITMouseDown(); });
         }},
        {"the analysis window: a team's crest",
         [&](const Check &c) {
             // The match row filled here also serves the next picker, which clicks row 0 again and
             // expects the "Liga" put in column 5. Keep the two entries together and in this
             // order.
             TextTable &m = Form_Datos->HG_ListaMultiPartidos;
             m.Clear(0);
             SetMatchRow(m, 0, kTeam, kRival, place.MatchesFolder() + "Partido/Partido.lumos");
             m.SetCell(5, 0, "Liga");
             m.SetCurrentRow(0);
             // This window is shared and not owned here: it is made on first use and the next
             // picker gets the same one.
             TForm_Lumo *w = Form_Lumo;
             w->HG_ListaMultiPartidosClick(0);
             c(w->Image_Escudo_EB, [&] { w->Image_Escudo_EBMouseDown(); });
         }},
        {"the analysis window: the competition's logo",
         [&](const Check &c) {
             TForm_Lumo *w = Form_Lumo;
             w->HG_ListaMultiPartidosClick(0);
             ASSERT_EQ(w->Panel_TipoCompetic->toolTip(), "Liga");
             c(w->Image_InfoRap_Logo, [&] { w->Image_InfoRap_LogoClick(); });
         }},
        {"the reports window: a club's crest",
         [&](const Check &c) {
             TForm_Informe1 *w = Form_Informe1;
             // No report is opened; the visitor's name is written straight into its label before
             // the crest is pressed.
             w->Label_EqpoVisit->setText(kRival);
             c(w->Image_EqpoVisit, [&] { w->Image_EqpoVisitMouseDown(); });
         }},
    };
    for (const Picker &p : kPickers) {
        SCOPED_TRACE(p.name);
        p.open(check);
    }
}

// A crest picked on a page is one of that page's edits: let go with the
// page (its cancel, or its close answered "No" to the question it asks),
// never written by another page's save, and kept by the page's own
// "Aceptar" (the set-up's finish). The rival's file and its row hold the
// crest only then.
TEST(PicturePickers, ACrestPickedOnAPageIsOneOfThatPagesEdits)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, kTeam, kSeason);
    ASSERT_TRUE(QDir().mkpath(place.RivalFolder(kRival)));
    TeamSeasonText text;
    text.Lines = SmallTeamSeasonText(Program().DataRoot);
    ASSERT_TRUE(SaveTeamSeasonFile(text, place.FilePath()));
    ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason));
    Form2->Label_EQUIPO1->setText(kTeam);
    TextTable &teams = Form_Datos->HG_Equipos;
    if (teams.FindRow(TableStore::TeamName, kRival) < 0) {
        const int row = teams.FindEmptyRow(TableStore::TeamRef, TableStore::TeamName, 2);
        ASSERT_GE(row, 2);
        teams.SetCell(TableStore::TeamRef, row, QString::number(row));
        teams.SetCell(TableStore::TeamName, row, kRival);
    }
    // The row number is kept for the whole test, so nothing below may move the rival to another
    // row.
    const int row = teams.FindRow(TableStore::TeamName, kRival);
    teams.SetCell(TableStore::TeamLoaded, row, "SI");
    const QString picture = SavePicture(home.File("fuera/escudo.png"), Qt::green);
    // The name holds no separator, so the copy keeps it unchanged.
    const QString copy = place.RivalFolder(kRival) + "escudo.png";
    // The crest the rival's file holds.
    const auto filed = [&] {
        // Fresh tables are used so that the answer comes from the disk and not from what
        // Form_Datos holds in memory. Row 2 is given the rival's reference and name beforehand,
        // and the crest is read from that same row after the load.
        TextTable read(15, 500), players(15, 1);
        QStringList buffer;
        read.SetCell(TableStore::TeamRef, 2, "2");
        read.SetCell(TableStore::TeamName, 2, kRival);
        return LoadRivalTeamFile(kRival, read, players, buffer, place) ? read.Cell(TableStore::TeamCrest, 2)
                                                                        : QStringLiteral("(no file)");
    };
    // Both values are taken before any page opens. They stay the reference until the fixture
    // page's "Aceptar" changes them, so a block that calls `unchanged` must come before that one.
    const QString filedBefore = filed();
    const QString rowBefore = teams.Cell(TableStore::TeamCrest, row);
    const auto unchanged = [&](const char *what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(filed(), filedBefore);
        EXPECT_EQ(teams.Cell(TableStore::TeamCrest, row), rowBefore);
        EXPECT_TRUE(teams.Cell(TableStore::TeamModified, row).isEmpty());
    };
    // "No" is the answer that lets a page's edits go when its close asks about them.
    ScriptedMessages boxes(QMessageBox::No);
    ScriptedDialogs dialogs;

    const auto wizard = [] {
        Program().ConfigMode = 0;
        Program().IsNewAnalysis = 1;
        auto w = std::make_unique<TFormConfig>(Form2);
        w->show();
        w->BtnMenuNuevoLumo->click();
        QCoreApplication::processEvents();
        w->SelectMatchTeam(kTeam, 1);
        w->SelectMatchTeam(kRival, 2);
        return w;
    };
    {
        SCOPED_TRACE("the new-analysis wizard cancelled");
        auto w = wizard();
        dialogs.answers = {ScriptedDialogs::File(picture)};
        w->Image_Escud_EBMouseDown();
        // The file is copied at the pick itself; only the mention of it in the rival's file and
        // row waits for the page to be accepted. A cancel is therefore judged by those two and not
        // by the copy.
        ASSERT_TRUE(QFileInfo(copy).isFile());
        w->BitBtnCancelarClick();
        EXPECT_FALSE(w->isVisible());
        unchanged("cancelled");
    }
    {
        SCOPED_TRACE("the new-analysis wizard closed");
        auto w = wizard();
        dialogs.answers = {ScriptedDialogs::File(picture)};
        w->Image_Escud_EBMouseDown();
        boxes.asked.clear();
        w->close();
        ASSERT_EQ(boxes.asked.size(), 1) << "the crest is asked about at the close";
        EXPECT_EQ(boxes.asked[0].text, LangText[1026]);
        EXPECT_FALSE(w->isVisible());
        unchanged("closed with No");
    }

    const auto fixturePage = [](const QString &day) {
        Form2->Panel_Titulo_Temp->setToolTip(day);
        Program().SujetosMode = 0;
        auto d = std::make_unique<TFormSujetos>(Form2);
        d->show();
        return d;
    };
    {
        SCOPED_TRACE("the fixture page closed");
        auto d = fixturePage("12/09/2026");
        // The fixture of this day already has the rival as visitor, so the crest can be pressed
        // without filling in the page.
        ASSERT_EQ(d->FCB_EVisitante->currentText(), kRival);
        dialogs.answers = {ScriptedDialogs::File(picture)};
        d->FixtureCrestPress(false);
        EXPECT_EQ(Shown(d->Img_EscudoEB), QColor(Qt::green));
        boxes.asked.clear();
        d->close();
        ASSERT_EQ(boxes.asked.size(), 1) << "the crest is asked about at the close";
        EXPECT_EQ(boxes.asked[0].text, LangText[9930]);
        EXPECT_FALSE(d->isVisible());
        unchanged("closed with No");
    }
    {
        SCOPED_TRACE("another fixture's Aceptar");
        // A new fixture against the same rival, with no crest picked. Its save must not carry
        // along the crest that the page before let go, although the copy of it still lies in the
        // rival's folder.
        auto d = fixturePage("20/09/2026");
        d->FCB_Equipo->setCurrentIndex(d->FCB_Equipo->findText("Copa"));
        d->FCB_ELocal->setCurrentText(kTeam);
        d->FCB_EVisitante->setCurrentText(kRival);
        boxes.asked.clear();
        d->BitBtnAceptarSClick();
        EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
        EXPECT_FALSE(d->isVisible());
        unchanged("another fixture kept");
    }
    {
        SCOPED_TRACE("the fixture page's Aceptar");
        auto d = fixturePage("12/09/2026");
        dialogs.answers = {ScriptedDialogs::File(picture)};
        d->FixtureCrestPress(false);
        boxes.asked.clear();
        d->BitBtnAceptarSClick();
        EXPECT_FALSE(d->isVisible());
        EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
        // Canonical paths are compared so that two spellings of one file count as equal, for
        // instance when the temporary folder is reached through a link.
        EXPECT_EQ(QFileInfo(filed()).canonicalFilePath(), QFileInfo(copy).canonicalFilePath());
        EXPECT_EQ(QFileInfo(teams.Cell(TableStore::TeamCrest, row)).canonicalFilePath(),
                  QFileInfo(copy).canonicalFilePath());
    }
    {
        SCOPED_TRACE("the wizard's finish");
        // "escudo.png" is the filed crest by now, so a second name is needed to tell a new crest
        // from the old one.
        const QString second = SavePicture(home.File("fuera/segundo.png"), Qt::blue);
        auto w = wizard();
        dialogs.answers = {ScriptedDialogs::File(second)};
        w->Image_Escud_EBMouseDown();
        EXPECT_NE(QFileInfo(filed()).fileName(), "segundo.png") << "not before the finish";
        // The finishing step is called directly; the crest must be in the rival's file as soon as
        // it returns, before the wizard is closed.
        w->CommitOpenMatches();
        EXPECT_EQ(QFileInfo(filed()).fileName(), "segundo.png");
        w->BitBtnCancelarClick();
    }
}
