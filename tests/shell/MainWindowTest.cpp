// The main window offscreen: desk layout, module buttons, openers, theme and about box.
#include "EncipheredFixtures.h"
#include "TestSupport.h"
#include "analysis/Unit_Lumo.h"
#include "comments/UnitComenTec.h"
#include "options/UnitOptions.h"
#include "widgets/SharedPictures.h"
#include "reports/UnitInformes.h"
#include "shell/Calend.h"
#include "app/DeskLayout.h"
#include "formats/Colors.h"
#include "formats/DataFiles.h"
#include "app/LanguageTable.h"
#include "shell/Startup.h"
#include "shell/UnitPerform.h"
#include "setup/UnitConfig.h"
#include "teams/UnitSujetos.h"
#include "teams/UserOptions.h"
#include "widgets/Glyphs.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {
struct Desk {
    Desk()
    {
        ok = CreateLongLivedWindows();
        if (!ok)
            return;
        ShowMainWindow();
        Form2->resize(1600, 1000);
        QCoreApplication::processEvents();
    }
    ~Desk()
    {
        if (ok)
            FreeLongLivedWindows();
    }
    bool ok = false;
};

// Runs `open`; when a modal window shows, hands it to `look` and closes it.
// Returns whether a modal window showed.
bool whileModal(const std::function<void()> &open, const std::function<void(QWidget *)> &look = {})
{
    bool seen = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            closer.stop();
            seen = true;
            if (look)
                look(d);
            d->reject();
        }
    });
    closer.start(10);
    open();
    return seen;
}

// A profile is a folder under "Users" holding its options file, as a new
// profile's is: an enciphered empty text (an empty file is a damaged one).
void makeProfile(const QString &name)
{
    QDir().mkpath(Program().DataRoot + "Users/" + name);
    EXPECT_TRUE(WriteEnciphered(UserOptionsPath(Program().DataRoot, name), {}));
}
} // namespace

TEST(MainWindow, DeskLaidOutByItsRules)
{
    TempProgramFolder home;
    Desk desk;
    ASSERT_TRUE(desk.ok);
    Form2->ShowDesk();
    QCoreApplication::processEvents();
    const DeskGeometry d = ComputeDeskLayout(Form2->PanelEscritorio->size(), Form2->PanelTop->height(),
                                             Form2->Panel_Aplicaciones->width(), Program().PanelGap);
    EXPECT_EQ(Form2->Panel_Aplicaciones->geometry(), d.Menu);
    EXPECT_EQ(Form2->PanelCalendario->geometry(), d.Calendar);
    EXPECT_EQ(Form2->Panel_Notas->geometry(), d.Notes);
    EXPECT_EQ(Form2->Panel_Internet->geometry(), d.Favourites);
    EXPECT_FALSE(Form2->Panel_Inicio->isVisible());
    EXPECT_TRUE(Form2->Btn_Config_Form2->isVisible());
    EXPECT_LT(Form2->Btn_Ayudanos->x(), Form2->Btn_Config_Form2->x());
    EXPECT_EQ(RedrawLockOwner(), 0);

    // The menu: video-analysis just below the middle, the others 2 pixels apart.
    const int bh = Form2->Btn_Aplic_EditarLumo2->height();
    EXPECT_EQ(Form2->Btn_Aplic_Equipo2->y() + bh + 2, Form2->Btn_Aplic_EditarLumo2->y());
    EXPECT_EQ(Form2->Btn_Aplic_EditarLumo2->y() + bh + 2, Form2->Btn_Aplic_PlanJuego2->y());
    EXPECT_EQ(Form2->Panel_Aplicaciones->property("Tag").toInt(), 0);
    EXPECT_TRUE(Form2->Modo_Selecc->isVisible());

    // Start panel: the three buttons in a row, the update button under them.
    Form2->Panel_Inicio->show();
    QCoreApplication::processEvents();
    const QRect ini = Form2->BitBtnIni->geometry();
    EXPECT_EQ(ini.y(), Form2->Panel_Inicio->height() - ini.height() - 55);
    EXPECT_EQ(Form2->AcercaDe->geometry().right() + 1, ini.x() + 1);
    EXPECT_EQ(Form2->Btn_Config_INI->x(), ini.x() + ini.width() - 1);
    EXPECT_EQ(Form2->Btn_ActualizacionPpal->y(), ini.y() + ini.height() - 1);
    EXPECT_EQ(Form2->Btn_ActualizacionPpal->x(), Form2->AcercaDe->x());
    EXPECT_EQ(Form2->ImageESP2->y(), Form2->PanelTop->height() + 10);
}

// The desk draws the glyphs it shows; those of the windows not opened yet
// (the analysis window's, the report window's) wait until first read, and
// are then what they would have been.
TEST(MainWindow, TheDeskDrawsOnlyTheGlyphsItShows)
{
    TempProgramFolder home;
    Desk desk;
    ASSERT_TRUE(desk.ok);
    Form2->ShowDesk();
    EXPECT_FALSE(Pictures().ImageList_Btn75.IsPending(2)) << "the calendar's menu button";
    EXPECT_FALSE(ReportButtonGlyphs().IsPending(63)) << "the calendar's month button";
    for (int index : {0, 9, 10})
        EXPECT_TRUE(Pictures().ImageList_Btn75.IsPending(index)) << index;
    for (int index : {0, 20, 43, 54})
        EXPECT_TRUE(Pictures().ImageList_Btn22.IsPending(index)) << index;
    EXPECT_TRUE(ReportButtonGlyphs().IsPending(6));

    const QColor hover(0x00, 0x74, 0xAC), white(Qt::white), rest(0x5A, 0x5A, 0x5A);
    EXPECT_EQ(Pictures().ImageList_Btn75.Get(9).toImage(), Glyph(QStringLiteral("document-edit"), QSize(75, 75), hover).toImage());
    EXPECT_EQ(Pictures().ImageList_Btn22.Get(43).toImage(),
              Glyph(QStringLiteral("media-playback-start"), QSize(22, 22), white).toImage());
    EXPECT_EQ(ReportButtonGlyphs().Get(6).toImage(), Glyph(QStringLiteral("document-open"), QSize(22, 22), rest).toImage());
    EXPECT_EQ(Pictures().ImageList_Btn75.Count(), 11);
}

TEST(MainWindow, MenuButtonsShowTheirCaptionUnderThePointer)
{
    TempProgramFolder home;
    Desk desk;
    ASSERT_TRUE(desk.ok);
    Form2->ShowDesk();
    auto hover = [](QWidget *w, bool in) {
        QEvent e(in ? QEvent::Enter : QEvent::Leave);
        QApplication::sendEvent(w, &e);
    };
    QToolButton *lumo = Form2->Btn_Aplic_EditarLumo2;
    EXPECT_FALSE(lumo->property("CaptionShown").toBool());
    hover(lumo, true);
    EXPECT_TRUE(lumo->property("CaptionShown").toBool());
    EXPECT_EQ(lumo->text(), LangText[9000]);
    EXPECT_EQ(lumo->toolTip(), LangText[183]);
    EXPECT_EQ(lumo->icon().pixmap(75, 75).toImage(), Pictures().ImageList_Btn75.Get(3).toImage());
    hover(lumo, false);
    EXPECT_FALSE(lumo->property("CaptionShown").toBool());
    EXPECT_EQ(lumo->icon().pixmap(64, 64).toImage(), Pictures().ImageList_Btn64.Get(3).toImage());

    // The button of the module shown keeps its highlighted look.
    QToolButton *competic = Form2->Btn_Aplic_Competic2;
    hover(competic, true);
    hover(competic, false);
    EXPECT_TRUE(competic->property("CaptionShown").toBool());
    {
        ScriptedMessages boxes; // any box the reports browser shows is answered
        Form2->Btn_Aplic_PlanJuego2->click();
    }
    hover(competic, true);
    hover(competic, false);
    EXPECT_FALSE(competic->property("CaptionShown").toBool());
}

TEST(MainWindow, CustomCoverReplacesTheDefault)
{
    TempProgramFolder home;
    QImage cover(400, 300, QImage::Format_RGB32);
    cover.fill(Qt::darkGreen);
    ASSERT_TRUE(cover.save(home.File("Image.jpg"), "JPG"));
    Desk desk;
    ASSERT_TRUE(desk.ok);
    EXPECT_EQ(Form2->Image_Portada1->property("Tag").toInt(), 1);
    EXPECT_TRUE(Form2->Image_Portada2->isVisible());
    EXPECT_EQ(Form2->Image_Portada2->size(), QSize(400, 300));
    EXPECT_EQ(Form2->Image_Portada1->x() + Form2->Image_Portada1->width(), Form2->Panel_Inicio->width() - 15);
}

TEST(MainWindow, ModuleButtonsOpenTheirWindows)
{
    TempProgramFolder home;
    Desk desk;
    ASSERT_TRUE(desk.ok);
    Form2->ShowDesk();
    QCoreApplication::processEvents();

    // Reports browser and back to the calendar.
    {
        ScriptedMessages boxes;
        Form2->Btn_Aplic_PlanJuego2->click();
        EXPECT_EQ(Form2->Panel_Aplicaciones->property("Tag").toInt(), 3);
        EXPECT_TRUE(Form2->PanelInformes->isVisible());
        EXPECT_EQ(Form2->PanelInformes->geometry(), Form2->PanelCalendario->geometry());
        Form2->Btn_Aplic_Competic2->click();
        EXPECT_EQ(Form2->Panel_Aplicaciones->property("Tag").toInt(), 0);
        EXPECT_FALSE(Form2->PanelInformes->isVisible());
        EXPECT_EQ(Form2->BtnBuscarForm2->toolTip(), LangText[602]);
        EXPECT_TRUE(boxes.asked.isEmpty());
    }

    // Teams dialog on the own team; a second press while it is open does nothing.
    int mode = 0, dialogs = 0;
    QString accept;
    EXPECT_TRUE(whileModal([] { QTest::mouseClick(Form2->Btn_Aplic_Equipo2, Qt::LeftButton); },
                           [&](QWidget *d) {
                               mode = static_cast<TFormSujetos *>(d)->SujetosMode;
                               accept = d->findChild<QAbstractButton *>("BitBtnAceptarS")->text();
                               Form2->Btn_Aplic_Equipo2MouseUp(Qt::LeftButton, Qt::NoModifier);
                               dialogs = Form2->findChildren<TFormSujetos *>().size();
                           }));
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(accept, LangText[2002]);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Program().SujetosMode, -1);
    EXPECT_TRUE(Form2->findChildren<TFormSujetos *>().isEmpty()) << "the dialog is freed";
    // With a key held the release opens nothing.
    EXPECT_FALSE(whileModal([] { QTest::mouseClick(Form2->Btn_Aplic_Equipo2, Qt::LeftButton, Qt::ControlModifier); }));

    // Video-analysis set-up: the set-up window on its start menu, freed when it closes.
    QString header;
    EXPECT_TRUE(whileModal([] { QTest::mousePress(Form2->Btn_Aplic_EditarLumo2, Qt::LeftButton); },
                           [&](QWidget *d) {
                               EXPECT_TRUE(qobject_cast<TFormConfig *>(d));
                               EXPECT_TRUE(d->findChild<QWidget *>("PanelConfig_Menu")->isVisible());
                               header = d->findChild<QLabel *>("FlatPanelConfig_Actual")->text();
                           }));
    QTest::mouseRelease(Form2->Btn_Aplic_EditarLumo2, Qt::LeftButton);
    EXPECT_EQ(header, LangText[9000].toUpper());
    EXPECT_EQ(Form2->Panel_Aplicaciones->property("Tag").toInt(), 2);
    EXPECT_EQ(Program().ConfigMode, 0);
    EXPECT_TRUE(Form2->findChildren<TFormConfig *>().isEmpty()) << "the set-up window is freed";
    EXPECT_EQ(FormConfig, nullptr);

    // Configuration button on the desk: the options window (no profile yet).
    int pageWhileOpen = 0;
    EXPECT_TRUE(whileModal([] { Form2->Btn_Config_Form2->click(); },
                           [&](QWidget *d) {
                               EXPECT_TRUE(qobject_cast<TForm_Options *>(d));
                               pageWhileOpen = Program().OptionsPage;
                           }));
    EXPECT_EQ(pageWhileOpen, -1);
    EXPECT_EQ(Program().OptionsPage, 0);
}

TEST(MainWindow, OptionsAndCommentsOpenersFollowTheProfiles)
{
    TempProgramFolder home;
    Desk desk;
    ASSERT_TRUE(desk.ok);
    Form2->ShowDesk();

    // No profile: the options window, OptionsPage -1 while open, the page afterwards.
    int page = 0;
    EXPECT_TRUE(whileModal([] { Form2->OpenOptionsPage(5, 0); }, [&](QWidget *) { page = Program().OptionsPage; }));
    EXPECT_EQ(page, -1);
    EXPECT_EQ(Program().OptionsPage, 5);

    // Profiles but nobody active: the teams dialog chooses one.
    makeProfile("Analista");
    QDir().mkpath(Program().DataRoot + "Users/Tmp_REC");
    int mode = 0;
    EXPECT_TRUE(whileModal([] { Form2->OpenOptionsPage(3, 0); },
                           [&](QWidget *d) { mode = static_cast<TFormSujetos *>(d)->SujetosMode; }));
    EXPECT_EQ(mode, 8);
    EXPECT_TRUE(whileModal([] { Form2->OpenTechCommentsEditor(1, nullptr, nullptr); },
                           [&](QWidget *d) { mode = static_cast<TFormSujetos *>(d)->SujetosMode; }));
    EXPECT_EQ(mode, 9);

    // A user signed in: the options on the asked page, under the window lock.
    Program().CurrentUserName = "Analista";
    int optionsMode = 0, lockOwner = 0;
    EXPECT_TRUE(whileModal([] { Form2->OpenOptionsPage(4, 0); },
                           [&](QWidget *d) {
                               optionsMode = static_cast<TForm_Options *>(d)->OptionsMode();
                               lockOwner = RedrawLockOwner();
                           }));
    EXPECT_EQ(optionsMode, 4);
    EXPECT_EQ(lockOwner, 72);
    EXPECT_EQ(RedrawLockOwner(), 0);
    EXPECT_TRUE(Form2->updatesEnabled());

    // The comments window in the asked mode with the asked targets, freed afterwards.
    QPlainTextEdit memo;
    memo.setPlainText("Buen repliegue.");
    int commentsMode = -1;
    QString title, textToInsert;
    EXPECT_TRUE(whileModal([&] { Form2->OpenTechCommentsEditor(1, &memo, nullptr); },
                           [&](QWidget *d) {
                               auto *comments = qobject_cast<TForm_ComenTec *>(d);
                               ASSERT_TRUE(comments);
                               commentsMode = comments->ComenTecMode;
                               title = comments->PanelPpal_ComenTec->text();
                               textToInsert = comments->Memo_ComentariosTecnicos->toPlainText();
                           }));
    EXPECT_EQ(commentsMode, 1);
    EXPECT_EQ(title, LangText[9698]);
    EXPECT_EQ(textToInsert, "Buen repliegue.");
    EXPECT_TRUE(Form2->findChildren<TForm_ComenTec *>().isEmpty());
    EXPECT_TRUE(whileModal([] { Form2->OpenTechCommentsEditor(0, nullptr, nullptr); },
                           [&](QWidget *d) { title = static_cast<TForm_ComenTec *>(d)->PanelPpal_ComenTec->text(); }));
    EXPECT_EQ(title, LangText[9697]);
}

TEST(MainWindow, TeamColoursThemeTheWindow)
{
    TempProgramFolder home;
    Desk desk;
    ASSERT_TRUE(desk.ok);
    Form2->ShowDesk();
    Form2->ApplyTeamColors(QColor(200, 0, 0), QColor(Qt::white), QColor(0, 0, 160));
    EXPECT_EQ(Form2->PanelTop->palette().color(QPalette::Window), QColor(200, 0, 0));
    EXPECT_EQ(Program().AccentColor, QColor(0, 0, 160));
    EXPECT_TRUE(Form2->LabelTitulo01->styleSheet().contains("#ffffff"));
    EXPECT_TRUE(Form2->Label_EQUIPO2->styleSheet().contains("#ffffff")) << "the team's name, white on a dark bar";
    Form2->ApplyTeamColors(QColor(Qt::white), QColor(Qt::black), QColor(192, 192, 192));
    EXPECT_EQ(Form2->PanelTop->palette().color(QPalette::Window), DefaultTopBarColor());
    EXPECT_EQ(Program().AccentColor, DefaultThemeAccent());
    ASSERT_TRUE(IsLightColor(DefaultTopBarColor()));
    EXPECT_TRUE(Form2->Label_EQUIPO2->styleSheet().contains("#000000")) << "black on the light default bar";
}

// The analysis window's settings button opens the user options on the
// analysis editing page, as the reports window's opens the report page; the
// window's shortcuts and autosave wait meanwhile.
TEST(MainWindow, TheAnalysisWindowsSettingsButtonOpensTheAnalysisOptions)
{
    TempProgramFolder home;
    Desk desk;
    ASSERT_TRUE(desk.ok);
    Form2->ShowDesk();
    makeProfile("Analista");
    Program().CurrentUserName = "Analista";
    TForm_Lumo *lumo = Form_Lumo;
    QToolButton *settings = lumo->Btn_Config_FormLumo;
    EXPECT_EQ(settings->toolTip(), LangText[166]);
    int page = -2, modal = 0;
    bool editingPage = false;
    EXPECT_TRUE(whileModal([&] { settings->click(); },
                           [&](QWidget *d) {
                               ASSERT_TRUE(qobject_cast<TForm_Options *>(d));
                               page = Program().OptionsPage;
                               editingPage = d->findChild<QWidget *>("Panel_Op_Edicion")->isVisible();
                               modal = lumo->ModalBoxOpen;
                           }));
    EXPECT_EQ(page, 1);
    EXPECT_TRUE(editingPage);
    EXPECT_EQ(modal, 1);
    EXPECT_EQ(lumo->ModalBoxOpen, 0);
}

TEST(MainWindow, AboutBoxRatesThisMachine)
{
    TempProgramFolder home;
    Desk desk;
    ASSERT_TRUE(desk.ok);
    // From the start panel both the about button and the configuration button open it.
    EXPECT_TRUE(whileModal([] { Form2->AcercaDe->click(); }, [](QWidget *d) { EXPECT_TRUE(qobject_cast<TFormPerformance *>(d)); }));
    EXPECT_TRUE(whileModal([] { Form2->Btn_Config_Form2Click(); },
                           [](QWidget *d) { EXPECT_TRUE(qobject_cast<TFormPerformance *>(d)); }));

    TFormPerformance about(Form2);
    EXPECT_EQ(about.LabelTitulo2->text(), QString("Lumora"));
    EXPECT_EQ(about.LabelVersion2->text(), QString("v.1.3.8.10  "));
    EXPECT_FALSE(about.Btn_Actualizacion->isEnabled()) << "no update address set";
    EXPECT_EQ(about.Btn_Actualizacion->text(), LangText[9521]) << "the check is off, not failed";
    EXPECT_FALSE(about.MemoHistorialVersiones->toPlainText().isEmpty());
    about.Btn_Rendim->click();
    const PerformanceReport &r = about.LastReport();
    for (double s : r.Scores) {
        EXPECT_GE(s, 0);
        EXPECT_LE(s, 10);
    }
    EXPECT_TRUE(r.Texts[4].endsWith("bits)"));
    const QPixmap picture = about.Img_Perform->pixmap();
    EXPECT_LE(picture.width(), about.ScrollBox_Rendim->width());
    EXPECT_GT(picture.height(), 100);
    EXPECT_TRUE(about.ScrollBox_Rendim->isVisibleTo(&about));
    EXPECT_FALSE(about.PanelRendim->isVisibleTo(&about));
}

TEST(MainWindow, UnbuiltStartButtonsSayTheyAreNotAvailable)
{
    TempProgramFolder home;
    Started s;
    ASSERT_TRUE(s.ok);
    ShowMainWindow();
    EXPECT_TRUE(Form2->Btn_Ayudanos->isVisible()) << "the news panel points at it";
    ScriptedMessages boxes;
    Form2->Btn_Ayudanos->click(); // no feedback page set up
    Form2->Btn_Config_INI->click();
    ASSERT_EQ(boxes.asked.size(), 2);
    for (const MessageRecord &box : boxes.asked) {
        EXPECT_EQ(box.text, LangText[1210]);
        EXPECT_EQ(box.title, LangText[1014]);
    }
}

// The pointer over every control of the main window and of the windows it
// opens, then each going: their filters never take an Enter, a hover or a
// Leave for a mouse event, and nothing of a window being destroyed is
// reached by its helpers or its controls going after it. A filter reading a
// half-destroyed window shows only in the sanitizer build; that no control
// is still connected to its window when the controls go shows in any build.
TEST(MainWindow, WindowsTakeThePointerOverEveryControlAndGoCleanly)
{
    TempProgramFolder home;
    Desk desk;
    ASSERT_TRUE(desk.ok);
    ScriptedMessages boxes;
    PassPointerOver(Form2);
    const struct {
        const char *what;
        std::function<QWidget *()> open;
    } windows[] = {
        {"options", [] { return new TForm_Options(Form2); }},
        {"comments", [] { return new TForm_ComenTec(Form2); }},
        {"teams", [] { return new TFormSujetos(Form2); }},
    };
    for (const auto &window : windows) {
        SCOPED_TRACE(window.what);
        QPointer<QWidget> w = window.open();
        ASSERT_TRUE(w);
        w->show();
        QCoreApplication::processEvents();
        PassPointerOver(w);
        // When the first control goes, the window's own destructor has run:
        // every control still there has been cut from the window.
        QList<QPointer<QObject>> parts;
        for (QObject *part : w->findChildren<QObject *>())
            parts << part;
        QStringList stillConnected;
        bool looked = false;
        QObject::connect(w->children().constFirst(), &QObject::destroyed, [&, window = w.data()] {
            if (std::exchange(looked, true))
                return;
            for (const QPointer<QObject> &part : parts)
                if (part && QObject::disconnect(part, nullptr, window, nullptr))
                    stillConnected << part->objectName() + " (" + part->metaObject()->className() + ")";
        });
        delete w.data();
        EXPECT_TRUE(looked);
        EXPECT_TRUE(stillConnected.isEmpty()) << stillConnected.join(", ").toStdString();
    }
    // The main window goes last, with its desks.
    PassPointerOver(Form2);
}
