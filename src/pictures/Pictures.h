#pragma once
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// Pictures the program reads: JPEG (through libjpeg-turbo), BMP and ICO, and
// Windows metafiles (WMF, drawn into an image). The kind is told by the
// file's first bytes, so a misnamed file still loads. A null image, and the
// reason in *error, when the file cannot be read or decoded.
QImage ReadPictureFile(const QString &path, QString *error = nullptr);
QImage DecodeJpeg(const QByteArray &data, QString *error = nullptr);
// The same picture decoded at 1/2, 1/4 or 1/8 of its size (libjpeg's DCT
// scaling) when that still covers `atLeast` in both directions: far quicker
// for a small preview of a large photograph.
QImage DecodeJpegAtLeast(const QByteArray &data, QSize atLeast, QString *error = nullptr);

// Small pictures shown smaller are smoothed: a picture under 400 pixels wide
// in a control under 80 pixels wide and narrower than the picture.
bool ShouldSmoothPicture(int pictureWidth, int controlWidth);

// The 3 x 3 box average of each channel (sum of the nine pixels divided by
// 9, truncated) for every pixel that has all eight neighbours; the outermost
// rows and columns keep the source's pixels. A 32-bit RGB image, or, for a
// picture with transparency, a premultiplied ARGB one whose transparency is
// averaged with its colours (a transparent crest stays transparent).
QImage BoxBlur3x3(const QImage &source);

// Where a picture of the given size is shown in a panel: scaled down to fit
// (2 pixels inside the panel's edges) when it is larger, at its own size
// otherwise, centred. No value for an empty picture.
std::optional<QRect> FitImageRect(QSize picture, QSize panel);
