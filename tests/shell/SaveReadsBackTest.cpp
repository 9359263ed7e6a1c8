// A save never replaces a readable file with one that reads back different:
// every writer of a data file reads what it is about to write with its own
// reader, through the one write path. Each writer saves a file, then is
// handed values its reader may not take back (a character outside the files'
// code page, line breaks, the file's separators and tags): each save ends
// with the file opened again holding what was saved, or refused, naming the
// file and the field, with the file it had written kept byte for byte and no
// temporary file left beside it. The same for random values built of those
// pieces, every writer's round trip in the suite's short form.
#include "TestSupport.h"

#include "analysis/AnalysisRecord.h"
#include "analysis/EventRegister.h"
#include "app/LanguageTable.h"
#include "app/ProgramState.h"
#include "app/ReadFaultText.h"
#include "comments/ComenTecPanelFile.h"
#include "formats/AES.h"
#include "formats/RichText.h"
#include "platform/Cp1252.h"
#include "options/ClipJobRecord.h"
#include "platform/FileWrites.h"
#include "platform/SafeNames.h"
#include "platform/TextTable.h"
#include "setup/AnalysedMatches.h"
#include "setup/AnalysisHandover.h"
#include "setup/ReportWizardRules.h"
#include "setup/VariableSet.h"
#include "teams/RivalTeams.h"
#include "teams/TableStore.h"
#include "teams/TeamServices.h"
#include "teams/TeamSeasonText.h"
#include "teams/UserOptions.h"
#include "widgets/SaveFailures.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>

// The report outline's writer and reader (reports/ReportOutline.h, whose
// names clash with the event export's in one program).
#include "reports/ReportOutline.h"

QStringList AnEmptyReportOutline()
{
    return ReportOutlineText().Lines();
}

namespace {
const QString kTeam = "Alba", kSeason = "2025-2026";

// A writer of one data file: it saves the file with `value` in one of its
// text fields, and reads that field back as the program opens the file (no
// value when the file does not open).
struct Writer {
    const char *what;
    QString file; // under the data folder
    QStringList separators; // what separates its fields and sections
    std::function<WriteResult(const QString &value)> save;
    std::function<std::optional<QString>()> read;
};

// What no writer can take back: a character outside the files' code page.
const QString kForeign = QStringLiteral("Ω");

// Values a typed or pasted text may hold that a file may not take back.
QStringList HostileValues(const Writer &w)
{
    QStringList values = {kForeign, "Juan\nCarlos", "Juan\n", "Juan\rCarlos", QString("Juan") + QChar(0x2028) + "Carlos",
                          "Juan\vCarlos", "#Juan", "   ", "#DEPORTISTAS#", "#DIAPOSITIVAS#", "::GRUPO2::Juan"};
    for (const QString &separator : w.separators)
        values << "Juan" + separator + "Carlos";
    return values;
}
class SaveReadsBack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
        data = home.Path() + "DATA/";
        kept = Program().DataRoot;
        Program().DataRoot = data;
        place = TeamSeasonPlace::For(data, kTeam, kSeason);
        for (const QString &folder : {place.Folder(), place.MatchesFolder() + "Partido/", place.RivalFolder("Cruz"),
                                      data + "Users/Ana/Tmp_REC/", data + "Users/Var/", data + "Users/TechComments/",
                                      place.Folder() + "Report_DataBase/Informe/"})
            ASSERT_TRUE(QDir().mkpath(folder));
    }
    void TearDown() override { Program().DataRoot = kept; }

    QString Path(const QString &file) const { return data + file; }

    QList<Writer> Writers()
    {
        const QString record = "Teams/" + place.teamSeason + "/Match_DataBase/Partido/Partido.lumos";
        const QString outline = "Teams/" + place.teamSeason + "/Report_DataBase/Informe/Informe.inf";
        return {
            {"an analysis record (a team's crest)", record, {";", "$", "::"},
             [=, this](const QString &crest) {
                 TableStore store;
                 QStringList row(48);
                 row[0] = "0";
                 row[1] = kTeam;
                 row[2] = "Cruz";
                 row[8] = Path(record);
                 row[23] = "clRed";
                 row[25] = "ALB";
                 row[36] = crest;
                 row[27] = "[1] Luis;1;1;0;152;154;$";
                 store.HG_ListaMultiPartidos.SetRow(0, row);
                 TextTable events;
                 ResetEventGrid(events);
                 const QStringList text =
                     BuildAnalysisFileText(store, events, 0, QDateTime(QDate(2025, 9, 1), QTime(20, 0)));
                 return WriteAnalysisRecord(text, Path(record));
             },
             [=, this]() -> std::optional<QString> {
                 const RecordToOpen opened = ReadRecordToOpen(Path(record));
                 QStringList row(48);
                 if (!opened.Ok() || !ReadRecordHead(opened.lines, row, QDateTime::currentDateTime()))
                     return std::nullopt;
                 return row[36];
             }},
            {"a team-season (a player's sporting name)", place.FilePath().mid(data.size()), {";", "$"},
             [this](const QString &name) {
                 TableStore store;
                 TextTable squad(15, 2);
                 squad.SetRow(1, {"1", name, "9", "", "", "", "", "", "", "", "", "", "", kTeam, "$"});
                 TeamSeasonSections sections;
                 sections.squad = &squad;
                 return WriteTeamSeasonHeader(store, TeamSeasonHeader{}, place, sections);
             },
             [this]() -> std::optional<QString> {
                 TeamSeasonText text;
                 if (!ReadTeamSeasonFile(place.FilePath(), &text))
                     return std::nullopt;
                 TextTable players(15, 1);
                 AppendSquadRecords(text.Records(TeamTags::DEPORTISTAS), players, kTeam);
                 return players.Cell(TableStore::PlayerName, 1);
             }},
            {"a rival's file (a player's name)", place.RivalFilePath("Cruz").mid(data.size()), {";", "$"},
             [this](const QString &name) {
                 TableStore store;
                 store.HG_Equipos.SetCell(TableStore::TeamName, 2, "Cruz");
                 store.HG_Equipos.SetCell(TableStore::TeamLoaded, 2, "SI");
                 store.HG_Jugadores.SetRow(1, {"1", name, "7", "", "", "", "", "", "", "", "", "", "", "Cruz", "$"});
                 return SaveTeamDatabaseFile(store, place, "Cruz", kTeam);
             },
             [this]() -> std::optional<QString> {
                 TableStore store;
                 store.HG_Equipos.SetCell(TableStore::TeamName, 2, "Cruz");
                 if (!LoadRivalTeamFile("Cruz", store, place))
                     return std::nullopt;
                 const int row = store.HG_Jugadores.FindRow(TableStore::PlayerTeam, "Cruz");
                 return store.HG_Jugadores.Cell(TableStore::PlayerName, row);
             }},
            {"a report outline (its author)", outline, {";", "-"},
             [=, this](const QString &author) {
                 ReportOutlineText text;
                 text.header.author = author;
                 return WriteOutlineFile(Path(outline), text);
             },
             [=, this]() -> std::optional<QString> {
                 QStringList lines;
                 if (!ReadOutlineFile(Path(outline), &lines))
                     return std::nullopt;
                 return ReportOutlineText::Parse(lines).header.author;
             }},
            {"a variables file (a group's name)", "Users/Var/Ataque.var", {";", "&", "$"},
             [this](const QString &name) {
                 VariableSet set;
                 set.Groups[0].Name = name;
                 set.Groups[0].Roots.push_back(VariableNode{"Pase", 1, 7});
                 set.Grid.SetRow(1, {"1", "1", "Pase", "0", "0", "0", "7", "10", "3", "", "PAS", "0", "", "clWhite"});
                 return WriteVariablesFile(Path("Users/Var/Ataque.var"), set, nullptr);
             },
             [this]() -> std::optional<QString> {
                 QStringList lines;
                 VariableSet set;
                 if (!ReadVariablesFile(Path("Users/Var/Ataque.var"), &lines, nullptr) || !set.Read(lines, 0))
                     return std::nullopt;
                 return set.Groups[0].Name;
             }},
            {"the user's options (an option's line)", "Users/Ana/Ana.usr", {},
             [this](const QString &folder) {
                 QStringList options;
                 ResetUserOptions(options, kSpanish);
                 options[UserOptionLine::VideoChoice1] = folder;
                 return SaveUserOptions(options, data, "Ana");
             },
             [this]() -> std::optional<QString> {
                 QStringList options;
                 if (!ReadUserOptions(options, data, "Ana", kSpanish).fromFile)
                     return std::nullopt;
                 return options[UserOptionLine::VideoChoice1];
             }},
            {"a pending clip job (its overlay text)", "Users/Ana/Tmp_REC/Clip_0001.tmp_rec", {},
             [this](const QString &text) {
                 ClipRecordInputs in;
                 in.SourceVideo = data + "partido.mp4";
                 in.DestinationFolder = data;
                 in.OutputName = "Gol.wmv";
                 in.FrameRate = 25;
                 in.Text = text;
                 return WriteClipJob(data + "Users/Ana/Tmp_REC", "Clip_0001.tmp_rec", BuildClipRecord(in));
             },
             [this]() -> std::optional<QString> {
                 QStringList record;
                 if (!ReadClipJob(Path("Users/Ana/Tmp_REC/Clip_0001.tmp_rec"), &record))
                     return std::nullopt;
                 return record[ClipLine::Text];
             }},
            {"a comments catalogue (a comment's text)", "Users/TechComments/Panel.ctc", {";"},
             [this](const QString &comment) {
                 TextTable comments(ComenTec::kCommentColumns, 1);
                 comments.SetRow(0, {"2", "1", "1", comment, "clBlack", "", "1", "13", "13", "4"});
                 const QStringList text =
                     ComposeComenTecPanelText(QDate(2025, 9, 1), {"1;0;;DEFENSA;clBlack;fsBold;"}, comments);
                 return WriteComenTecPanelFile(Path("Users/TechComments/Panel.ctc"), text);
             },
             [this]() -> std::optional<QString> {
                 QStringList lines;
                 TextTable comments(ComenTec::kCommentColumns, 1);
                 if (!ReadComenTecPanelFile(Path("Users/TechComments/Panel.ctc"), &lines)
                     || !ReadComenTecSection(lines, ComenTec::kCommentsTag, comments))
                     return std::nullopt;
                 return comments.Cell(ComenTec::ComText, 0);
             }},
        };
    }

    TempProgramFolder home;
    QString data, kept;
    TeamSeasonPlace place;
};
} // namespace

namespace {
// A save of `value` by `w`: opened again, the file holds it; or the save was
// refused, and the file holds what it held before, byte for byte, with no
// temporary file beside it. The box of a refused save names the file and the
// field (its line, or why the file would not open again).
void ExpectSavedOrRefused(const Writer &w, const QString &path, const QString &value, bool mustRefuse)
{
    const QByteArray before = ReadAll(path);
    const std::optional<QString> held = w.read();
    const WriteResult saved = w.save(value);
    if (saved && !mustRefuse) {
        EXPECT_EQ(w.read(), std::optional<QString>(value)) << "opened again, it holds what was saved";
        return;
    }
    EXPECT_EQ(saved.fault, WriteFault::ReadsBackDifferent) << saved.error.toStdString();
    EXPECT_TRUE(saved.error.contains(path)) << saved.error.toStdString();
    EXPECT_EQ(ReadAll(path), before) << "the file is kept byte for byte";
    EXPECT_EQ(w.read(), held);
    QStringList left;
    for (const QString &entry : QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden))
        if (IsWriteTemporaryName(entry))
            left << entry;
    EXPECT_EQ(left, QStringList()) << "no temporary file is left";
    const QString told = FilesNotSavedMessage({FileNotSaved(path, saved)});
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(path))) << told.toStdString();
    const ReadBackFault &where = saved.readBack;
    if (where.refusal.isEmpty()) {
        ASSERT_GT(where.line, 0) << saved.error.toStdString();
        EXPECT_TRUE(told.contains(LangText[9941].arg(where.line))
                    || told.contains(LangText[9942].arg(where.line).arg(where.field)))
            << told.toStdString();
    } else {
        EXPECT_TRUE(told.contains(LangText[9943].arg(where.refusal))) << told.toStdString();
    }
    EXPECT_TRUE(told.endsWith(LangText[9944])) << "no later save is promised for the same value";
}
} // namespace

// Every writer against the values a field may be handed: each save opens
// again as saved, or is refused with the file kept. A character outside the
// files' code page no writer can take back: every writer refuses it.
TEST_F(SaveReadsBack, EveryWriterSavesWhatOpensAgainOrRefusesAndKeepsTheFile)
{
    for (const Writer &w : Writers()) {
        SCOPED_TRACE(w.what);
        const QString path = Path(w.file);
        const WriteResult first = w.save("Norte");
        ASSERT_TRUE(first) << first.error.toStdString();
        ASSERT_EQ(w.read(), std::optional<QString>("Norte")) << "what was saved opens again";
        for (const QString &value : HostileValues(w)) {
            SCOPED_TRACE(value.toStdString());
            ASSERT_TRUE(w.save("Norte"));
            ExpectSavedOrRefused(w, path, value, value == kForeign);
        }
    }
}

// The suite's short form of a fuzz over every writer's round trip: values
// made of random pieces (the hostile ones among plain words), each saved
// over the last; every save opens again as saved, or is refused with the
// file kept. WRITER_FUZZ_ROUNDS and WRITER_FUZZ_SEED allow a longer run.
TEST_F(SaveReadsBack, EveryWritersRoundTripUnderRandomValues)
{
    const int rounds = qEnvironmentVariableIsSet("WRITER_FUZZ_ROUNDS") ? qEnvironmentVariableIntValue("WRITER_FUZZ_ROUNDS")
                                                                       : 60;
    QRandomGenerator random(qEnvironmentVariableIsSet("WRITER_FUZZ_SEED")
                                ? quint32(qEnvironmentVariableIntValue("WRITER_FUZZ_SEED"))
                                : 131u);
    for (const Writer &w : Writers()) {
        SCOPED_TRACE(w.what);
        const QString path = Path(w.file);
        ASSERT_TRUE(w.save("Norte"));
        QStringList pieces = HostileValues(w) + QStringList{"Pase", "Ñandú", "José Ángel", "€", " ", "1", "\t", ""};
        pieces.removeAll(kForeign);
        for (int round = 0; round < rounds; ++round) {
            QString value;
            for (int n = 1 + random.bounded(4); n > 0; --n)
                value += pieces.at(random.bounded(int(pieces.size())));
            SCOPED_TRACE("round " + std::to_string(round) + ": " + value.toStdString());
            ExpectSavedOrRefused(w, path, value, false);
        }
    }
}

// Every enciphered reader refuses a text with a control character in a line:
// what a block damaged inside the cipher deciphers to. Each writer's file,
// with the control character put into the field it wrote, does not open.
TEST_F(SaveReadsBack, EveryEncipheredReaderRefusesAGarbledText)
{
    for (const Writer &w : Writers()) {
        SCOPED_TRACE(w.what);
        const QString path = Path(w.file);
        ASSERT_TRUE(w.save("Norte"));
        const bool rich = path.endsWith(".inf") || path.endsWith(".ctc");
        const QByteArray bytes = ReadAll(path);
        const std::optional<QByteArray> plain =
            DecryptBytes(rich ? DocumentPlainText(bytes).toLatin1() : bytes, DataFilePassword());
        ASSERT_TRUE(plain);
        QStringList lines = SplitLines(FromCp1252(*plain));
        const qsizetype at = lines.indexOf(QRegularExpression(".*Norte.*"));
        ASSERT_GE(at, 0);
        lines[at].replace("Norte", QString("No") + QChar(0x01) + "rte");
        const QByteArray cipher = EncryptBytes(JoinCrLf(lines), DataFilePassword());
        ASSERT_TRUE(WriteDataFile(path, rich ? PlainTextToRtf(SplitLines(QString::fromLatin1(cipher))) : cipher));
        EXPECT_EQ(w.read(), std::nullopt) << "line " << at + 1;
    }
}

// The suite's short form of a fuzz over every enciphered file kind damaged
// as a disk or a copy damages one: a single cipher block of the file a
// writer saved, replaced by random bytes (the cipher's blocks stand alone, so
// the rest still deciphers). Each damaged file is refused, and kept byte for
// byte, or reads exactly as the file before the damage (a block past the
// text's end). BLOCK_FUZZ_ROUNDS (random fillings of each block) and
// BLOCK_FUZZ_SEED allow a longer run.
TEST_F(SaveReadsBack, EveryEncipheredFileWithOneBlockGarbledIsRefusedOrReadAsBefore)
{
    const int rounds = qEnvironmentVariableIsSet("BLOCK_FUZZ_ROUNDS") ? qEnvironmentVariableIntValue("BLOCK_FUZZ_ROUNDS")
                                                                      : 3;
    QRandomGenerator random(qEnvironmentVariableIsSet("BLOCK_FUZZ_SEED")
                                ? quint32(qEnvironmentVariableIntValue("BLOCK_FUZZ_SEED"))
                                : 142u);
    for (const Writer &w : Writers()) {
        // The user's options hold names and folders on lines of their own:
        // a block garbled inside one of them, running no lines together,
        // reads as a name or a folder. They are measured, not held to it.
        const bool freeValues = w.file.endsWith(".usr");
        SCOPED_TRACE(w.what);
        const QString path = Path(w.file);
        ASSERT_TRUE(w.save("Norte"));
        const bool rich = path.endsWith(".inf") || path.endsWith(".ctc");
        const QByteArray good = ReadAll(path);
        const auto cipherOf = [rich](const QByteArray &bytes) {
            return FromBase64Lines(rich ? DocumentPlainText(bytes).toLatin1() : bytes);
        };
        const auto plainOf = [rich](const QByteArray &bytes) {
            return DecryptBytes(rich ? DocumentPlainText(bytes).toLatin1() : bytes, DataFilePassword());
        };
        const std::optional<QByteArray> cipher = cipherOf(good), before = plainOf(good);
        ASSERT_TRUE(cipher && before);
        int refused = 0, damaged = 0, readDamaged = 0, blocks = 0;
        for (qsizetype block = 4; block + 16 <= cipher->size(); block += 16, ++blocks) {
            for (int round = 0; round < rounds; ++round) {
                QByteArray garbled = *cipher;
                for (int k = 0; k < 16; ++k)
                    garbled[block + k] = char(random.bounded(256));
                const QByteArray base64 = ToBase64Lines(garbled);
                const QByteArray bytes = rich ? PlainTextToRtf(SplitLines(QString::fromLatin1(base64))) : base64;
                ASSERT_TRUE(WriteDataFile(path, bytes));
                SCOPED_TRACE("block at " + std::to_string(block) + ", round " + std::to_string(round));
                const std::optional<QByteArray> after = plainOf(bytes);
                ASSERT_TRUE(after) << "the damage is inside the cipher";
                damaged += *after != *before;
                if (w.read()) {
                    readDamaged += *after != *before;
                    const QStringList read = SplitLines(FromCp1252(*after)), meant = SplitLines(FromCp1252(*before));
                    const ReadBackFault differs = FirstLineReadBackDifferent(meant, read);
                    if (!freeValues)
                        EXPECT_EQ(*after, *before) << "a garbled text read as the user's: " << differs.log.toStdString();
                } else {
                    ++refused;
                    EXPECT_EQ(ReadAll(path), bytes) << "the refused file is kept byte for byte";
                }
            }
        }
        std::printf("%-45s %3d blocks x %2d fills: %5d damaged, %5d refused, %3d read damaged\n", w.what, blocks,
                    rounds, damaged, refused, readDamaged);
        if (!freeValues)
            EXPECT_EQ(refused, damaged);
        ASSERT_TRUE(WriteDataFile(path, good));
    }
}

// What a user types into a field out of the signs the files' code page
// holds (runs of one sign, fractions, marks) is no damage: each writer saves
// it, and it opens again as typed, however unlike a word it looks.
TEST_F(SaveReadsBack, EveryWriterSavesTheSignsAFieldTakesAndOpensThemAgain)
{
    const QStringList typed = {QStringLiteral("••••••••"), QStringLiteral("€€€€€€€€"), QStringLiteral("½ ¼ ¾ ½"),
                               QStringLiteral("¿¡«»‰†‡ˆ˜™š›œžŸ"), QStringLiteral("¤¦§¨©ª¬®¯°±²³´µ¶·¸¹º"),
                               QStringLiteral("ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß"), QStringLiteral("12/34/5678 99:99")};
    for (const Writer &w : Writers()) {
        SCOPED_TRACE(w.what);
        for (const QString &value : typed) {
            SCOPED_TRACE(value.toStdString());
            const WriteResult saved = w.save(value);
            EXPECT_TRUE(saved) << saved.error.toStdString();
            EXPECT_EQ(w.read(), std::optional<QString>(value));
        }
    }
}

namespace {
// The plain text of an enciphered file with its block `block` (16 bytes
// from offset 16 x block of the text) replaced by `garbage`, as a block
// garbled inside the cipher deciphers: the rest of the text stands.
QByteArray WithBlockReplaced(const QByteArray &plain, qsizetype block, const QByteArray &garbage)
{
    QByteArray text = plain;
    text.replace(block * 16, 16, garbage.left(16).leftJustified(16, 'x'));
    return text.left(plain.size());
}
} // namespace

// A block garbled into bytes of no control character, where the format's
// lines are short: lines run together (the record's head loses a tag, the
// options lose their places) or a record's line loses its separators. Each
// such file is refused with the line named, and kept byte for byte.
TEST_F(SaveReadsBack, AGarbledBlockThatRunsLinesTogetherOrTakesSeparatorsIsRefusedWithItsLine)
{
    const QList<Writer> writers = Writers();
    const Writer &record = writers[0], &options = writers[5];
    ASSERT_TRUE(QString(record.file).endsWith(".lumos") && QString(options.file).endsWith(".usr"));
    // Bytes a garbled block gave in the longer fuzz (CP1252, no control).
    const QByteArray garbage = QByteArray("\xB4\x86&\xF2q4\xEB" "c\xD9sa\xC3\xB4+\xD4\x92");
    struct Case {
        const char *what;
        const Writer &writer;
        QString within; // the block holding the start of this text
        int line;       // the line named, from 1
    };
    const Case cases[] = {
        {"the record's empty head lines and a head tag run together", record, "\r\n\r\n#COMPETICION#", 13},
        {"a record's player line without its separators", record, ";1;1;0;152;154;", 40},
        {"the options' lines run together", options, "\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Path(c.writer.file);
        ASSERT_TRUE(c.writer.save("Norte"));
        const std::optional<QByteArray> plain = DecryptBytes(ReadAll(path), DataFilePassword());
        ASSERT_TRUE(plain);
        qsizetype at = plain->indexOf(c.within.toLatin1(), c.writer.file.endsWith(".usr") ? 200 : 0);
        ASSERT_GE(at, 0);
        const QByteArray damaged = WithBlockReplaced(*plain, at / 16 + (at % 16 > 8), garbage);
        ASSERT_NE(damaged, *plain);
        ASSERT_FALSE(HoldsCp1252Control(damaged.mid((at / 16 + (at % 16 > 8)) * 16, 16)));
        const QByteArray bytes = EncryptBytes(damaged, DataFilePassword());
        ASSERT_TRUE(WriteDataFile(path, bytes));
        EXPECT_EQ(c.writer.read(), std::nullopt) << "a garbled text is not read as the user's";
        EXPECT_EQ(ReadAll(path), bytes) << "the refused file is kept byte for byte";
        if (c.line > 0) {
            const RecordToOpen opened = ReadRecordToOpen(path);
            EXPECT_TRUE(opened.fault.formatLine);
            EXPECT_EQ(opened.fault.garbledLine + 1, c.line) << opened.log.toStdString();
            EXPECT_TRUE(opened.log.contains(path)) << opened.log.toStdString();
        }
    }
}

// What a user may type into the free fields of a record's head and team
// lines and of the options (names, folders), in any character of the code
// page, however long and unlike a word, and what the program itself puts
// there: saved, it opens again as typed.
TEST_F(SaveReadsBack, TheFreeFieldsOfARecordAndTheOptionsKeepWhatAUserTypes)
{
    const QStringList typed = {QStringLiteral("ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß"),
                               QStringLiteral("¿¡«»‰†‡ˆ˜™š›œžŸ€‚ƒ„…"), QStringLiteral("¤¦§¨©ª¬®¯°±²³´µ¶·¸¹º"),
                               QStringLiteral("€€€€€€€€€€€€€€€€€€€€"), QStringLiteral("Juan#"), QStringLiteral("COMPETICION#"),
                               QStringLiteral("Juan ::EQUIPO2:: #Juan#"), QStringLiteral("12:30"),
                               QStringLiteral("0"), QStringLiteral("José Ángel Núñez de la Peña y Ordóñez (2º)"),
                               QStringLiteral("!\"%&'()*+,-./:<=>?@[\\]^_`{|}~")};
    const QString path = Path("Teams/" + place.teamSeason + "/Match_DataBase/Partido/Partido.lumos");
    for (const QString &value : typed) {
        SCOPED_TRACE(value.toStdString());
        TableStore store;
        QStringList row(48);
        row[0] = "0";
        row[1] = kTeam;
        row[2] = "Cruz";
        row[5] = value;  // competition
        row[7] = value;  // author
        row[8] = path;
        row[13] = "21:05";
        row[14] = value; // organisation
        row[16] = value; // venue
        row[23] = "clRed";
        row[25] = value; // short name
        row[27] = "[1] " + value + ";1;1;0;152;154;$[2] " + value + ";2;1;1;153;154;$";
        row[28] = value + ";0;0;0;10;1;$";
        store.HG_ListaMultiPartidos.SetRow(0, row);
        TextTable events;
        ResetEventGrid(events);
        const QStringList text = BuildAnalysisFileText(store, events, 0, QDateTime(QDate(2025, 9, 1), QTime(20, 0)));
        const WriteResult saved = WriteAnalysisRecord(text, path);
        ASSERT_TRUE(saved) << saved.error.toStdString();
        const RecordToOpen opened = ReadRecordToOpen(path);
        ASSERT_TRUE(opened.Ok()) << opened.log.toStdString();
        EXPECT_EQ(opened.lines, text);

        QStringList options;
        ResetUserOptions(options, kSpanish);
        options[UserOptionLine::LastTeam] = value;
        options[UserOptionLine::LastSeason] = value;
        for (int line = UserOptionLine::DataChoice2; line <= UserOptionLine::ReportChosen; ++line)
            options[line] = value;
        options[UserOptionLine::LaserWidth] = value;
        ASSERT_TRUE(SaveUserOptions(options, data, "Ana"));
        QStringList read;
        EXPECT_TRUE(ReadUserOptions(read, data, "Ana", kSpanish).fromFile);
        EXPECT_EQ(read, options);
    }
}

// Lines as the longer fuzz found them garbled by one block, where the
// format's reader stops a section at a line that begins with "#", or takes
// a team's line of fewer fields: each file is refused, and kept byte for
// byte, rather than read without what stands after the garbled line.
TEST_F(SaveReadsBack, ALineGarbledIntoATagOrATeamLineWithoutItsFieldsIsRefused)
{
    const QList<Writer> writers = Writers();
    struct Case {
        const char *what;
        const char *file; // the writer's file ends so
        QString line, garbled;
    };
    const Case cases[] = {
        {"a variables file's last group", ".var", "::GRUPO5::;", QStringLiteral("#eµ²Í›<•œì9`$õõ]")},
        {"a comment of a catalogue", ".ctc", "2;1;1;Norte;clBlack;;1;13;13;4;;",
         QStringLiteral("#eµ²Í›<•œì9`$õõ]ack;;1;13;13;4;;")},
        {"a record's team line", ".lumos", "::EQUIPO1::clRed;ALB;Norte;", QStringLiteral("::EQUIPO1::clRed;K‹¡ouµ¤¬")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto w = std::find_if(writers.begin(), writers.end(), [&](const Writer &x) { return x.file.endsWith(c.file); });
        ASSERT_NE(w, writers.end());
        const QString path = Path(w->file);
        ASSERT_TRUE(w->save("Norte"));
        const bool rich = path.endsWith(".ctc");
        const QByteArray good = ReadAll(path);
        const std::optional<QByteArray> plain =
            DecryptBytes(rich ? DocumentPlainText(good).toLatin1() : good, DataFilePassword());
        ASSERT_TRUE(plain);
        QStringList lines = SplitLines(FromCp1252(*plain));
        const qsizetype at = lines.indexOf(c.line);
        ASSERT_GE(at, 0);
        lines[at] = c.garbled;
        const QByteArray cipher = EncryptBytes(JoinCrLf(lines), DataFilePassword());
        const QByteArray bytes = rich ? PlainTextToRtf(SplitLines(QString::fromLatin1(cipher))) : cipher;
        ASSERT_TRUE(WriteDataFile(path, bytes));
        EXPECT_EQ(w->read(), std::nullopt) << "line " << at + 1;
        EXPECT_EQ(ReadAll(path), bytes) << "the refused file is kept byte for byte";
    }
}

// Every place that reads an analysis record from disk reads it as the
// loader does: a record garbled inside its cipher, cut short or emptied is
// refused by each, which tells the user what the loader tells (the file, and
// for a garbled block its line), takes nothing of it (no call-up, no score)
// and keeps the file byte for byte; a sound record reads the same through
// each.
TEST_F(SaveReadsBack, EveryReaderOfARecordRefusesADamagedOneAsTheLoaderDoes)
{
    Started started;
    ASSERT_TRUE(started.ok);
    Program().DataRoot = data;
    const QString path = Path("Teams/" + place.teamSeason + "/Match_DataBase/Partido/Partido.lumos");
    {
        TableStore store;
        QStringList row(48);
        row[0] = "0";
        row[1] = kTeam;
        row[2] = "Cruz";
        row[3] = "2-1";
        row[8] = path;
        row[23] = "clRed";
        row[24] = "clBlue";
        row[27] = kTeam + ";0;0;0;0;0;$[1] Luis;1;1;0;152;154;$[9] Juan;2;1;1;152;154;$";
        row[28] = "Cruz;0;0;0;0;0;$[5] Pedro;1;1;0;152;154;$";
        store.HG_ListaMultiPartidos.SetRow(0, row);
        TextTable events;
        ResetEventGrid(events);
        const WriteResult saved = WriteAnalysisRecord(
            BuildAnalysisFileText(store, events, 0, QDateTime(QDate(2025, 9, 1), QTime(20, 0))), path);
        ASSERT_TRUE(saved) << saved.error.toStdString();
    }
    const QByteArray good = ReadAll(path);
    const RecordToOpen sound = ReadRecordToOpen(path);
    ASSERT_TRUE(sound.Ok()) << sound.log.toStdString();

    // Each reader as the program calls it: what it took of the record (none
    // when it refused it), and what the user was told.
    struct Read {
        std::optional<QStringList> taken;
        QString told;
    };
    struct Reader {
        const char *what;
        QString refusal; // the words before the file's name
        std::function<Read()> read;
    };
    TextTable players(15, 1);
    players.SetRow(0, {"", "Luis", "1", "", "", "", "", "", "", "", "", "", "", kTeam, "$"});
    const Reader readers[] = {
        {"the load and the matches browser", LangText[1053],
         [&] {
             const RecordToOpen read = ReadRecordToOpen(path);
             return read.Ok() ? Read{read.lines, {}} : Read{std::nullopt, RecordRefusedText(LangText[1053], path, read)};
         }},
        {"the call-up trees of the set-up", LangText[1051],
         [&] {
             ScriptedMessages boxes;
             QTreeWidget callUp, squad;
             bool busy = false;
             FillLineupTrees({&callUp, &squad, &players, &busy}, kTeam, path);
             Read read;
             if (boxes.asked.isEmpty()) {
                 QStringList nodes;
                 for (int i = 0; callUp.topLevelItemCount() == 1 && i < callUp.topLevelItem(0)->childCount(); ++i)
                     nodes << callUp.topLevelItem(0)->child(i)->text(0);
                 read.taken = nodes;
             } else {
                 read.told = boxes.asked.value(0).text;
                 EXPECT_EQ(boxes.asked.size(), 1);
                 EXPECT_EQ(boxes.asked.value(0).title, LangText[1119]);
                 EXPECT_EQ(callUp.topLevelItem(0)->childCount(), 0) << "no call-up is taken from it";
             }
             return read;
         }},
        {"the new report's score", LangText[1053],
         [&] {
             RecordToOpen read;
             const QString score = ReportScoreOf(path, "7-7", &read);
             if (read.Ok())
                 return Read{QStringList{score}, {}};
             EXPECT_EQ(score, "7-7") << "the score the match was set up with";
             return Read{std::nullopt, RecordRefusedText(LangText[1053], path, read)};
         }},
    };
    // What each reader takes of the sound record.
    const QStringList soundTaken[] = {sound.lines, {"[1] Luis", "[9] Juan"}, {RecordScoreShown(sound.lines, "7-7")}};

    const std::optional<QByteArray> plain = DecryptBytes(good, DataFilePassword());
    ASSERT_TRUE(plain);
    // A block of a player line garbled into bytes of no control character
    // (as the longer fuzz found them): the lines it runs together are named
    // from the first of them.
    const qsizetype at = plain->indexOf(";1;1;0;152;154;");
    ASSERT_GE(at, 0);
    const qsizetype block = at / 16 + 1;
    const QByteArray garbled =
        EncryptBytes(WithBlockReplaced(*plain, block, QByteArray("\xB4\x86&\xF2q4\xEB" "c\xD9sa\xC3\xB4+\xD4\x92")),
                     DataFilePassword());
    const int garbledLine = int(plain->left(block * 16).count("\r\n")) + 1;
    struct Damage {
        const char *what;
        QByteArray bytes;
        int line; // the line named, from 1 (0: the file is refused whole)
    };
    const Damage damages[] = {
        {"a garbled block", garbled, garbledLine},
        {"cut short", good.left(good.size() / 2), 0},
        {"emptied", QByteArray(), 0},
    };
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.what);
        ASSERT_TRUE(WriteDataFile(path, d.bytes));
        const RecordToOpen loaded = ReadRecordToOpen(path);
        ASSERT_FALSE(loaded.Ok());
        if (d.line > 0) {
            EXPECT_EQ(loaded.fault.garbledLine + 1, d.line) << loaded.log.toStdString();
            EXPECT_TRUE(loaded.Reason().contains(QString::number(d.line))) << loaded.Reason().toStdString();
        }
        EXPECT_TRUE(loaded.log.contains(path)) << loaded.log.toStdString();
        for (const Reader &r : readers) {
            SCOPED_TRACE(r.what);
            const Read read = r.read();
            EXPECT_EQ(read.taken, std::nullopt) << "a damaged record is never read as data";
            EXPECT_EQ(read.told, RecordRefusedText(r.refusal, path, loaded)) << read.told.toStdString();
            EXPECT_TRUE(read.told.contains(FileNamePart(path))) << read.told.toStdString();
            EXPECT_EQ(ReadAll(path), d.bytes) << "the refused file is kept byte for byte";
        }
    }
    ASSERT_TRUE(WriteDataFile(path, good));
    for (std::size_t k = 0; k < std::size(readers); ++k) {
        SCOPED_TRACE(readers[k].what);
        const Read read = readers[k].read();
        EXPECT_EQ(read.taken, std::optional<QStringList>(soundTaken[k])) << "a sound record reads the same";
        EXPECT_TRUE(read.told.isEmpty()) << read.told.toStdString();
    }
}

// Every writer ends each line with CR LF; a line end that is not one (the
// last CR LF garbled into CR CR, or LF LF, or one inside turned round)
// refuses each enciphered file kind, naming the line, and keeps the file
// byte for byte. A variables file in clear, as a user makes one by hand,
// still opens with any line ends.
TEST_F(SaveReadsBack, ALineEndOtherThanCrLfRefusesEveryEncipheredFileWithItsLine)
{
    for (const Writer &w : Writers()) {
        SCOPED_TRACE(w.what);
        const QString path = Path(w.file);
        ASSERT_TRUE(w.save("Norte"));
        ASSERT_EQ(w.read(), std::optional<QString>("Norte"));
        const bool rich = path.endsWith(".inf") || path.endsWith(".ctc");
        const QByteArray good = ReadAll(path);
        const std::optional<QByteArray> plain =
            DecryptBytes(rich ? DocumentPlainText(good).toLatin1() : good, DataFilePassword());
        ASSERT_TRUE(plain && plain->endsWith("\r\n"));
        const qsizetype lines = plain->count("\r\n");
        const qsizetype middle = plain->indexOf("\r\n", plain->size() / 2);
        struct Case {
            const char *what;
            QByteArray text;
            qsizetype line; // from 0
        };
        const Case cases[] = {
            {"the last CR LF garbled into CR CR", plain->left(plain->size() - 2) + "\r\r", lines - 1},
            {"the last CR LF garbled into LF LF", plain->left(plain->size() - 2) + "\n\n", lines - 1},
            {"a CR LF inside turned into LF CR", QByteArray(*plain).replace(middle, 2, "\n\r"),
             plain->left(middle).count("\r\n")},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            const QByteArray cipher = EncryptBytes(c.text, DataFilePassword());
            const QByteArray bytes = rich ? PlainTextToRtf(SplitLines(QString::fromLatin1(cipher))) : cipher;
            ASSERT_TRUE(WriteDataFile(path, bytes));
            EXPECT_EQ(w.read(), std::nullopt);
            EXPECT_EQ(ReadAll(path), bytes) << "the refused file is kept byte for byte";
            QStringList read;
            QString error;
            ReadFault fault;
            EXPECT_FALSE(rich ? ReadEncryptedRichTextFile(path, &read, &error, &fault)
                              : ReadEncryptedTextFile(path, &read, &error, QString(), &fault));
            EXPECT_EQ(fault.garbledLine, c.line) << error.toStdString();
            EXPECT_TRUE(fault.formatLine);
            EXPECT_TRUE(error.contains(path)) << error.toStdString();
        }
        ASSERT_TRUE(WriteDataFile(path, good));
        EXPECT_EQ(w.read(), std::optional<QString>("Norte")) << "the file as written opens";
    }

    VariableSet set;
    set.Groups[0].Name = "Ofensiva";
    set.Groups[0].Roots.push_back(VariableNode{"Pase", 1, 7});
    set.Grid.SetRow(1, {"1", "1", "Pase", "0", "0", "0", "7", "10", "3", "", "PAS", "0", "", "clWhite"});
    for (const char *end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(QByteArray(end).toHex().toStdString());
        const QString plainFile = Path("Users/Var/Mano.var");
        QFile out(plainFile);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(ToCp1252(set.Text().join(QString::fromLatin1(end))) + end);
        out.close();
        QStringList lines;
        QString error;
        ASSERT_TRUE(ReadVariablesFile(plainFile, &lines, &error)) << error.toStdString();
        EXPECT_EQ(lines, set.Text());
    }
}
