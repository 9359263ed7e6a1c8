// Playing the current event: its play and pause buttons, the stop at its
// out-frame and at its first photo, the clock of an open sequence, and the
// still picture sized over the video.
#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"

#include "analysis/LumoEventGrid.h"
#include "analysis/Unit_LumoParts.h"
#include "app/ErrorLog.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemHelpers.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "app/ProgramState.h"

#include <QDoubleSpinBox>

#include <exception>

using namespace LumoParts;
using namespace EventCol;

void TForm_Lumo::BtnPlayJugadaMouseDown(Qt::MouseButton button)
{
    // 1-2. The events area, directly; nothing more without a selected node.
    WorkArea = 4;
    if (!TreeView_Eventos->Selected() || !CurrentPlayer)
        return;
    try {
        // 3. The video goes into the event.
        TrimWorkingSet();
        const TextTable &grid = HyperGrid_Eventos;
        const int row = grid.CurrentRow();
        const qint64 start = CellNumber(grid, Start, row, 1);
        const qint64 end = CellNumber(grid, End, row, 1);
        qint64 position = CurrentPlayer->PlayerFramePosition();
        if (position >= end || position < start) {
            CurrentPlayer->SetPlayerFramePosition(start);
            position = start;
        }
        // 4-5. Event playback at the chosen speed.
        PlaybackMode = 2;
        DrawPeriodGraph(0, GraficaPeriodosTiempo_Lumo, CurrentPlayer);
        const double ratio = button == Qt::LeftButton ? SpinEdit_SpeedVideo->value() : 1.0;
        CurrentPlayer->SetPlayerSpeedRatio(ratio);
        if (ratio != 1.0) {
            LabelForward_X->show();
            LabelForward_X->raise();
            LabelForward_X->repaint();
        } else {
            LabelForward_X->hide();
        }
        // 6. No photo over the video; the stop is armed afresh.
        Panel_FotoPlay->hide();
        if (EventGridPanel *part = EventGridPanel::Of(this))
            part->ShowPhotoEditButton(false);
        PhotoStopFrame = 0;
        PhotoEventRow = 0;
        BtnPauseJugada->raise();
        UpdateMatchTitle();
        // 7. Trimmed since it was chosen: back to its start.
        bool playing = false;
        if (CurrentEventEnd > 0 && position >= CurrentEventEnd && CurrentEventStart < CurrentEventEnd) {
            CurrentPlayer->SetPlayerFramePosition(start);
            position = start;
            CurrentPlayer->RunPlayer();
            playing = true;
        }
        // 8. The first photo of the event after the position.
        if (Program().PauseOnPhotoOption == 1 && CellNumber(grid, Type, row, 4) < PhotoEvent) {
            if (const int photo = FindPhotoStop(grid, row, position, CurrentMatchRef()); photo > 0) {
                PhotoEventRow = photo;
                PhotoStopFrame = CellNumber(grid, Start, photo, 1);
            }
        }
        // 9. Play.
        if (CurrentEventStart < CurrentEventEnd && position + 2 >= CurrentEventStart && position < CurrentEventEnd) {
            if (!playing)
                CurrentPlayer->RunPlayer();
            MarcadorCronoG1_VideoAnticipado->raise();
            MarcadorCronoG1_PosicionActual->raise();
            Label_DuracionEventoAct->show();
            Label_DuracionEventoAct->raise();
        }
    } catch (const std::exception &e) {
        ShowMessage(MsgIcon::Error, LangText[8551],
                    QString());
        WriteLog(QStringLiteral("Exception: PLYJ8336 ") + QString::fromLocal8Bit(e.what()));
    }
}

void TForm_Lumo::BtnPauseJugadaMouseDown()
{
    PlaybackMode = 2;
    if (CurrentPlayer)
        CurrentPlayer->PausePlayer();
    Panel_FotoPlay->hide();
    if (EventGridPanel *part = EventGridPanel::Of(this))
        part->ShowPhotoEditButton(false);
    BtnPlayJugada->raise();
}

void TForm_Lumo::VG_Partido0FrameProgress(TVideoEngine *player, qint64 frameNumber)
{
    // Only the shown match's frames count: a hidden player still running
    // must not stop the event or show its photo.
    if (!player || player != CurrentPlayer)
        return;
    // 1. The clock of an open sequence.
    if (SequenceStartFrame >= 0 && BtnFrFinJug->isEnabled())
        Label_TiempoPosesion->setText(
            SequenceClockText(frameNumber - SequenceStartFrame, CurrentPlayer->PlayerFrameRate()));
    if (PlaybackMode != 2)
        return;
    // 2. The event's clip: the trim bar, the photo stop, the stop at its end.
    SyncClipBarToPlayback();
    if (PhotoStopFrame > 0 && frameNumber == PhotoStopFrame) {
        CurrentPlayer->PausePlayer();
        ShowEventStill(PhotoEventRow);
    }
    if (CurrentEventEnd < 0 || frameNumber >= CurrentEventEnd)
        CurrentPlayer->PausePlayer();
}

void TForm_Lumo::FitStillPictureToVideo()
{
    if (!CurrentPlayer || CurrentPlayer->width() <= 0)
        return;
    const int W = CurrentPlayer->width(), H = CurrentPlayer->height();
    const int w = CurrentPlayer->VideoWidth(), h = CurrentPlayer->VideoHeight();
    if (w <= 0 || h <= 0)
        return;
    int width, height;
    if (double(H) / W > double(h) / w) {
        width = W + 2;
        height = h * width / w;
    } else {
        height = H + 4;
        width = w * height / h;
    }
    Panel_FotoPlay->setGeometry(PanelVideoPartido->width() / 2 - width / 2, PanelVideoPartido->height() / 2 - height / 2,
                                width, height);
    Image_FotoPlay->setScaledContents(true);
    Image_FotoPlay->setGeometry(0, 0, width, height);
}
