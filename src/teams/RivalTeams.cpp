/*
 * Keeps the table rows of a season's opponent teams in step with their folders and enciphered
 * files. Folders become rows through RegisterRivalTeams, or a typed name goes through ReadTeamName
 * and gets a row from FileRivalRow; LoadRivalTeamFile then fills a row and the players table, and
 * SaveModifiedRivalTeams writes changed rows back. The TeamLoaded and TeamModified cells carry the
 * state between these steps, and a row not loaded is not written. Reader and writer apply
 * HoldsRivalText and the same line check, so a change to what one accepts must suit the other.
 */
#include "teams/RivalTeams.h"

#include "platform/SafeNames.h"
#include "platform/TextTable.h"
#include "formats/DataFiles.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "formats/RecordCodecs.h"
#include "formats/TaggedText.h"
#include "teams/TableStore.h"
#include "teams/TeamSeasonText.h"

#include <QDir>
#include <QFileInfo>

using namespace TeamTags;

namespace {
void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Whether a text holds what makes a rival's file: its "#TDB#" line or its
// squad section. Another text that deciphers is none.
bool HoldsRivalText(const QStringList &lines)
{
    return FindHeaderLine(lines, TDB) >= 0 || FindSection(lines, DEPORTISTAS) >= 0;
}
} // namespace

QString KeptRivalName(const TeamSeasonPlace &place, const QString &name)
{
    const QString folder = place.IsValid() ? place.RivalFolder(name) : QString();
    if (folder.isEmpty())
        return {};
    // The exact spelling is tried first, so where folders differing only in letter case stand side
    // by side, the one named as asked wins over the first match in the listing.
    if (QFileInfo(folder).isDir())
        return name;
    const QStringList kept = QDir(place.RivalsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &rival : kept)
        if (rival.compare(name, Qt::CaseInsensitive) == 0)
            return rival;
    return {};
}

FolderFailure MakeRivalFolder(const TeamSeasonPlace &place, const QString &name, QString *detail)
{
    const QString folder = place.IsValid() ? place.RivalFolder(name) : QString();
    if (folder.isEmpty()) {
        SetError(detail, name + QStringLiteral(": no valid team name"));
        return FolderFailure::Other;
    }
    if (const QString kept = KeptRivalName(place, name); !kept.isEmpty() && kept != name) {
        SetError(detail, folder + QStringLiteral(": the rival is kept as ") + kept);
        return FolderFailure::Other;
    }
    if (!FitsNameLength(name + QStringLiteral(".tdb"))) {
        SetError(detail, folder + QStringLiteral(": the name is too long for the rival's file"));
        return FolderFailure::NameTooLong;
    }
    return MakeFolderPath(folder, detail);
}

// The order of the tests decides the answer: the own team is recognised before the name is checked
// for validity or looked up among the folders, and a folder really kept under the placeholder's
// name is reported as a kept rival, not as the placeholder.
TeamNameReading ReadTeamName(const TeamSeasonPlace &place, const QString &typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return {TeamNameKind::None, name};
    if (name.compare(place.ownTeam, Qt::CaseInsensitive) == 0)
        return {TeamNameKind::OwnTeam, place.ownTeam};
    // A name becomes a folder and a field of ";"-separated records; a
    // leading dot would hide the folder.
    if (!IsValidPathName(name) || name.contains(u';') || name.startsWith(u'.') || !place.IsValid())
        return {TeamNameKind::Refused, name};
    if (const QString kept = KeptRivalName(place, name); !kept.isEmpty())
        return {TeamNameKind::KeptRival, kept};
    if (name.compare(LangText[302], Qt::CaseInsensitive) == 0)
        return {TeamNameKind::Placeholder, name};
    return {TeamNameKind::NewRival, name};
}

// Three sources for the row are tried in turn. A row already naming the rival wins even over the
// `row` passed in, so filing a name again updates its row instead of filling a second one.
int FileRivalRow(TextTable &teams, const QString &name, int row)
{
    if (const int named = teams.FindRow(TableStore::TeamName, name, kFirstRivalRow); named >= 0)
        row = named;
    if (row < kFirstRivalRow)
        row = teams.FindEmptyRow(TableStore::TeamRef, TableStore::TeamName, kFirstRivalRow);
    if (row < kFirstRivalRow) {
        // Reached when the search found no free row. In a table of two rows, 0 and 1, the new row
        // is 2 and the count becomes 3; qMax keeps the rows before the rivals out of use in a
        // shorter table.
        row = qMax(kFirstRivalRow, teams.RowCount());
        teams.SetRowCount(row + 1);
    }
    // Tested before the mark is set below: the default colours go only to a row never loaded, so a
    // rival already read keeps the colours from its file.
    if (teams.Cell(TableStore::TeamLoaded, row).isEmpty()) {
        for (int c : {TableStore::TeamColor1, TableStore::TeamColor2, TableStore::TeamColor3})
            teams.SetCell(c, row, kRivalDefaultColor.toString());
        teams.SetCell(TableStore::TeamLoaded, row, QStringLiteral("SI"));
    }
    teams.SetCell(TableStore::TeamRef, row, QString::number(row));
    teams.SetCell(TableStore::TeamName, row, name);
    teams.SetCell(TableStore::TeamModified, row, QStringLiteral("SI"));
    teams.SetCurrentRow(row);
    return row;
}

// Writes only the Ref and the name, leaving the file to be read later by LoadRivalTeamFile. Names
// already in the table are skipped, so a second run over the same folder adds nothing.
int RegisterRivalTeams(TextTable &teams, const QString &folder, const QString &ownTeam)
{
    int added = 0;
    try {
        const QDir dir(folder);
        const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QString &name : names) {
            if (name == ownTeam || !IsValidPathName(name))
                continue;
            if (teams.FindRow(TableStore::TeamName, name, kFirstRivalRow) >= 0)
                continue;
            int row = teams.FindEmptyRow(TableStore::TeamRef, TableStore::TeamName, kFirstRivalRow);
            if (row < 0)
                row = qMax(kFirstRivalRow, teams.RowCount());
            teams.SetCell(TableStore::TeamRef, row, QString::number(row));
            teams.SetCell(TableStore::TeamName, row, name);
            ++added;
        }
    } catch (const std::exception &e) {
        // An exception ends the scan, but the rows registered before it stay and are counted in
        // the result.
        WriteLog(QStringLiteral("Exception: RECO9383 ") + QString::fromLocal8Bit(e.what()));
    }
    return added;
}

// Reads into the store's own tables, with MemoDatosEquipoTemp as the buffer, so the text that an
// earlier read or write left there is replaced.
bool LoadRivalTeamFile(const QString &wanted, TableStore &store, const TeamSeasonPlace &place, QString *error,
                       ReadFault *fault)
{
    return LoadRivalTeamFile(wanted, store.HG_Equipos, store.HG_Jugadores, store.MemoDatosEquipoTemp, place, error,
                             fault);
}

// Chooses the row first, then takes one of two paths: without a file the defaults are set at once,
// while a file is read and checked as a whole before its values are spread over the cells. The
// failure returns come before any cell is set, so a refused file leaves the row's values as they
// were, though the current row and the buffer may have changed.
bool LoadRivalTeamFile(const QString &wanted, TextTable &teams, TextTable &players, QStringList &buffer,
                       const TeamSeasonPlace &place, QString *error, ReadFault *fault)
{
    if (!place.IsValid()) {
        SetError(error, QStringLiteral("invalid team or season name"));
        return false;
    }
    // The team's row, or the first free row when the team has none (it then
    // gets the values of a team without a file; the caller names it).
    QString name;
    int row = -1;
    for (int r = kFirstRivalRow; r < teams.RowCount(); ++r) {
        if (teams.Cell(TableStore::TeamName, r) == wanted) {
            row = r;
            name = wanted;
            break;
        }
        if (teams.Cell(TableStore::TeamRef, r).isEmpty() && teams.Cell(TableStore::TeamName, r).isEmpty()) {
            row = r;
            break;
        }
    }
    if (row < 0) {
        SetError(error, QStringLiteral("no row for the team"));
        return false;
    }
    teams.SetCurrentRow(row);

    const QString path = name.isEmpty() ? QString() : place.RivalFilePath(name);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        for (int c : {TableStore::TeamColor1, TableStore::TeamColor2, TableStore::TeamColor3})
            teams.SetCell(c, row, kRivalDefaultColor.toString());
        teams.SetCell(TableStore::TeamLoaded, row, QStringLiteral("SI"));
        teams.SetCell(TableStore::TeamModified, row, QStringLiteral("SI"));
        return true;
    }

    QString why;
    buffer.clear();
    const LineCheck check = [](const QStringList &read) { return TeamSeasonLineFault(read, true); };
    if (!ReadEncryptedTextFile(path, &buffer, &why, QString(), fault, check)) {
        WriteLog(QStringLiteral("Exception: CARG3475 ") + why);
        SetError(error, why);
        return false;
    }
    const QStringList &lines = buffer;
    // Another file that deciphers is no rival: taken, it would leave the row
    // empty and the next save would write that over the file.
    if (!HoldsRivalText(lines)) {
        why = path + QStringLiteral(": not a rival's file");
        WriteLog(QStringLiteral("Exception: CARG3475 ") + why);
        SetError(error, why);
        return false;
    }
    const QString folder = place.RivalFolder(name);
    struct Field { QStringView tag; int column; };
    static const Field kFields[] = {
        {WEB, TableStore::TeamWeb}, {OBS, TableStore::TeamNotes}, {CAM, TableStore::TeamPitch},
        {PAIS, TableStore::TeamCountry}, {COR, TableStore::TeamShortName}};
    for (const QString &line : lines) {
        if (!IsTagLine(line))
            continue;
        if (line.startsWith(SKD)) {
            teams.SetCell(TableStore::TeamCrest, row, FileInFolder(folder, line.mid(SKD.size())));
        } else if (line.startsWith(CR1) || line.startsWith(CR2) || line.startsWith(CR3)) {
            // The digit at index 3 of the tag picks the column, so the three colour columns must
            // be adjacent: a 2 there gives TeamColor1 + 1. The length of one tag serves all three,
            // which must therefore be equally long.
            const QString colour = line.mid(CR1.size());
            teams.SetCell(TableStore::TeamColor1 + line.at(3).digitValue() - 1, row,
                          colour.isEmpty() ? kRivalDefaultColor.toString() : colour);
        } else {
            for (const Field &f : kFields)
                if (line.startsWith(f.tag))
                    teams.SetCell(f.column, row, line.mid(f.tag.size()));
        }
    }
    // A colour the file does not name is the default, as an empty one is: the
    // file written next names it, and reads back the same.
    for (int c : {TableStore::TeamColor1, TableStore::TeamColor2, TableStore::TeamColor3})
        if (teams.Cell(c, row).isEmpty())
            teams.SetCell(c, row, kRivalDefaultColor.toString());
    const LineRange squad = SectionRange(lines, DEPORTISTAS);
    // Without a squad section the players already in the table are kept; a section that is found
    // but empty clears them.
    if (squad.found()) {
        // Runs from the last row up, so that deleting a row does not shift the ones still to be
        // visited.
        for (int r = players.RowCount() - 1; r >= 0; --r)
            if (players.Cell(TableStore::PlayerTeam, r) == name)
                players.DeleteRow(r);
        AppendSquadRecords(lines.mid(squad.first, squad.count), players, name);
    }
    teams.SetCell(TableStore::TeamLoaded, row, QStringLiteral("SI"));
    return true;
}

namespace {
// The rival's text with its squad given as the players' fields.
TeamSeasonText RivalTeamDocument(const TableStore &store, int row, const TeamSeasonPlace &place)
{
    const TextTable &teams = store.HG_Equipos;
    const QString name = teams.Cell(TableStore::TeamName, row);
    auto cell = [&](int c) { return teams.Cell(c, row); };
    TeamSeasonHeader values;
    values.accessKey = cell(TableStore::TeamFree4);
    values.crestPath = cell(TableStore::TeamCrest);
    for (int i = 0; i < 3; ++i)
        values.colors[i] = cell(TableStore::TeamColor1 + i);
    values.observations = cell(TableStore::TeamNotes);
    values.web = cell(TableStore::TeamWeb);
    values.pitch = cell(TableStore::TeamPitch);
    values.country = cell(TableStore::TeamCountry);
    values.shortName = cell(TableStore::TeamShortName);
    TeamSeasonText text;
    text.Lines = TeamHeaderLines(TDB, place.RivalFilePath(name), place, values);
    text.Lines << QString() << CALEND.toString() << LUMONAS.toString() << DEPORTISTAS.toString();
    for (QStringView tag : {TECNICOS, NOTAS, LINKS, CONFIG, END})
        text.Lines.append(tag.toString());
    text.ReplaceRecordFields(DEPORTISTAS, SquadRecordFields(store.HG_Jugadores, name, true));
    return text;
}
} // namespace

QStringList RivalTeamText(const TableStore &store, int row, const TeamSeasonPlace &place)
{
    return RivalTeamDocument(store, row, place).Lines;
}

WriteResult WriteRivalTeamFile(TableStore &store, int row, const TeamSeasonPlace &place, QString *error)
{
    const QString name = store.HG_Equipos.Cell(TableStore::TeamName, row);
    const TeamSeasonText text = RivalTeamDocument(store, row, place);
    store.MemoDatosEquipoTemp = text.Lines;
    // Judges the text as it would be read back, from the broad to the fine: whether it is a
    // rival's at all, whether its lines follow the format, and whether the intended sections
    // return. The first fault found is the one reported. It holds `text` by reference, so `text`
    // must outlive the write call.
    const auto reader = [&text](const QStringList &read) {
        if (!HoldsRivalText(read)) {
            ReadBackFault refused;
            refused.refusal = LangText[9952];
            refused.log = QStringLiteral("no rival's text would be read back");
            return refused;
        }
        if (ReadBackFault wrong = LinesFollowFormat(read, [](const QStringList &lines) {
                return TeamSeasonLineFault(lines, true);
            });
            wrong.Any())
            return wrong;
        return text.MeantSectionsReadBack(read);
    };
    return WriteEncryptedTextFile(place.RivalFilePath(name), text.Lines, reader, error);
}

namespace {
// Whether the rival's file is there but cannot be read as a rival's, and why.
bool RivalFileUnreadable(const QString &name, const TeamSeasonPlace &place, ReadFault *fault)
{
    // The answer comes from a trial load into scratch tables, so the store's row, players and
    // buffer stay untouched.
    if (!QFileInfo(place.RivalFilePath(name)).isFile())
        return false;
    // kFirstRivalRow + 1 gives three rows, so that row 2 exists. The name put there is what the
    // loader's search stops at, which makes it go on to the file instead of taking a free row.
    TextTable teams(15, kFirstRivalRow + 1), players(15, 1);
    teams.SetCell(TableStore::TeamRef, kFirstRivalRow, QString::number(kFirstRivalRow));
    teams.SetCell(TableStore::TeamName, kFirstRivalRow, name);
    QStringList buffer;
    return !LoadRivalTeamFile(name, teams, players, buffer, place, nullptr, fault);
}
} // namespace

namespace {
// A row whose changes the rivals' save is for: named, changed, and not the
// own team (row 1, kept by the team-season's own file, never as a rival
// beside it).
bool RivalRowChanged(const TextTable &teams, int row, const TeamSeasonPlace &place)
{
    // TeamModified counts as set whenever it is not empty. The comparison with the own team's name
    // also keeps out a row from 2 onward that bears that name in other letter case.
    const QString name = teams.Cell(TableStore::TeamName, row);
    return !name.isEmpty() && !teams.Cell(TableStore::TeamModified, row).isEmpty() && row >= kFirstRivalRow
           && name.compare(place.ownTeam, Qt::CaseInsensitive) != 0;
}
} // namespace

bool RivalChangesUnwritten(const TableStore &store, const TeamSeasonPlace &place)
{
    const TextTable &teams = store.HG_Equipos;
    for (int row = 1; row < teams.RowCount(); ++row)
        if (RivalRowChanged(teams, row, place) && !teams.Cell(TableStore::TeamLoaded, row).isEmpty())
            return true;
    return false;
}

int SaveModifiedRivalTeams(TableStore &store, const TeamSeasonPlace &place, QList<FileNotSaved> *failures,
                           QList<UnreadableRival> *unreadable)
{
    // A visited row is passed over, reported as unreadable, written with its mark cleared, or
    // logged as failed with the mark kept for a later call. A failure that is returned does not
    // stop the rows after it.
    TextTable &teams = store.HG_Equipos;
    int written = 0;
    for (int row = 1; row < teams.RowCount(); ++row) {
        // Every row is visited: a gap left by a removed rival must not hide
        // the changes of the rivals below it.
        if (!RivalRowChanged(teams, row, place))
            continue;
        const QString name = teams.Cell(TableStore::TeamName, row);
        if (teams.Cell(TableStore::TeamLoaded, row).isEmpty()) {
            // Changed but never read: written, it would replace a file that
            // could not be read with what little the row holds.
            ReadFault fault;
            // A row without a file, or whose file does read in the trial, is skipped without a
            // report. The trial is not made when the caller gave no list.
            if (unreadable && RivalFileUnreadable(name, place, &fault))
                unreadable->append({name, fault});
            continue;
        }
        QString why;
        WriteFault fault = WriteFault::Other;
        const FolderFailure folder = MakeRivalFolder(place, name, &why);
        WriteResult saved;
        if (folder == FolderFailure::None) {
            saved = WriteRivalTeamFile(store, row, place, &why);
            if (saved) {
                teams.SetCell(TableStore::TeamModified, row, QString());
                ++written;
                continue;
            }
            fault = saved.fault;
        } else if (folder == FolderFailure::Outside) {
            // Folder failures are turned into the matching write fault, so the caller gets one
            // kind of reason. Those without a branch here, a name too long among them, stay
            // WriteFault::Other.
            fault = WriteFault::Outside;
        } else if (folder == FolderFailure::Link) {
            fault = WriteFault::Link;
        } else if (folder == FolderFailure::NotWritable) {
            fault = WriteFault::NotWritable;
        }
        WriteLog(QStringLiteral("Exception: GUER2393 ") + why);
        if (failures) {
            saved.fault = fault;
            failures->append(FileNotSaved(IsValidPathName(name) ? place.RivalFilePath(name) : name, saved));
        }
    }
    return written;
}
