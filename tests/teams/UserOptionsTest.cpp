#include "EncipheredFixtures.h"
#include "TestSupport.h"
#include "platform/Cp1252.h"
#include "platform/ProgramFolder.h"
#include "formats/DataFiles.h"
#include "teams/UserOptions.h"
#include "teams/UserProfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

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
TEST_F(UserOptionsFile, MissingForeignOrDamagedFilesGiveDefaults)
{
    QStringList defaults;
    ResetUserOptions(defaults, 3);
    QStringList foreign = defaults;
    foreign[0] = "1";
    struct Case { const char *what; std::function<void()> make; bool unreadable; } cases[] = {
        {"missing", [&] { QFile::remove(File()); }, false},
        {"new profile (empty text)", [&] { ASSERT_TRUE(WriteEnciphered(File(), {})); }, false},
        // The program never writes an empty file: one was cut to nothing.
        {"empty file", [&] {
             QFile f(File());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         }, true},
        {"foreign text", [&] { ASSERT_TRUE(WriteEnciphered(File(), foreign)); }, true},
        {"damaged", [&] {
             QFile f(File());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("!!!! not base64");
         }, true},
        // Damaged inside its cipher: it deciphers, garbled.
        {"garbled", [&] {
             QStringList garbled = defaults;
             garbled[40] = QString::fromLatin1("\x01\x9d\x7f");
             ASSERT_TRUE(WriteEnciphered(File(), garbled));
         }, true},
        // Options moved out of their places by a line put in before them:
        // read, the last would be lost.
        {"lines past the options", [&] { ASSERT_TRUE(WriteEnciphered(File(), defaults + QStringList{"x", "y"})); },
         true},
        // A link in the file's place: nothing is read through it, to a file
        // or to none.
        {"a link to a file", [&] {
             ASSERT_TRUE(WriteEnciphered(root + "otras.usr", defaults));
             QFile::remove(File());
             ASSERT_TRUE(QFile::link(root + "otras.usr", File()));
         }, true},
        {"a link to none", [&] {
             QFile::remove(File());
             ASSERT_TRUE(QFile::link(root + "ninguna.usr", File()));
         }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(File());
        c.make();
        QStringList options = {"previous profile"};
        const UserOptionsRead r = ReadUserOptions(options, root, "ana", 3);
        EXPECT_FALSE(r.fromFile);
        EXPECT_EQ(options, defaults);
        EXPECT_TRUE(r.lastTeam.isEmpty());
        EXPECT_EQ(r.unreadable, c.unreadable);
        EXPECT_EQ(r.error.isEmpty(), !c.unreadable);
    }
}

// A file with an empty line too many or a few lines short is still the
// user's options.
TEST_F(UserOptionsFile, ExtraLinesIgnoredAndMissingLinesTakeTheirDefaults)
{
    QStringList defaults;
    ResetUserOptions(defaults, 2);
    QStringList o = defaults;
    o[3] = "Atletico Sur";
    o[27] = "1";
    o[499] = "7";
    const std::pair<const char *, QStringList> cases[] = {
        {"extra empty line", o + QStringList{""}},
        {"extra empty lines", o + QStringList{"", "", ""}},
        {"last 100 lines missing", o.mid(0, 400)},
        {"only the first lines", o.mid(0, 30)},
    };
    for (const auto &[what, lines] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(WriteEnciphered(File(), lines));
        QStringList read;
        const UserOptionsRead r = ReadUserOptions(read, root, "ana", 2);
        EXPECT_TRUE(r.fromFile);
        ASSERT_EQ(read.size(), 500);
        EXPECT_EQ(read.mid(0, 30), o.mid(0, 30));
        EXPECT_EQ(r.lastTeam, "Atletico Sur");
        EXPECT_EQ(read[499], lines.size() >= 500 ? "7" : defaults[499]);
        EXPECT_EQ(read[10], "#DIRECTORIOS_ALMACENAMIENTO#");
    }
}

// A file that can't be read is never replaced by the defaults: saves leave
// it alone until the user chooses new options, and then it is kept as .bak.
TEST_F(UserOptionsFile, UnreadableFileKeptUntilTheUserChoosesNewOptions)
{
    QFile f(File());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("!!!! deciphered with another password");
    f.close();
    const QByteArray original = ReadAll(File());

    QStringList options;
    UserOptionsRead r = ReadUserOptions(options, root, "ana", 1);
    EXPECT_TRUE(r.unreadable);
    EXPECT_TRUE(r.firstReport);
    r = ReadUserOptions(options, root, "ana", 1);
    EXPECT_TRUE(r.unreadable);
    EXPECT_FALSE(r.firstReport) << "said once";

    // Sign-in records the last team-season: the file stays as it was, and
    // the save that wrote nothing says so.
    options[UserOptionLine::LastTeam] = "Atletico Sur";
    bool kept = false;
    QString why;
    EXPECT_FALSE(SaveUserOptions(options, root, "ana", &why, false, &kept));
    EXPECT_TRUE(kept);
    EXPECT_TRUE(why.contains(File())) << why.toStdString();
    EXPECT_EQ(ReadAll(File()), original);
    EXPECT_FALSE(QFile::exists(File() + ".bak"));

    // New options chosen by the user: the old file goes to .bak first.
    ASSERT_TRUE(SaveUserOptions(options, root, "ana", nullptr, true, &kept));
    EXPECT_FALSE(kept);
    EXPECT_EQ(ReadAll(File() + ".bak"), original);
    QStringList read;
    EXPECT_TRUE(ReadUserOptions(read, root, "ana", 1).fromFile);
    EXPECT_EQ(read, options);
    // Readable again: later saves write as usual.
    options[27] = "1";
    ASSERT_TRUE(SaveUserOptions(options, root, "ana", nullptr, false, &kept));
    EXPECT_FALSE(kept);
    ReadUserOptions(read, root, "ana", 1);
    EXPECT_EQ(read[27], "1");
    EXPECT_EQ(ReadAll(File() + ".bak"), original);
}

// A link in the options file's place, to a file or to none, is refused at
// sign-in with the promise that new options keep a copy: when the user
// chooses new options, the link itself becomes the copy, as it stands, and
// the options are written in its place. Nothing is read or written through
// it.
TEST_F(UserOptionsFile, ALinkInTheFilesPlaceIsKeptAsTheCopy)
{
    QTemporaryDir outside;
    QStringList theirs;
    ResetUserOptions(theirs, 1);
    theirs[27] = "otras";
    const QString elsewhere = outside.filePath("otras.usr");
    ASSERT_TRUE(WriteEnciphered(elsewhere, theirs));
    const QByteArray elsewhereBytes = ReadAll(elsewhere);
    const struct {
        const char *what;
        QString target;
    } links[] = {
        {"a link to a file outside", elsewhere},
        {"a link to none", outside.filePath("ninguna.usr")},
    };
    for (const auto &l : links) {
        SCOPED_TRACE(l.what);
        QFile::remove(File());
        QFile::remove(File() + ".bak");
        ASSERT_TRUE(QFile::link(l.target, File()));
        QStringList options;
        ASSERT_TRUE(ReadUserOptions(options, root, "ana", 1).unreadable);
        options[UserOptionLine::VideoChoice2] = "mías";
        bool kept = false;
        EXPECT_FALSE(SaveUserOptions(options, root, "ana", nullptr, false, &kept));
        EXPECT_TRUE(kept);
        EXPECT_EQ(QFileInfo(File()).symLinkTarget(), l.target);

        QString why;
        ASSERT_TRUE(SaveUserOptions(options, root, "ana", &why, true, &kept)) << why.toStdString();
        EXPECT_FALSE(QFileInfo(File()).isSymLink());
        EXPECT_TRUE(QFileInfo(File() + ".bak").isSymLink());
        EXPECT_EQ(QFileInfo(File() + ".bak").symLinkTarget(), l.target);
        QStringList read;
        ASSERT_TRUE(ReadUserOptions(read, root, "ana", 1).fromFile);
        EXPECT_EQ(read, options);
        EXPECT_EQ(ReadAll(elsewhere), elsewhereBytes);
        EXPECT_FALSE(QFileInfo::exists(outside.filePath("ninguna.usr")));
    }
}
// Once the unreadable file is gone (the profile deleted and made again, the
// file emptied or removed by hand) or reads again, automatic saves write it:
// nothing the new profile sets is dropped.
TEST_F(UserOptionsFile, AFileNoLongerUnreadableIsSavedAgain)
{
    const struct {
        const char *how;
        std::function<void(const QString &root)> renew;
    } cases[] = {
        {"profile deleted and made again",
         [](const QString &root) {
             ASSERT_TRUE(DeleteUserProfileFolder(root, "ana"));
             ASSERT_EQ(CreateUserProfileFolder(root, "ana"), ProfileCreation::Created);
         }},
        {"emptied by hand, then read",
         [](const QString &root) {
             ASSERT_TRUE(WriteEnciphered(UserOptionsPath(root, "ana"), QStringList()));
             QStringList options;
             EXPECT_FALSE(ReadUserOptions(options, root, "ana", 1).unreadable);
         }},
        {"removed, read, then written by another program",
         [](const QString &root) {
             ASSERT_TRUE(QFile::remove(UserOptionsPath(root, "ana")));
             QStringList options;
             EXPECT_FALSE(ReadUserOptions(options, root, "ana", 1).unreadable);
             ASSERT_TRUE(WriteEnciphered(UserOptionsPath(root, "ana"), QStringList()));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        QDir().mkpath(root + "Users/ana");
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("!!!! deciphered with another password");
        f.close();
        QStringList options;
        ASSERT_TRUE(ReadUserOptions(options, root, "ana", 1).unreadable);

        c.renew(root);
        ResetUserOptions(options, 1);
        options[UserOptionLine::LastTeam] = "Atletico Sur";
        options[UserOptionLine::CalendarEnlarged] = "1";
        bool kept = true;
        ASSERT_TRUE(SaveUserOptions(options, root, "ana", nullptr, false, &kept));
        EXPECT_FALSE(kept);
        QStringList read;
        const UserOptionsRead r = ReadUserOptions(read, root, "ana", 1);
        EXPECT_TRUE(r.fromFile);
        EXPECT_EQ(r.lastTeam, "Atletico Sur");
        EXPECT_EQ(read, options);
        EXPECT_FALSE(QFile::exists(File() + ".bak")) << "nothing of the old file was left to keep";
        ASSERT_TRUE(QDir(root + "Users/ana").removeRecursively());
    }
}

// Without a copy nothing is replaced.
TEST_F(UserOptionsFile, NoBackupNoReplacement)
{
    QFile f(File());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("????");
    f.close();
    QStringList options;
    ASSERT_TRUE(ReadUserOptions(options, root, "ana", 1).unreadable);
    QDir().mkpath(File() + ".bak/blocked");   // a folder where the copy would go
    QString error;
    EXPECT_FALSE(SaveUserOptions(options, root, "ana", &error, true));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(File()), "????");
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

// Options read from a file (the program's own, cut short, with lines too
// many, or damaged), saved and read again are the same options.
TEST_F(UserOptionsFile, EveryOptionsTextItReadsRoundTrips)
{
    QStringList good;
    ResetUserOptions(good, 1);
    good[3] = "Atletico Sur";
    good[4] = "2026-2027";
    good[27] = "1";
    good[105] = "5";
    QRandomGenerator random(500);
    int read = 0;
    for (int round = 0; round < 200; ++round) {
        QStringList lines = good;
        if (round == 1)
            lines = good.mid(0, 40);
        else if (round == 2)
            lines = good + QStringList{"de más", "y más"};
        for (int k = 0, edits = round < 3 ? 0 : 1 + random.bounded(3); k < edits; ++k) {
            const int at = random.bounded(int(lines.size()));
            switch (random.bounded(3)) {
            case 0:
                lines.removeAt(at);
                break;
            case 1:
                lines.insert(at, QStringLiteral("x;#\t"));
                break;
            default:
                lines[at] = QString::number(random.bounded(100));
            }
        }
        ASSERT_TRUE(WriteEnciphered(File(), lines));
        QStringList first;
        if (!ReadUserOptions(first, root, "ana", 1).fromFile)
            continue;
        ++read;
        // Read whole: every line of the file an option, in its place.
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_EQ(i < kUserOptionLines ? first[i] : QString(), lines[i]) << round << ", line " << i;
        ASSERT_TRUE(SaveUserOptions(first, root, "ana")) << round;
        QStringList again = {"other"};
        ASSERT_TRUE(ReadUserOptions(again, root, "ana", 1).fromFile) << round;
        EXPECT_EQ(again, first) << round;
    }
    EXPECT_GT(read, 80);
}
