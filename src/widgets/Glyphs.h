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

class ImageList;
// Image `index` of `list` as the glyph `name` (a string that lives as long as
// the program, such as a literal) in `color`, at the list's size, drawn when
// the index is first read.
void PutGlyphLater(ImageList &list, int index, const char *name, const QColor &color);
