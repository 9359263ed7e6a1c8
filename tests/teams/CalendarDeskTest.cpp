// The main window's season calendar with a small team-season open: drawing,
// selection by mouse, strip and keys, the quick-info panel, deleting a day's
// fixture, the rival search and the fixture page's accept.
#include "TeamsFixture.h"
#include "TestSupport.h"

#include "app/LanguageTable.h"
#include "formats/Formats.h"
#include "shell/Calend.h"
#include "shell/CalendSeason.h"
#include "teams/SeasonCalendar.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace SeasonCalendar;

namespace {
const QString kTeam = QStringLiteral("Atletico Sur");
const QString kSeason = QStringLiteral("2026-2027");
// Another record that only mentions 12/09/2026 in its observations.
const QString kMention = QStringLiteral("20/09/2026;0;Copa;Rival Norte;Atletico Sur;0-0;0;0;$revancha del 12/09/2026$;");

// A team-season with two fixtures open on the desk.
struct OpenSeason {
    OpenSeason()
    {
        if (!started.ok)
            return;
        const TeamSeasonPlace place = TeamSeasonPlace::For(Form2->DataRoot, kTeam, kSeason);
        QDir().mkpath(place.RivalsFolder());
        TeamSeasonText text;
        text.Lines = SmallTeamSeasonText(Form2->DataRoot);
        text.Lines.insert(text.Lines.indexOf("#CALEND#") + 1, kMention);
        ok = SaveTeamSeasonFile(text, place.FilePath()) && Form_Datos->LoadTeamSeasonFile(1, kTeam, kSeason);
        Form2->Label_EQUIPO1->setText(kTeam);
        Form2->resize(1280, 860);
        Form2->show();
        Form2->ShowDesk();
        QCoreApplication::processEvents();
        desk = Form2->Desk_Calendario;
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
        ReadTeamSeasonFile(TeamSeasonPlace::For(Form2->DataRoot, kTeam, kSeason).FilePath(), &saved);
        return saved.Records(TeamTags::CALEND);
    }
    TempProgramFolder home;
    Started started;
    bool ok = false;
    SeasonCalendarDesk *desk = nullptr;
};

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
} // namespace

TEST(SeasonCalendarDesk, FixtureDaysLanesAndLegendDrawn)
{
    OpenSeason s;
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(Form2->Panel_Titulo_Temp->text(), LangText[9086] + " 2026-2027");
    const QImage calendar = s.desk->Image_Calendario_Temp->pixmap().toImage();
    const QImage strip = s.desk->Image_Calendario_Result->pixmap().toImage();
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
    EXPECT_EQ(boxes.asked[0].text, "¿Está seguro de que desea borrar las anotaciones de Competición del día 12/09/2026?");
    EXPECT_EQ(Form_Datos->Memo_Temporal_Equipo.Records(TeamTags::CALEND).size(), 2);

    ScriptedMessages ok(QMessageBox::Ok);
    s.desk->Btn_BorrarCompeticClick();
    EXPECT_EQ(s.SavedFixtures(), QStringList{kMention});
    // Nothing dated that day is left: no question, nothing deleted.
    s.desk->Btn_BorrarCompeticClick();
    EXPECT_EQ(ok.asked.size(), 1);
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

    // Found only in the observations: one date, no arrows.
    s.desk->FCB_BuscarRival->setEditText("REVANCHA");
    EXPECT_EQ(Form_Datos->FCBFechasEquipo->count(), 1);
    EXPECT_FALSE(s.desk->PanelEquiposSearch->isVisible());
    EXPECT_EQ(Form2->Panel_Titulo_Temp->toolTip(), "20/09/2026");
}

TEST(SeasonCalendarDesk, FixturePageFilledFromTheDayAndCommittedOnce)
{
    OpenSeason s;
    ASSERT_TRUE(s.ok);
    Form2->Panel_Titulo_Temp->setToolTip("12/09/2026");
    Form2->SujetosMode = 0;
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
    Form2->SujetosMode = 0;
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
    EXPECT_EQ(d.Img_EscudoEA->toolTip(), TeamSeasonPlace::For(Form2->DataRoot, kTeam, kSeason).RivalsFolder());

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
