/*
 * Turns the row's full file name into edit text and back, and joins a folder and a name into a
 * path. Nothing here raises an error: a refused input comes back as an empty string, false or the
 * previous row.
 */
#include "options/RecordingName.h"

#include "platform/SafeNames.h"

#include <QDir>

QString RecordingNameForEdit(const QString &row)
{
    // left() with a negative count would return the whole string, so the clamp makes a row under
    // four characters give an empty text.
    return row.left(qMax(0, row.size() - 4));
}

QString CleanRecordingNameEdit(const QString &text)
{
    return text == QLatin1String(" ") || text == QLatin1String(".") ? QString() : text;
}

namespace {
QString WithExtension(const QString &text)
{
    return text.endsWith(kRecordingExtension, Qt::CaseInsensitive) ? text : text + kRecordingExtension;
}
} // namespace

bool RecordingNameUsable(const QString &text)
{
    return !text.isEmpty() && IsValidPathName(WithExtension(text));
}

QString RecordingRowFromEdit(const QString &text, const QString &previousRow)
{
    return RecordingNameUsable(text) ? WithExtension(text) : previousRow;
}

QString RecordingPathFromRows(const QString &folderRow, const QString &nameRow)
{
    QString folder = folderRow.trimmed();
    if (folder.isEmpty() || folder == QLatin1String("...") || !QDir::isAbsolutePath(folder))
        return QString();
    if (!IsValidPathName(nameRow) || nameRow == QLatin1String("..."))
        return QString();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + nameRow;
}
