/*
 * Turns a QImage into JPEG bytes with libjpeg and stores them through WriteFileInside.
 * WriteJpegFile encodes the whole picture in memory before it touches the path, so a failed
 * encoding leaves the file alone. An error inside libjpeg comes back to EncodeJpeg by a jump,
 * which then returns empty bytes and the reason.
 */
#include "JpegWriter.h"


#include <algorithm>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// Manager must stay the first member: libjpeg hands back a pointer to it alone, and OnJpegError
// casts that to the whole trap.
struct ErrorTrap {
    jpeg_error_mgr Manager;
    jmp_buf Jump;
    char Text[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info)
{
    auto *trap = reinterpret_cast<ErrorTrap *>(info->err);
    (*info->err->format_message)(info, trap->Text);
    longjmp(trap->Jump, 1);
}

} // namespace

QByteArray EncodeJpeg(const QImage &image, int quality, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    if (image.isNull())
        return fail(QStringLiteral("No picture to write"));
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info {};
    ErrorTrap trap {};
    info.err = jpeg_std_error(&trap.Manager);
    trap.Manager.error_exit = OnJpegError;
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(trap.Jump)) {
        jpeg_destroy_compress(&info);
        free(buffer);
        return fail(QString::fromLocal8Bit(trap.Text));
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Rows are fetched one by one because QImage pads each to a multiple of 4 bytes: 5 pixels
        // take 15 bytes, and the next row starts at 16.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    free(buffer);
    return bytes;
}

WriteResult WriteJpegFile(const QImage &image, const QString &path, int quality, QString *error,
                          const QString &folder)
{
    QString why;
    const QByteArray bytes = EncodeJpeg(image, quality, &why);
    WriteResult written = bytes.isEmpty() ? NotWritten(why) : WriteFileInside(path, bytes, folder);
    if (!written && error)
        *error = bytes.isEmpty() ? why : written.error;
    return written;
}
