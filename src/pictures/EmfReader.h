#pragma once
#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

// Enhanced metafiles (EMF), played onto a painter or into an image: the
// header, pens, brushes and fonts with their selection, lines, polylines,
// polygons and Bézier curves in their 16- and 32-bit forms, rectangles,
// rounded rectangles, ellipses, arcs, chords and pies, paths, text
// (EXTTEXTOUTW and A), bitmaps (STRETCHDIBITS, BITBLT, STRETCHBLT,
// SETDIBITSTODEVICE), clipping, saved states, mapping modes and the world
// transform. Records it does not draw are skipped (text too, when it would
// be far larger than the picture or thinner than a trace); a record that
// runs past the end of the data ends the picture.

// True when the data starts with an enhanced-metafile header.
bool IsEmfData(const QByteArray &data);

// The picture's frame in pixels of the device it was recorded on, each side
// held to at most 2^24; empty when the data is no enhanced metafile or has
// no size.
QSize EmfPictureSize(const QByteArray &data);

// Draws the picture's frame stretched into the target rectangle of the
// painter (in the painter's own coordinates, so it stays vector on a vector
// target); false, and the reason, when it cannot be drawn.
bool PlayEmf(QPainter &painter, const QRectF &target, const QByteArray &data, QString *error = nullptr);

// The picture at its own size (the longer side kept to at most 2000
// pixels) on a transparent image; null, and the reason, when it cannot be
// drawn.
QImage RenderEmf(const QByteArray &data, QString *error = nullptr);

// Either kind of metafile (WMF or EMF) onto a painter.
bool PlayMetafile(QPainter &painter, const QRectF &target, const QByteArray &data, QString *error = nullptr);
