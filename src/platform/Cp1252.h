#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Windows-1252, the 8-bit code page of every data file, the settings file and
// the error log. A fixed table: exact, fast, and independent of the process
// locale. Characters outside the code page become '?'.
QByteArray ToCp1252(const QString &text);
// The same into a buffer with room for text.size() bytes; returns the number
// of bytes written (fewer when the text holds surrogate pairs).
qsizetype ToCp1252(QStringView text, char *out);
QString FromCp1252(const QByteArray &bytes);
// Whether the code page holds the character, so that it is written as it
// stands and not as '?' (half of a surrogate pair never is).
bool IsCp1252Character(QChar c);
// The characters of `text` the code page does not hold, each once, in the
// order they first stand; a character of two UTF-16 halves is one entry.
// Empty when the text is written as it stands.
QStringList CharactersOutsideCp1252(QStringView text);
// Such characters named for a message: each as it looks and by its code
// ("«Ł» U+0141"), so that one that looks like another, or like nothing, is
// still told apart.
QString NamedCharacters(const QStringList &characters);

// Whole-file helpers for the line-based texts: CR LF line ends on write; on
// read, CR LF, LF and CR all end a line. A final line break does not add an
// empty last line.
QByteArray JoinCrLf(const QStringList &lines);
QStringList SplitLines(const QString &text);

// Upper case as the files hold it: each character that has a capital in the
// code page takes it; one whose capital the code page lacks ("µ", whose
// capital is the Greek "Μ"; "ß" and "ƒ") keeps its own form, so that a text
// put in upper case can always be written as it shows. One character for
// one: a field's length holds.
QString UpperCaseAsStored(const QString &text);
// The lines of CP1252 bytes, as SplitLines(FromCp1252(bytes)) gives them,
// each line converted on its own: no copy of the whole text is made.
QStringList SplitCp1252Lines(QByteArrayView bytes);
// The same lines converted at once into *text, each line a view of its
// stretch of it (QString::fromRawData): one allocation for the whole text
// in place of one for each line. A line, and any text taken from one
// without a copy (a copy of the line, its left() when that is the whole
// line), holds its characters only while *text stands unchanged: for a
// reader that takes what it keeps as copies and lets the lines go with
// the text. *text is written over, in its own room when that is enough.
QStringList SplitCp1252LineViews(QByteArrayView bytes, QString *text);
// Whether the text of CP1252 bytes holds a control character other than a
// tab or a line break (U+0000 to U+001F, U+007F to U+009F), in one pass
// over the bytes.
bool HoldsCp1252Control(QByteArrayView bytes);
