/*
 * Collects the names offered for choosing teams, seasons, opponents and competitions, and writes
 * an arranged squad back to the editing table. Team and season lists both come from folder names,
 * read by TeamSeasonFolders and split by SplitTeamSeason. AddOnce is the common filter of the
 * lists, dropping empty names and repeats, so callers pass fields on without checking them first.
 */
#include "teams/TeamLists.h"

#include "platform/SafeNames.h"
#include "platform/TextTable.h"
#include "teams/TableStore.h"
#include "teams/TeamSeasonText.h"

#include <QDir>

namespace {
QStringList TeamSeasonFolders(const QString &dataRoot)
{
    // An empty root would otherwise look for "Teams" in the working directory. A root that is not
    // empty must end with its separator, since "Teams" is joined on directly.
    if (dataRoot.isEmpty())
        return {};
    return QDir(dataRoot + QStringLiteral("Teams")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// "team [season]" split at its last " ["; false for any other name.
bool SplitTeamSeason(const QString &folder, QString *team, QString *season)
{
    // The last " [" counts, so "Norte [B] [2027]" gives team "Norte [B]" and season "2027".
    // Position 0 is refused because the team would be empty.
    const qsizetype open = folder.lastIndexOf(QLatin1String(" ["));
    if (open <= 0 || !folder.endsWith(u']'))
        return false;
    *team = folder.left(open);
    *season = folder.mid(open + 2, folder.size() - open - 3);
    return true;
}

void AddOnce(QStringList &list, const QString &name)
{
    if (!name.isEmpty() && !list.contains(name))
        list.append(name);
}
} // namespace

QStringList TeamFolderNames(const QString &dataRoot)
{
    QStringList teams;
    for (const QString &folder : TeamSeasonFolders(dataRoot)) {
        QString team, season;
        if (SplitTeamSeason(folder, &team, &season) && IsValidPathName(team))
            AddOnce(teams, team);
    }
    teams.sort();
    return teams;
}

QStringList TeamSeasonNames(const QString &dataRoot, const QString &team)
{
    QStringList seasons;
    if (team.isEmpty())
        return seasons;
    for (const QString &folder : TeamSeasonFolders(dataRoot)) {
        QString t, season;
        // The team must match exactly, case included, as must the comparisons with the own team in
        // OpponentNames.
        if (SplitTeamSeason(folder, &t, &season) && t == team && IsValidPathName(season))
            AddOnce(seasons, season);
    }
    seasons.sort();
    return seasons;
}

QStringList OpponentNames(const TeamSeasonText &text, const TeamSeasonPlace &place, bool fromCalendar,
                          bool fromRivalFolders)
{
    QStringList names;
    const QString own = place.ownTeam;
    if (fromCalendar) {
        for (const QString &record : text.Records(TeamTags::CALEND)) {
            const QStringList fields = record.split(u';');
            // Counted from 0, these are the home and away fields. A record too short gives an
            // empty name, which AddOnce drops.
            for (int f : {3, 4}) {
                const QString name = fields.value(f);
                if (name != own)
                    AddOnce(names, name);
            }
        }
    }
    if (fromRivalFolders && place.IsValid()) {
        for (const QString &rival : QDir(place.RivalsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (rival != own && IsValidPathName(rival))
                AddOnce(names, rival);
        }
    }
    names.sort();
    return names;
}

QStringList CompetitionNames(const TeamSeasonText &text)
{
    QStringList names;
    for (const QString &record : text.Records(TeamTags::COMPETIC))
        AddOnce(names, record.section(u';', 1, 1));
    return names;
}

// `current` must be a different table from `editing`, because the team's rows are deleted before
// the replacements are read. Deleting runs from the bottom up so that rows still to be checked
// keep their index. A row of the team that has a name but is not in `orderedRows` is not copied
// back, which is how a player leaves the squad.
void CommitSquadOrder(TextTable &editing, const TextTable &current, const QString &team,
                      const QVector<int> &orderedRows)
{
    // Every row of the team leaves (a row appended by an earlier commit
    // too, whatever it holds now), so that committing again never doubles one.
    for (int row = editing.RowCount() - 1; row >= 0; --row)
        if (editing.Cell(TableStore::PlayerTeam, row) == team)
            editing.DeleteRow(row);
    // The team's rows without a sporting name and without an entry stay.
    for (int source = 0; source < current.RowCount(); ++source)
        if (!orderedRows.contains(source) && current.Cell(TableStore::PlayerName, source).isEmpty()
            && current.Cell(TableStore::PlayerTeam, source) == team)
            editing.SetRow(editing.AppendRow(), current.Row(source));
    // The entries are row indexes of `current`, not of `editing`: {3, 1} appends row 3, then row
    // 1. Indexes outside the table are skipped, and a repeated one is appended twice.
    for (int source : orderedRows) {
        if (source < 0 || source >= current.RowCount())
            continue;
        editing.SetRow(editing.AppendRow(), current.Row(source));
    }
    if (editing.RowCount() == 0)
        editing.SetRowCount(1); // the table keeps its one empty row
}
