// What a field shows is what its data file keeps, for the fields of a day's
// fixture on the season calendar (the home and away teams, the result, the
// observations, and the competition types' names edited on that page): each
// given text every way a person gives it, a character its file cannot hold
// refused on the way and more typed after, then left every way the page is
// left; the team-season file is read from disk after each, and once more
// after another season was signed in and this one again.
#include "TextKeptAsShown.h"
#include "JourneySteps.h"

#include "formats/DataFiles.h"
#include "formats/RecordCodecs.h"
#include "platform/ClickLabel.h"
#include "shell/CalendSeason.h"
#include "shell/DeskTiles.h"
#include "teams/SeasonCalendar.h"

#include <QCalendarWidget>
#include <QMessageBox>
#include <QPlainTextEdit>

using namespace journey;

namespace {

// The club's season on the desk, a fixture entered on one of its days, and
// the day's page opened from the calendar for each case.
struct Fixtures {
    Club club;
    TFormSujetos *d = nullptr; // the day's page while it shows
    const QString firstDay = QStringLiteral("12/09/2026"), secondDay = QStringLiteral("13/09/2026");

    SeasonCalendarDesk *Desk() const { return Form2->SeasonCalendar(); }
    QString Day() const { return Form2->Panel_Titulo_Temp->toolTip(); }

    // The day chosen on the calendar (clicked, unless it is the day chosen
    // already), then Return, which opens its page; the day chosen last when
    // none is named.
    void Open(QString day = {}) const
    {
        if (day.isEmpty())
            day = Day();
        if (Day() != day) {
            SeasonCalendarDesk *desk = Desk();
            const int cell = SeasonCalendar::CellOfDate(desk->Cells, day);
            ASSERT_NE(cell, 0) << day.toStdString() << " is not on the calendar";
            const SeasonCalendar::CellRect &r = desk->Cells.Rect[cell];
            Click(desk->Image_Calendario_Temp, Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
            ASSERT_EQ(Day(), day);
        }
        Key(Form2->windowHandle(), Qt::Key_Return);
    }

    // The club signed in with two competition types, the first day chosen
    // and its fixture entered: "Liga", the own team at home, the rival away.
    void Begin()
    {
        SignInAsANewClub(club);
        ASSERT_NO_FATAL_FAILURE(AddTwoCompetitionTypes());
        const bool entered = InModal<TFormSujetos>([this] { Open(firstDay); }, [&](TFormSujetos *dialog) {
            ASSERT_EQ(Program().SujetosMode, 0);
            Click(dialog->Label_TipoCompetic);
            Choose(dialog->FCB_Equipo, QStringLiteral("Liga"));
            Click(dialog->FCB_ELocal->isVisible() ? static_cast<QWidget *>(dialog->FCB_ELocal->lineEdit())
                                                  : dialog->LabelMiniPanel_EquipoLocal);
            QTest::keyClicks(dialog->FCB_ELocal->lineEdit(), club.team);
            Click(dialog->FCB_EVisitante->isVisible() ? static_cast<QWidget *>(dialog->FCB_EVisitante->lineEdit())
                                                      : dialog->LabelMiniPanel_EquipoVisitante);
            QTest::keyClicks(dialog->FCB_EVisitante->lineEdit(), club.rival);
            Click(dialog->BitBtnAceptarS);
        });
        ASSERT_TRUE(entered);
        ASSERT_EQ(Record(firstDay).value(3), club.team);
    }

    QString FilePath() const { return club.Folder() + club.TeamSeason() + ".tam"; }

    // The fields of `day`'s fixture as the file on disk holds them.
    QStringList Record(const QString &day) const
    {
        TeamSeasonText saved;
        if (!ReadTeamSeasonFile(FilePath(), &saved))
            return {QStringLiteral("(unread)")};
        for (const QString &record : saved.Records(TeamTags::CALEND))
            if (record.startsWith(day + u';'))
                return record.split(u';');
        return {QStringLiteral("(none)")};
    }
    // The competition types' names as the file holds them, in order.
    QStringList Competitions() const
    {
        TeamSeasonText saved;
        if (!ReadTeamSeasonFile(FilePath(), &saved))
            return {QStringLiteral("(unread)")};
        QStringList names;
        for (const QString &record : saved.Records(TeamTags::COMPETIC))
            names << record.split(u';').value(1);
        return names;
    }

    // A box of the page as a person opens it: by its caption when it holds
    // text (the box then hides behind it), else by a click in the box.
    static QWidget *OpenBox(QWidget *box, QWidget *caption)
    {
        Click(box->isVisible() ? AreaOf(box) : caption);
        return box;
    }

    // The ways the page is left. Another day: the header's date picker, the
    // next day taken with the keys (which moves the fixture there); then
    // "Aceptar". The file is then read at the day the fixture went to.
    std::vector<WayOut> WaysOut()
    {
        const auto accept = [this] { Click(d->BitBtnAceptarS); };
        const auto anotherDay = [this] {
            Click(d->FlatPanelSujetos);
            QCalendarWidget *picker = d->CalendarIniFin;
            ASSERT_TRUE(picker->isVisible());
            QWidget *days = picker->findChild<QAbstractItemView *>();
            ASSERT_NE(days, nullptr);
            Key(days, Day() == firstDay ? Qt::Key_Right : Qt::Key_Left);
            Key(days, Qt::Key_Return);
            ASSERT_FALSE(picker->isVisible());
        };
        std::vector<WayOut> ways = DialogWaysOut("another day chosen", anotherDay, accept, [this] { CloseDropping(d); });
        // The page closed after its fixture was given another day: nothing
        // of it is kept, not even by the next save of the team-season (a
        // note added on the desk saves it at once).
        ways.push_back({"another day chosen, then the window closed",
                        [this, anotherDay] {
                            const QString opened = Day();
                            anotherDay();
                            CloseDropping(d);
                            Click(Form2->Desk_Notas->AddButton);
                            EXPECT_EQ(Record(opened == firstDay ? secondDay : firstDay).value(0), "(none)")
                                << "no fixture on the day the page was closed on";
                        },
                        false});
        return ways;
    }
};
} // namespace

namespace {
// The fields of a day's fixture named in `which` (a child each, as the page
// is opened anew for each case), which its record in the team-season file
// keeps; then the season changed and changed back, and the day's page shows
// what the file holds, read anew.
void DayFixture(const QStringList &which)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    ScriptedDialogs colours; // a type named anew offers its colour: left as it is
    Fixtures f;
    ASSERT_NO_FATAL_FAILURE(f.Begin());
    BoxAnswerer answers;
    const auto field = [&f](int index, bool memo) {
        return [&f, index, memo] {
            const QString value = f.Record(f.Day()).value(index);
            return memo ? DollarTextToMemo(value) : value;
        };
    };
    const std::vector<FieldCase> fields = {
        {"home team", [&f] { return Fixtures::OpenBox(f.d->FCB_ELocal, f.d->LabelMiniPanel_EquipoLocal); },
         field(3, false)},
        {"away team", [&f] { return Fixtures::OpenBox(f.d->FCB_EVisitante, f.d->LabelMiniPanel_EquipoVisitante); },
         field(4, false)},
        Shaped(FieldCase{"result", [&f] { return Fixtures::OpenBox(f.d->Edit_Resultado, f.d->LabelMiniPanel_Resultado); },
                         field(5, false)},
               [](int n) { return QStringLiteral("%1-%2").arg(n % 7).arg(n / 7 % 10); }),
        {"observations", [&f] { return Fixtures::OpenBox(f.d->MemoGrupoSujetos, f.d->MemoGrupoSujetos); },
         field(8, true)},
    };
    const std::vector<FieldCase> chosen = Chosen(fields, which);
    ASSERT_EQ(chosen.size(), size_t(which.size()));
    TryAllInADialog<TFormSujetos>([&f] { f.Open(); }, f.d, chosen, f.WaysOut());

    const QString day = f.Day();
    const QStringList kept = f.Record(day);
    ASSERT_GT(kept.size(), 8) << kept.join(u';').toStdString();
    AnotherTeamSeason(QStringLiteral("Otro Club"), QStringLiteral("2025-2026"));
    ASSERT_TRUE(SignInFromTheDesk([](TFormSujetos *d) {
        Choose(d->FCB_Equipo, QStringLiteral("Otro Club"));
        Click(d->BitBtnAceptarS);
    }));
    ASSERT_EQ(Program().TeamSeasonName, QStringLiteral("Otro Club [2025-2026]"));
    ASSERT_TRUE(SignInFromTheDesk([&f](TFormSujetos *d) {
        Choose(d->FCB_Equipo, f.club.team);
        Type(d->Edit_Password, f.club.key);
        Click(d->BitBtnAceptarS);
    }));
    ASSERT_EQ(Program().TeamSeasonName, f.club.TeamSeason());
    const bool shown = InModal<TFormSujetos>([&f, day] { f.Open(day); }, [&](TFormSujetos *d) {
        EXPECT_EQ(d->FCB_ELocal->currentText(), kept[3]);
        EXPECT_EQ(d->FCB_EVisitante->currentText(), kept[4]);
        EXPECT_EQ(d->Edit_Resultado->text(), kept[5]);
        EXPECT_EQ(d->MemoGrupoSujetos->toPlainText(), DollarTextToMemo(kept[8]));
        d->close();
    });
    EXPECT_TRUE(shown);
}
} // namespace

TEST(DISABLED_TextKeptAsShownCalendarChild, HomeTeam)
{
    DayFixture({"home team"});
}

TEST(DISABLED_TextKeptAsShownCalendarChild, AwayTeam)
{
    DayFixture({"away team"});
}

TEST(DISABLED_TextKeptAsShownCalendarChild, Result)
{
    DayFixture({"result"});
}

TEST(DISABLED_TextKeptAsShownCalendarChild, Observations)
{
    DayFixture({"observations"});
}

TEST(TextKeptAsShownCalendar, HomeTeam)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownCalendarChild.HomeTeam");
}

TEST(TextKeptAsShownCalendar, AwayTeam)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownCalendarChild.AwayTeam");
}

TEST(TextKeptAsShownCalendar, Result)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownCalendarChild.Result");
}

TEST(TextKeptAsShownCalendar, Observations)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_TextKeptAsShownCalendarChild.Observations");
}
