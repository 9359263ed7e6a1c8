// Every file the program writes goes through one write path: a file under
// the data folder is written only when its real folder lies inside the data
// folder and the file is no link; a file of the program folder (settings,
// log) and a file the user chose elsewhere is never written through a link
// in its place. Each writer is tried against a link to a file outside, a
// dangling link and a folder link on its way: each is refused and nothing
// outside changes.
#include "ChildProcess.h"
#include "TestSupport.h"

#include "analysis/AnalysisRecord.h"
#include "analysis/EventExport.h"
#include "analysis/EventRegister.h"
#include "app/ErrorLog.h"
#include "app/FolderMessages.h"
#include "app/LanguageTable.h"
#include "app/ProgramState.h"
#include "app/ReadFaultText.h"
#include "app/SettingsFile.h"
#include "canvas/DiagramGraph.h"
#include "comments/ComenTecPanelFile.h"
#include "formats/DataFiles.h"
#include "options/ClipJobRecord.h"
#include "platform/FileWrites.h"
#include "platform/SafeNames.h"
#include "platform/SystemHelpers.h"
#include "platform/TextTable.h"
#include "platform/video/JpegWriter.h"
#include "platform/video/MediaWriter.h"
#include "setup/VariableSet.h"
#include "teams/TableStore.h"
#include "teams/TeamSeasonText.h"
#include "teams/UserOptions.h"
#include "widgets/SaveFailures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavutil/frame.h>
}

// The report outline's writer (reports/ReportOutline.h, whose names clash
// with the event export's in one file).
WriteResult WriteOutlineFile(const QString &path, const QStringList &lines, QString *error = nullptr);
// The lines of an empty report's outline (SaveReadsBackTest.cpp, which can
// include it).
QStringList AnEmptyReportOutline();

namespace {
const QString kSeason = "Alba [2025-2026]";

// A reader that takes any text: the enciphered files' writers themselves.
ReadBackFault AnyText(const QStringList &)
{
    return {};
}

// A writer of a file: it writes the file at `path` (whose folder the writer
// may have to make) and says whether it wrote it.
struct Writer {
    const char *what;
    QString file; // where it writes, under the folder it belongs in
    std::function<bool(const QString &path)> write;
};

void Put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Every entry under `folder` with its contents, to tell that nothing changed.
QStringList Contents(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out << path + u'=' + QString::fromLatin1(QFileInfo(path).isFile() ? ReadAll(path).toBase64() : "dir");
    }
    out.sort();
    return out;
}

// A video of one picture written by the video writer, as a show recording
// or a clip export is.
bool WriteVideoFile(const QString &path)
{
    MediaWriter writer;
    QString error;
    VideoEncoding video;
    video.Codec = ChooseVideoEncoder(rm_AVI, false, -1, &error);
    video.Width = 16;
    video.Height = 16;
    if (!writer.Open(path, rm_AVI, &error) || !writer.AddVideo(video, &error) || !writer.Begin(&error))
        return false;
    AVFrame *picture = av_frame_alloc();
    picture->format = writer.PictureFormat();
    picture->width = writer.PictureWidth();
    picture->height = writer.PictureHeight();
    bool written = av_frame_get_buffer(picture, 0) >= 0;
    for (int plane = 0; written && plane < AV_NUM_DATA_POINTERS && picture->buf[plane]; ++plane)
        std::memset(picture->buf[plane]->data, 128, picture->buf[plane]->size);
    written = written && writer.WriteVideo(picture, &error);
    av_frame_free(&picture);
    return written && writer.Finish(&error);
}

bool Thrown(const std::function<void()> &call)
{
    try {
        call();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// A link to a file outside, then a dangling link, in the place of the file
// `path` the writer has just written: both refused, the file outside
// untouched, nothing made where the dangling link points, the link left.
void RefusesLinksInPlace(const Writer &w, const QString &path, const QTemporaryDir &outside)
{
    const QString target = outside.filePath("ajeno");
    Put(target, "fuera");
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(target, path));
    EXPECT_FALSE(w.write(path)) << "through a link to a file";
    EXPECT_EQ(ReadAll(target), "fuera");
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), target);

    const QString nowhere = outside.filePath("nada");
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(nowhere, path));
    EXPECT_FALSE(w.write(path)) << "through a dangling link";
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    ASSERT_TRUE(QFile::remove(path));
}

class FileWrites : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
        data = home.Path() + "DATA/";
        keptDataRoot = Program().DataRoot;
        Program().DataRoot = data;
        ASSERT_TRUE(QDir().mkpath(data));
        picture = QImage(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::red);
        Put(outside.filePath("escudo.png"), "PNG picture");
    }
    void TearDown() override { Program().DataRoot = keptDataRoot; }

    // The writers of the data folder, each with the file it writes.
    QList<Writer> DataWriters()
    {
        const QStringList lines = {"#VER#", "13", "Pase"};
        const TeamSeasonPlace place = TeamSeasonPlace::For(data, "Alba", "2025-2026");
        return {
            {"an enciphered data file", "Teams/" + kSeason + "/" + kSeason + ".tam",
             [=](const QString &path) { return bool(WriteEncryptedTextFile(path, lines, AnyText)); }},
            {"an enciphered rich-text file", "Users/TechComments/Panel.ctc",
             [=](const QString &path) { return bool(WriteEncryptedRichTextFile(path, lines, AnyText)); }},
            {"a comments catalogue", "Users/TechComments/Panel.ctc",
             [](const QString &path) {
                 return bool(WriteComenTecPanelFile(path, ComposeComenTecPanelText(QDate(2025, 9, 1), {}, TextTable(10, 1))));
             }},
            {"a report outline or template", "Users/Templates/Plantilla.inf",
             [](const QString &path) { return bool(WriteOutlineFile(path, AnEmptyReportOutline())); }},
            {"a variables file", "Users/Var/Ataque.var",
             [](const QString &path) { return bool(WriteVariablesFile(path, VariableSet(), nullptr)); }},
            {"an analysis record", "Teams/" + kSeason + "/Match_DataBase/[2025-09-01] [Alba] (1-0) [Cruz].lumos",
             [](const QString &path) {
                 TableStore store;
                 store.HG_ListaMultiPartidos.SetCell(0, 0, "0");
                 TextTable events;
                 ResetEventGrid(events);
                 return bool(WriteAnalysisRecord(BuildAnalysisFileText(store, events, 0, QDateTime::currentDateTime()), path));
             }},
            {"a pending clip job", "Users/Ana/Tmp_REC/Clip_0001.tmp_rec",
             [](const QString &path) {
                 QStringList record(200);
                 record[ClipLine::OutputName] = "Gol.wmv";
                 const QFileInfo info(path);
                 return bool(WriteClipJob(info.absolutePath(), info.fileName(), record));
             }},
            {"the user's options", "Users/Ana/Ana.usr",
             [=, this](const QString &) {
                 QDir().mkpath(data + "Users/Ana");
                 return bool(SaveUserOptions(QStringList(500, "0"), data, "Ana"));
             }},
            {"a rival's file with its folder", "Teams/" + kSeason + "/Team_DataBase/Cruz/Cruz.tdb",
             [=](const QString &) {
                 TableStore store;
                 store.HG_Equipos.SetCell(TableStore::TeamName, 2, "Cruz");
                 store.HG_Equipos.SetCell(TableStore::TeamLoaded, 2, "SI");
                 return bool(SaveTeamDatabaseFile(store, place, "Cruz", "Alba"));
             }},
            {"a slide or positioning drawing", "Teams/" + kSeason + "/Report_DataBase/Report_1/Informe/Diapo_0001.dgr",
             [](const QString &path) {
                 TDiagramGraph graph;
                 return Thrown([&] { graph.SaveToFile(path); });
             }},
            {"a crest or photo copied in", "Teams/" + kSeason + "/Team_DataBase/Cruz/escudo.png",
             [=, this](const QString &path) {
                 return !CopyFileInto(outside.filePath("escudo.png"), QFileInfo(path).absolutePath()).isEmpty();
             }},
            {"a slide or template file copied", "Teams/" + kSeason + "/Report_DataBase/Report_1/Informe/Diapo_0002.dgr",
             [=, this](const QString &path) { return bool(CopyFileInside(outside.filePath("escudo.png"), path, DataFolder())); }},
            {"a JPEG picture", "Teams/" + kSeason + "/Report_DataBase/Report_1/Informe/Imagen.jpg",
             [=, this](const QString &path) { return bool(WriteJpegFile(picture, path)); }},
            {"a picture of a drawing saved under the data folder", "Teams/" + kSeason + "/Imagen.bmp",
             [](const QString &path) {
                 TDiagramGraph graph;
                 return Thrown([&] { graph.SaveAsBitmap(path); });
             }},
            {"a CSV export saved under the data folder", "Eventos.csv",
             [=](const QString &path) { return bool(WriteEventExport(path, lines)); }},
            {"a show recording in its report's folder (the video writer)",
             "Teams/" + kSeason + "/Report_DataBase/Report_1/Informe/Exposicion.avi", WriteVideoFile},
            {"a clip exported into the data folder (the video writer)", "Videos/Gol.avi", WriteVideoFile},
        };
    }

    TempProgramFolder home;
    QTemporaryDir outside;
    QString data, keptDataRoot;
    QImage picture;
};
} // namespace

TEST_F(FileWrites, EveryWriterOfTheDataFolderRefusesLinks)
{
    for (const Writer &w : DataWriters()) {
        SCOPED_TRACE(w.what);
        const QString path = data + w.file;
        const QString top = w.file.section(u'/', 0, 0);
        QDir(data + top).removeRecursively();
        QFile::remove(data + top);

        // As it should be: written where it belongs.
        if (w.file.contains(u'/'))
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_TRUE(w.write(path)) << "an ordinary save is written";
        ASSERT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
        ASSERT_NO_FATAL_FAILURE(RefusesLinksInPlace(w, path, outside));

        // A folder link on the way (the first folder below the data folder
        // leads outside, to a copy of its folders): refused, nothing made or
        // changed outside.
        if (!w.file.contains(u'/'))
            continue; // written in the data folder itself: no folder on its way
        const QString away = outside.filePath("lejos/");
        QDir(away).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(away + QFileInfo(w.file).path()));
        ASSERT_TRUE(QDir(data + top).removeRecursively());
        ASSERT_TRUE(QFile::link(away + top, data + top));
        const QStringList before = Contents(outside.path());
        EXPECT_FALSE(w.write(path)) << "through a folder link";
        EXPECT_EQ(Contents(outside.path()), before);
        QFile::remove(data + top);
        QDir(away).removeRecursively();
    }
    // No temporary file is left anywhere.
    QStringList left;
    for (const QString &entry : Contents(data))
        if (IsWriteTemporaryName(QFileInfo(entry.section(u'=', 0, 0)).fileName()))
            left << entry;
    EXPECT_EQ(left, QStringList());
}

// The files of the program folder (settings, log) and the files a user
// chooses outside the data folder: never written through a link in the
// file's place.
TEST_F(FileWrites, ProgramAndChosenFilesAreNeverWrittenThroughALink)
{
    QTemporaryDir chosen;
    const QStringList lines = {"a;b;"};
    SettingsFile settings;
    const QList<Writer> writers = {
        {"the settings file", settings.Path(),
         [&](const QString &) { return settings.WriteSettingsLine(SettingsFile::LanguageLine, "2"); }},
        {"the error log", ErrorLogPath(),
         [](const QString &path) {
             const QByteArray before = QFileInfo(path).isFile() ? ReadAll(path) : QByteArray();
             WriteLog("Exception: TEST0001 una línea");
             return QFileInfo(path).isFile() && !QFileInfo(path).isSymLink() && ReadAll(path).size() > before.size();
         }},
        {"a CSV export", chosen.filePath("eventos.csv"),
         [=](const QString &path) { return bool(WriteEventExport(path, lines)); }},
        {"a JPEG picture", chosen.filePath("cronograma.jpg"),
         [=, this](const QString &path) { return bool(WriteJpegFile(picture, path)); }},
        {"a comments panel saved where the user chose", chosen.filePath("panel.ctc"),
         [](const QString &path) {
             return bool(WriteComenTecPanelFile(path, ComposeComenTecPanelText(QDate(2025, 9, 1), {}, TextTable(10, 1))));
         }},
        {"a drawing's picture", chosen.filePath("dibujo.emf"),
         [](const QString &path) {
             TDiagramGraph graph;
             return Thrown([&] { graph.SaveAsMetafile(path); });
         }},
        {"a clip exported where the user chose (the video writer)", chosen.filePath("clip.avi"), WriteVideoFile},
    };
    for (const Writer &w : writers) {
        SCOPED_TRACE(w.what);
        const QString &path = w.file;
        QFile::remove(path);
        ASSERT_TRUE(w.write(path)) << "an ordinary save is written";
        ASSERT_NO_FATAL_FAILURE(RefusesLinksInPlace(w, path, outside));
    }

    // The log, appended to rather than replaced, is not written through a
    // hard link either: the file it names may lie anywhere.
    const QString elsewhere = outside.filePath("registro");
    Put(elsewhere, "fuera\n");
    QFile::remove(ErrorLogPath());
    ASSERT_EQ(::link(QFile::encodeName(elsewhere).constData(), QFile::encodeName(ErrorLogPath()).constData()), 0)
        << "a hard link on one file system";
    WriteLog("Exception: TEST0002 otra línea");
    EXPECT_EQ(ReadAll(elsewhere), "fuera\n");
    QFile::remove(ErrorLogPath());
}

// A rename onto a name that is taken: refused unless the file there is to
// give way; then replaced in one step, a link there replaced itself (the
// file it points at untouched). A link is never moved.
TEST_F(FileWrites, ARenameReplacesAFileThereOnlyWhenAskedAndNeverALinksFile)
{
    const QString from = data + "nuevo.txt", to = data + "viejo.txt", target = outside.filePath("ajeno");
    Put(target, "fuera");
    const struct {
        const char *what;
        bool linkThere;
        FileThere there;
        bool renamed;
    } cases[] = {
        {"a file there, kept", false, FileThere::Kept, false},
        {"a file there, replaced", false, FileThere::Replaced, true},
        {"a link there, replaced", true, FileThere::Replaced, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Put(from, "nuevo");
        QFile::remove(to);
        if (c.linkThere)
            ASSERT_TRUE(QFile::link(target, to));
        else
            Put(to, "viejo");
        EXPECT_EQ(RenameFileInside(from, to, DataFolder(), c.there).Ok(), c.renamed);
        EXPECT_EQ(QFileInfo::exists(from), !c.renamed);
        EXPECT_FALSE(c.renamed && QFileInfo(to).isSymLink());
        EXPECT_EQ(ReadAll(to), c.renamed ? "nuevo" : "viejo");
        EXPECT_EQ(ReadAll(target), "fuera");
    }
    // A link in the old name's place stays where it is.
    QFile::remove(from);
    ASSERT_TRUE(QFile::link(target, from));
    EXPECT_EQ(RenameFileInside(from, to, DataFolder(), FileThere::Replaced).fault, WriteFault::Link);
    EXPECT_EQ(QFileInfo(from).symLinkTarget(), target);
    EXPECT_EQ(ReadAll(to), "nuevo");
}

// No folder is made through a link that leads out of the data folder: not
// the team-season's, rival's or profile's folders the program makes.
TEST_F(FileWrites, NoFolderIsMadeOutside)
{
    ASSERT_TRUE(QDir().mkpath(outside.filePath("Teams")));
    ASSERT_TRUE(QFile::link(outside.filePath("Teams"), data + "Teams"));
    const QStringList before = Contents(outside.path());
    EXPECT_EQ(MakeFolderPath(data + "Teams/" + kSeason + "/Team_DataBase/Cruz"), FolderFailure::Outside);
    EXPECT_FALSE(MakeFolderInside(data + "Teams/" + kSeason, DataFolder()));
    EXPECT_EQ(Contents(outside.path()), before);
    // A link that leads nowhere where a folder is to be made: refused for
    // what it is, with where it leads, and nothing made where it points.
    QDir(data + "Teams").removeRecursively();
    QFile::remove(data + "Teams");
    const struct {
        const char *what;
        QString target;
        FolderFailure failure;
    } dangling[] = {
        {"into the data folder", data + "Nada", FolderFailure::Link},
        {"out of the data folder", outside.filePath("nada"), FolderFailure::Outside},
    };
    for (const auto &d : dangling) {
        SCOPED_TRACE(d.what);
        ASSERT_TRUE(QFile::link(d.target, data + "Teams"));
        QString detail;
        EXPECT_EQ(MakeFolderPath(data + "Teams/" + kSeason, &detail), d.failure);
        EXPECT_TRUE(detail.contains(data + "Teams") && detail.contains(d.target)) << detail.toStdString();
        EXPECT_FALSE(detail.contains("File exists")) << detail.toStdString();
        EXPECT_FALSE(QFileInfo::exists(d.target));
        const QString told = FolderFailureMessage(d.failure, kSeason, data + "Teams", detail);
        // The reason as a sentence of its own.
        EXPECT_TRUE(told.contains((d.failure == FolderFailure::Link ? LangText[9991] : LangText[9983]).mid(1)))
            << told.toStdString();
        ASSERT_TRUE(QFile::remove(data + "Teams"));
    }
    // Inside, they are made.
    EXPECT_EQ(MakeFolderPath(data + "Users/Ana/Tmp_REC"), FolderFailure::None);
    EXPECT_TRUE(QFileInfo(data + "Users/Ana/Tmp_REC").isDir());
    // A data folder reached through a link is still the data folder.
    QTemporaryDir other;
    ASSERT_TRUE(QDir().mkpath(other.filePath("real/Users")));
    ASSERT_TRUE(QFile::link(other.filePath("real"), other.filePath("enlace")));
    Program().DataRoot = other.filePath("enlace") + "/";
    EXPECT_TRUE(WriteEncryptedTextFile(Program().DataRoot + "Users/Config.usr", {"0"}, AnyText));
    EXPECT_TRUE(QFileInfo(other.filePath("real/Users/Config.usr")).isFile());
}

// A refused save says why in its box, and does not promise a later save
// that would be refused the same way; a save that may work later does.
TEST_F(FileWrites, ARefusedSaveSaysWhy)
{
    const QString file = data + "Teams/" + kSeason + "/" + kSeason + ".tam";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    ASSERT_TRUE(QFile::link(outside.filePath("nada"), file));
    const WriteResult refused = WriteEncryptedTextFile(file, {"#LUMOS#"}, AnyText);
    EXPECT_EQ(refused.fault, WriteFault::Link);
    EXPECT_TRUE(refused.Lasting());
    const QString told = FilesNotSavedMessage({FileNotSaved(file, refused.fault)});
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(file) + ": " + LangText[9982])) << told.toStdString();
    EXPECT_TRUE(told.endsWith(LangText[9989]));
    EXPECT_FALSE(told.contains(LangText[8723])) << "no later save is promised";

    const WriteResult missing = WriteEncryptedTextFile(data + "Nada/archivo.tam", {"#LUMOS#"}, AnyText);
    EXPECT_EQ(missing.fault, WriteFault::NoFolder);
    EXPECT_FALSE(missing.Lasting());
    const QString later = FilesNotSavedMessage({FileNotSaved(data + "Nada/archivo.tam", missing.fault)});
    EXPECT_TRUE(later.contains(LangText[9984]));
    EXPECT_TRUE(later.endsWith(LangText[8723]));
}

// A file written again keeps its permissions, and is replaced whole.
TEST_F(FileWrites, AFileKeepsItsPermissions)
{
    const QString file = data + "Users/Config.usr";
    ASSERT_TRUE(QDir().mkpath(data + "Users"));
    ASSERT_TRUE(WriteDataFile(file, "uno"));
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(WriteDataFile(file, "dos"));
    EXPECT_EQ(ReadAll(file), "dos");
    EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther),
              QFile::ReadOwner | QFile::WriteOwner);
}

// A save cut short (the program killed while it wrote) leaves its temporary
// file beside the file: the next write into that folder clears it. A
// temporary file a write under way holds is left to it, and so is every file
// of another name, however it begins.
TEST_F(FileWrites, TemporaryFilesOfCutSavesAreCleared)
{
    const QString folder = data + "Users/";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString cut = ".lumora-save-00000000001x2y3z.tmp";
    const QString stale = ".lumora-save-0123456789abcdef.tmp";
    ASSERT_FALSE(IsWriteTemporaryName(cut)) << "not a name the write path makes";
    ASSERT_TRUE(IsWriteTemporaryName(stale));
    Put(folder + stale, QByteArray(4096, 'x'));                // a cut save's
    const QStringList users = {".lumora-otra.txt", ".lumora-notes", ".lumora-1x2y3z", cut};
    for (const QString &name : users)
        Put(folder + name, "the user's own");
    FileBeingWritten underWay;
    ASSERT_TRUE(underWay.Open(folder + "Config.usr", DataFolder()));
    ASSERT_TRUE(underWay.Write("uno", 3));

    ASSERT_TRUE(WriteDataFile(folder + "Otro.usr", "dos"));
    const auto left = [&] {
        QStringList names = QDir(folder).entryList({".lumora-*"}, QDir::Files | QDir::Hidden);
        names.removeIf([&](const QString &name) { return users.contains(name); });
        return names;
    };
    ASSERT_EQ(left().size(), 1) << "the write under way's: " << left().join(' ').toStdString();
    EXPECT_TRUE(IsWriteTemporaryName(left().value(0)));
    EXPECT_NE(left().value(0), stale);
    for (const QString &name : users)
        EXPECT_EQ(ReadAll(folder + name), "the user's own") << name.toStdString();

    // The write under way ends as it began.
    ASSERT_TRUE(underWay.Commit());
    EXPECT_EQ(ReadAll(folder + "Config.usr"), "uno");
    EXPECT_EQ(left(), QStringList());
}

// The child of the test below: a save of a whole record begun under the data
// folder it is given, stopped half way, waiting there to be killed.
TEST(FileWritesCut, DISABLED_SaveWaitingToBeKilled)
{
    const QString data = qEnvironmentVariable("LUMORA_TEST_FOLDER");
    ASSERT_FALSE(data.isEmpty());
    Program().DataRoot = data;
    FileBeingWritten save;
    ASSERT_TRUE(save.Open(data + "Teams/Alba [2025-2026]/Match_DataBase/P/P.lumos", DataFolder()));
    ASSERT_TRUE(save.Write("half a record", 13));
    std::printf("saving\n");
    std::fflush(stdout);
    for (;;)
        ::pause();
}

// A save killed with -9 half way leaves a whole temporary file beside the
// file it was to replace, which stays whole. When the program opens its data
// folder, every such leftover goes, in whatever folder it lies; nothing else
// goes: not a file of the user's that begins like one, not a leftover's name
// on a link, not what lies where a link leads, not a save under way.
TEST_F(FileWrites, WhatAKilledSaveLeftIsClearedWhenTheDataFolderIsOpened)
{
    const QString match = data + "Teams/Alba [2025-2026]/Match_DataBase/P/";
    ASSERT_TRUE(QDir().mkpath(match));
    Put(match + "P.lumos", "the record as last saved");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LUMORA_TEST_FOLDER", data);
    QProcess child;
    StartChild(child, "FileWritesCut.DISABLED_SaveWaitingToBeKilled", environment);
    QString output;
    while (!output.contains("saving") && child.waitForReadyRead(60000))
        output += QString::fromLocal8Bit(child.readAll());
    ASSERT_TRUE(output.contains("saving")) << output.toStdString();
    child.kill(); // SIGKILL: nothing of the program runs after it
    ASSERT_TRUE(child.waitForFinished(60000));
    QStringList left = QDir(match).entryList(QDir::Files | QDir::Hidden);
    left.removeAll("P.lumos");
    ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
    EXPECT_TRUE(IsWriteTemporaryName(left[0]));
    EXPECT_EQ(ReadAll(match + "P.lumos"), "the record as last saved");

    // Beside it: a file of the user's, a leftover's name on a link to a file
    // outside, a folder link to where a leftover's name lies, and a save
    // under way elsewhere.
    const QString stale = ".lumora-save-0123456789abcdef.tmp";
    ASSERT_TRUE(QDir().mkpath(data + "Users"));
    Put(data + "Users/.lumora-notes", "mine");
    Put(outside.filePath(stale), "outside");
    ASSERT_TRUE(QFile::link(outside.filePath(stale), data + "Users/" + stale));
    ASSERT_TRUE(QFile::link(outside.path(), data + "Teams/Enlace"));
    FileBeingWritten underWay;
    ASSERT_TRUE(underWay.Open(data + "Users/Config.usr", DataFolder()));

    ClearLeftTemporaries(DataFolder());
    EXPECT_EQ(QDir(match).entryList(QDir::Files | QDir::Hidden), QStringList{"P.lumos"});
    EXPECT_EQ(ReadAll(match + "P.lumos"), "the record as last saved");
    EXPECT_EQ(ReadAll(data + "Users/.lumora-notes"), "mine");
    EXPECT_TRUE(QFileInfo(data + "Users/" + stale).isSymLink());
    EXPECT_EQ(ReadAll(outside.filePath(stale)), "outside");
    ASSERT_TRUE(underWay.Write("uno", 3));
    ASSERT_TRUE(underWay.Commit());
    EXPECT_EQ(ReadAll(data + "Users/Config.usr"), "uno");
}

namespace {
// The user the refusal below is tried as when the tests run as root: the
// system's own unprivileged user.
constexpr uid_t kUnprivileged = 65534;

// Tries, as the user the process runs as, a file its owner made read-only
// and one it left writable, in `folder`.
void ExpectReadOnlyFileRefused(const QString &folder)
{
    const QString kept = folder + "/solo-lectura.tdb", open = folder + "/escribible.tdb";
    struct stat before {}, after {};
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &before), 0);
    const WriteResult refused = WriteFileInside(kept, "nuevo", folder);
    EXPECT_EQ(refused.fault, WriteFault::NotWritable) << refused.error.toStdString();
    EXPECT_EQ(ReadAll(kept), "viejo");
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file is not replaced";
    EXPECT_EQ(after.st_mode & 0777, 0444u);
    // Its permissions keep the user from nothing else.
    EXPECT_TRUE(WriteFileInside(open, "nuevo", folder));
    EXPECT_EQ(ReadAll(open), "nuevo");
    EXPECT_EQ(QDir(folder).entryList({".lumora-*"}, QDir::Files | QDir::Hidden), QStringList());
}
} // namespace

// The child of the test below, run as the unprivileged user.
TEST(FileWritesAsAUser, DISABLED_ReadOnlyFileRefused)
{
    const QString folder = qEnvironmentVariable("LUMORA_TEST_FOLDER");
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_EQ(::setgroups(0, nullptr), 0);
    ASSERT_EQ(::setgid(kUnprivileged), 0);
    ASSERT_EQ(::setuid(kUnprivileged), 0);
    ASSERT_NE(::geteuid(), 0u);
    ExpectReadOnlyFileRefused(folder);
}

// A file its owner made read-only is refused with the reason, not replaced
// by a new one of its name (as root would: the test tries it as a user).
TEST(FileWritesAsAUser, AFileItsOwnerMadeReadOnlyIsRefused)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    Put(folder + "/solo-lectura.tdb", "viejo");
    Put(folder + "/escribible.tdb", "viejo");
    ASSERT_EQ(::chmod(QFile::encodeName(folder + "/solo-lectura.tdb").constData(), 0444), 0);
    if (::geteuid() != 0) {
        ExpectReadOnlyFileRefused(folder);
        return;
    }
    // As root: the folder and its files become the unprivileged user's, and
    // a child run as that user tries them.
    for (const QString &path : {folder, folder + "/solo-lectura.tdb", folder + "/escribible.tdb"})
        if (::chown(QFile::encodeName(path).constData(), kUnprivileged, kUnprivileged) != 0)
            GTEST_SKIP() << "the files cannot be given to an unprivileged user";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LUMORA_TEST_FOLDER", folder);
    QProcess child;
    StartChild(child, "FileWritesAsAUser.DISABLED_ReadOnlyFileRefused", environment);
    QString output;
    const bool passed = ChildPassed(child, &output);
    if (!passed && output.contains("setuid(kUnprivileged)"))
        GTEST_SKIP() << "no unprivileged user can be taken here: " << output.toStdString();
    EXPECT_TRUE(passed) << output.toStdString();
}
