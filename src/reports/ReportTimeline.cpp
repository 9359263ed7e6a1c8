/*
 * Works out the numbers behind a report's timeline: clip lengths, panel numbers and places, graph
 * boxes, play time up to a node, and which drags are accepted. PlaylistLengthSeconds joins the
 * outline tree to the slide grid, then reaches the clip grid through FirstClipLength and
 * ClipLengthSeconds. TimelineBoxes takes a box width such as TimelineBoxWidth derives from a
 * count. Nothing is kept between calls.
 */
#include "reports/ReportTimeline.h"

#include "formats/Formats.h"
#include "platform/RichTree.h"
#include "platform/TextTable.h"
#include "reports/ReportClips.h"
#include "reports/ReportOutline.h"

#include <algorithm>

int ClipLengthSeconds(const TextTable &clips, int row)
{
    const qint64 in = ClipCellFrame(clips.Cell(ccInicio, row));
    const qint64 out = ClipCellFrame(clips.Cell(ccFin, row));
    return int(RoundHalfEven(double(out - in) / ClipFrameRate(clips.Cell(ccFrameRate, row))));
}

int NextTimelinePanelNumber(const QVector<TimelinePanelName> &panels)
{
    int highest = 0;
    for (const TimelinePanelName &p : panels) {
        if (p.tag < -1)
            continue;
        bool ok = false;
        // A name whose last three characters are no number counts as 0, so without any numbered
        // panel the next number is 1.
        const int n = p.name.right(3).toInt(&ok);
        highest = std::max(highest, ok ? n : 0);
    }
    return highest + 1;
}

QString TimelinePanelNumberText(int number)
{
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

QPoint TimelinePanelPosition(int before, QSize panel, int templateTop, int timelineWidth)
{
    const int left = before * (panel.width() + 10) + 2;
    // A timeline without width keeps every panel in the first row instead of dividing by zero.
    const int rows = timelineWidth > 0 ? left / timelineWidth : 0;
    return {left, templateTop + rows * (panel.height() + 10)};
}

int TimelineBoxCount(const QVector<int> &images)
{
    // The first node counts whatever its image, and the min keeps the start iterator valid for an
    // empty list, which also gives 1.
    return 1 + int(std::count_if(images.begin() + std::min<qsizetype>(1, images.size()), images.end(),
                                 [](int image) { return image == 9 || image == 6; }));
}

int TimelineBoxWidth(int timelineWidth, int graphLeft, int count)
{
    return (timelineWidth - 2 * graphLeft) / (count + 1);
}

QVector<TimelineBox> TimelineBoxes(const QVector<int> &images, int boxWidth)
{
    QVector<TimelineBox> boxes;
    int previousEnd = 0;
    for (int i = 0; i < images.size(); ++i) {
        const int image = images[i];
        const bool tall = image == 0 || image == 9;
        if (!tall && image != 6)
            continue;
        TimelineBox box;
        box.node = i;
        box.tall = tall;
        // Right edges are multiples of the width by box, not by node, so skipped nodes take no
        // room. Images 0, 6, 9 at width 100 give 4-100, 99-200 and 204-300.
        box.left = previousEnd - 1 + (tall ? 5 : 0);
        box.right = int(boxes.size() + 1) * boxWidth;
        previousEnd = box.right;
        boxes.append(box);
    }
    return boxes;
}

namespace {

int FirstClipLength(const TextTable &clips, const QString &file)
{
    for (int r = 0; r < clips.RowCount(); ++r)
        if (clips.Cell(ccDiapo, r) == file && clips.Cell(ccTipoObjeto, r) == QLatin1String("V"))
            return ClipLengthSeconds(clips, r);
    return 0;
}

} // namespace

int PlaylistLengthSeconds(const RichTreeModel &tree, const TextTable &slides, const TextTable &clips,
                          const RichTreeNode *selected)
{
    // These 3 seconds stand for the first node, which the loop skips; selecting that node gives
    // just 3.
    int total = 3;
    const QVector<RichTreeNode *> nodes = tree.Nodes();
    for (int i = 1; i < nodes.size() && nodes[0] != selected; ++i) {
        const RichTreeNode *n = nodes[i];
        if (n->Level() == 0 && n->ImageIndex() == 9) {
            total += 3;
            const QString ref = slides.Cell(dcRef, int(n->Data()));
            // An empty reference would otherwise match every row with an empty parent.
            for (int r = 0; r < slides.RowCount() && !ref.isEmpty(); ++r)
                if (slides.Cell(dcParent, r) == ref && slides.Cell(dcOculta, r).isEmpty())
                    total += FirstClipLength(clips, slides.Cell(dcFile, r));
        }
        // Checked after adding, so a selected section's own time is included; with no selection
        // the whole tree is summed.
        if (n == selected)
            break;
    }
    return total;
}

bool StripAcceptsDrag(int reportKind, TimelineDragSource source)
{
    return reportKind == 2 && source == TimelineDragSource::EventTree;
}

bool SlideAcceptsDrag(int reportKind, TimelineDragSource source, const QString &insertada)
{
    if (reportKind != 2)
        return false;
    return source == TimelineDragSource::EventTree
           || (source == TimelineDragSource::ClipPanel && insertada != QLatin1String("SI"));
}

std::optional<int> TimelineHeaderTop(int storedTop, int dy, int areaHeight, int clientHeight)
{
    const int top = storedTop + dy;
    const int height = areaHeight - top;
    // Both bounds are exclusive: with a client height of 800, only heights from 201 to 399 are
    // accepted.
    if (height * 4 > clientHeight && height * 2 < clientHeight)
        return top;
    return std::nullopt;
}
