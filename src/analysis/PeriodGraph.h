#pragma once
#include <QColor>
#include <QImage>

#include <array>

// The bar of the match periods: under the analysis window's video (mode 0),
// as the timeline's background (mode 1) and as the set-up window's
// time-reference bar (mode 3). Window-free: it paints into a picture of the
// bar's size from the values the window hands it.
struct PeriodGraphInput {
    int mode = 3;
    QColor parentColor = Qt::white;  // background: the colour of the picture's panel
    qint64 frameCount = 0;
    qint64 position = 0;             // the player's current frame
    // Start and end frames of periods 1 to 9 at indexes 1 to 18 (2p - 1 the
    // start, 2p the end of period p; 0 or less = not set); index 0 unused.
    std::array<qint64, 19> periods{};
    // Mode 3: the references set so far, each above 0 flagged in green.
    std::array<qint64, 19> marks{};
};

// Paints the bar over the whole picture. Nothing is painted (false) for a
// picture without pixels, a frame count below 1, a negative position, or a
// mode not drawn yet (only mode 3 is).
bool PaintPeriodGraph(QImage &image, const PeriodGraphInput &input);

// The x of a frame on a bar `width` pixels wide: round(frame x width /
// frameCount), halves to even (0 without frames).
int PeriodGraphX(qint64 frame, int width, qint64 frameCount);
