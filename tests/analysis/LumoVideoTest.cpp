// The analysis window's video transport: skips, the seek strip, the pop-up,
// the mouse on the video and the video area, on real sample videos.
#include "AnalysisFixture.h"
#include "TestSupport.h"
#include "platform/VideoSamples.h"

#include "analysis/Playback.h"
#include "analysis/SkipOverlay.h"
#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "platform/ImageList.h"
#include "platform/RedrawLock.h"
#include "platform/TrcTreeView.h"
#include "widgets/WindowParts.h"
#include "shell/Calend.h"
#include "teams/Unit_DATOS.h"
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoView.h"
#include "pictures/Pictures.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QSet>
#include <gtest/gtest.h>

#include <cmath>

namespace {
bool HasColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}
} // namespace

TEST(LumoVideo, SkipShowsTheArrowWhileItSeeks)
{
    TVideoEngine engine;
    engine.resize(320, 240);
    engine.SetPlayerFileName(SamplePath("h264_bframes.mp4"));
    ASSERT_TRUE(engine.OpenPlayer());
    const qint64 count = engine.PlayerFrameCount();
    ASSERT_EQ(count, 100);
    engine.SetPlayerFramePosition(60);

    bool enabledMeanwhile = false, blueKey = false, amber = false;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    QTimer::singleShot(150, [&] {
        const ImageOverlaySlot &slot = engine.Player()->ImageOverlay(kSkipOverlaySlot);
        enabledMeanwhile = engine.Player()->ImageOverlayEnabled(kSkipOverlaySlot);
        blueKey = slot.UseTransparentColor && slot.TransparentColorValue == QColor(0, 0, 255);
        amber = HasColour(slot.Picture, QColor(0xEC, 0xB4, 0x20));
        if (QApplication::overrideCursor())
            cursor = QApplication::overrideCursor()->shape();
    });
    ShowSkipOverlay(&engine, 5, 1, count - 1);
    EXPECT_TRUE(enabledMeanwhile);
    EXPECT_TRUE(blueKey);
    EXPECT_TRUE(amber);
    EXPECT_EQ(cursor, Qt::WaitCursor);
    // 2 s before the end: held to the upper bound.
    EXPECT_EQ(engine.PlayerFramePosition(), count - 1);
    EXPECT_FALSE(engine.Player()->ImageOverlayEnabled(kSkipOverlaySlot));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_NE(engine.PlayerState(), ps_Playing);

    // Back from 3 s in while playing: to frame 1, playing on.
    engine.SetPlayerFramePosition(75);
    engine.RunPlayer();
    ShowSkipOverlay(&engine, -5, 1, count - 1);
    EXPECT_EQ(engine.PlayerState(), ps_Playing);
    EXPECT_LE(engine.PlayerFramePosition(), 1 + 25);  // seeks to 1, then 300 ms of play
    engine.PausePlayer();
    ShowSkipOverlay(nullptr, 5, 1, 10);  // no player: nothing
}

namespace {
// The program started and the analysis window showing match 0 on a
// 4-second, 25 fps video (100 frames), paused at frame 50.
struct OpenVideo {
    OpenVideo()
    {
        if (!app.ok)
            return;
        TextTable &m = Form_Datos->HG_ListaMultiPartidos;
        m.Clear(0);
        SetMatchRow(m, 0, "Atletico Sur", "Rival Norte");
        m.SetCell(21, 0, "1;100;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;");   // a first half over the whole video
        m.SetCurrentRow(0);
        w = Form_Lumo;
        w->resize(1200, 800);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << "the window never became active";
        w->CurrentPlayer = w->VG_Partido0;
        w->VG_Partido0->SetPlayerFileName(SamplePath("h264_bframes.mp4"));
        ok = w->VG_Partido0->OpenPlayer();
        w->VideoFrameRate = w->VG_Partido0->PlayerFrameRate();
        w->ReadTimeReferences(0);
        w->LayoutVideoArea(0, 1);
        Seek(50);
    }
    ~OpenVideo()
    {
        if (!w)
            return;
        w->VG_Partido0->PausePlayer();
        w->VG_Partido0->SetPlayerSpeedRatio(1.0);
        w->VG_Partido0->ClosePlayer();
        w->CurrentPlayer = nullptr;
        w->ModalBoxOpen = 0;
        w->hide();
    }
    void Seek(qint64 frame) const
    {
        w->VG_Partido0->SetPlayerFramePosition(frame);
        WaitFor([&] { return w->VG_Partido0->Player()->ShownFrameNumber() == frame; });
    }
    bool WaitState(TPlayerState state) const
    {
        return WaitFor([&] { return w->VG_Partido0->PlayerState() == state; });
    }
    Started app;
    TForm_Lumo *w = nullptr;
    bool ok = false;
};

bool SameIcon(const QIcon &icon, const ImageList &list, int index)
{
    return icon.pixmap(list.Size()).toImage().convertToFormat(QImage::Format_ARGB32) ==
           list.Get(index).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Whether a is stacked above b among their siblings.
bool Above(QWidget *a, QWidget *b)
{
    const QObjectList &children = a->parentWidget()->children();
    return children.indexOf(a) > children.indexOf(b);
}
} // namespace

// A switch of work area while the video is paused holds the update lock
// but repaints only what changed (the headers), never the video picture
// or the event tree, which keep their look (a whole-window repaint on every
// crossing of the pointer is what the lock must not cost).
TEST(LumoVideo, PausedWorkAreaSwitchRepaintsOnlyWhatChanged)
{
    OpenVideo v;
    ASSERT_TRUE(v.ok);
    TForm_Lumo *w = v.w;
    ASSERT_EQ(w->VG_Partido0->PlayerState(), ps_Paused);
    w->ActivateWorkArea(1);
    QSet<QObject *> painted;
    struct Spy : QObject {
        QSet<QObject *> *into;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                into->insert(o);
            return false;
        }
    } spy;
    spy.into = &painted;
    QWidget *untouched[] = {w->VG_Partido0->View(), w->TreeView_Eventos->viewport()};
    QWidget *changed[] = {w->BtnPanelEquipos};
    QCoreApplication::processEvents();
    for (QWidget *c : untouched)
        ASSERT_TRUE(c && c->isVisible());
    for (QWidget *c : untouched)
        c->installEventFilter(&spy);
    for (QWidget *c : changed)
        c->installEventFilter(&spy);
    w->ActivateWorkArea(2);
    EXPECT_EQ(RedrawLockOwner(), 0) << "the switch gives the lock back";
    EXPECT_TRUE(w->updatesEnabled());
    QTRY_VERIFY(painted.contains(w->BtnPanelEquipos));
    for (QWidget *c : untouched)
        EXPECT_FALSE(painted.contains(c)) << c->metaObject()->className();
}

TEST(LumoVideo, TransportButtons)
{
    OpenVideo v;
    ASSERT_TRUE(v.ok);
    TForm_Lumo *w = v.w;
    auto *second = new TVideoEngine(w->PanelVideoPartido);
    second->setObjectName("VG_Partido1");
    Form_Datos->HG_ListaMultiPartidos.SetCell(0, 1, "1");

    // Faster at 1,5x: the sound goes off everywhere, the pause button covers it.
    w->BtnForwardPartidoMouseDown(Qt::LeftButton);
    ASSERT_TRUE(v.WaitState(ps_Playing));
    EXPECT_DOUBLE_EQ(w->VG_Partido0->PlayerSpeedRatio(), 1.5);
    EXPECT_TRUE(w->PlayerMuted);
    EXPECT_TRUE(w->VG_Partido0->MuteAudioRendering());
    EXPECT_TRUE(second->MuteAudioRendering());
    EXPECT_TRUE(SameIcon(w->BtnSonidoSI->icon(), Pictures().ImageList_Btn22, 0));
    EXPECT_EQ(w->BtnSonidoSI->toolTip(), LangText[144]);
    EXPECT_EQ(w->BtnPausePartido->geometry(), w->BtnForwardPartido->geometry());
    EXPECT_TRUE(Above(w->BtnPausePartido, w->BtnForwardPartido));
    EXPECT_EQ(w->LabelForward_X->text(), "1,5x  >>>");
    EXPECT_TRUE(w->LabelForward_X->isVisible());

    // A right click pauses and opens the pop-up with the knob at 1,5x; a second closes it.
    w->BtnForwardPartidoMouseDown(Qt::RightButton);
    ASSERT_TRUE(v.WaitState(ps_Paused));
    EXPECT_TRUE(w->PanelVolSpeed->isVisible());
    EXPECT_EQ(w->PositionTrackBar_Volumen->y(), 74);
    w->BtnForwardPartidoMouseDown(Qt::RightButton);
    EXPECT_FALSE(w->PanelVolSpeed->isVisible());

    // Sound back on: only the shown match's player speaks.
    w->BtnSonidoSIMouseDown(Qt::LeftButton);
    EXPECT_FALSE(w->PlayerMuted);
    EXPECT_FALSE(w->VG_Partido0->MuteAudioRendering());
    EXPECT_TRUE(second->MuteAudioRendering());
    EXPECT_EQ(w->BtnSonidoSI->toolTip(), LangText[143]);

    // Play at normal speed; pause gives the play glyph back.
    w->BtnPlayPartidoMouseDown(Qt::LeftButton);
    ASSERT_TRUE(v.WaitState(ps_Playing));
    EXPECT_DOUBLE_EQ(w->VG_Partido0->PlayerSpeedRatio(), 1.0);
    EXPECT_EQ(w->BtnPausePartido->geometry(), w->BtnPlayPartido->geometry());
    w->BtnPausePartidoMouseDown(Qt::LeftButton);
    ASSERT_TRUE(v.WaitState(ps_Paused));
    EXPECT_TRUE(Above(w->BtnPlayPartido, w->BtnPausePartido));
    EXPECT_EQ(w->PlaybackMode, 1);
    delete second;
    Form_Datos->HG_ListaMultiPartidos.SetRowCount(1);
}

namespace {
// Relative luminance of a colour (0 black .. 1 white).
double Luminance(const QColor &c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The contrast of the glyph a button shows with its face as the window
// draws it (the strip and the picture behind it): the glyph's colour is that
// of its most opaque pixel, the face's that of a point beside the glyph.
double GlyphContrast(QToolButton *button)
{
    const QImage glyph = button->icon().pixmap(button->iconSize()).toImage();
    QColor ink(Qt::transparent);
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            if (glyph.pixelColor(x, y).alpha() > ink.alpha())
                ink = glyph.pixelColor(x, y);
    QWidget *window = button->window();
    const QImage shown = window->grab(QRect(button->mapTo(window, QPoint(0, 0)), button->size())).toImage();
    const double a = Luminance(shown.pixelColor(3, shown.height() / 2)), b = Luminance(ink);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
} // namespace

// Under the pointer every button of the video's strips (the slower and faster
// speeds, play, pause, the sound) shows its white glyph on a face it reads
// on, as at rest.
TEST(LumoVideo, TheVideoStripButtonsReadUnderThePointer)
{
    OpenVideo v;
    ASSERT_TRUE(v.ok);
    TForm_Lumo *w = v.w;
    w->GraficaPeriodosTiempo_LumoMouseMove();   // the pointer over the video shows the strips
    w->PanelBotonesPartido->show();
    ASSERT_TRUE(w->PanelPlayPartido->isVisible());
    for (QToolButton *button : {w->BtnAvanceLentoPartido, w->BtnPlayPartido, w->BtnPausePartido,
                                w->BtnForwardPartido, w->BtnSonidoSI}) {
        SCOPED_TRACE(button->objectName().toStdString());
        button->raise();
        QTest::mouseMove(w->PanelLumo, QPoint(1, 1));
        QTRY_VERIFY(!button->underMouse());
        EXPECT_GE(GlyphContrast(button), 3.0) << "at rest";
        QTest::mouseMove(button, button->rect().center());
        QTRY_VERIFY(button->underMouse());
        EXPECT_GE(GlyphContrast(button), 3.0) << "under the pointer";
    }
    QTest::mouseMove(w->PanelLumo, QPoint(1, 1));
}

// While a faster speed plays the pause button stands over the faster button:
// the user's right click there pauses and opens the speed pop-up at once,
// above the button, so that the next right click on it closes the pop-up.
TEST(LumoVideo, ARightClickOnTheFasterSpeedPlayingOpensItsPopUpOverIt)
{
    OpenVideo v;
    ASSERT_TRUE(v.ok);
    TForm_Lumo *w = v.w;
    w->BtnForwardPartidoMouseDown(Qt::LeftButton);
    ASSERT_TRUE(v.WaitState(ps_Playing));
    w->GraficaPeriodosTiempo_LumoMouseMove();   // the pointer over the video shows the strip
    ASSERT_TRUE(w->PanelPlayPartido->isVisible());
    const QPoint faster = w->BtnForwardPartido->geometry().center();
    const auto rightClick = [&] {
        QWidget *under = w->PanelPlayPartido->childAt(faster);
        ASSERT_NE(under, nullptr);
        QTest::mousePress(under, Qt::RightButton, {}, under->mapFrom(w->PanelPlayPartido, faster));
        QTest::mouseRelease(under, Qt::RightButton, {}, under->mapFrom(w->PanelPlayPartido, faster));
    };
    rightClick();
    EXPECT_TRUE(v.WaitState(ps_Paused));
    EXPECT_TRUE(w->PanelVolSpeed->isVisible()) << "one right click";
    EXPECT_EQ(TagOf(w->PanelVolSpeed), 3);
    const QRect button(w->BtnForwardPartido->mapTo(w->PanelLumo, QPoint(0, 0)), w->BtnForwardPartido->size());
    EXPECT_FALSE(w->PanelVolSpeed->geometry().intersects(button)) << "the faster button stays free";
    rightClick();
    EXPECT_FALSE(w->PanelVolSpeed->isVisible());
}

// However playback starts, the pause glyph stands over the button of the
// speed playing: a click on the picture after an event clip left the pause
// button across the strip, or at a speed set earlier.
TEST(LumoVideo, PauseButtonOverTheSpeedPlaying)
{
    OpenVideo v;
    ASSERT_TRUE(v.ok);
    TForm_Lumo *w = v.w;
    TVideoEngine *p = w->VG_Partido0;
    struct Case {
        double ratio;
        QToolButton *covered;
    } cases[] = {{1.0, w->BtnPlayPartido}, {1.5, w->BtnForwardPartido}, {0.5, w->BtnAvanceLentoPartido}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ratio);
        w->BtnPausePartido->setGeometry(0, 0, w->PanelPlayPartido->width(), 32);   // spanning, as after a clip
        w->BtnPausePartido->setIcon(QIcon());
        w->PlaybackMode = 1;
        p->SetPlayerSpeedRatio(c.ratio);
        w->VG_Partido0MouseDown(p, Qt::LeftButton, Qt::NoModifier);
        ASSERT_TRUE(v.WaitState(ps_Playing));
        EXPECT_EQ(w->BtnPausePartido->geometry(), c.covered->geometry());
        EXPECT_TRUE(Above(w->BtnPausePartido, c.covered));
        EXPECT_TRUE(SameIcon(w->BtnPausePartido->icon(), Pictures().ImageList_Btn22, 45));
        w->VG_Partido0MouseDown(p, Qt::LeftButton, Qt::NoModifier);
        ASSERT_TRUE(v.WaitState(ps_Paused));
        EXPECT_TRUE(Above(w->BtnPlayPartido, w->BtnPausePartido));
        v.Seek(50);
    }
}

// The marker's caption is the match clock, and empty where the frame lies in
// no period (before kick-off, at half-time, with no periods set): never the
// clock of an earlier place.
TEST(LumoVideo, SeekMarkerCaptionIsTheMatchClock)
{
    OpenVideo v;
    ASSERT_TRUE(v.ok);
    TForm_Lumo *w = v.w;
    TextTable &m = Form_Datos->HG_ListaMultiPartidos;
    m.SetCell(21, 0, "26;50;76;100;0;0;0;0;0;0;0;0;0;0;0;0;0;0;");
    w->ReadTimeReferences(0);
    struct Case {
        qint64 frame;
        const char *caption;
    } cases[] = {{50, "00:01"}, {10, ""}, {76, "00:01"}, {60, ""}, {100, "00:02"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frame);
        w->VG_Partido0PlayerUpdateTrackbarPosition(w->VG_Partido0, c.frame);
        EXPECT_EQ(w->PositionTrackBarPartido->text(), c.caption);
    }
    m.SetCell(21, 0, "");
    w->ReadTimeReferences(0);
    w->VG_Partido0PlayerUpdateTrackbarPosition(w->VG_Partido0, 50);
    EXPECT_EQ(w->PositionTrackBarPartido->text(), "");
}

TEST(LumoVideo, KnobDrags)
{
    OpenVideo v;
    ASSERT_TRUE(v.ok);
    TForm_Lumo *w = v.w;
    QWidget *knob = w->PositionTrackBar_Volumen;
    auto dragTo = [&](int top) {
        w->PositionTrackBar_VolumenPress(QPoint(5, 3));
        w->PositionTrackBar_VolumenDrag(w->PanelTrackBar_Volumen->mapTo(w, QPoint(0, top + 3)).y());
        w->PositionTrackBar_VolumenRelease();
    };

    // Speed: the tag changes, the playing speed waits for the next left click.
    w->BtnForwardPartidoMouseDown(Qt::LeftButton);
    ASSERT_TRUE(v.WaitState(ps_Playing));
    w->BtnForwardPartidoMouseDown(Qt::RightButton);
    ASSERT_TRUE(v.WaitState(ps_Paused));
    dragTo(52);
    EXPECT_EQ(knob->y(), 52);
    EXPECT_EQ(w->BtnForwardPartido->property("Tag").toInt(), 18);
    EXPECT_EQ(w->LabelForward_X->text(), "1,8x");
    EXPECT_EQ(knob->toolTip(), LangText[149] + ": 1,8x");
    EXPECT_DOUBLE_EQ(w->VG_Partido0->PlayerSpeedRatio(), 1.5);
    EXPECT_FALSE(w->VolumeKnobDragging);
    dragTo(1);   // past the track's end: ignored
    EXPECT_EQ(knob->y(), 52);
    w->BtnForwardPartidoMouseDown(Qt::LeftButton);
    EXPECT_DOUBLE_EQ(w->VG_Partido0->PlayerSpeedRatio(), 1.8);
    w->BtnPausePartidoMouseDown(Qt::LeftButton);
    v.WaitState(ps_Paused);

    // Volume to the lowest place: silent, muted, glyph 0.
    w->BtnSonidoSIMouseDown(Qt::LeftButton);
    w->VG_Partido0->SetAudioVolume(40000);
    w->BtnSonidoSIMouseDown(Qt::RightButton);
    ASSERT_TRUE(w->PanelVolSpeed->isVisible());
    EXPECT_EQ(knob->y(), Playback::VolumeKnobTop(40000, 94, 10));
    dragTo(82);
    EXPECT_EQ(w->VG_Partido0->AudioVolume(), 0);
    EXPECT_TRUE(w->PlayerMuted);
    EXPECT_TRUE(w->VG_Partido0->MuteAudioRendering());
    EXPECT_TRUE(SameIcon(w->BtnSonidoSI->icon(), Pictures().ImageList_Btn22, 0));
    EXPECT_EQ(w->BtnSonidoSI->toolTip(), LangText[144]);
    dragTo(2);
    EXPECT_GT(w->VG_Partido0->AudioVolume(), 60000);
    EXPECT_FALSE(w->VG_Partido0->MuteAudioRendering());
    EXPECT_TRUE(SameIcon(w->BtnSonidoSI->icon(), Pictures().ImageList_Btn22, 3));
}

TEST(LumoVideo, SeekStripWheelAndShiftClick)
{
    OpenVideo v;
    ASSERT_TRUE(v.ok);
    TForm_Lumo *w = v.w;
    TVideoEngine *p = w->VG_Partido0;
    const qint64 count = p->PlayerFrameCount();
    const QStringList md5 = ReferenceMd5(SamplePath("h264_bframes.mp4"));

    // The marker released past the strip's end stands on the last frame.
    w->PositionTrackBarPartidoPress(20);
    w->PositionTrackBarPartidoDrag(w->PanelTrackBarPartido->mapTo(w, QPoint(w->PanelTrackBarPartido->width() + 300, 0)).x());
    EXPECT_EQ(w->PositionTrackBarPartido->x() - w->PanelTrackBarPartido->x(),
              w->PanelTrackBarPartido->width() - w->PositionTrackBarPartido->width() + 1);
    w->PositionTrackBarPartidoRelease();
    EXPECT_EQ(p->PlayerFramePosition(), count);
    ASSERT_TRUE(WaitFor([&] { return p->Player()->ShownFrameNumber() == count; }));
    EXPECT_EQ(p->Player()->CurrentFrameMd5(), md5.value(count - 1).toLatin1());
    EXPECT_FALSE(w->SeekMarkerDragging);
    EXPECT_EQ(w->WorkArea, 10);

    // The wheel steps a paused video either way and leaves a playing one alone.
    v.Seek(50);
    w->VG_Partido0MouseWheel(p, true);
    EXPECT_EQ(p->PlayerFramePosition(), 51);
    w->VG_Partido0MouseWheel(p, false);
    w->VG_Partido0MouseWheel(p, false);
    EXPECT_EQ(p->PlayerFramePosition(), 49);
    p->RunPlayer();
    ASSERT_TRUE(v.WaitState(ps_Playing));
    const qint64 before = p->PlayerFramePosition();
    w->VG_Partido0MouseWheel(p, false);
    EXPECT_GE(p->PlayerFramePosition(), before);
    p->PausePlayer();
    v.WaitState(ps_Paused);

    // Shift+click steps one frame while paused, not under a box nor from work area 5.
    v.Seek(50);
    ASSERT_TRUE(w->AnalysisWindowInFront());
    w->ModalBoxOpen = 1;
    w->VG_Partido0MouseDown(p, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(p->PlayerFramePosition(), 50);
    w->ModalBoxOpen = 0;
    w->WorkArea = 5;
    w->VG_Partido0MouseDown(p, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(p->PlayerFramePosition(), 50);
    w->VG_Partido0MouseDown(p, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(p->PlayerFramePosition(), 51);
    w->VG_Partido0MouseDown(p, Qt::LeftButton, Qt::ShiftModifier);
    w->VG_Partido0MouseDown(p, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(p->PlayerFramePosition(), 49);
    // A plain click plays, the next pauses.
    w->VG_Partido0MouseDown(p, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(v.WaitState(ps_Playing));
    w->VG_Partido0MouseDown(p, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(v.WaitState(ps_Paused));
}

TEST(LumoVideo, VideoAreaLayouts)
{
    OpenVideo v;
    ASSERT_TRUE(v.ok);
    TForm_Lumo *w = v.w;
    const QRect match(w->PanelPartido->mapTo(w->PanelLumo, QPoint(0, 0)), w->PanelPartido->size());
    const int scoreTop = match.y() + w->PanelMarcador_Ppal->y();
    struct Case {
        int layout, scoreboard;
        QRect video;
        bool scoreShown, fullScreen;
    } cases[] = {
        {0, 0, QRect(match.x() + 4, scoreTop, match.width() - 8, match.bottom() + 1 - scoreTop - 4), false, false},
        {0, 1,
         QRect(match.x() + 4, scoreTop + w->PanelMarcador_Ppal->x() + w->PanelBanderaJ2_P->height() + 2,
               match.width() - 8,
               match.bottom() + 1 - (scoreTop + w->PanelMarcador_Ppal->x() + w->PanelBanderaJ2_P->height() + 2) - 4),
         true, false},
        {1, 1, QRect(QPoint(0, 0), w->PanelLumo->size()), true, true},
        {2, 1,
         QRect(match.x(), match.y() + w->PanelTituloPartido->height() - 1, match.width(),
               match.height() - w->PanelTituloPartido->height() + 1),
         true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout * 10 + c.scoreboard);
        w->LayoutVideoArea(c.layout, c.scoreboard);
        EXPECT_EQ(w->VideoLayoutMode, c.layout);
        EXPECT_EQ(w->PanelVideoPartido->geometry(), c.video);
        EXPECT_EQ(w->VG_Partido0->size(), c.video.size());
        EXPECT_EQ(w->PanelMarcador_Ppal->isVisible(), c.scoreShown);
        EXPECT_EQ(w->VideoFullScreen, c.fullScreen);
        // The seek strip lies along the bottom, the transport strip on it.
        EXPECT_EQ(w->PanelTrackBarPartido->geometry().bottom(), c.video.height() - 2);
        EXPECT_EQ(w->PanelPlayPartido->geometry().bottom() + 1, w->PanelTrackBarPartido->y());
    }

    // F11 toggles between the panel and the whole window.
    w->LayoutVideoArea(0, 1);
    w->Action_FullScream->trigger();
    EXPECT_EQ(w->VideoLayoutMode, 1);
    EXPECT_EQ(w->PanelVideoPartido->geometry(), QRect(QPoint(0, 0), w->PanelLumo->size()));
    EXPECT_FALSE(w->LabelForward_X->isVisible());
    w->Action_FullScream->trigger();
    EXPECT_EQ(w->VideoLayoutMode, 0);
    EXPECT_TRUE(w->PanelMarcador_Ppal->isVisible());

    // In search mode layout 1 leaves the full-screen flag off.
    w->Panel_Menu_Lumo->setProperty("Tag", 1);
    w->LayoutVideoArea(1, 1);
    EXPECT_FALSE(w->VideoFullScreen);
    w->Panel_Menu_Lumo->setProperty("Tag", 0);
    w->LayoutVideoArea(0, 1);

    // At 2,0x the speed label survives a layout change; at 1,0x it stays hidden.
    w->BtnForwardPartido->setProperty("Tag", 20);
    w->BtnForwardPartidoMouseDown(Qt::LeftButton);
    ASSERT_TRUE(v.WaitState(ps_Playing));
    w->LayoutVideoArea(2, 1);
    EXPECT_TRUE(w->LabelForward_X->isVisible());
    EXPECT_EQ(w->LabelForward_X->text(), "2,0x  >>>");
    w->BtnPlayPartidoMouseDown(Qt::LeftButton);
    w->LayoutVideoArea(0, 1);
    EXPECT_FALSE(w->LabelForward_X->isVisible());
    w->BtnForwardPartido->setProperty("Tag", 15);
}

TEST(LumoVideo, OnlyTheShownPlayerMovesTheStrip)
{
    OpenVideo v;
    ASSERT_TRUE(v.ok);
    TForm_Lumo *w = v.w;
    Form_Datos->HG_ListaMultiPartidos.SetCell(0, 1, "1");
    auto *hidden = new TVideoEngine(w->PanelVideoPartido);
    hidden->setObjectName("VG_Partido1");
    w->ConnectMatchPlayer(hidden);
    hidden->hide();
    hidden->SetPlayerFileName(SamplePath("h264_bframes.mp4"));
    ASSERT_TRUE(hidden->OpenPlayer());
    w->PlaceSeekMarker(50);
    w->PositionTrackBarPartido->setText("--:--");
    const QPoint marker = w->PositionTrackBarPartido->pos();
    const QString caption = w->PositionTrackBarPartido->text();
    w->BtnPlayPartido->raise();

    hidden->RunPlayer();
    ASSERT_TRUE(WaitFor([&] { return hidden->PlayerFramePosition() > 60; }));
    hidden->PausePlayer();
    EXPECT_EQ(w->PositionTrackBarPartido->pos(), marker);
    EXPECT_EQ(w->PositionTrackBarPartido->text(), caption);
    EXPECT_TRUE(Above(w->BtnPlayPartido, w->BtnPausePartido));
    EXPECT_FALSE(w->Timer_TiempoCompeticion->isActive());

    // The shown player does move it.
    w->VG_Partido0->RunPlayer();
    ASSERT_TRUE(WaitFor([&] { return w->PositionTrackBarPartido->pos() != marker; }));
    EXPECT_TRUE(w->Timer_TiempoCompeticion->isActive());
    EXPECT_TRUE(Above(w->BtnPausePartido, w->BtnPlayPartido));
    delete hidden;
    Form_Datos->HG_ListaMultiPartidos.SetRowCount(1);
}

namespace {
// One wheel notch (down or up) sent to a control of the window.
bool Notch(QWidget *target, bool down, Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    const QPointF at(5, 5);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton, keys,
                      Qt::NoScrollPhase, false);
    wheel.setAccepted(false);
    QApplication::sendEvent(target, &wheel);
    return wheel.isAccepted();
}
} // namespace

TEST(LumoVideo, WindowWheel)
{
    Started app;
    ASSERT_TRUE(app.ok);
    TForm_Lumo *w = Form_Lumo;
    w->resize(1200, 800);
    w->show();
    TrcTreeView *teamA = w->TreeView_Equipo1;

    // Teams area with Shift: both team trees grow a font step per notch and
    // stop at the last step without a change.
    w->WorkArea = 1;
    SetTag(w->PanelEquipos, 0);
    Notch(teamA->viewport(), true, Qt::ShiftModifier);
    EXPECT_EQ(TagOf(w->PanelEquipos), 1);
    SetTag(w->PanelEquipos, 3);
    Notch(teamA->viewport(), true, Qt::ShiftModifier);
    EXPECT_EQ(teamA->font().pointSize(), 8);
    EXPECT_EQ(w->TreeView_Equipo2->font().pointSize(), 8);
    SetTag(w->PanelEquipos, 23);
    Notch(teamA->viewport(), true, Qt::ShiftModifier);
    EXPECT_EQ(TagOf(w->PanelEquipos), 23);
    EXPECT_EQ(teamA->font().pointSize(), 8);

    // Without Shift the active team tree scrolls one node per notch.
    teamA->resize(200, 60);
    RichTreeModel *items = teamA->Items();
    items->Clear();
    for (int i = 0; i < 30; ++i)
        items->AddChild(nullptr, QStringLiteral("Jugador %1").arg(i));
    w->ActiveTree = teamA;
    Notch(w->PanelEquipos, true);
    Notch(w->PanelEquipos, true);
    Notch(w->PanelEquipos, false);
    EXPECT_EQ(teamA->indexAt(QPoint(1, 1)).row(), 1);

    // Variables area with Shift: the shown group's tree, up to step 27.
    w->WorkArea = 2;
    SetTag(w->PanelVariables, 1);
    SetTag(w->TreeViewVariables_G2, 23);
    Notch(w->TreeViewVariables_G2->viewport(), true, Qt::ShiftModifier);
    EXPECT_EQ(TagOf(w->TreeViewVariables_G2), 24);
    EXPECT_EQ(w->TreeViewVariables_G2->font().pointSize(), 30);

    // The capture seconds under the pointer: up at 0 stays 0, down adds one
    // and the match must be saved; the variables area's own step is then idle.
    QFrame *info = w->Panel_InfoVariable;
    QLabel *before = w->Label_SegAntes;
    before->setText(QStringLiteral("0"));
    info->show();
    SetTag(info, 101);
    TextTable &m = Form_Datos->HG_ListaMultiPartidos;
    m.Clear(0);
    SetMatchRow(m, 0, "Atletico Sur", "Rival Norte");
    m.SetCurrentRow(0);
    Form_Datos->HyperGrid_Lumo_Variables.SetCurrentRow(0);
    EXPECT_TRUE(Notch(w->PanelVariables, false, Qt::ShiftModifier));
    EXPECT_EQ(before->text(), "0");
    Notch(w->PanelVariables, true, Qt::ShiftModifier);
    EXPECT_EQ(before->text(), "1");
    EXPECT_EQ(Form_Datos->HyperGrid_Lumo_Variables.Cell(7, 0), "1");
    EXPECT_EQ(m.Cell(TableStore::MatchUnsaved, 0), "1");
    EXPECT_EQ(TagOf(w->TreeViewVariables_G2), 24);
    info->hide();
    SetTag(info, 0);

    // Elsewhere the window leaves the notch to the control.
    w->WorkArea = 4;
    EXPECT_FALSE(Notch(w->PanelEquipos, true));
    items->Clear();
    w->ActiveTree = nullptr;
    m.Clear(0);   // nothing left to save when the window hides
    w->hide();
}

TEST(LumoVideo, PeriodBarClickSeeksAndDraws)
{
    OpenVideo v;
    ASSERT_TRUE(v.ok);
    TForm_Lumo *w = v.w;
    QLabel *bar = w->GraficaPeriodosTiempo_Lumo;
    ASSERT_GT(bar->width(), 10);
    // The bar under the video is drawn (the first half over the whole video).
    ASSERT_FALSE(bar->pixmap().isNull());
    EXPECT_EQ(bar->pixmap().size(), bar->size());

    w->GraficaPeriodosTiempo_LumoMouseDown(0);   // the very left pixel: no seek
    EXPECT_EQ(w->VG_Partido0->PlayerFramePosition(), 50);
    w->GraficaPeriodosTiempo_LumoMouseDown(bar->width());
    EXPECT_TRUE(WaitFor([&] { return w->VG_Partido0->Player()->ShownFrameNumber() == 99; }));
    // A press half way along the bar, through the mouse.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 2));
    const qint64 middle = qRound(100.0 * (bar->width() / 2) / bar->width());
    EXPECT_TRUE(WaitFor([&] { return w->VG_Partido0->Player()->ShownFrameNumber() == middle; }));
}

namespace {
// The timeline of the search work area showing over a 600 x 220 panel.
void ShowTimeline(TForm_Lumo *w)
{
    SetTag(w->Panel_Menu_Lumo, 1);
    w->PanelCronograma->setGeometry(10, 10, 600, 220);
    w->PanelCronograma->show();
    w->PanelCronograma->raise();
}
} // namespace

TEST(LumoVideo, TimelineLayoutLineAndClick)
{
    OpenVideo v;
    ASSERT_TRUE(v.ok);
    TForm_Lumo *w = v.w;
    ShowTimeline(w);
    QFrame *drawing = w->PanelCronograma1;
    QLabel *image = w->ImageCronograma1;
    QFrame *line = w->MarcadorCronoG1_PosicionActual;
    ASSERT_TRUE(drawing->isVisible());
    EXPECT_EQ(drawing->height(), 220 - drawing->y() - 13);
    EXPECT_EQ(image->height(), drawing->height());
    // The picture starts 1 pixel right of the teams column and ends 1 past the panel.
    EXPECT_TRUE(w->PanelCronograma0->isVisible());
    EXPECT_EQ(image->x(), w->PanelCronograma0->geometry().right() + 2);
    EXPECT_EQ(image->geometry().right(), drawing->width());
    EXPECT_FALSE(image->pixmap().isNull()) << "the background is drawn in search mode";
    EXPECT_EQ(w->Linea_EntreEquipos->y(), w->PanelCronograma0->height() / 2 + 1);
    // The position line at frame 50 of 100: half the picture from its left
    // (halves to even).
    const auto half = [&] { return int(std::nearbyint(image->width() * 0.5)); };
    EXPECT_EQ(line->x(), half() + image->x());
    EXPECT_EQ(line->height(), drawing->height());

    // The teams column hidden: the picture from 0, the line follows.
    w->BtnOcultarEquipCronoG->click();
    EXPECT_FALSE(w->PanelCronograma0->isVisible());
    EXPECT_EQ(image->x(), 0);
    EXPECT_EQ(line->x(), half());
    EXPECT_TRUE(w->BtnVerEquipCronoG->isVisible());
    // A press a quarter along the picture seeks to a quarter of the video.
    QTest::mousePress(image, Qt::LeftButton, {}, QPoint(image->width() / 4, 5));
    const qint64 quarter = qRound(100.0 * (image->width() / 4) / image->width());
    EXPECT_TRUE(WaitFor([&] { return w->VG_Partido0->Player()->ShownFrameNumber() == quarter; }));
    w->BtnVerEquipCronoG->click();
    EXPECT_TRUE(w->PanelCronograma0->isVisible());

    // The button bar pushes the drawing down and takes it back up.
    const int top = drawing->y();
    w->BtnVerBotonesCronograma->click();
    EXPECT_TRUE(w->PanelBotonesCronograma->isVisible());
    EXPECT_EQ(w->WorkArea, 5);
    EXPECT_EQ(drawing->y(), w->PanelBotonesCronograma->geometry().bottom() + 1 + 3);
    EXPECT_EQ(drawing->height(), 220 - drawing->y() - 13);
    w->BtnOcultarBotonesCronograma->click();
    EXPECT_FALSE(w->PanelBotonesCronograma->isVisible());
    EXPECT_EQ(drawing->y(), top);

    // 140 pixels or less: the drawing hidden.
    w->PanelCronograma->resize(600, 140);
    EXPECT_FALSE(drawing->isVisible());
    w->PanelCronograma->resize(600, 141);
    EXPECT_TRUE(drawing->isVisible());

    // Out of search mode the line stays where it was.
    SetTag(w->Panel_Menu_Lumo, 0);
    const int at = line->x();
    w->UpdateTimelinePositionMarker(3);
    EXPECT_EQ(line->x(), at);
    w->PanelCronograma->hide();
}

TEST(LumoVideo, TimelineSavedAsPicture)
{
    OpenVideo v;
    ASSERT_TRUE(v.ok);
    TForm_Lumo *w = v.w;
    ShowTimeline(w);
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    dialogs.answers = {ScriptedDialogs::File(dir.filePath("crono")), ScriptedDialogs::File(dir.filePath("crono.JPG")),
                       DialogAnswer{}, ScriptedDialogs::File(dir.filePath("missing/crono.jpg"))};
    for (int i = 0; i < 4; ++i) {
        w->Btn_CapturarCronograma->click();
        EXPECT_TRUE(w->MarcadorCronoG1_PosicionActual->isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    ASSERT_EQ(dialogs.asked.size(), 4);
    EXPECT_EQ(dialogs.asked[0].title, LangText[8581]);
    EXPECT_EQ(dialogs.asked[0].filter, LangText[8145] + " (*.jpg)|*.jpg");
    EXPECT_EQ(dialogs.asked[0].defaultExt, "jpg");
    EXPECT_TRUE(dialogs.asked[0].fileName.isEmpty());
    // A decodable picture of the drawing panel's size.
    const QImage saved = DecodeJpeg(ReadAll(dir.filePath("crono.jpg")));
    EXPECT_EQ(saved.size(), w->PanelCronograma1->size());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("crono.JPG.jpg")));
    // The cancel wrote nothing; the unwritable place gave the box and no file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].text, LangText[8582] + "\n" + LangText[9990].arg(LangText[9984])) << "with why";
    EXPECT_EQ(messages.asked[0].title, LangText[1006]);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing/crono.jpg")));
    SetTag(w->Panel_Menu_Lumo, 0);
    w->PanelCronograma->hide();
}
