#pragma once
#include "platform/RichTree.h"
#include "platform/TextTable.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The event register of the analysis window, window-free: the event grid
// (HyperGrid_Eventos, one EventRecord per row), the event tree it mirrors,
// and the digital match sheet entries that events add.
//
// The grid has 27 text columns; row 0 holds the titles; events are used from
// row 1 down to the first row whose "Nº" is empty, and the grid keeps at
// least one empty row after the last event (it grows as needed). Within one
// match, top-level events stand in ascending "Inicio" order, each followed
// by its descendants; rows of different matches may interleave.
namespace EventCol {
enum : int {
    Number = 0,          // "Nº": number within its match, never reused while a larger one exists
    Parent = 1,          // "Ref.": "Nº" of the parent event; empty at the top level
    Level = 2,           // "Nivel": 0 top level, 1 child, 2 child of a child ...
    Type = 3,            // "Tipo": EventType 0 preset ... 6 label
    Start = 4,           // "Inicio": in-frame
    End = 5,             // "Fin": out-frame
    Score1 = 6, Score2 = 7, Score3 = 8,   // "Marcador1" .. "Marcador3"
    Subject = 9,         // "Equipo/Jugador"
    Adjusted = 10,       // "Oculto": empty, "1" not adjusted, "2" adjusted, "3"/"4" queued for recording
    Text = 11,           // "Evento02"
    Label = 12,          // "Tiempo01"
    Time2 = 13,          // "Tiempo02"
    Graphics1 = 14,      // "Graficas01"
    Registered = 15,     // "Graficas02": frame at which the event was registered
    Comment = 16,        // "Observaciones"
    Photo = 17,          // "Fotografia": picture file relative to the match folder
    StartersA = 18, StartersB = 19,
    Image = 20,          // "ImageIndex": icon while not adjusted
    SelectedImage = 21,  // "SelectedIndex": icon when adjusted
    Mark = 22,           // "Select": "147" negative, "148" neutral, "149" positive
    Search = 23, Path = 24,
    Match = 25,          // "Ref_Match": the match's reference (column 0 of its match row)
    Key = 26,            // "RefTV_Evento": unique over all open matches; the tree node's data
    Count = 27
};
}

enum EventType { PresetEvent = 0, CompetitionSequence = 1, PlainEvent = 2, Replay = 3, PhotoEvent = 4,
                 PlayingFormation = 5, LabelEvent = 6 };

inline constexpr int kEventGridRows = 10000;
inline constexpr int kMatchSheetColumns = 14;
// Picture numbers of the match roots.
inline constexpr int kMatchRootImage = 96, kMatchRootSelectedImage = 97;
inline constexpr int kMatchRootState = 5, kCurrentMatchRootState = 6;
// Caption separator between subject and event text.
inline const QString kCaptionSeparator = QStringLiteral("  |||  ");

QStringList EventColumnTitles();
// The column map EventColumns: title -> column, for "Nivel" (2) to "RefTV_Evento" (26).
QHash<QString, int> EventColumnMap();
// Empties the grid to its start: titles, kEventGridRows rows, row 1 current.
void ResetEventGrid(TextTable &grid);
// The first row (from 1) whose "Nº" is empty: where every scan ends.
int EventListEnd(const TextTable &grid);
// The last event row of a match; EventListEnd (no event current) when the
// match has none.
int LastEventRowOfMatch(const TextTable &grid, const QString &match);
// Makes sure an empty row follows the last event.
void KeepFreeRowAfterEvents(TextTable &grid);
// A cell as an integer: `fallback` when it is no number.
qint64 CellNumber(const TextTable &table, int col, int row, qint64 fallback = 0);
// The row of the event with that "RefTV_Evento"; -1 when none.
int FindEventRow(const TextTable &grid, qint64 key);

// Numbering of a new event of a match: "Nº" the largest of the match plus 1,
// "RefTV_Evento" the largest of the grid plus 1 (texts that are no numbers
// count as 0).
struct EventNumbers {
    qint64 number;
    qint64 key;
};
EventNumbers NextEventNumbers(const TextTable &grid, const QString &match);

// The first event of the match whose range holds the frame ("Inicio" <=
// frame < "Fin"; a value that is no number counts as 1); -1 when none.
int FindParentRow(const TextTable &grid, const QString &match, qint64 frame);

// Frames of a capture window: seconds x frame rate, rounded halves to even.
qint64 CaptureFrames(double frameRate, int seconds);

// Where a new event's row goes. A child of a top-level event goes before the
// first of its parent's children that starts after it, else after the
// parent's last descendant (so a branch always stays together below its
// parent); a child of a child goes right after its parent. A top-level event
// goes before the first top-level event of its match that starts after it
// (equal starts keep the older one first), else after the last event.
int ChildRowPosition(const TextTable &grid, int parentRow, qint64 start);
int TopLevelRowPosition(const TextTable &grid, const QString &match, qint64 start);

// Picture shown for an event by its type and adjustment; font colour by its
// "Oculto" and colour mark.
int EventIcon(const QStringList &row);
QColor EventFontColor(const QStringList &row, const QColor &plainColor);
// "Oculto" is "2".
bool IsAdjustedEvent(const QStringList &row);

// The caption of a match root: "[" date "]  " home " [" score "] " away and
// "  [" competition "]" when there is one.
QString MatchRootCaption(const TextTable &matches, int matchRow, const QString &score);
// The rows of the open matches (those with a reference in column 0).
QVector<int> OpenMatchRows(const TextTable &matches);

// The three score texts of a new top-level event (ScoreMarkerTexts): the
// second the two goal counters joined by "-", the third "1//" while team A's
// serve mark is shown, "2//" while team B's is; the first stays as it is.
using ScoreTexts = std::array<QString, 3>;
void UpdateSetScores(ScoreTexts &texts, const QString &goalsA, const QString &goalsB, bool serveA, bool serveB);

// The text a caption offers for editing its label: without the clock
// prefix the window writes ("(" minutes ":" seconds ")" and two blanks, any
// clock, 00:15 and 105:00 too, so a stale clock is never stored as a label),
// without one leading blank, and of a "subject  |||  text" caption only the
// trimmed text.
QString LabelEditText(const QString &caption);
// The label choices: every "Tiempo01" of the events (of a "||| " text the
// trimmed part after it), sorted without duplicates, then the variable names
// (column 2 of the variables grid from row 1 to its first row without a
// column 0).
QStringList LabelChoices(const TextTable &grid, const TextTable &variables);

// The subject and the variable path an event is shown with: its own
// "Equipo/Jugador" and "Evento02" when both are filled, else the "subject
// |||  path" that a relabel, a sub-event or a label wrote into "Tiempo01"
// (the caption a rebuilt tree shows). Empty parts when it has neither.
struct EventTagging {
    QString subject, path;
};
EventTagging EventSubjectAndPath(const TextTable &grid, int row);

// The event text of a variable node: the captions from its group's root
// down to it, joined by " --> ".
QString VariableNodePath(const RichTreeNode *node);

// A goal, missed penalty or card (Tipo 0, top level) or a substitution: the
// match sheet, the score or the players' marks hold what it says, so it keeps
// its subject and event text. Its sub-events are free to change.
bool IsMatchSheetEvent(const TextTable &grid, int row);

// A caption without the clock prefix the window writes ("(" clock ")" and
// two blanks).
QString StripClockPrefix(const QString &caption);

// What a left press on a variable does, by the frame, the current event's
// in- and out-frame (-1 when none), Shift or Ctrl, the player paused and the
// level of the selected event node (-1 none): a new event before the event
// (without Shift or Ctrl) or after it; a relabel inside it while paused; a
// sub-event of the selected event with Shift or Ctrl; else nothing (inside
// the event while playing).
enum class VariableAction { None, NewEvent, Relabel, SubEvent };
struct VariablePress {
    qint64 frame = 0, in = -1, out = -1;
    bool modifier = false, paused = false;
    int selectedLevel = -1;
};
VariableAction ChooseVariableAction(const VariablePress &press);

// A free label under the top-level event in `parentRow` at `frame`: placed
// before the first later row whose "Inicio" is past the frame or that has no
// "Ref." number, numbered in the parent's match, made of the parent's cells
// 4..26 with the frame as in- and out-frame, text `text`, icons 26/25. The
// new row, made current.
int InsertLabelRow(TextTable &grid, int parentRow, qint64 frame, const QString &text);
// The same for any child at `frame` of the event in `parentRow`: the parent's
// cells 3..26 with its own type (`type` -1 keeps the parent's), label and icons.
int InsertChildRow(TextTable &grid, int parentRow, qint64 frame, int type, const QString &label, int image,
                   int selectedImage);
// The row past the branch of the event in `row` (its descendants follow it).
int BranchEnd(const TextTable &grid, int row);

// Closes a competition sequence of a match from `start` to `end`: its row
// (made current) goes before the first top-level event of the match that
// starts at or after it (after the last event when none), numbered in the
// match, Tipo 1, label `label`, the scores, icons 18/17, "Inicio" `start`
// ("0" below 1). The top-level events of the match inside it (starting at or
// after its start, ending strictly before its end) move right under it with
// their branches, one level deeper, each with the sequence's "Nº" as parent
// and its scores; their keys are returned in grid order.
struct ClosedSequence {
    int row = -1;
    QVector<qint64> adoptedKeys;
};
ClosedSequence CloseSequenceRow(TextTable &grid, const QString &match, qint64 start, qint64 end,
                                const ScoreTexts &scores, const QString &label);

// A replay dropped on a top-level event: allowed only for a replay (Tipo 3)
// onto a top-level event of the same match that is not its own parent nor
// itself (across matches the row would name a parent "Nº" of another match).
bool ReplayDropAllowed(const TextTable &grid, int sourceRow, int targetRow);
// Moves the replay row under the target: a copy keeping its "Nº" goes after
// the target's earlier children (those ending before the replay starts), as
// level 1 with the target's "Nº" and score cells; the old row goes. Returns
// the target's row afterwards.
int MoveReplayUnder(TextTable &grid, int sourceRow, int targetRow);

// Playing an event: the photo to stop at. Walks the rows right after `row`
// while their "Ref." equals its "Nº" (both read as numbers, -1 when not):
// the first photo (Tipo "4") of match `match` whose "Inicio" lies after
// `position`. Its row, or 0 when there is none.
int FindPhotoStop(const TextTable &grid, int row, qint64 position, const QString &match);

// The clock of an open sequence over the video: "00:00" at or before its
// start, else the minutes and seconds of the rounded elapsed seconds.
QString SequenceClockText(qint64 elapsedFrames, double frameRate);

// The register's operations on the grid and a tree.
class EventRegister
{
public:
    EventRegister(TextTable &grid, const TextTable &matches) : Grid(grid), Matches(matches) {}

    TextTable &Grid;
    const TextTable &Matches;
    // The match sheet, whose goals the match roots show once it has entries;
    // without it they show the score each match was set up with.
    const TextTable *Sheet = nullptr;
    QColor PlainEventColor{0x93, 0x93, 0x93};
    QString SequenceText = QStringLiteral("Secuencia de vídeo");  // text 9002
    QString EventWord = QStringLiteral("Evento");                  // text 9003
    // The time prefix "(" clock ")  " of a frame of the match in that row;
    // empty while the prefix is switched off or outside the periods.
    std::function<QString(int matchRow, qint64 frame)> ClockPrefix;

    struct Request {
        int type = PlainEvent;
        int kind = 1;               // 1 plain, 2 with the capture window, 3 subject event
        qint64 frame = 0;
        int secondsBefore = 0, secondsAfter = 0;
        int image = 18, selectedImage = 17;
        QString subject, description;   // kinds 2 and 3
        int matchRow = 0;
        double frameRate = 0;
        bool playing = false;
        ScoreTexts scores;
    };
    struct Inserted {
        int row = -1;
        RichTreeNode *node = nullptr;
        qint64 start = 0, end = 0;
        QString subject, description;   // as written
    };
    // Registers one event: its row (made current) and its selected node.
    Inserted Insert(RichTreeModel &tree, const Request &request);

    // Rebuilds a tree from the grid: one root per open match, every event
    // under its parent at any depth. `roots` (may be null) receives the roots
    // by match row; `photoRow` is told of each photo event's row.
    void BuildTree(RichTreeModel &tree, QVector<RichTreeNode *> *roots = nullptr,
                   const std::function<void(int row)> &photoRow = {}) const;

    // The caption an event's node has after a rebuild.
    QString EventCaption(int row, int matchRow) const;
    // The clock prefix an event's caption starts with, whoever writes the
    // caption (a rebuild, a new event, a new label): a top-level event of
    // Tipo 0 to 2 and a substitution at any depth carry it; other events,
    // and every event while the prefix is off, none.
    QString CaptionClock(int row, int matchRow) const;
    // A match root's caption, with the score the match shows now.
    QString RootCaption(int matchRow) const;
    RichTreeNode *AddMatchRoot(RichTreeModel &tree, int matchRow) const;
    void DressEventNode(RichTreeNode *node, int row) const;

    // Deletes the rows of an event and of its descendants (their keys in
    // tree order); `beforeRow` runs on each row just before it goes.
    void DeleteEventRows(const QVector<qint64> &keys, const std::function<void(int row)> &beforeRow = {});
};

// ---------------------------------------------------------------- match sheet

// The team of a match-sheet entry from its "Equipo_Jug": the text before
// " --> " (or all of it) must equal a team's root caption or short name
// (empty names match nothing); 1 team A, 2 team B (B wins when both), 0 none.
struct SheetTeams {
    QString rootA, shortA, rootB, shortB;
};
int SheetEntryTeam(const QString &subject, const SheetTeams &teams);

// Empties the match sheet to one kick-off row per open match (column 0 the
// match's reference, 1 to 7 "0", 8 "7").
void ResetMatchSheet(TextTable &sheet, const TextTable &matches);

// Adds the entry of an event (its grid row) after the last entry of its match
// whose "Frame_Exacto" is at most `frame` (after the sheet's last row when
// none): its "Nº", "Graficas02", "Inicio", "Fin", the code, its
// "SelectedIndex" and subject; a goal (113) scores for its team, a card (158,
// 162) names the player picked in that team's tree. Returns the new row.
struct SheetPick {
    SheetTeams teams;
    QString selectedA, selectedB;   // captions of the nodes picked in the team trees
};
int AddMatchSheetEntry(TextTable &sheet, const TextTable &grid, int eventRow, int code, qint64 frame,
                       const SheetPick &pick);

// Deletes the first sheet entry of a preset event (Tipo "0"): column 0 its
// "Ref_Match", column 1 its "Nº". False when the event is no preset or has none.
bool DeleteMatchSheetEntryOfEvent(TextTable &sheet, const TextTable &grid, int eventRow);
