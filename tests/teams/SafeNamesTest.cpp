/*
 * Checks the helpers that turn names and stored paths into single path parts, make folders and
 * report why that failed. Tests that touch the disk each work in their own QTemporaryDir, so they
 * share no state and may run in any order. The last test ties two helpers together: a non-empty
 * name from CopiedFileName must also pass IsValidPathName.
 */
#include "platform/SafeNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SafeNames, ValidatorRefusesWhatCouldLeaveTheFolderOrHideIt)
{
    // A leading dot is refused in every form, so "..ab" and ". x" fail although neither leaves the
    // folder.
    for (const char *bad : {"", ".", "..", "a/b", "a\\b", "c:x", "a*", "a?", "a\"b", "a<b", "a>b", "a|b",
                            "tab\there", "new\nline", ".hidden", "..ab", "...x", ". x"})
        EXPECT_FALSE(IsValidPathName(QString::fromUtf8(bad))) << bad;
    for (const char *good : {"Atletico Sur", "Atletico Sur [2026-2027]", "F.C. Unión", "x...", "Ñandú"})
        EXPECT_TRUE(IsValidPathName(QString::fromUtf8(good))) << good;
}

TEST(SafeNames, FolderFailuresSayWhy)
{
    const struct { std::errc error; FolderFailure why; } reasons[] = {
        {std::errc::filename_too_long, FolderFailure::NameTooLong},
        {std::errc::permission_denied, FolderFailure::NotWritable},
        {std::errc::read_only_file_system, FolderFailure::NotWritable},
        {std::errc::operation_not_permitted, FolderFailure::NotWritable},
        {std::errc::no_space_on_device, FolderFailure::Other},
        {std::errc::not_a_directory, FolderFailure::Other}};
    for (const auto &r : reasons)
        EXPECT_EQ(FolderFailureFor(std::make_error_code(r.error)), r.why) << std::make_error_code(r.error).message();
    // A default error_code holds 0, which means success.
    EXPECT_EQ(FolderFailureFor(std::error_code()), FolderFailure::None);

    QTemporaryDir dir;
    QString detail;
    // 255 bytes is the most a name may take; "ñ" takes two.
    EXPECT_TRUE(FitsNameLength(QString(255, u'a')));
    EXPECT_FALSE(FitsNameLength(QString(256, u'a')));
    // 128 characters would fit, but at two bytes each they make 256, one over the limit.
    EXPECT_FALSE(FitsNameLength(QString(128, QChar(0x00F1))));
    // Every part has to be measured before the first folder is made; otherwise "Users", which
    // fits, would stay behind when the last part fails.
    EXPECT_EQ(MakeFolderPath(dir.path() + "/Users/" + QString(300, u'n'), &detail), FolderFailure::NameTooLong);
    EXPECT_TRUE(detail.contains(QString(300, u'n')));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/Users")) << "nothing made on the way";
    // Makes the missing parents too, so it must come after the check that "Users" is absent; the
    // plain file below needs that folder.
    EXPECT_EQ(MakeFolderPath(dir.path() + "/Users/Ana/sub"), FolderFailure::None);
    EXPECT_EQ(MakeFolderPath(dir.path() + "/Users/Ana"), FolderFailure::None) << "a folder that is there";
    QFile file(dir.path() + "/Users/plain");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(MakeFolderPath(dir.path() + "/Users/plain/x", &detail), FolderFailure::Other);
}

TEST(SafeNames, StoredPathsAndFolderChecks)
{
    EXPECT_EQ(NormalizeStoredPath("C:\\DATA\\Teams\\x.jpg"), "C:/DATA/Teams/x.jpg");
    EXPECT_EQ(FileNamePart("C:\\DATA\\crest.jpg"), "crest.jpg");
    EXPECT_EQ(FileNamePart("/d/crest.jpg"), "crest.jpg");
    EXPECT_EQ(FileNamePart("crest.jpg"), "crest.jpg");

    QTemporaryDir dir;
    const QString root = dir.path() + "/Teams";
    QDir().mkpath(root + "/A");
    EXPECT_TRUE(LiesInsideFolder(root + "/A", root));
    EXPECT_FALSE(LiesInsideFolder(root, root));
    // Resolves to a sibling whose path begins with the text of root, so a bare prefix comparison
    // would let it in.
    EXPECT_FALSE(LiesInsideFolder(root + "/../Teams2", root));
    EXPECT_FALSE(LiesInsideFolder(root + "/A/../..", root));
}

TEST(SafeNames, StoredFileNamesStayInTheirFolder)
{
    EXPECT_EQ(FileInFolder("/t/", "C:\\old\\escudo.png "), "/t/escudo.png");
    // A name with no usable file part gives an empty string, not the folder itself, so callers can
    // test for it.
    EXPECT_EQ(FileInFolder("/t/", ".."), "");
    EXPECT_EQ(FileInFolder("/t/", ""), "");
}

// The copy of a chosen picture is named so that every record that names it
// holds it whole: what separates a record's fields, what a path part or the
// files' code page cannot hold, becomes "_"; a name that needs none of that
// stays as it is.
TEST(SafeNames, ACopiedFileTakesANameEveryRecordHolds)
{
    // The emoji is two QChars in UTF-16 yet becomes one "_", while "ó" stays and "Ł" does not.
    const struct {
        const char *chosen;
        const char *copy;
    } cases[] = {
        {"escudo Norte.bmp", "escudo Norte.bmp"},
        {"F.C. Unión (B) & Cía! 100%.png", "F.C. Unión (B) _ Cía! 100%.png"},
        {"escudo; Norte.bmp", "escudo_ Norte.bmp"},
        {"a$b#c&d;e.jpg", "a_b_c_d_e.jpg"},
        {"#escudo.jpg", "_escudo.jpg"},
        {"a:b*c?d\"e<f>g|h\\i.png", "a_b_c_d_e_f_g_h_i.png"},
        {"new\nline\tand\x7f.png", "new_line_and_.png"},
        {"Łódź ğ.png", "_ód_ _.png"},
        {"logo 😀.png", "logo _.png"},
        {".oculto.png", "_oculto.png"},
        {"  escudo.png  ", "escudo.png"},
        {"", ""},
    };
    for (const auto &c : cases) {
        const QString copy = CopiedFileName(QString::fromUtf8(c.chosen));
        EXPECT_EQ(copy, QString::fromUtf8(c.copy)) << c.chosen;
        EXPECT_EQ(CopiedFileName(copy), copy) << "a copy's name is its own: " << c.copy;
        // An empty choice stays empty, which the validator refuses, so it is left out here.
        if (!copy.isEmpty())
            EXPECT_TRUE(IsValidPathName(copy)) << c.copy;
    }
}
