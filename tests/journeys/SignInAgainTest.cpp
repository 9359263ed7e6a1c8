// The sign-in asked for again from the desk, and a season of another year
// signed in there: the dimming behind each window shows what lies under it
// at that moment, and the calendar marks the new season's own first day.
#include "JourneySteps.h"

#include "shell/CalendSeason.h"
#include "teams/SeasonCalendar.h"

using namespace journey;

namespace {
// What the overlay shows under its dimming where `w` lies (or a part of
// it), beside what `w` itself draws there (its window rendered as it is now).
struct UnderTheOverlay {
    explicit UnderTheOverlay(const QWidget *w, QRect part = QRect())
    {
        if (part.isNull())
            part = w->rect();
        QWidget *window = w->window();
        const QRect inWindow = QRect(w->mapTo(window, part.topLeft()), part.size()) & window->rect();
        const QPoint onOverlay = window->mapToGlobal(inWindow.topLeft()) - FormTransparent->geometry().topLeft();
        shown = FormTransparent->Picture().copy(QRect(onOverlay, inWindow.size())).toImage();
        drawn = window->grab().copy(inWindow).toImage();
        shown.setDevicePixelRatio(1);
        drawn.setDevicePixelRatio(1);
        shown = shown.convertToFormat(QImage::Format_RGB32);
        drawn = drawn.convertToFormat(QImage::Format_RGB32);
    }
    QImage shown, drawn;
};
} // namespace

TEST(SignInAgain, TheDimmingShowsWhatIsUnderItAndTheCalendarItsOwnSeason)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;
    SignInAsANewClub(club);
    SeasonCalendarDesk *desk = Form2->SeasonCalendar();
    const QDate clubStart = ParseDate(Form2->Label_INI->text());
    ASSERT_TRUE(clubStart.isValid());
    ASSERT_EQ(Form2->Panel_Titulo_Temp->toolTip(), FormatDate(clubStart)) << "the new season's first day is selected";

    // The season before, whose twelve months end with the month the club's
    // season starts in.
    const QDate otherStart = QDate(clubStart.year(), clubStart.month(), 1).addMonths(-11);
    AnotherTeamSeason("Otro Club", "2025-2026", otherStart, clubStart.addDays(-1));

    ScriptedMessages boxes(QMessageBox::Ok);
    const bool signedIn = InModal<TFormSujetos>([] { Click(Form2->Btn_Aplic_Equipo2, Qt::RightButton); },
                                                [&](TFormSujetos *d) {
        QTest::mouseRelease(Form2->windowHandle(), Qt::RightButton, {},
                            InWindow(Form2->Btn_Aplic_Equipo2, Form2->Btn_Aplic_Equipo2->rect().center()));
        // The main window's corner, beside the sign-in.
        const UnderTheOverlay desk(Form2, QRect(0, 0, 60, 30));
        EXPECT_EQ(desk.shown, desk.drawn) << "the desk under the sign-in";
        // A window opened over the sign-in: the sign-in lies under the
        // dimming as it is, over the desk (held still meanwhile) as it was.
        const bool options = InModal<TForm_Options>([&] { Click(d->Btn_Usuario); }, [&](TForm_Options *o) {
            const UnderTheOverlay signIn(d->FlatPanelSujetos);
            EXPECT_EQ(signIn.shown, signIn.drawn) << "the sign-in under the options window";
            EXPECT_EQ(UnderTheOverlay(Form2, QRect(0, 0, 60, 30)).shown, desk.shown) << "the desk under both";
            o->reject();
        });
        EXPECT_TRUE(options);
        ASSERT_TRUE(WaitInFront(d));
        Choose(d->FCB_Equipo, "Otro Club");
        ASSERT_EQ(d->LabelMiniPanel_Temporada->text(), "2025-2026");
        Click(d->BitBtnAceptarS);
    });
    ASSERT_TRUE(signedIn);
    ASSERT_EQ(Program().TeamSeasonName, "Otro Club [2025-2026]");

    // The season's own first day is the one marked, not the club's.
    ASSERT_NE(SeasonCalendar::CellOfDate(desk->Cells, FormatDate(clubStart)), 0)
        << "the club's first day lies on this calendar too";
    EXPECT_EQ(Form2->Panel_Titulo_Temp->toolTip(), FormatDate(otherStart));
    EXPECT_EQ(desk->SelectedDayCell, SeasonCalendar::CellOfDate(desk->Cells, FormatDate(otherStart)));
    EXPECT_TRUE(desk->Celda_Selected->isVisible());

    // The teams window on the new season: the desk under it as it is now.
    const bool teams = InModal<TFormSujetos>([] { Click(Form2->Btn_Aplic_Equipo2); }, [&](TFormSujetos *d) {
        const UnderTheOverlay title(Form2->Panel_Titulo_Temp);
        EXPECT_EQ(title.shown, title.drawn) << "the new season's desk under the teams window";
        d->reject();
    });
    EXPECT_TRUE(teams);
    EXPECT_TRUE(boxes.asked.isEmpty()) << boxes.asked.value(0).text.toStdString();
}

// A team-season made at a sign-in asked for from the desk: while its
// own-team page is open, the desk behind it shows the new team-season, under
// the dimming too, not the one open before; left, the page gives the desk of
// the one open before back.
TEST(SignInAgain, ANewTeamSeasonsPageOpensOverADeskOfItsOwn)
{
    TempProgramFolder home;
    Started program;
    ASSERT_TRUE(program.ok);
    StartUp();
    const Club club;
    SignInAsANewClub(club);
    const QString clubStart = Form2->Label_INI->text();
    ASSERT_NE(clubStart, "01/01/2027");

    ScriptedMessages boxes(QMessageBox::Ok);
    const bool signedIn = SignInFromTheDesk([&](TFormSujetos *d) {
        Click(d->Btn_MasCompetic);
        Type(d->Edit_Nuevo_EquipoTemp, "Club Nuevo");
        Type(d->Edit_Nuevo_TempEquipo, "2027");
        Click(d->BtnNuevoEquipoTemp);
        ASSERT_EQ(Program().SujetosMode, 2) << "the new team-season's own-team page";
        EXPECT_EQ(Form2->Label_EQUIPO1->text(), "Club Nuevo");
        EXPECT_EQ(Form2->Label_INI->text(), "01/01/2027");
        EXPECT_EQ(Form2->Label_FIN->text(), "31/12/2027");
        EXPECT_TRUE(Form2->Panel_Titulo_Temp->text().endsWith("2027")) << Form2->Panel_Titulo_Temp->text().toStdString();
        for (QWidget *part : {static_cast<QWidget *>(Form2->Label_EQUIPO2), static_cast<QWidget *>(Form2->Panel_Titulo_Temp),
                              static_cast<QWidget *>(Form2->PanelCalendario)}) {
            const UnderTheOverlay under(part);
            EXPECT_EQ(under.shown, under.drawn) << part->objectName().toStdString() << " under the dimming";
        }
        d->reject();
    });
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(Program().TeamSeasonName, club.TeamSeason());
    EXPECT_EQ(Form2->Label_EQUIPO1->text(), club.team);
    EXPECT_EQ(Form2->Label_INI->text(), clubStart);
}
