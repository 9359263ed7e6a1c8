// The presentation timeline's arithmetic: clip lengths, the clip panels'
// numbers and places, the graph's boxes, a playlist's length up to the
// selected node, the drags the strip and the slide take, and the heights
// the header drag allows.
#include "platform/RichTree.h"
#include "platform/TextTable.h"
#include "reports/ReportOutline.h"
#include "reports/ReportTimeline.h"

#include <gtest/gtest.h>

namespace {

// Builds a full-width table row from column and text pairs, so a case names just the cells it
// cares about. Pairs may come in any order, and a repeated column keeps its last text.
QStringList Row(std::initializer_list<std::pair<int, const char *>> cells)
{
    // Starts with one empty string for each outline column. A column index must stay below
    // kOutlineColumns, since row[column] does not grow the list.
    QStringList row(kOutlineColumns);
    for (const auto &[column, text] : cells)
        row[column] = QString::fromUtf8(text);
    return row;
}

} // namespace

TEST(ReportTimeline, ClipLengthsRoundToTheNearestSecond)
{
    // The tie cases are 125 / 50 = 2.5, which gives 2, and 175 / 50 = 3.5, which gives 4; 262 / 25
    // = 10.48 simply rounds down. An empty or zero rate counts as 25, and the unreadable start "x"
    // as 0, so those three rows all give 250 / 25 = 10.
    const struct {
        const char *in, *out, *rate;
        int seconds;
    } cases[] = {
        {"0", "250", "25,00000000000", 10}, {"0", "262", "25", 10},  {"100", "100", "25", 0},
        {"0", "125", "50", 2},             {"0", "175", "50", 4},   // halves go to the even neighbour
        {"0", "250", "", 10},              {"0", "250", "0", 10},  {"x", "250", "25", 10}, // defaults
    };
    TextTable clips(kOutlineColumns, 0);
    for (const auto &c : cases) {
        // Row 0 is rewritten on each pass, so every case is measured alone.
        clips.SetRow(0, Row({{ccInicio, c.in}, {ccFin, c.out}, {ccFrameRate, c.rate}}));
        EXPECT_EQ(ClipLengthSeconds(clips, 0), c.seconds) << c.in << " " << c.out << " " << c.rate;
    }
}

TEST(ReportTimeline, NextPanelNumberAndPlace)
{
    // The template (Tag -2) never counts; an unreadable suffix counts 0.
    const QVector<TimelinePanelName> panels = {{"Panel_Clip_000", -2}, {"Panel_Clip_001", 4},
                                               {"Panel_Clip_002", -1}, {"Panel_Clip_005", 9},
                                               {"Panel_Clip_0x9", 3},  {"Panel_Clip_900", -2}};
    // The highest suffix that counts is 005, hence 6. Were the template with 900 counted, the
    // result would be 901.
    const int next = NextTimelinePanelNumber(panels);
    EXPECT_EQ(next, 6);
    EXPECT_EQ(TimelinePanelNumberText(next), QStringLiteral("006"));
    EXPECT_EQ(NextTimelinePanelNumber({}), 1);
    const QSize panel(44, 50);
    // The index is zero-based, so panel 6 sits at index 5. Each step is the panel width plus a gap
    // of 10, 44 + 10 = 54, after a margin of 2.
    EXPECT_EQ(TimelinePanelPosition(next - 1, panel, 2, 700), QPoint(5 * 54 + 2, 2));
    // Past a whole timeline width the top moves one panel height + 10 down per width.
    EXPECT_EQ(TimelinePanelPosition(13, panel, 2, 700), QPoint(13 * 54 + 2, 2 + 60));
    // 26 * 54 = 1404 is past two widths of 700, so the top drops twice by 50 + 10. The left edge
    // keeps growing and does not wrap.
    EXPECT_EQ(TimelinePanelPosition(26, panel, 2, 700), QPoint(26 * 54 + 2, 2 + 120));
}

TEST(ReportTimeline, GraphBoxesForCoverSectionsAndSlides)
{
    // Cover, two sections of three slides each; hidden ones and clips draw nothing.
    const QVector<int> images = {0, 9, 6, 22, 6, 6, 9, 6, 5, 6, 6, 10, 5};
    // Images 0, 9 and 6 get a box here; 22, 5 and 10 get none, which leaves out nodes 3, 8, 11 and
    // 12 of the 13.
    const int count = TimelineBoxCount(images);
    EXPECT_EQ(count, 9);
    const int width = TimelineBoxWidth(700, 10, count);
    EXPECT_EQ(width, 68);
    const QVector<TimelineBox> boxes = TimelineBoxes(images, width);
    ASSERT_EQ(boxes.size(), 9);
    // Box i fills the slot from 68 * i to 68 * (i + 1). Tall boxes start 4 inside their slot and
    // low ones 1 before it: slot 5 gives 344 to 408, slot 6 gives 407 to 476. Skipped nodes use up
    // no slot, so node 4 follows node 2 directly.
    const struct {
        int node, left, right;
        bool tall;
    } expected[] = {
        {0, 4, 68, true},   {1, 72, 136, true}, {2, 135, 204, false}, {4, 203, 272, false}, {5, 271, 340, false},
        {6, 344, 408, true}, {7, 407, 476, false}, {9, 475, 544, false}, {10, 543, 612, false},
    };
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(boxes[i].node, expected[i].node) << i;
        EXPECT_EQ(boxes[i].left, expected[i].left) << i;
        EXPECT_EQ(boxes[i].right, expected[i].right) << i;
        EXPECT_EQ(boxes[i].tall, expected[i].tall) << i;
    }
}

TEST(ReportTimeline, PlaylistLengthUpToTheSelectedSection)
{
    // Cover; section A with clips of 10 s (no frame rate: 25) and 20 s
    // (hidden); section B without clips.
    TextTable slides(kOutlineColumns, 0), clips(kOutlineColumns, 0);
    auto slide = [&](const char *ref, const char *level, const char *parent, const char *text, const char *image,
                     const char *file, const char *hidden) {
        // Writing at RowCount() appends, so the calls below set the row order.
        slides.SetRow(slides.RowCount(), Row({{dcRef, ref}, {dcLevel, level}, {dcParent, parent}, {dcTexto, text},
                                              {dcImageIndex, image}, {dcSelectedIndex, image}, {dcOculta, hidden},
                                              {dcFile, file}}));
    };
    slide("0", "0", "", "PORTADA", "0", "D0001.dps", "");
    slide("1", "0", "", "A", "9", "D0002.dps", "");
    slide("2", "1", "1", "a1", "22", "D0003.dps", "");
    slide("3", "1", "1", "a2", "21", "D0004.dps", "S");
    slide("4", "0", "", "B", "9", "D0005.dps", "");
    auto item = [&](const char *file, const char *kind, const char *in, const char *out, const char *rate) {
        clips.SetRow(clips.RowCount(), Row({{ccDiapo, file}, {ccTipoObjeto, kind}, {ccInicio, in}, {ccFin, out},
                                            {ccFrameRate, rate}}));
    };
    // Equal in and out points give this row no length of its own.
    item("D0003.dps", "DP", "100", "100", "");
    item("D0003.dps", "V", "100", "350", "");
    item("D0004.dps", "DP", "0", "0", "25");
    item("D0004.dps", "V", "0", "500", "25");
    RichTreeModel tree;
    FillOutlineTree(tree, slides, 1);
    // Returns the first node with that text, or null if there is none, so the texts used here must
    // be unique.
    auto named = [&](const char *text) {
        for (RichTreeNode *n : tree.Nodes())
            if (n->Text() == QLatin1String(text))
                return n;
        return static_cast<RichTreeNode *>(nullptr);
    };
    EXPECT_EQ(PlaylistLengthSeconds(tree, slides, clips, named("PORTADA")), 3);
    // 13 more than the cover: 10 for the visible clip, (350 - 100) / 25, and 3 besides. The hidden
    // slide's 500 / 25 = 20 s stay out.
    EXPECT_EQ(PlaylistLengthSeconds(tree, slides, clips, named("A")), 16);
    EXPECT_EQ(PlaylistLengthSeconds(tree, slides, clips, named("a1")), 16);
    // A section without clips still adds 3 to the 16 before it.
    EXPECT_EQ(PlaylistLengthSeconds(tree, slides, clips, named("B")), 19);
}

TEST(ReportTimeline, DragsTheStripAndTheSlideAccept)
{
    using S = TimelineDragSource;
    // The insertada text matters to the slide alone: "SI" makes it refuse a clip panel that it
    // takes with "" or "NO". Kind 1 is refused by both targets.
    const struct {
        int kind;
        S source;
        const char *insertada;
        bool strip, slide;
    } cases[] = {
        {2, S::EventTree, "", true, true},     {2, S::ClipPanel, "", false, true},
        {2, S::ClipPanel, "NO", false, true},  {2, S::ClipPanel, "SI", false, false},
        {2, S::Other, "", false, false},       {1, S::EventTree, "", false, false},
        {1, S::ClipPanel, "", false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(StripAcceptsDrag(c.kind, c.source), c.strip) << c.kind << " " << int(c.source) << c.insertada;
        EXPECT_EQ(SlideAcceptsDrag(c.kind, c.source, QString::fromLatin1(c.insertada)), c.slide)
            << c.kind << " " << int(c.source) << c.insertada;
    }
}

TEST(ReportTimeline, HeaderDragKeepsTheHeightBetweenAQuarterAndAHalf)
{
    // Client 800 high, the area 760: the timeline starts 200 high at 560.
    EXPECT_EQ(TimelineHeaderTop(560, -100, 760, 800), std::optional<int>(460));
    // The new height is 760 - (560 - 199) = 399, the last one below the limit of 400.
    EXPECT_EQ(TimelineHeaderTop(560, -199, 760, 800), std::optional<int>(361));
    EXPECT_EQ(TimelineHeaderTop(560, -200, 760, 800), std::nullopt) << "half the client height";
    // Both limits are themselves refused: an unmoved header leaves exactly 200, a quarter of 800,
    // and so gives no new top.
    EXPECT_EQ(TimelineHeaderTop(560, 0, 760, 800), std::nullopt) << "a quarter of it";
    EXPECT_EQ(TimelineHeaderTop(560, -1, 760, 800), std::optional<int>(559));
}
