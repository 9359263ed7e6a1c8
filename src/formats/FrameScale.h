#pragma once
// A time scale laying a video's frames along a bar: whole pixels per second
// and the frame at the bar's left edge. The clip editor's trim bar, the
// analysis window's event bar and the report clips' graph all draw on one;
// each fits it to its clip by its own rule and guards its own frame rate
// (the functions here expect a rate above 0).
#include <QtGlobal>

struct FrameScale {
    int pixelsPerSecond = 25;   // taken as 1 when below 1
    qint64 firstFrame = 0;
};

// The x of a frame on the scale, and the frame under an x.
int FrameScaleX(const FrameScale &s, qint64 frame, double fps);
qint64 FrameScaleFrameAt(const FrameScale &s, int x, double fps);
// The frames a move of dx pixels stands for, and the pixels a number of
// frames takes, at `pixelsPerSecond` (taken as 1 when below 1).
qint64 FrameScaleFrames(int pixelsPerSecond, int dx, double fps);
int FrameScalePixels(int pixelsPerSecond, qint64 frames, double fps);

// Fitting: the pixels per second that lay `seconds` over `span` pixels,
// never below 1, and the first frame that puts `in` `lead` pixels from the
// left edge.
int FitPixelsPerSecond(double span, double seconds);
qint64 FirstFrameBefore(qint64 in, double lead, int pixelsPerSecond, double fps);

// One zoom step: in adds a pixel per second while below `limit`, out takes
// one away while above 3; the frame under `centreX` stays there. False (and
// the scale unchanged) when the step is refused.
bool StepFrameScaleZoom(FrameScale &s, double fps, int centreX, int limit, bool zoomIn);
