// The floating clip viewer: the progress bar's and trackbar's arithmetic,
// a clip-bound viewer on a real video (stops at the clip's out frame,
// restarts from its in frame, seeks from its bar), a clip whose video is
// gone, full screen and back; the general data's clip-counter captions and
// the close button that saves the report when hovered.
#include "ClipFixture.h"

#include "app/LanguageTable.h"
#include "platform/VideoSamples.h"
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoView.h"
#include "reports/ReportClipViewer.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(ClipViewerRules, ProgressBarAndTrackbarArithmetic)
{
    // The clip-bound viewer's bar: p = (x + 3) * 100 div width.
    EXPECT_EQ(ViewerBarFrame(0, 300, 500, 20), 25);
    EXPECT_EQ(ViewerBarFrame(147, 300, 500, 20), 270);
    EXPECT_EQ(ViewerBarFrame(297, 300, 500, 0), 500);
    EXPECT_EQ(ViewerBarFrame(50, 0, 500, 7), 7) << "a bar without width";

    // The free viewer's trackbar: a 200-pixel bar, a 20-pixel thumb, 1000 frames (room 176).
    const ViewerTrack track{200, 20, 1000};
    const struct {
        int at;
        std::optional<qint64> drag, click;
    } kCases[] = {
        {0, 1, 1},      {2, 1, 1},       // the left end
        {3, 6, 1},      {12, 57, 1},     // the click's p counts from the thumb's centre
        {90, 500, 443}, {100, 557, 500}, // the middle
        {176, 989, 932}, {177, 998, 938}, {190, 998, 999}, // the right end: C - 2 for a drag, C - 1 for a click
    };
    for (const auto &c : kCases) {
        EXPECT_EQ(ViewerThumbFrame(track, c.at), c.drag) << c.at;
        EXPECT_EQ(ViewerTrackClickFrame(track, c.at), c.click) << c.at;
    }
    EXPECT_EQ(ViewerThumbLeft(track, 0), 2);
    EXPECT_EQ(ViewerThumbLeft(track, 500), 90);
    EXPECT_EQ(ViewerThumbLeft(track, 1000), 178);
    EXPECT_EQ(ViewerThumbLeft(track, 5000), 178) << "never past the bar's end";
    // No frames, or a bar no wider than the thumb + 4: neither seeks nor moves.
    for (const ViewerTrack &dead : {ViewerTrack{200, 20, 0}, ViewerTrack{24, 20, 1000}, ViewerTrack{10, 20, 1000}}) {
        EXPECT_FALSE(ViewerThumbFrame(dead, 50).has_value());
        EXPECT_FALSE(ViewerTrackClickFrame(dead, 50).has_value());
        EXPECT_FALSE(ViewerThumbLeft(dead, 50).has_value());
    }
    EXPECT_EQ(ViewerThumbText(25 * 3725, 25.0), QStringLiteral("62:05")) << "hours count as minutes";
    EXPECT_EQ(ViewerThumbText(49, 25.0), QStringLiteral("00:01"));
    EXPECT_EQ(ViewerThumbText(49, 0.0), QStringLiteral("00:00"));
}

namespace {

// A playlist whose only presentation row is clip `c1`: frames 20 to 40 of
// a 100-frame video, made current.
struct ViewerFixture {
    ViewerFixture()
    {
        if (!f.app.ok)
            return;
        w = f.w;
        f.NewReport(1, 1);
        w->show();
        w->Btn_Informe_Diapo2Click();
        video = SamplePath(VideoSamples()[0]);
        QStringList row(kOutlineColumns);
        row[ccNum] = "2", row[ccDiapo] = "D0003.dps", row[ccPathVideo] = video, row[ccInicio] = "20";
        row[ccFin] = "40", row[ccFrameRate] = "25", row[ccCaption] = "c1", row[ccText] = "Presión alta";
        row[ccTipoObjeto] = "V";
        w->HG_Clips_Diapo.SetRow(w->HG_Clips_Diapo.RowCount(), row);
        w->HG_Clips_Diapo.SetCurrentRow(w->HG_Clips_Diapo.RowCount() - 1);
        w->PanelVideoClipInforme->setProperty("Tag", 1);
    }
    ReportsFixture f;
    TForm_Informe1 *w = nullptr;
    QString video;
};

} // namespace

TEST(ClipViewer, AClipBoundViewerPlaysItsClipStopsAtItsEndAndRestarts)
{
    ViewerFixture v;
    ASSERT_TRUE(v.f.app.ok);
    TForm_Informe1 *w = v.w;
    TVideoEngine *viewer = w->VG_Clip_Informe;
    w->Image_Clip_000DblClick();
    ASSERT_TRUE(w->PanelVideoClipInforme->isVisible());
    EXPECT_EQ(viewer->PlayerFileName(), v.video);
    EXPECT_EQ(w->PanelVideoAsociado->text(), QStringLiteral("c1"));
    EXPECT_EQ(w->Memo_ComentarioClipInforme->toPlainText(), QStringLiteral("Presión alta"));
    EXPECT_TRUE(w->ProgressBar_Clip2->isVisible());
    EXPECT_FALSE(w->PanelTrackBar_ClipVideo->isVisible());
    EXPECT_EQ(w->ProgressBar_Clip2->maximum(), 20);
    EXPECT_EQ(w->Panel_Clip_Informe->height(), w->Panel_Clip_Informe->width() * 9 / 16);
    EXPECT_EQ(w->PanelVideoClipInforme->height(),
              w->Panel_Clip_Informe->geometry().bottom() + 1 + w->ProgressBar_Clip2->height() + 1);
    // The title's buttons (white glyphs) lie on the title's colour, also under the pointer.
    const QColor title = w->PanelVideoAsociado->palette().color(QPalette::Window);
    for (QToolButton *b : {w->Btn_CerrarVentanaClipInforme, w->Btn_MaxClipInforme})
        EXPECT_LT(ColourDistance(HoveredLook(b).pixelColor(1, 1), title), 40) << b->objectName().toStdString();

    // It stops at the clip's out frame.
    ASSERT_EVENTUALLY_EQ(viewer->PlayerState(), ps_Paused, 10000);
    EXPECT_GE(viewer->PlayerFramePosition(), 40);
    EXPECT_LT(viewer->PlayerFramePosition(), 60);

    // A click past the out frame plays the clip again from its in frame.
    QSignalSpy frames(viewer, &TVideoEngine::OnFrameProgress);
    w->VG_Clip_InformeClick();
    ASSERT_EVENTUALLY_EQ(viewer->PlayerState(), ps_Paused, 10000);
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_LT(frames.first().at(0).toLongLong(), 30) << "restarted near frame 20";
    EXPECT_GE(viewer->PlayerFramePosition(), 40);

    // A press on the bar: 300 pixels, maximum 50, x 147 -> p 50 -> 20 + 25.
    w->ProgressBar_Clip2->resize(300, w->ProgressBar_Clip2->height());
    w->ProgressBar_Clip2->setMaximum(50);
    QTest::mousePress(w->ProgressBar_Clip2, Qt::LeftButton, Qt::NoModifier, QPoint(147, 2));
    EXPECT_EQ(viewer->PlayerFramePosition(), 45);

    // Closing pauses it and hides the viewer.
    w->VG_Clip_InformeClick();
    w->Btn_CerrarVentanaClipInforme->click();
    EXPECT_FALSE(w->PanelVideoClipInforme->isVisible());
    EXPECT_NE(viewer->PlayerState(), ps_Playing);
}

TEST(ClipViewer, MissingVideoFullScreenAndRefusedDrops)
{
    ViewerFixture v;
    ASSERT_TRUE(v.f.app.ok);
    TForm_Informe1 *w = v.w;
    TVideoEngine *viewer = w->VG_Clip_Informe;
    EXPECT_FALSE(viewer->acceptDrops());
    EXPECT_FALSE(w->VG_Clip_Playlist->acceptDrops());

    // Full screen and back by Esc, then by a double click.
    w->Image_Clip_000DblClick();
    viewer->PausePlayer();
    for (const bool byKey : {true, false}) {
        w->Btn_MaxClipInforme->click();
        ASSERT_TRUE(viewer->DisplayFullScreen());
        auto *view = static_cast<QWidget *>(viewer->FullScreenView());
        if (byKey)
            QTest::keyClick(view, Qt::Key_Escape);
        else
            QTest::mouseDClick(view, Qt::LeftButton);
        EXPECT_FALSE(viewer->DisplayFullScreen()) << (byKey ? "Esc" : "double click");
    }

    // A clip whose video is gone: the not-found picture instead of the video.
    w->HG_Clips_Diapo.SetCell(ccPathVideo, w->HG_Clips_Diapo.CurrentRow(), v.f.folder + "ya_no_esta.mp4");
    w->Image_Clip_000DblClick();
    EXPECT_TRUE(w->PanelVideoClipInforme->isVisible());
    EXPECT_TRUE(w->Image_Video_NoEncontrado->isVisible());
    EXPECT_FALSE(viewer->isVisible());

    // The record and edit buttons are disabled: a click asks nothing.
    for (QToolButton *b : {w->BtnGrabarClipInforme, w->BtnEditarClipInforme})
        QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(v.f.messages.asked.isEmpty());
}

TEST(ClipViewerRules, ClipCounterCaptionsByWidthAndKind)
{
    const struct {
        int width, kind;
        int preselected, inserted, estimated, matches; // language texts
    } kCases[] = {
        {350, 1, 8206, 8208, 8210, 9795},
        {350, 2, 8207, 8209, 8210, 9795},
        {351, 1, 8211, 8213, 8215, 8205},
        {351, 2, 8212, 8214, 8215, 8205},
    };
    // The Spanish table's texts, so that every case names a different caption.
    const LangTextArray before = LangText;
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
    for (const auto &c : kCases) {
        const ClipCounterCaptions got = ClipCounterCaptionsFor(c.width, c.kind);
        EXPECT_EQ(got.preselected, LangText[c.preselected]) << c.width << " " << c.kind;
        EXPECT_EQ(got.inserted, LangText[c.inserted]);
        EXPECT_EQ(got.estimated, LangText[c.estimated]);
        EXPECT_EQ(got.matches, LangText[c.matches]);
    }
    LangText = before;
}

TEST(ClipViewer, CounterCaptionsFollowThePanelAndHoveringCloseSavesTheReport)
{
    ViewerFixture v;
    ASSERT_TRUE(v.f.app.ok);
    TForm_Informe1 *w = v.w;
    w->Btn_Informe_Info2Click();
    for (const int width : {300, 400, 700}) {
        w->Panel_Info_ClipsVideo_Informe->resize(width, 160);
        QApplication::processEvents();
        EXPECT_EQ(w->Label_Clips_PreSelect1->text(),
                  LangText[width <= 350 ? 8206 : 8211]);
        // No caption is cut, the long one under the panel's wide captions included.
        for (QLabel *caption : {w->Label_Clips_PreSelect1, w->Label_Clips_Insertados1, w->Label_Diapos_Visibles1})
            EXPECT_GE(caption->width(), caption->fontMetrics().horizontalAdvance(caption->text())) << width;
        // The values start 5 pixels after the captions, which end at half the panel + 5 at least.
        const int end = w->Label_Clips_PreSelect1->geometry().right() + 1;
        EXPECT_GE(end, width / 2 + 5);
        EXPECT_EQ(w->Label_Clips_PreSelect2->x(), end + 5);
        EXPECT_EQ(w->Label_Diapos_Visibles2->x(), end + 5);
    }

    // Hovering the window's close button writes the report.
    const QString path = v.f.folder + QStringLiteral("Informe_1.pl1");
    w->CurrentOutlinePath = path;
    ASSERT_FALSE(QFileInfo::exists(path));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w->BtnFormMax, &enter);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(w->OutlineModified());
}
