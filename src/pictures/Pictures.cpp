#include "pictures/Pictures.h"

#include "pictures/WmfReader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

namespace {

struct JpegError
{
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool pictureOpen = false;   // rows of the picture are still to come
};

void jpegFail(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<JpegError *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings are quiet, except that the data ending before the picture does
// ends the decoding: libjpeg would go on making up the missing rows, which
// for a small file declaring a large picture is a long run of filler. Data
// that runs out within the last row of blocks lacks only its end marker and
// at most a few bytes: that picture is kept.
void jpegWarning(j_common_ptr common, int level)
{
    auto *err = reinterpret_cast<JpegError *>(common->err);
    if (level >= 0 || common->err->msg_code != JWRN_JPEG_EOF || !err->pictureOpen || !common->is_decompressor)
        return;
    const auto *cinfo = reinterpret_cast<j_decompress_ptr>(common);
    if (cinfo->input_iMCU_row + 1 >= cinfo->total_iMCU_rows)
        return;
    std::snprintf(err->message, sizeof err->message, "the file ends before the picture does");
    std::longjmp(err->jump, 1);
}

// Qt's limit on what one picture may take (QImageReader::allocationLimit,
// in megabytes; 0 = none), kept for JPEG too: a header of a few bytes can
// declare a picture of gigabytes.
std::optional<QString> TooLarge(qint64 width, qint64 height)
{
    const qint64 limit = qint64(QImageReader::allocationLimit()) << 20;
    if (limit <= 0 || width * height * 4 <= limit)
        return std::nullopt;
    return QStringLiteral("a picture of %1 x %2 pixels is larger than the %3 MB a picture may take")
        .arg(width)
        .arg(height)
        .arg(limit >> 20);
}

bool startsWith(const QByteArray &data, const char *magic, int n)
{
    return data.size() >= n && std::memcmp(data.constData(), magic, size_t(n)) == 0;
}

} // namespace

QImage DecodeJpeg(const QByteArray &data, QString *error)
{
    return DecodeJpegAtLeast(data, QSize(), error);
}

QImage DecodeJpegAtLeast(const QByteArray &data, QSize atLeast, QString *error)
{
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegWarning;
    // Everything the decoder owns is released by jpeg_destroy_decompress,
    // also when it jumps back here with an error.
    QImage image;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (error)
            *error = QStringLiteral("JPEG: %1").arg(QString::fromLocal8Bit(err.message));
        return QImage();
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(data.constData()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (const auto tooLarge = TooLarge(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        if (error)
            *error = QStringLiteral("JPEG: ") + *tooLarge;
        return QImage();
    }
    err.pictureOpen = true;
    if (atLeast.isValid())
        for (unsigned denominator : {8u, 4u, 2u})
            if (cinfo.image_width / denominator >= unsigned(std::max(1, atLeast.width()))
                && cinfo.image_height / denominator >= unsigned(std::max(1, atLeast.height()))) {
                cinfo.scale_num = 1;
                cinfo.scale_denom = denominator;
                break;
            }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBX;
    jpeg_start_decompress(&cinfo);
    image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGBX8888);
    if (image.isNull()) {
        jpeg_destroy_decompress(&cinfo);
        if (error)
            *error = QStringLiteral("JPEG: picture too large");
        return QImage();
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    err.pictureOpen = false;
    // CMYK pictures (as Adobe programs write them, inverted): R = C x K / 255 ...
    if (cmyk) {
        for (int y = 0; y < image.height(); ++y) {
            uchar *p = image.scanLine(y);
            for (int x = 0; x < image.width(); ++x, p += 4) {
                const int k = p[3];
                p[0] = uchar(p[0] * k / 255);
                p[1] = uchar(p[1] * k / 255);
                p[2] = uchar(p[2] * k / 255);
                p[3] = 255;
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage ReadPictureFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return QImage();
    }
    const QByteArray data = file.readAll();
    QString why;
    QImage image;
    if (startsWith(data, "\xFF\xD8\xFF", 3)) {
        image = DecodeJpeg(data, &why);
    } else if (IsWmfData(data)) {
        image = RenderWmf(data, &why);
    } else {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        image = reader.read();
        if (image.isNull())
            why = reader.errorString();
    }
    if (image.isNull() && error)
        *error = QStringLiteral("%1: %2").arg(path, why);
    return image;
}

bool ShouldSmoothPicture(int pictureWidth, int controlWidth)
{
    return pictureWidth < 400 && controlWidth < pictureWidth && controlWidth < 80;
}

QImage BoxBlur3x3(const QImage &source)
{
    // Premultiplied, the average of the channels is the average of what
    // shows: a transparent pixel adds no colour to its neighbours.
    const bool alpha = source.hasAlphaChannel();
    const QImage src = source.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    QImage target = src.copy();
    const int w = src.width(), h = src.height();
    for (int y = 1; y <= h - 2; ++y) {
        const QRgb *rows[3] = {reinterpret_cast<const QRgb *>(src.constScanLine(y - 1)),
                               reinterpret_cast<const QRgb *>(src.constScanLine(y)),
                               reinterpret_cast<const QRgb *>(src.constScanLine(y + 1))};
        auto *out = reinterpret_cast<QRgb *>(target.scanLine(y));
        for (int x = 1; x <= w - 2; ++x) {
            int r = 0, g = 0, b = 0, a = 0;
            for (const QRgb *row : rows)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QRgb p = row[x + dx];
                    r += qRed(p), g += qGreen(p), b += qBlue(p), a += qAlpha(p);
                }
            out[x] = alpha ? qRgba(r / 9, g / 9, b / 9, a / 9) : qRgb(r / 9, g / 9, b / 9);
        }
    }
    return target;
}

std::optional<QRect> FitImageRect(QSize picture, QSize panel)
{
    const int pw = picture.width(), ph = picture.height();
    const int W = panel.width(), H = panel.height();
    if (pw <= 0 || ph <= 0)
        return std::nullopt;
    int w = pw, h = ph;
    // Each rule applies when its condition holds; a later one overrides.
    if (ph >= H - 1 && pw >= W - 1) {
        if (H > 0 && double(W) / H > double(pw) / ph) {
            h = H - 2;
            w = pw * h / ph;
        } else {
            w = W - 2;
            h = ph * w / pw;
        }
    }
    if (ph >= H - 1 && pw <= W - 1) {
        h = H - 2;
        w = pw * h / ph;
    }
    if (pw >= W - 1 && ph <= H - 1) {
        w = W - 2;
        h = int(std::nearbyint(double(ph) * w / pw));   // halves to the even integer
    }
    if (ph <= H - 1 && pw <= W - 1) {
        w = pw;
        h = ph;
    }
    w = qMax(0, w);
    h = qMax(0, h);
    return QRect(W / 2 - w / 2, H / 2 - h / 2, w, h);
}
