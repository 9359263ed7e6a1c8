#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Plain text carried in a rich-text (RTF) document, as the program's rich-edit
// files hold it (the report outline, the comment catalogue): the formatting
// means nothing, only the paragraphs' text counts.
//
// Writing: a minimal RTF 1 document (ANSI, code page 1252, one font), one
// paragraph per line, each ended by "\par". "\", "{" and "}" are escaped;
// characters outside ASCII are written as "\'xx" (their CP1252 byte) or, when
// CP1252 has no byte for them, as "\uN?"; a tab is "\tab"; other control
// characters are dropped.
//
// Reading: the text of the document's body, every "\par" and "\line" ending a
// line. Groups that hold no body text are skipped: the font, colour and style
// tables, "{\*...}" destinations, document information, pictures, objects,
// headers and footers. "\'xx" (CP1252), "\uN" (with its "\ucN" fallback
// characters skipped), "\~", "\_", "\tab" and the named quote and dash
// symbols are turned into their characters; "\binN" data is passed over;
// unknown control words are ignored. Damaged input is read as far as it goes
// and never outside its buffer.

// The document for the lines (one paragraph each).
QByteArray PlainTextToRtf(const QStringList &lines);

// The plain text of a document: its lines joined by "\n" (a final paragraph
// mark gives a final "\n").
QString RtfToPlainText(QByteArrayView rtf);

// True when the bytes start (after blanks) with "{\rtf".
bool IsRtfDocument(QByteArrayView bytes);

// The plain text of a file's bytes: the text of an RTF document, or the bytes
// themselves read as CP1252 when they are not one.
QString DocumentPlainText(QByteArrayView bytes);
