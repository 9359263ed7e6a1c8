#include "TestSupport.h"
#include "platform/DimmedDialog.h"
#include "analysis/Unit_Lumo.h"
#include "platform/Cp1252.h"
#include "shell/Calend.h"
#include "app/LanguageTable.h"
#include "app/SettingsFile.h"
#include "shell/Startup.h"
#include "shell/Unit1Splash.h"
#include "shell/UnitTransparent.h"
#include "widgets/PictureControls.h"
#include "widgets/SharedPictures.h"
#include "teams/UnitSujetos.h"
#include "teams/Unit_DATOS.h"
#include "teams/UserOptions.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

namespace {
QStringList logMessages(const TempProgramFolder &home)
{
    QStringList out;
    for (const QString &l : SplitLines(FromCp1252(ReadAll(home.File("Lumora.log")))))
        out << l.section(QStringLiteral("] "), 2);
    return out;
}
} // namespace

TEST(Startup, CreatesMissingDataFoldersAndWritesTheStartMarker)
{
    TempProgramFolder home;
    QDir().mkpath(home.File("DATA/Teams/Mine [2026]"));
    QFile keep(home.File("DATA/Teams/Mine [2026]/keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("kept");
    keep.close();
    // What saves killed half way left, in the program folder and deep in
    // the data folder, and a file of the user's named like them.
    const QString left = ".lumora-save-00000000000000ff.tmp";
    for (const QString &file : {home.File(left), home.File("DATA/Teams/Mine [2026]/" + left),
                                home.File("DATA/Teams/Mine [2026]/.lumora-notes")}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("a whole copy");
    }

    Started s;
    ASSERT_TRUE(s.ok);
    for (const char *sub : {"DATA", "DATA/Teams", "DATA/Users", "DATA/Users/Var", "DATA/Users/TechComments",
                            "DATA/Users/Templates"})
        EXPECT_TRUE(QFileInfo(home.File(sub)).isDir()) << sub;
    EXPECT_EQ(ReadAll(home.File("DATA/Teams/Mine [2026]/keep.txt")), "kept");
    EXPECT_FALSE(QFileInfo::exists(home.File(left)));
    EXPECT_FALSE(QFileInfo::exists(home.File("DATA/Teams/Mine [2026]/" + left)));
    EXPECT_EQ(ReadAll(home.File("DATA/Teams/Mine [2026]/.lumora-notes")), "a whole copy");
    EXPECT_EQ(Program().DataRoot, home.File("DATA/"));
    EXPECT_EQ(Program().SportCode, 13u);
    EXPECT_EQ(Pictures().ImageList_TeclasRapidas.Count(), 501);
    EXPECT_EQ(Form2->LabelVersionPpal->text(), QStringLiteral("  v.1.3.8.10  "));
    // The start line is written in the background.
    ASSERT_EVENTUALLY_EQ(logMessages(home), QStringList{QStringLiteral("\\/")}, 5000);
    EXPECT_FALSE(QFileInfo::exists(home.File("Lumo_Actual.ver"))) << "start-up alone writes no settings file";
}

TEST(Startup, LanguageFromTheSettingsFile)
{
    const struct { const char *line4; int language; } cases[] = {
        {"2", kEnglish}, {"3", kPortuguese}, {"", kSpanish}, {"0", kSpanish}, {"-4", kSpanish}, {"x", kSpanish},
        {"9", kSpanish}};
    for (const auto &c : cases) {
        TempProgramFolder home;
        QFile f(home.File("Lumo_Actual.ver"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("a\r\nb\r\nc\r\nd\r\n") + c.line4 + "\r\n");
        f.close();
        Started s;
        ASSERT_TRUE(s.ok);
        EXPECT_EQ(Program().LanguageIndex, c.language) << "line 4 = " << c.line4;
    }
}

// A fresh start in Spanish draws the program's picture once: the splash, the
// start panel's cover and the window logos share it; another language's
// tagline draws it anew.
TEST(Startup, SpanishStartDrawsTheSplashPictureOnce)
{
    TempProgramFolder home;
    QFile f(home.File("Lumo_Actual.ver"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a\r\nb\r\nc\r\nd\r\n1\r\n");
    f.close();
    LangText[9703] = QString(); // no table loaded yet, as in a new process
    Started s;
    ASSERT_TRUE(s.ok);
    ASSERT_EQ(Program().LanguageIndex, kSpanish);
    const qint64 drawn = FormSplash->Image_Lumo_Splash->pixmap().cacheKey();
    EXPECT_EQ(FormSplash->Picture().cacheKey(), drawn);
    EXPECT_EQ(Form2->Image_Portada2->pixmap().cacheKey(), drawn);
    // The start panel's cover shows the picture dimmed, as one fill over it
    // would, and holds no dimmed copy of it: the veil is laid on as it paints.
    ShowMainWindow();
    QPixmap dimmed = FormSplash->Picture();
    {
        QPainter p(&dimmed);
        p.fillRect(dimmed.rect(), QColor(3, 22, 47, 110));
    }
    EXPECT_EQ(Form2->Image_Portada1->pixmap().cacheKey(), drawn);
    EXPECT_EQ(Form2->Image_Portada1->grab().toImage().convertToFormat(QImage::Format_RGB32),
              dimmed.toImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(PictureAsShown(Form2->Image_Portada1), dimmed.toImage());
    // Hidden once the main window is up, the splash keeps no window buffer;
    // its picture stays.
    FormSplash->show();
    FormSplash->hide();
    ASSERT_EVENTUALLY(!FormSplash->testAttribute(Qt::WA_WState_Created), 5000);
    EXPECT_EQ(FormSplash->Picture().cacheKey(), drawn);

    Form2->LoadLanguage(kEnglish);
    EXPECT_NE(FormSplash->Picture().cacheKey(), drawn);
    EXPECT_EQ(SplashTagline(), QStringLiteral("Football video analysis"));
    EXPECT_EQ(FormSplash->Picture().toImage(), DrawSplashPicture(QSize(560, 320)).toImage())
        << "the new tagline on the artwork alone";
}

// The splash is up before the main window takes its language: from its
// first picture on it words its tagline in the language the settings file
// names, in Spanish without one.
TEST(Startup, TheSplashWordsItsTaglineInTheLanguageOfTheSettingsFile)
{
    const struct {
        const char *line4;
        int language;
    } cases[] = {{"2", kEnglish}, {"3", kPortuguese}, {"1", kSpanish}, {"x", kSpanish}};
    for (const auto &c : cases) {
        TempProgramFolder home;
        QFile f(home.File("Lumo_Actual.ver"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("a\r\nb\r\nc\r\nd\r\n") + c.line4 + "\r\n");
        f.close();
        LangText[9703] = QString(); // no table loaded yet, as in a new process
        Started s;
        ASSERT_TRUE(s.ok);
        ASSERT_EQ(Program().LanguageIndex, c.language);
        EXPECT_EQ(FormSplash->Image_Lumo_Splash->pixmap().toImage(), DrawSplashPicture(QSize(560, 320)).toImage())
            << "line 4 = " << c.line4 << ": the splash words its tagline as " << SplashTagline().toStdString();
    }
}

// The start panel does not come back once the desk replaces it: its
// pictures are given back, and the cover a clip takes from it is made anew
// as it showed, in the language chosen since.
TEST(Startup, TheDeskGivesBackTheStartPanelsPictures)
{
    TempProgramFolder home;
    Started s;
    ASSERT_TRUE(s.ok);
    ShowMainWindow();
    const QImage cover = Form2->StartCoverPicture();
    ASSERT_FALSE(cover.isNull());
    Form2->ShowDesk();
    EXPECT_TRUE(Form2->Image_Portada1->pixmap().isNull());
    EXPECT_TRUE(Form2->Image_Portada2->pixmap().isNull());
    EXPECT_TRUE(FormSplash->Image_Lumo_Splash->pixmap().isNull());
    EXPECT_EQ(Form2->StartCoverPicture(), cover);
    EXPECT_EQ(Form_Datos->ProductLogo().toImage(),
              DrawSplashPicture(QSize(560, 320)).scaledToWidth(220, Qt::SmoothTransformation).toImage());

    Form2->LoadLanguage(Program().LanguageIndex == kPortuguese ? kSpanish : kPortuguese);
    EXPECT_TRUE(Form2->Image_Portada1->pixmap().isNull()) << "not laid out again";
    EXPECT_TRUE(FormSplash->Image_Lumo_Splash->pixmap().isNull());
    EXPECT_NE(Form2->StartCoverPicture(), cover) << "the tagline in the new language";
    EXPECT_EQ(Form2->StartCoverPicture(), VeiledPicture(DrawSplashPicture(QSize(560, 320)).toImage()));
}

// The module menu lies behind the start panel until the desk shows: its
// buttons then show their glyphs as the glyph lists draw them, the module
// shown (the calendar) in its larger look.
TEST(Startup, TheDeskMenuShowsItsGlyphsOnceTheDeskIsMade)
{
    TempProgramFolder home;
    Started s;
    ASSERT_TRUE(s.ok);
    ShowMainWindow();
    Form2->ShowDesk();
    const struct {
        QToolButton *button;
        const ImageList &list;
        int glyph;
    } menu[] = {{Form2->Btn_Aplic_Equipo2, Pictures().ImageList_Btn64, 0},
                {Form2->Btn_Aplic_Competic2, Pictures().ImageList_Btn75, 2},
                {Form2->Btn_Aplic_EditarLumo2, Pictures().ImageList_Btn64, 3},
                {Form2->Btn_Aplic_PlanJuego2, Pictures().ImageList_Btn64, 4}};
    for (const auto &m : menu) {
        ASSERT_FALSE(m.button->icon().isNull()) << qPrintable(m.button->objectName());
        const QSize size = m.list.Size();
        EXPECT_EQ(m.button->icon().pixmap(size).toImage(), m.list.Get(m.glyph).toImage())
            << qPrintable(m.button->objectName());
    }
}

// The product logo of the loading panels is scaled from the program's
// picture when a window first asks for it, not at start.
TEST(Startup, ProductLogoIsMadeWhenFirstAskedFor)
{
    TempProgramFolder home;
    Started s;
    ASSERT_TRUE(s.ok);
    EXPECT_TRUE(Form_Datos->ImageLumo_p->pixmap().isNull());
    const QPixmap logo = Form_Datos->ProductLogo();
    EXPECT_EQ(logo.width(), 220);
    EXPECT_EQ(logo.toImage(), FormSplash->Picture().scaledToWidth(220, Qt::SmoothTransformation).toImage());
    EXPECT_EQ(Form_Datos->ImageLumo_p->pixmap().cacheKey(), logo.cacheKey());
}

// The start panel reads its pictures without loading the installed picture
// plugins (JPEG, GIF, SVG...), and draws them without Qt's painting threads:
// none of either is in the process once it stands. Runs in a child, whose
// process has loaded and started nothing before.
TEST(Startup, StartPanelLoadsNoPicturePluginAndStartsNoPaintingThread)
{
    QString output;
    EXPECT_TRUE(RunChild(QStringLiteral("DISABLED_StartupChild.StartPanel"), ChildEnvironment(QStringLiteral("offscreen")),
                         &output))
        << qPrintable(output);
}

TEST(DISABLED_StartupChild, StartPanel)
{
    TempProgramFolder home;
    Started s;
    ASSERT_TRUE(s.ok);
    ShowMainWindow();
    ASSERT_FALSE(Form2->ImageESP1->pixmap().isNull());
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_FALSE(maps.readAll().contains("/imageformats/"));
    auto noPaintingThread = [](const char *when) {
        QCoreApplication::processEvents();
        for (const QFileInfo &task :
             QDir(QStringLiteral("/proc/self/task")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile name(task.filePath() + QStringLiteral("/comm"));
            ASSERT_TRUE(name.open(QIODevice::ReadOnly));
            EXPECT_FALSE(name.readAll().startsWith("Thread (pooled)")) << "a painting thread: " << when;
        }
    };
    noPaintingThread("the start panel");
    // Nor does the dimming overlay a dialog lays over the whole screen.
    DimmedDialog box(Form2);
    box.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(FormTransparent->isVisible());
    EXPECT_FALSE(FormTransparent->grab().isNull());
    noPaintingThread("the dimming overlay");
}

// The message speaks the language of the settings file; the log line stays
// as it is in every language.
TEST(Startup, UncreatableDataFolderEndsCleanlyWithAMessage)
{
    const struct { const char *line4; const char *spanishLeft; } cases[] = {
        {nullptr, nullptr}, {"2", "Compruebe los permisos"}, {"3", "Compruebe los permisos"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line4 ? c.line4 : "no settings file");
        TempProgramFolder home;
        if (c.line4) {
            QFile f(home.File("Lumo_Actual.ver"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("a\r\nb\r\nc\r\nd\r\n") + c.line4 + "\r\n");
        }
        QFile blocker(home.File("DATA"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        ScriptedMessages boxes;
        EXPECT_FALSE(CreateLongLivedWindows());
        EXPECT_EQ(Form2, nullptr);
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].icon, MsgIcon::Error);
        EXPECT_EQ(boxes.asked[0].text, LangText[8816] + "\n" + QDir::toNativeSeparators(home.File("DATA/")) + "\n\n"
                                           + LangText[8817]);
        EXPECT_EQ(boxes.asked[0].title, LangText[1006]);
        if (c.spanishLeft)
            EXPECT_FALSE(boxes.asked[0].text.contains(QLatin1String(c.spanishLeft)));
        const QStringList log = logMessages(home);
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].startsWith("Exception: OFDT1101"));
        EXPECT_FALSE(log.contains(QStringLiteral("\\/")));
    }
}

// A program folder whose path holds a character the data files' code page
// does not hold (a home folder "/home/łukasz"): every data file names paths
// under it, so nothing could be saved there. The start is refused with the
// reason in a box that names the character, not only in the log.
TEST(Startup, AProgramFolderTheDataFilesCannotNameIsRefusedWithItsReason)
{
    for (const QString &name : {QStringLiteral("łukasz"), QStringLiteral("Jornada ⚽")}) {
        SCOPED_TRACE(name.toStdString());
        TempProgramFolder outer;
        const QString folder = outer.Path() + name;
        ASSERT_TRUE(QDir().mkpath(folder));
        const QByteArray old = qgetenv("LUMORA_HOME");
        qputenv("LUMORA_HOME", folder.toUtf8());
        ScriptedMessages boxes;
        const bool created = CreateLongLivedWindows();
        qputenv("LUMORA_HOME", old);
        EXPECT_FALSE(created);
        EXPECT_EQ(Form2, nullptr);
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].icon, MsgIcon::Error);
        EXPECT_EQ(boxes.asked[0].text,
                  LangText[9881].arg(QDir::toNativeSeparators(folder + u'/'), NamedCharacters(CharactersOutsideCp1252(name))));
        EXPECT_TRUE(boxes.asked[0].text.contains(CharactersOutsideCp1252(name).constFirst()));
        EXPECT_FALSE(QFileInfo::exists(folder + "/DATA")) << "no data folder is made there";
    }
}

TEST(Startup, ExitCancelWritesNothingAndOkWritesTheEndMarker)
{
    TempProgramFolder home;
    Started s;
    ASSERT_TRUE(s.ok);
    Form_Lumo->Timer_Scroll->start();
    {
        ScriptedMessages boxes(QMessageBox::Cancel);
        Form2->BtnFormMaxClick();
        ASSERT_EQ(boxes.asked.size(), 1);
        EXPECT_EQ(boxes.asked[0].title, LangText[1000]);
        EXPECT_EQ(boxes.asked[0].text, LangText[1001] + " Lumora.");
        EXPECT_EQ(boxes.asked[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    }
    EXPECT_FALSE(Form2->ExitConfirmed());
    EXPECT_TRUE(Form_Lumo->Timer_Scroll->isActive()) << "Cancel leaves the program as it was";
    ASSERT_EVENTUALLY_EQ(logMessages(home), QStringList{QStringLiteral("\\/")}, 5000);
    {
        ScriptedMessages boxes(QMessageBox::Ok);
        Form2->BtnFormMaxClick();
    }
    EXPECT_TRUE(Form2->ExitConfirmed());
    EXPECT_FALSE(Form_Lumo->Timer_Scroll->isActive());
    EXPECT_EQ(logMessages(home), (QStringList{QStringLiteral("\\/"), QStringLiteral("/\\")}));
}

TEST(Startup, StartButtonShowsTheNewsOnceThenOpensSignIn)
{
    TempProgramFolder home;
    Started s;
    ASSERT_TRUE(s.ok);
    ShowMainWindow();

    Form2->BitBtnIniClick();
    EXPECT_TRUE(FormTransparent->isVisible());
    EXPECT_TRUE(FormTransparent->Panel_InfoNovedades->isVisible());
    EXPECT_FALSE(QFileInfo::exists(home.File("Lumo_Actual.ver")));

    FormTransparent->BitBtnAceptarNovedades->click();
    EXPECT_FALSE(FormTransparent->isVisible());
    SettingsFile saved;
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.Text(SettingsFile::NewsLine), QStringLiteral("1"));

    Form_Lumo->ModalBoxOpen = 1;
    bool dialogSeen = false;
    int modeSeen = -1;
    QTimer::singleShot(0, [&] {
        if (auto *d = qobject_cast<TFormSujetos *>(QApplication::activeModalWidget())) {
            dialogSeen = true;
            modeSeen = d->SujetosMode;
            d->reject();
        }
    });
    Form2->BitBtnIniClick();
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(modeSeen, 1);
    EXPECT_EQ(Form_Lumo->ModalBoxOpen, 0);
    EXPECT_TRUE(Form2->findChildren<TFormSujetos *>().isEmpty()) << "the dialog is freed";
    ASSERT_TRUE(saved.Load());
    EXPECT_EQ(saved.Number(SettingsFile::LanguageLine), Program().LanguageIndex);
    EXPECT_EQ(saved.Count(), 21);
}

// Nothing the start panel shows needs the table store: it is made once the
// shown start panel has been painted, or at once when the start button needs
// it sooner, and its create handler runs either way.
TEST(Startup, TheTableStoreIsMadeOnceTheStartPanelShowsOrWhenTheStartButtonNeedsIt)
{
    {
        TempProgramFolder home;
        ASSERT_TRUE(CreateStartWindows());
        EXPECT_EQ(Form_Datos, nullptr);
        ShowMainWindow();
        MakeTableStoreOnceShown();
        ASSERT_EVENTUALLY(Form_Datos != nullptr, 5000);
        EXPECT_EQ(Form_Datos->UserOptions_TXT.value(UserOptionLine::CreatedMark), QStringLiteral("kk"));
        FreeLongLivedWindows();
    }
    TempProgramFolder home;
    ASSERT_TRUE(CreateStartWindows());
    Form2->BitBtnIniClick();
    FormTransparent->BitBtnAceptarNovedades->click();
    EXPECT_EQ(Form_Datos, nullptr) << "the news needs no table store";
    bool dialogSeen = false, storeMade = false;
    QTimer::singleShot(0, [&] {
        if (auto *d = qobject_cast<TFormSujetos *>(QApplication::activeModalWidget())) {
            dialogSeen = true;
            storeMade = Form_Datos && Form_Datos->UserOptions_TXT.value(UserOptionLine::CreatedMark) == QStringLiteral("kk");
            d->reject();
        }
    });
    Form2->BitBtnIniClick();
    EXPECT_TRUE(dialogSeen);
    EXPECT_TRUE(storeMade);
    FreeLongLivedWindows();
}

TEST(Startup, OverlayStaysUntilTheLastDialogCloses)
{
    TempProgramFolder home;
    Started s;
    ASSERT_TRUE(s.ok);
    ShowMainWindow();
    Form_Lumo->ModalBoxOpen = 1;
    bool overlayWhileOuterOpen = false;
    bool modalFlagWhileOuterOpen = false;
    // The overlay belongs to the dialog's owner, as the dialog does, so that
    // a window manager raising the owner with the dialog keeps it under the
    // overlay.
    const QWindow *overlayOwner = nullptr, *overlayOwnerForInner = nullptr;
    DimmedDialog outer(Form2);
    QTimer::singleShot(0, &outer, [&] {
        overlayOwner = FormTransparent->windowHandle() ? FormTransparent->windowHandle()->transientParent() : nullptr;
        {
            DimmedDialog inner(&outer);
            QTimer::singleShot(0, &inner, [&] {
                overlayOwnerForInner = FormTransparent->windowHandle()->transientParent();
                inner.reject();
            });
            inner.exec();
        }
        overlayWhileOuterOpen = FormTransparent->isVisible();
        modalFlagWhileOuterOpen = Form_Lumo->ModalBoxOpen == 1;
        outer.reject();
    });
    outer.exec();
    EXPECT_EQ(overlayOwner, Form2->windowHandle());
    EXPECT_EQ(overlayOwnerForInner, outer.windowHandle());
    EXPECT_TRUE(overlayWhileOuterOpen) << "closing the inner dialog left the outer one dimmed";
    EXPECT_TRUE(modalFlagWhileOuterOpen);
    EXPECT_FALSE(FormTransparent->isVisible());
    EXPECT_EQ(Form_Lumo->ModalBoxOpen, 0) << "hiding the overlay clears the flag";
    // Hidden, it keeps no screen-sized window buffer; shown again, it has one.
    ASSERT_EVENTUALLY(!FormTransparent->testAttribute(Qt::WA_WState_Created), 5000);
    FormTransparent->ShowMaximised();
    EXPECT_TRUE(FormTransparent->isVisible());
    EXPECT_TRUE(FormTransparent->testAttribute(Qt::WA_WState_Created));
    FormTransparent->hide();
}

// The overlay shows what lies under it each time it comes up: the main
// window as it is now (painted on the screen or not yet, changed while the
// overlay was up; as it showed while its drawing is held still), and a
// dialog opened below the one it now dims for.
TEST(Startup, OverlayShowsWhatLiesUnderItWhenItComesUp)
{
    TempProgramFolder home;
    Started s;
    ASSERT_TRUE(s.ok);
    ShowMainWindow();
    auto *patch = new QFrame(Form2);
    patch->setGeometry(10, 10, 40, 40);
    patch->show();
    patch->raise();
    const auto paint = [](QWidget *w, const char *colour) {
        w->setStyleSheet(QStringLiteral("%1{background:%2;}").arg(w->metaObject()->className(), colour));
    };
    const auto shownAt = [](const QWidget *w) {
        const QPoint at = w->mapToGlobal(w->rect().center()) - FormTransparent->geometry().topLeft();
        return FormTransparent->Picture().toImage().pixelColor(at).name();
    };
    paint(patch, "#ff0000");
    DimmedDialog outer(Form2), inner(Form2);
    outer.setGeometry(Form2->geometry().center().x(), Form2->geometry().center().y(), 120, 80);
    auto *blue = new QFrame(&outer);
    blue->setGeometry(0, 0, 120, 80);
    paint(blue, "#0000ff");
    outer.show(); // before the main window painted its red
    EXPECT_EQ(shownAt(patch), "#ff0000");
    paint(patch, "#00ff00");
    inner.setGeometry(outer.geometry().translated(0, 100));
    inner.show();
    EXPECT_EQ(shownAt(patch), "#00ff00") << "changed while the overlay was up";
    EXPECT_EQ(shownAt(blue), "#0000ff") << "the dialog below the one dimmed for";
    inner.hide();
    EXPECT_TRUE(FormTransparent->isVisible());
    EXPECT_NE(shownAt(blue), "#0000ff") << "the dialog dimmed for lies over the overlay, not in its picture";
    // The main window held still (its drawing locked) shows as it showed.
    Form2->setUpdatesEnabled(false);
    paint(patch, "#ffff00");
    inner.show();
    EXPECT_EQ(shownAt(patch), "#00ff00") << "held still";
    Form2->setUpdatesEnabled(true);
    inner.hide();
    outer.hide();
    delete patch;
}

// While the overlay is up, what it shows follows the windows under it as
// they are drawn anew (a window still being filled in when the dialog came
// up), never the dialog it dims for, which lies over it.
TEST(Startup, OverlayFollowsTheWindowsUnderItWhileItIsUp)
{
    TempProgramFolder home;
    Started s;
    ASSERT_TRUE(s.ok);
    ShowMainWindow();
    const auto paint = [](QWidget *w, const char *colour) {
        w->setStyleSheet(QStringLiteral("QFrame{background:%1;}").arg(colour));
    };
    const auto shownAt = [](const QWidget *w) {
        const QPoint at = w->mapToGlobal(w->rect().center()) - FormTransparent->geometry().topLeft();
        return FormTransparent->Picture().toImage().pixelColor(at).name();
    };
    auto *patch = new QFrame(Form2);
    patch->setGeometry(10, 10, 40, 40);
    paint(patch, "#ff0000");
    patch->show();
    DimmedDialog dialog(Form2);
    dialog.setGeometry(Form2->geometry().center().x(), Form2->geometry().center().y(), 120, 80);
    auto *own = new QFrame(&dialog);
    own->setGeometry(0, 0, 120, 80);
    paint(own, "#0000ff");
    dialog.show();
    ASSERT_EQ(shownAt(patch), "#ff0000");
    paint(patch, "#00ff00");
    ASSERT_EVENTUALLY_EQ(shownAt(patch), QStringLiteral("#00ff00"), 5000);
    paint(own, "#ffff00");
    paint(patch, "#ff00ff");
    ASSERT_EVENTUALLY_EQ(shownAt(patch), QStringLiteral("#ff00ff"), 5000);
    EXPECT_NE(shownAt(own), "#ffff00") << "the dialog dimmed for is not in the picture";
    dialog.hide();
    delete patch;
}

TEST(Startup, OverlayGoesBackUnderTheDialogStillOpen)
{
    // Which dialog the overlay was laid under, step by step (nullptr: hidden).
    QVector<QWidget *> steps;
    SetDimmingOverlaySteps([&](QWidget *dialog) { steps << dialog; }, [&] { steps << nullptr; });
    {
        DimmedDialog outer, middle, inner;
        outer.show();
        middle.show();
        inner.show();
        EXPECT_EQ(steps, QVector<QWidget *>({&outer, &middle, &inner}));
        steps.clear();
        // The one below the dialog that closed comes back over the overlay.
        inner.hide();
        middle.hide();
        EXPECT_EQ(steps, QVector<QWidget *>({&middle, &outer}));
        steps.clear();
        middle.show();
        outer.hide(); // closing one below the top leaves the top one over it
        EXPECT_EQ(steps, QVector<QWidget *>({&middle, &middle}));
        steps.clear();
        middle.hide();
        EXPECT_EQ(steps, QVector<QWidget *>({nullptr}));
    }
    InstallDimmingOverlay();
}
