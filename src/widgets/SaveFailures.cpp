/*
 * Builds and shows the warnings for files and pictures that could not be written. One set of
 * paths, kept while the program runs, remembers the failures already told by TellFileNotSavedOnce;
 * FileSavedAgain takes a path out, so that its next failure is told again.
 */
#include "widgets/SaveFailures.h"

#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "platform/MessageBoxes.h"

#include <QDir>
#include <QSet>

namespace {
QSet<QString> &FailuresShown()
{
    static QSet<QString> shown;
    return shown;
}
} // namespace

QString FilesNotSavedMessage(const QList<FileNotSaved> &files)
{
    QString text = LangText[8722];
    bool lasting = false, value = false;
    for (const FileNotSaved &file : files) {
        text += u'\n' + QDir::toNativeSeparators(file.path) + QStringLiteral(": ")
                + WriteFaultText(file.fault, file.readBack);
        // One lasting fault settles the closing line for the whole list, ahead of a value that
        // reads back different.
        lasting = lasting || WriteResult{file.fault, {}}.Lasting();
        value = value || file.fault == WriteFault::ReadsBackDifferent;
    }
    // A value the file cannot take back keeps every later save from
    // writing it, until it is changed: no later save is promised then.
    return text + u'\n' + LangText[lasting ? 9989 : value ? 9944 : 8723];
}

void TellFilesNotSaved(const QList<FileNotSaved> &files)
{
    if (!files.isEmpty())
        ShowMessage(MsgIcon::Warning, FilesNotSavedMessage(files), LangText[1014]);
}

void TellFileNotSavedOnce(const FileNotSaved &file)
{
    if (FailuresShown().contains(file.path))
        return;
    // Noted before the box opens, so that another failed save meanwhile does not open a second
    // one.
    FailuresShown().insert(file.path);
    TellFilesNotSaved(QList<FileNotSaved>{file});
}

// Paths are compared as plain strings, so the spelling must match the one given with the failure.
void FileSavedAgain(const QString &path)
{
    FailuresShown().remove(path);
}

void TellPictureNotTaken(WriteFault fault)
{
    if (fault == WriteFault::None)
        ShowMessage(MsgIcon::Warning, LangText[1049], LangText[1004]);
    else
        ShowMessage(MsgIcon::Warning, LangText[9962] + WriteFaultLine(fault), LangText[1014]);
}
