// Every file the program writes goes through one write path: a file under
// the data folder is written only when its real folder lies inside the data
// folder and the file is no link; a file of the program folder (settings,
// log) and a file the user chose elsewhere is never written through a link
// in its place. Each writer is tried against a link to a file outside, a
// dangling link and a folder link on its way: each is refused and nothing
// outside changes.
#include "TestSupport.h"

#include "analysis/AnalysisRecord.h"
#include "analysis/EventExport.h"
#include "app/ErrorLog.h"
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
#include "platform/video/JpegWriter.h"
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

#include <functional>

// The report outline's writer (reports/ReportOutline.h, whose names clash
// with the event export's in one file).
WriteResult WriteOutlineFile(const QString &path, const QStringList &lines, QString *error = nullptr);

namespace {
const QString kSeason = "Alba [2025-2026]";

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
             [=](const QString &path) { return bool(WriteEncryptedTextFile(path, lines)); }},
            {"an enciphered rich-text file", "Users/TechComments/Panel.ctc",
             [=](const QString &path) { return bool(WriteEncryptedRichTextFile(path, lines)); }},
            {"a comments catalogue", "Users/TechComments/Panel.ctc",
             [=](const QString &path) { return bool(WriteComenTecPanelFile(path, lines)); }},
            {"a report outline or template", "Users/Templates/Plantilla.inf",
             [=](const QString &path) { return bool(WriteOutlineFile(path, lines)); }},
            {"a variables file", "Users/Var/Ataque.var",
             [](const QString &path) { return bool(WriteVariablesFile(path, VariableSet(), nullptr)); }},
            {"an analysis record", "Teams/" + kSeason + "/Match_DataBase/[2025-09-01] [Alba] (1-0) [Cruz].lumos",
             [=](const QString &path) { return bool(WriteAnalysisRecord(lines, path)); }},
            {"a pending clip job", "Users/Ana/Tmp_REC/Clip_0001.tmp_rec",
             [](const QString &path) {
                 QStringList record(60);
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
        if (entry.contains("/.lumora-"))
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
         [=](const QString &path) { return bool(WriteComenTecPanelFile(path, lines)); }},
        {"a drawing's picture", chosen.filePath("dibujo.emf"),
         [](const QString &path) {
             TDiagramGraph graph;
             return Thrown([&] { graph.SaveAsMetafile(path); });
         }},
    };
    for (const Writer &w : writers) {
        SCOPED_TRACE(w.what);
        const QString &path = w.file;
        QFile::remove(path);
        ASSERT_TRUE(w.write(path)) << "an ordinary save is written";
        ASSERT_NO_FATAL_FAILURE(RefusesLinksInPlace(w, path, outside));
    }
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
    // Inside, they are made.
    EXPECT_EQ(MakeFolderPath(data + "Users/Ana/Tmp_REC"), FolderFailure::None);
    EXPECT_TRUE(QFileInfo(data + "Users/Ana/Tmp_REC").isDir());
    // A data folder reached through a link is still the data folder.
    QTemporaryDir other;
    ASSERT_TRUE(QDir().mkpath(other.filePath("real/Users")));
    ASSERT_TRUE(QFile::link(other.filePath("real"), other.filePath("enlace")));
    Program().DataRoot = other.filePath("enlace") + "/";
    EXPECT_TRUE(WriteEncryptedTextFile(Program().DataRoot + "Users/Config.usr", {"0"}));
    EXPECT_TRUE(QFileInfo(other.filePath("real/Users/Config.usr")).isFile());
}

// A refused save says why in its box, and does not promise a later save
// that would be refused the same way; a save that may work later does.
TEST_F(FileWrites, ARefusedSaveSaysWhy)
{
    const QString file = data + "Teams/" + kSeason + "/" + kSeason + ".tam";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    ASSERT_TRUE(QFile::link(outside.filePath("nada"), file));
    const WriteResult refused = WriteEncryptedTextFile(file, {"#LUMOS#"});
    EXPECT_EQ(refused.fault, WriteFault::Link);
    EXPECT_TRUE(refused.Lasting());
    const QString told = FilesNotSavedMessage({FileNotSaved(file, refused.fault)});
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(file) + ": " + LangText[9982])) << told.toStdString();
    EXPECT_TRUE(told.endsWith(LangText[9989]));
    EXPECT_FALSE(told.contains(LangText[8723])) << "no later save is promised";

    const WriteResult missing = WriteEncryptedTextFile(data + "Nada/archivo.tam", {"#LUMOS#"});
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
