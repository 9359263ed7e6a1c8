#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// Writes the image as a baseline JPEG file (atomically: a reader never sees a
// half-written capture). Quality 1 to 100.
bool WriteJpegFile(const QImage &image, const QString &path, int quality = 90, QString *error = nullptr);
// The same JPEG in memory; empty (with the reason in `error`) on failure.
QByteArray EncodeJpeg(const QImage &image, int quality = 90, QString *error = nullptr);
