/*
 * Checks the program's log by what ends up on disk. Each test makes a temporary program folder
 * first, since the log is written inside it, then writes lines and reads Lumora.log and its older
 * generation Lumora.log.1 back. Between them the tests fix the line layout, the order of
 * background and direct writes, the size at which the log is rotated, and the behaviour with an
 * unusable log or two writing processes.
 */
#include "TestSupport.h"
#include "platform/Cp1252.h"
#include "app/ErrorLog.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// The final CR LF yields no empty last entry, and the exact line counts below depend on that.
QStringList logLines(const QString &path)
{
    return SplitLines(FromCp1252(ReadAll(path)));
}
} // namespace

TEST(ErrorLog, LineLayoutAndMessagesUnchanged)
{
    TempProgramFolder home;
    // A line handed to the background keeps its place before the next.
    WriteLogInBackground(QStringLiteral("\\/"));
    WriteLog(QStringLiteral("Exception: IDIO1175 ends with a blank "));
    WriteLog(QStringLiteral("/\\"));
    const QByteArray raw = ReadAll(home.File("Lumora.log"));
    EXPECT_TRUE(raw.endsWith("\r\n"));
    const QStringList lines = logLines(home.File("Lumora.log"));
    ASSERT_EQ(lines.size(), 3);
    // The group runs to the end of the line, so the trailing blank of the second message must
    // survive.
    const QRegularExpression layout(QStringLiteral(R"(^v\.1\.3\.8\.1 \[\d{4}/\d\d/\d\d, \d\d:\d\d\] \[L\] (.*)$)"));
    const QStringList messages = {QStringLiteral("\\/"), QStringLiteral("Exception: IDIO1175 ends with a blank "),
                                  QStringLiteral("/\\")};
    for (int i = 0; i < 3; ++i) {
        const auto m = layout.match(lines[i]);
        ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(m.captured(1), messages[i]);
    }
    EXPECT_EQ(LogVersionText().size(), 9);
}

TEST(ErrorLog, RotatesOnlyAboveOneMebibyte)
{
    TempProgramFolder home;
    const QString log = home.File("Lumora.log");
    const QString old = log + ".1";
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("older generation\r\n");
    }
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(kErrorLogRotateSize, 'x'));
    }
    // The size is tested before the line is added, so this write takes the log past the limit
    // without rotating it.
    WriteLog(QStringLiteral("exactly at the limit"));
    EXPECT_GT(QFileInfo(log).size(), kErrorLogRotateSize) << "a log of exactly 1 MiB is not rotated";
    EXPECT_EQ(ReadAll(old), "older generation\r\n");

    WriteLog(QStringLiteral("after the limit"));
    EXPECT_GT(QFileInfo(old).size(), kErrorLogRotateSize) << "the big log replaced the older generation";
    const QStringList fresh = logLines(log);
    ASSERT_EQ(fresh.size(), 1);
    EXPECT_TRUE(fresh[0].endsWith("after the limit"));
}

TEST(ErrorLog, UnwritableLogLosesTheLineSilently)
{
    TempProgramFolder home;
    // A folder in the log's place cannot be opened for appending.
    ASSERT_TRUE(QDir().mkpath(home.File("Lumora.log")));
    WriteLog(QStringLiteral("lost"));
    EXPECT_TRUE(QFileInfo(home.File("Lumora.log")).isDir());
    // Nor may the folder be moved aside as if it were a log to rotate.
    EXPECT_FALSE(QFileInfo::exists(home.File("Lumora.log.1")));
}

TEST(ErrorLog, TwoProcessesLoseNoLine)
{
    TempProgramFolder home;
    constexpr int kLines = 400;
    QProcess a, b;
    for (QProcess *p : {&a, &b}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUMORA_HOME"), home.Path());
        p->setProcessEnvironment(env);
    }
    // Both writers start before either is waited for, so that their writes can overlap.
    a.start(QStringLiteral(LOG_WRITER_PATH), {QStringLiteral("A"), QString::number(kLines)});
    b.start(QStringLiteral(LOG_WRITER_PATH), {QStringLiteral("B"), QString::number(kLines)});
    ASSERT_TRUE(a.waitForFinished(60000));
    ASSERT_TRUE(b.waitForFinished(60000));
    const QStringList lines = logLines(home.File("Lumora.log"));
    ASSERT_EQ(lines.size(), 2 * kLines);
    QSet<QString> seen;
    // Cut at "] ", a line gives the version with the date, the level, and from index 2 the
    // message. A set is used because the order between the processes is not fixed.
    for (const QString &l : lines)
        seen.insert(l.section(QStringLiteral("] "), 2));
    for (int i = 0; i < kLines; ++i) {
        EXPECT_TRUE(seen.contains(QStringLiteral("A %1").arg(i)));
        EXPECT_TRUE(seen.contains(QStringLiteral("B %1").arg(i)));
    }
}
