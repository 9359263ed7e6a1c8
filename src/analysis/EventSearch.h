#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

class TextTable;

// The search of registered events and the event matrix: every test is a text
// test on one line per event, and the zero-padded grid row at the head of each
// line keeps sorted lists in grid order. Window-free.

// Lists of keys ordered without regard to case by Qt's own comparison (never
// the process locale); entries equal that way are held once.
QStringList SortedKeys(const QStringList &keys);

// "Fecha", "E Local" and "E Visitante" of a match row written together; empty
// for a row that does not exist.
QString MatchKey(const TextTable &matches, int matchRow);
// The match key of an event's match (its "Ref_Match" is the match's reference).
QString EventMatchKey(const TextTable &grid, int row, const TextTable &matches);

// The search line of an event row: 31 fields, each followed by ";": the row
// number "00000", "RefTV_Evento", the grid's columns, subject "  |||  " path and
// the match key. With `commentsOnly` the scores, times and graphics fields read
// "55", the picture "kk" and the subject-and-path field "55".
QString EventSearchLine(const TextTable &grid, int row, const TextTable &matches, bool commentsOnly = false);

// The subject keys of one team tree: the whole team (its caption and short
// name followed by "  |||" and " -->") or each picked player ("team --> player"
// under the caption and under the short name).
struct TeamPick {
    QString caption, shortName;
    bool whole = false;
    QStringList players;
};
QStringList TeamSubjectKeys(const TeamPick &team);

// A variable node that takes part in a search: its path from the group's root
// (" --> " between captions) and whether it has children.
struct VariablePick {
    QString path;
    bool hasChildren = false;
};
// The variable keys of the picked nodes: "path;" for every node and the bare
// path for a node with children, sorted, then pruned (an entry that occurs
// inside a later entry goes), so a parent picked alone finds only events whose
// path ends in its own.
QStringList VariableSearchKeys(const QVector<VariablePick> &picks);

// Whether a search text is refused: it reads as an integer of 1 or more.
bool SearchTextRefused(const QString &text);

struct SearchQuery {
    int kind = 0;                    // 0 subjects and variables, 1 text, 2 one variable, 4 matrix cell
    QStringList subjectKeys;         // kinds 0, 2; the match keys of the cell's column for kind 4
    QStringList variableKeys;        // kinds 0, 2
    QString text;                    // kind 1
    bool commentsOnly = false;       // kind 1: the comment alone is searched
    QString matrixKey;               // kind 4: the row key of the cell
    bool red = false, orange = false, green = false;   // the colour filter, when it is on
};
struct SearchResult {
    QVector<int> rows;   // grid rows shown (found events and the parents of found sub-events), in grid order
    int matched = 0;     // lines that matched before parents and the filter
};
SearchResult FindEvents(const TextTable &grid, const TextTable &matches, const SearchQuery &query);

// ---------------------------------------------------------------- matrix

// Occurrences of `pattern` in `text` that do not overlap; 0 when either is
// empty. Case counts.
int CountOccurrences(const QString &pattern, const QString &text);

// A variable node in tree order for the matrix rows.
struct MatrixNode {
    QString path, caption;
    int level = 0;
};
struct MatrixRow {
    QString key, label;
};
// Rows of the variable nodes: key "  |||  " + path; label indented by level.
QVector<MatrixRow> MatrixVariableRows(const QVector<MatrixNode> &nodes);
// Rows of an analysis without variables: the top-level captions without their
// clock prefix, sorted and held once; each is its own label.
QVector<MatrixRow> MatrixCaptionRows(const QStringList &captions);

// The matrix line of an event: its fields without the comment, "  |||  " before
// the variable path, ended by its match key.
QString EventMatrixLine(const TextTable &grid, int row, const TextTable &matches);

// Whether an event falls under a matrix row. A variable row takes the events
// whose variable path (EventSubjectAndPath) is the row's path or lies below
// it (" --> " follows); a caption row the events whose line holds the
// caption. Case is ignored.
// Returns the count the event adds (a caption may occur more than once).
int MatrixRowCount(const QString &key, const TextTable &grid, int row, const TextTable &matches);

// The counts of every row for each open match (match rows in order), and, with
// more than one match, the total beside them. `out` gets the titles in row 0
// ("Variables", "date\rhome\raway" ..., "TOTAL"), the labels in column 0.
void BuildEventMatrixTable(TextTable &out, const QVector<MatrixRow> &rows, const TextTable &grid,
                           const TextTable &matches);
