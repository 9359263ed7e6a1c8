// A clip's key images: where a capture goes among the report's rows, the
// strip's order, rest and scrolling, the marks' x, which slide names may be
// deleted and the key image's slide; then on a real video the capture,
// choosing, deleting, reopening, the strip's scrolling and the wheel zoom.
#include "ClipFixture.h"

#include "app/ErrorLog.h"
#include "canvas/DiagramView.h"
#include "platform/video/JpegWriter.h"
#include "platform/video/TVideoEngine.h"
#include "reports/ReportKeyImages.h"
#include "shell/Calend.h"

#include <QAction>
#include <QFileInfo>
#include <QFrame>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

QStringList Row(const char *num, const char *diapo, const char *in, const char *kind, const char *ref = "")
{
    QStringList r(kOutlineColumns);
    r[ccNum] = num, r[ccDiapo] = diapo, r[ccInicio] = r[ccFin] = in, r[ccTipoObjeto] = kind, r[ccRefHGDiapos] = ref;
    return r;
}

} // namespace

TEST(KeyImageRules, CaptureGoesAfterTheClipsLastEarlierRow)
{
    TextTable rows(kOutlineColumns, 1); // row 0 is the grid's empty first row
    for (const QStringList &r : {Row("1", "D0002.dps", "0", "D"), Row("2", "D0003.dps", "20", "DP"),
                                 Row("3", "D0003.dps", "20", "V"), Row("3", "D0006.dps", "30", "F", "D0003.dps"),
                                 Row("3", "D0007.dps", "45", "F", "D0003.dps"), Row("4", "D0004.dps", "10", "DP"),
                                 Row("5", "D0004.dps", "10", "V")})
        rows.SetRow(rows.RowCount(), r);
    const struct {
        qint64 frame;
        int after;
    } kCases[] = {
        {25, 3}, // before every key image: right after the clip's "V" row
        {30, 3}, // on a key image's frame: before it, the two side by side
        {40, 4}, // between
        {60, 5}, // after all of them
        {5, 3},  // before the clip's in frame: still with its clip
    };
    for (const auto &c : kCases)
        EXPECT_EQ(KeyImageInsertAfter(rows, QStringLiteral("D0003.dps"), c.frame), c.after) << c.frame;
    EXPECT_EQ(KeyImageInsertAfter(rows, QStringLiteral("D0004.dps"), 60), 7) << "the last row of the grid";
    EXPECT_EQ(KeyImageInsertAfter(rows, QStringLiteral("D0009.dps"), 60), -1) << "no such clip";
    EXPECT_EQ(KeyImageInsertAfter(rows, QString(), 60), -1);
}

TEST(KeyImageRules, StripOrderRestAndScrolling)
{
    // Frames 9990, 10010, 10005 show as 9990, 10005, 10010; equal frames side by side.
    EXPECT_EQ(KeyImageStripLefts(100, {9990, 10010, 10005}, {100, 100, 100}), (std::vector<int>{5, 115, 335, 225}));
    EXPECT_EQ(KeyImageStripLefts(100, {30, 30}, {80, 80}), (std::vector<int>{5, 115, 205}));
    EXPECT_EQ(KeyImageStripLefts(60, {}, {}), (std::vector<int>{5}));
    EXPECT_EQ(KeyImageStripRest(900, 800, 100), 0);
    EXPECT_EQ(KeyImageStripRest(500, 800, 100), 50);

    const struct {
        int left, width, window, direction, after;
        bool right, leftward; // whether it could move right / left before the step
    } kCases[] = {
        {0, 1000, 400, 2, -40, false, true},     // wide strip at its start: only leftwards
        {-580, 1000, 400, 2, -600, true, true},  // never past aligning the right edges
        {-600, 1000, 400, 2, -600, true, false}, // already aligned
        {-600, 1000, 400, 1, -560, true, false},
        {-20, 1000, 400, 1, 0, true, true},      // never past 0
        {0, 1000, 400, 1, 0, false, true},
        {50, 300, 400, 1, 0, false, false},      // a narrow strip goes to 0 either way
        {50, 300, 400, 2, 0, false, false},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.direction);
        EXPECT_EQ(ScrollKeyImageStripStep(c.left, c.width, c.window, 40, c.direction), c.after);
        EXPECT_EQ(KeyImageStripCanMoveRight(c.left, c.width, c.window), c.right);
        EXPECT_EQ(KeyImageStripCanMoveLeft(c.left, c.width, c.window), c.leftward);
    }
}

TEST(KeyImageRules, MarksNamesAndTheKeyImageSlide)
{
    const struct {
        const char *inicio;
        qint64 in;
        int scale;
        const char *rate;
        int x;
    } kMarks[] = {
        {"20", 20, 25, "25", 7},    // the clip's in frame: on the origin
        {"45", 20, 25, "25", 32},   // one second later: one scale further
        {"30", 20, 10, "25", 11},   // 4 pixels, rounded from 4.0
        {"26", 20, 10, "24", 9},    // 2.5 -> 2 (halves to even)
        {"x", 20, 25, "25", 12},    // unreadable Inicio counts as 25
        {"45", 20, 25, "abc", 32},  // unreadable rate counts as 25
        {"10", 20, 25, "25", -3},   // before the in frame: left of the origin
    };
    for (const auto &m : kMarks)
        EXPECT_EQ(KeyImageMarkX(QLatin1String(m.inicio), m.in, m.scale, QLatin1String(m.rate), 7), m.x) << m.inicio;

    for (const char *ok : {"D0007.dps", "D9999.dps"})
        EXPECT_TRUE(IsDeletableKeyImageSlide(QLatin1String(ok))) << ok;
    for (const char *refused : {"D0001.dps", "", "../D0007.dps", "D0007.dps/../../x", "/tmp/D0007.dps", "d0007.dps",
                                "D00071.dps", "D0007.dpsx", "D0007.jpg"})
        EXPECT_FALSE(IsDeletableKeyImageSlide(QLatin1String(refused))) << refused;

    TDiagramGraph g;
    g.InsertNode({0, 0, 10, 10});
    MakeKeyImageSlide(g, QSize(1600, 900), QSize(320, 240));
    ASSERT_EQ(g.Objects().Count(), 2) << "cleared first";
    const TGraphObject *page = g.Objects()[0], *frame = g.Objects()[1];
    EXPECT_EQ(page->Tag(), SlideObjectTag::Background);
    EXPECT_EQ(page->GetBoundsRect().Right, 1600);
    EXPECT_EQ(page->GetBoundsRect().Bottom, 900);
    EXPECT_EQ(page->Pen().Color, TColor(0x0000FF)) << "red";
    EXPECT_EQ(page->Brush().Color, clBlack);
    EXPECT_EQ(frame->Tag(), SlideObjectTag::VideoPlaceholder);
    EXPECT_EQ(frame->GetBoundsRect().Left, 200);
    EXPECT_EQ(frame->GetBoundsRect().Right, 1400) << "1200 wide: 320 x 900 / 240, centred";
    EXPECT_EQ(frame->GetBoundsRect().Bottom, 900);
}

namespace {

struct KeyImageFixture : ClipFixture {
    KeyImageFixture()
    {
        if (!f.app.ok)
            return;
        WriteClipCover(f.folder + QStringLiteral("D0002.dps"));
        SelectClip();
        player = w->VG_Clip_Playlist;
    }
    void Capture(qint64 frame)
    {
        player->SetPlayerFramePosition(frame);
        EXPECT_TRUE(QTest::qWaitFor([this, frame] { return player->Player()->ShownFrameNumber() == frame; }))
            << "frame " << frame << " never shown";
        w->Btn_FotoClip->click();
    }
    QList<qint64> StripFrames() const
    {
        QList<QFrame *> thumbs = w->KeyImageThumbs();
        std::sort(thumbs.begin(), thumbs.end(), [](QFrame *a, QFrame *b) { return a->x() < b->x(); });
        QList<qint64> frames;
        for (QFrame *t : thumbs)
            frames << t->property("Tag").toLongLong();
        return frames;
    }
    QList<qint64> RowFrames() const
    {
        QList<qint64> frames;
        for (int r = 0; r < w->HG_Clips_Diapo.RowCount(); ++r)
            if (w->HG_Clips_Diapo.Cell(ccTipoObjeto, r) == QLatin1String("F"))
                frames << w->HG_Clips_Diapo.Cell(ccInicio, r).toLongLong();
        return frames;
    }
    QFrame *Thumb(qint64 frame) const
    {
        for (QFrame *t : w->KeyImageThumbs())
            if (t->property("Tag").toLongLong() == frame)
                return t;
        return nullptr;
    }
    TVideoEngine *player = nullptr;
};

const TGraphNode *Placeholder(const TDiagramGraph &g)
{
    for (TGraphObject *o : g.Objects())
        if (o->Tag() == SlideObjectTag::VideoPlaceholder)
            return dynamic_cast<TGraphNode *>(o);
    return nullptr;
}

} // namespace

TEST(KeyImages, CapturesGoInFrameOrderWithTheirSlidesAndThumbnails)
{
    KeyImageFixture k;
    ASSERT_TRUE(k.f.app.ok);
    TForm_Informe1 *w = k.w;

    k.Capture(40);
    // The first key image: row right after the clip's "V" row, thumbnail "02", its slide holding the frame.
    ASSERT_EQ(w->HG_Clips_Diapo.RowCount(), 5) << "the grid's empty first row, D, DP, V and the key image";
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccTipoObjeto, 4), QStringLiteral("F"));
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccNum, 4), w->HG_Clips_Diapo.Cell(ccNum, 3));
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccInicio, 4), QStringLiteral("40"));
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccFin, 4), QStringLiteral("40"));
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccRefHGDiapos, 4), QStringLiteral("D0003.dps"));
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccFrameRate, 4), FormatFrameRate(k.player->PlayerFrameRate()));
    const QString slide = w->HG_Clips_Diapo.Cell(ccDiapo, 4);
    EXPECT_EQ(slide, QStringLiteral("D0004.dps"));
    EXPECT_EQ(w->CurrentSlideFile, slide);
    QFrame *first = w->SB_VideoPlaylist->findChild<QFrame *>(QStringLiteral("Panel_DiapoPortadaClip_02"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->property("Tag").toInt(), 40);
    EXPECT_NE(first->findChild<DiagramView *>(QStringLiteral("SG_DiapoPortadaClip02")), nullptr);
    EXPECT_EQ(w->SelectedKeyImageName, QStringLiteral("SG_DiapoPortadaClip02"));
    EXPECT_TRUE(w->Panel_ImageClave_Selected->isVisible());
    EXPECT_EQ(w->Panel_ImageClave_Selected->geometry(), first->geometry().adjusted(-2, -2, 2, 2));
    EXPECT_FALSE(w->Panel_VG_Playlist->isVisible()) << "the key image's slide shows instead of the player";
    EXPECT_TRUE(w->OutlineModified());
    EXPECT_FALSE(w->TimelineBusy);
    EXPECT_EQ(RedrawLockOwner(), 0);

    TDiagramGraph stored;
    stored.LoadFromFile(k.f.folder + slide);
    EXPECT_EQ(SlidePageExtent(stored), QSize(640, 360)) << "the cover's size";
    const TGraphNode *placeholder = Placeholder(stored);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->GetBoundsRect().Right - placeholder->GetBoundsRect().Left, 480);
    ASSERT_EQ(placeholder->Background().GetKind(), TGraphPicture::Kind::JPEG);
    const QImage kept = QImage::fromData(placeholder->Background().FileBytes(), "JPG");
    const QImage shown = k.player->Player()->CaptureFrame(false);
    ASSERT_EQ(kept.size(), shown.size());
    EXPECT_NEAR(Psnr(kept, shown), Psnr(QImage::fromData(EncodeJpeg(shown, 90), "JPG"), shown), 0.5);

    // Before every key image, after all, between, and twice on one frame.
    for (const qint64 frame : {25, 55, 30, 30})
        k.Capture(frame);
    EXPECT_EQ(k.RowFrames(), (QList<qint64>{25, 30, 30, 40, 55}));
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccInicio, 4), QStringLiteral("25")) << "right after the V row";
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccInicio, w->HG_Clips_Diapo.RowCount() - 1), QStringLiteral("55"));
    EXPECT_EQ(k.StripFrames(), (QList<qint64>{25, 30, 30, 40, 55}));
    QStringList slides;
    for (int r = 4; r < w->HG_Clips_Diapo.RowCount(); ++r) {
        slides << w->HG_Clips_Diapo.Cell(ccDiapo, r);
        EXPECT_TRUE(QFileInfo::exists(k.f.folder + slides.last()));
    }
    slides.removeDuplicates();
    EXPECT_EQ(slides.size(), 5);
    // Every thumbnail is its own, right of the cover and of the one before.
    QList<QFrame *> thumbs = w->KeyImageThumbs();
    std::sort(thumbs.begin(), thumbs.end(), [](QFrame *a, QFrame *b) { return a->x() < b->x(); });
    int right = w->Panel_DiapoPortadaClip_00->geometry().right();
    for (QFrame *t : thumbs) {
        EXPECT_EQ(t->x(), right + 1 + 10);
        right = t->geometry().right();
    }

    // The chosen key image's mark is red, the others' small silver boxes.
    const QImage marks = w->Image_LineasFotos->pixmap().toImage();
    bool red = false;
    for (int x = 0; x < marks.width(); ++x)
        red = red || marks.pixelColor(x, marks.height() - 1) == QColor(Qt::red);
    EXPECT_TRUE(red);
}

TEST(KeyImages, ChoosingDeletingAndReopening)
{
    KeyImageFixture k;
    ASSERT_TRUE(k.f.app.ok);
    TForm_Informe1 *w = k.w;
    for (const qint64 frame : {30, 45, 50})
        k.Capture(frame);
    ASSERT_EQ(k.RowFrames(), (QList<qint64>{30, 45, 50}));

    // Choosing a thumbnail: its row current, the player on its frame, its slide shown.
    QFrame *chosen = k.Thumb(45);
    ASSERT_NE(chosen, nullptr);
    QTest::mousePress(chosen->findChild<DiagramView *>(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    const int row = w->HG_Clips_Diapo.CurrentRow();
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccInicio, row), QStringLiteral("45"));
    EXPECT_EQ(k.player->PlayerFramePosition(), 45);
    EXPECT_EQ(w->CurrentSlideFile, w->HG_Clips_Diapo.Cell(ccDiapo, row));
    EXPECT_GT(w->SG_Diapositiva->Graph().Objects().Count(), 0);
    EXPECT_EQ(w->Panel_ImageClave_Selected->geometry(), chosen->geometry().adjusted(-2, -2, 2, 2));
    EXPECT_TRUE(w->PopupMenu_ClipInformePopup()) << "Eliminar is offered on a key image";

    // Deleting it: thumbnail, slide file and row gone; the clip back in the player.
    const QString file = k.f.folder + w->HG_Clips_Diapo.Cell(ccDiapo, row);
    w->HighlightArea(10);
    w->Eliminar2->trigger();
    EXPECT_EQ(k.RowFrames(), (QList<qint64>{30, 50}));
    EXPECT_EQ(k.StripFrames(), (QList<qint64>{30, 50}));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccTipoObjeto, w->HG_Clips_Diapo.CurrentRow()), QStringLiteral("V"));
    EXPECT_TRUE(w->Panel_VG_Playlist->isVisible());
    EXPECT_EQ(k.player->PlayerFileName(), k.video);

    // The cover thumbnail: the clip's "DP" row, nothing to delete.
    QTest::mousePress(w->SG_DiapoPortadaClip, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(w->HG_Clips_Diapo.Cell(ccTipoObjeto, w->HG_Clips_Diapo.CurrentRow()), QStringLiteral("DP"));
    EXPECT_FALSE(w->PopupMenu_ClipInformePopup());
    EXPECT_FALSE(w->Eliminar2->isVisible());

    // A key image naming a file that is not its own slide loses its row, never the file.
    QTest::mousePress(k.Thumb(50)->findChild<DiagramView *>(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    w->HG_Clips_Diapo.SetCell(ccDiapo, w->HG_Clips_Diapo.CurrentRow(), QStringLiteral("D0003.dps"));
    w->Eliminar2Click();
    EXPECT_EQ(k.RowFrames(), (QList<qint64>{30}));
    EXPECT_TRUE(QFileInfo::exists(k.f.folder + QStringLiteral("D0003.dps"))) << "the clip's cover is kept";

    // After the save and a reopening the key image is there again.
    w->CurrentOutlinePath = k.f.folder + QStringLiteral("Informe_1.pl1");
    w->Btn_Informe_Guardar2MouseDown(Qt::LeftButton, Qt::NoModifier, 2, 2);
    ASSERT_FALSE(w->OutlineModified());
    for (QFrame *t : w->KeyImageThumbs())
        delete t;
    ASSERT_TRUE(w->LoadReportOutline(1, w->CurrentOutlinePath, 1));
    w->Btn_Informe_Diapo2Click();
    w->TV_Esquema->FullExpand();
    k.SelectClip();
    EXPECT_EQ(k.StripFrames(), (QList<qint64>{30}));
    const DiagramView *thumb = k.Thumb(30)->findChild<DiagramView *>();
    ASSERT_NE(thumb, nullptr);
    EXPECT_NE(Placeholder(thumb->Graph()), nullptr) << "the thumbnail shows the key image's slide";
}

// Key images taken while the window was low, then the window made higher
// and the clip chosen again: every thumbnail takes the strip's new height,
// and the red frame is around the chosen thumbnail or nowhere, never left
// at its old place inside the cover.
TEST(KeyImages, ThumbnailsAndTheirFrameFollowTheStripsHeight)
{
    KeyImageFixture k;
    ASSERT_TRUE(k.f.app.ok);
    TForm_Informe1 *w = k.w;
    w->resize(1000, 560);
    k.SelectClip();
    k.Capture(30);
    k.Capture(45);
    const int low = w->Panel_DiapoPortadaClip_00->height();
    QFrame *chosen = k.Thumb(45);
    ASSERT_NE(chosen, nullptr);

    const auto fits = [w, &k](const char *when) {
        SCOPED_TRACE(when);
        const QRect cover = w->Panel_DiapoPortadaClip_00->geometry();
        EXPECT_LE(cover.height(), w->SB_VideoPlaylist->height() - 4);
        EXPECT_GE(cover.height(), w->SB_VideoPlaylist->height() - 8) << "as high as the strip allows";
        for (QFrame *t : w->KeyImageThumbs()) {
            EXPECT_EQ(t->size(), cover.size()) << t->objectName().toStdString();
            EXPECT_EQ(t->findChild<DiagramView *>()->geometry(), w->SG_DiapoPortadaClip->geometry());
        }
        if (w->Panel_ImageClave_Selected->isVisible()) {
            bool around = false;
            for (QFrame *t : w->KeyImageThumbs())
                around = around || w->Panel_ImageClave_Selected->geometry() == t->geometry().adjusted(-2, -2, 2, 2);
            EXPECT_TRUE(around) << "the frame is around a thumbnail";
        }
    };
    fits("captured low");
    EXPECT_GE(low, 40) << "a thumbnail one can see, also in a low window";

    w->resize(1360, 900);
    QApplication::processEvents();
    ASSERT_GT(w->SB_VideoPlaylist->height() - 4, low + 10) << "the strip is higher now";
    fits("the window made higher");
    EXPECT_TRUE(w->Panel_ImageClave_Selected->isVisible());
    EXPECT_EQ(w->Panel_ImageClave_Selected->geometry(), chosen->geometry().adjusted(-2, -2, 2, 2));

    // The clip chosen again: the strip is built anew, nothing chosen on it.
    w->TV_Esquema->SetSelected(NodeNamed(w, QStringLiteral("A")));
    QApplication::processEvents();
    k.SelectClip();
    fits("the clip chosen again");
    EXPECT_EQ(k.StripFrames(), (QList<qint64>{30, 45}));
}

TEST(KeyImages, ScrollingTheStripAndZoomingTheGraphWithTheWheel)
{
    KeyImageFixture k;
    ASSERT_TRUE(k.f.app.ok);
    TForm_Informe1 *w = k.w;
    // Enough key images to make the strip wider than its window.
    qint64 frame = 21;
    while (w->SB_VideoPlaylist->width() <= w->SB0_VideoPlaylist->width() + 200 && frame < 60)
        k.Capture(frame++);
    ASSERT_GT(w->SB_VideoPlaylist->width(), w->SB0_VideoPlaylist->width());
    EXPECT_EQ(w->SB_VideoPlaylist->x(), 0) << "a wide strip rests at 0";
    const int step = w->Panel_DiapoPortadaClip_00->width() / 3;
    const int room = w->SB0_VideoPlaylist->width(), width = w->SB_VideoPlaylist->width();

    // Clicks: one step left, then right back to 0 and no further.
    w->Btn_MoverDcha_ImagClave->click();
    EXPECT_EQ(w->SB_VideoPlaylist->x(), -step);
    w->Btn_MoverIzda_ImagClave->click();
    w->Btn_MoverIzda_ImagClave->click();
    EXPECT_EQ(w->SB_VideoPlaylist->x(), 0);

    // Held down: the timer moves it until both right edges meet, then stops.
    w->Btn_MoverDcha_ImagClaveMouseDown();
    EXPECT_TRUE(w->TimerDiapositiva->isActive());
    EXPECT_EQ(w->TimerDiapositiva->interval(), 200);
    for (int i = 0; i < 200 && w->TimerDiapositiva->isActive(); ++i)
        w->ScrollKeyImageStrip();
    EXPECT_FALSE(w->TimerDiapositiva->isActive());
    EXPECT_EQ(w->SB_VideoPlaylist->x(), room - width);
    // Released: the direction clears, the next tick stops the timer.
    w->Btn_MoverIzda_ImagClaveMouseDown();
    w->Btn_MoverIzda_ImagClaveMouseUp();
    w->ScrollKeyImageStrip();
    EXPECT_FALSE(w->TimerDiapositiva->isActive());

    // The wheel over the clip graph zooms between 3 and the bar's width div 8.
    const int top = w->PanelTrackBar_ClipVideoPL->width() / 8;
    auto wheel = [w](int dy) {
        QWidget *graph = w->Image_EVC;
        const QPointF at(graph->width() / 2.0, graph->height() / 2.0);
        QWheelEvent event(at, graph->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(graph, &event);
    };
    for (int i = 0; i < 400; ++i)
        wheel(-120);
    EXPECT_EQ(w->ClipGraphScale, top);
    for (int i = 0; i < 400; ++i)
        wheel(120);
    EXPECT_EQ(w->ClipGraphScale, 3);
    // Elsewhere the wheel leaves the graph alone.
    QWheelEvent away(QPointF(2, 2), w->SB0_VideoPlaylist->mapToGlobal(QPoint(2, 2)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->SB0_VideoPlaylist, &away);
    EXPECT_EQ(w->ClipGraphScale, 3);
}

TEST(KeyImages, TheShowLooksForTheNextKeyImageWhenThePreviewStarts)
{
    KeyImageFixture k;
    ASSERT_TRUE(k.f.app.ok);
    TForm_Informe1 *w = k.w;
    k.Capture(45);
    w->HG_Clips_Diapo.SetCurrentRow(3);
    k.player->SetPlayerFramePosition(20);
    ASSERT_TRUE(QTest::qWaitFor([&k] { return k.player->Player()->ShownFrameNumber() == 20; }));
    w->ShowRunning = true;
    w->ClipPlayMode = 4;
    w->VG_Clip_PlaylistPreviewStarted();
    EXPECT_EQ(w->NextKeyImageFrame, 45);
    EXPECT_EQ(w->NextKeyImageRow, 4);
    // Not in a playlist show: nothing looked for.
    w->NextKeyImageFrame = w->NextKeyImageRow = 0;
    w->ClipPlayMode = 2;
    w->VG_Clip_PlaylistPreviewStarted();
    EXPECT_EQ(w->NextKeyImageFrame, 0);
    w->ShowRunning = false;
}
