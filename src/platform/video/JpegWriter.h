#pragma once
#include <QImage>
#include <QString>

// Writes the image as a baseline JPEG file (atomically: a reader never sees a
// half-written capture). Quality 1 to 100.
bool WriteJpegFile(const QImage &image, const QString &path, int quality = 90, QString *error = nullptr);
