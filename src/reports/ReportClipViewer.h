#pragma once
// The floating clip viewer's arithmetic without a window (the clip-bound
// viewer's progress bar, the free viewer's trackbar) and the general data's
// clip-counter captions.
#include <QString>
#include <QtGlobal>

#include <optional>

// A press at `x` on the clip-bound viewer's progress bar (`barWidth` wide,
// maximum `barMaximum`): p = (x + 3) * 100 div width, the frame in + p *
// maximum div 100. A bar without width stays at the in frame.
qint64 ViewerBarFrame(int x, int barWidth, int barMaximum, qint64 inFrame);

// The free viewer's trackbar: the bar `bar` pixels wide, its thumb `thumb`
// wide, the video `frames` long. A bar no wider than its thumb + 4 or a
// video without frames neither seeks nor moves the thumb (nullopt).
struct ViewerTrack {
    int bar = 0;
    int thumb = 0;
    qint64 frames = 0;
    bool Usable() const { return frames > 0 && bar > thumb + 4; }
};
// The frame for the dragged thumb's left edge.
std::optional<qint64> ViewerThumbFrame(const ViewerTrack &track, int thumbLeft);
// The frame for a click at `x` on the bar.
std::optional<qint64> ViewerTrackClickFrame(const ViewerTrack &track, int x);
// The thumb's left edge for the player's position (never left of 2).
std::optional<int> ViewerThumbLeft(const ViewerTrack &track, qint64 position);
// The time written on the thumb: whole minutes (hours counted in) and
// seconds of `frame` at `rate`, "%.2d:%.2d".
QString ViewerThumbText(qint64 frame, double rate);

// The general data's clip-counter captions for a panel `width` wide and the
// report's kind (1 playlist, else a presentation): short up to 350 pixels.
struct ClipCounterCaptions {
    QString preselected, inserted, estimated, matches;
};
ClipCounterCaptions ClipCounterCaptionsFor(int width, int kind);
