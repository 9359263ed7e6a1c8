// A walk through the windows of an open team-season in English and in
// Portuguese: the teams dialog's every page, the main window's desk and
// calendar with their menus, the options window's every tab, the technical
// comments window, the about box and the splash. Every caption, hint, menu
// item, list item and column title they show, and every question and warning
// they ask, is compared with the Spanish table.
#include "TestSupport.h"
#include "LanguageLeftovers.h"
#include "app/LanguageTable.h"
#include "comments/UnitComenTec.h"
#include "options/UnitOptions.h"
#include "shell/Calend.h"
#include "shell/CalendSeason.h"
#include "shell/DeskTiles.h"
#include "shell/Unit1Splash.h"
#include "shell/UnitPerform.h"
#include "teams/TeamSeasonText.h"
#include "teams/TeamsFixture.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"
#include "teams/UserOptions.h"

#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// Every text `window` holds for the user, shown now or on a later click:
// captions, hints, titles, menu items, combo items and column titles.
QStringList WalkTexts(QWidget *window)
{
    QStringList texts = ControlTexts(window, [](QWidget *w) { return !InVideoOpenProgress(w); });
    for (QAction *a : window->findChildren<QAction *>())
        texts << a->text() << a->toolTip();
    for (QComboBox *c : window->findChildren<QComboBox *>()) {
        // The country lists of each language are kept hidden, to fill the shown one.
        if (c->objectName().startsWith(QLatin1String("ComboBox_BanderaPais_")))
            continue;
        for (int i = 0; i < c->count(); ++i)
            texts << c->itemText(i);
    }
    for (QTreeWidget *t : window->findChildren<QTreeWidget *>())
        if (QTreeWidgetItem *h = t->headerItem())
            for (int i = 0; i < h->columnCount(); ++i)
                texts << h->text(i);
    for (QTableWidget *t : window->findChildren<QTableWidget *>())
        for (int i = 0; i < t->columnCount(); ++i)
            if (QTableWidgetItem *h = t->horizontalHeaderItem(i))
                texts << h->text();
    texts.removeAll(QString());
    return texts;
}

QStringList MessageTexts(const ScriptedMessages &boxes)
{
    QStringList texts;
    for (const MessageRecord &r : boxes.asked)
        texts << r.title << r.text.split(u'\n');
    return texts;
}

// The month names of `locale` that `other` does not share.
QStringList MonthNamesOnlyIn(const QLocale &locale, const QLocale &other)
{
    QStringList names;
    for (int m = 1; m <= 12; ++m)
        for (QLocale::FormatType f : {QLocale::LongFormat, QLocale::ShortFormat}) {
            const QString name = locale.standaloneMonthName(m, f);
            if (name.compare(other.standaloneMonthName(m, f), Qt::CaseInsensitive) != 0
                && name.compare(other.monthName(m, f), Qt::CaseInsensitive) != 0)
                names << name;
        }
    return names;
}

// A label of `parent` that shows `text` whole.
bool ShowsWhole(QWidget *parent, const QString &text)
{
    for (QLabel *l : parent->findChildren<QLabel *>())
        if (l->text() == text && l->isVisibleTo(parent))
            return l->width() >= l->fontMetrics().horizontalAdvance(text);
    return false;
}
} // namespace

// The user's own locale is Spanish here, as on a Spanish system: what the
// windows take from it must give way to the language chosen.
TEST(LanguageWalk, OpenTeamSeasonWindowsSpeakTheChosenLanguage)
{
    const QLocale systemLocale;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    TempProgramFolder home;
    // The long-lived windows are made with the Spanish texts loaded, then
    // another language is chosen.
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
    Started started;
    ASSERT_TRUE(started.ok);
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, "Atletico Sur", "2026-2027");
    QDir().mkpath(place.RivalFolder("Rival Norte"));
    TeamSeasonText text;
    text.Lines = SmallTeamSeasonText(Program().DataRoot);
    ASSERT_TRUE(SaveTeamSeasonFile(text, place.FilePath()));
    ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, "Atletico Sur", "2026-2027"));
    Program().CurrentUserName = "Analista";
    QDir().mkpath(Program().DataRoot + "Users/Analista");
    ResetUserOptions(Form_Datos->UserOptions_TXT, 1);
    Form2->Label_EQUIPO1->setText("Atletico Sur");
    Form2->resize(1366, 768);
    Form2->show();
    Form2->LoadLanguage(kSpanish);
    Form2->ShowDesk();
    Form2->Btn_Aplic_PlanJuego2Click();

    const auto teamsPage = [](int mode, const std::function<void(TFormSujetos *)> &go) {
        return [mode, go] {
            Program().SujetosMode = mode;
            TFormSujetos d(Form2);
            d.show();
            QCoreApplication::processEvents();
            ScriptedMessages boxes(QMessageBox::Cancel);
            if (go)
                go(&d);
            return WalkTexts(&d) << MessageTexts(boxes);
        };
    };
    const auto optionsPage = [](int mode) {
        return [mode] {
            Program().OptionsPage = mode;
            TForm_Options o(Form2);
            o.ShowOptionsMode(mode);
            o.show();
            QCoreApplication::processEvents();
            return WalkTexts(&o);
        };
    };
    // The favourite dialog's bar names the kind of link whole, the kind it
    // opened with and the other one switched to.
    const auto favourite = [](TFormSujetos *d) {
        d->PrepareFavourite(0, {}, {}, {});
        const bool web = Program().SujetosMode == 5;
        EXPECT_TRUE(ShowsWhole(d->Panel_Botones_FormSujetos, LangText[web ? 9624 : 9625]));
        d->Btn_EquipoClick();
        EXPECT_TRUE(ShowsWhole(d->Panel_Botones_FormSujetos, LangText[web ? 9625 : 9624]));
    };
    const struct Step {
        const char *what;
        std::function<QStringList()> run;
    } steps[] = {
        {"main window, desk and calendar",
         [] {
             Form2->ShowDesk();
             Form2->SeasonCalendar()->SeasonOpened("01/08/2026", "30/06/2027", QString(), QString());
             QCoreApplication::processEvents();
             // Made before the language was chosen, the desk's menus follow it.
             EXPECT_EQ(Form2->Desk_Favoritos->Modificar1->text(), LangText[739] + "...");
             EXPECT_EQ(Form2->Desk_Notas->Color1->text(), LangText[740] + "...");
             QStringList texts = WalkTexts(Form2);
             Form2->Btn_Aplic_PlanJuego2Click();
             QCoreApplication::processEvents();
             texts << WalkTexts(Form2);
             Form2->Btn_Aplic_Competic2Click();
             return texts;
         }},
        {"sign-in", teamsPage(1, [](TFormSujetos *) { Form_Datos->RefillUserProfiles(); })},
        {"match page", teamsPage(0, {})},
        {"match page, competition types", teamsPage(0, [](TFormSujetos *d) { d->Btn_EditCompeticClick(); })},
        {"own team", teamsPage(2, [](TFormSujetos *d) { d->Btn_EquipoPropioClick(); })},
        {"own team's season dates",
         teamsPage(2, [](TFormSujetos *d) {
             d->Btn_EquipoPropioClick();
             EXPECT_EQ(d->CalendarIniFin->locale(), InterfaceLocale(Program().LanguageIndex));
         })},
        {"own team's squad and the player question",
         teamsPage(2, [](TFormSujetos *d) {
             d->Btn_EquipoPropioClick();
             d->Btn_Menu_Plantilla2Click();
             d->Btn_MenosPlantillaClick();
         })},
        {"rivals", teamsPage(3, [](TFormSujetos *d) { d->Btn_EquiposRivalesClick(); })},
        {"web address", teamsPage(4, {})},
        {"web favourite", teamsPage(5, favourite)},
        {"document favourite", teamsPage(6, favourite)},
        {"options, storage", optionsPage(0)},
        {"options, analyst tools", optionsPage(8)},
        {"options, analysis pages", optionsPage(1)},
        {"options, analysis search", optionsPage(2)},
        {"options, analysis recording", optionsPage(3)},
        {"options, analysis viewer", optionsPage(4)},
        {"options, report editing", optionsPage(5)},
        {"options, report presentation", optionsPage(6)},
        {"options, report recording", optionsPage(7)},
        {"technical comments, browsing and editing",
         [] {
             QStringList texts;
             for (int mode : {0, 1}) {
                 TForm_ComenTec comments;
                 comments.SetComenTecMode(mode);
                 comments.show();
                 QCoreApplication::processEvents();
                 texts << WalkTexts(&comments);
             }
             return texts;
         }},
        {"about, its pages and the update question",
         [] {
             TFormPerformance about(Form2);
             about.show();
             QStringList texts = WalkTexts(&about);
             for (auto page : {&TFormPerformance::Btn_RendimClick, &TFormPerformance::Btn_AutoresClick,
                               &TFormPerformance::Btn_HistorialActualizacionesClick}) {
                 (about.*page)();
                 texts << WalkTexts(&about);
             }
             ScriptedMessages boxes(QMessageBox::Cancel);
             about.Btn_ActualizacionClick();
             return texts << WalkTexts(&about) << MessageTexts(boxes);
         }},
        {"splash",
         [] {
             TFormSplash splash;
             return WalkTexts(&splash);
         }},
    };
    for (int language : {kEnglish, kPortuguese}) {
        Form2->LoadLanguage(language);
        const std::map<QString, int> spanishOnly = SpanishOnlyTexts(language);
        const QStringList spanishMonths = MonthNamesOnlyIn(QLocale(QLocale::Spanish, QLocale::Spain),
                                                           InterfaceLocale(language));
        for (const Step &step : steps) {
            SCOPED_TRACE(std::string(step.what) + ", language " + std::to_string(language));
            const QStringList texts = step.run();
            EXPECT_EQ(Leftovers(texts, spanishOnly).join(" | ").toStdString(), "");
            QStringList months;
            for (const QString &t : texts)
                if (spanishMonths.contains(t, Qt::CaseInsensitive))
                    months << t;
            EXPECT_EQ(months.join(" | ").toStdString(), "");
        }
    }
    Form2->LoadLanguage(kSpanish);
    Form2->hide();
    QLocale::setDefault(systemLocale);
}
