#include "TeamsFixture.h"
#include "EncipheredFixtures.h"
#include "TestSupport.h"
#include "platform/Cp1252.h"
#include "formats/AES.h"
#include "formats/DataFiles.h"
#include "app/ReadFaultText.h"
#include "app/LanguageTable.h"
#include "formats/TaggedText.h"
#include "teams/AccessKey.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <random>

using namespace TeamTags;

namespace {

void WritePlain(const QString &path, const QStringList &lines)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(JoinCrLf(lines));
}

void TouchFile(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

void ExpectSameTable(const TextTable &a, const TextTable &b)
{
    ASSERT_EQ(a.RowCount(), b.RowCount()) << a.objectName().toStdString();
    for (int r = 0; r < a.RowCount(); ++r)
        EXPECT_EQ(a.Row(r), b.Row(r)) << a.objectName().toStdString() << " row " << r;
}

class TeamSeasonFile : public ::testing::Test
{
protected:
    void SetUp() override { ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText); }
    TeamSeasonFolder ts;
};

} // namespace

// Enciphered and plain files: parse, edit, save, parse again gives the same
// tables, and the saved file deciphers to the full layout.
TEST_F(TeamSeasonFile, RoundTripEncipheredAndPlain)
{
    TouchFile(ts.place.Folder() + "crest.jpg");
    for (bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain" : "enciphered");
        const QString path = ts.place.FilePath();
        if (plain)
            WritePlain(path, SmallTeamSeasonText(ts.dataRoot));
        else
            ASSERT_TRUE(WriteEnciphered(path, SmallTeamSeasonText(ts.dataRoot)));

        TableStore store;
        QString error;
        ASSERT_TRUE(ReadTeamSeasonFile(path, &store.Memo_Temporal_Equipo, &error)) << error.toStdString();
        const TeamSeasonData d = ParseTeamSeasonData(store.Memo_Temporal_Equipo, 1, store, ts.place);
        EXPECT_EQ(d.start, QDate(2026, 8, 1));
        EXPECT_EQ(d.end, QDate(2027, 6, 30));
        EXPECT_EQ(d.crestPath, ts.place.Folder() + "crest.jpg");
        EXPECT_EQ(store.HG_Equipos.Row(1).mid(0, 5),
                  QStringList({"1", "Atletico Sur", ts.place.Folder() + "crest.jpg", "ESP - España", "clRed"}));
        EXPECT_EQ(store.HG_Equipos.Cell(TableStore::TeamLoaded, 1), "SI");
        EXPECT_EQ(store.HG_Competiciones.Cell(1, 0), "Liga");
        EXPECT_EQ(store.HG_Competiciones.Cell(3, 0), ts.place.Folder() + "liga.png");
        EXPECT_EQ(store.HG_Competiciones.Cell(1, 1), "Copa");
        ASSERT_EQ(store.HG_Jugadores.RowCount(), 3);
        EXPECT_EQ(store.HG_Jugadores.Cell(1, 1), "Juan");
        EXPECT_EQ(store.HG_Jugadores.Cell(13, 1), "Atletico Sur"); // field 13 is not read back
        EXPECT_EQ(store.HG_Jugadores.Cell(14, 2), "$");
        EXPECT_EQ(d.notes.size(), 1);
        EXPECT_EQ(d.links.size(), 1);

        // Edit: a renamed competition, a new player, a new short name.
        store.HG_Competiciones.SetCell(1, 1, "Copa del Rey");
        store.HG_Competiciones.Tag = 1;
        const int p = store.HG_Jugadores.AppendRow();
        store.HG_Jugadores.SetRow(p, {QString::number(p), "Pedro", "7", "ARG", "", "Pedro", "Diaz", "", "", "",
                                      "MC", "ARG", "", "Atletico Sur", "$"});
        TeamSeasonHeader h = HeaderFromData(d);
        h.shortName = "ATSUR";
        TeamSeasonSections sections;
        sections.notes = d.notes;
        sections.links = d.links;
        sections.squad = &store.HG_Jugadores;
        ASSERT_TRUE(WriteTeamSeasonHeader(store, h, ts.place, sections, &error)) << error.toStdString();
        store.HG_Equipos.SetCell(TableStore::TeamShortName, 1, "ATSUR");

        EXPECT_FALSE(ReadAll(path).contains("#LUMOS#"));   // always written enciphered
        TableStore again;
        ASSERT_TRUE(ReadTeamSeasonFile(path, &again.Memo_Temporal_Equipo, &error));
        EXPECT_EQ(again.Memo_Temporal_Equipo.Lines, store.Memo_Temporal_Equipo.Lines);
        ParseTeamSeasonData(again.Memo_Temporal_Equipo, 1, again, ts.place);
        ExpectSameTable(again.HG_Competiciones, store.HG_Competiciones);
        ExpectSameTable(again.HG_Jugadores, store.HG_Jugadores);
        EXPECT_EQ(again.HG_Equipos.Row(1), store.HG_Equipos.Row(1));

        const QStringList &lines = again.Memo_Temporal_Equipo.Lines;
        const QStringList tags = {"#DTA#", "#TAM#", "#E-T#", "#LUMOS#", "#INI#", "#FIN#", "#SKD#", "#CR1#",
                                  "#CR2#", "#CR3#", "#OBS#", "#WEB#", "#IDI#", "#CAM#", "#PAIS#", "#COR#",
                                  "#L16#", "#L17#", "#L18#", "#L19#", "#COMPETIC#"};
        for (int i = 0; i < tags.size(); ++i)
            EXPECT_TRUE(lines[i].startsWith(tags[i])) << i;
        EXPECT_EQ(lines[1], "#TAM#" + path);
        EXPECT_EQ(lines[6], "#SKD#crest.jpg");
        EXPECT_EQ(lines.last(), "#END#");
        EXPECT_EQ(again.Memo_Temporal_Equipo.Records(CALEND).size(), 1);
        EXPECT_EQ(again.Memo_Temporal_Equipo.Records(NOTAS), d.notes);
    }
}

// A player's sporting name with a line break (pasted from a spreadsheet's
// cell, or two lines) would put an extra player in the squad and lose the
// name: the save is refused and the file saved before stays.
TEST_F(TeamSeasonFile, ANameWithALineBreakNeverBreaksTheSquad)
{
    const QString path = ts.place.FilePath();
    ASSERT_TRUE(WriteEnciphered(path, SmallTeamSeasonText(ts.dataRoot)));
    const QByteArray before = ReadAll(path);
    for (const char *name : {"Juan\nCarlos", "Juan Carlos\n", "Juan Carlos\r\n", "Juan\rCarlos"}) {
        SCOPED_TRACE(name);
        TableStore store;
        QString error;
        ASSERT_TRUE(ReadTeamSeasonFile(path, &store.Memo_Temporal_Equipo, &error)) << error.toStdString();
        const TeamSeasonData d = ParseTeamSeasonData(store.Memo_Temporal_Equipo, 1, store, ts.place);
        store.HG_Jugadores.SetCell(1, 1, QString::fromUtf8(name));
        TeamSeasonSections sections;
        sections.squad = &store.HG_Jugadores;
        EXPECT_FALSE(WriteTeamSeasonHeader(store, HeaderFromData(d), ts.place, sections, &error));
        EXPECT_TRUE(error.contains(ts.place.teamSeason)) << error.toStdString();
        EXPECT_EQ(ReadAll(path), before);
    }
}

// A "#" typed into an observation or a note never stands for a header or a
// section: the key, the dates and the sections stay where they are.
TEST_F(TeamSeasonFile, TagsCountOnlyAtLineStartAndSectionsOnlyAsWholeLines)
{
    QStringList lines = SmallTeamSeasonText(ts.dataRoot);
    lines[10] = "#OBS#$texto #LUMOS#robada #INI#01/01/1990$";
    const int notes = lines.indexOf("#NOTAS#");
    lines.insert(notes + 1, "Nota_00002;$00FFFFFF;8;25;07/09/2026;$ver #NOTAS# y #END#$;");
    lines.insert(lines.indexOf("#CALEND#") + 1, "13/09/2026;0;Liga;A;B;;0;0;$#DEPORTISTAS#$;");
    TeamSeasonText text;
    text.Lines = lines;

    TableStore store;
    const TeamSeasonData d = ParseTeamSeasonData(text, 1, store, ts.place);
    EXPECT_EQ(d.accessKey, "");
    EXPECT_EQ(d.start, QDate(2026, 8, 1));
    EXPECT_EQ(store.HG_Jugadores.RowCount(), 3);
    EXPECT_EQ(text.Records(NOTAS).size(), 2);
    EXPECT_EQ(text.Records(CALEND).size(), 2);

    RebuildTeamSeasonHeader(text, HeaderFromData(d), ts.place);
    EXPECT_EQ(text.Records(NOTAS).size(), 2);
    EXPECT_EQ(text.Lines.count("#END#"), 1);
    EXPECT_EQ(text.Lines.last(), "#END#");
}

TEST_F(TeamSeasonFile, HeaderRebuildOfShortAndDoubledTexts)
{
    TeamSeasonText text;
    text.Lines = {"12/09/2026;0;Liga;A;B;;0;0;$;", "", "#END#", "basura", "#END#"};
    TeamSeasonHeader h;
    h.accessKey = "";
    h.start = "01/08/2026";
    h.end = "30/06/2027";
    RebuildTeamSeasonHeader(text, h, ts.place);
    const QStringList &lines = text.Lines;
    for (int i = 20; i < lines.size(); ++i)
        EXPECT_FALSE(lines[i].isEmpty()) << i;
    for (const char *tag : {"#COMPETIC#", "#CALEND#", "#LUMONAS#", "#DEPORTISTAS#", "#TECNICOS#", "#NOTAS#",
                            "#LINKS#", "#CONFIG#", "#END#"})
        EXPECT_EQ(lines.count(tag), 1) << tag;
    EXPECT_EQ(lines.last(), "#END#");
    EXPECT_EQ(lines[3], "#LUMOS#");
    EXPECT_TRUE(lines.contains("12/09/2026;0;Liga;A;B;;0;0;$;"));
    EXPECT_FALSE(lines.contains("basura"));
}

// New season as a copy: every fixture, analysed match and note goes (however
// many), the rest stays, and the crest keeps its file name.
TEST_F(TeamSeasonFile, SeasonCopyClearsSeasonRecordsWithoutLineCap)
{
    QStringList lines = SmallTeamSeasonText(ts.dataRoot);
    const int cal = lines.indexOf("#CALEND#");
    for (int i = 0; i < 250; ++i)
        lines.insert(cal + 1, QStringLiteral("%1/09/2026;0;Liga;A;B;;0;0;$;").arg(i % 28 + 1, 2, 10, QChar('0')));
    TeamSeasonText text;
    text.Lines = lines;
    const TeamSeasonPlace next = TeamSeasonPlace::For(ts.dataRoot, "Atletico Sur", "2027-2028");
    ApplySeasonCopy(text, next, "01/07/2027", "01/07/2027");
    EXPECT_TRUE(text.Records(CALEND).isEmpty());
    EXPECT_TRUE(text.Records(NOTAS).isEmpty());
    EXPECT_EQ(text.Records(COMPETIC).size(), 2);
    EXPECT_EQ(text.Records(DEPORTISTAS).size(), 2);
    EXPECT_EQ(text.Records(LINKS).size(), 1);
    EXPECT_EQ(text.Header(TAM), next.FilePath());
    EXPECT_EQ(text.Header(ET), "Atletico Sur [2027-2028]");
    EXPECT_EQ(text.Header(INI), "01/07/2027");
    EXPECT_EQ(text.Header(SKD), "crest.jpg");
}

// A competition's Ref picks its row only inside the table's bounds; an
// empty name reads as "Nueva competición"; only rows holding a competition
// are written back.
TEST_F(TeamSeasonFile, CompetitionReferencesAreBounded)
{
    TeamSeasonText text;
    text.Lines = SmallTeamSeasonText(ts.dataRoot);
    text.ReplaceRecords(COMPETIC, {"5;;;;;;;;", "3;Liga;clRed;liga.png;2;0;;;", "99999999;Lejana;;;;;;;",
                                   "-4;Negativa;;;;;;;", "x;SinRef;;;;;;;"});
    TableStore store;
    ParseTeamSeasonData(text, 2, store, ts.place);
    const TextTable &c = store.HG_Competiciones;
    EXPECT_EQ(c.Row(3).mid(0, 6), QStringList({"3", "Liga", "clRed", ts.place.Folder() + "liga.png", "2", "0"}));
    EXPECT_EQ(c.Cell(1, 5), "Nueva competición");
    EXPECT_EQ(c.Cell(2, 5), "clSilver");
    EXPECT_LT(c.RowCount(), 20);
    EXPECT_GE(c.FindRow(1, "Lejana"), 0);
    EXPECT_GE(c.FindRow(1, "Negativa"), 0);
    EXPECT_EQ(c.Cell(0, c.FindRow(1, "SinRef")), "");

    TextTable edited(8, 1);
    edited.SetRow(0, {"0", "Liga", "clRed", "/x/liga.png", "2", "0", "", ""});
    edited.SetRow(2, {"2", "Copa", "", "", "4", "0", "", ""});
    edited.Tag = 0;
    EXPECT_FALSE(SaveCompetitionsSection(text, edited));
    edited.Tag = 1;
    EXPECT_TRUE(SaveCompetitionsSection(text, edited));
    EXPECT_EQ(text.Records(COMPETIC), QStringList({"0;Liga;clRed;liga.png;2;0;;;", "2;Copa;;;4;0;;;"}));
    const QStringList order = {"Copa", "Liga", "Ninguna"};
    SaveCompetitionsSection(text, edited, &order);
    EXPECT_EQ(text.Records(COMPETIC), QStringList({"0;Copa;;;4;0;;;", "1;Liga;clRed;liga.png;2;0;;;"}));
}

TEST_F(TeamSeasonFile, NoFileDefaultsAndForeignFiles)
{
    TableStore store;
    const TeamSeasonData d = ParseTeamSeasonData(TeamSeasonText(), 0, store, ts.place, QDate(2026, 12, 1));
    EXPECT_EQ(d.start, QDate(2026, 12, 1));
    EXPECT_EQ(d.end, QDate(2026, 12, 1).addDays(100));
    EXPECT_TRUE(d.accessKey.isEmpty());

    // A file that deciphers to something else is refused and leaves the text alone.
    ASSERT_TRUE(WriteEnciphered(ts.place.FilePath(), {"otra cosa"}));
    TeamSeasonText text;
    text.Lines = {"kept"};
    QString error;
    EXPECT_FALSE(ReadTeamSeasonFile(ts.place.FilePath(), &text, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(text.Lines, QStringList{"kept"});
    WritePlain(ts.place.FilePath(), {"no es base64 !!"});
    EXPECT_FALSE(ReadTeamSeasonFile(ts.place.FilePath(), &text, &error));
}

// The cipher's blocks stand alone: a block changed inside the file still
// deciphers, to a stretch of garbled bytes. Wherever it falls, a text with a
// control character in a line (a player's record garbled, say) is refused
// with the line, and nothing reads it: no "Aceptar" saves the garbage back.
TEST_F(TeamSeasonFile, ATextGarbledInsideItsCipherIsRefusedWithItsLine)
{
    const QString path = ts.place.FilePath();
    ASSERT_TRUE(WriteEnciphered(path, SmallTeamSeasonText(ts.dataRoot)));
    const std::optional<QByteArray> cipher = FromBase64Lines(ReadAll(path));
    ASSERT_TRUE(cipher);
    int refused = 0;
    for (qsizetype block = 4; block + 16 <= cipher->size(); block += 16) {
        QByteArray garbled = *cipher;
        for (int k = 0; k < 16; ++k)
            garbled[block + k] = char(garbled[block + k] ^ (0x5A + k));
        WritePlain(path, SplitLines(QString::fromLatin1(ToBase64Lines(garbled))));
        const std::optional<QByteArray> plain = DecryptBytes(ReadAll(path), DataFilePassword());
        ASSERT_TRUE(plain) << "the damage is inside the cipher";
        const qsizetype garbledLine = FirstGarbledLine(SplitLines(FromCp1252(*plain)));
        if (garbledLine < 0)
            continue; // garbled into letters: the check that tells those is the save's own
        ++refused;
        TeamSeasonText text;
        text.Lines = {"kept"};
        QString error;
        ReadFault fault;
        EXPECT_FALSE(ReadTeamSeasonFile(path, &text, &error, &fault)) << "block at " << block;
        EXPECT_EQ(text.Lines, QStringList{"kept"});
        EXPECT_EQ(fault.garbledLine, garbledLine);
        EXPECT_EQ(ReadFaultText(fault), LangText[9945].arg(garbledLine + 1));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
    }
    EXPECT_GT(refused, 10);
}

// Old files carry the key in clear: it still opens the team-season and the
// next save stores a verifier in its place.
TEST_F(TeamSeasonFile, OldClearKeyAcceptedAndConvertedAtSave)
{
    const QString path = ts.place.FilePath();
    ASSERT_TRUE(WriteEnciphered(path, SmallTeamSeasonText(ts.dataRoot, "Clave1")));
    TeamSeasonText text;
    ASSERT_TRUE(ReadTeamSeasonFile(path, &text));
    EXPECT_TRUE(HasAccessKey(text));
    EXPECT_TRUE(CheckAccessKey(text, "Clave1"));
    EXPECT_FALSE(CheckAccessKey(text, "clave1"));
    EXPECT_FALSE(CheckAccessKey(text, ""));

    ASSERT_TRUE(SaveTeamSeasonFile(text, path));
    TeamSeasonText saved;
    ASSERT_TRUE(ReadTeamSeasonFile(path, &saved));
    const QString stored = saved.Header(LUMOS);
    EXPECT_TRUE(IsAccessKeyVerifier(stored));
    EXPECT_FALSE(stored.contains("Clave1"));
    EXPECT_FALSE(stored.contains(u'#') || stored.contains(u';'));
    EXPECT_TRUE(CheckAccessKey(saved, "Clave1"));
    EXPECT_FALSE(CheckAccessKey(saved, "Clave2"));

    EXPECT_TRUE(SetAccessKey(saved, "Nueva"));
    EXPECT_TRUE(CheckAccessKey(saved, "Nueva"));
    EXPECT_FALSE(CheckAccessKey(saved, "Clave1"));
    EXPECT_TRUE(SetAccessKey(saved, ""));
    EXPECT_FALSE(HasAccessKey(saved));

    // The header rebuild never writes a key in clear either.
    TeamSeasonHeader h;
    h.accessKey = "Otra";
    RebuildTeamSeasonHeader(saved, h, ts.place);
    EXPECT_TRUE(IsAccessKeyVerifier(saved.Header(LUMOS)));
    EXPECT_TRUE(CheckAccessKey(saved, "Otra"));
}

TEST(AccessKey, DamagedVerifiersOpenNothing)
{
    const QString good = MakeAccessKeyVerifier("k");
    EXPECT_NE(MakeAccessKeyVerifier("k"), good); // salted
    for (const QString &bad : {QString("$pbkdf2-sha256$"), QString("$pbkdf2-sha256$0$AAAA$AAAA"),
                               QString("$pbkdf2-sha256$999999999$AAAA$AAAA"), good.left(good.size() - 4),
                               QString(good).replace("$200000$", "$x$")})
        EXPECT_FALSE(AccessKeyMatches(bad, "k")) << bad.toStdString();
    EXPECT_TRUE(AccessKeyMatches(good, "k"));
    EXPECT_TRUE(AccessKeyMatches("", "anything"));
}

namespace {

// Damage a text can carry and still be read: header lines too many or too
// few, sections written twice or out of place, stray lines.
QStringList Damaged(QStringList lines, std::mt19937 &random)
{
    auto sectionBlock = [&lines](const QString &tag) {
        const int at = lines.indexOf(tag);
        int end = at + 1;
        while (end < lines.size() && !lines[end].startsWith(u'#'))
            ++end;
        return lines.mid(at, end - at);
    };
    auto somewhereAfterHeader = [&] { return 21 + int(random() % quint32(lines.size() - 21)); };
    const QStringList sections = {"#COMPETIC#", "#CALEND#", "#DEPORTISTAS#", "#NOTAS#", "#LINKS#"};
    const int kinds = 1 + int(random() % 3);
    for (int k = 0; k < kinds; ++k) {
        switch (random() % 7) {
        case 0:   // one header line too many, pushing "#COMPETIC#" down
            lines.insert(1 + int(random() % 19), QStringLiteral("#L1%1#").arg(random() % 10));
            break;
        case 1:   // one header line too few
            lines.removeAt(16 + int(random() % 4));
            break;
        case 2: { // a section written twice, the copy after another section
            const QStringList block = sectionBlock(sections[int(random() % sections.size())]);
            const int at = lines.indexOf("#CONFIG#");
            for (int i = block.size() - 1; i >= 0; --i)
                lines.insert(at, block[i]);
            break;
        }
        case 3: { // a repeated tag with records of its own
            const QString tag = sections[int(random() % sections.size())];
            const int at = lines.indexOf("#END#");
            const QString record = tag == "#COMPETIC#" ? "7;Amistoso;clGreen;;1;0;;;"
                                   : tag == "#NOTAS#"  ? "Nota_00009;$00FFFFFF;8;25;01/10/2026;$Otra$;"
                                   : tag == "#LINKS#"  ? "Fav_00009;5;Prensa;Diario;https://example.com;10;10;Icono;;;"
                                   : tag == "#CALEND#" ? "03/10/2026;0;Copa;Atletico Sur;Rival Este;0-0;0;0;$;"
                                                       : "Pablo;5;ESP;;Pablo;Ruiz;03/03/2001;1,75;70;DF;ESP;;Otro;$;";
            lines.insert(at, record);
            lines.insert(at, tag);
            break;
        }
        case 4:   // a stray empty line or a header line among the sections
            lines.insert(somewhereAfterHeader(), random() % 2 ? QString() : QStringLiteral("#OBS#$vieja$"));
            break;
        case 5:   // a second "#END#" in the middle
            lines.insert(somewhereAfterHeader(), "#END#");
            break;
        default:  // an unknown tag with a record of its own
            lines.insert(lines.indexOf("#END#"), "#FUTURO#");
            lines.insert(lines.indexOf("#END#"), "1;dato;");
            break;
        }
    }
    return lines;
}

// The rows that hold a competition (each record read adds a row, so a
// section read twice leaves empty rows that are not written back).
QList<QStringList> HeldCompetitions(const TextTable &competitions)
{
    QList<QStringList> rows;
    for (int r = 0; r < competitions.RowCount(); ++r)
        if (!competitions.Cell(0, r).isEmpty() || !competitions.Cell(1, r).isEmpty())
            rows << competitions.Row(r);
    return rows;
}

} // namespace

// Parse, save and parse again gives what was read, and parse, edit, save and
// parse again gives the edit, on damaged texts too; a second save changes
// nothing and nothing is duplicated.
TEST_F(TeamSeasonFile, EditsSurviveSavingDamagedTexts)
{
    std::mt19937 random(1313);
    for (int round = 0; round < 150; ++round) {
        const QStringList damaged = Damaged(SmallTeamSeasonText(ts.dataRoot), random);
        SCOPED_TRACE(("round " + QString::number(round) + "\n" + damaged.join('\n')).toStdString());
        TableStore store;
        store.Memo_Temporal_Equipo.Lines = damaged;
        const TeamSeasonData d = ParseTeamSeasonData(store.Memo_Temporal_Equipo, 1, store, ts.place);
        const int squad = store.HG_Jugadores.RowCount();

        // Saved as it was read (nothing edited) and read again: the same.
        {
            TableStore read;
            read.Memo_Temporal_Equipo.Lines = damaged;
            const TeamSeasonData first = ParseTeamSeasonData(read.Memo_Temporal_Equipo, 1, read, ts.place);
            TeamSeasonSections as;
            as.notes = first.notes;
            as.links = first.links;
            as.squad = &read.HG_Jugadores;
            read.HG_Competiciones.Tag = 1;
            QString error;
            ASSERT_TRUE(WriteTeamSeasonHeader(read, HeaderFromData(first), ts.place, as, &error));
            TableStore back;
            ASSERT_TRUE(ReadTeamSeasonFile(ts.place.FilePath(), &back.Memo_Temporal_Equipo, &error));
            const TeamSeasonData second = ParseTeamSeasonData(back.Memo_Temporal_Equipo, 1, back, ts.place);
            EXPECT_EQ(HeldCompetitions(back.HG_Competiciones), HeldCompetitions(read.HG_Competiciones));
            EXPECT_EQ(second.notes, first.notes);
            EXPECT_EQ(second.links, first.links);
            ExpectSameTable(back.HG_Jugadores, read.HG_Jugadores);
            EXPECT_EQ(back.HG_Equipos.Row(1), read.HG_Equipos.Row(1));
            EXPECT_EQ(second.start, first.start);
            EXPECT_EQ(second.end, first.end);
            EXPECT_EQ(back.Memo_Temporal_Equipo.Records(CALEND), read.Memo_Temporal_Equipo.Records(CALEND));
        }

        // Rename the first competition (or add one where a stray tag hid
        // them all), add a note, change the short name.
        TextTable &competitions = store.HG_Competiciones;
        int row = 0;
        while (row < competitions.RowCount() && competitions.Cell(1, row).isEmpty())
            ++row;
        if (row == competitions.RowCount())
            competitions.SetRow(competitions.AppendRow(), {"1", "", "clRed", "", "0", "0", "", ""});
        competitions.SetCell(1, row, "Renombrada");
        competitions.Tag = 1;
        TeamSeasonSections sections;
        sections.notes = d.notes + QStringList{"Nota_00050;$00FFFFFF;8;25;02/10/2026;$Nueva$;"};
        sections.links = d.links;
        sections.squad = &store.HG_Jugadores;
        TeamSeasonHeader h = HeaderFromData(d);
        h.shortName = "NUEVO";
        QString error;
        ASSERT_TRUE(WriteTeamSeasonHeader(store, h, ts.place, sections, &error)) << error.toStdString();

        TableStore again;
        ASSERT_TRUE(ReadTeamSeasonFile(ts.place.FilePath(), &again.Memo_Temporal_Equipo, &error));
        const TeamSeasonData e = ParseTeamSeasonData(again.Memo_Temporal_Equipo, 1, again, ts.place);
        EXPECT_EQ(HeldCompetitions(again.HG_Competiciones), HeldCompetitions(competitions));
        EXPECT_EQ(e.notes, *sections.notes);
        EXPECT_EQ(e.links, d.links);
        EXPECT_EQ(again.HG_Jugadores.RowCount(), squad);
        EXPECT_EQ(e.shortName, "NUEVO");
        EXPECT_EQ(again.Memo_Temporal_Equipo.Records(CALEND), store.Memo_Temporal_Equipo.Records(CALEND));
        const QStringList &lines = again.Memo_Temporal_Equipo.Lines;
        for (const char *tag : {"#COMPETIC#", "#CALEND#", "#LUMONAS#", "#DEPORTISTAS#", "#TECNICOS#", "#NOTAS#",
                                "#LINKS#", "#CONFIG#", "#END#", "#COR#", "#OBS#"})
            EXPECT_EQ(lines.count(tag) + lines.filter(QRegularExpression("^" + QString(tag) + ".")).size(), 1) << tag;
        EXPECT_EQ(lines[20], "#COMPETIC#");
        EXPECT_EQ(lines.last(), "#END#");

        // Saved once more as it was read: the same text.
        TeamSeasonSections same;
        same.notes = e.notes;
        same.links = e.links;
        same.squad = &again.HG_Jugadores;
        again.HG_Competiciones.Tag = 1;
        ASSERT_TRUE(WriteTeamSeasonHeader(again, HeaderFromData(e), ts.place, same, &error));
        EXPECT_EQ(again.Memo_Temporal_Equipo.Lines, lines);
    }
}

// Written as one: replacing a section's records leaves a single section.
TEST_F(TeamSeasonFile, RepeatedSectionsReadAndWriteAsOne)
{
    TeamSeasonText text;
    text.Lines = SmallTeamSeasonText(ts.dataRoot);
    text.Lines.insert(text.Lines.indexOf("#CONFIG#"), "#LINKS#");
    text.Lines.insert(text.Lines.indexOf("#CONFIG#"), "Fav_00002;5;Otra;;https://example.com;10;10;Icono;;;");
    EXPECT_EQ(text.Records(LINKS).size(), 2);
    ASSERT_TRUE(text.ReplaceRecords(LINKS, {"Fav_00003;5;Sola;;;10;10;Icono;;;"}));
    EXPECT_EQ(text.Lines.count("#LINKS#"), 1);
    EXPECT_EQ(text.Records(LINKS), QStringList{"Fav_00003;5;Sola;;;10;10;Icono;;;"});
    EXPECT_EQ(text.Lines.indexOf("#LINKS#") + 2, text.Lines.indexOf("#CONFIG#"));
    // The first header line with a tag holds its value everywhere.
    text.Lines.insert(25, "#INI#01/01/1999");
    TableStore store;
    EXPECT_EQ(ParseTeamSeasonData(text, 1, store, ts.place).start, QDate(2026, 8, 1));
}

// The day's fixture is the record dated that day, never one that only
// mentions the date; fixtures are sought after the header, in every copy of
// the section.
TEST_F(TeamSeasonFile, DayFixtureIsTheRecordDatedThatDay)
{
    TeamSeasonText text;
    text.Lines = SmallTeamSeasonText(ts.dataRoot);
    const int cal = text.Lines.indexOf("#CALEND#");
    ASSERT_GT(cal, 19);
    text.Lines.insert(cal + 1, "14/03/2027;0;Liga;Atletico Sur;Union;2-1;0;0;$;");
    text.Lines.insert(cal + 1, "07/03/2027;0;Liga;Union;Atletico Sur;;0;0;Aplazado al 14/03/2027$;");
    text.Lines.append("#CALEND#");
    text.Lines.append("21/03/2027;0;Copa;Atletico Sur;Norte;;0;0;$;");
    text.Lines[5] = "#FIN#28/03/2027"; // a header value is no fixture
    const struct { const char *date; int line; } cases[] = {
        {"14/03/2027", cal + 2}, {"07/03/2027", cal + 1}, {"21/03/2027", int(text.Lines.size()) - 1},
        {"28/03/2027", -1},      {"01/01/2027", -1},      {"", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text.DayFixtureLine(c.date), c.line) << c.date;
    TeamSeasonText shortText;
    shortText.Lines = QStringList{"#CALEND#", "14/03/2027;0;Liga;A;B;;0;0;$;"};
    EXPECT_EQ(shortText.DayFixtureLine("14/03/2027"), -1) << "a text without its header holds no fixtures";
}

// A line its format does not allow where it stands, though it holds no
// control character (a cipher block garbled into letters and signs, or a
// competition without the number that places it), is refused at the load
// with its line, and nothing is read: no save can write the garbage back or
// drop the line. The file is kept byte for byte.
TEST_F(TeamSeasonFile, ALineItsFormatDoesNotAllowIsRefusedWithItsLine)
{
    const QStringList good = SmallTeamSeasonText(ts.dataRoot);
    const auto at = [&good](const QString &start) {
        for (qsizetype i = 0; i < good.size(); ++i)
            if (good[i].startsWith(start))
                return i;
        return qsizetype(-1);
    };
    struct Case {
        const char *what;
        qsizetype line;
        QString text;
    };
    const QList<Case> cases = {
        {"a competition without its number", at("0;Liga"), "Liga;clRed;liga.png;2;0;;;"},
        {"a competition's colour garbled", at("0;Liga"), QStringLiteral("0;Liga;cl¿e»;liga.png;2;0;;;")},
        {"a competition's level garbled", at("1;Copa"), QStringLiteral("1;Copa;clBlue;;4Ñ;1;;;")},
        {"a fixture's date garbled", at("12/09/2026"), QStringLiteral("1Ø/0é/2026;0;Liga;Atletico Sur;Rival Norte;2-1;0;0;$nota$;")},
        {"a fixture with a field too few", at("12/09/2026"), "12/09/2026;0;LigaAtletico Sur;Rival Norte;2-1;0;0;$nota$;"},
        {"a player's record cut short", at("Juan;9"), QStringLiteral("Juan;9;ESP;juan.jpg;Juan;Perez;01/01/2000;1,80;75;DC;ESP;ED;Ot")},
        {"a player's record with a field too many", at("Luis;1"), "Luis;1;ESP;;Luis;Gomez;02/02/1999;1,90;8;5;PO;ESP;;Otro;$;"},
        {"a note's place garbled", at("Nota_00001"), QStringLiteral("Nota_00001;$009FFFFF;8;2µ;07/09/2026;$Llamar$;")},
        {"a favourite's place garbled", at("Fav_00001"), QStringLiteral("Fav_00001;5;Club;Web del club;https://example.org;1Ð;10;Icono;;;")},
        {"the season's start garbled", at("#INI#"), QStringLiteral("#INI#0¹/08/2026")},
        {"a team colour garbled", at("#CR2#"), QStringLiteral("#CR2#$00FFÿFFF")},
        {"the observations' end garbled", at("#OBS#"), QStringLiteral("#OBS#$Primera linea$con # dentro$¾ñ")},
        {"the file's own path garbled", at("#TAM#"), "#TAM#" + ts.dataRoot + QStringLiteral("Teams/Atletico Sur [2026-2027]/Atletico Sur [2Ø26-2027].tam")},
        {"a tag garbled", at("#LUMONAS#"), QStringLiteral("#LUMO§AS")},
        {"a line broken among the header's", at("#COR#"), QStringLiteral("ATS")},
        {"an access key's verifier garbled", at("#LUMOS#"), QStringLiteral("#LUMOS#$pbkdf2-sha256$1000$¿¿¿$abc")},
    };
    const QString path = ts.place.FilePath();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GE(c.line, 0);
        QStringList lines = good;
        lines[c.line] = c.text;
        ASSERT_TRUE(WriteEnciphered(path, lines));
        const QByteArray bytes = ReadAll(path);
        TeamSeasonText text;
        text.Lines = {"kept"};
        QString error;
        ReadFault fault;
        EXPECT_FALSE(ReadTeamSeasonFile(path, &text, &error, &fault));
        EXPECT_EQ(text.Lines, QStringList{"kept"});
        EXPECT_EQ(fault.garbledLine, c.line);
        EXPECT_EQ(ReadFaultText(fault), LangText[9996].arg(c.line + 1).arg(c.text.left(40) + (c.text.size() > 40 ? QStringLiteral("…") : QString())));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_EQ(ReadAll(path), bytes);
    }
    // The file as the program writes it opens, and so does every file the
    // tests lay down as one.
    ASSERT_TRUE(WriteEnciphered(path, good));
    TeamSeasonText text;
    QString error;
    EXPECT_TRUE(ReadTeamSeasonFile(path, &text, &error)) << error.toStdString();
    EXPECT_EQ(text.Lines, good);
}
