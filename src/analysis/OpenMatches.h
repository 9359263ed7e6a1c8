#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

class TextTable;

// What the analysis window shows of the current match, window-free: the
// call-up records of its team trees, its score, the match-sheet row that
// applies at a frame, the goals and cards up to a sheet row, and its
// variables as tree nodes.

// The call-up records of a team column (27 or 28 of the match row): records
// end with "$", fields with ";"; the first record is the team itself. Only
// terminated records (";$") count; no limit on their number.
QVector<QStringList> TeamCallUpRecords(const QString &column);
// The picture of a player's call-up record (its fifth field): 152 (called
// up) when the field is not a number or no picture (negative).
int CallUpImage(const QStringList &record);
// The column with the picture and selected picture (fields 4 and 5) of the
// first player record named `player` replaced; unchanged when none is.
QString WithCallUpIcons(const QString &column, const QString &player, int image, int selected);
// The column with the first player record named `player` moved after all
// the others (a sent-off player is listed last) and the players' positions
// (absolute index, index among the team's players) numbered in the new
// order; unchanged when no record is named so.
QString WithPlayerLast(const QString &column, const QString &player);

// The two numbers of a score cell split at its first "-" (0 where no number).
struct ScorePair {
    int a = 0, b = 0;
};
ScorePair SplitScore(const QString &score);

// The sheet row that applies at a frame of a match: at the start of the
// first half its kick-off row; elsewhere the last row of the match whose
// "Frame_INI" is at most the frame; row 0 when none does.
int MatchSheetRowAtFrame(const TextTable &sheet, const QString &match, qint64 frame, qint64 firstPeriodStart);
// Whether the sheet holds an entry of the match other than its kick-off.
bool MatchSheetHasEntries(const TextTable &sheet, const QString &match);

// Goals and cards of a match up to a sheet row. At the match's kick-off row
// the score is that row's own markers; otherwise every entry up to the row
// (kick-off rows left out) counts.
struct SheetCard {
    int team = 1;      // 1 team A, 2 team B
    int code = 158;    // 158 yellow, 162 red
    QString player;    // the node caption in that team's tree
};
struct SheetTally {
    int goalsA = 0, goalsB = 0;
    QVector<SheetCard> cards;   // in sheet order
};
SheetTally TallyMatchSheet(const TextTable &sheet, const QString &match, int currentRow);
// The score a match shows over its events ("home-away"): once the sheet holds
// an entry of the match, the goals of its whole sheet, as the scoreboard then
// counts them; before, the score the match was set up with (column 3).
QString MatchScoreShown(const TextTable &matches, const TextTable &sheet, int matchRow);

// The nodes of a match's variable trees, in the order they are added:
// group 1 to 5, level 0 (a root) to 15, picture (default 7), the variable's
// "Ref" (the node's data), whether it has a hot key, its key and colour
// texts and its row (the number of its hot-key badge). Rows are read from
// row 0 up to the first row below it with no group.
struct MatchVariableNode {
    int group = 1;
    int level = 0;
    QString text;
    int image = 7;
    qint64 ref = 0;
    bool hotKey = false;
    QString key, colour;
    int row = 0;
};
QVector<MatchVariableNode> MatchVariableNodes(const TextTable &variables, const QString &match);

// The group name and description of a group cell ("name;description").
QString GroupName(const QString &cell);
QString GroupDescription(const QString &cell);
