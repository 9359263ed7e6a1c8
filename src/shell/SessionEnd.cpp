#include "shell/SessionEnd.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "platform/SessionKeepers.h"
#include "platform/UnattendedMessages.h"
#include "reports/UnitInformes.h"
#include "shell/Calend.h"
#include "shell/MainWindowParts.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};
struct sigaction g_previous[std::size(kSignals)];
int g_pipe[2] = {-1, -1};
bool g_watching = false;
bool g_ended = false;

void OnSessionSignal(int)
{
    // Only what is safe in a signal handler: the GUI thread does the rest.
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

// A box that nobody is there to answer goes to the log.
void NoteUnanswered(const MessageRecord &box)
{
    QString text = box.text;
    text.replace(u'\n', u' ');
    WriteLog(QStringLiteral("Exception: FSES1117 ") + box.title + QStringLiteral(": ") + text);
}

// What the program's own exit keeps, saved without a question: every open
// match with unsaved events, the open report with its slide, the desk's
// notes and favourites. Each save logs its own failure.
void SaveOpenWork()
{
    try {
        if (TForm_Lumo *lumo = Form_Lumo.Existing(); lumo && lumo->HasUnsavedMatches())
            lumo->Btn_AplicLumo_Guardar2MouseDown(Qt::LeftButton);
        if (TForm_Informe1 *report = Form_Informe1.Existing()) {
            // A show ends first: its recording is completed, and the save
            // writes the whole outline, not the show's.
            report->EndShow();
            if (!report->CurrentOutlinePath.isEmpty())
                report->Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
        }
        SaveDeskSections();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: FSES1118 ") + QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

SessionEndWatch::SessionEndWatch()
{
    Q_ASSERT(!g_watching);
    g_watching = true;
    g_ended = false;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SessionEndWatch::SignalArrived);
        struct sigaction action = {};
        action.sa_handler = OnSessionSignal;
        sigemptyset(&action.sa_mask);
        // A save under way is not cut short by the signal.
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            sigaction(kSignals[i], &action, &g_previous[i]);
    } else {
        g_pipe[0] = g_pipe[1] = -1;
        WriteLog(QStringLiteral("Exception: FSES1119 ") + QString::fromLocal8Bit(std::strerror(errno)));
    }
    // The session manager's end of the session comes as the application's
    // Quit; it would otherwise close the main window, which asks.
    QCoreApplication::instance()->installEventFilter(this);
#if QT_CONFIG(sessionmanager)
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Before it ends the session (or keeps a checkpoint of it), the
        // session manager asks for the data: kept without a question. Ending
        // the program is the session manager's next step, if it takes it.
        connect(gui, &QGuiApplication::commitDataRequest, this, [](QSessionManager &) {
            if (g_ended)
                return;
            SetUnattendedMessages(NoteUnanswered);
            SaveOpenWork();
            SetUnattendedMessages({});
        });
    }
#endif
}

SessionEndWatch::~SessionEndWatch()
{
    if (g_pipe[0] >= 0) {
        for (std::size_t i = 0; i < std::size(kSignals); ++i)
            sigaction(kSignals[i], &g_previous[i], nullptr);
        delete m_notifier;
        m_notifier = nullptr;
        ::close(g_pipe[0]);
        ::close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
    }
    SetUnattendedMessages({});
    g_ended = false;
    g_watching = false;
}

bool SessionEndWatch::Ended()
{
    return g_ended;
}

void SessionEndWatch::End()
{
    // A second signal while the first is handled, or after, changes nothing.
    if (!g_watching || g_ended)
        return;
    g_ended = true;
    // From now on nobody answers: a question gets the answer of a box closed
    // without a choice, and a box on screen now ends with it.
    SetUnattendedMessages(NoteUnanswered);
    if (TForm_Lumo *lumo = Form_Lumo.Existing())
        lumo->StopExitTimers();
    // The dialogs open over the windows first, as their own "Aceptar" keeps
    // them: what they keep may be part of what the windows under them save.
    try {
        for (const QString &window : KeepOpenWindows())
            WriteLog(QStringLiteral("Exception: FSES1120 ") + window
                     + QStringLiteral(": sus cambios no se guardan sin una respuesta y quedan como estaban guardados"));
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: FSES1118 ") + QString::fromLocal8Bit(e.what()));
    }
    SaveOpenWork();
    WriteLog(QStringLiteral("/\\"));
    // Every message loop ends, a dialog's or a box's too; the code after each
    // goes on as after a cancel, and the program block frees the windows.
    QCoreApplication::exit(0);
}

void SessionEndWatch::SignalArrived()
{
    char bytes[64];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    End();
}

bool SessionEndWatch::eventFilter(QObject *watched, QEvent *event)
{
    // The program's own exit has confirmed itself before it quits: any other
    // Quit is the session manager's.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()
        && !(Form2 && Form2->ExitConfirmed())) {
        End();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
