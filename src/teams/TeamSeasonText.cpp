#include "teams/TeamSeasonText.h"

#include "platform/SafeNames.h"
#include "platform/TextTable.h"
#include "formats/DataFiles.h"
#include "formats/Formats.h"
#include "app/LanguageTable.h"
#include "formats/RecordCodecs.h"
#include "formats/TaggedText.h"
#include "teams/AccessKey.h"
#include "teams/RivalTeams.h"
#include "teams/TableStore.h"

#include <QFileInfo>

using namespace TeamTags;

namespace {
// Sections after the header, in file order ("#COMPETIC#" is header line 20).
constexpr QStringView kSectionOrder[] = {COMPETIC, CALEND, LUMONAS, DEPORTISTAS, TECNICOS, NOTAS, LINKS, CONFIG};
constexpr int kHeaderLines = 21;
// A competition's Ref picks its row; a Ref read from a file beyond this is
// taken as damaged and the record goes to the next free row instead.
constexpr int kMaxCompetitionRows = 1000;

QDate ReadDate(const QString &text, QDate today)
{
    const QDate d = ParseDate(TrimBlanks(text));
    return d.isValid() ? d : today;
}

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

// The records of every section with the tag, in order.
template <typename Fn>
void ForEachSection(const QStringList &lines, QStringView tag, Fn fn)
{
    for (LineRange r = SectionRange(lines, tag); r.found(); r = SectionRange(lines, tag, r.end()))
        fn(r.first, r.end());
}

void ParseCompetitions(const QStringList &lines, int first, int end, TextTable &competitions,
                       const TeamSeasonPlace &place)
{
    competitions.Clear(1);
    for (int i = first; i < end; ++i) {
        if (TrimBlanks(lines[i]).isEmpty())
            continue;
        const QStringList f = SplitRecord(lines[i]);
        auto field = [&](int n) { return n <= f.size() ? f[n - 1] : QString(); };
        const int rows = competitions.RowCount() + 1;
        bool isNumber = false;
        const int ref = TrimBlanks(field(1)).toInt(&isNumber);
        int row;
        if (isNumber && ref >= 0 && ref < kMaxCompetitionRows) {
            row = ref;
            competitions.SetRowCount(qMax(rows, ref + 1));
            competitions.SetCell(0, row, field(1));
        } else {
            competitions.SetRowCount(rows);
            row = competitions.RowCount() - 1;
        }
        competitions.SetCell(1, row, field(2).isEmpty() ? LangText[2171] : field(2));
        competitions.SetCell(2, row, field(3).isEmpty() ? QStringLiteral("clSilver") : field(3));
        competitions.SetCell(3, row, field(4).isEmpty() ? QString() : FileInFolder(place.Folder(), field(4)));
        competitions.SetCell(4, row, field(5).isEmpty() ? QStringLiteral("0") : field(5));
        competitions.SetCell(5, row, field(6).isEmpty() ? QStringLiteral("0") : field(6));
    }
}

} // namespace

// ---- Place ----

TeamSeasonPlace TeamSeasonPlace::For(const QString &dataRoot, const QString &team, const QString &season)
{
    return {dataRoot, team + QStringLiteral(" [") + season + u']', team};
}

QString TeamSeasonPlace::TeamOf(const QString &teamSeason)
{
    const qsizetype cut = teamSeason.lastIndexOf(QStringLiteral(" ["));
    return cut < 0 ? teamSeason : teamSeason.left(cut);
}

bool TeamSeasonPlace::IsValid() const
{
    return !dataRoot.isEmpty() && IsValidPathName(teamSeason) && IsValidPathName(ownTeam);
}

QString TeamSeasonPlace::Folder() const
{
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

QString TeamSeasonPlace::RivalFolder(const QString &rival) const
{
    return IsValidPathName(rival) ? RivalsFolder() + rival + u'/' : QString();
}

QString TeamSeasonPlace::RivalFilePath(const QString &rival) const
{
    const QString folder = RivalFolder(rival);
    return folder.isEmpty() ? QString() : folder + rival + QStringLiteral(".tdb");
}

// ---- Text ----

QString TeamSeasonText::Header(QStringView tag, bool *found) const
{
    return HeaderValue(Lines, tag, found);
}

bool TeamSeasonText::SetHeader(QStringView tag, const QString &value)
{
    return SetHeaderValue(Lines, tag, value);
}

QStringList TeamSeasonText::Records(QStringView sectionTag) const
{
    return SectionLines(Lines, sectionTag);
}

bool TeamSeasonText::ReplaceRecords(QStringView sectionTag, const QStringList &records)
{
    return ReplaceSection(Lines, sectionTag, records);
}

void TeamSeasonText::ClearRecords(QStringView sectionTag)
{
    QStringList out;
    out.reserve(Lines.size());
    bool inSection = false;
    for (const QString &line : Lines) {
        if (IsTagLine(line))
            inSection = IsSectionLine(line, sectionTag);
        else if (inSection)
            continue;
        out.append(line);
    }
    Lines = std::move(out);
}

bool TeamSeasonText::LooksLikeTeamSeason() const
{
    return FindHeaderLine(Lines, LUMOS) >= 0;
}

// ---- Access key ----

bool HasAccessKey(const TeamSeasonText &text)
{
    return !text.Header(LUMOS).isEmpty();
}

bool CheckAccessKey(const TeamSeasonText &text, const QString &typed)
{
    return AccessKeyMatches(text.Header(LUMOS), typed);
}

bool SetAccessKey(TeamSeasonText &text, const QString &key)
{
    if (FindHeaderLine(text.Lines, LUMOS) < 0)
        return false;
    return text.SetHeader(LUMOS, MakeAccessKeyVerifier(key));
}

bool UpgradeAccessKey(TeamSeasonText &text)
{
    const QString stored = text.Header(LUMOS);
    const QString upgraded = UpgradedAccessKey(stored);
    return upgraded != stored && text.SetHeader(LUMOS, upgraded);
}

// ---- File ----

bool ReadTeamSeasonFile(const QString &path, TeamSeasonText *text, QString *error)
{
    QStringList lines;
    if (!ReadEncryptedTextFile(path, &lines, error, LUMOS.toString()))
        return false;
    TeamSeasonText read;
    read.Lines = std::move(lines);
    if (!read.LooksLikeTeamSeason()) {
        if (error)
            *error = path + QStringLiteral(": not a team-season file");
        return false;
    }
    *text = std::move(read);
    return true;
}

bool SaveTeamSeasonFile(TeamSeasonText &text, const QString &path, QString *error)
{
    // A text that failed to load (or was never built) must not replace the file.
    if (!text.LooksLikeTeamSeason()) {
        if (error)
            *error = path + QStringLiteral(": no team-season text to save");
        return false;
    }
    UpgradeAccessKey(text);
    return WriteEncryptedTextFile(path, text.Lines, error);
}

// ---- Parse ----

TeamSeasonData ParseTeamSeasonData(const TeamSeasonText &text, int mode, TableStore &store,
                                   const TeamSeasonPlace &place, QDate today)
{
    TeamSeasonData data;
    TextTable &teams = store.HG_Equipos;
    if (mode == 0) {
        data.start = today;
        data.end = today.addDays(100);
    } else {
        teams.SetCell(TableStore::TeamRef, 1, QStringLiteral("1"));
        teams.SetCell(TableStore::TeamName, 1, place.ownTeam);
        data.start = data.end = today;
        const QStringList &lines = text.Lines;
        auto value = [](const QString &line, QStringView tag) { return line.mid(tag.size()); };
        for (const QString &line : lines) {
            if (!IsTagLine(line))
                continue;
            if (line.startsWith(LUMOS)) {
                data.accessKey = value(line, LUMOS);
            } else if (line.startsWith(INI)) {
                data.start = ReadDate(value(line, INI), today);
            } else if (line.startsWith(FIN)) {
                data.end = ReadDate(value(line, FIN), today);
            } else if (line.startsWith(SKD)) {
                const QString path = FileInFolder(place.Folder(), value(line, SKD));
                data.crestPath = !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
                teams.SetCell(TableStore::TeamCrest, 1, data.crestPath);
            } else if (line.startsWith(CR1) || line.startsWith(CR2) || line.startsWith(CR3)) {
                const int k = line.at(3).digitValue() - 1;
                data.colors[k] = value(line, CR1);
                teams.SetCell(TableStore::TeamColor1 + k, 1, data.colors[k]);
            } else if (line.startsWith(OBS)) {
                data.observations = value(line, OBS);
                teams.SetCell(TableStore::TeamNotes, 1, data.observations);
            } else if (line.startsWith(CAM)) {
                data.pitch = value(line, CAM);
                teams.SetCell(TableStore::TeamPitch, 1, data.pitch);
            } else if (line.startsWith(PAIS)) {
                data.country = value(line, PAIS);
                teams.SetCell(TableStore::TeamCountry, 1, data.country);
            } else if (line.startsWith(COR)) {
                data.shortName = value(line, COR);
                teams.SetCell(TableStore::TeamShortName, 1, data.shortName);
            } else if (line.startsWith(WEB)) {
                data.web = value(line, WEB);
                teams.SetCell(TableStore::TeamWeb, 1, data.web);
            }
        }
        ForEachSection(lines, COMPETIC, [&](int first, int end) {
            ParseCompetitions(lines, first, end, store.HG_Competiciones, place);
        });
        if (mode == 1) {
            ForEachSection(lines, NOTAS, [&](int first, int end) { data.notes += lines.mid(first, end - first); });
            ForEachSection(lines, LINKS, [&](int first, int end) { data.links += lines.mid(first, end - first); });
            ForEachSection(lines, DEPORTISTAS, [&](int first, int end) {
                AppendSquadRecords(lines.mid(first, end - first), store.HG_Jugadores, place.ownTeam);
            });
        }
        teams.SetCell(TableStore::TeamLoaded, 1, QStringLiteral("SI"));
    }
    if (place.IsValid())
        RegisterRivalTeams(teams, place.RivalsFolder(), place.ownTeam);
    return data;
}

void ApplySeasonCopy(TeamSeasonText &text, const TeamSeasonPlace &place, const QString &start, const QString &end)
{
    text.SetHeader(DTA, place.dataRoot);
    text.SetHeader(TAM, place.FilePath());
    text.SetHeader(ET, place.teamSeason);
    text.SetHeader(INI, start);
    text.SetHeader(FIN, end);
    // The crest was copied with the folder: keep its file name.
    text.SetHeader(SKD, FileNamePart(text.Header(SKD)));
    text.ClearRecords(CALEND);
    text.ClearRecords(LUMONAS);
    text.ClearRecords(NOTAS);
}

// ---- Writers ----

TeamSeasonHeader HeaderFromData(const TeamSeasonData &d)
{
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
    const QStringList notes = text.Records(NOTAS);
    const QStringList links = text.Records(LINKS);
    const QStringList squad = text.Records(DEPORTISTAS);

    QStringList lines = std::move(text.Lines);
    if (lines.size() < kHeaderLines) {
        QStringList top;
        for (int i = 0; i < kHeaderLines + 1; ++i)
            top.append(QString());
        lines = top + lines;
    }
    TeamSeasonHeader values = h;
    values.accessKey = UpgradedAccessKey(h.accessKey);
    if (values.observations.isEmpty())
        values.observations = QStringLiteral("$");
    if (values.pitch.isEmpty())
        values.pitch = QStringLiteral("$");
    const QStringList header = TeamHeaderLines(TAM, place.FilePath(), place, values);

    QStringList out;
    out.reserve(lines.size() + int(std::size(kSectionOrder)) + 1);
    for (int i = 0; i < kHeaderLines - 1; ++i)
        out.append(header[i]);
    bool present[std::size(kSectionOrder)] = {};
    for (int i = kHeaderLines - 1; i < lines.size(); ++i) {
        const QString &line = i == kHeaderLines - 1 ? header[i] : lines[i];
        if (line.startsWith(END))
            continue;
        const QChar first = line.isEmpty() ? QChar() : line.front();
        if (first != u'#' && !(first >= u'0' && first <= u'9'))
            continue;
        int section = -1;
        if (IsSectionTag(line, &section))
            present[section] = true;
        out.append(line);
    }
    for (int i = 0; i < int(std::size(kSectionOrder)); ++i)
        if (!present[i])
            out.append(kSectionOrder[i].toString());
    out.append(END.toString());

    text.Lines = std::move(out);
    text.ReplaceRecords(NOTAS, notes);
    text.ReplaceRecords(LINKS, links);
    text.ReplaceRecords(DEPORTISTAS, squad);
}

bool SaveCompetitionsSection(TeamSeasonText &text, const TextTable &competitions, const QStringList *treeOrder)
{
    if (competitions.Tag == 0)
        return false;
    QStringList records;
    auto record = [](const QString &ref, const QStringList &row) {
        return JoinRecord({ref, row[1], row[2], FileNamePart(row[3]), row[4], row[5], row[6], row[7]});
    };
    if (treeOrder) {
        for (int i = 0; i < treeOrder->size(); ++i) {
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
    return text.ReplaceRecords(COMPETIC, records);
}

QStringList SquadRecords(const TextTable &players, const QString &team, bool rivalForm)
{
    QStringList records;
    const int last = qMin(players.ColCount() - 1, 14);
    for (int r = 0; r < players.RowCount(); ++r) {
        const QStringList &row = players.Row(r);
        if (row.size() <= TableStore::PlayerTeam || row[TableStore::PlayerTeam] != team)
            continue;
        QString line;
        for (int c = 1; c <= last; ++c) {
            line += row[c];
            line += u';';
        }
        if (rivalForm)
            line += u';';
        records.append(line);
    }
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
        for (int n = 1; n <= 12; ++n)
            cells << (n <= f.size() ? f[n - 1] : QString());
        cells << team << (f.size() >= 14 ? f[13] : QString());
        players.SetRow(row, cells);
        players.SetCurrentRow(row);
    }
}

void WriteSquadSection(TeamSeasonText &text, const TextTable &players, const QString &team)
{
    text.ReplaceRecords(DEPORTISTAS, SquadRecords(players, team, false));
}

bool WriteTeamSeasonHeader(TableStore &store, const TeamSeasonHeader &header, const TeamSeasonPlace &place,
                           const TeamSeasonSections &sections, QString *error)
{
    if (!place.IsValid()) {
        if (error)
            *error = QStringLiteral("invalid team or season name");
        return false;
    }
    TeamSeasonText &text = store.Memo_Temporal_Equipo;
    RebuildTeamSeasonHeader(text, header, place);
    SaveCompetitionsSection(text, store.HG_Competiciones, sections.competitionOrder);
    if (sections.notes)
        text.ReplaceRecords(NOTAS, *sections.notes);
    if (sections.links)
        text.ReplaceRecords(LINKS, *sections.links);
    if (sections.squad)
        WriteSquadSection(text, *sections.squad, place.ownTeam);
    return SaveTeamSeasonFile(text, place.FilePath(), error);
}
