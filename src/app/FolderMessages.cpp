/*
 * Builds the text for a folder that could not be made: a first line with its name, then at most
 * one reason on a new line. The wording comes from LangText at each call, so it follows the
 * language table loaded by then.
 */
#include "app/FolderMessages.h"

#include "app/LanguageTable.h"

#include <QDir>

namespace {
// A reason written to follow "Motivo:" as a sentence of its own.
QString Sentence(QString reason)
{
    if (!reason.isEmpty())
        reason[0] = reason.at(0).toUpper();
    // A reason that already ends in a full stop does not get a second one.
    return reason.endsWith(u'.') ? reason : reason + u'.';
}
} // namespace

QString FolderFailureMessage(FolderFailure why, const QString &name, const QString &parent, const QString &detail)
{
    QString text = LangText[9514].arg(name);
    switch (why) {
    case FolderFailure::NameTooLong:
        text += u'\n' + LangText[9515];
        break;
    case FolderFailure::NotWritable:
        text += u'\n' + LangText[9516].arg(QDir::toNativeSeparators(QDir::cleanPath(parent)));
        break;
    case FolderFailure::Outside:
        text += u'\n' + Sentence(LangText[9983]);
        break;
    case FolderFailure::Link:
        text += u'\n' + Sentence(LangText[9991]);
        break;
    case FolderFailure::Other:
        if (!detail.isEmpty())
            text += u'\n' + detail;
        break;
    case FolderFailure::None:
        break;
    }
    return text;
}
