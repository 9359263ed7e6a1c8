#pragma once
// Turns a decoded picture into the RGB image that is shown, captured and
// drawn over, applying the player's brightness, contrast and saturation.
#include "DecodedFrame.h"

#include <QImage>

#include <vector>

struct SwsContext;

// The JPEG formats are the plain ones at full range: naming them so keeps
// the scaler from warning about every picture. Sets *fullRange for them and
// leaves it alone otherwise.
int PlainPixelFormat(int format, bool *fullRange);

struct PictureSettings {
    // Each from -255 to 255, 0 leaves the picture as decoded.
    int Brightness = 0;
    int Contrast = 0;
    int Saturation = 0;
    bool operator==(const PictureSettings &) const = default;
};

class FrameConverter
{
public:
    FrameConverter() = default;
    ~FrameConverter();
    FrameConverter(const FrameConverter &) = delete;
    FrameConverter &operator=(const FrameConverter &) = delete;

    QImage ToImage(const AVFrame *picture, const PictureSettings &settings);
    // Keeps up to `count` of the images it makes, and writes a picture into
    // one of them that no one else holds any more rather than into a new
    // one: a fresh 1080p image costs some two thousand page faults on its
    // first write, more than the conversion. For a caller that lets its
    // images go (a player showing one after another), not one that draws
    // on them (which would copy a kept one first).
    void KeepImages(int count) { keep_ = count; }
    // Makes the images kept for pictures of this size (but one, for the
    // picture on screen) and writes them once, so that no picture converted
    // later waits for fresh memory: done while idle, where the first
    // conversions after opening cost several times a later one.
    void PrepareImages(int width, int height);

private:
    QImage Target(int width, int height);

    std::vector<QImage> kept_;
    int keep_ = 0;
    SwsContext *sws_ = nullptr;
    int width_ = 0, height_ = 0, format_ = -1;
    PictureSettings applied_;
    bool fresh_ = true;
};
