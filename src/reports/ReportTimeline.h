#pragma once
// The presentation timeline without a window: clip lengths, the numbering
// and placing of the strip's clip panels, the graph's boxes, the lengths
// the timeline shows, which drags its strip and the slide accept, and the
// height its header drag may give it.
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVector>

#include <optional>

class RichTreeModel;
class RichTreeNode;
class TextTable;

// A clip's length in whole seconds: (Fin - Inicio) / FrameRate of its "V"
// row, to the nearest whole number (halves to even); unreadable frames
// count 0 and an unreadable rate 25.
int ClipLengthSeconds(const TextTable &clips, int row);

// The strip's panels as (name, Tag): the number of the next one is the
// highest "NNN" suffix among those whose Tag is -1 or more (an unreadable
// suffix counts 0) + 1.
struct TimelinePanelName {
    QString name;
    int tag = 0;
};
int NextTimelinePanelNumber(const QVector<TimelinePanelName> &panels);
// "001" for 1.
QString TimelinePanelNumberText(int number);
// Where the panel after `before` earlier numbers goes: left before × (W + 10)
// + 2; one row of H + 10 lower for each whole timeline width the left passes.
QPoint TimelinePanelPosition(int before, QSize panel, int templateTop, int timelineWidth);

// The graph: one box per cover, visible section and visible slide.
struct TimelineBox {
    int node = 0;      // position in tree order
    int left = 0, right = 0;
    bool tall = false; // cover or section (the slides' boxes are lower)
};
// `images` are the nodes' image indices in tree order. The count is 1 + the
// visible sections (9) and slides (6) after the first node.
int TimelineBoxCount(const QVector<int> &images);
int TimelineBoxWidth(int timelineWidth, int graphLeft, int count);
// The k-th box ends at k × width and starts one pixel before the previous
// one's end, five pixels later for a cover or a section.
QVector<TimelineBox> TimelineBoxes(const QVector<int> &images, int boxWidth);

// A playlist's length up to `selected`: 3 s for the cover, then for every
// top-level visible section from the second node up to and including the
// selected one 3 s plus, for each outline row under it whose "Oculta" is
// empty, the length of the first "V" row of its file.
int PlaylistLengthSeconds(const RichTreeModel &tree, const TextTable &slides, const TextTable &clips,
                          const RichTreeNode *selected);

// Where a drag comes from, as the timeline and the slide tell them apart.
enum class TimelineDragSource { Other, EventTree, ClipPanel };
// The strip takes only the event tree's drags, and only in a presentation.
bool StripAcceptsDrag(int reportKind, TimelineDragSource source);
// The slide takes, in a presentation, the event tree's drags and the clip
// panels whose current row is not yet on a slide ("Insertada" not "SI").
bool SlideAcceptsDrag(int reportKind, TimelineDragSource source, const QString &insertada);

// The timeline's top while its header is dragged `dy` pixels from
// `storedTop`: taken only when the height it leaves (`areaHeight` - top)
// lies strictly between a quarter and a half of the client height.
std::optional<int> TimelineHeaderTop(int storedTop, int dy, int areaHeight, int clientHeight);
