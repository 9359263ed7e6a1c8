/*
 * Builds the refusal for a path holding characters outside Cp1252, from texts that a language
 * table can replace.
 */
#include "platform/StoredPaths.h"

#include "platform/Cp1252.h"

#include <QDir>

namespace {
struct Texts {
    // Until a language table is loaded: the path and its characters alone.
    QString message = QStringLiteral("%1\n%2");
    QString title;
};

Texts &texts()
{
    static Texts t;
    return t;
}
} // namespace

void SetUnstorablePathTexts(const QString &message, const QString &title)
{
    if (!message.isEmpty())
        texts().message = message;
    texts().title = title;
}

QString UnstorablePathMessage(const QString &path)
{
    const QStringList characters = CharactersOutsideCp1252(path);
    if (characters.isEmpty())
        return {};
    // Both values go in by one arg call, so a "%2" inside the path is left as it is.
    return texts().message.arg(QDir::toNativeSeparators(path), NamedCharacters(characters));
}

QString UnstorablePathTitle()
{
    return texts().title;
}
