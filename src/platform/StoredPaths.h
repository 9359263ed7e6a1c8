#pragma once
#include <QString>

// The data files keep the paths the user picks (a match's video, a clip, a
// crest, a document, a folder), and their code page does not hold every
// character: a path holding one would be taken and then refuse every save
// of its file. Such a path is refused where it is picked, the user told
// which characters.

// The refusal's texts in the language chosen: the message, with %1 for the
// path and %2 for its characters (as NamedCharacters names them), and the
// title of its box. The language table sets them as it is loaded.
void SetUnstorablePathTexts(const QString &message, const QString &title);
// The message that refuses `path`; empty when the files can hold it.
QString UnstorablePathMessage(const QString &path);
QString UnstorablePathTitle();
