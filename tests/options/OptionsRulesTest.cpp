// Window-free rules of the options pages: folder rows and their user-options
// lines, and the recording file name.
#include "options/RecordingName.h"
#include "options/StorageFolders.h"
#include "teams/UserOptions.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each line goes through FolderRowCaption and the caption goes back through FolderRowLine, so the
// table fixes both directions at once. "..." is the caption of a row without a folder and goes
// back as "0". The two can differ: "relative/folder" is shown as "relative/folder/" but stored as
// "0".
TEST(StorageFolders, RowCaptionsAndStoredLines)
{
    QTemporaryDir dir;
    const QString there = dir.path() + "/";
    const struct { QString line, caption, stored; } cases[] = {
        {"0", "...", "0"},
        {"", "...", "0"},
        {there, there, there},
        {dir.path(), there, there},                              // a trailing "/" is added once
        {"C:\\Videos\\Liga\\", "C:/Videos/Liga/", "C:/Videos/Liga/"}, // an older drive folder is kept
        {"/no/such/folder", "/no/such/folder/", "/no/such/folder/"},
        {"relative/folder", "relative/folder/", "0"},             // neither absolute nor a drive
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(FolderRowCaption(c.line), c.caption);
        EXPECT_EQ(FolderRowLine(FolderRowCaption(c.line)), c.stored);
    }
    EXPECT_TRUE(FolderRowExists(there));
    EXPECT_FALSE(FolderRowExists("/no/such/folder/"));
    EXPECT_FALSE(FolderRowExists("..."));
    // ChosenFolderLine asks more than FolderRowLine: "/no/such/folder/" may stand in a row's line,
    // but as a chosen line it becomes "0" because the folder does not exist. A doubled slash at
    // the end shrinks to one.
    EXPECT_EQ(ChosenFolderLine(there), there);
    EXPECT_EQ(ChosenFolderLine(dir.path() + "//"), there);
    EXPECT_EQ(ChosenFolderLine("/no/such/folder/"), "0");
    EXPECT_EQ(ChosenFolderLine(""), "0");
}

TEST(StorageFolders, InitialTickAndCommit)
{
    QTemporaryDir dir;
    // a and b are made on disk below, gone is not, so it acts as a folder that has been removed.
    const QString a = dir.path() + "/a/", b = dir.path() + "/b/", gone = dir.path() + "/gone/";
    QDir().mkpath(a);
    QDir().mkpath(b);
    QStringList options;
    ResetUserOptions(options, 1);
    options[UserOptionLine::VideoChoice2] = a;
    options[UserOptionLine::VideoChoice3] = gone;
    // The chosen line ticks the row showing it only while its folder exists.
    options[UserOptionLine::VideoChosen] = a;
    EXPECT_EQ(InitialFolderGroup(options, FolderGroup::Videos, b).ticked, 1);
    options[UserOptionLine::VideoChosen] = gone;
    EXPECT_EQ(InitialFolderGroup(options, FolderGroup::Videos, b).ticked, 0);
    options[UserOptionLine::VideoChosen] = "0";
    // Row 0 shows the folder passed as the third argument, while row 2 comes from the VideoChoice3
    // line. A missing folder keeps its row; it just does not start ticked.
    const FolderGroupState videos = InitialFolderGroup(options, FolderGroup::Videos, b);
    EXPECT_EQ(videos.ticked, 0);
    EXPECT_EQ(videos.rows[0], b);
    EXPECT_EQ(videos.rows[2], gone);

    // Commit: a ticked existing row is taken, a ticked missing one is not.
    std::array<FolderGroupState, 3> groups = {
        InitialFolderGroup(options, FolderGroup::Data, dir.path() + "/DATA"),
        videos,
        InitialFolderGroup(options, FolderGroup::Reports, b)};
    groups[1].ticked = 1;
    groups[1].rows[1] = a;
    groups[2].ticked = 2;
    groups[2].rows[2] = gone;
    // The video folder starts empty, so finding a in it afterwards shows that the commit set it.
    const StorageFolders before{dir.path() + "/DATA/", "", b};
    const StorageFolders after = CommitStorageFolders(groups, before, options, "/prog/");
    EXPECT_EQ(after.dataRoot, before.dataRoot);
    EXPECT_EQ(after.videoFolder, a);
    EXPECT_EQ(after.reportFolder, b);
    // DataChoice1 is built from the program folder in the last argument, "/prog/" plus "DATA", not
    // from row 0 of the group, which was given another folder.
    EXPECT_EQ(options[UserOptionLine::DataChoice1], "/prog/DATA");
    EXPECT_EQ(options[UserOptionLine::DataChoice2], "0");
    EXPECT_EQ(options[UserOptionLine::DataChosen], "0") << "the data folder of this test does not exist";
    EXPECT_EQ(options[UserOptionLine::VideoChoice1], b);
    EXPECT_EQ(options[UserOptionLine::VideoChoice2], a);
    EXPECT_EQ(options[UserOptionLine::VideoChoice3], gone);
    EXPECT_EQ(options[UserOptionLine::VideoChosen], a);
    // The ticked but missing report folder stays in its own line, while the chosen line and the
    // folder in use come out as b.
    EXPECT_EQ(options[UserOptionLine::ReportChoice3], gone);
    EXPECT_EQ(options[UserOptionLine::ReportChosen], b);
    EXPECT_EQ(options.size(), kUserOptionLines);
}

TEST(RecordingName, EditAndRow)
{
    const struct { QString typed, cleaned; bool usable; QString row; } cases[] = {
        {" ", "", false, "Antes.wmv"},
        {".", "", false, "Antes.wmv"},
        {"", "", false, "Antes.wmv"},
        {"Ensayo", "Ensayo", true, "Ensayo.wmv"},
        {"Ensayo.wmv", "Ensayo.wmv", true, "Ensayo.wmv"},
        {"a/b", "a/b", false, "Antes.wmv"},
        {"..", "..", false, "Antes.wmv"}, // a hidden file is never made
    };
    // The text is cleaned first and the other two functions take the cleaned text. An unusable
    // one, such as "a/b", leaves the row's earlier name; ".wmv" is not added a second time.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const QString cleaned = CleanRecordingNameEdit(c.typed);
        EXPECT_EQ(cleaned, c.cleaned);
        EXPECT_EQ(RecordingNameUsable(cleaned), c.usable);
        EXPECT_EQ(RecordingRowFromEdit(cleaned, "Antes.wmv"), c.row);
    }
    EXPECT_EQ(RecordingNameForEdit("Ensayo.wmv"), "Ensayo");
    EXPECT_EQ(RecordingNameForEdit("..."), "");
    EXPECT_EQ(RecordingPathFromRows("/tmp/rec", "Ensayo.wmv"), "/tmp/rec/Ensayo.wmv");
    EXPECT_EQ(RecordingPathFromRows("/tmp/rec/", "Ensayo.wmv"), "/tmp/rec/Ensayo.wmv");
    // A missing folder or the "..." caption gives an empty path, not half of one.
    EXPECT_EQ(RecordingPathFromRows("", "Ensayo.wmv"), "");
    EXPECT_EQ(RecordingPathFromRows("/tmp/rec/", "..."), "");
}
