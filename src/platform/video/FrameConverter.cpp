#include "FrameConverter.h"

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

QImage FrameConverter::Target(int width, int height)
{
    // Handed out, a kept image is shared until let go.
    for (const QImage &kept : kept_)
        if (kept.isDetached() && kept.width() == width && kept.height() == height)
            return kept;
    QImage image(width, height, QImage::Format_RGB32);
    if (!image.isNull() && keep_ > 0) {
        if (int(kept_.size()) >= keep_)
            kept_.erase(kept_.begin());
        kept_.push_back(image);
    }
    return image;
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
