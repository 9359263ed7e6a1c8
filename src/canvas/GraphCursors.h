#pragma once
// The canvas's cursors by number, as the objects and the editing ask for
// them (TGraphCursor): the seven of its own, drawn once into small pixmaps
// (51 open hand, 52 closed hand, 53 pointing hand, 54 to 56 cross-hairs for
// inserting, moving and removing a link point, 57 cross-hair with a link),
// or a Qt shape.
#include "canvas/GraphTypes.h"

#include <QCursor>

// The cursor of a number; crGraphDefault and unknown numbers give
// `fallback` (the canvas's own cursor).
QCursor GraphCursor(TGraphCursor cursor, const QCursor &fallback = QCursor(Qt::ArrowCursor));
