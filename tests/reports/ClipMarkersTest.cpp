// Clip markers and pitch pictures without the window: a dropped marker's
// bounds, the clip a marker places, the rows of a pitch picture and the
// drawing editor's canvas.
#include "platform/TextTable.h"
#include "reports/ClipMarkers.h"
#include "reports/ReportOutline.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ClipMarkers, MarkerLooksTheSameAtEveryZoom)
{
    const QSize icon(24, 24);
    // A 512-pixel canvas on a 1024-pixel screen: the icon at half its size on screen.
    const GraphRect at100 = ClipMarkerBounds(0, 0, 100, 512, 1024, icon);
    EXPECT_EQ(at100, (GraphRect{0, 0, 12, 12}));
    const GraphRect at50 = ClipMarkerBounds(0, 0, 50, 512, 1024, icon);
    EXPECT_EQ(at50, (GraphRect{0, 0, 24, 24})) << "twice as large in graph units";
    // The drop point in graph units, halves to the even neighbour.
    EXPECT_EQ(ClipMarkerBounds(101, 33, 200, 512, 1024, icon), (GraphRect{50, 16, 56, 22}));
    EXPECT_EQ(ClipMarkerBounds(10, 10, 100, 700, 1000, QSize(30, 20)), (GraphRect{10, 10, 31, 24}));
}

namespace {

void Fill(TextTable &t, std::initializer_list<QStringList> rows)
{
    for (const QStringList &r : rows)
        t.SetRow(t.AppendRow(), r);
}

} // namespace

TEST(ClipMarkers, MarkerFindsItsClipUnderTheSlide)
{
    // Slides 2 and 5 each hold a clip placed by a marker of ID 7 (IDs are per slide).
    TextTable slides(kOutlineColumns, 0), clips(kOutlineColumns, 0);
    Fill(slides, {
        {"1", "0", "", "S", "", "", "9", "9", "", "", "", "", "D0002.dps"},
        {"2", "1", "1", "s1", "", "", "6", "6", "", "", "", "", "D0003.dps"},
        {"3", "2", "2", "c1", "", "", "22", "24", "", "", "", "", "D0004.dps"},
        {"4", "2", "2", "c2", "", "", "22", "24", "", "", "", "", "D0006.dps"},
        {"5", "1", "1", "s2", "", "", "6", "6", "", "", "", "", "D0007.dps"},
        {"6", "2", "5", "c3", "", "", "22", "24", "", "", "", "", "D0008.dps"},
    });
    Fill(clips, {
        {"3", "", "D0004.dps", "", "", "", "", "", "", "", "", "", "", "DP"},
        {"4", "", "D0004.dps", "v", "", "", "", "", "", "SI", "7", "", "", "V"},
        {"5", "", "D0006.dps", "v", "", "", "", "", "", "", "7", "", "", "V"},   // not placed
        {"6", "", "D0008.dps", "v", "", "", "", "", "", "SI", " 7", "", "", "V"}, // under s2
    });
    EXPECT_EQ(MarkerClipRow(slides, clips, QStringLiteral("2"), 7), 1);
    EXPECT_EQ(MarkerClipRow(slides, clips, QStringLiteral("5"), 7), 3);
    EXPECT_EQ(MarkerClipRow(slides, clips, QStringLiteral("2"), 8), -1);
    EXPECT_EQ(MarkerClipRow(slides, clips, QString(), 7), -1);

    // Two rows that qualify: the last one.
    clips.SetRow(clips.AppendRow(), {"9", "", "D0006.dps", "v", "", "", "", "", "", "SI", "7", "", "", "V"});
    EXPECT_EQ(MarkerClipRow(slides, clips, QStringLiteral("2"), 7), 4);
}

TEST(ClipMarkers, PitchPictureRows)
{
    QTemporaryDir folder;
    const QString path = folder.path() + u'/';
    QFile drawing(path + QStringLiteral("G_004.pos"));
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
    drawing.write("x");
    drawing.close();
    TextTable clips(kOutlineColumns, 0);
    Fill(clips, {
        {"1", "", "D0002.dps", "", "", "", "", "", "", "", "x", "", "", "D"},
        {"2", "", "D0003.dps", "", "", "", "", "", "", "", "-1", "", "G_002.pos", "G"},
        {"3", "", "D0003.dps", "", "", "", "", "", "", "", "12", "", "G_003.pos", "G"}, // its file is gone
        {"4", "", "D0003.dps", "", "", "", "", "", "", "", "12", "", "G_004.pos", "G"},
        {"5", "", "D0009.dps", "", "", "", "", "", "", "", "12", "", "G_004.pos", "G"},
    });
    EXPECT_EQ(PitchPictureRow(clips, QStringLiteral("D0003.dps"), 12), 2);
    EXPECT_EQ(PitchPictureRow(clips, QStringLiteral("D0003.dps"), 13), -1);
    EXPECT_EQ(PitchPictureRow(clips, QString(), 12), -1);
    EXPECT_EQ(PitchDrawingRow(clips, QStringLiteral("D0003.dps"), 12, path), 3) << "the first whose file exists";
    EXPECT_EQ(PitchDrawingRow(clips, QStringLiteral("D0002.dps"), 12, path), -1);
    // A drawing named through "..": another folder's file is never the report's.
    const QString inner = path + QStringLiteral("Informe/");
    ASSERT_TRUE(QDir().mkpath(inner));
    clips.SetRow(clips.AppendRow(), {"6", "", "D0004.dps", "", "", "", "", "", "", "", "12", "", "../G_004.pos", "G"});
    EXPECT_EQ(PitchDrawingRow(clips, QStringLiteral("D0004.dps"), 12, inner), -1);

    const struct {
        int tag;
        QSize canvas;
    } pitches[] = {{201, {280, 420}}, {202, {280, 420}}, {211, {280, 280}}, {214, {280, 280}},
                   {205, {}},         {200, {}},         {987, {}}};
    for (const auto &p : pitches) {
        EXPECT_EQ(PitchEditorCanvas(p.tag), p.canvas) << p.tag;
        EXPECT_EQ(IsPitchPictureTag(p.tag), !p.canvas.isEmpty()) << p.tag;
    }
}
