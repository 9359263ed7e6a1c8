#pragma once
#include <QColor>
#include <QImage>
#include <QString>

#include <array>
#include <optional>
#include <vector>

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
    // Mode 1: whether the match sheet is shown (its icons drawn, the periods
    // filled light grey), the height of the timeline's panel (0: the
    // picture's) and the sheet's entries of the match in sheet order.
    bool sheetShown = false;
    int panelHeight = 0;
    struct SheetIcon {
        qint64 frame = 0;
        QImage picture;
        int team = 0;   // 1 team A (above the line), 2 team B (below), else not drawn
    };
    std::vector<SheetIcon> sheetIcons;
};

// Paints the bar over the whole picture: mode 0 the bar under the video
// (periods grey, the played part lime), 1 the timeline's background (with
// the match sheet's icons stacked away from the line), 3 the set-up bar.
// Nothing is painted (false) for a picture without pixels, a frame count
// below 1, a negative position or another mode.
bool PaintPeriodGraph(QImage &image, const PeriodGraphInput &input);

// The x of a frame on a bar `width` pixels wide: round(frame x width /
// frameCount), halves to even (0 without frames).
int PeriodGraphX(qint64 frame, int width, qint64 frameCount);

// The frame a click at `x` on a bar `width` wide seeks to: frame 1 left of
// the bar, the last frame but one at or past its right end, -1 (no seek)
// exactly at 0 or without frames, else round(count x p / 100) with p the
// click's percentage.
qint64 PeriodBarClickFrame(int x, int width, qint64 frameCount);

// The percentage of the match the timeline's position line stands at: mode 1
// the player's position (position x 100 / frame count), mode 2 the seek
// marker under the video (100 when its right edge lies past the strip, else
// its left x 100 / (strip width - marker width)), any other mode 100. None
// without frames, or in mode 2 for a strip of no width.
std::optional<double> TimelineMarkerPercent(int mode, qint64 position, qint64 frameCount, int markerLeft,
                                            int markerWidth, int stripWidth);

// The position line's left on the drawing panel: the percentage of the
// picture's width (rounded, halves to even) from the picture's left, at
// most the panel's width - 3.
int TimelineMarkerLeft(double percent, int imageWidth, int imageLeft, int panelWidth);

// The file a saved timeline picture goes to: the chosen name with ".jpg"
// appended unless it ends exactly (case included) in ".jpg".
QString TimelinePictureName(const QString &chosen);
