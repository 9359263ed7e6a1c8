#pragma once
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <array>

// Record lines: every field is followed by its separator (";" in records,
// "$" inside a multi-line field). Fields are numbered from 1; text after the
// last separator is not a field (an unterminated tail is never read).

// The separator table of a line, for readers that take fields by the
// positions of their separators: slot k (1 to 500) holds the 1-based position
// of the k-th separator, later slots 0. Slot 0 is unused so that SepPos[k] is
// the k-th separator, counted from 1 as fields are.
constexpr int kSepPosSlots = 500;
using SepPosTable = std::array<int, kSepPosSlots + 1>;

// Fills the table from the line and returns how many separators the line
// holds in all; a result above kSepPosSlots tells the caller that the table
// could not keep every position (use FindSeparatorPositions then).
int FindSeparators(QChar sep, QStringView line, SepPosTable &SepPos);

// Every separator position of the line, 1-based, without a cap.
QVector<int> FindSeparatorPositions(QStringView line, QChar sep = u';');

// Field k (from 1) of a line, given its separator positions: field 1 is what
// stands before position[1], field k what stands between positions k-1 and k.
// Empty when the line has fewer than k separators.
QString FieldAt(QStringView line, const QVector<int> &positions, int k);

// Field k (from 1) of a record line; parses the line, so take several fields
// through SplitRecord or FindSeparatorPositions instead.
QString RecordField(QStringView line, int k, QChar sep = u';');

// All terminated fields of a record line, in order (list index 0 = field 1).
// "a;b;;c;" gives a, b, "", c.
QStringList SplitRecord(QStringView line, QChar sep = u';');
// The same in a list with room for at least `room` fields (a table row's
// width), so that padding it to the row costs no copy.
QStringList SplitRecord(QStringView line, QChar sep, qsizetype room);
// The same, a field equal to the same field of `above` (the line before,
// cut already) sharing its text rather than taking memory of its own: the
// rows of a long table repeat most of their columns from row to row.
QStringList SplitRecord(QStringView line, QChar sep, qsizetype room, const QStringList &above);

// The record line of the fields: each field followed by the separator.
QString JoinRecord(const QStringList &fields, QChar sep = u';');

// A multi-line text kept in one field: "$", then each line followed by "$".
// The text's lines may end with CR LF, CR or LF (or the paragraph and line
// separators a rich-text editor reports). An empty text gives "$".
QString MemoToDollarText(QStringView text);
// The lines of a field written by MemoToDollarText, as memo text: lines joined
// by "\n", the whole trimmed of leading and trailing blanks and line breaks,
// but for a text of blanks alone, which keeps its blanks (only the line
// breaks at its ends go). Missing leading or trailing "$" are supplied;
// every line is kept.
QString DollarTextToMemo(QStringView field);
// The same, as a list of lines.
QStringList DollarTextLines(QStringView field);

// Trims characters up to and including the blank (control characters and
// line breaks), as the program's texts have always been trimmed.
QString TrimBlanks(QStringView text);
