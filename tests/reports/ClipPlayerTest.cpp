// The reports window's clip player on a real video: selecting a clip opens
// it at its in frame, the markers trim it, the set buttons shorten it, the
// play handlers stop at its out frame, and a captured frame lands in the
// clip cover's video placeholder. The analysis window's selected event
// inserted as a clip for each drop place, also when dragged onto the
// outline; the new-search button's analysed-match browser.
#include "ClipFixture.h"

#include "analysis/EventRegister.h"
#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "canvas/GraphNode.h"
#include "platform/TrcTreeView.h"
#include "platform/VideoSamples.h"
#include "platform/video/JpegWriter.h"
#include "platform/video/TVideoEngine.h"
#include "reports/ReportClips.h"
#include "reports/SlideFiles.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

TEST(ClipPlayer, SelectingAClipOpensItAtItsInFrameAndDrawsTheGraph)
{
    ClipFixture c;
    ASSERT_TRUE(c.f.app.ok);
    ASSERT_FALSE(c.video.isEmpty());
    c.SelectClip();
    TVideoEngine *player = c.w->VG_Clip_Playlist;
    ASSERT_EQ(player->PlayerFileName(), c.video);
    EXPECT_EQ(player->PlayerFramePosition(), 20);
    EXPECT_TRUE(c.w->Panel_VG_Playlist->isVisible());
    EXPECT_TRUE(c.w->Panel_Videos_Playlist->isVisible());
    EXPECT_EQ(c.w->FindCurrentClipRow(), 3);
    EXPECT_EQ(c.w->PositionTrackBar_IniJ->property("Tag").toInt(), 20);
    EXPECT_EQ(c.w->PositionTrackBar_FinJ->property("Tag").toInt(), 60);
    // A 1.6-second clip is drawn at the scale of 6 seconds, centred.
    const int W = c.w->PanelTrackBar_ClipVideoPL->width();
    EXPECT_EQ(c.w->ClipGraphScale, int(RoundHalfEven((W * 60 / 100) / 6.0)));
    const int left = c.w->PanelTrackBar_ClipVideoPL->x();
    const int inEdge = c.w->PositionTrackBar_IniJ->x() + c.w->PositionTrackBar_IniJ->width() - left;
    const int outEdge = c.w->PositionTrackBar_FinJ->x() - left;
    EXPECT_NEAR((inEdge + outEdge) / 2.0, W / 2.0, 2.0);
    EXPECT_TRUE(c.w->Label_PanelDuracion->text().endsWith(QStringLiteral(": 00:01")));
    // The graph's margins are grey, the clip white.
    const QImage graph = c.w->Image_EVC->pixmap().toImage();
    EXPECT_EQ(graph.pixelColor(inEdge / 2, 2), QColor(0xB9, 0xB9, 0xB9));
    EXPECT_EQ(graph.pixelColor((inEdge + outEdge) / 2, c.w->PanelTrackBar_ClipVideoPL->height() / 2), QColor(Qt::white));
    // Under the pointer the buttons keep their panel's dark colour behind their light glyphs.
    for (QToolButton *b : {c.w->Btn_PlayClip, c.w->Btn_FotoClip, c.w->Btn_ReloadClip}) {
        const QColor panel = b->parentWidget()->palette().color(QPalette::Window);
        EXPECT_LT(ColourDistance(HoveredLook(b).pixelColor(1, 1), panel), 40) << b->objectName().toStdString();
    }
}

// A click on the outline's selected clip shows the clip's position at its
// in frame again.
TEST(ClipPlayer, AClickOnTheOutlinesClipShowsItFromItsInFrame)
{
    ClipFixture c;
    ASSERT_TRUE(c.f.app.ok);
    c.SelectClip();
    TForm_Informe1 *w = c.w;
    w->DrawReportClipPlayPosition(45);
    ASSERT_EQ(w->Label_Duracion->text(), QStringLiteral("00:01"));
    const QRect clip = w->TV_Esquema->visualRect(w->TV_Esquema->Items()->IndexOf(NodeNamed(w, QStringLiteral("a1"))));
    ASSERT_TRUE(clip.isValid());
    QTest::mouseClick(w->TV_Esquema->viewport(), Qt::LeftButton, {}, clip.center());
    EXPECT_EQ(w->TV_Esquema->Selected(), NodeNamed(w, QStringLiteral("a1")));
    EXPECT_EQ(w->Label_Duracion->text(), QStringLiteral("00:00"));
}

TEST(ClipPlayer, MarkerDragsTrimTheClipWithinItsLimits)
{
    ClipFixture c;
    ASSERT_TRUE(c.f.app.ok);
    c.SelectClip();
    TForm_Informe1 *w = c.w;
    ASSERT_EQ(w->VG_Clip_Playlist->PlayerFrameCount(), 100);

    // The out marker dragged far right stops at the video's last frame.
    c.Drag(w->PositionTrackBar_FinJ, 600);
    EXPECT_EQ(c.Cell(ccFin, "V"), QStringLiteral("100"));
    EXPECT_EQ(NodeNamed(w, "a1")->StateIndex(), 1) << "the release marks the clip adjusted";
    EXPECT_EQ(w->HG_Diapos.Cell(dcAjustada, 2), QStringLiteral("SI"));
    EXPECT_EQ(c.Cell(ccInicio, "DP"), QStringLiteral("20")) << "the out marker leaves the cover alone";

    // The in marker dragged onto the out marker leaves Inicio = Fin; the
    // cover's row follows the in point.
    c.Drag(w->PositionTrackBar_IniJ, 900);
    EXPECT_EQ(c.Cell(ccInicio, "V"), c.Cell(ccFin, "V"));
    EXPECT_EQ(c.Cell(ccInicio, "DP"), c.Cell(ccInicio, "V"));
    EXPECT_EQ(c.Cell(ccFin, "DP"), c.Cell(ccInicio, "V"));
    EXPECT_FALSE(ReadAll(ErrorLogPath()).contains("PONE4985"));
    // The strip's cover thumbnail shows the cover just captured, not the one before.
    TDiagramGraph stored;
    stored.LoadFromFile(c.f.folder + QStringLiteral("D0003.dps"));
    const TGraphNode *cover = VideoPlaceholderOf(stored);
    const TGraphNode *thumbnail = VideoPlaceholderOf(w->SG_DiapoPortadaClip->Graph());
    ASSERT_TRUE(cover && thumbnail);
    EXPECT_FALSE(cover->Background().FileBytes().isEmpty());
    EXPECT_EQ(thumbnail->Background().FileBytes(), cover->Background().FileBytes());
}

// Letting go of the mouse on a clip's outline node puts the position mark
// back on the clip's in frame (the player stays where it is).
TEST(ClipPlayer, MouseUpOnAClipNodeMarksItsInFrame)
{
    ClipFixture c;
    ASSERT_TRUE(c.f.app.ok);
    c.SelectClip();
    TForm_Informe1 *w = c.w;
    w->VG_Clip_Playlist->SetPlayerFramePosition(50);
    w->DrawReportClipPlayPosition(50);
    ASSERT_EQ(w->Label_Duracion->text(), QStringLiteral("00:01"));
    const QRect row = w->TV_Esquema->visualRect(w->TV_Esquema->Items()->IndexOf(NodeNamed(w, "a1")));
    QTest::mouseClick(w->TV_Esquema->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(w->Label_Duracion->text(), QStringLiteral("00:00"));
    EXPECT_EQ(w->VG_Clip_Playlist->PlayerFramePosition(), 50);
}

TEST(ClipPlayer, SetButtonsActOnlyInsideTheClip)
{
    const struct {
        qint64 position;
        const char *in, *out; // the clip's frames after pressing in, and then out, at the position
    } cases[] = {
        {10, "20", "60"}, // before the clip: neither button acts
        {20, "20", "20"}, // at its in frame: only the out button (the clip becomes a pause)
        {40, "40", "40"}, // inside: the in point, then the out point at the same frame
        {60, "60", "60"}, // at its out frame: only the in button
        {80, "20", "60"}, // after the clip: neither
    };
    for (const auto &k : cases) {
        ClipFixture c;
        ASSERT_TRUE(c.f.app.ok);
        c.SelectClip();
        c.w->VG_Clip_Playlist->SetPlayerFramePosition(k.position);
        c.w->Btn_IniClipClick();
        c.w->Btn_FinClipClick();
        EXPECT_EQ(c.Cell(ccInicio, "V").toStdString(), k.in) << k.position;
        EXPECT_EQ(c.Cell(ccFin, "V").toStdString(), k.out) << k.position;
        EXPECT_LE(c.Cell(ccInicio, "V").toInt(), c.Cell(ccFin, "V").toInt());
    }
}

TEST(ClipPlayer, PlayingStopsAtTheOutFrameAndRestartsFromTheInFrame)
{
    ClipFixture c;
    ASSERT_TRUE(c.f.app.ok);
    c.SelectClip();
    TVideoEngine *player = c.w->VG_Clip_Playlist;

    // Paused at the out frame: a click starts again from the in frame, once
    // that frame is on the screen.
    player->SetPlayerFramePosition(60);
    c.w->VG_Clip_PlaylistClick();
    EXPECT_EQ(player->PlayerFramePosition(), 20);
    ASSERT_EVENTUALLY_EQ(player->PlayerState(), ps_Playing, 10000);
    EXPECT_LT(player->PlayerFramePosition(), 60);
    // Mode 2 pauses on the out frame.
    c.w->VG_Clip_PlaylistFrameProgress(59);
    EXPECT_EQ(player->PlayerState(), ps_Playing);
    c.w->VG_Clip_PlaylistFrameProgress(60);
    EXPECT_EQ(player->PlayerState(), ps_Paused);
    // So does mode 4 (a playlist show): the out frame is the clip's own.
    c.w->ClipPlayMode = 4;
    player->RunPlayer();
    c.w->VG_Clip_PlaylistFrameProgress(59);
    EXPECT_EQ(player->PlayerState(), ps_Playing);
    c.w->VG_Clip_PlaylistFrameProgress(60);
    EXPECT_EQ(player->PlayerState(), ps_Paused);
    c.w->ClipPlayMode = 2;

    // The sound button toggles the mute.
    c.w->Btn_SonidoClipClick();
    EXPECT_TRUE(player->MuteAudioRendering());
    c.w->Btn_SonidoClipClick();
    EXPECT_FALSE(player->MuteAudioRendering());
}

// A player behind its clock (the program busy elsewhere meanwhile) shows no
// picture past the clip's out frame, in the design (mode 2) as in a
// playlist's show (mode 4): the clip ends standing on its out frame.
TEST(ClipPlayer, APlayerBehindItsClockShowsNothingPastTheOutFrame)
{
    for (const int mode : {2, 4}) {
        SCOPED_TRACE(mode);
        ClipFixture c;
        ASSERT_TRUE(c.f.app.ok);
        c.SelectClip();
        c.w->ClipPlayMode = mode;
        TVideoEngine *player = c.w->VG_Clip_Playlist;
        player->SetPlayerFramePosition(50);
        ASSERT_EVENTUALLY_EQ(player->Player()->ShownFrameNumber(), 50, 10000);
        qint64 furthest = 0;
        QObject watch;
        QObject::connect(player->Player(), &VideoPlayer::PictureChanged, &watch,
                         [&] { furthest = std::max<qint64>(furthest, player->Player()->ShownFrameNumber()); });
        QObject::connect(player, &TVideoEngine::OnFrameProgress, &watch,
                         [&](qint64 frame) { furthest = std::max(furthest, frame); });
        player->RunPlayer();
        // The program busy for a second: the player plays on by its clock.
        QThread::msleep(1000);
        ASSERT_EVENTUALLY(player->PlayerState() != ps_Playing, 20000);
        EXPECT_EQ(furthest, 60);
        EXPECT_EQ(player->PlayerFramePosition(), 60);
        ASSERT_EVENTUALLY_EQ(player->Player()->ShownFrameNumber(), 60, 10000);
        c.w->ClipPlayMode = 2;
    }
}

// A clip whose progress comes past its out frame (a player behind its
// clock that passed over it) ends as at the out frame: paused, and
// standing on the out frame.
TEST(ClipPlayer, AProgressPastTheOutFrameEndsTheClipOnIt)
{
    for (const int mode : {2, 4}) {
        SCOPED_TRACE(mode);
        ClipFixture c;
        ASSERT_TRUE(c.f.app.ok);
        c.SelectClip();
        c.w->ClipPlayMode = mode;
        TVideoEngine *player = c.w->VG_Clip_Playlist;
        player->SetPlayerFramePosition(70);
        player->RunPlayer();
        c.w->VG_Clip_PlaylistFrameProgress(71);
        EXPECT_EQ(player->PlayerState(), ps_Paused);
        EXPECT_EQ(player->PlayerFramePosition(), 60);
        ASSERT_EVENTUALLY_EQ(player->Player()->ShownFrameNumber(), 60, 10000);
        c.w->ClipPlayMode = 2;
    }
}

TEST(ClipPlayer, CapturedFrameFillsTheCoversPlaceholder)
{
    ClipFixture c;
    ASSERT_TRUE(c.f.app.ok);
    c.SelectClip();
    TVideoEngine *player = c.w->VG_Clip_Playlist;
    player->SetPlayerFramePosition(37);
    c.w->CaptureFrameIntoSlide(0, c.w->SG_Diapositiva, QStringLiteral("D0003.dps"));
    EXPECT_FALSE(QFileInfo::exists(c.f.folder + QStringLiteral("temp01.jpg")));
    EXPECT_FALSE(c.w->SlideModified());

    TDiagramGraph stored;
    stored.LoadFromFile(c.f.folder + QStringLiteral("D0003.dps"));
    const TGraphNode *placeholder = nullptr;
    for (TGraphObject *o : stored.Objects())
        if (o->Tag() == SlideObjectTag::VideoPlaceholder)
            placeholder = dynamic_cast<TGraphNode *>(o);
    ASSERT_TRUE(placeholder);
    ASSERT_EQ(placeholder->Background().GetKind(), TGraphPicture::Kind::JPEG);
    const QImage stored_frame = QImage::fromData(placeholder->Background().FileBytes(), "JPG");
    const QImage shown = player->Player()->CaptureFrame(false);
    ASSERT_EQ(stored_frame.size(), shown.size());
    // As close as a JPEG of that frame gets (the test pattern's sharp colour
    // edges keep it in the twenties), and closer than to a later frame.
    const double psnr = Psnr(stored_frame, shown);
    EXPECT_NEAR(psnr, Psnr(QImage::fromData(EncodeJpeg(shown, 90), "JPG"), shown), 0.5);
    player->SetPlayerFramePosition(50);
    ASSERT_TRUE(QTest::qWaitFor([player] { return player->Player()->ShownFrameNumber() == 50; }));
    EXPECT_LT(Psnr(stored_frame, player->Player()->CaptureFrame(false)), psnr - 3);

    // A slide file that cannot be read is logged and left as it was.
    {
        QFile bad(c.f.folder + QStringLiteral("D0009.dps"));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a slide");
    }
    c.w->CaptureFrameIntoSlide(0, c.w->SG_Diapositiva, QStringLiteral("D0009.dps"));
    EXPECT_TRUE(ReadAll(ErrorLogPath()).contains("Exception: PONE4985 "));
    EXPECT_EQ(ReadAll(c.f.folder + QStringLiteral("D0009.dps")), QByteArray("not a slide"));
}

namespace {

QStringList RowOf(const TextTable &table, int row, std::initializer_list<int> columns)
{
    QStringList out;
    for (int c : columns)
        out << table.Cell(c, row);
    return out;
}

} // namespace

TEST(ClipInsertion, EachDropPlaceMakesItsKindOfClip)
{
    const struct {
        int mode;
        int image;
        const char *oculta, *insertada, *objectId;
        bool newSelected;
    } cases[] = {
        {-1, 22, "", "", "", true},    // a playlist's outline
        {-2, 21, "SI", "", "", true},  // a presentation's outline: hidden in the show
        {0, 21, "SI", "", "", false},  // the timeline
        // the slide, onto clip marker 17: made with image 24, the highlight
        // the selection handler then resets
        {17, 22, "", "SI", "17", false},
    };
    for (const auto &k : cases) {
        ClipFixture c;
        ASSERT_TRUE(c.f.app.ok);
        SelectedEvent event(c);
        TForm_Informe1 *w = c.w;
        RichTreeNode *section = NodeNamed(w, QStringLiteral("A"));
        w->TV_Esquema->SetSelected(section);
        const int rows = w->HG_Diapos.RowCount(), items = w->HG_Clips_Diapo.RowCount();
        w->InsertAnalysisSequence(section, k.mode);

        ASSERT_EQ(w->HG_Diapos.RowCount(), rows + 1) << k.mode;
        const int row = rows;
        const QString slide = w->HG_Diapos.Cell(dcFile, row);
        EXPECT_EQ(slide, QStringLiteral("D0004.dps")) << k.mode;
        EXPECT_TRUE(QFileInfo::exists(c.f.folder + slide));
        EXPECT_EQ(RowOf(w->HG_Diapos, row, {dcRef, dcLevel, dcParent, dcTexto, dcColorFont, dcStateIndex, dcOculta}),
                  (QStringList{"3", "1", "1", "00:01 Recuperación", "clSilver", "3", QString::fromLatin1(k.oculta)}))
            << k.mode;
        RichTreeNode *clip = section->Item(section->Count() - 1);
        EXPECT_EQ(clip->Text(), QStringLiteral("00:01 Recuperación"));
        EXPECT_EQ(clip->ImageIndex(), k.image) << k.mode;
        EXPECT_EQ(clip->StateIndex(), 3);
        EXPECT_EQ(int(clip->Data()), row);
        EXPECT_EQ(w->TV_Esquema->Selected() == clip, k.newSelected) << k.mode;

        ASSERT_EQ(w->HG_Clips_Diapo.RowCount(), items + 2);
        EXPECT_EQ(RowOf(w->HG_Clips_Diapo, items, {ccNum, ccDiapo, ccPathVideo, ccInicio, ccFin, ccFrameRate, ccCaption,
                                                   ccText, ccInsertada, ccObjectID, ccArchivoLumos, ccTipoObjeto}),
                  (QStringList{"4", slide, "", "30", "30", "25,00000000000", "", "", "", "", "", "DP"}))
            << k.mode;
        EXPECT_EQ(RowOf(w->HG_Clips_Diapo, items + 1,
                        {ccNum, ccDiapo, ccPathVideo, ccInicio, ccFin, ccFrameRate, ccCaption, ccText, ccInsertada,
                         ccObjectID, ccArchivoLumos, ccTipoObjeto}),
                  (QStringList{"5", slide, c.video, "30", "70", "25,00000000000", "00:01 Recuperación", "presión alta",
                               QString::fromLatin1(k.insertada), QString::fromLatin1(k.objectId), "partido.lum", "V"}))
            << k.mode;
        EXPECT_TRUE(w->OutlineModified());
        EXPECT_EQ(RedrawLockOwner(), 0);
    }
}

TEST(ClipInsertion, CoverHoldsTheInFrameAndTwoDropsMakeTwoClips)
{
    ClipFixture c;
    ASSERT_TRUE(c.f.app.ok);
    SelectedEvent event(c);
    TForm_Informe1 *w = c.w;
    RichTreeNode *section = NodeNamed(w, QStringLiteral("A"));
    w->InsertAnalysisSequence(section, -1);
    w->InsertAnalysisSequence(section, -1);
    ASSERT_EQ(section->Count(), 3);
    const QString first = w->HG_Diapos.Cell(dcFile, int(section->Item(1)->Data()));
    const QString second = w->HG_Diapos.Cell(dcFile, int(section->Item(2)->Data()));
    EXPECT_NE(first, second);
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccNum, w->HG_Clips_Diapo.RowCount() - 1), QStringLiteral("7"));

    // The cover's placeholder holds the event's in frame.
    TDiagramGraph stored;
    stored.LoadFromFile(c.f.folder + first);
    const TGraphNode *placeholder = nullptr;
    for (TGraphObject *o : stored.Objects())
        if (o->Tag() == SlideObjectTag::VideoPlaceholder)
            placeholder = dynamic_cast<TGraphNode *>(o);
    ASSERT_TRUE(placeholder);
    const QImage cover = QImage::fromData(placeholder->Background().FileBytes(), "JPG");
    TVideoEngine *player = w->VG_Clip_Playlist;
    player->SetPlayerFramePosition(30);
    ASSERT_TRUE(QTest::qWaitFor([player] { return player->Player()->ShownFrameNumber() == 30; }));
    const QImage frame = player->Player()->CaptureFrame(false);
    ASSERT_EQ(cover.size(), frame.size());
    EXPECT_NEAR(Psnr(cover, frame), Psnr(QImage::fromData(EncodeJpeg(frame, 90), "JPG"), frame), 0.5);

    // After the save and a reopening both clips are there.
    w->Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    ASSERT_TRUE(w->LoadReportOutline(1, w->CurrentOutlinePath, 1));
    EXPECT_EQ(NodeNamed(w, QStringLiteral("A"))->Count(), 3);
}

TEST(ClipInsertion, NumbersTargetsAndFailures)
{
    ClipFixture c;
    ASSERT_TRUE(c.f.app.ok);
    SelectedEvent event(c);
    TForm_Informe1 *w = c.w;
    // Item numbers that are not numbers: the new pair is 2 and 3.
    for (int r = 0; r < w->HG_Clips_Diapo.RowCount(); ++r)
        w->HG_Clips_Diapo.SetCell(ccNum, r, QString());
    // A clip given as the target (below a slide) goes under the slide that holds it.
    auto slide = [w](const QStringList &cells) { w->HG_Diapos.SetRow(w->HG_Diapos.RowCount(), cells); };
    slide({"7", "0", "", "S", "clWhite", "fsBold", "9", "9", "", "", "", "", "D0010.dps"});
    slide({"8", "1", "7", "s1", "clWhite", "", "6", "6", "", "", "", "", "D0011.dps"});
    slide({"9", "2", "8", "c1", "clSilver", "", "22", "24", "3", "", "", "", "D0012.dps"});
    w->RebuildOutlineTree();
    w->TV_Esquema->FullExpand();
    RichTreeNode *deep = NodeNamed(w, QStringLiteral("c1"));
    ASSERT_EQ(deep->Level(), 2);
    w->InsertAnalysisSequence(deep, -2);
    EXPECT_EQ(NodeNamed(w, QStringLiteral("c1"))->Count(), 0);
    EXPECT_EQ(NodeNamed(w, QStringLiteral("s1"))->Count(), 2);
    EXPECT_EQ(w->HG_Diapos.Cell(dcFile, int(NodeNamed(w, QStringLiteral("c1"))->Data())), QStringLiteral("D0012.dps"));
    const int last = w->HG_Clips_Diapo.RowCount() - 1;
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccNum, last - 1), QStringLiteral("2"));
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccNum, last), QStringLiteral("3"));

    // No section to take it: the box, the log line, the lock released.
    w->TV_Esquema->Items()->Clear();
    c.f.messages.asked.clear();
    w->InsertAnalysisSequence(nullptr, -1);
    ASSERT_EQ(c.f.messages.asked.size(), 1);
    EXPECT_EQ(c.f.messages.asked[0].text,
              LangText[8354]);
    EXPECT_EQ(c.f.messages.asked[0].title, LangText[1014]);
    EXPECT_TRUE(ReadAll(ErrorLogPath()).contains("Exception: INSE2344"));
    EXPECT_EQ(RedrawLockOwner(), 0);
}

TEST(ClipInsertion, MovedPlacedVideosAreReportedBeforeTheShow)
{
    ClipFixture c;
    ASSERT_TRUE(c.f.app.ok);
    TForm_Informe1 *w = c.w;
    // Clips not placed on a slide and clips without a video are not asked about.
    w->HG_Clips_Diapo.SetRow(w->HG_Clips_Diapo.RowCount(),
                             {"4", "", "D0005.dps", "/nowhere/a.mp4", "1", "9", "25", "", "", "", "", "", "", "V"});
    w->HG_Clips_Diapo.SetRow(w->HG_Clips_Diapo.RowCount(),
                             {"5", "", "D0006.dps", "", "1", "9", "25", "", "", "SI", "", "", "", "V"});
    c.f.messages.asked.clear();
    w->CheckClipVideoFiles();
    EXPECT_TRUE(c.f.messages.asked.isEmpty());

    w->HG_Clips_Diapo.SetRow(w->HG_Clips_Diapo.RowCount(),
                             {"6", "", "D0007.dps", "/nowhere/b.mp4", "1", "9", "25", "", "", "SI", "", "", "", "V"});
    c.f.messages.answers = {QMessageBox::Cancel};
    w->CheckClipVideoFiles();
    ASSERT_EQ(c.f.messages.asked.size(), 1);
    EXPECT_EQ(c.f.messages.asked[0].title, LangText[1120]);
    EXPECT_EQ(w->WindowMode(), 3) << "Cancel changes nothing";
    c.f.messages.answers = {QMessageBox::Ok};
    w->CheckClipVideoFiles();
    EXPECT_EQ(w->WindowMode(), 1) << "OK opens the general data";
}

TEST(ClipInsertion, NewSearchOpensTheAnalysedMatchBrowserAndFreesIt)
{
    ClipFixture c;
    ASSERT_TRUE(c.f.app.ok);
    TForm_Informe1 *w = c.w;
    // However the set-up window closes, it is freed and the report window is left as it was.
    const std::function<void(TFormConfig *)> closings[] = {
        [](TFormConfig *setup) { setup->BitBtnCancelar->click(); },
        [](TFormConfig *setup) { setup->close(); },
    };
    for (const auto &closing : closings) {
        w->PanelVideoClipInforme->show();
        Program().ConfigMode = 0;
        int mode = -1;
        QString header;
        bool browser = false, cursorOverridden = true;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *setup = qobject_cast<TFormConfig *>(QApplication::activeModalWidget());
            if (!setup)
                return;
            answer.stop();
            mode = Program().ConfigMode;
            header = setup->FlatPanelConfig_Actual->text();
            browser = setup->PanelArchivoCargar->isVisible();
            cursorOverridden = QApplication::overrideCursor() != nullptr;
            closing(setup);
        });
        answer.start(10);
        QTest::mouseClick(w->Btn_NuevaBusquedaClip, Qt::LeftButton);
        answer.stop();
        EXPECT_EQ(mode, 2);
        EXPECT_EQ(header, LangText[9000].toUpper() + QStringLiteral(" (") + LangText[2163].toUpper() + u')');
        EXPECT_TRUE(browser);
        EXPECT_FALSE(cursorOverridden) << "the user works in the browser with the normal pointer";
        EXPECT_FALSE(w->PanelVideoClipInforme->isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(Form2->findChildren<TFormConfig *>().isEmpty()) << "the set-up window is freed";
        EXPECT_EQ(RedrawLockOwner(), 0);
    }
}

// A real drag needs a real window system: the case runs in a child on an X server of its own.
TEST(ClipInsertion, AnEventDraggedInBetweenTheNodesDropsOnTheSectionItReaches)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_ClipInsertionChild.DragComingInBetweenTheNodes");
}

TEST(DISABLED_ClipInsertionChild, DragComingInBetweenTheNodes)
{
    ClipFixture c;
    ASSERT_TRUE(c.f.app.ok);
    SelectedEvent event(c);
    TForm_Informe1 *w = c.w;
    w->move(0, 0);
    RichTreeNode *section = NodeNamed(w, QStringLiteral("A"));
    ASSERT_TRUE(section);
    const int clips = section->Count();
    QWidget *outline = w->TV_Esquema->viewport();
    QWindow *window = w->windowHandle();
    ASSERT_TRUE(window);
    const auto at = [&](const QPoint &inOutline) { return window->mapFromGlobal(outline->mapToGlobal(inOutline)); };
    // The drag comes in from the side below the last node, where nothing can be dropped, then reaches the section.
    const QPoint blank(outline->width() - 3, outline->height() - 3);
    const QPoint onSection = w->TV_Esquema->visualRect(w->TV_Esquema->Items()->IndexOf(section)).center();
    ASSERT_FALSE(w->TV_Esquema->GetNodeAt(blank));
    QCursor::setPos(outline->mapToGlobal(blank));
    QTimer::singleShot(50, w, [&] {
        QTest::mouseMove(window, at(blank));
        QTest::mouseMove(window, at(onSection));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at(onSection));
    });
    auto *drag = new QDrag(event.lumo->TreeView_Eventos);
    drag->setMimeData(new QMimeData);
    drag->exec(Qt::MoveAction | Qt::CopyAction);
    EXPECT_EQ(section->Count(), clips + 1);
}
