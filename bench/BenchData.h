#pragma once
// Generated data shared by the small benchmark programs.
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
