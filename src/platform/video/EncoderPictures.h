#pragma once
// Turns decoded pictures into what an encoder takes: its pixel format at its
// size, the picture in the top-left corner with its right and bottom edges
// repeated into any padding (never stretched), and the overlays drawn by
// ComposeOverlays, the player's own function, so an export looks like its
// preview. Only the parts of the picture the overlays cover go through RGB,
// and a picture that an opaque overlay covers whole is made once for as long
// as the same overlays show. One instance per thread.
#include "DecodedFrame.h"
#include "FrameConverter.h"
#include "OverlayCompositor.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

struct AVBufferPool;
struct SwsContext;

class EncoderPictures
{
public:
    EncoderPictures();
    ~EncoderPictures();
    EncoderPictures(const EncoderPictures &) = delete;
    EncoderPictures &operator=(const EncoderPictures &) = delete;

    void SetTarget(int pixelFormat, int width, int height);
    // Whole pictures are converted by this many threads at once (1 alone).
    void SetThreads(int threads) { threads_ = std::max(1, threads); }
    // `overlays` as PreparedOverlays gives them; null or empty draws none.
    // Null with *error set when the picture cannot be converted.
    FramePtr Make(const AVFrame *source, const OverlaySet *overlays, QString *error);

private:
    struct Drawing;
    struct PartScalers;
    // What `overlays` draw on pictures shaped as `source`, worked out on
    // their first picture and kept while they show.
    Drawing &DrawingFor(const OverlaySet &overlays, const AVFrame *source);
    PartScalers &ScalersFor(const QSize &part);
    FramePtr NewPicture(QString *error);
    bool Convert(const AVFrame *source, AVFrame *out, QString *error);
    // One conversion of the whole picture's top-left w x h through `scaler`,
    // made anew when what it converts changes.
    bool Step(SwsContext *&scaler, std::array<int, 6> &shape, const AVFrame *source, AVFrame *out, int w, int h,
              QString *error);
    bool DrawPart(const AVFrame *source, AVFrame *out, const OverlaySet &overlays, const QRect &part, QString *error);

    int format_ = -1;
    int width_ = 0;
    int height_ = 0;
    // Pictures of the target shape are reused once the encoder lets go of
    // them: a fresh one per picture costs more than converting it.
    AVBufferPool *pool_ = nullptr;
    int poolSize_ = 0;
    int threads_ = 1;
    SwsContext *toTarget_ = nullptr;     // whole source picture into the target format
    std::array<int, 6> toTargetShape_ {};   // what it converts: size, formats, range, threads
    SwsContext *toPacked_ = nullptr;     // 32-bit BGR into 24-bit, on the way to 4:2:0
    std::array<int, 6> toPackedShape_ {};
    FramePtr packed_;                    // the picture between the two
    // The latest few, the most recent last: the overlays of a clip change
    // only a few times, and each part's size keeps its own scalers.
    std::vector<std::unique_ptr<Drawing>> drawings_;
    std::vector<std::unique_ptr<PartScalers>> scalers_;
};

// The set as it is drawn: every slot's picture scaled and its colour key
// removed once, so that drawing it per picture costs only the blending and
// gives the same pixels.
OverlaySet PreparedOverlays(const OverlaySet &set);
// The parts of a frame of this size the set draws on, one for each overlay,
// those that overlap joined (none when it draws nothing).
std::vector<QRect> OverlayParts(const OverlaySet &set, const QSize &frame);
// Repeats the last column and row of the top-left width x height part of
// `frame` into the rest of it.
void RepeatEdges(AVFrame *frame, int width, int height);
