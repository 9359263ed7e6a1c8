#include "widgets/SaveFailures.h"

#include "app/LanguageTable.h"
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

QString FilesNotSavedMessage(const QStringList &paths)
{
    QString text = LangText[8722];
    for (const QString &path : paths)
        text += u'\n' + QDir::toNativeSeparators(path);
    return text + u'\n' + LangText[8723];
}

void TellFilesNotSaved(const QStringList &paths)
{
    if (!paths.isEmpty())
        ShowMessage(MsgIcon::Warning, FilesNotSavedMessage(paths), LangText[1014]);
}

void TellFileNotSavedOnce(const QString &path)
{
    if (FailuresShown().contains(path))
        return;
    FailuresShown().insert(path);
    TellFilesNotSaved({path});
}

void FileSavedAgain(const QString &path)
{
    FailuresShown().remove(path);
}
