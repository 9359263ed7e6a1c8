#pragma once
#include "platform/ImageList.h"

#include <QColor>
#include <QPixmap>
#include <QString>

// The button glyphs of the main window's image lists (see widgets/Glyphs.h).

struct ShellGlyphLists {
    ImageList Btn64{QSize(64, 64)};    // menu buttons at rest, start-panel buttons
    ImageList Btn75{QSize(75, 75)};    // menu buttons under the pointer
    ImageList Btn16{QSize(16, 16)};    // top-bar buttons
    ImageList Btn21x42{QSize(21, 21)}; // accept / cancel of the dialogs
    ImageList Btn22{QSize(22, 22)};    // small state glyphs
    ImageList Btn16x32{QSize(32, 16)}; // 16 high, 32 wide: the access-key button's lock
};

// Fills the lists so that every index the windows name holds its glyph (the
// indexes between stay blank).
void FillShellGlyphLists(ShellGlyphLists &lists);
