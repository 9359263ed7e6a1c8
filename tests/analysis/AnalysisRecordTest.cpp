// The analysis-record text of a match, its enciphered file, and the rival
// files written with it.
#include "AnalysisFixture.h"

#include "analysis/AnalysisRecord.h"
#include "formats/AES.h"
#include "formats/DataFiles.h"
#include "formats/RecordCodecs.h"
#include "platform/Cp1252.h"
#include "teams/AccessKey.h"
#include "teams/RivalTeams.h"
#include "teams/TeamsFixture.h"
#include "TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
// The tests here fill a match in memory, let BuildAnalysisFileText turn its rows into a list of
// lines, and compare those lines or send them through WriteAnalysisRecord and read them back. The
// text comes from the store and the event grid together, selected by match row, so both must be
// filled before it is built. The last test works on team tables instead, saving a rival's file and
// loading it into a second store. The fixed save time keeps the date and time lines predictable:
// 21:07:40 is written as 21:07, without the seconds.
const QDateTime kSavedAt(QDate(2026, 10, 5), QTime(21, 7, 40));

// Match 0 with three called-up players against a team without any, two
// variable groups, a goal on the sheet, a sequence with a child and a goal.
struct RecordFixture : RegisterFixture {
    // The base constructor has already reset the grid and the sheet and built the tree, so the
    // rows added here are in the tables but not in the tree. That is enough for these tests, which
    // read the tables alone.
    RecordFixture() : RegisterFixture(1)
    {
        TextTable &m = store.HG_ListaMultiPartidos;
        // Cells go by position: 17 is the access key (empty here), 18 the category, 27 the
        // called-up players, each record closed by a dollar sign, and 41 and 42 the first two
        // group headings. The list ends at 45, which leaves the team notes in 46 for the tests
        // that need them.
        const QStringList cells = {
            "0", "Atletico Sur", "Rival Norte", "2-1", "12/09/2026", "Liga", "01/10/2026", "Ana",
            "/datos/Teams/Atletico Sur [2026-2027]/Match_DataBase/Partido1/Partido1.lumos",
            "C:\\Videos\\partido.mp4", "25,00000000000", "", "", "18:30", "Club Sur", "$Buen partido$",
            "Estadio Sur", "", "3", "", "", "100;2350;2500;4800;0;0;0;0;0;0;0;0;0;0;0;0;0;0;",
            "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;", "clRed", "$00FF0000", "ATS", "RNO",
            "[1] Luis;1;1;0;152;154;$[9] Juan;2;1;1;152;154;$[5] Pepe;3;1;2;153;154;$", "", "", "", "", "",
            "", "", "", "escudo_a.jpg", "", "ESP", "", "", "Ataque;Fases de ataque", "Defensa;", "", "", ""};
        m.SetRow(0, cells);
        TextTable &v = store.HyperGrid_Lumo_Variables;
        // Cell 1 is the group and cell 11 the match. Cells 2 to 13 make up the written line, so
        // the match number shows up again in it, after the short name.
        v.SetRow(1, {"1", "1", "Pase", "0", "0", "0", "40", "10", "3", "$Pase largo$", "PAS", "0", "P", "clYellow"});
        v.SetRow(2, {"2", "1", "Tiro", "1", "0", "1", "41", "8", "2", "", "TIR", "0", "", ""});
        v.SetRow(3, {"3", "2", "Robo", "0", "0", "0", "50", "10", "3", "", "ROB", "0", "", "clWhite"});
        // This variable belongs to match 1, so it must be missing from the text of match 0 even
        // though its group number is the same as that of the first two.
        v.SetRow(4, {"4", "1", "Otro", "0", "0", "0", "7", "10", "3", "", "", "1", "", ""});
        // Row 5 stays empty on purpose. The expected text has no line for this variable, although
        // its match and group fit, because the listing ends at the first gap.
        v.SetRow(6, {"5", "1", "Tras el hueco", "0", "0", "0", "7", "10", "3", "", "", "0", "", ""});
        TextTable &s = store.HG_ActaDigital;
        // Cell 0 is the match and is dropped from the written line, which starts with the 3 of
        // cell 1.
        s.SetRow(1, {"0", "3", "1200", "1150", "1300", "1", "", "113", "113", "ATS --> [9] Juan", "", "", "", ""});
        // An event row has 27 cells. The first 25 are written, each followed by a semicolon; the
        // last two, match and key, stay out of the file.
        grid.SetRow(1, {"1", "", "0", "1", "1000", "2000", "", "0-0", "1//", "", "", "", "Secuencia de vídeo", "", "",
                        "2000", "", "", "", "", "18", "17", "", "", "", "0", "1"});
        // The parent cell holds 1 and the level cell 1, which makes this a child of the sequence
        // above.
        grid.SetRow(2, {"2", "1", "1", "2", "1100", "1175", "", "0-0", "1//", "ATS --> [9] Juan", "1", "Pase", "", "",
                        "", "1150", "$bien$", "", "", "", "40", "41", "149", "", "", "0", "2"});
        grid.SetRow(3, {"3", "", "0", "0", "1150", "1300", "", "0-0", "1//", "ATS --> [9] Juan", "1", "Gol", "", "",
                        "", "1200", "", "", "", "", "114", "113", "", "", "", "0", "3"});
    }
};

int IndexOf(const QStringList &lines, const QString &line)
{
    return int(lines.indexOf(line));
}
} // namespace

TEST(AnalysisRecord, TextOfAMatchLineByLine)
{
    RecordFixture f;
    // With no key set, the fifth line is the bare tag. The record path is cut down to its file
    // name, the second team has one empty line in place of players, and groups 3 to 5 keep their
    // headings though they hold nothing.
    const QStringList expected = {
        "#VER#", "13", "#TIPO ANALISIS#", "1", "#LUMOS#", "#INFORMACION GENERAL#", "Partido1.lumos", "01/10/2026",
        "18:30", "Ana", "Club Sur", "$Buen partido$", "#COMPETICION#", "Liga", "12/09/2026", "Estadio Sur",
        "#CATEGORIA#", "3", "#ARCHIVO DE VIDEO#", "C:\\Videos\\partido.mp4", "25,00000000000", "#FECHA Y HORA#",
        "05/10/2026", "21:07", "#REF. TEMPORALES#", "100;2350;2500;4800;0;0;0;0;0;0;0;0;0;0;0;0;0;0;",
        "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;", "#CONFIGURACION#", "::CAMPO::", "1", "clSilver", "clWhite",
        "clWhite", "clWhite", "#ARCHIVO DE FC#", "01/10/2026", "", "#EQUIPOS/DEPORTISTAS#",
        "::EQUIPO1::clRed;ATS;escudo_a.jpg;", "[1] Luis;1;1;0;152;154;", "[9] Juan;2;1;1;152;154;",
        "[5] Pepe;3;1;2;153;154;", "", "::EQUIPO2::$00FF0000;RNO;;", "", "#VARIABLES/CATEGORIAS#",
        "::GRUPO1::Ataque;Fases de ataque", "Pase;0;0;0;40;10;3;$Pase largo$;PAS;0;P;clYellow;",
        "Tiro;1;0;1;41;8;2;;TIR;0;;;", "::GRUPO2::Defensa;", "Robo;0;0;0;50;10;3;;ROB;0;;clWhite;", "::GRUPO3::",
        "::GRUPO4::", "::GRUPO5::", "", "#ACTA DIGITAL#", "3;1200;1150;1300;1;;113;113;ATS --> [9] Juan;;;;;", "",
        "#EVENTOS REGISTRADOS#", "1;;0;1;1000;2000;;0-0;1//;;;;Secuencia de vídeo;;;2000;;;;;18;17;;;;",
        "2;1;1;2;1100;1175;;0-0;1//;ATS --> [9] Juan;1;Pase;;;;1150;$bien$;;;;40;41;149;;;",
        "3;;0;0;1150;1300;;0-0;1//;ATS --> [9] Juan;1;Gol;;;;1200;;;;;114;113;;;;",
        ";;;;;;;;;;;;;;;;;;;;;;;;;;;", "##", ""};
    const QStringList text = BuildAnalysisFileText(f.store, f.grid, 0, kSavedAt);
    EXPECT_EQ(text, expected);
    // Repeats the comparison line by line to name the first one that differs. The bound is the
    // shorter of the two lists, so a missing or extra line can't push the index past an end.
    for (int i = 0; i < qMin(text.size(), expected.size()); ++i)
        ASSERT_EQ(text[i], expected[i]) << "line " << i + 1;
}

TEST(AnalysisRecord, EdgesOfTheSections)
{
    RegisterFixture f;
    TextTable &m = f.store.HG_ListaMultiPartidos;
    // A category that is not a number has to come out as 0.
    m.SetCell(18, 0, "abc");
    QStringList players;
    for (int i = 1; i <= 105; ++i)
        players << QStringLiteral("[%1] J;%1;1;0;152;154;").arg(i);
    // Joining puts the dollar sign between records, so one more is added to close the last.
    m.SetCell(27, 0, players.join(u'$') + u'$');
    const QStringList text = BuildAnalysisFileText(f.store, f.grid, 0, kSavedAt);

    EXPECT_EQ(text[IndexOf(text, "#CATEGORIA#") + 1], "0");
    // No events: the closing lines follow at once; only the kick-off: nothing.
    const int events = IndexOf(text, "#EVENTOS REGISTRADOS#");
    EXPECT_EQ(text.mid(events), QStringList({"#EVENTOS REGISTRADOS#", QString(27, u';'), "##", ""}));
    const int sheet = IndexOf(text, "#ACTA DIGITAL#");
    EXPECT_EQ(text[sheet + 1], "");
    EXPECT_EQ(text[sheet + 2], "#EVENTOS REGISTRADOS#");
    // 105 call-up records: every one, then the empty closing line (a team
    // cut short would lose its last players, and its last line would be read
    // as that closing line); none: one empty line.
    const int teamA = IndexOf(text, "::EQUIPO1::" + m.Cell(23, 0) + ";" + m.Cell(25, 0) + ";;");
    const int teamB = int(std::find_if(text.begin(), text.end(), [](const QString &l) { return l.startsWith("::EQUIPO2::"); })
                          - text.begin());
    // 105 players and the closing empty line make 106 lines between the two team headings.
    EXPECT_EQ(teamB - teamA - 1, 106);
    EXPECT_EQ(text[teamB - 2], "[105] J;105;1;0;152;154;");
    EXPECT_EQ(text[teamB - 1], "");
    EXPECT_EQ(text[teamB + 1], "");
    EXPECT_EQ(text[teamB + 2], "#VARIABLES/CATEGORIAS#");

    // Exactly 100 records still end with the empty line.
    players = players.mid(0, 100);
    // 100 players is the round number where a limit on the count would drop the closing line, so
    // the last two lines before the second team are checked again.
    m.SetCell(27, 0, players.join(u'$') + u'$');
    const QStringList hundred = BuildAnalysisFileText(f.store, f.grid, 0, kSavedAt);
    const int b = int(std::find_if(hundred.begin(), hundred.end(), [](const QString &l) { return l.startsWith("::EQUIPO2::"); })
                      - hundred.begin());
    EXPECT_EQ(hundred[b - 1], "");
    EXPECT_EQ(hundred[b - 2], "[100] J;100;1;0;152;154;");
}

TEST(AnalysisRecord, EachMatchKeepsOnlyItsOwnRows)
{
    RecordFixture f;
    SetMatchRow(f.store.HG_ListaMultiPartidos, 1, "Norte", "Sur");
    // A sheet row of match 1 with zeros in cells 1 to 7. It has to stay out of the sheet section,
    // where the row below is the single one expected.
    f.store.HG_ActaDigital.SetRow(2, {"1", "0", "0", "0", "0", "0", "0", "0", "7"});
    f.store.HG_ActaDigital.SetRow(3, {"1", "1", "900", "880", "950", "", "1", "113", "113", "SUR", "", "", "", ""});
    // The two added events are interleaved: row 4 is number 1 of match 1, and row 5 is number 4 of
    // match 0. Rows must therefore be picked by their match cell, since neither their position nor
    // their number tells them apart.
    f.grid.SetRow(4, {"1", "", "0", "2", "880", "950", "", "0-0", "1//", "SUR", "", "001", "", "", "", "900", "", "",
                      "", "", "12", "11", "", "", "", "1", "4"});
    f.grid.SetRow(5, {"4", "", "0", "2", "3000", "3000", "", "0-0", "1//", "Evento", "", "004", "", "", "", "3000", "",
                      "", "", "", "12", "11", "", "", "", "0", "5"});
    const QStringList zero = BuildAnalysisFileText(f.store, f.grid, 0, kSavedAt);
    const QStringList one = BuildAnalysisFileText(f.store, f.grid, 1, kSavedAt);
    auto section = [](const QStringList &t, const QString &tag) {
        QStringList rows;
        for (int i = int(t.indexOf(tag)) + 1;
             i < t.size() && !t[i].isEmpty() && !t[i].startsWith('#') && !t[i].startsWith("::"); ++i)
            rows << t[i];
        return rows;
    };
    EXPECT_EQ(section(zero, "#EVENTOS REGISTRADOS#").size(), 5);   // four events and the closing line
    EXPECT_TRUE(section(zero, "#EVENTOS REGISTRADOS#")[3].startsWith("4;;0;2;3000;"));
    EXPECT_EQ(section(one, "#EVENTOS REGISTRADOS#"),
              QStringList({"1;;0;2;880;950;;0-0;1//;SUR;;001;;;;900;;;;;12;11;;;;", QString(27, u';')}));
    EXPECT_EQ(section(one, "#ACTA DIGITAL#"), QStringList({"1;900;880;950;;1;113;113;SUR;;;;;"}));
    EXPECT_EQ(section(zero, "#ACTA DIGITAL#").size(), 1);
    // The tag is looked up as a whole line, which works because match 1 has no group names and its
    // heading is bare.
    EXPECT_EQ(section(one, "::GRUPO1::"), QStringList({"Otro;0;0;0;7;10;3;;;1;;;"}));
    // Match 1 was set up without a record path, so its file name line is empty.
    EXPECT_EQ(one[IndexOf(one, "#INFORMACION GENERAL#") + 1], "");
}

TEST(AnalysisRecord, FileDeciphersToTheTextAndCarriesNoKeyInClear)
{
    TempProgramFolder home;
    RecordFixture f;
    // With a key in cell 17, the fifth line carries a verifier after its tag. The tag is 7
    // characters long, hence the mid(7) below.
    f.store.HG_ListaMultiPartidos.SetCell(17, 0, "clave1");
    const QString path = home.File("Partido1.lumos");
    const QStringList text = BuildAnalysisFileText(f.store, f.grid, 0, kSavedAt);
    const QString lumos = text[4];
    ASSERT_TRUE(lumos.startsWith("#LUMOS#"));
    EXPECT_TRUE(IsAccessKeyVerifier(lumos.mid(7)));
    EXPECT_TRUE(AccessKeyMatches(lumos.mid(7), "clave1"));

    ASSERT_TRUE(WriteAnalysisRecord(text, path));
    const QByteArray stored = ReadAll(path);
    EXPECT_FALSE(stored.contains("clave1"));
    EXPECT_FALSE(stored.contains("#VER#"));
    const std::optional<QByteArray> plain = DecryptBytes(stored, DataFilePassword());
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, JoinCrLf(text));
    // JoinCrLf ends each line with a line break, the last one too, so the empty line after the
    // hashes gives the second break.
    EXPECT_TRUE(plain->endsWith("##\r\n\r\n"));
    // The literal is split because a hex escape takes in all hex digits that follow, and the d and
    // e of the word would be read as part of it. In CP1252 the accented i is the single byte ED.
    EXPECT_TRUE(plain->contains("Secuencia de v\xED" "deo;"));   // CP1252
    QStringList read;
    ASSERT_TRUE(ReadEncryptedTextFile(path, &read));
    EXPECT_EQ(read, text);

    // A path that cannot be written reports why and leaves the old file.
    QString why;
    EXPECT_FALSE(WriteAnalysisRecord(text, home.File("missing/Partido1.lumos"), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(WriteAnalysisRecord(text, QString(), &why));
}

// A team's short name with a line break beside the team's notes would cut
// the team's line in two and leave the record one no reader takes: the
// save is refused and the record saved before stays whole.
TEST(AnalysisRecord, AValueWithALineBreakNeverBreaksTheRecord)
{
    TempProgramFolder home;
    RecordFixture f;
    TextTable &m = f.store.HG_ListaMultiPartidos;
    m.SetCell(46, 0, "$Presiona alto$");
    const QString path = home.DataFile("Partido1.lumos");
    // A good record is saved first, so that each refused save below has a file it could have
    // damaged.
    ASSERT_TRUE(WriteAnalysisRecord(BuildAnalysisFileText(f.store, f.grid, 0, kSavedAt), path));
    const QByteArray before = ReadAll(path);
    // The break is tried inside the name, at its end, as a carriage return and as a vertical tab.
    // Each round overwrites the same cell, so one bad value is tested at a time.
    for (const char *shortName : {"AT\nS", "ATS\n", "AT\rS", "AT\vS"}) {
        SCOPED_TRACE(shortName);
        m.SetCell(25, 0, QString::fromUtf8(shortName));
        QString why;
        EXPECT_FALSE(WriteAnalysisRecord(BuildAnalysisFileText(f.store, f.grid, 0, kSavedAt), path, &why));
        EXPECT_TRUE(why.contains("Partido1.lumos")) << why.toStdString();
        // The bytes are compared, not just the file's presence, so a save that emptied or cut the
        // file before refusing would be caught.
        EXPECT_EQ(ReadAll(path), before);
    }
}

// A team's notes made of blanks alone are notes as shown: the team's line
// keeps them and they read back as they were.
TEST(AnalysisRecord, TeamNotesOfBlanksAloneAreKept)
{
    RecordFixture f;
    f.store.HG_ListaMultiPartidos.SetCell(46, 0, MemoToDollarText(u"   "));
    const QStringList text = BuildAnalysisFileText(f.store, f.grid, 0, kSavedAt);
    // The list search matches the expression against whole lines, so the trailing part is needed
    // to accept what follows the tag.
    const qsizetype team = text.indexOf(QRegularExpression("^::EQUIPO1::.*"));
    ASSERT_GE(team, 0);
    // The line splits into tag with colour, short name, crest and notes, so the notes are part 3.
    // If they were dropped, value gives an empty string and the checks fail without an index
    // error.
    const QString notes = text[team].split(u';').value(3);
    EXPECT_EQ(DollarTextToMemo(notes), "   ") << text[team].toStdString();
    EXPECT_TRUE(HoldsTeamNotes(notes));
}

TEST(AnalysisRecord, RivalFilesOnlyForLoadedRivals)
{
    TeamSeasonFolder folder;
    TableStore store;
    TextTable &teams = store.HG_Equipos;
    // Of the three teams, the second alone has SI in both cells 10 and 11. The first lacks cell 11
    // and is also passed below as the own team; the third lacks cell 10.
    teams.SetRow(1, {"1", "Atletico Sur", "", "ESP", "clRed", "", "", "", "", "", "SI"});
    teams.SetRow(2, {"2", "Rival Norte", folder.place.RivalFolder("Rival Norte") + "escudo.jpg", "ESP", "clBlue",
                     "clWhite", "clBlack", "$Campo$", "$Notas$", "", "SI", "SI", "RNO"});
    teams.SetRow(3, {"3", "Sin Cargar", "", "", "", "", "", "", "", "", "", "SI"});
    // Cell 13 ties the player to the rival by the team's name, which is how he gets into that
    // team's file.
    store.HG_Jugadores.SetRow(0, {"1", "Pedro", "7", "ESP", "", "Pedro", "Gil", "", "", "", "DC", "ESP", "", "Rival Norte",
                                  ""});
    struct Case {
        const char *team;
        bool file;
    };
    const Case cases[] = {{"Atletico Sur", false}, {"Rival Norte", true}, {"Sin Cargar", false}, {"Nadie", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.team);
        QString why;
        // Having nothing to write counts as success: the call returns true for the own team, for
        // one not loaded and for a name missing from the table. The file's existence is what tells
        // the cases apart.
        EXPECT_TRUE(SaveTeamDatabaseFile(store, folder.place, c.team, "Atletico Sur", &why)) << why.toStdString();
        EXPECT_EQ(QFileInfo::exists(folder.place.RivalFilePath(c.team)), c.file);
    }
    // Saving clears the rival's modified mark.
    EXPECT_TRUE(teams.Cell(TableStore::TeamModified, 2).isEmpty());

    // The file reads back into a fresh store.
    TableStore again;
    // The fresh row holds just a number and a name, so the colour, the short name and the player
    // checked below can come from nowhere but the file.
    again.HG_Equipos.SetRow(2, {"2", "Rival Norte"});
    ASSERT_TRUE(LoadRivalTeamFile("Rival Norte", again, folder.place));
    EXPECT_EQ(again.HG_Equipos.Cell(TableStore::TeamColor1, 2), "clBlue");
    EXPECT_EQ(again.HG_Equipos.Cell(TableStore::TeamShortName, 2), "RNO");
    EXPECT_GE(again.HG_Jugadores.FindRow(TableStore::PlayerName, "Pedro"), 0);
}
