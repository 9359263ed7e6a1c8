#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// Windows metafiles (WMF, with or without the placeable header), drawn into
// an image: pens, brushes, fonts, lines, polygons, rectangles, ellipses,
// arcs, text and device-independent bitmaps, which is what pictures saved by
// drawing programs and by this program hold. Records it does not draw are
// skipped; a record that runs past the end of the file ends the picture.

// True when the data starts like a metafile.
bool IsWmfData(const QByteArray &data);

// The picture at 96 pixels per inch (placeable files) or at the size of its
// window extent, the longer side kept to at most 2000 pixels; a null image
// and the reason when the data is no metafile.
QImage RenderWmf(const QByteArray &data, QString *error = nullptr);
