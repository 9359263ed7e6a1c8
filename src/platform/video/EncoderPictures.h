#pragma once
// Turns decoded pictures into what an encoder takes: its pixel format at its
// size, the picture in the top-left corner with its right and bottom edges
// repeated into any padding (never stretched), and the overlays drawn by
// ComposeOverlays, the player's own function, so an export looks like its
// preview. Only the part of the picture the overlays cover goes through RGB.
// One instance per thread.
#include "DecodedFrame.h"
#include "FrameConverter.h"
#include "OverlayCompositor.h"

#include <QRect>
#include <QSize>
#include <QString>

struct AVBufferPool;
struct SwsContext;

class EncoderPictures
{
public:
    EncoderPictures() = default;
    ~EncoderPictures();
    EncoderPictures(const EncoderPictures &) = delete;
    EncoderPictures &operator=(const EncoderPictures &) = delete;

    void SetTarget(int pixelFormat, int width, int height);
    // `overlays` as PreparedOverlays gives them; null or empty draws none.
    // Null with *error set when the picture cannot be converted.
    FramePtr Make(const AVFrame *source, const OverlaySet *overlays, QString *error);

private:
    FramePtr NewPicture(QString *error);
    bool Convert(const AVFrame *source, AVFrame *out, QString *error);
    bool DrawOverlays(const AVFrame *source, AVFrame *out, const OverlaySet &overlays, QString *error);

    int format_ = -1;
    int width_ = 0;
    int height_ = 0;
    // Pictures of the target shape are reused once the encoder lets go of
    // them: a fresh one per picture costs more than converting it.
    AVBufferPool *pool_ = nullptr;
    int poolSize_ = 0;
    SwsContext *toTarget_ = nullptr;     // whole source picture into the target format
    SwsContext *fromRgb_ = nullptr;      // composed region back into the target format
    FrameConverter toRgb_;               // region to RGB, as the player converts
};

// The set as it is drawn: every slot's picture scaled and its colour key
// removed once, so that drawing it per picture costs only the blending and
// gives the same pixels.
OverlaySet PreparedOverlays(const OverlaySet &set);
// The part of a frame of this size the set draws on (empty when none).
QRect OverlayBounds(const OverlaySet &set, const QSize &frame);
// Repeats the last column and row of the top-left width x height part of
// `frame` into the rest of it.
void RepeatEdges(AVFrame *frame, int width, int height);
