/*
 * Reads, checks, edits and writes the text of a team-season: a header of tagged lines, then tagged
 * sections of ";"-separated records. Reading decrypts the file, runs the format check over its
 * lines and wraps them in a TeamSeasonText, from which the tables and a TeamSeasonData are filled.
 * Saving goes the other way: the header is rebuilt, sections are replaced from the tables, and the
 * text is written with a read-back test. Each replaced section is remembered in m_meant, so that
 * this test can compare what the writer meant with what a reader would get.
 */
#include "teams/TeamSeasonText.h"

#include "platform/SafeNames.h"
#include "platform/TextTable.h"
#include "formats/DataFiles.h"
#include "formats/Formats.h"
#include "formats/LineRules.h"
#include "app/LanguageTable.h"
#include "formats/RecordCodecs.h"
#include "formats/TaggedText.h"
#include "teams/AccessKey.h"
#include "teams/RivalTeams.h"
#include "teams/TableStore.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>

using namespace TeamTags;

namespace {
// Sections after the header, in file order ("#COMPETIC#" is header line 20).
constexpr QStringView kSectionOrder[] = {COMPETIC, CALEND, LUMONAS, DEPORTISTAS, TECNICOS, NOTAS, LINKS, CONFIG};
// The scans for records start at kHeaderLines - 1, index 20, so that the "#COMPETIC#" line itself
// is still seen and opens its section.
constexpr int kHeaderLines = 21;
// The tags of header lines 0 to 19 and "#END#": the header rebuild writes
// them anew, so other lines with them go.
constexpr QStringView kRebuiltTags[] = {DTA, TAM, ET, LUMOS, INI, FIN, SKD, CR1, CR2, CR3, OBS, WEB, IDI, CAM,
                                        PAIS, COR, u"#L16#", u"#L17#", u"#L18#", u"#L19#", END};
// Sections whose records start with letters: every line of them is kept.
constexpr QStringView kLetterSections[] = {DEPORTISTAS, NOTAS, LINKS};
// A competition's Ref picks its row; a Ref read from a file beyond this is
// taken as damaged and the record goes to the next free row instead.
constexpr int kMaxCompetitionRows = 1000;

// An empty or unreadable date becomes `today`, so one damaged line does not leave the season
// without a start or end.
QDate ReadDate(const QString &text, QDate today)
{
    const QDate d = ParseDate(TrimBlanks(text));
    return d.isValid() ? d : today;
}

// `index` is written on a match only. A caller that keeps its index from line to line has to reset
// it itself after a miss.
bool IsSectionTag(const QString &line, int *index = nullptr)
{
    for (int i = 0; i < int(std::size(kSectionOrder)); ++i)
        if (IsSectionLine(line, kSectionOrder[i])) {
            if (index)
                *index = i;
            return true;
        }
    return false;
}

// Compares beginnings, not whole lines, because a header line carries its value right behind the
// tag.
bool StartsWithAny(const QString &line, const auto &tags)
{
    return std::any_of(std::begin(tags), std::end(tags), [&line](QStringView tag) { return line.startsWith(tag); });
}

// Compares with the ASCII digits; QChar::isDigit() would also accept the digits of other scripts.
bool StartsWithDigit(const QString &line)
{
    return !line.isEmpty() && line.front() >= u'0' && line.front() <= u'9';
}

// Fills the table from the section's records, field n going to column n - 1. The Ref in field 1
// picks the row, so a gap between Refs leaves rows that no record filled, and a later record with
// the same Ref overwrites the earlier one.
void ParseCompetitions(const QStringList &records, TextTable &competitions, const TeamSeasonPlace &place)
{
    competitions.Clear(1);
    for (const QString &record : records) {
        if (TrimBlanks(record).isEmpty())
            continue;
        const QStringList f = SplitRecord(record);
        // Fields count from 1. One past the record's end reads as empty, so missing and empty
        // fields get the same defaults below.
        auto field = [&](int n) { return n <= f.size() ? f[n - 1] : QString(); };
        const int rows = competitions.RowCount() + 1;
        bool isNumber = false;
        const int ref = TrimBlanks(field(1)).toInt(&isNumber);
        int row;
        if (isNumber && ref >= 0 && ref < kMaxCompetitionRows) {
            row = ref;
            // The table grows by at least one row for each record, and further where the Ref needs
            // it: with one row present and Ref 5, `rows` is 2 and the new count is max(2, 6) = 6.
            competitions.SetRowCount(qMax(rows, ref + 1));
            competitions.SetCell(0, row, field(1));
        } else {
            competitions.SetRowCount(rows);
            row = competitions.RowCount() - 1;
        }
        competitions.SetCell(1, row, field(2).isEmpty() ? LangText[2171] : field(2));
        competitions.SetCell(2, row, field(3).isEmpty() ? QStringLiteral("clSilver") : field(3));
        // The file keeps a bare name and the table a path in the team-season's folder;
        // SaveCompetitionsSection() cuts it back with FileNamePart().
        competitions.SetCell(3, row, field(4).isEmpty() ? QString() : FileInFolder(place.Folder(), field(4)));
        competitions.SetCell(4, row, field(5).isEmpty() ? QStringLiteral("0") : field(5));
        competitions.SetCell(5, row, field(6).isEmpty() ? QStringLiteral("0") : field(6));
    }
}

} // namespace

// ---- Place ----

TeamSeasonPlace TeamSeasonPlace::For(const QString &dataRoot, const QString &team, const QString &season)
{
    // Team "Lions" and season "2024" give the team-season "Lions [2024]". Nothing is checked here;
    // that is left to IsValid().
    return {dataRoot, team + QStringLiteral(" [") + season + u']', team};
}

QString TeamSeasonPlace::TeamOf(const QString &teamSeason)
{
    // The last " [" counts, so a team name may hold one itself: "Lions [B] [2024]" gives "Lions
    // [B]". Without any bracket the whole text is the team.
    const qsizetype cut = teamSeason.lastIndexOf(QStringLiteral(" ["));
    return cut < 0 ? teamSeason : teamSeason.left(cut);
}

QString TeamSeasonPlace::SeasonOf(const QString &teamSeason)
{
    const qsizetype cut = teamSeason.lastIndexOf(QStringLiteral(" ["));
    if (cut < 0 || !teamSeason.endsWith(u']'))
        return QString();
    // For "Lions [2024]" the cut is at 5, mid(7) gives "2024]" and chopped(1) removes the bracket.
    return teamSeason.mid(cut + 2).chopped(1);
}

// The folder and file paths are plain joins of these parts, so a place has to pass here before a
// path made from it is used on the disk.
bool TeamSeasonPlace::IsValid() const
{
    return !dataRoot.isEmpty() && IsValidPathName(teamSeason) && IsValidPathName(ownTeam);
}

QString TeamSeasonPlace::Folder() const
{
    // dataRoot is joined without a separator and must end with one: "D/" gives "D/Teams/Lions
    // [2024]/". The closing slash of the result is in turn relied on by the paths built upon it.
    return dataRoot + QStringLiteral("Teams/") + teamSeason + u'/';
}

QString TeamSeasonPlace::FilePath() const
{
    return Folder() + teamSeason + QStringLiteral(".tam");
}

QString TeamSeasonPlace::RivalsFolder() const
{
    return Folder() + QStringLiteral("Team_DataBase/");
}

QString TeamSeasonPlace::MatchesFolder() const
{
    return Folder() + QStringLiteral("Match_DataBase/");
}

QString TeamSeasonPlace::RivalFolder(const QString &rival) const
{
    return IsValidPathName(rival) ? RivalsFolder() + rival + u'/' : QString();
}

QString TeamSeasonPlace::RivalFilePath(const QString &rival) const
{
    const QString folder = RivalFolder(rival);
    // Passes the empty answer on; otherwise an invalid name would yield a relative path such as
    // "x.tdb", looked for in the working folder.
    return folder.isEmpty() ? QString() : folder + rival + QStringLiteral(".tdb");
}

// ---- Text ----

QString TeamSeasonText::Header(QStringView tag, bool *found) const
{
    // `found` tells a missing tag from one with an empty value, which the returned string alone
    // cannot.
    return HeaderValue(Lines, tag, found);
}

bool TeamSeasonText::SetHeader(QStringView tag, const QString &value)
{
    return SetHeaderValue(Lines, tag, value);
}

QStringList TeamSeasonText::Records(QStringView sectionTag) const
{
    return MergedSectionLines(Lines, sectionTag);
}

bool TeamSeasonText::ReplaceRecords(QStringView sectionTag, const QStringList &records)
{
    if (!ReplaceMergedSection(Lines, sectionTag, records))
        return false;
    // Remembered without separate fields, so the read-back test compares whole lines. A failed
    // replacement returns before this and leaves the earlier memory as it was.
    Mean(sectionTag, records, {});
    return true;
}

// Joins the fields into lines but also remembers them unjoined. The read-back test can then
// compare field by field and name the one that joining and splitting again would not return
// unchanged.
bool TeamSeasonText::ReplaceRecordFields(QStringView sectionTag, const QVector<QStringList> &records)
{
    QStringList lines;
    lines.reserve(records.size());
    for (const QStringList &fields : records)
        lines.append(JoinRecord(fields));
    if (!ReplaceMergedSection(Lines, sectionTag, lines))
        return false;
    Mean(sectionTag, lines, records);
    return true;
}

void TeamSeasonText::Mean(QStringView tag, const QStringList &records, const QVector<QStringList> &fields)
{
    // One entry is kept for each tag: a second replacement overwrites what was meant by the first,
    // whose records no longer stand in the text.
    for (MeantSection &section : m_meant)
        if (section.tag == tag) {
            section.records = records;
            section.fields = fields;
            return;
        }
    m_meant.append({tag.toString(), records, fields});
}

// Holds the remembered sections against the lines a reader would get and returns the first
// difference, or an empty fault when there is none. Sections that no writer replaced have no entry
// and are not compared.
ReadBackFault TeamSeasonText::MeantSectionsReadBack(const QStringList &read) const
{
    for (const MeantSection &section : m_meant) {
        const QStringList back = MergedSectionLines(read, section.tag);
        // These are positions in this text, not in `read`, so that a fault points at the line
        // about to be saved.
        const QList<int> at = RecordLines(section.tag);
        // The line of record i in this text, from 1; the section's tag line
        // when the record is not there.
        const auto lineOf = [&](qsizetype i) {
            if (i < at.size())
                return at[i] + 1;
            const int tag = FindSection(Lines, section.tag);
            return tag < 0 ? 1 : tag + 1;
        };
        // Runs to the larger of the two counts, so that a lost record and an extra one are both
        // noticed. With 3 records meant and 2 read back, the first two are compared, then i = 2
        // reports "2 records, not 3".
        for (qsizetype i = 0; i < qMax(section.records.size(), back.size()); ++i) {
            ReadBackFault fault;
            fault.line = lineOf(i);
            if (i >= section.records.size() || i >= back.size()) {
                fault.value = section.records.value(i);
                fault.log = QStringLiteral("the section %1 would read back %2 records, not %3")
                                .arg(section.tag)
                                .arg(back.size())
                                .arg(section.records.size());
                return fault;
            }
            if (!section.fields.isEmpty()) {
                // When `fields` is filled at all it has one entry for each line in `records`, so
                // the bounds test on `records` above covers this index too.
                const QStringList &meant = section.fields[i];
                const QStringList fields = SplitRecord(back[i]);
                for (qsizetype k = 0; k < qMax(meant.size(), fields.size()); ++k) {
                    if (k < meant.size() && k < fields.size() && meant[k] == fields[k])
                        continue;
                    // An extra field is reported at the last one meant: with 6 fields meant and 7
                    // read back, k is 6, the index becomes 5 and the message says field 6.
                    const qsizetype field = qMin(k, meant.size() - 1);
                    fault.field = int(field + 1);
                    fault.value = meant.value(field);
                    fault.log = QStringLiteral("field %1 of record %2 of %3 \"%4\" would read back as \"%5\"")
                                    .arg(field + 1)
                                    .arg(i + 1)
                                    .arg(section.tag, fault.value.left(60), fields.value(k).left(60));
                    return fault;
                }
            } else if (back[i] != section.records[i]) {
                fault.value = section.records[i];
                fault.log = QStringLiteral("record %1 of %2 \"%3\" would read back as \"%4\"")
                                .arg(i + 1)
                                .arg(section.tag, fault.value.left(60), back[i].left(60));
                return fault;
            }
        }
    }
    return {};
}

void TeamSeasonText::ClearRecords(QStringView sectionTag)
{
    QStringList out;
    out.reserve(Lines.size());
    bool inSection = false;
    for (const QString &line : Lines) {
        // Tag lines are copied whatever their section, so the emptied section keeps its own tag. A
        // section written twice is emptied in both places.
        if (IsTagLine(line))
            inSection = IsSectionLine(line, sectionTag);
        else if (inSection)
            continue;
        out.append(line);
    }
    Lines = std::move(out);
    // Emptied: what a writer put there before is gone, as meant.
    m_meant.removeIf([sectionTag](const MeantSection &section) { return section.tag == sectionTag; });
}

int TeamSeasonText::DayFixtureLine(const QString &date) const
{
    const QString day = TrimBlanks(date);
    // An empty date is turned away early, since it would match a record whose first field is
    // empty.
    if (day.isEmpty())
        return -1;
    // Fixtures lie after the header; a section written twice reads as one.
    bool inSection = false;
    for (int i = kHeaderLines - 1; i < Lines.size(); ++i) {
        const QString &line = Lines[i];
        if (IsTagLine(line))
            inSection = IsSectionLine(line, CALEND);
        else if (inSection && TrimBlanks(RecordField(line, 1)) == day)
            return i;
    }
    return -1;
}

// Collects positions from each copy of the section in turn. The read-back test uses them to turn a
// record's number into a line number.
QList<int> TeamSeasonText::RecordLines(QStringView sectionTag) const
{
    QList<int> lines;
    bool inSection = false;
    for (int i = kHeaderLines - 1; i < Lines.size(); ++i) {
        if (IsTagLine(Lines[i]))
            inSection = IsSectionLine(Lines[i], sectionTag);
        else if (inSection)
            lines.append(i);
    }
    return lines;
}

bool TeamSeasonText::LooksLikeTeamSeason() const
{
    // The line's presence decides, not its value: a team-season without an access key still has
    // the tag, whereas an empty or unloaded text does not.
    return FindHeaderLine(Lines, LUMOS) >= 0;
}

// ---- Access key ----

bool HasAccessKey(const TeamSeasonText &text)
{
    // A missing line and an empty value both mean that no key is set.
    return !text.Header(LUMOS).isEmpty();
}

bool CheckAccessKey(const TeamSeasonText &text, const QString &typed)
{
    return AccessKeyMatches(text.Header(LUMOS), typed);
}

bool SetAccessKey(TeamSeasonText &text, const QString &key)
{
    // The key can only replace the value of an existing line; a text without one is refused before
    // a verifier is made.
    if (FindHeaderLine(text.Lines, LUMOS) < 0)
        return false;
    // What goes into the header is the verifier made from the key, not the key as typed.
    return text.SetHeader(LUMOS, MakeAccessKeyVerifier(key));
}

bool UpgradeAccessKey(TeamSeasonText &text)
{
    const QString stored = text.Header(LUMOS);
    const QString upgraded = UpgradedAccessKey(stored);
    // True only when the stored form changed and was written. False therefore also covers a key
    // that needed no upgrade, and is not by itself a failure.
    return upgraded != stored && text.SetHeader(LUMOS, upgraded);
}

// ---- File ----

namespace {
// A path as the header holds it, compared as a folder's: "\\" as "/", and
// letters of either case alike (the folders lie on any system).
QString PathKey(const QString &path)
{
    return QString(path).replace(u'\\', u'/').toCaseFolded();
}

// The header's paths name the file itself: its data root, then the
// team-season's folder and file ("#TAM#"), or the rival's folder under it
// ("#TDB#"), all written together by every header's writer.
bool HeaderPathsAgree(const QStringList &lines, bool rival, QString *why)
{
    bool hasRoot = false, hasFile = false, hasName = false;
    const QString root = PathKey(HeaderValue(lines, DTA, &hasRoot));
    const QString file = PathKey(HeaderValue(lines, rival ? TDB : TAM, &hasFile));
    const QString name = PathKey(HeaderValue(lines, ET, &hasName));
    // With one of the three values missing or empty there is nothing to compare, and a short text
    // as a new team-season starts with must still pass.
    if (!hasRoot || !hasFile || !hasName || root.isEmpty() || file.isEmpty() || name.isEmpty())
        return true;
    // Root "D:\Data\" and name "Lions [2024]" give "d:/data/teams/lions [2024]/". The own file
    // must be exactly "lions [2024].tam" in there; a rival's need only lie below "team_database/"
    // and end in ".tdb". The literals are in small letters because both sides were case-folded.
    const QString folder = root + QStringLiteral("teams/") + name + u'/';
    const bool agree = rival ? file.startsWith(folder + QStringLiteral("team_database/")) && file.endsWith(u".tdb")
                             : file == folder + name + QStringLiteral(".tam");
    if (!agree)
        *why = QStringLiteral("names another file than the data root and team-season of the header");
    return agree;
}

// What a header line's value must be, by its tag; true for a tag whose
// value is free text.
bool HeaderValueFits(QStringView tag, QStringView value, QString *why)
{
    // Returns false itself, so that "test || fault(...)" gives the result and writes the reason
    // only when the test fails.
    const auto fault = [why](const char *text) {
        *why = QLatin1String(text);
        return false;
    };
    if (tag == INI || tag == FIN)
        return IsDateOrEmpty(value) || fault("holds no date");
    if (tag == CR1 || tag == CR2 || tag == CR3)
        return IsColourOrEmpty(value) || fault("holds no colour");
    if (tag == LUMOS)
        return IsStoredAccessKey(value.toString()) || fault("holds no access key as one is kept");
    return true;
}

// A section's record against its layout; empty lines stand anywhere.
bool RecordFits(QStringView section, const QString &line, bool rival, QString *why)
{
    const auto fault = [why](const QString &text) {
        *why = text;
        return false;
    };
    const int fields = WholeFieldCount(line);
    // A negative count marks a line whose end is cut off. It is reported apart from a wrong number
    // of fields, because counting fields in such a line would mislead.
    if (fields < 0)
        return fault(QStringLiteral("does not end with its last field's \";\""));
    const QStringList f = SplitRecord(line);
    // The views point into `f`, which lives as long as the lambda is used. A field past the end
    // reads as empty; in the chains below count() stands first, so a record of the wrong length is
    // refused before its fields are judged.
    const auto field = [&f](int k) { return k <= f.size() ? QStringView(f[k - 1]) : QStringView(); };
    const auto count = [&](int least, int most) {
        return (fields >= least && fields <= most)
            || fault(QStringLiteral("holds %1 fields, not %2").arg(fields).arg(least == most ? QString::number(least)
                                                                                        : QStringLiteral("%1 to %2").arg(least).arg(most)));
    };
    const auto rule = [&](bool holds, int k, const char *what) {
        return holds || fault(QStringLiteral("holds no %1 in field %2").arg(QLatin1String(what)).arg(k));
    };
    // SaveCompetitionsSection() writes eight fields and ParseCompetitions() reads the first six,
    // so records with six to eight pass.
    if (section == COMPETIC)
        return count(6, 8) && rule(IsNumberText(field(1)), 1, "number") && rule(IsColourOrEmpty(field(3)), 3, "colour")
            && rule(IsNumberOrEmpty(field(5)), 5, "number") && rule(IsNumberOrEmpty(field(6)), 6, "number");
    if (section == CALEND) {
        // all_of() holds for an empty range, so a fixture without a score passes. "2-1" and "2 -
        // 1" pass as well, "2:1" does not.
        const bool score = std::all_of(field(6).begin(), field(6).end(),
                                       [](QChar c) { return c.isDigit() || c == u'-' || c == u' '; });
        return count(9, 9) && rule(IsDateText(field(1)), 1, "date") && rule(IsNumberOrEmpty(field(2)), 2, "number")
            && rule(score, 6, "score") && rule(IsNumberOrEmpty(field(7)), 7, "number")
            && rule(IsNumberOrEmpty(field(8)), 8, "number") && rule(IsDollarTextOrEmpty(field(9)), 9, "\"$\" text");
    }
    // The rival form has one field more, the empty one that SquadRecordFields() appends.
    if (section == DEPORTISTAS)
        return rival ? count(15, 15) : count(14, 14);
    if (section == NOTAS)
        return count(6, 6) && rule(field(1).startsWith(u"Nota_"), 1, "note's name")
            && rule(IsColourOrEmpty(field(2)), 2, "colour") && rule(IsNumberOrEmpty(field(3)), 3, "number")
            && rule(IsNumberOrEmpty(field(4)), 4, "number") && rule(IsDateOrEmpty(field(5)), 5, "date")
            && rule(IsDollarTextOrEmpty(field(6)), 6, "\"$\" text");
    if (section == LINKS)
        return count(7, 10) && rule(IsNumberOrEmpty(field(2)), 2, "number")
            && rule(IsNumberOrEmpty(field(6)), 6, "number") && rule(IsNumberOrEmpty(field(7)), 7, "number");
    // The sections that hold no records keep what stands under them whole.
    return fields > 0 || fault(QStringLiteral("is no record"));
}
} // namespace

// Walks the lines once, first through the header, then through the sections, and returns the first
// fault with its line index counted from 0. An empty result means that the text follows the
// format. `rival` selects the ".tdb" form with its own file tag and squad length.
LineFault TeamSeasonLineFault(const QStringList &lines, bool rival)
{
    // Holds both file tags, whereas `order` has only the one for this kind of file. A "#TDB#" line
    // in a team-season is thus recognised as a header line and reported as out of place.
    static constexpr QStringView kHeaderTags[] = {DTA, TAM, TDB, ET, LUMOS, INI, FIN, SKD, CR1, CR2, CR3, OBS, WEB,
                                                  IDI, CAM, PAIS, COR, u"#L16#", u"#L17#", u"#L18#", u"#L19#"};
    // The header's lines, each in its place: every writer of the format
    // writes them in this order from the first line (a short text, as a new
    // team-season starts, holds the first of them). A header tag elsewhere
    // before the sections is a line moved or two lines run together.
    const QStringView order[] = {DTA, rival ? TDB : TAM, ET, LUMOS, INI, FIN, SKD, CR1, CR2, CR3, OBS, WEB,
                                 IDI, CAM, PAIS, COR, u"#L16#", u"#L17#", u"#L18#", u"#L19#"};
    // Counts the leading lines that stand in their place. If the first three are right and the
    // fourth is not, it stays 3, and a header tag at index 3 or later is reported.
    qsizetype headerLines = 0;
    while (headerLines < qsizetype(std::size(order)) && headerLines < lines.size()
           && lines.at(headerLines).startsWith(order[headerLines]))
        ++headerLines;
    // The team-season's multi-line texts are "$" texts.
    if (!rival)
        for (const QStringView tag : {OBS, CAM})
            if (!IsDollarTextOrEmpty(HeaderValue(lines, tag)))
                return {FindHeaderLine(lines, tag), QStringLiteral("holds no \"$\" text")};
    QStringView section;   // none: the header's lines
    // `known` is false under a tag of the text's own, whose lines pass unchecked. `ownTags` stays
    // true once set, so that no section can follow such a tag.
    bool inSections = false, known = true, ownTags = false;
    int lastSection = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        QString why;
        if (line.isEmpty())
            continue;
        if (IsTagLine(line)) {
            // A tag is closed by its second "#".
            const qsizetype close = line.indexOf(u'#', 1);
            // Without a second "#" the position is -1 and for "##" it is 1; both are refused here.
            if (close < 2)
                return {i, QStringLiteral("is no tag")};
            const QStringView tag = QStringView(line).left(close + 1);
            // The sections stand each once, in their order; the end mark
            // and tags of their own (kept by the header's rebuild) after
            // the last of them.
            int index = -1;
            if (IsSectionTag(line, &index)) {
                // Equal means the section stands twice, smaller that it comes too late. Gaps are
                // allowed: a text that lacks a section passes.
                if (index <= lastSection || ownTags)
                    return {i, QStringLiteral("stands out of the sections' order")};
                lastSection = index;
                section = kSectionOrder[index];
                inSections = known = true;
                continue;
            }
            if (tag == END) {
                // The end mark acts as a section that takes no records. `known` goes back to true
                // because a tag of the text's own may stand before it, and lines behind the mark
                // would otherwise be passed over.
                section = END;
                inSections = true;
                known = true;
                continue;
            }
            const auto header = std::find(std::begin(kHeaderTags), std::end(kHeaderTags), tag);
            // Once a section has begun, a header tag is treated like any unknown one, and text
            // behind its closing "#" gets it refused below.
            if (header != std::end(kHeaderTags) && !inSections) {
                if (i >= headerLines)
                    return {i, QStringLiteral("stands out of the header's order")};
                if (!HeaderValueFits(tag, QStringView(line).mid(close + 1), &why))
                    return {i, why};
                continue;
            }
            // A tag of its own (kept as it stands by the header's rebuild,
            // after the sections), with whatever stands under it: a tag
            // alone, of the letters, digits and signs tags are made of.
            const bool ownTag = close == line.size() - 1
                                && std::all_of(line.begin() + 1, line.end() - 1, [](QChar c) {
                                       // The range leaves out the two "#" signs. "#NEW-1#" passes;
                                       // "#new#" does not, as small letters are not allowed.
                                       return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
                                           || QStringView(u" /-_.").contains(c);
                                   });
            if (!ownTag)
                return {i, QStringLiteral("is no tag of the file")};
            ownTags = true;
            known = false;
            section = QStringView();
            continue;
        }
        if (!inSections)
            return {i, QStringLiteral("stands among the header's tagged lines")};
        if (!known)
            continue;
        if (section == END)
            return {i, QStringLiteral("stands after the end mark")};
        if (!RecordFits(section, line, rival, &why))
            return {i, why};
    }
    // Compared last, so that a fault in a single line is reported before a disagreement between
    // lines.
    if (QString why; !HeaderPathsAgree(lines, rival, &why))
        return {FindHeaderLine(lines, rival ? TDB : TAM), why};
    return {};
}

bool ReadTeamSeasonFile(const QString &path, TeamSeasonText *text, QString *error, ReadFault *fault)
{
    QStringList lines;
    const LineCheck check = [](const QStringList &read) { return TeamSeasonLineFault(read, false); };
    if (!ReadEncryptedTextFile(path, &lines, error, LUMOS.toString(), fault, check))
        return false;
    TeamSeasonText read;
    read.Lines = std::move(lines);
    // The format check accepts a header cut short, even a text without lines, so the identifying
    // tag is asked for separately. `*text` is assigned only after this, and a failed read leaves
    // the caller's text as it was.
    if (!read.LooksLikeTeamSeason()) {
        if (error)
            *error = path + QStringLiteral(": not a team-season file");
        return false;
    }
    *text = std::move(read);
    return true;
}

WriteResult SaveTeamSeasonFile(TeamSeasonText &text, const QString &path, QString *error)
{
    // A text that failed to load (or was never built) must not replace the file.
    if (!text.LooksLikeTeamSeason()) {
        if (error)
            *error = path + QStringLiteral(": no team-season text to save");
        return NotWritten(path + QStringLiteral(": no team-season text to save"));
    }
    // Changes the caller's text in memory, so the upgraded key stays there even when the write
    // below fails.
    UpgradeAccessKey(text);
    // Judges the lines as a reader would get them, from coarse to fine: whether they are a
    // team-season at all, whether each line fits the format, and whether the replaced sections
    // hold the values meant. The last step is needed because a changed value can still fit its
    // record's layout.
    const auto reader = [&text](const QStringList &read) {
        TeamSeasonText back;
        back.Lines = read;
        if (!back.LooksLikeTeamSeason()) {
            ReadBackFault refused;
            refused.refusal = LangText[9952];
            refused.log = QStringLiteral("no team-season text would be read back");
            return refused;
        }
        if (ReadBackFault wrong = LinesFollowFormat(read, [](const QStringList &lines) {
                return TeamSeasonLineFault(lines, false);
            });
            wrong.Any())
            return wrong;
        return text.MeantSectionsReadBack(read);
    };
    return WriteEncryptedTextFile(path, text.Lines, reader, error);
}

// ---- Parse ----

TeamSeasonData ParseTeamSeasonData(const TeamSeasonText &text, int mode, TableStore &store,
                                   const TeamSeasonPlace &place, QDate today)
{
    // Mode 0 is a team-season without a file: its text is not read and the dates run from today to
    // 100 days later. Mode 1 reads everything. Any other mode reads the header and the
    // competitions but leaves out notes, links and players.
    TeamSeasonData data;
    TextTable &teams = store.HG_Equipos;
    // Row 1 is the own team's whether or not the team-season has a file yet:
    // a new one read without a file is the same team-season after a restart,
    // and a rival added now must not take the own team's row.
    teams.SetCell(TableStore::TeamRef, 1, QStringLiteral("1"));
    teams.SetCell(TableStore::TeamName, 1, place.ownTeam);
    if (mode == 0) {
        data.start = today;
        data.end = today.addDays(100);
        teams.SetCell(TableStore::TeamLoaded, 1, QStringLiteral("SI"));
    } else {
        // Set beforehand, because a header without the date tags leaves these values as they are.
        data.start = data.end = today;
        // The first line with a tag holds its value, as for Header() and
        // the header rebuild, which keeps only that one.
        auto header = [&text](QStringView tag, QString *value) {
            // The target is written only when the tag is there, so a missing line keeps the
            // default while an empty value replaces it.
            bool found = false;
            const QString v = text.Header(tag, &found);
            if (found)
                *value = v;
            return found;
        };
        QString v;
        if (header(LUMOS, &v))
            data.accessKey = v;
        if (header(INI, &v))
            data.start = ReadDate(v, today);
        if (header(FIN, &v))
            data.end = ReadDate(v, today);
        if (header(SKD, &v)) {
            const QString path = FileInFolder(place.Folder(), v);
            // A crest whose file is gone counts as none, in the data and in the table alike.
            data.crestPath = !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
            teams.SetCell(TableStore::TeamCrest, 1, data.crestPath);
        }
        const QStringView colorTags[] = {CR1, CR2, CR3};
        // TeamColor1 + k needs the three colour columns to stand side by side in the table.
        for (int k = 0; k < 3; ++k)
            if (header(colorTags[k], &data.colors[k]))
                teams.SetCell(TableStore::TeamColor1 + k, 1, data.colors[k]);
        if (header(OBS, &data.observations))
            teams.SetCell(TableStore::TeamNotes, 1, data.observations);
        if (header(CAM, &data.pitch))
            teams.SetCell(TableStore::TeamPitch, 1, data.pitch);
        if (header(PAIS, &data.country))
            teams.SetCell(TableStore::TeamCountry, 1, data.country);
        if (header(COR, &data.shortName))
            teams.SetCell(TableStore::TeamShortName, 1, data.shortName);
        if (header(WEB, &data.web))
            teams.SetCell(TableStore::TeamWeb, 1, data.web);
        // A section written twice (a damaged text) reads as one.
        ParseCompetitions(text.Records(COMPETIC), store.HG_Competiciones, place);
        // The competitions table was cleared before it was filled, whereas players are appended
        // behind the rows already present.
        if (mode == 1) {
            data.notes = text.Records(NOTAS);
            data.links = text.Records(LINKS);
            AppendSquadRecords(text.Records(DEPORTISTAS), store.HG_Jugadores, place.ownTeam);
        }
        teams.SetCell(TableStore::TeamLoaded, 1, QStringLiteral("SI"));
    }
    // Comes after row 1 is set for the own team. The place is tested first because the rivals'
    // folder is built from its names.
    if (place.IsValid())
        RegisterRivalTeams(teams, place.RivalsFolder(), place.ownTeam);
    return data;
}

void ApplySeasonCopy(TeamSeasonText &text, const TeamSeasonPlace &place, const QString &start, const QString &end)
{
    // These three lines have to change together: the format check compares them, and a text with
    // the new team-season's name but the old file path would be refused on saving.
    text.SetHeader(DTA, place.dataRoot);
    text.SetHeader(TAM, place.FilePath());
    text.SetHeader(ET, place.teamSeason);
    text.SetHeader(INI, start);
    text.SetHeader(FIN, end);
    // The crest was copied with the folder: keep its file name.
    text.SetHeader(SKD, FileNamePart(text.Header(SKD)));
    // The fixtures and notes belong to the old season. Competitions, squad and links are not
    // cleared and carry over; nothing is saved here.
    text.ClearRecords(CALEND);
    text.ClearRecords(LUMONAS);
    text.ClearRecords(NOTAS);
}

// ---- Writers ----

TeamSeasonHeader HeaderFromData(const TeamSeasonData &d)
{
    // Puts the data into the form of the header lines. Dates become text, while the crest stays a
    // whole path until TeamHeaderLines() cuts it to the file name.
    TeamSeasonHeader h;
    h.accessKey = d.accessKey;
    h.start = FormatDate(d.start);
    h.end = FormatDate(d.end);
    h.crestPath = d.crestPath;
    for (int i = 0; i < 3; ++i)
        h.colors[i] = d.colors[i];
    h.observations = d.observations;
    h.web = d.web;
    h.pitch = d.pitch;
    h.country = d.country;
    h.shortName = d.shortName;
    return h;
}

QStringList TeamHeaderLines(QStringView fileTag, const QString &filePath, const TeamSeasonPlace &place,
                            const TeamSeasonHeader &v)
{
    // The order must match `order` in TeamSeasonLineFault(), and a tag added here also belongs in
    // kRebuiltTags, or the rebuild would keep the old line as an unknown one. `fileTag` chooses
    // between the team-season's and the rival's form.
    return {
        HeaderLine(DTA, place.dataRoot),
        HeaderLine(fileTag, filePath),
        HeaderLine(ET, place.teamSeason),
        HeaderLine(LUMOS, v.accessKey),
        HeaderLine(INI, v.start),
        HeaderLine(FIN, v.end),
        HeaderLine(SKD, FileNamePart(v.crestPath)),
        HeaderLine(CR1, v.colors[0]),
        HeaderLine(CR2, v.colors[1]),
        HeaderLine(CR3, v.colors[2]),
        HeaderLine(OBS, v.observations),
        HeaderLine(WEB, v.web),
        IDI.toString(),
        HeaderLine(CAM, v.pitch),
        HeaderLine(PAIS, v.country),
        HeaderLine(COR, v.shortName),
        QStringLiteral("#L16#"),
        QStringLiteral("#L17#"),
        QStringLiteral("#L18#"),
        QStringLiteral("#L19#"),
        COMPETIC.toString(),
    };
}

void RebuildTeamSeasonHeader(TeamSeasonText &text, const TeamSeasonHeader &h, const TeamSeasonPlace &place)
{
    // Works on a copy, so the upgraded key and the "$" fillers do not reach the caller's header.
    TeamSeasonHeader values = h;
    values.accessKey = UpgradedAccessKey(h.accessKey);
    if (values.observations.isEmpty())
        values.observations = QStringLiteral("$");
    if (values.pitch.isEmpty())
        values.pitch = QStringLiteral("$");

    // Every line is placed by its tag, never by its position: a header line
    // too many or too few, or a section written twice, cannot leave a second
    // copy of a section behind (which the parser and the writers would then
    // take differently). Records go with the section above them.
    constexpr int kSections = int(std::size(kSectionOrder));
    QStringList sections[kSections];
    QStringList others;    // lines with unknown tags and their records, as they stand
    int section = -1;      // the section the current line belongs to
    bool inOther = false;
    // A short text is records without a header: they follow line 20.
    if (text.Lines.size() < kHeaderLines)
        section = 0;
    for (const QString &line : std::as_const(text.Lines)) {
        if (IsTagLine(line)) {
            inOther = false;
            if (!IsSectionTag(line, &section)) {
                // IsSectionTag() leaves `section` alone on a miss. Without the reset, lines under
                // a header tag or an unknown tag would be added to the section before it.
                section = -1;
                inOther = !StartsWithAny(line, kRebuiltTags);
                if (inOther)
                    others.append(line);
            }
            continue;
        }
        // Calendar, competition and the like start with a digit; the
        // records that start with letters are kept where every line counts.
        const bool keep = StartsWithDigit(line)
            || (section >= 0 && std::find(std::begin(kLetterSections), std::end(kLetterSections),
                                          kSectionOrder[section]) != std::end(kLetterSections));
        // Under "#COMPETIC#", "3;Cup;" stays while "Cup;" and empty lines go. Under an unknown tag
        // the digit test applies too; in the letter sections every line stays, empty ones
        // included.
        if (!keep)
            continue;
        if (section >= 0)
            sections[section].append(line);
        else if (inOther)
            others.append(line);
    }

    QStringList out = TeamHeaderLines(TAM, place.FilePath(), place, values);   // ends with "#COMPETIC#"
    out += sections[0];
    // Starts at 1 because TeamHeaderLines() has already written the first section's tag. Each tag
    // is written even when its section is empty, so the writers that follow find one copy of each,
    // in order.
    for (int i = 1; i < kSections; ++i) {
        out.append(kSectionOrder[i].toString());
        out += sections[i];
    }
    out += others;
    out.append(END.toString());
    text.Lines = std::move(out);
}

bool SaveCompetitionsSection(TeamSeasonText &text, const TextTable &competitions, const QStringList *treeOrder)
{
    // A table with Tag 0 is not written, and the section keeps the records it has.
    if (competitions.Tag == 0)
        return false;
    QVector<QStringList> records;
    // Reads up to row[7], so the table needs eight columns. The Ref is passed separately, because
    // a tree order replaces the one in column 0.
    auto record = [](const QString &ref, const QStringList &row) {
        return QStringList{ref, row[1], row[2], FileNamePart(row[3]), row[4], row[5], row[6], row[7]};
    };
    if (treeOrder) {
        for (int i = 0; i < treeOrder->size(); ++i) {
            // Rows are found by the text in column 1, and the new Ref is the place in the list.
            // For A, X, B with X not in the table, A gets 0 and B gets 2.
            const int row = competitions.FindRow(1, treeOrder->at(i));
            if (row >= 0)
                records.append(record(QString::number(i), competitions.Row(row)));
        }
    } else {
        // Rows without Ref and name hold no competition: writing them would
        // bring them back as "new competition" entries at the next reading.
        for (int r = 0; r < competitions.RowCount(); ++r) {
            const QStringList &row = competitions.Row(r);
            if (!row[0].isEmpty() || !row[1].isEmpty())
                records.append(record(row[0], row));
        }
    }
    return text.ReplaceRecordFields(COMPETIC, records);
}

// `rows` lists the old row numbers in their new order; rows not listed are dropped. Refs are
// numbered afresh from 0 to match the new positions.
void OrderCompetitionRows(TextTable &competitions, const QVector<int> &rows)
{
    const int current = competitions.CurrentRow();
    QVector<QStringList> ordered;
    int newCurrent = 0;
    for (int from : rows) {
        if (from < 0 || from >= competitions.RowCount())
            continue;
        // Taken before the row is appended, when the size is the index it will get: with row 2
        // current and the order 2, 0, 1, the current row becomes 0.
        if (from == current)
            newCurrent = int(ordered.size());
        QStringList row = competitions.Row(from);
        row[0] = QString::number(ordered.size());
        ordered.append(row);
    }
    // Kept across Clear() and set back at the end, since SaveCompetitionsSection() does nothing
    // for a table whose Tag is 0.
    const int tag = competitions.Tag;
    competitions.Clear(qMax(1, int(ordered.size())));
    for (int r = 0; r < ordered.size(); ++r)
        competitions.SetRow(r, ordered[r]);
    competitions.SetCurrentRow(newCurrent);
    competitions.Tag = tag;
}

QVector<QStringList> SquadRecordFields(const TextTable &players, const QString &team, bool rivalForm)
{
    QVector<QStringList> records;
    // Column 0 holds the row number and is not written. A table of 15 columns gives columns 1 to
    // 14, the 14 fields that the format check expects; the rival form adds an empty fifteenth.
    const int last = qMin(players.ColCount() - 1, 14);
    for (int r = 0; r < players.RowCount(); ++r) {
        const QStringList &row = players.Row(r);
        // The length is tested before the team column is read, so a short row is passed over
        // instead of being indexed past its end.
        if (row.size() <= TableStore::PlayerTeam || row[TableStore::PlayerTeam] != team)
            continue;
        QStringList fields = row.mid(1, last);
        if (rivalForm)
            fields.append(QString());
        records.append(fields);
    }
    return records;
}

QStringList SquadRecords(const TextTable &players, const QString &team, bool rivalForm)
{
    QStringList records;
    for (const QStringList &fields : SquadRecordFields(players, team, rivalForm))
        records.append(JoinRecord(fields));
    return records;
}

void AppendSquadRecords(const QStringList &records, TextTable &players, const QString &team)
{
    for (const QString &record : records) {
        if (TrimBlanks(record).isEmpty())
            continue;
        const QStringList f = SplitRecord(record);
        const int row = players.AppendRow();
        QStringList cells;
        cells.reserve(15);
        cells << QString::number(row);
        // A record that is too short is filled up with empty cells, so the row still has its 15:
        // the number, these twelve, the team and field 14.
        for (int n = 1; n <= 12; ++n)
            cells << (n <= f.size() ? f[n - 1] : QString());
        // The team comes from the caller, not from the record's field 13, so the rows are found
        // again under the name that SquadRecordFields() is asked for.
        cells << team << (f.size() >= 14 ? f[13] : QString());
        players.SetRow(row, cells);
        players.SetCurrentRow(row);
    }
}

void WriteSquadSection(TeamSeasonText &text, const TextTable &players, const QString &team)
{
    // Takes the players of this one team in the 14-field form; rows of other teams in the same
    // table stay out of the file.
    text.ReplaceRecordFields(DEPORTISTAS, SquadRecordFields(players, team, false));
}

WriteResult WriteTeamSeasonHeader(TableStore &store, const TeamSeasonHeader &header, const TeamSeasonPlace &place,
                                  const TeamSeasonSections &sections, QString *error)
{
    if (!place.IsValid()) {
        if (error)
            *error = QStringLiteral("invalid team or season name");
        return NotWritten(QStringLiteral("invalid team or season name"));
    }
    // Works on the store's own text, not on a copy, so the changes remain in memory even when
    // saving fails.
    TeamSeasonText &text = store.Memo_Temporal_Equipo;
    // Has to come before the sections are written: it leaves one copy of each section for the
    // calls below to fill.
    RebuildTeamSeasonHeader(text, header, place);
    SaveCompetitionsSection(text, store.HG_Competiciones, sections.competitionOrder);
    // A null pointer means "not changed": the notes, links or squad already in the text are kept.
    // An empty list, by contrast, is passed on and replaces them.
    if (sections.notes)
        text.ReplaceRecords(NOTAS, *sections.notes);
    if (sections.links)
        text.ReplaceRecords(LINKS, *sections.links);
    if (sections.squad)
        WriteSquadSection(text, *sections.squad, place.ownTeam);
    return SaveTeamSeasonFile(text, place.FilePath(), error);
}

bool IsSportingNameCharacter(QChar c)
{
    // Several of these have a meaning elsewhere in the format: ";" ends a field, "#" encloses a
    // tag, "[" and "]" enclose the season, "/" and "\" separate folders. Only one character is
    // judged; an empty or overlong name has to be caught by other checks.
    return !QStringLiteral(";:/\\*#|^$[]?\u00bf!\u00a1\"").contains(c);
}
