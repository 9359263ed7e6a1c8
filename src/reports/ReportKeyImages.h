#pragma once
// A clip's key images without a window: where a capture goes among the
// report's rows, the thumbnail strip's order and scrolling, the marks over
// the clip graph, and the next one the show stops on.
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <vector>

class TDiagramGraph;
class TextTable;

// The key image ("F" row) the playing clip reaches next: walking the rows
// below the clip's row `clipRow` of the presentation rows while they belong
// to the clip (their "Ref_HGDiapos" is the clip's "Diapo"), the first whose
// "Inicio" lies after `frame`. A frame at or past the clip's "Fin" searches
// from the clip's "Inicio" + 1 (the clip starts again). Row and frame are 0
// when there is none.
struct NextKeyImageHit {
    int row = 0;
    qint64 frame = 0;
};
NextKeyImageHit NextKeyImage(const TextTable &rows, int clipRow, qint64 frame);

// The row a key image captured at `frame` follows among the rows of the
// clip whose cover slide is `clipSlide` (rows whose "Diapo" or
// "Ref_HGDiapos" is that slide): the last of them, in grid order, whose
// "Inicio" is below the frame; when none is, the clip's "V" row (a key image
// never leaves its clip's rows). -1 when the clip has no "V" row.
int KeyImageInsertAfter(const TextTable &rows, const QString &clipSlide, qint64 frame);

// The thumbnails' left edges on the strip: the cover at 5, then the key
// images by frame (equal frames side by side, in the order given), each
// `gap` pixels right of the one before. `frames` and `widths` pair up; the
// result holds the cover's left first.
std::vector<int> KeyImageStripLefts(int coverWidth, const std::vector<qint64> &frames, const std::vector<int> &widths,
                                    int gap = 10);
// Where the strip rests: at 0 when it is wider than its window, else at
// half the cover's width.
int KeyImageStripRest(int stripWidth, int windowWidth, int coverWidth);

// Scrolling the strip by `step` pixels: direction 1 moves it right (never
// past 0), 2 moves it left (never past aligning both right edges); a strip
// no wider than its window goes to 0.
int ScrollKeyImageStripStep(int left, int stripWidth, int windowWidth, int step, int direction);
bool KeyImageStripCanMoveRight(int left, int stripWidth, int windowWidth);
bool KeyImageStripCanMoveLeft(int left, int stripWidth, int windowWidth);

// The x of a key image's (or the cover's) mark: (Inicio - the clip's in
// frame) x scale / rate, to the nearest pixel, + `origin` (the position
// strip's left on the mark strip, less 1). Inicio and rate read as
// numbers, 25 when unreadable.
int KeyImageMarkX(const QString &inicio, qint64 inFrame, int scale, const QString &rate, int origin);

// Whether a key image's slide named in a report row may be deleted: only
// "D" + four digits + ".dps", never the cover "D0001.dps".
bool IsDeletableKeyImageSlide(const QString &name);

// A key image's slide on `graph` (cleared first): the black page of the
// cover's size `page` with a red one-pixel border (Tag 10001, at the back)
// and the video placeholder (Tag 10004, in front) over the page's full
// height, centred, as wide as the video's proportions give.
void MakeKeyImageSlide(TDiagramGraph &graph, QSize page, QSize video);
