#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// A player's age in whole years from a "dd/mm/yyyy" birth date to `today`:
// one year less while this year's birthday (month and day) is still to
// come. 0 for a text that is no date, for "15/01/1900" (the value that
// stands for no date) and for a birth date after today.
int AgeFromBirthDate(const QString &text, QDate today = QDate::currentDate());

class TextTable;

// A squad entry: "[" + number + "] " + name when the number read as an
// integer is above 0, else the name alone ("", "0", "00" and a text that is
// no number give no brackets).
QString SquadEntryText(const QString &number, const QString &name);
// The name part of a squad entry or player node: the text after the "] "
// of a "[n] " prefix, else the whole text.
QString PlayerNodeName(const QString &nodeText);

// The positions the squad editor offers: every non-empty Demarc1 and Demarc2
// (columns 10 and 12) of rows 1 on of both tables, each spelling once,
// sorted without regard to letter case.
QStringList SquadPositions(const TextTable &players, const TextTable &shownTeam);

// Whether a deleted player's photo may be deleted with him: no name of
// `stillNamed` (the photos of the players that stay) and not the team's
// crest (`crest`, a stored path) name the same file. Names compare by their
// file-name part, blanks trimmed.
bool PhotoMayBeDeleted(const QString &photo, const QStringList &stillNamed, const QString &crest);

// The file name a picked photo takes in the photo folder: its own, unless a
// different file of that name lies there already and `named` says a player
// names it; then the first "name_1.ext", "name_2.ext", ... that neither
// lies there nor is named. The picked file itself lying there keeps its name.
QString PhotoCopyName(const QString &picked, const QString &folder,
                      const std::function<bool(const QString &)> &named);
