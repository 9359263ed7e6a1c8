// With English or Portuguese chosen, the built windows and their messages
// show no Spanish text of the tables: every visible caption, hint, title and
// message is walked and compared with the Spanish table.
#include "EncipheredFixtures.h"
#include "TestSupport.h"
#include "LanguageLeftovers.h"
#include "app/LanguageTable.h"
#include "app/SettingsFile.h"
#include "canvas/DiagramView.h"
#include "canvas/GraphObject.h"
#include "comments/UnitComenTec.h"
#include "formats/DataFiles.h"
#include "options/UnitOptions.h"
#include "platform/FileDialogs.h"
#include "platform/video/OpenProgressOverlay.h"
#include "reports/ReportsFixture.h"
#include "shell/Calend.h"
#include "shell/CalendSeason.h"
#include "shell/DeskTiles.h"
#include "shell/Unit1Splash.h"
#include "shell/UnitPerform.h"
#include "shell/UnitTransparent.h"
#include "teams/TeamSeasonText.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"
#include "teams/UserOptions.h"
#include "teams/TeamsFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {
// Every caption, hint, title and text a user sees in `window` now; with
// `hiddenToo`, also those of the hidden panels and menus a long-lived window
// keeps for later.
QStringList VisibleTexts(QWidget *window, bool hiddenToo = false)
{
    return ControlTexts(window, [window, hiddenToo](QWidget *w) { return hiddenToo || w->isVisibleTo(window); });
}

// The texts of every menu item of `window`, shown or not.
QStringList ActionTexts(QWidget *window)
{
    QStringList texts;
    for (QAction *a : window->findChildren<QAction *>())
        texts << a->text() << a->toolTip();
    return texts;
}

// Every caption, hint, title and menu text of `window`, shown or not.
QStringList EveryText(QWidget *window)
{
    return VisibleTexts(window, true) << ActionTexts(window);
}

QStringList MessageTexts(const ScriptedMessages &boxes)
{
    QStringList texts;
    for (const MessageRecord &r : boxes.asked)
        texts << r.title << r.text.split(u'\n');
    return texts;
}

void MakeProfile(const QString &name, const QStringList &options = {})
{
    QDir().mkpath(Program().DataRoot + "Users/" + name);
    ASSERT_TRUE(WriteEnciphered(UserOptionsPath(Program().DataRoot, name), options));
}

// A protected team-season that the profile signed in last.
void MakeProtectedTeamSeason()
{
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, "Atletico Sur", "2026-2027");
    QDir().mkpath(place.Folder());
    TeamSeasonText text;
    text.Lines = QStringList{"#DTA#", "#TAM#", "#E-T#" + place.teamSeason, "#LUMOS#"};
    ASSERT_TRUE(SetAccessKey(text, "clave"));
    ASSERT_TRUE(SaveTeamSeasonFile(text, place.FilePath()));
    QStringList options;
    ResetUserOptions(options, 1);
    options[UserOptionLine::LastTeam] = "Atletico Sur";
    options[UserOptionLine::LastSeason] = "2026-2027";
    MakeProfile("Analista", options);
}

TFormSujetos *OpenTeamsDialog(int mode)
{
    Program().SujetosMode = mode;
    if (mode == 1)
        Form_Datos->ClearTablesForSignIn();
    Form_Datos->RefillUserProfiles();
    auto *d = new TFormSujetos(Form2);
    d->show();
    QCoreApplication::processEvents();
    return d;
}

// Every text `window` holds for the user, shown now or on a later click:
// captions, hints, titles, menu items, combo items and column titles.
QStringList WalkTexts(QWidget *window)
{
    QStringList texts = ControlTexts(window, [](QWidget *w) { return !InVideoOpenProgress(w); })
                        << ActionTexts(window);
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

// The small team-season opened: its file written and loaded, its rival's
// folder made, the main window shown at 1366 x 768 with its name.
void OpenSmallTeamSeason()
{
    const TeamSeasonPlace place = TeamSeasonPlace::For(Program().DataRoot, "Atletico Sur", "2026-2027");
    QDir().mkpath(place.RivalFolder("Rival Norte"));
    TeamSeasonText text;
    text.Lines = SmallTeamSeasonText(Program().DataRoot);
    ASSERT_TRUE(SaveTeamSeasonFile(text, place.FilePath()));
    ASSERT_TRUE(Form_Datos->LoadTeamSeasonFile(1, "Atletico Sur", "2026-2027"));
    Form2->Label_EQUIPO1->setText("Atletico Sur");
    Form2->resize(1366, 768);
    Form2->show();
}
// The texts `collect` gathers from the technical-comments window shown in
// each of its roles (browsing, editing).
QStringList CommentsWindowTexts(const std::function<QStringList(QWidget *)> &collect)
{
    QStringList texts;
    for (int mode : {0, 1}) {
        TForm_ComenTec comments;
        comments.SetComenTecMode(mode);
        comments.show();
        QCoreApplication::processEvents();
        texts << collect(&comments);
    }
    return texts;
}
} // namespace

TEST(LanguageLeftovers, BuiltWindowsAndMessagesSpeakTheChosenLanguage)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    ShowMainWindow();
    MakeProtectedTeamSeason();

    for (int language : {kEnglish, kPortuguese}) {
        SCOPED_TRACE(language);
        Form2->LoadLanguage(language);
        const std::map<QString, int> spanishOnly = SpanishOnlyTexts(language);
        ASSERT_GT(spanishOnly.size(), 500u);

        // Start panel and the news.
        EXPECT_EQ(Leftovers(VisibleTexts(Form2), spanishOnly), QStringList());
        FormTransparent->ShowNews(QRect(Form2->Btn_Ayudanos->mapToGlobal(QPoint()), Form2->Btn_Ayudanos->size()));
        EXPECT_EQ(Leftovers(VisibleTexts(FormTransparent), spanishOnly), QStringList());
        FormTransparent->BitBtnAceptarNovedadesClick();

        // Sign-in, the protected team-season asking for its key, and its messages.
        {
            ScriptedMessages boxes;
            TFormSujetos *d = OpenTeamsDialog(1);
            ASSERT_TRUE(d->Edit_Password->isVisible());
            EXPECT_EQ(Leftovers(VisibleTexts(d), spanishOnly), QStringList());
            d->Edit_Password->setText("mala");
            d->BitBtnAceptarS->click();                 // wrong key
            d->Btn_MasUsuarioClick();
            d->Edit_Nuevo_UsuarioEquipo->setText("Templates");
            d->CreateUserProfile();                    // reserved name
            d->Edit_Nuevo_UsuarioEquipo->setText("..");
            d->CreateUserProfile();                    // hidden-folder name
            d->Edit_Nuevo_UsuarioEquipo->setText(QString(300, u'n'));
            d->CreateUserProfile();                    // too long
            d->BitBtnAyudaS->click();                  // no help: the not-available box
            EXPECT_GE(boxes.asked.size(), 5);
            EXPECT_EQ(Leftovers(MessageTexts(boxes), spanishOnly), QStringList());
            EXPECT_EQ(Leftovers(VisibleTexts(d), spanishOnly), QStringList());
            delete d;
        }

        // The own team's and the rivals' pages and the chooser.
        for (int mode : {2, 3}) {
            TFormSujetos *d = OpenTeamsDialog(mode);
            EXPECT_EQ(Leftovers(VisibleTexts(d), spanishOnly), QStringList()) << "chooser, mode " << mode;
            d->Panel_EPropio_Rivales->hide();
            EXPECT_EQ(Leftovers(VisibleTexts(d), spanishOnly), QStringList()) << "page of mode " << mode;
            delete d;
        }

        // The about box on each page and on its update panel.
        {
            TFormPerformance about(Form2);
            about.show();
            EXPECT_EQ(Leftovers(VisibleTexts(&about), spanishOnly), QStringList());
            about.Btn_AutoresClick();
            EXPECT_EQ(Leftovers(VisibleTexts(&about), spanishOnly), QStringList());
            about.Btn_HistorialActualizacionesClick();
            EXPECT_EQ(Leftovers(VisibleTexts(&about), spanishOnly), QStringList());
            EXPECT_NE(about.MemoHistorialVersiones->toPlainText(), about.Memo_Autores->toPlainText());
        }
    }
    Form2->LoadLanguage(kSpanish);
}

// The windows of an open team-season: the calendar, the match page, the own
// team's pages, the favourite editor, and the questions and warnings they ask.
TEST(LanguageLeftovers, TeamSeasonWindowsAndTheirQuestionsSpeakTheChosenLanguage)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    OpenSmallTeamSeason();
    Form2->ShowDesk();
    SeasonCalendarDesk *desk = Form2->SeasonCalendar();

    // What each step leaves on screen or asks; the dialog of the pages is
    // shown while it runs.
    const struct Step {
        const char *what;
        int mode;
        std::function<QStringList(TFormSujetos *)> run;
    } steps[] = {
        {"calendar header and its day question", -1,
         [desk](TFormSujetos *) {
             desk->SeasonOpened("01/08/2026", "30/06/2027", QString(), QString());
             QStringList texts(desk->Cells.Text.begin() + 2, desk->Cells.Text.begin() + 9);
             Form2->Panel_Titulo_Temp->setToolTip("12/09/2026");
             ScriptedMessages boxes(QMessageBox::Cancel);
             desk->Btn_BorrarCompeticClick();
             return texts << MessageTexts(boxes) << VisibleTexts(Form2);
         }},
        {"match page and its competition question", 0,
         [](TFormSujetos *d) {
             QStringList texts = VisibleTexts(d);
             ScriptedMessages boxes(QMessageBox::Cancel);
             d->Btn_MenosCompeticClick(); // nothing chosen
             d->TreeView_Competic->setCurrentItem(d->TreeView_Competic->topLevelItem(0));
             d->Btn_MenosCompeticClick();
             d->FCB_Equipo->setCurrentIndex(-1);
             d->BitBtnAceptarSClick(); // no competition
             return texts << MessageTexts(boxes);
         }},
        {"own team, its squad and the player question", 2,
         [](TFormSujetos *d) {
             d->Btn_EquipoPropioClick();
             QStringList texts = VisibleTexts(d);
             d->Btn_Menu_Plantilla2Click();
             texts << VisibleTexts(d) << ActionTexts(d);
             ScriptedMessages boxes(QMessageBox::Cancel);
             d->Btn_MenosPlantillaClick();
             return texts << MessageTexts(boxes);
         }},
        {"rivals and the rival question", 3,
         [](TFormSujetos *d) {
             d->Btn_EquiposRivalesClick();
             d->TreeView_Competic->setCurrentItem(d->TreeView_Competic->topLevelItem(0));
             ScriptedMessages boxes(QMessageBox::Cancel);
             d->Btn_MenosCompeticClick();
             return VisibleTexts(d) << MessageTexts(boxes);
         }},
        {"web favourite and a wrong address", 5,
         [](TFormSujetos *d) {
             d->PrepareFavourite(0, {}, {}, {});
             QStringList texts = VisibleTexts(d);
             d->Edit_URL->setText("ftp://liga.es");
             ScriptedMessages boxes;
             d->BitBtnAceptarSClick();
             return texts << MessageTexts(boxes);
         }},
        {"document favourite", 6,
         [](TFormSujetos *d) {
             d->PrepareFavourite(0, {}, {}, {});
             return VisibleTexts(d);
         }},
        {"technical comments, editing and inserting", -1,
         [](TFormSujetos *) {
             Program().CurrentUserName = "Analista";
             QDir().mkpath(Program().DataRoot + "Users/Analista");
             return CommentsWindowTexts([](QWidget *w) { return VisibleTexts(w) << ActionTexts(w); });
         }},
    };
    for (int language : {kEnglish, kPortuguese}) {
        Form2->LoadLanguage(language);
        const std::map<QString, int> spanishOnly = SpanishOnlyTexts(language);
        for (const Step &step : steps) {
            SCOPED_TRACE(std::string(step.what) + ", language " + std::to_string(language));
            std::unique_ptr<TFormSujetos> d;
            if (step.mode >= 0) {
                Program().SujetosMode = step.mode;
                d = std::make_unique<TFormSujetos>(Form2);
                d->show();
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(Leftovers(step.run(d.get()), spanishOnly).join(" | ").toStdString(), "");
        }
    }
    Form2->LoadLanguage(kSpanish);
    Form2->hide();
}

TEST(LanguageLeftovers, AboutPagesComeInEachLanguage)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    QStringList histories, authors, notices;
    for (int language : {kSpanish, kEnglish, kPortuguese}) {
        Form2->LoadLanguage(language);
        TFormPerformance about(Form2);
        histories << about.MemoHistorialVersiones->toPlainText();
        authors << about.Memo_Autores->toPlainText();
        notices << about.LabelAvisoLegal->text();
        EXPECT_FALSE(histories.last().isEmpty());
        EXPECT_FALSE(authors.last().isEmpty());
        // No update address set: the check is off, not failed.
        EXPECT_EQ(about.Btn_Actualizacion->text(), LangText[9521]);
    }
    EXPECT_TRUE(histories[0].startsWith("Versión 1.3.8"));
    EXPECT_TRUE(histories[1].startsWith("Version 1.3.8"));
    EXPECT_TRUE(histories[2].startsWith("Versão 1.3.8"));
    for (int i = 1; i < 3; ++i) {
        EXPECT_NE(histories[i], histories[0]);
        EXPECT_NE(authors[i], authors[0]);
        EXPECT_NE(notices[i], notices[0]);
    }
    // The history lists only what this build has.
    for (const QString &h : histories)
        for (const char *unbuilt : {"calendario", "calendar", "notas", "notes", "favorit"})
            EXPECT_FALSE(h.contains(QLatin1String(unbuilt), Qt::CaseInsensitive)) << unbuilt;
}

// The reports window is made once and kept: made in Spanish, it takes each
// language chosen later in every caption, hint, title and menu text, with the
// design panel wide or not and for either kind of report; back in Spanish
// nothing of the last language stays.
TEST(LanguageLeftovers, ReportWindowFollowsEveryLanguageSwitch)
{
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        ReportsFixture f;
        ASSERT_TRUE(f.app.ok);
        Form2->LoadLanguage(kSpanish);
        f.NewReport(kind, 2);
        f.w->show();
        f.w->Btn_Informe_Diapo2Click();
        for (bool wide : {false, true}) {
            SCOPED_TRACE(wide);
            if (wide)
                f.w->Btn_MaxVentanaClick();
            for (int language : {kEnglish, kPortuguese}) {
                Form2->LoadLanguage(language);
                EXPECT_EQ(Leftovers(EveryText(f.w), SpanishOnlyTexts(language)).join(" | ").toStdString(), "")
                    << "language " << language;
            }
            Form2->LoadLanguage(kSpanish);
            EXPECT_EQ(Leftovers(EveryText(f.w), TextsLeftFrom(kPortuguese, kSpanish)).join(" | ").toStdString(), "");
        }
        f.w->hide();
    }
}

// The names the program gives a new report's cover, sections, slides and text
// boxes are written in the language chosen when they are made.
TEST(LanguageLeftovers, ANewReportNamesItsPartsInTheChosenLanguage)
{
    for (int language : {kEnglish, kPortuguese}) {
        SCOPED_TRACE(language);
        ReportsFixture f;
        ASSERT_TRUE(f.app.ok);
        Form2->LoadLanguage(language);
        f.NewReport(2, 2);
        TForm_Informe1 *w = f.w;
        w->show();
        w->Btn_Informe_Diapo2Click();
        const auto slideTexts = [w] {
            QStringList texts;
            for (TGraphObject *o : w->SG_Diapositiva->Graph().Objects())
                texts << o->Text();
            return texts;
        };
        EXPECT_EQ(w->TV_Esquema->Items()->GetFirstNode()->Text(), LangText[8125]);
        EXPECT_EQ(w->HG_Diapos.Cell(dcTexto, 0), LangText[8125]);
        w->NuevaSeccion->trigger();
        ASSERT_TRUE(w->TV_Esquema->Selected());
        EXPECT_EQ(w->TV_Esquema->Selected()->Text(), LangText[8126]);
        EXPECT_TRUE(slideTexts().contains(LangText[8126]));
        w->NuevaDiapositiva->trigger();
        ASSERT_TRUE(w->TV_Esquema->Selected());
        EXPECT_EQ(w->TV_Esquema->Selected()->Text(), LangText[8127]);
        EXPECT_TRUE(slideTexts().contains(LangText[8127]));
        EXPECT_EQ(w->Btn_Font_Negrita->text(), LangText[8129]);
        w->hide();
        Form2->LoadLanguage(kSpanish);
    }
}

// The video's open-progress overlay (the players' own, below the language
// tables) takes its caption and button from the chosen language, an overlay
// already shown as well as a new one.
TEST(LanguageLeftovers, TheVideoOpenProgressSpeaksTheChosenLanguage)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    Form2->LoadLanguage(kSpanish);
    OpenProgressOverlay shown;
    for (int language : {kEnglish, kPortuguese, kSpanish}) {
        SCOPED_TRACE(language);
        Form2->LoadLanguage(language);
        OpenProgressOverlay made;
        for (OpenProgressOverlay *o : {&shown, &made}) {
            o->SetPercent(40);
            EXPECT_EQ(o->Text(), LangText[9840] + " 40 %");
            EXPECT_EQ(o->CancelButton()->text(), LangText[2002]);
        }
    }
    EXPECT_EQ(shown.Text(), QStringLiteral("Preparando el vídeo... 40 %"));
}

// The picture picker names its title and its file types in the chosen
// language, whichever was chosen before.
TEST(LanguageLeftovers, ThePicturePickerNamesItsFileTypesInTheChosenLanguage)
{
    TempProgramFolder home;
    Started started;
    ASSERT_TRUE(started.ok);
    const struct { int language; QStringList types; } cases[] = {
        {kEnglish, {"Image files", "JPEG image", "Bitmaps", "Icons", "Metafiles"}},
        {kPortuguese, {"Ficheiros de imagem", "Imagem JPEG", "Mapas de bits", "Ícones", "Metaficheiros"}},
        {kSpanish, {"Archivos de imagen", "Imagen JPEG", "Mapas de bits", "Iconos", "Metarchivos"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        Form2->LoadLanguage(c.language);
        const QStringList filters = QtNameFilters(OpenPictureDialogSuj()->Filter);
        QStringList types;
        for (const QString &f : filters)
            types << f.section(QStringLiteral(" ("), 0, 0);
        types.removeDuplicates();
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(filters.size(), 6) << "every picture, .jpg, .jpeg, bitmaps, icons, metafiles";
        EXPECT_EQ(OpenPictureDialogSuj()->Title, LangText[9659]);
    }
}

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
    OpenSmallTeamSeason();
    Program().CurrentUserName = "Analista";
    QDir().mkpath(Program().DataRoot + "Users/Analista");
    ResetUserOptions(Form_Datos->UserOptions_TXT, 1);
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
         [] { return CommentsWindowTexts(WalkTexts); }},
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
             splash.FormCreate();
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
