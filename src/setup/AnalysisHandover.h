#pragma once
// Handing analyses to the analysis window, without a window: what the
// set-up's finish writes into the shared tables for a new or edited match,
// and what the loader reads from the analysed matches' records (their
// match-sheet, event and variables sections) into the tables of the open
// matches, with the frame-rate rescale of a match whose video changed rate.
#include "formats/DataFiles.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>

class TextTable;
class VariableSet;

// ---- Finish

// Values 1 to 18 of the time references, each followed by ";".
QString TimeReferenceText(const std::array<qint64, 19> &values);

// A node of a call-up tree as the match row keeps it.
struct CallUpNode {
    QString text;
    int absoluteIndex = 0, level = 0, index = 0, image = 0, selectedImage = 0;
};
// The call-up column: per node "text;absolute;level;index;image;selected;$".
QString CallUpRecordsText(const QVector<CallUpNode> &nodes);

// The team's HG_Equipos row (found by name from row 0) takes the crest path,
// country code and short name; false when no row has the name.
bool UpdateTeamIdentity(TextTable &teams, const QString &team, const QString &crest, const QString &country,
                        const QString &shortName);

// The team's players of HG_Jugadores (column 13) are replaced by the set-up
// grid's rows of the team, appended in grid order.
void ReplaceTeamPlayers(TextTable &players, const TextTable &setupPlayers, const QString &team);

// The variables of match `matchRef` in HyperGrid_Lumo_Variables are replaced
// by the set's variables: per group and in tree order, the set's grid row of
// each node's Ref copied whole, with the group (1-5), the node's absolute
// index, level and sibling index, and the match in column 11; the icon stays
// the row's own (the node's only when the row has none, since a node shows
// its hot-key badge while the hot keys are shown). Rows of
// other matches stay; the new rows follow the last used row. A node without
// a grid row adds nothing.
void ReplaceMatchVariables(TextTable &variables, const VariableSet &set, const QString &matchRef);

// The match sheet of a new analysis: one row, the kick-off of match 0.
void StartMatchSheet(TextTable &sheet);

// ---- Loader

// The match-sheet and event lines of the matches read so far, in load order
// (record lines: fields each followed by ";").
struct LoadBuffers {
    QStringList sheet, events;
};

// Draws the hot-key badge of variables row `row` (key, colour name).
using BadgeDrawer = std::function<void(int row, const QString &key, const QString &colour)>;

// Reads the body sections of a deciphered record of match number `match`:
//  - "#ACTA DIGITAL#": the match's kick-off line, then every non-empty line
//    prefixed with the match, into buffers.sheet;
//  - "#EVENTOS REGISTRADOS#": every line followed by the match, into
//    buffers.events;
//  - "#VARIABLES/CATEGORIAS#": "::GRUPOg::" lines give groups[g - 1]; every
//    other line not starting with "::" becomes a row of `variables` (the
//    first row from 1 whose column 0 is no integer) for the current group.
// A body line is taken only while the line after it does not begin with "#"
// (the closing line of a written section is never taken). A record without
// a section gives nothing for it. Returns whether any section was found.
bool ReadRecordBody(const QStringList &lines, int match, LoadBuffers &buffers, std::array<QString, 5> &groups,
                    TextTable &variables, const BadgeDrawer &badge = {});

// Why a deciphered record cannot be opened for analysis, empty when it can:
// a match opened from it must be saved back with all it holds. One check
// for the whole record: the head's and the body's readers say which lines
// they read whole (RecordLinesTaken), and a record with a line none of them
// took is refused, whichever section or field it stands in. Before that,
// what can be named is: a "#" line that is no tag of a record, a tag
// standing twice, a body section missing, anything after the end mark
// "##", a body section without its closing line, a variable out of its
// group's order, a match-sheet line without its frame, an event without its
// number or start frame or of other than every field, a teams section with
// the line of one team and not the other's (the rival's players would be
// read as the first team's); and after it, the head read, saved and read
// again must hold the same. One pass over the
// lines, without cutting them into fields: it costs a fraction of the load
// it guards.
struct RecordProblem {
    enum class Kind {
        None, NoSection, SectionTwice, StrayLine, NoClosingLine, AfterEndMark, VariableOutOfOrder,
        SheetLineWithoutFrame, EventWithoutNumber, EventWithoutStart, EventNotWhole, LineNotRead, OtherSport,
        HeadChanged, NoTeamLine
    };
    Kind kind = Kind::None;
    QString section; // the section it concerns
    int line = 0;    // the line it concerns, from 1 (0: none)
    QString text;    // that line's text (its start)
    int count = 0;   // how often the section stands
    QString log;     // the same in the log's words; empty when nothing is wrong
};
RecordProblem ExamineRecord(const QStringList &lines);
// The check of a record's lines (DataFiles.h, LineCheck): a record whose
// head is the one every save writes (a head tag past "#VER#" stands) holds
// that head line for line, its tags at their lines, its times as times and
// its frame rate as a number, its team lines of three fields or more (each
// ended by ";") with their colours as colours, and player lines of at least
// the five fields every writer of records gave them, their
// numbers as numbers. A block damaged inside the cipher that runs lines
// together or takes a line's separators is named with its line; a partial
// record made by hand keeps the reader's leniency.
LineFault RecordLineFault(const QStringList &lines);
// The log's words of ExamineRecord, empty when the record can be opened.
QString RecordProblemLog(const QStringList &lines);
// The problem as the user is told it, in the chosen language.
QString RecordProblemText(const RecordProblem &problem);

// The score a deciphered record's match shows over its events, as the
// analysis shows it once the record is open (MatchScoreShown): the goals of
// its match sheet once that holds an entry, else `setUpScore`.
QString RecordScoreShown(const QStringList &lines, const QString &setUpScore);

// A record file as the loader opens it, and the browser lists it: read and
// deciphered whole (`fault` when it cannot be), then examined whole
// (`problem`, ExamineRecord). One check for both, so that no record is
// listed as sound that the load would refuse.
struct RecordToOpen {
    QStringList lines;
    ReadFault fault;
    RecordProblem problem;
    QString log; // why not, in the log's words
    bool Ok() const { return !fault.Any() && problem.kind == RecordProblem::Kind::None && log.isEmpty(); }
    // Why not, in the user's words; empty when it opens.
    QString Reason() const;
};
RecordToOpen ReadRecordToOpen(const QString &path);
// What every reader of records tells the user of one it cannot open: what
// could not be done (`what`), the record's file name, and why, as the loader
// words it (its line and what stands there, or why the file could not be
// read), with the file kept as it is.
QString RecordRefusedText(const QString &what, const QString &path, const RecordToOpen &read);
// The same for a reader that takes a row from the lines and lets them go
// (the list of a team's analysed matches reads hundreds, under the data-file
// password it asked once): the lines view one text held in *text
// (ReadEncryptedTextFileViews), valid only while it stands; what the record
// says of a fault or problem holds its own copies.
RecordToOpen ReadRecordToOpen(const QString &path, const QString &password, QString *text);

// Buffer lines [from, end) into the match sheet (line j = row j); the sheet
// keeps exactly as many rows as the buffer has lines (one at least).
void PutSheetLines(const QStringList &lines, int from, TextTable &sheet);
// Buffer lines [from, end) into the event grid (line j = row j + 1), with
// "RefTV_Evento" = matchCount + j and the default icons of rows without one.
void PutEventLines(const QStringList &lines, int from, int matchCount, TextTable &events);
// "ImageIndex" and "SelectedIndex" of an event row whose "ImageIndex" is
// empty, by its type and the first character of "Marcador3".
void SetDefaultEventIcons(TextTable &events, int row);

// True when the opened video's rate (above 0) written with eleven decimals
// differs from the stored rate text, and that text is a positive number:
// the loader then asks whether the frames are to follow the video.
bool FrameRateChanged(double videoRate, const QString &storedRate);
// Moves every frame of match row `matchRow` to the video's rate: the in- and
// out-frames of its events, the frames of its match-sheet rows (columns 2
// to 4), its time references (column 21); the stored rate (column 10)
// becomes the video's and the match is marked for saving (column 40 "1").
// A frame that is no number counts as 1.
void RescaleMatchFrames(TextTable &matches, int matchRow, TextTable &events, TextTable &sheet, double videoRate);
