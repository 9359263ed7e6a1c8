#pragma once
#include <QString>
#include <QStringList>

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
    bool Any() const { return file != File::None || cipher != CipherFault::None; }
};

// Reads a whole enciphered data file into its lines (CR LF, CR or LF end a
// line). When plainTextTag is given and the file holds it in clear, the file
// is a plain-text copy and its lines are taken as they are (enciphered text
// never holds "#"). False, with the reason in *error, when the file cannot be
// read or is damaged; *lines is then left alone.
bool ReadEncryptedTextFile(const QString &path, QStringList *lines, QString *error = nullptr,
                           const QString &plainTextTag = QString(), ReadFault *fault = nullptr);

// The first line of a deciphered text that holds a control character (a tab
// aside); -1 when none does. The cipher's blocks stand alone, so a file
// damaged inside still deciphers, with a stretch of garbled bytes that no
// text the program writes holds.
qsizetype FirstGarbledLine(const QStringList &lines);

// Writes the lines (each ended by CR LF, CP1252) enciphered under the data-file
// password through the data files' one write path (FileWrites.h): atomically,
// inside the data folder, never through a link. On failure *error gets the
// log's words; the result says why. A text whose line holds a line break or
// another control character (see FirstGarbledLine) is refused, the file
// left as it was: it would read back with a line cut in two, or as damage.
WriteResult WriteEncryptedTextFile(const QString &path, const QStringList &lines, QString *error = nullptr);

// The same cipher text saved as the plain text of a rich-text document (see
// RichText.h), as the report outline and the comment catalogue files are:
// reading takes the text of an RTF document, or of a plain-text file, and
// deciphers it; writing puts each Base64 line in a paragraph, atomically.
// A file the user chose (`chosenByUser`, a panel saved or opened wherever
// they keep it) is held to the data folder when it lies in it, and is
// written where they chose otherwise; never through a link either way. A
// text with a line the plain writer refuses is refused the same way.
bool ReadEncryptedRichTextFile(const QString &path, QStringList *lines, QString *error = nullptr,
                               ReadFault *fault = nullptr);
WriteResult WriteEncryptedRichTextFile(const QString &path, const QStringList &lines, QString *error = nullptr,
                                       bool chosenByUser = false);
