#include "TestSupport.h"
#include "platform/Cp1252.h"
#include "platform/ProgramFolder.h"
#include "formats/DataFiles.h"
#include "teams/UserOptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class UserOptionsFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = dir.path() + "/";
        QDir().mkpath(root + "Users/ana");
    }
    QString File() const { return UserOptionsPath(root, "ana"); }
    QTemporaryDir dir;
    QString root;
};
} // namespace

TEST_F(UserOptionsFile, DefaultsHaveTheirFixedLines)
{
    QStringList o;
    ResetUserOptions(o, 2);
    ASSERT_EQ(o.size(), 500);
    EXPECT_EQ(o[0], "0");
    EXPECT_EQ(o[1], "0");
    EXPECT_EQ(o[2], "2");
    EXPECT_EQ(o[10], "#DIRECTORIOS_ALMACENAMIENTO#");
    EXPECT_EQ(o[11], ProgramFolder() + "DATA");
    EXPECT_EQ(o[26], "#REDIMENSIONADO PANTALLAS#");
    EXPECT_EQ(o[499], "0");
}

TEST_F(UserOptionsFile, SavedOptionsReadBack)
{
    QStringList o;
    ResetUserOptions(o, 1);
    o[3] = "Atletico Sur";
    o[4] = "2026-2027";
    o[27] = "1";
    ASSERT_TRUE(SaveUserOptions(o, root, "ana"));
    EXPECT_FALSE(ReadAll(File()).contains("DIRECTORIOS"));   // enciphered

    QStringList read = {"previous profile"};
    const UserOptionsRead r = ReadUserOptions(read, root, "ana", 1);
    EXPECT_TRUE(r.fromFile);
    EXPECT_EQ(read, o);
    EXPECT_EQ(r.lastTeam, "Atletico Sur");
    EXPECT_EQ(r.lastSeason, "2026-2027");
}

// Whatever is wrong with the file, the profile gets the defaults, never the
// options still in memory from the profile signed in before.
TEST_F(UserOptionsFile, MissingShortForeignOrDamagedFilesGiveDefaults)
{
    QStringList defaults;
    ResetUserOptions(defaults, 3);
    QStringList short499 = defaults;
    short499.removeLast();
    QStringList foreign = defaults;
    foreign[0] = "1";
    struct Case { const char *what; std::function<void()> make; } cases[] = {
        {"missing", [&] { QFile::remove(File()); }},
        {"new profile (empty text)", [&] { ASSERT_TRUE(WriteEncryptedTextFile(File(), {})); }},
        {"499 lines", [&] { ASSERT_TRUE(WriteEncryptedTextFile(File(), short499)); }},
        {"foreign text", [&] { ASSERT_TRUE(WriteEncryptedTextFile(File(), foreign)); }},
        {"damaged", [&] {
             QFile f(File());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("!!!! not base64");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        QStringList options = {"previous profile"};
        const UserOptionsRead r = ReadUserOptions(options, root, "ana", 3);
        EXPECT_FALSE(r.fromFile);
        EXPECT_EQ(options, defaults);
        EXPECT_TRUE(r.lastTeam.isEmpty());
    }
}

TEST_F(UserOptionsFile, PlainTextAndUnsafeNames)
{
    QStringList o;
    ResetUserOptions(o, 1);
    o[3] = "../../etc";
    o[4] = "0";
    QFile f(File());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(JoinCrLf(o));
    f.close();
    QStringList read;
    const UserOptionsRead r = ReadUserOptions(read, root, "ana", 1);
    EXPECT_TRUE(r.fromFile);
    EXPECT_TRUE(r.lastTeam.isEmpty());     // no valid folder name
    EXPECT_TRUE(r.lastSeason.isEmpty());   // "0" = none

    EXPECT_TRUE(UserOptionsPath(root, "../x").isEmpty());
    EXPECT_FALSE(SaveUserOptions(o, root, "a/b"));
}

TEST_F(UserOptionsFile, NoUserWritesNothingAndMissingFolderGoesToConfig)
{
    QStringList o;
    ResetUserOptions(o, 1);
    EXPECT_TRUE(SaveUserOptions(o, root, ""));
    EXPECT_FALSE(QFile::exists(root + "Users/Config.usr"));
    ASSERT_TRUE(SaveUserOptions(o, root, "gone"));
    EXPECT_TRUE(QFile::exists(root + "Users/Config.usr"));
    EXPECT_FALSE(QDir(root + "Users/gone").exists());
}

TEST_F(UserOptionsFile, ProfilesAreFoldersWithAnOptionsFile)
{
    for (const char *name : {"Var", "Templates", "bruno", "templates", "vacio"})
        QDir().mkpath(root + "Users/" + name);
    QStringList o;
    ResetUserOptions(o, 1);
    for (const char *name : {"ana", "Var", "Templates", "bruno", "templates"})
        ASSERT_TRUE(SaveUserOptions(o, root, name));
    EXPECT_EQ(ListUserProfiles(root), QStringList({"ana", "bruno", "templates"}));
}
