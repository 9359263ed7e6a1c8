#pragma once
#include <QString>
#include <QVector>

#include <optional>

class TextTable;

// Window-free rules of the set-up window.

// The frame a click at `x` on the preview's seek bar asks for. With the
// thumb `thumbWidth` and the bar `barWidth` pixels wide, the click stands at
// p = (x - thumbWidth div 2 - 2) x 100 / (barWidth - thumbWidth - 4) per cent:
// below 0 frame 1; strictly between 0 and 100 round(frameCount x p / 100),
// halves to even; 100 and above the last frame but one. None at exactly 0,
// for a bar no wider than thumb + 4, or without frames.
std::optional<qint64> SeekFrameForBarClick(int x, int thumbWidth, int barWidth, qint64 frameCount);

// The matches chosen for a new report become the open matches: `open` gets
// one row per entry of `selectedRows` (the data of the selected list's
// nodes, in list order); row i is a copy of the row of `selected` whose
// column 0 equals entry i (searched from row 0 up to the first row with an
// empty column 0), copied only when the analysis file of its column 8
// exists; otherwise row i stays empty. At least one row is kept.
void FillOpenMatchesFromSelection(TextTable &open, const TextTable &selected, const QVector<int> &selectedRows);
