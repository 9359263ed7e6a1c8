#include "platform/SafeNames.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SafeNames, ValidatorRefusesWhatCouldLeaveTheFolder)
{
    for (const char *bad : {"", ".", "..", "a/b", "a\\b", "c:x", "a*", "a?", "a\"b", "a<b", "a>b", "a|b",
                            "tab\there", "new\nline"})
        EXPECT_FALSE(IsValidPathName(QString::fromUtf8(bad))) << bad;
    for (const char *good : {"Atletico Sur", "Atletico Sur [2026-2027]", "F.C. Unión", "...x", "Ñandú"})
        EXPECT_TRUE(IsValidPathName(QString::fromUtf8(good))) << good;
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
    EXPECT_FALSE(LiesInsideFolder(root + "/../Teams2", root));
    EXPECT_FALSE(LiesInsideFolder(root + "/A/../..", root));
}

TEST(SafeNames, StoredFileNamesStayInTheirFolder)
{
    EXPECT_EQ(FileInFolder("/t/", "C:\\old\\escudo.png "), "/t/escudo.png");
    EXPECT_EQ(FileInFolder("/t/", ".."), "");
    EXPECT_EQ(FileInFolder("/t/", ""), "");
}
