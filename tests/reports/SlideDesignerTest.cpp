// The slide designer's rules without a window: what the delete command may
// delete, the copy-format tool, the position section's extent, the marker
// colours and the JPEG export.
#include "reports/SlideDesigner.h"

#include "TestSupport.h"
#include "canvas/DiagramGraph.h"
#include "pictures/Pictures.h"
#include "reports/SlideFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace Tag = SlideObjectTag;

// Nodes come out selected unless told otherwise, since the delete and extent rules read
// SelectedObjects(). The format test passes false because it hands its nodes over directly.
TGraphNode *Node(TDiagramGraph &g, GraphRect r, int tag, bool selected = true)
{
    TGraphNode *n = g.InsertNode(r);
    n->SetTag(tag);
    n->SetSelected(selected);
    return n;
}

} // namespace

TEST(SlideDesigner, DeleteVerdictOfASelection)
{
    // One background or clip marker among other objects turns the whole verdict to Nothing, so {0,
    // 0, ClipMarker} deletes neither shape. A marker alone has a verdict of its own.
    const struct {
        QVector<int> tags;
        SlideDeleteVerdict verdict;
    } cases[] = {
        {{}, SlideDeleteVerdict::Nothing},
        {{Tag::Background}, SlideDeleteVerdict::Nothing},
        {{0, 1, Tag::Background}, SlideDeleteVerdict::Nothing},
        {{0, 0, Tag::ClipMarker}, SlideDeleteVerdict::Nothing},
        {{Tag::HomeTeamName}, SlideDeleteVerdict::ConfirmAutocomplete},
        {{149}, SlideDeleteVerdict::ConfirmAutocomplete},
        {{Tag::ClipMarker}, SlideDeleteVerdict::ClipMarker},
        {{Tag::TextBox}, SlideDeleteVerdict::DeleteAll},
        {{Tag::HomeTeamName, 0}, SlideDeleteVerdict::DeleteAll}, // the question is only for a lone object
        {{0, 201}, SlideDeleteVerdict::DeleteAll},
    };
    for (const auto &c : cases) {
        // A fresh graph for each case keeps earlier nodes out of the selection. The nodes may
        // share one rectangle because the cases differ by tag alone.
        TDiagramGraph g;
        for (int tag : c.tags)
            Node(g, {0, 0, 10, 10}, tag);
        EXPECT_EQ(DeleteVerdictFor(g.SelectedObjects()), c.verdict) << c.tags.size();
    }
}

TEST(SlideDesigner, CopiedFormatGoesFromATextBoxToARectangle)
{
    TDiagramGraph g;
    TGraphNode *text = Node(g, {0, 0, 200, 100}, Tag::TextBox, false);
    // The clear style differs from the solid one expected on the rectangle afterwards, so the
    // checks can tell a copied colour from a copied style.
    text->SetBrush({0x00FF00, TBrushStyle::bsClear});
    text->SetBackground(TGraphPicture(TGraphPicture::Kind::Bitmap, QByteArray("BM123")));
    text->SetAlignment(TAlignment::taLeftJustify);
    text->SetLayout(TTextLayout::tlTop);
    text->SetPen({0x0000FF, TPenMode::pmCopy, TPenStyle::psDash, 1});
    TGraphFont font;
    font.Name = QStringLiteral("Verdana");
    font.Height = -24;
    font.Color = 0x123456;
    font.Style = TFontStyles{TFontStyle::fsItalic};
    text->SetFont(font);
    TGraphNode *rect = Node(g, {300, 300, 400, 350}, 0, false);
    // Layout and node options are set unlike the text box's, to show that applying a format leaves
    // both as they were on the target.
    rect->SetLayout(TTextLayout::tlBottom);
    rect->SetNodeOptions({TGraphNodeOption::gnoMovable});

    CopiedFormat format;
    CaptureCopiedFormat(text, format);
    ApplyCopiedFormat(rect, format);
    EXPECT_EQ(rect->Brush().Color, TColor(0x00FF00));
    EXPECT_EQ(rect->Brush().Style, TBrushStyle::bsSolid); // its own brush style stays
    EXPECT_EQ(rect->Background(), text->Background());
    EXPECT_EQ(rect->Alignment(), TAlignment::taLeftJustify);
    EXPECT_EQ(rect->Layout(), TTextLayout::tlBottom);
    EXPECT_EQ(rect->NodeOptions(), TGraphNodeOptions{TGraphNodeOption::gnoMovable});
    EXPECT_EQ(rect->Pen().Color, TColor(0x0000FF));
    EXPECT_EQ(rect->Pen().Style, TPenStyle::psDash);
    EXPECT_EQ(rect->Font(), font);

    // A line carries its ends and a white fill; a node it is applied to keeps the line's alignment untouched.
    TGraphLink *line = g.InsertLink(QVector<QPoint>{{0, 0}, {50, 50}});
    line->SetEndStyle(TLinkBeginEndStyle::lsArrowSimple);
    // The same format object is captured into again without a reset. The line overwrites what it
    // has and leaves the alignment string from the text box, which the last check relies on.
    CaptureCopiedFormat(line, format);
    TGraphLink *other = g.InsertLink(QVector<QPoint>{{10, 0}, {60, 50}});
    ApplyCopiedFormat(other, format);
    EXPECT_EQ(other->EndStyle(), TLinkBeginEndStyle::lsArrowSimple);
    EXPECT_EQ(other->BeginStyle(), TLinkBeginEndStyle::lsNone);
    EXPECT_EQ(format.alignment, QStringLiteral("taLeftJustify")); // kept from the node capture
}

TEST(SlideDesigner, SelectionExtentOfTheSelectedNodes)
{
    TDiagramGraph g;
    Node(g, {10, 20, 60, 60}, 0);
    Node(g, {100, 5, 130, 35}, 0);
    // The extent is the union of both rectangles: left min(10, 100) = 10, top min(20, 5) = 5,
    // right 130, bottom 60. That makes it 120 wide and 55 high, with x and y coming from different
    // nodes.
    SelectionExtent e = ReadSelectionExtent(g.SelectedObjects());
    EXPECT_EQ(e.x, 10);
    EXPECT_EQ(e.y, 5);
    EXPECT_EQ(e.bottom - e.y, 55);
    EXPECT_EQ(e.right - e.x, 120);
    EXPECT_TRUE(e.lockInFront);

    // A locked node alone brings the unlock button to the front; a line gives no extent.
    TDiagramGraph locked;
    // SetNodeOptions replaces the whole set, so leaving out gnoMovable is what locks the node.
    Node(locked, {0, 0, 10, 10}, 0)->SetNodeOptions({TGraphNodeOption::gnoShowBackground});
    EXPECT_FALSE(ReadSelectionExtent(locked.SelectedObjects()).lockInFront);
    TDiagramGraph lines;
    lines.InsertLink(QVector<QPoint>{{0, 0}, {5, 5}})->SetSelected(true);
    // An x of -1 stands for "no extent", here with a selection that is not empty but holds no
    // node.
    EXPECT_EQ(ReadSelectionExtent(lines.SelectedObjects()).x, -1);
}

TEST(SlideDesigner, MarkerColoursByTag)
{
    // TColor keeps red in the low byte, so 0x0000FF is red, 0x00FF00 green and 0xFF0000 blue. Tag
    // 10001 shows that a large tag falls back to black.
    const struct {
        int tag;
        TColor colour;
    } cases[] = {{0, clBlack}, {1, clBlack}, {50, 0x0000FF}, {100, 0x0000FF}, {201, 0x00FF00},
                 {250, 0x00FF00}, {987, 0xFF0000}, {999, 0xFF0000}, {10001, clBlack}};
    for (const auto &c : cases)
        EXPECT_EQ(MarkerColorForTag(c.tag), c.colour) << c.tag;
}

TEST(SlideDesigner, ExportedFilesTakeTheChosenFiltersExtension)
{
    // A picture extension is replaced when it doesn't fit the filter, and kept as typed when it
    // does, as with "JPG" and "jpeg". Any other ending counts as part of the name: "v1.2" with
    // filter 3 becomes "v1.2.wmf".
    const struct {
        const char *chosen;
        int filter;
        const char *written;
    } kCases[] = {
        {"/r/sin", 1, "/r/sin.bmp"},          {"/r/sin.bmp", 3, "/r/sin.wmf"}, // the dialog's default "bmp" on a bare name
        {"/r/sin.bmp", 2, "/r/sin.jpg"},      {"/r/foto.JPG", 2, "/r/foto.JPG"},
        {"/r/foto.jpeg", 2, "/r/foto.jpeg"},  {"/r/a.wmf", 1, "/r/a.bmp"},
        {"/r/v1.2", 3, "/r/v1.2.wmf"},        {"/r/x.bmp", 1, "/r/x.bmp"},
    };
    for (const auto &c : kCases)
        EXPECT_EQ(SlideExportPath(QLatin1String(c.chosen), c.filter), QLatin1String(c.written)) << c.chosen << " " << c.filter;
}

TEST(SlideDesigner, JpegExportIsWrittenOnce)
{
    QTemporaryDir dir;
    TDiagramGraph g;
    TGraphNode *n = g.InsertNode({0, 0, 120, 80});
    n->SetBrush({0x0000FF, TBrushStyle::bsSolid});
    const QString chosen = dir.filePath(QStringLiteral("x.jpg"));
    QString error;
    ASSERT_TRUE(ExportSlideAsJpeg(g, chosen, &error)) << error.toStdString();
    const QByteArray jpeg = ReadAll(chosen);
    // Stops the test before the indexing below if the file is empty or too short.
    ASSERT_GT(jpeg.size(), 3);
    // FF D8 opens every JPEG stream. The cast matters where char is signed, as 0xFF would
    // otherwise compare as -1.
    EXPECT_EQ(quint8(jpeg[0]), 0xFF);
    EXPECT_EQ(quint8(jpeg[1]), 0xD8);
    const QImage back = DecodeJpeg(jpeg);
    // Only the size is compared with the rendered bitmap, because JPEG compression doesn't keep
    // exact pixels.
    EXPECT_EQ(back.size(), g.GetAsBitmap(g.Objects()).size());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("x.jpg")}) << "no bitmap beside it";

    // A folder that can't be written to: false, and no JPEG.
    EXPECT_FALSE(ExportSlideAsJpeg(g, dir.filePath(QStringLiteral("missing/y.jpg")), &error));
    // The "missing" folder is never created, so this also shows that the export doesn't make it in
    // order to write there.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing/y.jpg"))));
}
