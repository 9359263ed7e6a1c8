#pragma once
#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

// Button glyphs of every window, drawn from the Breeze icon theme (copied into
// the program's resources at build time; the list is in this folder's
// CMakeLists.txt) in the colour each button needs.

// The icon `name` at `size`, painted in `color`; blank when the theme has no
// such icon among those copied.
QPixmap Glyph(const QString &name, QSize size, const QColor &color);
