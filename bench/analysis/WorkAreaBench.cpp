// analysis_window_bench: the analysis window's work-area switch, which runs
// whenever the pointer crosses into another area. The window shown at
// 1600 x 1000 over an open match (a paused 10-second video, both call-ups)
// with a 300-event register; the switch 1 -> 4 -> 10 -> 2 is timed per step,
// the call alone and the call with the repaints it asks for (what the user
// waits for). Its peer, timed in turn: a plain Qt window of the same size
// with as many areas as the analysis window has (a framed header, a tree of
// 300 items, a panel of buttons each) whose switch gives every area its plain look back, then
// gives the chosen one its highlight, shows its buttons, raises it and
// gives its tree the focus. Prints the medians and the switches' own
// ratios; budget: the switch within 2x its peer, alone and with its paints.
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
#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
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

// The peer: the work areas in a plain window, one highlighted at a time.
constexpr int kAreas = 11;
class PlainWorkAreas : public QWidget
{
public:
    PlainWorkAreas()
    {
        resize(1600, 1000);
        for (int a = 0; a < kAreas; ++a) {
            Area &area = areas_[a];
            area.Frame = new QFrame(this);
            area.Frame->setFrameShape(QFrame::Box);
            area.Frame->setAutoFillBackground(true);
            const QRect cell((a % 4) * 400, (a / 4) * 333, 400, 333);
            area.Frame->setGeometry(cell.adjusted(2, 2, -2, -52));
            auto *layout = new QVBoxLayout(area.Frame);
            area.Header = new QLabel(QStringLiteral("Zona %1").arg(a), area.Frame);
            area.Header->setAutoFillBackground(true);
            area.Tree = new QTreeWidget(area.Frame);
            for (int i = 0; i < 300; ++i)
                area.Tree->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("Ataque --> Pase %1").arg(i)}));
            layout->addWidget(area.Header);
            layout->addWidget(area.Tree);
            area.Buttons = new QFrame(this);
            area.Buttons->setGeometry(cell.left() + 2, cell.bottom() - 49, 396, 48);
            for (int b = 0; b < 6; ++b)
                (new QToolButton(area.Buttons))->setGeometry(b * 60, 5, 56, 40);
        }
    }

    void Activate(int a)
    {
        for (Area &area : areas_) {
            area.Frame->setPalette(palette());
            area.Header->setPalette(palette());
        }
        for (int i = 0; i < kAreas; ++i)
            areas_[i].Buttons->setVisible(i == a);
        Area &area = areas_[a];
        QPalette highlight = area.Frame->palette();
        highlight.setColor(QPalette::Window, Qt::white);
        highlight.setColor(QPalette::WindowText, Qt::blue);
        area.Frame->setPalette(highlight);
        QPalette header = area.Header->palette();
        header.setColor(QPalette::Window, Qt::darkBlue);
        header.setColor(QPalette::WindowText, Qt::white);
        area.Header->setPalette(header);
        area.Frame->raise();
        area.Tree->setFocus();
    }

private:
    struct Area {
        QFrame *Frame = nullptr;
        QLabel *Header = nullptr;
        QTreeWidget *Tree = nullptr;
        QFrame *Buttons = nullptr;
    };
    Area areas_[kAreas];
};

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

    PlainWorkAreas plain;
    plain.show();
    QApplication::processEvents();
    const int areas[] = {1, 4, 10, 2};
    int step = 0, plainStep = 0;   // the peer's areas take the same numbers
    auto next = [&] { w->ActivateWorkArea(areas[step++ % 4]); };
    auto plainNext = [&] { plain.Activate(areas[plainStep++ % 4]); };
    const TimesInTurn call = TimeInTurn(201, next, plainNext);
    const TimesInTurn painted = TimeInTurn(
        201,
        [&] {
            next();
            QApplication::processEvents();
        },
        [&] {
            plainNext();
            QApplication::processEvents();
        });
    std::printf("work-area switch 1 -> 4 -> 10 -> 2, 300 events, window 1600 x 1000\n");
    std::printf("ActivateWorkArea alone                  median %8.2f ms   plain Qt peer %8.2f ms\n", call.Ours,
                call.Peer);
    std::printf("ActivateWorkArea + the repaints it asks median %8.2f ms   plain Qt peer %8.2f ms\n", painted.Ours,
                painted.Peer);
    PrintRatioBudget("the work-area switch alone", call.Ratio, 2.0);
    PrintRatioBudget("the work-area switch with its paints", painted.Ratio, 2.0);
    PrintLoadAverage();
    w->hide();
    w->CurrentPlayer = nullptr;
    FreeLongLivedWindows();
    return 0;
}
