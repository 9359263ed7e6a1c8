// The reports window's presentation timeline: the strip's clip panels for
// the selected slide or section, their numbering, a click on a panel, the
// lengths under the graph and the header drag.
#include "TimelineFixture.h"

#include "canvas/DiagramView.h"
#include "canvas/GraphNode.h"
#include "platform/TrcTreeView.h"
#include "reports/SlideFiles.h"
#include "shell/Calend.h"
#include "app/LanguageTable.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

// Selects outline nodes and sends mouse events to the reports window, then reads back its panels,
// labels, grid cells, pens and tree images. The tests stop early when the application did not
// start, because the fixture then leaves its window pointer null. Selecting through the fixture
// also processes pending events, so the strip is up to date when it is read. The item grid links
// the parts: a row's panel cell holds the number in the panel's name, and its object cell holds
// the ID of the marker node on the slide.
TEST(Timeline, StripHoldsTheSlidesClipsNumberedInOrder)
{
    TimelineFixture t(2);
    ASSERT_TRUE(t.f.app.ok);
    TForm_Informe1 *w = t.w;
    t.Select("s1");
    ASSERT_EQ(w->TimelineClipPanels().size(), 2);
    QFrame *one = t.Panel("001"), *two = t.Panel("002");
    ASSERT_TRUE(one && two);
    // 4 and 6 are the numbers of the video items of c1 and c2. The \"DP\" items 3 and 5 get no
    // panel.
    EXPECT_EQ(one->property("Tag").toInt(), 4);
    EXPECT_EQ(two->property("Tag").toInt(), 6);
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccPanelID, t.Row(4)), QStringLiteral("001"));
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccPanelID, t.Row(6)), QStringLiteral("002"));
    EXPECT_EQ(t.LabelColour("001"), QColor(Qt::white)) << "placed on the slide";
    EXPECT_EQ(t.LabelColour("002"), QColor(0x80, 0x80, 0x80)) << "preselected";
    // The item's text is stored as \"uno|dos\"; the hint shows the bar as a slash.
    EXPECT_EQ(one->toolTip(), QStringLiteral("uno/dos"));
    EXPECT_FALSE(w->Panel_Clip_000->isVisible());
    EXPECT_TRUE(w->SB_VideoSec->isVisible());
    // Only the placed clip counts towards the inserted length.
    EXPECT_TRUE(w->Panel_Dur_ClpisInsertados->isVisible());
    // c1 runs from 0 to 100 at 25 per second, which is 4 seconds. The 10 seconds of c2 are left
    // out.
    EXPECT_EQ(w->Panel_Dur_ClpisInsertados->text(), QStringLiteral(" 00:04 "));
    EXPECT_EQ(w->Panel_Dur_ClpisInsertados->toolTip(),
              LangText[8370] + QStringLiteral(" 1 / ") + LangText[8371] + QStringLiteral(" 00:04"));
    const int stripCentre = w->SB_VideoSec->x() + w->SB_VideoSec->width() / 2;
    EXPECT_NEAR(stripCentre, w->Panel_TimeLine->width() / 2, 1);

    // With 001, 002 and 005 on the strip the next one is 006, placed after five slots.
    for (int i = 0; i < 3; ++i)
        w->AddTimelineClipPanel(9, QStringLiteral("x"), false);
    // Deleting a widget takes it out of its parent at once, so the strip now has a gap between 002
    // and 005.
    delete t.Panel("003");
    delete t.Panel("004");
    // A negative item number is refused: the name comes back empty and the strip keeps its three
    // panels.
    EXPECT_EQ(w->AddTimelineClipPanel(-1, QStringLiteral("none"), true), QString());
    EXPECT_EQ(w->TimelineClipPanels().size(), 3);
    // The number follows the highest one in use, not the count of panels, which would give 004
    // here.
    EXPECT_EQ(w->AddTimelineClipPanel(9, QStringLiteral("y"), true), QStringLiteral("006"));
    const QSize size = w->Panel_Clip_000->size();
    EXPECT_EQ(t.Panel("006")->pos(), QPoint(5 * (size.width() + 10) + 2, w->Panel_Clip_000->y()));
    // QRect::right() is the last pixel inside, hence the + 1; the 2 is the same margin as on the
    // left.
    EXPECT_EQ(w->SB_VideoSec->width(), t.Panel("006")->geometry().right() + 1 + 2);

    // Selecting the section hides the strip, whose clips no longer count.
    t.Select("S");
    EXPECT_TRUE(w->SB_VideoSec->isHidden());
    EXPECT_FALSE(w->Panel_Dur_ClpisInsertados->isVisible());
    // Panel 000 must outlive a change of selection, as its size and height place the numbered
    // panels.
    EXPECT_TRUE(t.Panel("000"));
}

TEST(Timeline, ClickingAClipPanelMarksItsMarkerPanelAndNode)
{
    TimelineFixture t(2);
    ASSERT_TRUE(t.f.app.ok);
    TForm_Informe1 *w = t.w;
    t.Select("s1");
    TDiagramGraph &graph = w->SG_Diapositiva->Graph();
    TGraphNode *marker = graph.InsertNode({10, 10, 40, 40});
    TGraphNode *other = graph.InsertNode({60, 10, 90, 40});
    marker->SetTag(SlideObjectTag::ClipMarker);
    other->SetTag(SlideObjectTag::ClipMarker);
    // Only this marker is tied to an item, that of c1. The other one belongs to no row, so its
    // outline has to end up clear.
    w->HG_Clips_Diapo.SetCell(ccObjectID, t.Row(4), QString::number(marker->ID()));

    QFrame *one = t.Panel("001"), *two = t.Panel("002");
    ASSERT_TRUE(one && two);
    auto *picture = one->findChild<QLabel *>(QStringLiteral("Image_Clip_001"));
    ASSERT_TRUE(picture);
    // The press goes to the picture inside the panel, which must act like a press on the panel
    // itself.
    QTest::mousePress(picture, Qt::LeftButton);
    EXPECT_EQ(Highlight(one), QColor(Qt::red));
    EXPECT_EQ(Highlight(two), QColor(0x27, 0x27, 0x27));
    EXPECT_EQ(w->HG_Clips_Diapo.CurrentRow(), t.Row(4));
    EXPECT_EQ(marker->Pen().Style, TPenStyle::psSolid);
    EXPECT_EQ(marker->Pen().Width, 4);
    // TColor keeps red in the lowest byte, so 0x0000FF is red, like the panel's highlight.
    EXPECT_EQ(marker->Pen().Color, TColor(0x0000FF));
    EXPECT_EQ(other->Pen().Style, TPenStyle::psClear);
    // The fixture gives each clip a plain and a marked image: 22 and 24 for c1, 21 and 23 for c2.
    // Only the clicked clip shows its marked one.
    EXPECT_EQ(t.Node("c1")->ImageIndex(), 24);
    EXPECT_EQ(t.Node("c2")->ImageIndex(), 21);
    EXPECT_EQ(RedrawLockOwner(), 0);

    // The other panel: the first clip's marks go back, the second's come.
    QTest::mousePress(two, Qt::LeftButton);
    EXPECT_EQ(Highlight(two), QColor(Qt::red));
    EXPECT_EQ(Highlight(one), QColor(0x27, 0x27, 0x27));
    EXPECT_EQ(w->HG_Clips_Diapo.CurrentRow(), t.Row(6));
    EXPECT_EQ(t.Node("c1")->ImageIndex(), 22);
    EXPECT_EQ(t.Node("c2")->ImageIndex(), 23);
    // The item of c2 has no marker on the slide, so after this click neither node stays outlined.
    EXPECT_EQ(marker->Pen().Style, TPenStyle::psClear);

    // A double click opens the clip viewer docked over the panel (its video
    // is missing here), and while it is open it follows the clicked panel.
    QTest::mouseDClick(one, Qt::LeftButton);
    QFrame *viewer = w->PanelVideoClipInforme;
    ASSERT_TRUE(viewer->isVisible());
    EXPECT_EQ(w->ClipViewerStyle(), 2);
    EXPECT_EQ(viewer->width(), w->Panel_TimeLine->width() / 2);
    // The panels sit inside other widgets, so their top is mapped to the window before it is
    // compared with the viewer's place.
    auto panelTop = [w](QFrame *p) { return p->mapTo(w, QPoint(0, 0)).y(); };
    // The viewer ends 2 pixels above the clicked panel; bottom() + 1 is its lower edge.
    EXPECT_EQ(viewer->geometry().bottom() + 1, panelTop(one) - 2);
    EXPECT_GE(viewer->x(), 5);
    EXPECT_LE(viewer->geometry().right() + 1, w->width() - 5);
    EXPECT_EQ(w->PanelVideoAsociado->text(), QStringLiteral("uno|dos"));
    QTest::mousePress(two, Qt::LeftButton);
    EXPECT_EQ(w->PanelVideoAsociado->text(), QStringLiteral("tres"));
}

TEST(Timeline, PlaylistLengthsFollowTheSelectedSection)
{
    TimelineFixture t(1);
    ASSERT_TRUE(t.f.app.ok);
    TForm_Informe1 *w = t.w;
    t.Select("A");
    ASSERT_EQ(w->TimelineClipPanels().size(), 2);
    EXPECT_EQ(t.LabelColour("001"), QColor(Qt::white));
    EXPECT_EQ(t.LabelColour("002"), QColor(0x80, 0x80, 0x80)) << "a hidden clip is preselected";
    EXPECT_TRUE(w->Label_DuracTOTAL_Presentacion->isVisible());
    // The hidden a2 lasts 500 / 25 = 20 seconds, more than this total, so it cannot be part of it.
    EXPECT_EQ(w->Label_DuracTOTAL_Presentacion->text(), QStringLiteral("  00:16 "));
    // Only a1 counts. It has no frame rate, and its 250 frames are taken at 25 per second, giving
    // 10 seconds.
    EXPECT_EQ(w->Panel_Dur_ClpisInsertados->text(), QStringLiteral(" 00:10 "));
    t.Select("B");
    // The total moves with the selection, from 16 to 19 seconds, while the inserted length
    // disappears because B has no clips.
    EXPECT_EQ(w->Label_DuracTOTAL_Presentacion->text(), QStringLiteral("  00:19 "));
    EXPECT_FALSE(w->Panel_Dur_ClpisInsertados->isVisible());
}

TEST(Timeline, HeaderDragStopsShortOfHalfTheClientHeight)
{
    TimelineFixture t(2);
    ASSERT_TRUE(t.f.app.ok);
    TForm_Informe1 *w = t.w;
    const int client = w->height(), top = w->Panel_TimeLine->y();
    // The drag is given in global coordinates, so the start point stays valid while the header
    // moves under the mouse.
    const QPoint start = w->Panel2_VideosInforme->mapToGlobal(QPoint(5, 5));
    w->Panel2_VideosInformeMouseDown(start);
    w->Panel2_VideosInformeMouseMove(start - QPoint(0, 20));
    EXPECT_EQ(w->Panel_TimeLine->y(), top - 20);
    EXPECT_EQ(w->Panel_TimeLine->property("Tag").toInt(), w->Panel_TimeLine->height());
    EXPECT_EQ(w->Panel_DisenioDiapo->geometry().bottom(), w->Panel_TimeLine->y());
    // A pull to half the client height or more leaves the top where it was.
    const int half = w->Panel_INFORMES->height() - client / 2;
    w->Panel2_VideosInformeMouseMove(start + QPoint(0, half - top));
    // The refused move keeps the last accepted top, 20 above the first one, and does not go back
    // to where the drag began.
    EXPECT_EQ(w->Panel_TimeLine->y(), top - 20);
    EXPECT_LT(w->Panel_INFORMES->height() - w->Panel_TimeLine->y(), client / 2);
    w->Panel2_VideosInformeMouseUp();
    EXPECT_FALSE(w->HeaderDrag.timeline);
    EXPECT_EQ(RedrawLockOwner(), 0);
}
