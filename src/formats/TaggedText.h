#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

// The layout every text data file shares. Tags are written with their two
// "#" signs, as in "#LUMOS#".
//  - Header line: the tag at the very start of the line, then the value
//    ("#INI#01/08/2026").
//  - Section: a line that is the tag alone opens it; its records are the
//    lines after it up to (not including) the next line that starts with "#"
//    or the end of the text.
//  - Record: fields each followed by ";" (see RecordCodecs.h).

// True for a line that starts with "#" (a tag line ends every section).
inline bool IsTagLine(QStringView line) { return line.startsWith(u'#'); }

// "#TAG#" + value.
QString HeaderLine(QStringView tag, QStringView value);

// Index of the first line at or after `from` that starts with the tag, -1 when
// none. A tag standing elsewhere in a line (inside a value) is not a header.
int FindHeaderLine(const QStringList &lines, QStringView tag, int from = 0);
// The value of the first header line with the tag (what follows the tag);
// empty, and *found false, when there is none.
QString HeaderValue(const QStringList &lines, QStringView tag, bool *found = nullptr);
// Replaces the first header line with the tag by tag + value; false (and the
// lines unchanged) when there is none.
bool SetHeaderValue(QStringList &lines, QStringView tag, QStringView value);

// True for a line that opens the tag's section: the tag alone (trailing
// blanks allowed). The tag inside a value or a record never counts.
bool IsSectionLine(QStringView line, QStringView tag);

// Index of the first section line at or after `from`: a line that is the tag
// alone (trailing blanks allowed); -1 when none.
int FindSection(const QStringList &lines, QStringView tag, int from = 0);

// The records of a section: lines [first, first + count). An absent section
// has first -1 and count 0.
struct LineRange
{
    int first = -1;
    int count = 0;
    bool found() const { return first >= 0; }
    int end() const { return first + count; }
};
// The record lines of the first section with the tag, however many there are.
LineRange SectionRange(const QStringList &lines, QStringView tag, int from = 0);
// The record lines themselves.
QStringList SectionLines(const QStringList &lines, QStringView tag);
// Replaces the records of the first section with the tag by `records`; false
// (and the lines unchanged) when the section is absent.
bool ReplaceSection(QStringList &lines, QStringView tag, const QStringList &records);

// A damaged text can hold a section twice. Read as one: the records of every
// section with the tag, in the order they stand.
QStringList MergedSectionLines(const QStringList &lines, QStringView tag);
// Written as one: `records` replace those of the first section with the tag
// and every later section with the tag goes, its tag line included; false
// (and the lines unchanged) when the section is absent.
bool ReplaceMergedSection(QStringList &lines, QStringView tag, const QStringList &records);
