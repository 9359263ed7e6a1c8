#pragma once
#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

// Windows metafiles (WMF, with or without the placeable header), drawn into
// an image or onto a painter: pens, brushes, fonts, lines, polygons, rectangles, ellipses,
// arcs, text and device-independent bitmaps, which is what pictures saved by
// drawing programs and by this program hold. Records it does not draw are
// skipped; a record that runs past the end of the file ends the picture.

// Draws the metafile stretched into the target rectangle of the painter (in
// the painter's own coordinates, so it stays vector on a vector target);
// false, and the reason, when the data is no metafile or has no size.
bool PlayWmf(QPainter &painter, const QRectF &target, const QByteArray &data, QString *error = nullptr);

// True when the data starts like a metafile.
bool IsWmfData(const QByteArray &data);

// The picture at 96 pixels per inch (placeable files) or at the size of its
// window extent, the longer side kept to at most 2000 pixels; a null image
// and the reason when the data is no metafile.
QImage RenderWmf(const QByteArray &data, QString *error = nullptr);
