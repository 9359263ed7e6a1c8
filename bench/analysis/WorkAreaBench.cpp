// analysis_window_bench: the analysis window's work-area switch, which runs
// whenever the pointer crosses into another area. The window shown at
// 1600 x 1000 over an open match (a paused 10-second video, both call-ups)
// with a 300-event register; the switch 1 -> 4 -> 10 -> 2 is timed per step,
// the call alone (target: median under 4 ms per switch) and the call with the
// repaints it asks for (what the user waits for).
#include "BenchWindows.h"
#include "../BenchTiming.h"
#include "analysis/EventRegister.h"
#include "analysis/Unit_Lumo.h"
#include "platform/TextTable.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "shell/Calend.h"
#include "shell/Startup.h"
#include "teams/Unit_DATOS.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace EventCol;

namespace {

bool MakeVideo(const QString &path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=320x180:rate=25", "-t", "10",
                  "-c:v", "libx264", "-pix_fmt", "yuv420p", path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

void SetMatch(TextTable &matches, const QString &video)
{
    matches.Clear(0);
    matches.SetColCount(48);
    const QStringList cells = {
        "0", "Atletico Sur", "Rival Norte", "2-1", "12/09/2026", "Liga", "", "", "", video, "25,00000000000", "",
        "", "", "", "", "", "", "", "", "", "1;120;126;250;0;0;0;0;0;0;0;0;0;0;0;0;0;0;",
        "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;", "clRed", "clWhite", "ATS", "RNO"};
    matches.SetRow(0, cells);
    for (int side = 0; side < 2; ++side) {
        QString callUp = QStringLiteral("%1;0;0;0;10;%2;$").arg(side ? "Rival Norte" : "Atletico Sur").arg(side + 1);
        for (int i = 0; i < 18; ++i)
            callUp += QStringLiteral("[%1] Jugador %1;%1;1;%2;152;154;$").arg(i + 1).arg(i < 11 ? 0 : 1);
        matches.SetCell(27 + side, 0, callUp);
    }
    matches.SetCurrentRow(0);
}

// 300 events of match 0 spread over the video, every fifth a sequence with
// one sub-event.
void FillEvents(TextTable &grid)
{
    ResetEventGrid(grid);
    QString parent;
    for (int i = 0; i < 300; ++i) {
        const bool child = i % 5 == 1;
        const qint64 start = 1 + i * 250 / 300;
        if (!child)
            parent = QString::number(i + 1);
        grid.SetRow(i + 1, {QString::number(i + 1), child ? parent : QString(), child ? "1" : "0", "2",
                            QString::number(start), QString::number(start + 10), "", "0-0", "1//",
                            "ATS --> [9] Jugador 9", "1", QStringLiteral("Ataque --> Pase %1").arg(i), "", "", "",
                            QString::number(start + 5), "$comentario$", "", "", "", "40", "41", "149", "", "", "0",
                            QString::number(i + 1)});
    }
    KeepFreeRowAfterEvents(grid);
}

} // namespace

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    QTemporaryDir home;
    qputenv("LUMORA_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    EndOnMessageBox();
    const QString video = home.path() + QStringLiteral("/partido.mp4");
    if (!MakeVideo(video)) {
        std::printf("the test video could not be made (ffmpeg)\n");
        return 1;
    }
    if (!CreateLongLivedWindows()) {
        std::printf("the program's windows could not be made\n");
        return 1;
    }
    Program().TeamSeasonName = QStringLiteral("Atletico Sur [2026-2027]");
    SetMatch(Form_Datos->HG_ListaMultiPartidos, video);
    TForm_Lumo *w = Form_Lumo;
    w->CurrentPlayer = w->VG_Partido0;
    w->VG_Partido0->SetPlayerFileName(video);
    if (!w->VG_Partido0->OpenPlayer()) {
        std::printf("the test video could not be opened\n");
        return 1;
    }
    w->resize(1600, 1000);
    w->show();
    QApplication::processEvents();
    w->HG_ListaMultiPartidosClick(0);
    FillEvents(w->HyperGrid_Eventos);
    w->BuildEventTree(w->TreeView_Eventos);
    w->TreeView_Equipo1->SetSelected(w->TreeView_Equipo1->Items()->GetFirstNode());
    w->VG_Partido0->SetPlayerFramePosition(200);   // paused: the switch takes its lock
    QApplication::processEvents();

    const int areas[] = {1, 4, 10, 2};
    int step = 0;
    auto next = [&] { w->ActivateWorkArea(areas[step++ % 4]); };
    const double call = MedianMs(201, next);
    const double painted = MedianMs(201, [&] {
        next();
        QApplication::processEvents();
    });
    std::printf("work-area switch 1 -> 4 -> 10 -> 2, 300 events, window 1600 x 1000\n");
    std::printf("ActivateWorkArea alone                median %8.2f ms  (budget 4 ms: %s)\n", call,
                call <= 4 ? "met" : "MISSED");
    std::printf("ActivateWorkArea + the repaints it asks median %8.2f ms\n", painted);
    w->hide();
    w->CurrentPlayer = nullptr;
    FreeLongLivedWindows();
    return 0;
}
