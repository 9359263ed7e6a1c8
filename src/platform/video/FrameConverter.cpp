#include "FrameConverter.h"

#include "HugePages.h"

#include <algorithm>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

FrameConverter::~FrameConverter()
{
    sws_freeContext(sws_);
}

int PlainPixelFormat(int format, bool *fullRange)
{
    switch (AVPixelFormat(format)) {
    case AV_PIX_FMT_YUVJ420P: *fullRange = true; return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: *fullRange = true; return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: *fullRange = true; return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: *fullRange = true; return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ411P: *fullRange = true; return AV_PIX_FMT_YUV411P;
    default: return format;
    }
}

namespace {

struct ImageMapping {
    uint8_t *Base;
    size_t Length;
};

// An image of the size in memory laid out for huge pages, when it fills one
// at least: its first write, the conversion of a picture, then costs a few
// page faults rather than thousands (a fresh 1080p image made the first
// jump in a player cost several times a later one).
QImage NewImage(int width, int height)
{
    const size_t line = size_t(width) * 4;
    const size_t bytes = line * size_t(height);
    if (bytes < HugePageBytes)
        return QImage(width, height, QImage::Format_RGB32);
    const size_t length = (bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
    uint8_t *base = MapForHugePages(length);
    if (!base)
        return QImage(width, height, QImage::Format_RGB32);
    auto *mapping = new ImageMapping{base, length};
    return QImage(
        base, width, height, qsizetype(line), QImage::Format_RGB32,
        [](void *info) {
            auto *m = static_cast<ImageMapping *>(info);
            UnmapPages(m->Base, m->Length);
            delete m;
        },
        mapping);
}

} // namespace

QImage FrameConverter::Target(int width, int height)
{
    // Handed out, a kept image is shared until let go.
    for (const QImage &kept : kept_)
        if (kept.isDetached() && kept.width() == width && kept.height() == height)
            return kept;
    QImage image = NewImage(width, height);
    if (!image.isNull() && keep_ > 0) {
        if (int(kept_.size()) >= keep_)
            kept_.erase(kept_.begin());
        kept_.push_back(image);
    }
    return image;
}

void FrameConverter::PrepareImages(int width, int height)
{
    // Each taken while the others are held, as if in use; one kept image is
    // left for the picture on screen.
    std::vector<QImage> taken;
    for (int i = 1; i < keep_; ++i) {
        const QImage image = Target(width, height);
        if (image.isNull())
            break;
        taken.push_back(image);
    }
    // Made present in place, as a conversion's writes would (bits() would
    // copy a kept image).
    for (const QImage &image : taken)
        PrefaultPages(const_cast<uchar *>(image.constBits()), size_t(image.sizeInBytes()));
}

QImage FrameConverter::ToImage(const AVFrame *picture, const PictureSettings &settings)
{
    if (!picture || picture->width <= 0 || picture->height <= 0)
        return {};
    if (!sws_ || picture->width != width_ || picture->height != height_ || picture->format != format_) {
        sws_freeContext(sws_);
        bool jpegRange = false;
        const AVPixelFormat source = AVPixelFormat(PlainPixelFormat(picture->format, &jpegRange));
        sws_ = sws_getContext(picture->width, picture->height, source, picture->width,
                              picture->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        width_ = picture->width;
        height_ = picture->height;
        format_ = picture->format;
        fresh_ = true;
    }
    if (!sws_)
        return {};
    if (fresh_ || !(settings == applied_)) {
        int *inverse, *table, srcRange, dstRange, brightness, contrast, saturation;
        if (sws_getColorspaceDetails(sws_, &inverse, &srcRange, &table, &dstRange, &brightness, &contrast,
                                     &saturation) >= 0) {
            bool fullRange = picture->color_range == AVCOL_RANGE_JPEG;
            PlainPixelFormat(picture->format, &fullRange);
            auto clamp = [](int v) { return std::clamp(v, -255, 255); };
            // 16.16 fixed point: brightness moves the level by up to half the
            // range, contrast and saturation scale by 0 to 2.
            brightness = clamp(settings.Brightness) * (1 << 16) / 510;
            contrast = (255 + clamp(settings.Contrast)) * (1 << 16) / 255;
            saturation = (255 + clamp(settings.Saturation)) * (1 << 16) / 255;
            sws_setColorspaceDetails(sws_, inverse, fullRange ? 1 : srcRange, table, 1, brightness, contrast,
                                     saturation);
        }
        applied_ = settings;
        fresh_ = false;
    }
    QImage image = Target(picture->width, picture->height);
    if (image.isNull())
        return {};
    // Written in place: the only other holder of a kept image is kept_
    // (bits() would copy it first).
    uint8_t *dst[4] = {const_cast<uchar *>(image.constBits()), nullptr, nullptr, nullptr};
    int dstStride[4] = {int(image.bytesPerLine()), 0, 0, 0};
    sws_scale(sws_, picture->data, picture->linesize, 0, picture->height, dst, dstStride);
    return image;
}
