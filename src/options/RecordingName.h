#pragma once
#include <QString>

// The file name of the presentation recording as the recording page edits
// it, window-free. The page's row shows the whole name ("Ensayo.wmv"); its
// edit field holds the name without the extension.

// The recording's extension.
inline const QString kRecordingExtension = QStringLiteral(".wmv");

// The edit field's text when it opens on the row: the row without its last
// four characters.
QString RecordingNameForEdit(const QString &row);

// The edit field's text after a key: a text of exactly " " or "." is emptied.
QString CleanRecordingNameEdit(const QString &text);

// True when the edit field's text can name the recording (Accept is enabled
// only then): not empty, and with the extension a valid file name.
bool RecordingNameUsable(const QString &text);

// The row after the edit field is left: the text + ".wmv" (not added twice);
// a text that cannot name the recording leaves the row as it was.
QString RecordingRowFromEdit(const QString &text, const QString &previousRow);

// The recording's full path from the page's folder row and name row: the
// folder with one trailing "/" + the name. Empty when either row holds no
// folder or no usable name (the recorder then keeps its own).
QString RecordingPathFromRows(const QString &folderRow, const QString &nameRow);
