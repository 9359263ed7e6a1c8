#pragma once
#include <QString>

class TextTable;

// Window-free rules of the analysis window's workspace.

// The event row a paused or playing frame belongs to when the events area
// becomes current: the first grid row from row 1 (up to the first row whose
// "Nº" is not a number) of the match `matchRef` whose "Inicio" <= frame <=
// "Fin"; -1 when none holds it. Rows of the other open matches are never
// taken, so the trim bar and marks cannot reach an event of a match not shown.
int EventRowHoldingFrame(const TextTable &grid, qint64 frame, const QString &matchRef);
