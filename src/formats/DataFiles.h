#pragma once
#include <QString>
#include <QStringList>

#include <functional>

#include "formats/AES.h"
#include "platform/FileWrites.h"

// The password of the program's text data files. It lives in one setting,
// "Data/FilePassword" of "Lumora.ini" in the program folder (beside the
// settings file), with the password every existing file was written with as
// its default. Read here only; never logged or shown.
QString DataFilePassword();

// Why a data file was not read, as the user is told it (each window words
// it from the language tables; *error keeps the log's English detail): the
// file itself could not be read, or its enciphered text is damaged.
struct ReadFault {
    enum class File { None, Missing, NoPermission, Unreadable };
    File file = File::None;
    CipherFault cipher = CipherFault::None;
    // The first line of the deciphered text that holds a control character
    // (see FirstGarbledLine), or that its format does not allow where it
    // stands (see LineCheck), from 0; -1 when none does.
    qsizetype garbledLine = -1;
    // For a line its format does not allow: the line as it reads (empty for
    // a control character).
    QString garbledText;
    bool formatLine = false;
    bool Any() const { return file != File::None || cipher != CipherFault::None || garbledLine >= 0; }
};

// A line a format does not allow where it stands (a number where a number
// stands, a date, a colour, a known tag, a count that matches): from 0, with
// why for the log; no line (-1) when every line is one the format allows.
struct LineFault {
    qsizetype line = -1;
    QString why;
    bool Any() const { return line >= 0; }
};
// A format's check of its deciphered lines. The cipher's blocks stand alone:
// a block damaged inside a file deciphers to sixteen garbled bytes, which
// break what the format holds around them (its separators, numbers, tags),
// and that line is named rather than read as the user's data. Every file its
// writer makes passes it: its writer checks the lines it is about to put in
// place with it (LinesFollowFormat).
using LineCheck = std::function<LineFault(const QStringList &lines)>;

// The read-back fault of lines that the format's check refuses, none when
// it takes them: what a writer whose file would then not open refuses.
ReadBackFault LinesFollowFormat(const QStringList &lines, const LineCheck &check);

// Reads a whole enciphered data file into its lines. When plainTextTag is
// given and the file holds it in clear, the file is a plain-text copy and its
// lines are taken as they are, whatever ends them (CR LF, CR or LF;
// enciphered text never holds "#"). False, with the reason in *error, when the file cannot be
// read or is damaged; *lines is then left alone. An enciphered file damaged
// inside its cipher is damaged too: a line of its deciphered text that holds
// a control character (FirstGarbledLine) refuses it.
// So is one with a line end other than CR LF (a lone CR or LF): every
// writer ends each line with CR LF, and a block garbled at a line's end
// leaves one (a last CR LF turned into CR CR would read as one line more).
// With a format's `check`, a deciphered text it refuses is damaged too.
bool ReadEncryptedTextFile(const QString &path, QStringList *lines, QString *error = nullptr,
                           const QString &plainTextTag = QString(), ReadFault *fault = nullptr,
                           const LineCheck &check = {});

// The same for the bytes of an enciphered file already read from `path`
// (named in *error): a reader that first looks at the bytes itself.
bool DecipherTextFile(const QString &path, const QByteArray &bytes, QStringList *lines, QString *error = nullptr,
                      ReadFault *fault = nullptr, const LineCheck &check = {});
// The same read of an enciphered file (no plain-text copy taken) under
// `password` (the data-file password, asked once by a reader of many files),
// for a reader that takes a few lines and lets the rest go: the lines view
// one text held in *text (see SplitCp1252LineViews) rather than each owning
// its characters, valid only while *text stands unchanged. *text is written
// over, a failed read's too; a reader of many files hands the same one for
// each, its room kept. What the read says of a fault holds its own copies.
bool ReadEncryptedTextFileViews(const QString &path, const QString &password, QString *text, QStringList *lines,
                                QString *error = nullptr, ReadFault *fault = nullptr, const LineCheck &check = {});

// The first line of a deciphered text that holds a control character (a tab
// aside); -1 when none does. The cipher's blocks stand alone, so a file
// damaged inside still deciphers, with a stretch of garbled bytes that no
// text the program writes holds.
qsizetype FirstGarbledLine(const QStringList &lines);

// A data file's reader as its writer hands it to the write: what the reader
// makes of the lines deciphered from the bytes about to be put in place,
// against what the writer meant (nothing when they read back as meant).
// Every writer of a data file hands one: the one its file is opened with.
using LinesReadBack = std::function<ReadBackFault(const QStringList &lines)>;

// The lines as a data file's reader takes them from the bytes its writer
// is about to put in place: deciphered and cut into lines, then handed to
// the writer's reader; then each line must be the line meant. A fault says
// where the first difference lies (the reader's, or else the first line
// that differs), or that the bytes do not decipher.
ReadBackFault ReadBackLines(const QByteArray &plainOrCipher, const QStringList &meant, const LinesReadBack &reader,
                            bool richText = false);

// Writes the lines (each ended by CR LF, CP1252) enciphered under the data-file
// password through the data files' one write path (FileWrites.h): atomically,
// inside the data folder, never through a link, and only when the lines read
// back from the file by `reader` (and as lines) are the lines meant
// (WriteFault::ReadsBackDifferent otherwise, the old file kept). On failure
// *error gets the log's words; the result says why. A text whose line holds
// a line break or another control character (see FirstGarbledLine) reads
// back cut in two, or as damage, so it is refused the same way.
WriteResult WriteEncryptedTextFile(const QString &path, const QStringList &lines, const LinesReadBack &reader,
                                   QString *error = nullptr);

// The same cipher text saved as the plain text of a rich-text document (see
// RichText.h), as the report outline and the comment catalogue files are:
// reading takes the text of an RTF document, or of a plain-text file, and
// deciphers it; writing puts each Base64 line in a paragraph, atomically.
// A file the user chose (`chosenByUser`, a panel saved or opened wherever
// they keep it) is held to the data folder when it lies in it, and is
// written where they chose otherwise; never through a link either way. A
// text with a line the plain writer refuses is refused the same way.
bool ReadEncryptedRichTextFile(const QString &path, QStringList *lines, QString *error = nullptr,
                               ReadFault *fault = nullptr, const LineCheck &check = {});
WriteResult WriteEncryptedRichTextFile(const QString &path, const QStringList &lines, const LinesReadBack &reader,
                                       QString *error = nullptr, bool chosenByUser = false);

// The whole-line difference of two texts: the first line of `meant` that
// `read` does not hold as it stands (line from 1, the line meant as the
// value); nothing when they are the same.
ReadBackFault FirstLineReadBackDifferent(const QStringList &meant, const QStringList &read);
