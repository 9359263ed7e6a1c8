// Playing and trimming the current event on a real 25 fps video: the stop on
// its out-frame at any speed, the photo stops, frames of another match's
// player, the sequence clock, and the trim bar's clicks, buttons, handle
// drags and wheel.
#include "TwoMatchesFixture.h"

#include "analysis/ClipTrimBar.h"
#include "formats/Formats.h"
#include "platform/MessageBoxes.h"
#include "platform/TrcTreeView.h"
#include "widgets/WindowParts.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

using namespace EventCol;

namespace {
// Match 0 with one sequence from frame 50 to 80, chosen in the tree with the
// events area current (its trim bar on 272 pixels).
struct OneEvent {
    OneEvent()
    {
        if (!t.ok)
            return;
        w = t.w;
        p = w->VG_Partido0;
        w->HG_ListaMultiPartidosClick(0);
        Program().PauseAfterEventOption = 0;
        Program().PauseOnPhotoOption = 1;
        p->SetPlayerFramePosition(80);
        w->SequenceStartFrame = 50;
        w->BtnFrFinJugClick();
        row = w->HyperGrid_Eventos.CurrentRow();
        w->ActivateWorkArea(4);
        w->PanelTrackBar_ClipVideoPL->resize(272, 33);
        w->PanelTrackBar_ClipVideoPLResize();
        Choose(row);
    }
    // Adds a photo under the sequence at a frame (its file "name" when given).
    int AddPhoto(qint64 frame, const QString &file)
    {
        const int photo = InsertChildRow(w->HyperGrid_Eventos, row, frame, PhotoEvent, "Foto", 100, 100);
        w->HyperGrid_Eventos.SetCell(Photo, photo, file);
        w->BuildEventTree(w->TreeView_Eventos);
        row = FindEventRow(w->HyperGrid_Eventos, key);
        Choose(row);
        return photo;
    }
    void Choose(int r)
    {
        key = w->HyperGrid_Eventos.Cell(Key, r).toLongLong();
        w->TreeView_Eventos->SetSelected(w->TreeView_Eventos->Items()->FindByData(key, 1));
        w->HyperGrid_EventosClick(r);
    }
    // Presses the event's play button and waits until it stands paused.
    qint64 PlayUntilPaused(Qt::MouseButton button = Qt::LeftButton)
    {
        w->BtnPlayJugadaMouseDown(button);
        const qint64 from = p->Player()->ShownFrameNumber();
        WaitFor([&] { return p->PlayerState() == ps_Playing || p->Player()->ShownFrameNumber() != from; });
        WaitFor([&] { return p->PlayerState() == ps_Paused; }, 10000);
        WaitFor([&] { return p->Player()->ShownFrameNumber() == p->PlayerFramePosition(); });
        return p->Player()->ShownFrameNumber();
    }
    QString Cell(int col) const { return w->HyperGrid_Eventos.Cell(col, row); }

    TwoMatches t;
    TForm_Lumo *w = nullptr;
    TVideoEngine *p = nullptr;
    int row = 0;
    qint64 key = 0;
};

QColor BarPixel(QLabel *image, int x, int y)
{
    return QColor(image->pixmap().toImage().pixel(x, y));
}
} // namespace

TEST(LumoEventPlay, TheEventStopsWithItsOutFrameOnScreenAtAnySpeed)
{
    OneEvent e;
    ASSERT_TRUE(e.t.ok);
    const QStringList md5 = ReferenceMd5(SamplePath("h264_bframes.mp4"));
    ASSERT_GE(md5.size(), 80);
    const struct {
        Qt::MouseButton button;
        double spin;
        qint64 from;
        double ratio;
    } cases[] = {{Qt::LeftButton, 1.0, 90, 1.0}, {Qt::RightButton, 2.0, 90, 1.0}, {Qt::LeftButton, 2.5, 55, 2.5}};
    for (const auto &c : cases) {
        e.w->SpinEdit_SpeedVideo->setValue(c.spin);
        e.p->SetPlayerFramePosition(c.from);
        ASSERT_TRUE(WaitFor([&] { return e.p->Player()->ShownFrameNumber() == c.from; }));
        EXPECT_EQ(e.PlayUntilPaused(c.button), 80) << c.from << " at " << c.spin;
        EXPECT_EQ(e.p->Player()->CurrentFrameMd5(), md5.value(79).toLatin1());
        EXPECT_DOUBLE_EQ(e.p->PlayerSpeedRatio(), c.ratio);
        EXPECT_EQ(e.w->LabelForward_X->isHidden(), c.ratio == 1.0);
    }
    // Without a selected event the button only makes the events area current.
    e.w->TreeView_Eventos->SetSelected(nullptr);
    e.w->WorkArea = 0;
    e.p->SetPlayerFramePosition(20);
    e.w->BtnPlayJugadaMouseDown(Qt::LeftButton);
    EXPECT_EQ(e.w->WorkArea, 4);
    EXPECT_NE(e.p->PlayerState(), ps_Playing);
}

TEST(LumoEventPlay, EachPressStopsAtTheNextPhotoThenAtTheEnd)
{
    OneEvent e;
    ASSERT_TRUE(e.t.ok);
    // The first photo's picture exists, the second's does not.
    const QString folder = e.t.place.Folder() + "Match_DataBase/Partido1";
    QDir().mkpath(folder);
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(folder + "/foto60.jpg"));
    e.AddPhoto(60, "foto60.jpg");
    e.AddPhoto(70, "foto70.jpg");
    QWidget *still = e.w->Panel_FotoPlay;

    e.p->SetPlayerFramePosition(50);
    EXPECT_EQ(e.PlayUntilPaused(), 60);
    EXPECT_FALSE(still->isHidden());
    EXPECT_EQ(e.PlayUntilPaused(), 70);
    EXPECT_TRUE(still->isHidden());
    EXPECT_EQ(e.PlayUntilPaused(), 80);

    // A photo before the position is passed by.
    e.p->SetPlayerFramePosition(65);
    EXPECT_EQ(e.PlayUntilPaused(), 70);
    // Without the option the event plays through.
    Program().PauseOnPhotoOption = 0;
    e.p->SetPlayerFramePosition(50);
    EXPECT_EQ(e.PlayUntilPaused(), 80);
}

TEST(LumoEventPlay, OnlyTheShownMatchsFramesStopTheEventAndTheClockCounts)
{
    OneEvent e;
    ASSERT_TRUE(e.t.ok);
    TForm_Lumo *w = e.w;
    e.p->SetPlayerFramePosition(60);
    w->BtnPlayJugadaMouseDown(Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return e.p->PlayerState() == ps_Playing; }));
    // The other match's player reaches the end frame: nothing stops.
    w->VG_Partido0FrameProgress(e.t.Player(1), 80);
    EXPECT_EQ(e.p->PlayerState(), ps_Playing);
    w->VG_Partido0FrameProgress(e.p, 80);
    EXPECT_NE(e.p->PlayerState(), ps_Playing);

    // An open sequence's clock over the video.
    w->SequenceStartFrame = 10;
    w->BtnFrFinJug->setEnabled(true);
    w->VG_Partido0FrameProgress(e.p, 10);
    EXPECT_EQ(w->Label_TiempoPosesion->text(), "00:00");
    w->VG_Partido0FrameProgress(e.p, 10 + 75 * 25);
    EXPECT_EQ(w->Label_TiempoPosesion->text(), "01:15");
}

TEST(LumoTrimBar, TheBarShowsTheEventAndClicksStretchItWithinTheVideo)
{
    OneEvent e;
    ASSERT_TRUE(e.t.ok);
    TForm_Lumo *w = e.w;
    // 1.2 s on 272 pixels: 136 pixels a second, the in-frame at 20 %.
    EXPECT_EQ(w->ClipBarZoom, 136);
    const ClipBarScale scale{w->ClipBarZoom, w->ClipBarOrigin};
    const int xi = ClipBarX(50, scale, 25);
    EXPECT_NEAR(xi, 54, 1);
    EXPECT_EQ(w->PositionTrackBar_IniJ->x() + 10 - w->PanelTrackBar_ClipVideoPL->x(), xi);
    EXPECT_EQ(BarPixel(w->Image_EVC, xi - 20, 20), kClipBarOutside);
    EXPECT_EQ(BarPixel(w->Image_EVC, xi + 20, 20), QColor(Qt::white));
    EXPECT_TRUE(w->Label_PanelDuracion->text().endsWith(": 00:01"));
    EXPECT_TRUE(w->BtnPlayJugada->isEnabled());

    // A click inside only seeks.
    w->Image_EVCMouseDown(Qt::LeftButton, Qt::NoModifier, xi + 68);
    EXPECT_EQ(e.p->PlayerFramePosition(), 50 + 12);
    EXPECT_EQ(e.Cell(Start), "50");
    EXPECT_NE(e.Cell(Adjusted), "2");
    // A click left of the event moves its start there and marks it adjusted.
    e.t.Matches().SetCell(40, 0, "");
    w->Image_EVCMouseDown(Qt::LeftButton, Qt::NoModifier, xi - 27);
    EXPECT_EQ(e.Cell(Start), QString::number(ClipBarFrame(xi - 27, scale, 25)));
    EXPECT_EQ(w->CurrentEventStart, e.Cell(Start).toLongLong());
    EXPECT_EQ(e.Cell(Adjusted), "2");
    EXPECT_EQ(e.t.Matches().Cell(40, 0), "1");
    EXPECT_EQ(e.p->PlayerFramePosition(), e.Cell(Start).toLongLong());

    // Near the video's ends a click holds the event inside it.
    w->HyperGrid_Eventos.SetCell(Start, e.row, "3");
    w->HyperGrid_Eventos.SetCell(End, e.row, "97");
    w->DrawClipTrimBar(3, 97);
    w->Image_EVCMouseDown(Qt::LeftButton, Qt::NoModifier, 12);
    EXPECT_EQ(e.Cell(Start), "0");
    w->Image_EVCMouseDown(Qt::LeftButton, Qt::NoModifier, w->Image_EVC->width() - 12);
    EXPECT_EQ(e.Cell(End), QString::number(e.p->PlayerFrameCount()));

    // The set buttons move the start only later and the end only earlier.
    w->HyperGrid_Eventos.SetCell(Start, e.row, "50");
    w->HyperGrid_Eventos.SetCell(End, e.row, "80");
    w->DrawClipTrimBar(50, 80);
    const auto setAt = [&](qint64 frame, QToolButton *button) {
        e.p->SetPlayerFramePosition(frame);
        button->click();
    };
    setAt(40, w->Btn_IniClip);
    EXPECT_EQ(e.Cell(Start), "50");
    setAt(55, w->Btn_IniClip);
    EXPECT_EQ(e.Cell(Start), "55");
    setAt(90, w->Btn_FinClip);
    EXPECT_EQ(e.Cell(End), "80");
    setAt(75, w->Btn_FinClip);
    EXPECT_EQ(e.Cell(End), "75");
    EXPECT_EQ(w->CurrentEventEnd, 75);
}

TEST(LumoTrimBar, HandleDragsTrimWithinTheVideoAndTheWheelZooms)
{
    OneEvent e;
    ASSERT_TRUE(e.t.ok);
    TForm_Lumo *w = e.w;
    QFrame *in = w->PositionTrackBar_IniJ, *out = w->PositionTrackBar_FinJ;
    const int zoom = w->ClipBarZoom;

    // The in-handle 20 pixels earlier.
    const int inLeft = in->x();
    w->PositionTrackBar_IniJMouseDown(3);
    w->PositionTrackBarClipMouseMove(inLeft - 10 + 3);
    w->PositionTrackBarClipMouseMove(inLeft - 20 + 3);
    EXPECT_EQ(e.p->PlayerFramePosition(), e.Cell(Start).toLongLong());
    w->PositionTrackBarClipMouseUp();
    EXPECT_EQ(e.Cell(Start), QString::number(50 + RoundHalfEven(25.0 * -20 / zoom)));
    EXPECT_EQ(e.Cell(Adjusted), "2");
    EXPECT_EQ(e.t.Matches().Cell(40, 0), "1");

    // The out-handle past the video's end leaves the end on its last frame.
    e.w->HyperGrid_Eventos.SetCell(End, e.row, "97");
    w->DrawClipTrimBar(e.Cell(Start).toLongLong(), 97);
    const int limit = w->PanelTrackBar_ClipVideoPL->x() / 2 + w->PanelTrackBar_ClipVideoPL->width()
                      - w->PanelTrackBar_ClipVideoPL->x();
    w->PositionTrackBar_FinJMouseDown(2);
    for (int x = out->x(); x <= limit; x += 15)
        w->PositionTrackBarClipMouseMove(x + 2);
    w->PositionTrackBarClipMouseUp();
    EXPECT_EQ(e.Cell(End), QString::number(e.p->PlayerFrameCount()));
    EXPECT_EQ(w->CurrentEventEnd, e.p->PlayerFrameCount());

    // Over the bar the window's wheel zooms it.
    w->Image_EVCMouseMove(100);
    const int before = w->ClipBarZoom;
    EXPECT_TRUE(w->FormMouseWheel(false, Qt::NoModifier));
    EXPECT_EQ(w->ClipBarZoom, before > 3 ? before - 1 : 3);
}
