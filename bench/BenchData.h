#pragma once
// Generated data shared by the small benchmark programs.
#include "formats/AES.h"
#include "formats/DataFiles.h"
#include "platform/Cp1252.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QRandomGenerator>

// A JPEG of noise: noise does not compress, so 1024 x 768 at quality 97 is
// about 1 MB, the size of a real slide background.
inline QByteArray JpegOfAboutOneMegabyte(int seed)
{
    QImage image(1024, 768, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFF);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 97);
    return bytes;
}

// A data file as a benchmark lays it down, whatever its text holds (damaged,
// foreign or of another kind on purpose): enciphered as the program's files
// are, through the one write path, without the read-back a format's own
// writer hands it.
inline WriteResult WriteEnciphered(const QString &path, const QStringList &lines, QString *error = nullptr)
{
    const WriteResult written = WriteDataFile(path, EncryptBytes(JoinCrLf(lines), DataFilePassword()));
    if (!written && error)
        *error = written.error;
    return written;
}
