#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

#include "platform/FileWrites.h"

// Writes the image as a baseline JPEG file through the program's one write
// path (atomically: a reader never sees a half-written capture; never through
// a link): inside `folder`, or any folder when it is empty (a file the user
// chose). Quality 1 to 100.
WriteResult WriteJpegFile(const QImage &image, const QString &path, int quality = 90, QString *error = nullptr,
                          const QString &folder = QString());
// The same JPEG in memory; empty (with the reason in `error`) on failure.
QByteArray EncodeJpeg(const QImage &image, int quality = 90, QString *error = nullptr);
