#pragma once
// Small helpers shared by the tests.
#include "platform/FileDialogs.h"
#include "platform/KeyPrompt.h"
#include "platform/MessageBoxes.h"
#include "shell/Startup.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QEnterEvent>
#include <QHoverEvent>
#include <QPointer>
#include <QWidget>
#include <QFile>
#include <QList>
#include <QMimeData>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QStringList>
#include <QString>
#include <QTemporaryDir>
#include <QVector>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

// Waits, processing events, until `condition` holds or `timeoutMs` passes, and
// fails the test (stopping it, as an ASSERT does) when it never held. Qt's own
// QTRY_ macros report to QTest's log and return, which a GoogleTest run never
// counts as a failure.
#define ASSERT_EVENTUALLY(condition, timeoutMs) \
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(condition); }, timeoutMs)) << #condition

// The same wait for `actual` to equal `expected`; on failure both are shown.
#define ASSERT_EVENTUALLY_EQ(actual, expected, timeoutMs)                        \
    do {                                                                         \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, timeoutMs); \
        ASSERT_EQ(actual, expected);                                             \
    } while (0)

// Points the program folder at a fresh temporary folder for one test and
// restores the previous one afterwards.
class TempProgramFolder
{
public:
    TempProgramFolder() : m_old(qgetenv("LUMORA_HOME")) { qputenv("LUMORA_HOME", m_dir.path().toLocal8Bit()); }
    ~TempProgramFolder() { qputenv("LUMORA_HOME", m_old); }
    QString Path() const { return m_dir.path() + QLatin1Char('/'); }
    QString File(const QString &name) const { return Path() + name; }
    // A file of the data folder (DATA/, made here): data files are written
    // nowhere else.
    QString DataFile(const QString &name) const
    {
        QDir().mkpath(Path() + QStringLiteral("DATA"));
        return Path() + QStringLiteral("DATA/") + name;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

// Answers every message box with the given button and records what was asked.
class ScriptedMessages
{
public:
    explicit ScriptedMessages(QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        SetMessageResponder([this, answer](const MessageRecord &r) {
            asked.append(r);
            return answers.isEmpty() ? answer : answers.takeFirst();
        });
    }
    ~ScriptedMessages() { SetMessageResponder({}); }

    QVector<MessageRecord> asked;
    QVector<QMessageBox::StandardButton> answers; // used first, in order
};

// Answers every common dialog (file, picture, colour) from a queue and records
// what was asked; with the queue empty a dialog is cancelled.
class ScriptedDialogs
{
public:
    ScriptedDialogs()
    {
        SetDialogResponder([this](const DialogRecord &r) {
            asked.append(r);
            return answers.isEmpty() ? DialogAnswer{} : answers.takeFirst();
        });
    }
    ~ScriptedDialogs() { SetDialogResponder({}); }

    static DialogAnswer File(const QString &path) { return DialogAnswer{true, path, QColor(), 0}; }
    static DialogAnswer Colour(const QColor &color) { return DialogAnswer{true, QString(), color, 0}; }

    QVector<DialogRecord> asked;
    QVector<DialogAnswer> answers; // used in order
};

// Answers every access-key prompt from a queue (nothing: cancelled) and
// records what was asked.
class ScriptedKeys
{
public:
    ScriptedKeys()
    {
        SetKeyPromptResponder([this](const KeyPromptRecord &r) -> std::optional<QString> {
            asked.append(r);
            return answers.isEmpty() ? std::nullopt : answers.takeFirst();
        });
    }
    ~ScriptedKeys() { SetKeyPromptResponder({}); }

    QVector<KeyPromptRecord> asked;
    QVector<std::optional<QString>> answers; // used in order
};

// The pointer passing over the window and each of its controls, shown or
// not: an Enter, a hover and a Leave each. Filters that take one of these
// for a mouse event read what is not there (the sanitizer build reports it).
inline void PassPointerOver(QWidget *window)
{
    QList<QPointer<QWidget>> widgets{window};
    for (QWidget *w : window->findChildren<QWidget *>())
        widgets << w;
    for (const QPointer<QWidget> &w : widgets) {
        if (!w)
            continue; // a control an earlier event took away
        const QPointF inside(1, 1);
        QEnterEvent enter(inside, inside, w->mapToGlobal(inside));
        QCoreApplication::sendEvent(w, &enter);
        if (!w)
            continue;
        QHoverEvent hover(QEvent::HoverMove, inside, w->mapToGlobal(inside), inside);
        QCoreApplication::sendEvent(w, &hover);
        if (!w)
            continue;
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w, &leave);
    }
}

inline QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes every file write of this process past `limit` bytes of its file
// fail (also for the super-user, with EFBIG) while it lives.
struct WritesFail {
    explicit WritesFail(rlim_t limit = 16)
    {
        getrlimit(RLIMIT_FSIZE, &old);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = old;
        tiny.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~WritesFail()
    {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
    }
    WritesFail(const WritesFail &) = delete;
    WritesFail &operator=(const WritesFail &) = delete;
    rlimit old{};
    void (*previous)(int) = nullptr;
};

// The long-lived windows of one start, freed again at the end of the scope.
struct Started {
    Started() { ok = CreateLongLivedWindows(); }
    ~Started()
    {
        if (ok)
            FreeLongLivedWindows();
    }
    bool ok = false;
};

// Runs the disabled test `name` of this program in a child with
// `environment` (a case that needs its own platform, chosen before the
// application starts); its output goes to `output`. True when it ran and passed.
inline bool RunChild(const QString &name, const QProcessEnvironment &environment, QString *output)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Earlier tests may leave this run in a folder that is gone by now.
    child.setWorkingDirectory(QCoreApplication::applicationDirPath());
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + name});
    // A guard against a child that hangs, not a measure: the longest
    // journeys take minutes on a loaded machine.
    const bool finished = child.waitForFinished(900000);
    if (!finished)
        child.kill();
    *output = QString::fromLocal8Bit(child.readAll());
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
           && output->contains(QStringLiteral("[  PASSED  ] 1 test"));
}


inline QProcessEnvironment ChildEnvironment(const QString &platform)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    return env;
}

// An X server of the test's own on the first free display; Xvfb writes the
// number it took on its standard output.
class OwnXServer
{
public:
    OwnXServer()
    {
        m_server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        if (!m_server.waitForStarted(10000))
            return;
        QByteArray text;
        while (!text.contains('\n') && m_server.waitForReadyRead(15000))
            text += m_server.readAllStandardOutput();
        bool ok = false;
        const int number = text.trimmed().toInt(&ok);
        if (ok)
            m_display = QStringLiteral(":%1").arg(number);
    }
    ~OwnXServer()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }
    static bool Available() { return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty(); }
    QString Display() const { return m_display; }
    // A child run's environment on this server.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = ChildEnvironment(QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), m_display);
        return env;
    }

private:
    QProcess m_server;
    QString m_display;
};

// Runs the disabled case `name` of this program in a child on an X server of
// its own (a case that needs a real window system); skipped without Xvfb.
#define RUN_CHILD_ON_OWN_X_SERVER(name)                                                                \
    do {                                                                                               \
        if (!OwnXServer::Available())                                                                  \
            GTEST_SKIP() << "no Xvfb to run an X server";                                              \
        OwnXServer server;                                                                             \
        ASSERT_FALSE(server.Display().isEmpty());                                                      \
        QString output;                                                                                \
        EXPECT_TRUE(RunChild(QStringLiteral(name), server.Environment(), &output)) << qPrintable(output); \
    } while (false)

// The offscreen platform on a desk of screens of `sizes`, side by side from
// x 0, described in a file written into `dir`; empty when it can't be written.
inline QString OffscreenScreens(const QTemporaryDir &dir, const QList<QSize> &sizes)
{
    QStringList screens;
    int x = 0;
    for (const QSize &size : sizes) {
        screens << QStringLiteral(R"({"name": "s%1", "x": %2, "y": 0, "width": %3, "height": %4, )"
                                  R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1})")
                       .arg(screens.size()).arg(x).arg(size.width()).arg(size.height());
        x += size.width();
    }
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QStringLiteral(R"({"screens": [%1]})").arg(screens.join(u',')).toUtf8()) < 0)
        return {};
    return QStringLiteral("offscreen:configfile=") + config;
}

// Text dragged from elsewhere and let go over `area` at `at` (its middle
// when not given), delivered as the window system delivers a drop.
inline void DropText(QWidget *area, const QString &text, QPoint at = QPoint(-1, -1))
{
    QMimeData data;
    data.setText(text);
    if (at == QPoint(-1, -1))
        at = area->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(area, &drop);
}
