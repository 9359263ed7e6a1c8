// The bar of the match periods under the video and the timeline's
// background with the match sheet's icons, seeking by a click on them, and
// the timeline's position line.
#include "analysis/Unit_Lumo.h"
#include "analysis/Unit_LumoParts.h"

#include "analysis/EventRegister.h"
#include "analysis/PeriodGraph.h"
#include "platform/RedrawLock.h"
#include "platform/video/TVideoEngine.h"
#include "widgets/SharedPictures.h"
#include "teams/Unit_DATOS.h"

#include <QToolButton>
#include <QLabel>

#include <cmath>

using namespace LumoParts;

namespace {
// The seek strip under the video is drawn dark (its style sheet's colour).
const QColor kSeekStripColour(0x20, 0x20, 0x20);

// Tests the pointer before it calls the player, so callers may pass a null player and read its
// frame rate, count or position only once this returns true.
bool VideoOpen(const TVideoEngine *player)
{
    return player && !player->PlayerFileName().isEmpty() && player->PlayerState() != ps_Closed;
}
} // namespace

// Collects the player's and the form's state into a PeriodGraphInput, has it painted into an image
// of the label's size and swaps the label's pixmap only on success. Each early return leaves the
// picture already shown.
void TForm_Lumo::DrawPeriodGraph(int mode, QLabel *image, TVideoEngine *player)
{
    if (!player || !image || !VideoOpen(player))
        return;
    // A call made during a panel drag is dropped, not queued. The bar catches up at the next timer
    // tick, which does not redraw the timeline.
    if (RedrawLockOwner() == RedrawLockGuard::kPanelDrag)
        return;
    // The set-up window draws its own bar (mode 3).
    if (mode != 0 && mode != 1)
        return;
    image->show();
    if (mode == 1 && (TagOf(Panel_Menu_Lumo) != 1 || !PanelCronograma->isVisible()))
        return;
    if (image->width() < 1 || image->height() < 1)
        return;

    PeriodGraphInput in;
    in.mode = mode;
    in.frameCount = player->PlayerFrameCount();
    in.position = player->PlayerFramePosition();
    if (in.frameCount < 1 || in.position < 0)
        return;
    // Periods count from 1 on both sides, so slot 0 is left alone.
    for (int i = 1; i <= 18; ++i)
        in.periods[i] = PeriodFrames[i];
    QWidget *panel = image->parentWidget();
    in.parentColor = image == GraficaPeriodosTiempo_Lumo ? kSeekStripColour
                                                          : panel->palette().color(panel->backgroundRole());
    if (mode == 1) {
        in.sheetShown = Btn_VerActaDigital->isChecked();
        in.panelHeight = panel->height();
        if (in.sheetShown && Form_Datos) {
            const TextTable &sheet = Form_Datos->HG_ActaDigital;
            const QString match = CurrentMatchRef();
            const SheetTeams teams = CurrentSheetTeams();
            // Row 0 needs no special case: text that is no number converts to frame 0 and is
            // skipped like an entry without a frame.
            for (int row = 0; row < sheet.RowCount(); ++row) {
                const qint64 frame = sheet.Cell(2, row).toLongLong();
                if (frame <= 0 || sheet.Cell(0, row) != match)
                    continue;
                // The flag tells a real icon 0 from a failed conversion, which also gives 0: "0"
                // keeps icon 0, an empty cell gets icon 7.
                bool numeric = false;
                int icon = sheet.Cell(8, row).toInt(&numeric);
                if (!numeric)
                    icon = 7;
                in.sheetIcons.push_back(
                    {frame, Pictures().ImageList_Eventos.Get(icon).toImage(), SheetEntryTeam(sheet.Cell(9, row), teams)});
            }
        }
    }
    QImage picture(image->size(), QImage::Format_RGB32);
    if (!PaintPeriodGraph(picture, in))
        return;
    image->setPixmap(QPixmap::fromImage(picture));
    // The timeline never shows its background without the marks of the
    // search result the event tree shows.
    if (image == ImageCronograma1)
        PaintSearchMarks();
}

// A negative frame from PeriodBarClickFrame means the click leads nowhere: the video stays, but
// the bar and the match sheet's row are still brought up to date.
void TForm_Lumo::GraficaPeriodosTiempo_LumoMouseDown(int x)
{
    if (!VideoOpen(CurrentPlayer) || CurrentPlayer->PlayerFrameRate() < 1)
        return;
    SeekMarkerDragging = false;
    const qint64 frame =
        PeriodBarClickFrame(x, GraficaPeriodosTiempo_Lumo->width(), CurrentPlayer->PlayerFrameCount());
    if (frame >= 0)
        CurrentPlayer->SetPlayerFramePosition(frame);
    DrawPeriodGraph(0, GraficaPeriodosTiempo_Lumo, CurrentPlayer);
    // The position is read back from the player, so the row chosen fits the frame it reports even
    // when no seek was made.
    SelectMatchSheetRowAtFrame(CurrentPlayer->PlayerFramePosition());
}

void TForm_Lumo::ImageCronograma1MouseDown(int x)
{
    if (!VideoOpen(CurrentPlayer) || CurrentPlayer->PlayerFrameRate() < 1 || ImageCronograma1->width() < 1)
        return;
    // The click becomes a share of the width, then of the frames: x 200 on a width of 800 is 25
    // percent, which in 90000 frames is frame 22500.
    const double percent = double(x) * 100.0 / ImageCronograma1->width();
    CurrentPlayer->SetPlayerFramePosition(
        qint64(std::nearbyint(double(CurrentPlayer->PlayerFrameCount()) * percent / 100.0)));
    DrawPeriodGraph(0, GraficaPeriodosTiempo_Lumo, CurrentPlayer);
    SelectMatchSheetRowAtFrame(CurrentPlayer->PlayerFramePosition());
}

void TForm_Lumo::Timer_TiempoCompeticionTimer()
{
    DrawPeriodGraph(0, GraficaPeriodosTiempo_Lumo, CurrentPlayer);
}

void TForm_Lumo::UpdateTimelinePositionMarker(int mode)
{
    if (TagOf(Panel_Menu_Lumo) != 1 || !VideoOpen(CurrentPlayer) || CurrentPlayer->PlayerFrameRate() < 1)
        return;
    // Subtracting the panel's x gives the track bar's offset inside it: 300 less 280 is 20. An
    // empty result leaves the line where it is.
    const std::optional<double> percent =
        TimelineMarkerPercent(mode, CurrentPlayer->PlayerFramePosition(), CurrentPlayer->PlayerFrameCount(),
                              PositionTrackBarPartido->x() - PanelTrackBarPartido->x(),
                              PositionTrackBarPartido->width(), PanelTrackBarPartido->width());
    if (!percent || ImageCronograma1->width() < 1)
        return;
    MarcadorCronoG1_PosicionActual->move(TimelineMarkerLeft(*percent, ImageCronograma1->width(), ImageCronograma1->x(),
                                                            PanelCronograma1->width()),
                                         MarcadorCronoG1_PosicionActual->y());
}

// To be called once per form: a second call would connect the slot again and draw the bar twice
// per tick.
void TForm_Lumo::ConnectClockHandlers()
{
    connect(Timer_TiempoCompeticion, &QTimer::timeout, this, &TForm_Lumo::Timer_TiempoCompeticionTimer);
}
