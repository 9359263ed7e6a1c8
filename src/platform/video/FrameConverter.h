#pragma once
// Turns a decoded picture into the RGB image that is shown, captured and
// drawn over, applying the player's brightness, contrast and saturation.
#include "DecodedFrame.h"

#include <QImage>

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

private:
    SwsContext *sws_ = nullptr;
    int width_ = 0, height_ = 0, format_ = -1;
    PictureSettings applied_;
    bool fresh_ = true;
};
