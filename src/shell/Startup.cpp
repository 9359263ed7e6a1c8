#include "shell/Startup.h"

#include "analysis/Unit_Lumo.h"
#include "reports/UnitInformes.h"
#include "app/AppInfo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "app/SettingsFile.h"
#include "platform/Cp1252.h"
#include "platform/EmptyPaste.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramFolder.h"
#include "platform/video/EngineLog.h"
#include "shell/Calend.h"
#include "shell/SessionEnd.h"
#include "shell/Unit1Splash.h"
#include "shell/UnitTransparent.h"
#include "teams/Unit_DATOS.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

// Runs `then` once, on the turn of the message loop after `window` is first
// exposed: the window handles the exposure, and paints, after the filter.
class AfterFirstExposure : public QObject
{
public:
    AfterFirstExposure(QWindow *window, std::function<void()> then)
        : QObject(window), m_then(std::move(then))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            m_done = true;
            QTimer::singleShot(0, this, [this] {
                m_then();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> m_then;
    bool m_done = false;
};

// Every data file names paths under the program folder, in a code page that
// does not hold every character: under a folder whose path holds one, no new
// club could be saved. The user is told why before anything starts.
bool ProgramFolderHoldsItsPaths()
{
    const QString folder = ProgramFolder();
    const QStringList characters = CharactersOutsideCp1252(folder);
    if (characters.isEmpty())
        return true;
    const QString message = LangText[9881].arg(QDir::toNativeSeparators(folder), NamedCharacters(characters));
    WriteLog(QStringLiteral("Exception: STRT1120 ") + message);
    if (FormSplash)
        FormSplash->hide();
    ShowMessage(MsgIcon::Error, message, LangText[1014]);
    return false;
}

} // namespace

bool CreateStartWindows()
{
    SetEngineLogWriter([](const QString &line) { WriteLog(line); });
    IgnorePastesOfNothing();
    FormSplash = new TFormSplash();
    QApplication::setApplicationName(ProductTitle());
    FormSplash->PlaceOnScreen();
    FormSplash->show();
    FormSplash->BeginPicture();
    // The window goes to the screen now, before its picture is drawn.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Its tagline in the language the main window is about to take: the
    // table the settings file names, or the user's own. The main window then
    // takes the texts as they are, without reading the table again.
    int tableHeld = 0;
    {
        SettingsFile settings;
        const int language = settings.StartLanguage();
        const int index = language != 0 ? language : LanguageForLocale(QLocale());
        if (ApplyLanguageTable(BuiltInLanguageTable(index), LangText) > 0)
            tableHeld = index;
    }
    FormSplash->FormCreate();
    FormSplash->raise();
    FormSplash->repaint();
    QCoreApplication::processEvents();
    if (!ProgramFolderHoldsItsPaths()) {
        FreeLongLivedWindows();
        return false;
    }

    Form2 = new TForm2();
    FormTransparent = new TFormTransparent();
    // The analysis and report windows come into being on their first use and
    // then live until the end, as if made here: each takes the texts of the
    // language chosen by then. The analysis window stands over the main
    // window, never behind it.
    Form_Lumo.SetMaker([] { return new TForm_Lumo(Form2); },
                       [](TForm_Lumo *w) { Form2->ApplyAnalysisWindowTexts(w); });
    Form_Informe1.SetMaker([] { return new TForm_Informe1(); },
                           [](TForm_Informe1 *w) { Form2->ApplyReportWindowTexts(w); });
    QObject::connect(FormTransparent, &TFormTransparent::newsAccepted, Form2,
                     [] { Form2->WriteSettingsLine(SettingsFile::NewsLine, QStringLiteral("1")); });

    if (!Form2->FormCreate(tableHeld)) {
        FreeLongLivedWindows();
        return false;
    }
    return true;
}

void EnsureTableStore()
{
    if (Form_Datos || !Form2)
        return;
    Form_Datos = new TForm_Datos();
    // The product logo every window shows while it loads.
    Form_Datos->SetProductLogoMaker(
        [] { return FormSplash->Picture().scaledToWidth(220, Qt::SmoothTransformation); });
    // The default user options name the language the main window has chosen.
    Form_Datos->FormCreate();
}

void MakeTableStoreOnceShown()
{
    // Nothing the start panel shows needs the table store: it is made once
    // the panel is on the screen, after its first painting.
    QWindow *window = Form2 ? Form2->windowHandle() : nullptr;
    if (!window) {
        EnsureTableStore();
        return;
    }
    new AfterFirstExposure(window, [] { EnsureTableStore(); });
}

bool CreateLongLivedWindows()
{
    if (!CreateStartWindows())
        return false;
    EnsureTableStore();
    return true;
}

void ShowMainWindow()
{
    if (const QScreen *s = QGuiApplication::primaryScreen())
        Form2->setGeometry(s->availableGeometry());
    Form2->showMaximized();
    Form2->raise();
    Form2->activateWindow();
}

void FreeLongLivedWindows()
{
    Form_Informe1.Free();
    Form_Lumo.Free();
    delete FormTransparent;
    FormTransparent = nullptr;
    delete Form_Datos;
    Form_Datos = nullptr;
    delete Form2;
    Form2 = nullptr;
    delete FormSplash;
    FormSplash = nullptr;
}

int RunLumora(QApplication &app)
{
    app.setQuitOnLastWindowClosed(false);
    if (!CreateStartWindows())
        return 1;
    // Watched until the windows are freed: a window freed after the
    // session's end asks nobody anything.
    SessionEndWatch sessionEnd;
    ShowMainWindow();
    MakeTableStoreOnceShown();
    const int rc = app.exec();
    FreeLongLivedWindows();
    return rc;
}
