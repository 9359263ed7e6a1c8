/*
 * Places a clip's key images among the report's rows, on the thumbnail strip and over the clip
 * graph, finds the next one a playing clip reaches, and builds the slide of a new one.
 * KeyImageInsertAfter and NextKeyImage depend on each other's order: the first puts a capture
 * behind the earlier frames of its clip, and the second takes the first later frame it meets going
 * down. The strip functions are plain arithmetic on positions the caller holds. Only
 * MakeKeyImageSlide changes an object passed to it.
 */
#include "reports/ReportKeyImages.h"

#include "canvas/DiagramGraph.h"
#include "canvas/GraphNode.h"
#include "formats/ColorNames.h"
#include "formats/Formats.h"
#include "platform/TextTable.h"
#include "reports/ReportClips.h"
#include "reports/ReportOutline.h"
#include "reports/SlideFiles.h"

#include <QRegularExpression>

#include <algorithm>

NextKeyImageHit NextKeyImage(const TextTable &rows, int clipRow, qint64 frame)
{
    NextKeyImageHit hit;
    if (clipRow < 0 || clipRow >= rows.RowCount())
        return hit;
    // The clip starts again: with "Inicio" 100 and "Fin" 200, frame 200 searches from 101, and as
    // the test below is strict, the earliest image found is at 102.
    if (frame >= ClipCellFrame(rows.Cell(ccFin, clipRow), 1))
        frame = ClipCellFrame(rows.Cell(ccInicio, clipRow), 1) + 1;
    const QString clip = rows.Cell(ccDiapo, clipRow);
    // The first row of another clip ends the walk, so a clip's key images must stand directly
    // below it. An empty slide name would match rows with an empty reference, hence the last test.
    for (int r = clipRow + 1; r < rows.RowCount() && rows.Cell(ccRefHGDiapos, r) == clip && !clip.isEmpty(); ++r) {
        if (rows.Cell(ccTipoObjeto, r) != QLatin1String("F"))
            continue;
        // An unreadable "Inicio" gives -1 and is passed over for any frame of 0 or more.
        const qint64 at = ClipCellFrame(rows.Cell(ccInicio, r), -1);
        if (at > frame) {
            hit.row = r;
            hit.frame = at;
            return hit;
        }
    }
    return hit;
}

int KeyImageInsertAfter(const TextTable &rows, const QString &clipSlide, qint64 frame)
{
    if (clipSlide.isEmpty())
        return -1;
    int clipRow = -1, after = -1;
    for (int r = 0; r < rows.RowCount(); ++r) {
        const bool own = rows.Cell(ccDiapo, r) == clipSlide || rows.Cell(ccRefHGDiapos, r) == clipSlide;
        if (!own)
            continue;
        if (rows.Cell(ccTipoObjeto, r) == QLatin1String("V") && clipRow < 0)
            clipRow = r;
        // Strictly below, so a capture at the frame of an existing image goes in before it. With
        // images at 50 and 80, a capture at 60 follows the row of 50.
        if (ClipCellFrame(rows.Cell(ccInicio, r), 0) < frame)
            after = r;
    }
    if (clipRow < 0)
        return -1;
    // Rows of the clip standing above its "V" row cannot pull the insertion up there.
    return std::max(after, clipRow);
}

std::vector<int> KeyImageStripLefts(int coverWidth, const std::vector<qint64> &frames, const std::vector<int> &widths,
                                    int gap)
{
    std::vector<size_t> order(frames.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Indexes are sorted, not the frames, so each left can be stored at the place of its own
    // image.
    std::stable_sort(order.begin(), order.end(), [&frames](size_t a, size_t b) { return frames[a] < frames[b]; });
    std::vector<int> lefts(frames.size() + 1);
    lefts[0] = 5;
    int right = 5 + coverWidth;
    for (size_t i : order) {
        // Entry i + 1 belongs to frames[i]. A cover of 100, frames 50 and 20, widths 30 and 40 and
        // gap 10 give 5, 165, 115.
        lefts[i + 1] = right + gap;
        right = lefts[i + 1] + (i < widths.size() ? widths[i] : 0);
    }
    return lefts;
}

int KeyImageStripRest(int stripWidth, int windowWidth, int coverWidth)
{
    return stripWidth > windowWidth ? 0 : coverWidth / 2;
}

int ScrollKeyImageStripStep(int left, int stripWidth, int windowWidth, int step, int direction)
{
    if (stripWidth <= windowWidth)
        return 0;
    if (direction == 1)
        return std::min(0, left + step);
    // A strip of 500 in a window of 300 at -180, moved by 50, stops at -200 instead of -230.
    if (direction == 2 && left + stripWidth > windowWidth)
        return std::max(windowWidth - stripWidth, left - step);
    return left;
}

bool KeyImageStripCanMoveRight(int left, int stripWidth, int windowWidth)
{
    return stripWidth > windowWidth && left < 0;
}

bool KeyImageStripCanMoveLeft(int left, int stripWidth, int windowWidth)
{
    return stripWidth > windowWidth && left + stripWidth > windowWidth;
}

int KeyImageMarkX(const QString &inicio, qint64 inFrame, int scale, const QString &rate, int origin)
{
    const qint64 at = ClipCellFrame(inicio, 25);
    // Rounded once, before the origin is added: 50 frames past the in frame at scale 10 and rate
    // 25 give 20.
    return int(RoundHalfEven(double(at - inFrame) * scale / ClipFrameRate(rate))) + origin;
}

bool IsDeletableKeyImageSlide(const QString &name)
{
    // The whole name must match, letter case included, so a name with a folder in front is
    // refused.
    static const QRegularExpression kName(QStringLiteral("^D[0-9]{4}\\.dps$"));
    return kName.match(name).hasMatch() && name != QLatin1String("D0001.dps");
}

void MakeKeyImageSlide(TDiagramGraph &graph, QSize page, QSize video)
{
    constexpr TColor kRedBgr = 0x0000FF; // colours are stored blue-green-red
    graph.Clear();
    // A page without a size still gets a rectangle of one pixel.
    const int W = std::max(1, page.width()), H = std::max(1, page.height());
    const TGraphNodeOptions shown{TGraphNodeOption::gnoShowBackground};
    TGraphNode *back = graph.InsertNode({0, 0, W, H}, &TRectangularNode::StaticClass());
    back->SetTag(SlideObjectTag::Background);
    back->SetBrush({clBlack, TBrushStyle::bsSolid});
    back->SetPen({kRedBgr, TPenMode::pmCopy, TPenStyle::psSolid, 1});
    back->SetNodeOptions(shown);
    back->SendToBack();
    // A 640 x 480 video on a page 600 high is 800 wide; on a page 1000 wide its left is 100.
    // Without a known video size the placeholder fills the page.
    const int width = video.width() > 0 && video.height() > 0
                          ? int(RoundHalfEven(double(video.width()) * H / video.height()))
                          : W;
    const int left = (W - width) / 2;
    TGraphNode *frame = graph.InsertNode({left, 0, left + width, H}, &TRectangularNode::StaticClass());
    frame->SetTag(SlideObjectTag::VideoPlaceholder);
    frame->SetBrush({clBlack, TBrushStyle::bsSolid});
    frame->SetPen({clBlack, TPenMode::pmCopy, TPenStyle::psClear, 1});
    frame->SetNodeOptions(shown);
    frame->BringToFront();
}
