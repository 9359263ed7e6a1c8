#pragma once
// The analysed matches of the team-season without a window: the records
// (".lumos") found under "Match_DataBase", their head sections read into
// match rows, the teams that have analysed matches, and the browser's
// filter and order.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>

#include "formats/DataFiles.h"

#include <optional>
#include <vector>

class TextTable;

// The parts of a record's file name "[yyyy-mm-dd] [home] (score) [away]...".
struct RecordNameParts {
    QString home, away, score;
    bool hasScore = false; // the name holds ") ["
};
// The parts, read by the positions of the first three "]"; no value when the
// name lacks them.
std::optional<RecordNameParts> ParseRecordName(const QString &fileName);

// The lines of a record its readers took: each read whole into what the
// record holds, or known to carry nothing that a save would not write
// again (a tag, a closing line, the file's own name, the time of the last
// save, the fixed lines a save always writes). A line that holds something
// and that no reader took is one a save of the record would lose, whole or
// in part; an empty line holds nothing to lose.
class RecordLinesTaken
{
public:
    explicit RecordLinesTaken(qsizetype lines) : m_taken(std::size_t(qMax<qsizetype>(lines, 0)), false) {}
    void Take(qsizetype line)
    {
        if (line >= 0 && std::size_t(line) < m_taken.size())
            m_taken[std::size_t(line)] = true;
    }
    // The first of `lines` (those the marks were made for) that holds
    // something and that no reader took; -1 when there is none.
    qsizetype FirstNotTaken(const QStringList &lines) const
    {
        for (std::size_t i = 0; i < m_taken.size() && qsizetype(i) < lines.size(); ++i)
            if (!m_taken[i] && !lines.at(qsizetype(i)).isEmpty())
                return qsizetype(i);
        return -1;
    }

private:
    std::vector<bool> m_taken;
};

// Reads the head sections of a record's lines into a match row (48 cells,
// column 0 and the name columns left alone). False when the record is of
// another sport (its "#VER#" line is not followed by 13): the row is then
// unchanged. Dates and times that are missing or no dates become `now`'s;
// the category (column 18) is a number, 0 when missing or none;
// stored paths read "\" as "/"; the access key of "#LUMOS#" goes to column 17
// as it stands (a verifier), so that saving the record again keeps its lock.
// A section's lines are those after its tag up to the next line that begins
// with "#", at most as many as the section holds; a section read once is not
// read again (its tag standing twice is a damaged record). Each team's
// player lines run up to the next line that begins with "::" or "#", the
// last of them being the team's closing line, which is not read.
// `taken`, when given, gets the lines read whole (see RecordLinesTaken).
bool ReadRecordHead(const QStringList &lines, QStringList &row, const QDateTime &now,
                    RecordLinesTaken *taken = nullptr);

struct RecordScan {
    int found = 0;              // rows appended by this scan
    QStringList skipped;        // records that could not be read (their paths)
    QList<ReadFault> skippedFaults; // why, for each (none: it is no analysis record)
    QStringList skippedReasons;     // why, for each, in the user's words
    QString otherSport;         // the record of another sport that ended the scan
    QStringList competitions;   // sorted, distinct, of the whole table
};

// Walks `folder` and its subfolders (in name order) for the team's records:
// files ending in ".lumos" exactly whose home or away name equals `team`.
// Each is read and examined whole as the loader opens it (ReadRecordToOpen)
// and becomes a row of `table` after its rows from `foundCount` on (column 0
// the count from "1", columns 1-3 from the name, column 8 the path, the rest
// from its head); the table grows as needed. A record the loader would
// refuse (unreadable, plain, damaged) is logged and skipped with why; a
// record of another sport ends the whole scan. Nothing is
// scanned for an empty team.
RecordScan ScanAnalysisRecords(const QString &folder, const QString &team, TextTable &table, int &foundCount,
                               const QDateTime &now = QDateTime::currentDateTime());

// The threads a scan reads its records on: one for each processor this
// process may run on (a process pinned to some has only those), up to
// four.
int RecordScanThreads();

// The distinct competitions (column 5) of the table's rows up to the first
// row with an empty column 0, sorted.
QStringList ScannedCompetitions(const TextTable &table);

// The home and away names of every record under `folder` whose name holds
// ") [", sorted and distinct, without the own team and empty names.
QStringList ListAnalysedTeams(const QString &folder, const QString &ownTeam);

// The browser's filter: each group acts only while it is active (its root
// shows some but not all of its items ticked).
struct MatchFilter {
    bool on = false;
    bool sideActive = false, home = false, away = false;
    bool resultActive = false, won = false, drawn = false, lost = false;
    bool periodActive = false;
    QDate from, to;             // null: that end is open
    bool competitionActive = false;
    QStringList competitions;   // the ticked ones
};

// The rows of `table` (up to the first empty column 0) that pass the filter
// for `team`, newest match date first; equal dates in descending text order
// of their numbers. A match date that is empty or no date counts as `today`.
QVector<int> MatchListRows(const TextTable &table, const MatchFilter &filter, const QString &team,
                           const QDate &today = QDate::currentDate());

// The entry text of a match row: "[date] [home] (score) [away]".
QString MatchEntryText(const TextTable &table, int row);
