/*
 * Checks how SettingsFile loads, pads, refreshes and saves its numbered lines. The tests that
 * start from existing content write raw bytes into a temporary program folder and call Load, and
 * the writing tests then read the file back from disk, so they check what was stored rather than
 * what the object remembers. Line numbers count from zero.
 */
#include "TestSupport.h"
#include "platform/Cp1252.h"
#include "platform/ProgramFolder.h"
#include "app/SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
// The file closes when this returns, so a Load that follows sees all the bytes. A failed ASSERT
// here leaves only this helper, not the calling test.
void writeLines(const QString &path, int count, const QString &fill = QString())
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << fill;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(JoinCrLf(lines));
}

QStringList fileLines(const QString &path)
{
    return SplitLines(FromCp1252(ReadAll(path)));
}
} // namespace

TEST(SettingsFile, PaddingOnWrite)
{
    // Fewer than 20 lines are filled up to 21, yet exactly 20 stay 20: 19 becomes 21, while 20 and
    // 25 keep their length. A count of 0 means no file and no Load before the write.
    const struct { int before; int after; } cases[] = {{0, 21}, {9, 21}, {19, 21}, {20, 20}, {25, 25}};
    for (const auto &c : cases) {
        TempProgramFolder home;
        const QString path = home.File(SettingsFile::FileName());
        SettingsFile s;
        if (c.before > 0) {
            writeLines(path, c.before);
            ASSERT_TRUE(s.Load());
        }
        ASSERT_TRUE(s.WriteSettingsLine(SettingsFile::LanguageLine, QStringLiteral("2")));
        EXPECT_EQ(fileLines(path).size(), c.after) << "before " << c.before;
        EXPECT_EQ(fileLines(path).value(4), QStringLiteral("2"));
    }
}

TEST(SettingsFile, LinesZeroToThreeRefreshedOnEveryWrite)
{
    TempProgramFolder home;
    const QString path = home.File(SettingsFile::FileName());
    writeLines(path, 21, QStringLiteral("stale"));
    SettingsFile s;
    ASSERT_TRUE(s.Load());
    ASSERT_TRUE(s.WriteSettingsLine(SettingsFile::NewsLine, QStringLiteral("1")));
    const QStringList lines = fileLines(path);
    EXPECT_EQ(lines[0], ProgramFolder());
    EXPECT_EQ(lines[1], SettingsFile::ProgramFileDate());
    EXPECT_EQ(lines[2], SettingsFile::ProgramFileTime());
    EXPECT_EQ(lines[3], QStringLiteral("Lumora"));
    EXPECT_EQ(lines[4], QStringLiteral("stale")) << "other lines are kept";
    EXPECT_EQ(lines[10], QStringLiteral("1"));
    EXPECT_TRUE(ReadAll(path).contains("\r\n"));
}

TEST(SettingsFile, NumbersOfMissingOrTextLinesAreZero)
{
    TempProgramFolder home;
    QFile f(home.File(SettingsFile::FileName()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a\r\nb\r\nc\r\nd\r\nxx\r\n\r\n\r\n\r\n\r\n\r\n3\r\n");
    // Load opens the file by its path, so buffered bytes must reach the disk first.
    f.close();
    SettingsFile s;
    ASSERT_TRUE(s.Load());
    EXPECT_EQ(s.Number(4), 0);
    EXPECT_EQ(s.Number(5), 0);
    EXPECT_EQ(s.Number(10), 3);
    EXPECT_EQ(s.Number(40), 0);
    EXPECT_EQ(s.Text(40), QString());
}

TEST(SettingsFile, FailedSaveIsReported)
{
    TempProgramFolder home;
    // A folder in the file's place: the atomic save cannot replace it.
    ASSERT_TRUE(QDir().mkpath(home.File(SettingsFile::FileName())));
    SettingsFile s;
    QString error;
    EXPECT_FALSE(s.WriteSettingsLine(4, QStringLiteral("3"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(home.File(SettingsFile::FileName())).isDir());
}
