#pragma once
// A disabled test of this program run in a child process that the test
// talks to while it runs (reads what it prints, sends it signals).
#include <QCoreApplication>
#include <QProcess>
#include <QString>

// Starts the disabled test `name` of this program in `child`, with
// `environment`; its output and errors come on one channel.
inline void StartChild(QProcess &child, const QString &name, const QProcessEnvironment &environment)
{
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Earlier tests may leave this run in a folder that is gone by now.
    child.setWorkingDirectory(QCoreApplication::applicationDirPath());
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + name});
}

// Waits for a child started by StartChild to end; what it printed is added
// to `output`. True when it ended by itself having passed its test.
inline bool ChildPassed(QProcess &child, QString *output)
{
    const bool finished = child.waitForFinished(180000);
    if (!finished)
        child.kill();
    *output += QString::fromLocal8Bit(child.readAll());
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
           && output->contains(QStringLiteral("[  PASSED  ] 1 test"));
}
