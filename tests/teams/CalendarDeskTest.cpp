// The main window's season calendar with a small team-season open: drawing,
// selection by mouse, strip and keys, the quick-info panel, deleting a day's
// fixture, the rival search and the fixture page's accept.
#include "TeamsFixture.h"
#include "TestSupport.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "formats/Formats.h"
#include "platform/ExternalOpen.h"
#include "platform/FileDialogs.h"
#include "reports/UnitInformes.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"
#include "shell/CalendSeason.h"
#include "teams/RivalTeams.h"
#include "teams/SeasonCalendar.h"
#include "teams/TeamLists.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"
#include "teams/UserOptions.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

using namespace SeasonCalendar;

namespace {
const QString kTeam = QStringLiteral("Atletico Sur");
const QString kSeason = QStringLiteral("2026-2027");
// Another record that only mentions 12/09/2026 in its observations.
const QString kMention = QStringLiteral("20/09/2026;0;Copa;Rival Norte;Atletico Sur;0-0;0;0;$revancha del 12/09/2026$;");

// A team-season with two fixtures (and any `more`) open on the desk.
struct OpenSeason {
    explicit OpenSeason(const QStringList &more = {})
    {
        if (!started.ok)
            return;
        const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, kTeam, kSeason);
        QDir().mkpath(place.RivalsFolder());
        TeamSeasonText text;
        text.Lines = SmallTeamSeasonText(Program().DataRoot);
        const QStringList records = QStringList(more) << kMention;
        for (const QString &record : records)
            text.Lines.insert(text.Lines.indexOf("#CALEND#") + 1, record);
        ok = SaveTeamSeasonFile(text, place.FilePath()) && Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason);
        Form2->Label_EQUIPO1->setText(kTeam);
        Form2->resize(1280, 860);
        Form2->show();
        Form2->ShowDesk();
        QCoreApplication::processEvents();
        desk = Form2->SeasonCalendar();
        desk->SeasonOpened("01/08/2026", "30/06/2027", QString(), QString());
    }
    ~OpenSeason()
    {
        if (started.ok)
            Form2->hide();
    }
    QPoint CentreOf(const QString &date) const
    {
        const CellRect &c = desk->Cells.Rect[CellOfDate(desk->Cells, date)];
        return {(c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2};
    }
    QStringList SavedFixtures() const
    {
        TeamSeasonText saved;
        ReadTeamSeasonFile(TeamSeasonPlace::For(Program().DataRoot, kTeam, kSeason).FilePath(), &saved);
        return saved.Records(TeamTags::CALEND);
    }
    TempProgramFolder home;
    Started started;
    bool ok = false;
    SeasonCalendarDesk *desk = nullptr;
};

// What a label shows on the screen.
QImage Painted(QLabel *label)
{
    return label->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Closes every teams dialog that opens modally while it lives, counting them.
struct DialogCloser {
    DialogCloser()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto *d = qobject_cast<TFormSujetos *>(QApplication::activeModalWidget())) {
                ++opened;
                d->reject();
            }
        });
        timer.start(5);
    }
    QTimer timer;
    int opened = 0;
};
// Closes every set-up window that opens modally while it lives, noting what
// it was opened for and whether the quick-info panel still showed.
struct SetupCloser {
    SetupCloser()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto *d = qobject_cast<TFormConfig *>(QApplication::activeModalWidget())) {
                ++opened;
                subtype = d->ReportSubtype;
                mode = Program().ConfigMode;
                quickInfoShown = Form2->Panel_InfoRapida_Competic->isVisible();
                d->reject();
            }
        });
        timer.start(5);
    }
    QTimer timer;
    int opened = 0, subtype = 0, mode = 0;
    bool quickInfoShown = false;
};
} // namespace

TEST(SeasonCalendarDesk, FixtureDaysLanesAndLegendDrawn)
{
    OpenSeason s;
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(Form2->Panel_Titulo_Temp->text(), LangText[9086] + " 2026-2027");
    const QImage calendar = Painted(s.desk->Image_Calendario_Temp);
    const QImage strip = Painted(s.desk->Image_Calendario_Result);
    ASSERT_FALSE(calendar.isNull());
    // The competition colour fills the triangle of each fixture day.
    struct Day { QString date; QColor colour; } days[] = {{"12/09/2026", Qt::red}, {"20/09/2026", Qt::blue}};
    for (const Day &d : days) {
        const CellRect &c = s.desk->Cells.Rect[CellOfDate(s.desk->Cells, d.date)];
        EXPECT_EQ(calendar.pixelColor(c.Right - 3, c.Top + 2), d.colour) << d.date.toStdString();
    }
    // One mark per fixture: won at home (Liga, square) and drawn away (Copa, ellipse).
    const int L = s.desk->Cells.Rect[2].Left, R = s.desk->Cells.Rect[kColumns].Right;
    const auto x = [&](const QString &date) {
        return int(StripX(ParseDate(date), QDate(2026, 8, 1), QDate(2027, 6, 30), L, R)) + L - 1;
    };
    EXPECT_EQ(strip.pixelColor(x("12/09/2026"), s.desk->StripWonY), QColor(Qt::red));
    EXPECT_EQ(strip.pixelColor(x("20/09/2026"), s.desk->StripDrawnY), QColor(Qt::blue));
    EXPECT_NE(strip.pixelColor(x("20/09/2026"), s.desk->StripWonY), QColor(Qt::blue));
    EXPECT_EQ(s.desk->FlatMemo1->toPlainText(), "Copa;2026/09/20;2;0;\nLiga;2026/09/12;1;1;");

    // The legend takes its place at the right and the calendar narrows.
    const int wide = s.desk->Image_Calendario_Temp->width();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(s.desk->BtnNomenclatura, &enter);
    EXPECT_TRUE(s.desk->Panel_Nomenclatura->isVisible());
    EXPECT_LT(s.desk->Image_Calendario_Temp->width(), wide);

    // With one competition type left the strip keeps its height, and with
    // it the month band under the lanes.
    const int stripHeight = s.desk->Image_Calendario_Result->height();
    TextTable &competitions = Form_Datos->HG_Competiciones;
    competitions.DeleteRow(competitions.FindRow(1, "Copa"));
    competitions.SetRowCount(competitions.FindRow(1, "Liga") + 1);
    s.desk->Redraw();
    EXPECT_EQ(s.desk->Image_Calendario_Result->height(), stripHeight);
}

// The labels hold no picture: each paints the calendar or the strip as it is
// now whenever it paints, with and without the legend, and after the months
// move (the fixture days' triangles and the strip's marks where the cells and
// the strip now put them).
TEST(SeasonCalendarDesk, LabelsPaintTheirPicturesWithoutHoldingThem)
{
    OpenSeason s;
    ASSERT_TRUE(s.ok);
    for (int step = 0; step < 3; ++step) {
        if (step == 1) {
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(s.desk->BtnNomenclatura, &enter);
            ASSERT_TRUE(s.desk->Panel_Nomenclatura->isVisible());
        } else if (step == 2) {
            s.desk->BtnMenosMesClick();
        }
        EXPECT_TRUE(s.desk->Image_Calendario_Temp->pixmap().isNull()) << step;
        EXPECT_TRUE(s.desk->Image_Calendario_Result->pixmap().isNull()) << step;
        const QImage calendar = Painted(s.desk->Image_Calendario_Temp);
        const QImage strip = Painted(s.desk->Image_Calendario_Result);
        const CellRect &c = s.desk->Cells.Rect[CellOfDate(s.desk->Cells, "12/09/2026")];
        EXPECT_EQ(calendar.pixelColor(c.Right - 3, c.Top + 2), QColor(Qt::red)) << step;
        const int L = s.desk->Cells.Rect[2].Left, R = s.desk->Cells.Rect[kColumns].Right;
        const int x = int(StripX(QDate(2026, 9, 12), QDate(2026, 8, 1), QDate(2027, 6, 30), L, R)) + L - 1;
        EXPECT_EQ(strip.pixelColor(x, s.desk->StripWonY), QColor(Qt::red)) << step;
    }
}

TEST(SeasonCalendarDesk, MouseSelectsDaysInsideTheSeasonAndTheStripMovesTheMonths)
{
    OpenSeason s;
    ASSERT_TRUE(s.ok);
    QLabel *image = s.desk->Image_Calendario_Temp;
    QTest::mouseClick(image, Qt::LeftButton, {}, s.CentreOf("12/09/2026"));
    EXPECT_EQ(Form2->Panel_Titulo_Temp->toolTip(), "12/09/2026");
    EXPECT_TRUE(s.desk->Celda_Selected->isVisible());
    EXPECT_EQ(s.desk->Celda_Selected->toolTip(), "Atletico Sur [2-1] Rival Norte");
    EXPECT_FALSE(Form2->Panel_InfoRapida_Competic->isVisible()) << "the left button shows the hint only";

    // A right press shows the quick info until the button is released.
    QTest::mousePress(image, Qt::RightButton, {}, s.CentreOf("12/09/2026"));
    EXPECT_TRUE(Form2->Panel_InfoRapida_Competic->isVisible());
    EXPECT_EQ(s.desk->Panel_InfoRap_Local->text(), kTeam);
    EXPECT_TRUE(s.desk->Panel_InfoRap_Local->font().bold());
    EXPECT_EQ(s.desk->Panel_InfoRap_Marc_L->text(), "2");
    EXPECT_TRUE(s.desk->Memo_InfoRapida_Competic->isVisibleTo(Form2->Panel_InfoRapida_Competic));
    QTest::mouseRelease(image, Qt::RightButton, {}, s.CentreOf("12/09/2026"));
    EXPECT_FALSE(Form2->Panel_InfoRapida_Competic->isVisible());

    // A day outside the season selects nothing and hides the marks.
    QTest::mouseClick(image, Qt::LeftButton, {}, s.CentreOf("15/07/2027"));
    EXPECT_FALSE(s.desk->Celda_Selected->isVisible());
    EXPECT_EQ(Form2->Panel_Titulo_Temp->toolTip(), "12/09/2026");

    // The strip's right end lies past the twelve months: the calendar moves
    // forward; its left end moves it back.
    s.desk->BtnMenosMesClick();
    EXPECT_EQ(Form2->Label_CalStart->text(), "01/09/2026");
    QLabel *strip = s.desk->Image_Calendario_Result;
    const int L = s.desk->Cells.Rect[2].Left, R = s.desk->Cells.Rect[kColumns].Right;
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(R, 10));
    EXPECT_EQ(Form2->Panel_Titulo_Temp->toolTip(), "30/06/2027");
    EXPECT_EQ(Form2->Label_CalStart->text(), "01/09/2026") << "June 2027 is shown";
    const QString first = FormatDate(StripDateAt(L, L, R, QDate(2026, 8, 1), QDate(2027, 6, 30)));
    ASSERT_LT(ParseDate(first), QDate(2026, 9, 1));
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(L, 10));
    EXPECT_EQ(Form2->Panel_Titulo_Temp->toolTip(), first);
    EXPECT_EQ(Form2->Label_CalStart->text(), "01/08/2026");
    EXPECT_TRUE(s.desk->Celda_Selected->isVisible());
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(R + 5, 10));
    EXPECT_EQ(Form2->Panel_Titulo_Temp->toolTip(), first) << "beside the strip nothing changes";
}

TEST(SeasonCalendarDesk, KeysStayInsideTheSeasonAndReturnOpensTheDay)
{
    OpenSeason s;
    ASSERT_TRUE(s.ok);
    DialogCloser closer;
    Form2->Panel_Titulo_Temp->setToolTip("30/06/2027");
    ASSERT_TRUE(s.desk->MarkSelectedDay());
    QTest::keyClick(Form2, Qt::Key_Right);
    EXPECT_EQ(Form2->Panel_Titulo_Temp->toolTip(), "30/06/2027");
    QTest::keyClick(Form2, Qt::Key_Left);
    EXPECT_EQ(Form2->Panel_Titulo_Temp->toolTip(), "29/06/2027");
    Form2->Panel_Titulo_Temp->setToolTip("01/08/2026");
    s.desk->MarkSelectedDay();
    QTest::keyClick(Form2, Qt::Key_Left);
    EXPECT_EQ(Form2->Panel_Titulo_Temp->toolTip(), "01/08/2026");

    // Return opens the day only with the day marked and no search box.
    QTest::keyClick(Form2, Qt::Key_Return);
    EXPECT_EQ(closer.opened, 1);
    s.desk->BtnBuscarForm2Click();
    QTest::keyClick(Form2, Qt::Key_Return);
    EXPECT_EQ(closer.opened, 1);
    s.desk->BtnBuscarForm2Click();
    // A month move that leaves the day outside the twelve months hides the
    // marks: the keys stop acting.
    s.desk->BtnMenosMesClick();
    EXPECT_FALSE(s.desk->Celda_Selected->isVisible());
    QTest::keyClick(Form2, Qt::Key_Right);
    QTest::keyClick(Form2, Qt::Key_Return);
    EXPECT_EQ(Form2->Panel_Titulo_Temp->toolTip(), "01/08/2026");
    EXPECT_EQ(closer.opened, 1);
}

TEST(SeasonCalendarDesk, DeletingADayTouchesOnlyItsOwnRecord)
{
    OpenSeason s;
    ASSERT_TRUE(s.ok);
    ScriptedMessages boxes(QMessageBox::Cancel);
    Form2->Panel_Titulo_Temp->setToolTip("12/09/2026");
    s.desk->Btn_BorrarCompeticClick();
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[9651].arg("12/09/2026"));
    EXPECT_EQ(Form_Datos->Memo_Temporal_Equipo.Records(TeamTags::CALEND).size(), 2);

    ScriptedMessages ok(QMessageBox::Ok);
    s.desk->Btn_BorrarCompeticClick();
    EXPECT_EQ(s.SavedFixtures(), QStringList{kMention});
    // Nothing dated that day is left: no question, nothing deleted.
    s.desk->Btn_BorrarCompeticClick();
    EXPECT_EQ(ok.asked.size(), 1);
    EXPECT_EQ(s.SavedFixtures(), QStringList{kMention});
}

// The team-season file cannot be written when a day is deleted: the user is
// told which file, the deletion is kept and the next save writes it.
TEST(SeasonCalendarDesk, ADeletionThatCannotBeSavedIsSaidAndKept)
{
    OpenSeason s;
    ASSERT_TRUE(s.ok);
    const QString file = TeamSeasonPlace::For(Program().DataRoot, kTeam, kSeason).FilePath();
    const QString aside = file + ".aside";
    ASSERT_TRUE(QFile::rename(file, aside));
    ASSERT_TRUE(QDir().mkpath(file));
    ScriptedMessages boxes(QMessageBox::Ok);
    Form2->Panel_Titulo_Temp->setToolTip("12/09/2026");
    s.desk->Btn_BorrarCompeticClick();
    ASSERT_EQ(boxes.asked.size(), 2);
    // A folder in the file's place: said why, and a later save promised.
    EXPECT_EQ(boxes.asked[1].text,
              LangText[8722] + "\n" + QDir::toNativeSeparators(file) + ": " + LangText[9987] + "\n" + LangText[8723]);
    EXPECT_EQ(Form_Datos->Memo_Temporal_Equipo.Records(TeamTags::CALEND), QStringList{kMention});

    ASSERT_TRUE(QDir(file).removeRecursively());
    ASSERT_TRUE(QFile::rename(aside, file));
    EXPECT_TRUE(Form_Datos->SaveTeamSeasonFileTelling("TEST0001"));
    EXPECT_EQ(s.SavedFixtures(), QStringList{kMention});
}

TEST(SeasonCalendarDesk, RivalSearchStepsThroughTheMatchingDates)
{
    OpenSeason s;
    ASSERT_TRUE(s.ok);
    s.desk->BtnBuscarForm2Click();
    ASSERT_TRUE(s.desk->FCB_BuscarRival->isVisible());
    s.desk->FCB_BuscarRivalEnter();
    EXPECT_EQ(s.desk->FCB_BuscarRival->findText(kTeam), -1) << "the own team is never offered";
    EXPECT_GE(s.desk->FCB_BuscarRival->findText("Rival Norte"), 0);

    s.desk->FCB_BuscarRival->setEditText("rival norte");
    EXPECT_EQ(Form_Datos->FCBFechasEquipo->count(), 2);
    EXPECT_TRUE(s.desk->PanelEquiposSearch->isVisible());
    EXPECT_FALSE(s.desk->BtnBuscarE_Ant->isEnabled());
    EXPECT_TRUE(s.desk->BtnBuscarE_Sig->isEnabled());
    EXPECT_EQ(Form2->Panel_Titulo_Temp->toolTip(), "12/09/2026");
    EXPECT_TRUE(Form2->Panel_InfoRapida_Competic->isVisible());
    s.desk->BtnBuscarE_Sig->click();
    EXPECT_EQ(Form2->Panel_Titulo_Temp->toolTip(), "20/09/2026");
    EXPECT_TRUE(s.desk->BtnBuscarE_Ant->isEnabled());
    EXPECT_FALSE(s.desk->BtnBuscarE_Sig->isEnabled());
    EXPECT_TRUE(s.desk->Memo_InfoRapida_Competic->isVisibleTo(Form2->Panel_InfoRapida_Competic));

    // Opened again, the last search is selected: what is typed replaces it.
    s.desk->BtnBuscarForm2Click();
    ASSERT_FALSE(s.desk->FCB_BuscarRival->isVisible());
    s.desk->BtnBuscarForm2Click();
    QTest::keyClicks(s.desk->FCB_BuscarRival->lineEdit(), "Norte");
    EXPECT_EQ(s.desk->FCB_BuscarRival->currentText(), "Norte");

    // Found only in the observations: one date, no arrows.
    s.desk->FCB_BuscarRival->setEditText("REVANCHA");
    EXPECT_EQ(Form_Datos->FCBFechasEquipo->count(), 1);
    EXPECT_FALSE(s.desk->PanelEquiposSearch->isVisible());
    EXPECT_EQ(Form2->Panel_Titulo_Temp->toolTip(), "20/09/2026");
}

// The quick-info panel's report buttons, pressed once a rival search has
// shown a fixture: the rival and game-plan buttons make the team-season's
// report folder of their kind, the post-match button opens the new-report
// set-up for a report on the own team when the competition's logo shows. On
// a fixture dated today none of them does anything. A button that does
// nothing for the fixture shown looks so: it is disabled.
TEST(SeasonCalendarDesk, QuickInfoReportButtonsAndAFixtureOfToday)
{
    const QString today = FormatDate(QDate::currentDate());
    OpenSeason s({today + ";0;Liga;Atletico Sur;Rival Hoy;;0;0;$;",
                  "03/10/2026;1;Copa;Atletico Sur;Rival Copa;1-0;0;0;$;"});
    ASSERT_TRUE(s.ok);
    // The league's logo on file; the cup has none.
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(s.home.File("liga.png")));
    TextTable &competitions = Form_Datos->HG_Competiciones;
    competitions.SetCell(3, competitions.FindRow(1, "Liga"), s.home.File("liga.png"));
    const QString reports =
        TeamSeasonPlace::For(Program().DataRoot, kTeam, kSeason).Folder() + "Report_DataBase/";

    const struct {
        const char *rival;
        QString date;
        bool folders, postMatch;
    } cases[] = {
        {"Rival Norte", "12/09/2026", true, true},
        // Without the logo shown, the post-match report is not offered.
        {"Rival Copa", "03/10/2026", true, false},
        {"Rival Hoy", today, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rival);
        QDir(reports).removeRecursively();
        if (!s.desk->FCB_BuscarRival->isVisible())
            s.desk->BtnBuscarForm2Click();
        s.desk->FCB_BuscarRival->setEditText(c.rival);
        ASSERT_EQ(Form2->Panel_Titulo_Temp->toolTip(), c.date);
        ASSERT_EQ(s.desk->Label_Fecha_Competic->text(), c.date);
        ASSERT_TRUE(Form2->Panel_InfoRapida_Competic->isVisible());
        ASSERT_FALSE(s.desk->Panel_InfoRap_Local->text().isEmpty());
        ASSERT_FALSE(s.desk->Panel_InfoRap_Visit->text().isEmpty());

        EXPECT_EQ(s.desk->Btn_Informe1->isEnabled(), c.folders);
        EXPECT_EQ(s.desk->Btn_Informe2->isEnabled(), c.folders);
        EXPECT_EQ(s.desk->Btn_Informe3->isEnabled(), c.postMatch);
        QTest::mouseClick(s.desk->Btn_Informe1, Qt::LeftButton);
        EXPECT_EQ(QFileInfo(reports + "Report_1").isDir(), c.folders);
        ASSERT_TRUE(s.desk->Btn_Informe2->isVisible());
        QTest::mouseClick(s.desk->Btn_Informe2, Qt::LeftButton);
        EXPECT_EQ(QFileInfo(reports + "Report_2").isDir(), c.folders);

        SetupCloser setups;
        ASSERT_TRUE(s.desk->Btn_Informe3->isVisible());
        QTest::mouseClick(s.desk->Btn_Informe3, Qt::LeftButton);
        EXPECT_EQ(setups.opened, c.postMatch ? 1 : 0);
        if (c.postMatch) {
            EXPECT_EQ(setups.subtype, 3);
            EXPECT_EQ(setups.mode, 13);
            EXPECT_FALSE(setups.quickInfoShown);
        } else {
            EXPECT_TRUE(Form2->Panel_InfoRapida_Competic->isVisible());
        }
        EXPECT_FALSE(QFileInfo::exists(reports + "Report_3"));
    }
}

// "Editar" and "Borrar" of the quick info read on the competition's colour,
// dark or bright: their captions stand well apart from it.
TEST(SeasonCalendarDesk, QuickInfoButtonsReadOnTheCompetitionsColour)
{
    OpenSeason s({"03/10/2026;1;Copa;Atletico Sur;Rival Copa;1-0;0;0;$;"});
    ASSERT_TRUE(s.ok);
    TextTable &competitions = Form_Datos->HG_Competiciones;
    competitions.SetCell(2, competitions.FindRow(1, "Liga"), "clYellow");
    competitions.SetCell(2, competitions.FindRow(1, "Copa"), "$00FF8000"); // a bright blue
    QWidget *info = Form2->Panel_InfoRapida_Competic;
    for (const char *rival : {"Rival Norte", "Rival Copa"}) {
        SCOPED_TRACE(rival);
        if (!s.desk->FCB_BuscarRival->isVisible())
            s.desk->BtnBuscarForm2Click();
        s.desk->FCB_BuscarRival->setEditText(rival);
        ASSERT_TRUE(info->isVisible());
        for (QWidget *button : {static_cast<QWidget *>(s.desk->Btn_EditCompetic),
                                static_cast<QWidget *>(s.desk->Btn_BorrarCompetic)}) {
            const QImage shown = info->grab(button->geometry()).toImage();
            const int ground = qGray(shown.pixel(2, shown.height() / 2));
            int apart = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    apart = qMax(apart, qAbs(qGray(shown.pixel(x, y)) - ground));
            EXPECT_GT(apart, 150) << button->objectName().toStdString();
        }
    }
}

TEST(SeasonCalendarDesk, FixturePageFilledFromTheDayAndCommittedOnce)
{
    OpenSeason s;
    ASSERT_TRUE(s.ok);
    Form2->Panel_Titulo_Temp->setToolTip("12/09/2026");
    Program().SujetosMode = 0;
    for (int pass = 0; pass < 2; ++pass) {
        TFormSujetos d(Form2);
        EXPECT_EQ(d.FCB_Equipo->currentText(), "Liga");
        EXPECT_EQ(d.FCB_ELocal->currentText(), kTeam);
        EXPECT_EQ(d.FCB_EVisitante->currentText(), "Rival Norte");
        EXPECT_TRUE(d.Btn_Informe_Rival0->isEnabled());
        d.Edit_Resultado->setText("   ");
        d.MemoGrupoSujetos->setPlainText(QString());
        d.BitBtnAceptarSClick();
    }
    const QStringList fixtures = s.SavedFixtures();
    ASSERT_EQ(fixtures.size(), 2);
    EXPECT_EQ(fixtures[0], "12/09/2026;0;Liga;Atletico Sur;Rival Norte;;0;0;$;") << "blank result and observations";
    EXPECT_EQ(fixtures[1], kMention);
    // The calendar shows it at once: no result now, so a mark on the base line.
    EXPECT_EQ(s.desk->FlatMemo1->toPlainText(), "Copa;2026/09/20;2;0;\nLiga;2026/09/12;1;-1;");
    EXPECT_EQ(s.desk->Celda_Selected->toolTip(), "Atletico Sur - Rival Norte");
    // Observations of "$" hide the quick info's memo.
    s.desk->ShowCalendarEntry(4, "12/09/2026");
    EXPECT_FALSE(s.desk->Memo_InfoRapida_Competic->isVisibleTo(Form2->Panel_InfoRapida_Competic));
}

TEST(SeasonCalendarDesk, FixturePageTeamBoxesAndResult)
{
    OpenSeason s;
    ASSERT_TRUE(s.ok);
    Form2->Panel_Titulo_Temp->setToolTip("05/10/2026");
    Program().SujetosMode = 0;
    TFormSujetos d(Form2);
    d.show();
    EXPECT_EQ(d.FCB_ELocal->currentText(), QString()) << "a day without a fixture starts empty";
    EXPECT_EQ(d.FCB_EVisitante->currentText(), QString());

    // The separator item picks the own team, whose crest is the desk's own.
    const int separator = d.FCB_ELocal->findText("------------------");
    ASSERT_GT(separator, 0);
    d.FCB_ELocal->setCurrentIndex(separator);
    EXPECT_EQ(d.FCB_ELocal->currentIndex(), 0);
    EXPECT_EQ(d.FCB_ELocal->currentText(), kTeam);
    emit d.FCB_ELocal->activated(0);
    EXPECT_EQ(d.Img_EscudoEA->toolTip(), TeamSeasonPlace::For(Program().DataRoot, kTeam, kSeason).RivalsFolder());

    // The result takes digits and "-" only.
    QTest::keyClicks(d.Edit_Resultado, "3a-;1");
    EXPECT_EQ(d.Edit_Resultado->text(), "3-1");

    // Leaving a team box: a known team typed in other letters takes the
    // list's spelling; blanks are no name.
    d.FCB_Equipo->setCurrentIndex(d.FCB_Equipo->findText("Liga"));
    d.FCB_EVisitante->setEditText("rIVAL nORTE");
    d.SettleTeamName(d.FCB_EVisitante);
    EXPECT_EQ(d.FCB_EVisitante->currentText(), "Rival Norte");
    EXPECT_TRUE(d.Btn_Informe_Rival0->isEnabled());
    d.FCB_EVisitante->setEditText("   ");
    d.SettleTeamName(d.FCB_EVisitante);
    EXPECT_EQ(d.FCB_EVisitante->currentText(), QString());
    EXPECT_FALSE(d.Btn_Informe_Rival0->isEnabled());
}

TEST(SeasonCalendarDesk, QuickInfoCrestCopiedIntoTheRivalFolderAndFailuresSaid)
{
    OpenSeason s;
    ASSERT_TRUE(s.ok);
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, kTeam, kSeason);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(s.home.File("norte.png")));
    QFile broken(s.home.File("roto.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no es una imagen");
    broken.close();
    s.desk->ShowCalendarEntry(4, "12/09/2026");
    ASSERT_EQ(s.desk->Panel_InfoRap_Visit->text(), "Rival Norte");
    TextTable &teams = Form_Datos->HG_Equipos;
    int row = teams.FindRow(TableStore::TeamName, "Rival Norte");
    if (row < 0) {
        row = teams.FindEmptyRow(TableStore::TeamRef, TableStore::TeamName, 2);
        ASSERT_GE(row, 2);
        teams.SetCell(TableStore::TeamRef, row, QString::number(row));
        teams.SetCell(TableStore::TeamName, row, "Rival Norte");
    }
    teams.SetCell(TableStore::TeamLoaded, row, "SI");
    // Rival Norte is a rival kept in its folder: its crest is picked with
    // no question about making it.
    const QString folder = place.RivalFolder("Rival Norte");
    ASSERT_TRUE(QDir().mkpath(folder));
    ScriptedDialogs dialogs;
    ScriptedMessages boxes;

    // Cancelled: nothing copied, nothing said.
    s.desk->TeamCrestMouseDown(false);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(QDir(dialogs.asked[0].initialDir).canonicalPath(), QDir(folder).canonicalPath());
    EXPECT_TRUE(teams.Cell(TableStore::TeamCrest, row).isEmpty());
    EXPECT_TRUE(boxes.asked.isEmpty());

    // A file that is no picture: said and logged, the row untouched.
    dialogs.answers = {ScriptedDialogs::File(s.home.File("roto.png"))};
    s.desk->TeamCrestMouseDown(false);
    ASSERT_EQ(boxes.asked.size(), 1);
    EXPECT_EQ(boxes.asked[0].text, LangText[1049]);
    EXPECT_TRUE(ReadAll(ErrorLogPath()).contains("ESCU7711"));
    EXPECT_FALSE(QFileInfo::exists(folder + "roto.png"));
    EXPECT_TRUE(teams.Cell(TableStore::TeamCrest, row).isEmpty());

    // A picture: copied into the rival's folder, named in its row and written to its file.
    dialogs.answers = {ScriptedDialogs::File(s.home.File("norte.png"))};
    s.desk->TeamCrestMouseDown(false);
    const QString copy = folder + "norte.png";
    ASSERT_TRUE(QFileInfo(copy).isFile());
    EXPECT_EQ(QFileInfo(teams.Cell(TableStore::TeamCrest, row)).canonicalFilePath(), QFileInfo(copy).canonicalFilePath());
    EXPECT_EQ(s.desk->Imge_EscudoEB->toolTip(), copy);
    TextTable read(15, 500), players(15, 1);
    QStringList buffer;
    read.SetCell(TableStore::TeamRef, 2, "2");
    read.SetCell(TableStore::TeamName, 2, "Rival Norte");
    ASSERT_TRUE(LoadRivalTeamFile("Rival Norte", read, players, buffer, place));
    EXPECT_EQ(QFileInfo(read.Cell(TableStore::TeamCrest, 2)).canonicalFilePath(), QFileInfo(copy).canonicalFilePath());
    // The same file picked again from the folder is not copied onto itself.
    dialogs.answers = {ScriptedDialogs::File(copy)};
    s.desk->TeamCrestMouseDown(false);
    EXPECT_EQ(boxes.asked.size(), 1);
    EXPECT_TRUE(QImage(copy).size() == picture.size());
}

TEST(SeasonCalendarDesk, CrestOpensTheClubAddressOrItsPage)
{
    OpenSeason s;
    ASSERT_TRUE(s.ok);
    QStringList opened;
    SetExternalOpenResponder([&](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    const struct { const char *address, *opens; } cases[] = {
        {"www.club.es", "http://www.club.es"},
        {"https://club.es/a", "https://club.es/a"},
        {"HTTP://club.es", "HTTP://club.es"},
    };
    for (const auto &c : cases) {
        opened.clear();
        s.desk->URL_Club->setText(QString::fromUtf8(c.address));
        s.desk->ImageEscudoEquipoClick();
        EXPECT_EQ(opened.size(), 1) << c.address;
        EXPECT_EQ(QUrl(opened.value(0)), QUrl(QString::fromUtf8(c.opens))) << c.address;
    }
    // No address: the teams dialog's web page opens instead.
    opened.clear();
    s.desk->URL_Club->clear();
    DialogCloser closer;
    s.desk->ImageEscudoEquipoClick();
    EXPECT_EQ(closer.opened, 1);
    EXPECT_TRUE(opened.isEmpty());
    SetExternalOpenResponder({});
}

TEST(SeasonCalendarDesk, MouseActionsOnTheDeskActOnce)
{
    OpenSeason s;
    ASSERT_TRUE(s.ok);
    // A click on the marked day opens its page once: closing it opens no other.
    Form2->Panel_Titulo_Temp->setToolTip("12/09/2026");
    ASSERT_TRUE(s.desk->MarkSelectedDay());
    {
        DialogCloser closer;
        QTest::mouseClick(s.desk->Celda_Selected, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(closer.opened, 1);
    }
    // The crest without an address opens the web address page once.
    s.desk->URL_Club->clear();
    s.desk->MiniPanel_LogoEquipo->show();
    {
        DialogCloser closer;
        QTest::mouseClick(s.desk->ImageEscudoEquipo, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(closer.opened, 1);
    }
    // A double-click on the title expands the calendar (and does not undo it).
    const QRect normal = Form2->PanelCalendario->geometry();
    QTest::mouseDClick(Form2->Panel_Titulo_Temp, Qt::LeftButton);
    EXPECT_NE(Form2->PanelCalendario->geometry(), normal);
    QTest::mouseDClick(Form2->Panel_Titulo_Temp, Qt::LeftButton);
    EXPECT_EQ(Form2->PanelCalendario->geometry(), normal);
}

// Clicks and double clicks as the pointer gives them, through the window: the
// second press of a double click is a press like the first, so a double click
// on a day marks it and opens its page, as a click on the marked day does.
TEST(SeasonCalendarDesk, ADoubleClickPressesTwiceWhereverItLands)
{
    OpenSeason s;
    ASSERT_TRUE(s.ok);
    QWindow *window = Form2->windowHandle();
    ASSERT_NE(window, nullptr);
    QLabel *image = s.desk->Image_Calendario_Temp;
    QLabel *strip = s.desk->Image_Calendario_Result;
    const int L = s.desk->Cells.Rect[2].Left, R = s.desk->Cells.Rect[kColumns].Right;
    const QPoint onFixture(int(StripX(QDate(2026, 9, 12), QDate(2026, 8, 1), QDate(2027, 6, 30), L, R)) + L, 10);
    const QString onStrip = FormatDate(StripDateAt(onFixture.x(), L, R, QDate(2026, 8, 1), QDate(2027, 6, 30)));
    const QString outside = QStringLiteral("15/07/2027"); // shown, but after the season
    struct Case {
        const char *what;
        QLabel *on;
        QPoint at;
        bool twice;
        bool marked;
        QString selected;
        int pages;
    } cases[] = {
        {"a click on a day", image, s.CentreOf("12/09/2026"), false, true, "12/09/2026", 0},
        {"a double click on a day", image, s.CentreOf("12/09/2026"), true, true, "12/09/2026", 1},
        {"a double click on a day without a fixture", image, s.CentreOf("19/09/2026"), true, true, "19/09/2026", 1},
        {"a click after the season", image, s.CentreOf(outside), false, false, "01/08/2026", 0},
        {"a double click after the season", image, s.CentreOf(outside), true, false, "01/08/2026", 0},
        {"a click on the strip", strip, onFixture, false, true, onStrip, 0},
        {"a double click on the strip", strip, onFixture, true, true, onStrip, 0},
    };
    for (const Case &c : cases) {
        Form2->Panel_Titulo_Temp->setToolTip("01/08/2026");
        s.desk->MarkSelectedDay();
        DialogCloser closer;
        const QPoint at = c.on->mapTo(Form2, c.at);
        QTest::mouseMove(window, at);
        if (c.twice)
            QTest::mouseDClick(window, Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
        EXPECT_EQ(closer.opened, c.pages) << c.what;
        EXPECT_EQ(Form2->Panel_Titulo_Temp->toolTip(), c.selected) << c.what;
        EXPECT_EQ(s.desk->Celda_Selected->isVisible(), c.marked) << c.what;
        EXPECT_FALSE(Form2->Panel_InfoRapida_Competic->isVisible()) << c.what << ": the button is up again";
    }
}

TEST(SeasonCalendarDesk, ExpandedAndRestoredWithTheirButtonsAndGlyphs)
{
    OpenSeason s;
    ASSERT_TRUE(s.ok);
    QStringList options;
    ResetUserOptions(options, 1);
    Form_Datos->UserOptions_TXT = options;
    QFrame *panel = Form2->PanelCalendario;
    const QRect normal = panel->geometry();
    const auto glyphShown = [](const QToolButton *b, const ImageList &list, int index) {
        return b->icon().pixmap(list.Size()).toImage() == list.Get(index).toImage();
    };
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);

    // The expand button lights under the pointer; a click takes the menu's height.
    ASSERT_TRUE(glyphShown(s.desk->Btn_PanelCalendarioMas, Pictures().ImageList_Btn16, 28));
    QApplication::sendEvent(s.desk->Btn_PanelCalendarioMas, &enter);
    EXPECT_TRUE(glyphShown(s.desk->Btn_PanelCalendarioMas, Pictures().ImageList_Btn16, 29));
    QApplication::sendEvent(s.desk->Btn_PanelCalendarioMas, &leave);
    EXPECT_TRUE(glyphShown(s.desk->Btn_PanelCalendarioMas, Pictures().ImageList_Btn16, 28));
    s.desk->Btn_PanelCalendarioMasClick();
    EXPECT_EQ(panel->height(), Form2->Panel_Aplicaciones->height());
    EXPECT_EQ(panel->x(), normal.x());
    EXPECT_TRUE(s.desk->Btn_PanelCalendarioMenos->isVisible());
    EXPECT_FALSE(s.desk->Btn_PanelCalendarioMas->isVisible());
    EXPECT_EQ(s.desk->Btn_PanelCalendarioMenos->geometry().bottom() + 1, panel->height() - 2);
    EXPECT_EQ(Form_Datos->UserOptions_TXT[UserOptionLine::CalendarEnlarged], "1");
    QApplication::sendEvent(s.desk->Btn_PanelCalendarioMenos, &enter);
    EXPECT_TRUE(glyphShown(s.desk->Btn_PanelCalendarioMenos, Pictures().ImageList_Btn16, 27));

    // Restored to where it was.
    s.desk->Btn_PanelCalendarioMenosClick();
    EXPECT_EQ(panel->geometry(), normal);
    EXPECT_EQ(Form_Datos->UserOptions_TXT[UserOptionLine::CalendarEnlarged], "0");
    EXPECT_TRUE(Form2->BtnExpandir_Calendario->isVisible());

    // Over the whole desk, then back through the title's double-click.
    s.desk->BtnExpandir_CalendarioClick();
    EXPECT_EQ(panel->x(), Program().PanelGap);
    EXPECT_EQ(panel->width(), Form2->PanelEscritorio->width() - 2 * Program().PanelGap);
    EXPECT_TRUE(s.desk->BtnContraer_Calendario->isVisible());
    EXPECT_FALSE(Form2->BtnExpandir_Calendario->isVisible());
    s.desk->Panel_Titulo_TempDblClick();
    EXPECT_EQ(panel->geometry(), normal);
    EXPECT_FALSE(s.desk->BtnContraer_Calendario->isVisible());

    // The month buttons take the reports window's glyphs.
    ASSERT_TRUE(Form_Informe1);
    const ImageList &months = Form_Informe1->ImageList_Btn;
    EXPECT_TRUE(glyphShown(s.desk->BtnMasMes, months, 65));
    QApplication::sendEvent(s.desk->BtnMasMes, &enter);
    EXPECT_TRUE(glyphShown(s.desk->BtnMasMes, months, 64));
    QApplication::sendEvent(s.desk->BtnMenosMes, &enter);
    EXPECT_TRUE(glyphShown(s.desk->BtnMenosMes, months, 62));
    QApplication::sendEvent(s.desk->BtnMenosMes, &leave);
    EXPECT_TRUE(glyphShown(s.desk->BtnMenosMes, months, 63));
}

namespace {
// A competition type added by "+" in the fixture page's editing view of
// the types, named, and chosen as the view closes.
void AddCompetitionType(TFormSujetos &d, const QString &name)
{
    d.Btn_EditCompeticClick();
    d.Btn_MasCompeticClick();
    QTreeWidgetItem *item = d.TreeView_Competic->currentItem();
    ASSERT_TRUE(item);
    d.TreeView_Competic->closePersistentEditor(item, 0);
    item->setText(0, name);
    QCoreApplication::processEvents();
    ASSERT_GE(Form_Datos->HG_Competiciones.FindRow(1, name), 0);
    // The keyboard on to the result closes the view.
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.TreeView_Competic->setFocus();
    d.Edit_Resultado->setFocus();
    QCoreApplication::processEvents();
}

QStringList SavedCompetitions()
{
    TeamSeasonText saved;
    ReadTeamSeasonFile(TeamSeasonPlace::For(Program().DataRoot, kTeam, kSeason).FilePath(), &saved);
    return CompetitionNames(saved);
}
} // namespace

// A competition type added on the page of a day without a fixture is kept
// by the page's "Aceptar" with no fixture: none is asked for.
TEST(SeasonCalendarDesk, ACompetitionAddedOnAnEmptyDaysPageIsKeptWithoutAFixture)
{
    OpenSeason s;
    ASSERT_TRUE(s.ok);
    const QStringList fixtures = s.SavedFixtures();
    Form2->Panel_Titulo_Temp->setToolTip("05/10/2026");
    Program().SujetosMode = 0;
    ScriptedMessages boxes(QMessageBox::Ok);
    ScriptedDialogs dialogs; // the new type's colour: left as it is
    {
        TFormSujetos d(Form2);
        d.show();
        ASSERT_NO_FATAL_FAILURE(AddCompetitionType(d, "Amistoso"));
        d.BitBtnAceptarSClick();
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
    EXPECT_TRUE(SavedCompetitions().contains("Amistoso"));
    EXPECT_EQ(s.SavedFixtures(), fixtures) << "no fixture nobody wanted";
}

// A fixture page with a new competition type, then "Plan de juego" and "No"
// to the question about the page: the type goes with the page, and the game
// plan's fixture is never filed with it.
TEST(SeasonCalendarDesk, ACompetitionLetGoWithThePageNeverFilesTheGamePlan)
{
    OpenSeason s;
    ASSERT_TRUE(s.ok);
    const QStringList fixtures = s.SavedFixtures();
    Form2->Panel_Titulo_Temp->setToolTip("05/10/2026");
    Program().SujetosMode = 0;
    Program().ConfigMode = 0;
    Form_Informe1->NewReportPresets = {};
    ScriptedMessages boxes(QMessageBox::Ok);
    ScriptedDialogs dialogs; // the new type's colour: left as it is
    {
        TFormSujetos d(Form2);
        d.show();
        ASSERT_NO_FATAL_FAILURE(AddCompetitionType(d, "Amistoso"));
        ASSERT_EQ(d.FCB_Equipo->currentText(), "Amistoso");
        d.FCB_ELocal->setCurrentText(kTeam);
        d.FCB_EVisitante->setCurrentText("Rival Norte");
        boxes.answers = {QMessageBox::No};
        SetupCloser setups;
        d.NewReportClick(2);
        EXPECT_EQ(setups.opened, 1);
    }
    ASSERT_FALSE(boxes.asked.isEmpty());
    EXPECT_EQ(boxes.asked[0].text, LangText[9930]);
    const auto &presets = Form_Informe1->NewReportPresets;
    EXPECT_NE(presets[3], "Amistoso");
    EXPECT_LT(Form_Datos->HG_Competiciones.FindRow(1, "Amistoso"), 0);
    EXPECT_FALSE(SavedCompetitions().contains("Amistoso"));
    EXPECT_EQ(s.SavedFixtures(), fixtures);
}
