// The main window's reports desk refreshed over a team-season holding 60
// reports (each a first slide with a 1 MB JPEG background) and 200 analysis
// folders: listing, filtering, building the tiles and painting the desk once.
// Prints the median of several runs in milliseconds against the 500 ms budget.
// "--short": 6 reports and 20 analysis folders, one refresh.
#include "BenchWindows.h"
#include "../BenchTiming.h"
#include "../BenchData.h"
#include "canvas/DiagramView.h"
#include "reports/ReportOutline.h"
#include "reports/ReportsDesk.h"
#include "shell/Calend.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    const int reports = ShortRun() ? 6 : 60, analyses = ShortRun() ? 20 : 200;
    QTemporaryDir home;
    qputenv("LUMORA_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    EndOnMessageBox();
    if (!CreateLongLivedWindows()) {
        std::printf("the program's windows could not be made\n");
        return 1;
    }
    Program().TeamSeasonName = QStringLiteral("Atletico Sur [2026-2027]");
    const QString season = Program().DataRoot + QStringLiteral("Teams/") + Program().TeamSeasonName + u'/';
    for (int i = 0; i < analyses; ++i) {
        const QString match = season + QStringLiteral("Match_DataBase/Partido %1/").arg(i, 3, 10, QLatin1Char('0'));
        QDir().mkpath(match);
        QFile f(match + QStringLiteral("Partido.lum"));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(4096, 'x'));
    }
    const QByteArray jpeg = JpegOfAboutOneMegabyte(7);
    for (int i = 0; i < reports; ++i) {
        const QString name = QStringLiteral("Informe %1 [Rival %2]").arg(i, 2, 10, QLatin1Char('0')).arg(i % 7);
        const QString folder = season + QStringLiteral("Report_DataBase/Report_%1/").arg(1 + i % 4) + name + u'/';
        QDir().mkpath(folder);
        ReportOutlineText text;
        text.header.subject = name;
        WriteOutlineFile(folder + name + (i % 2 ? QStringLiteral(".im1") : QStringLiteral(".pl2")), text.Lines());
        TDiagramGraph slide;
        TGraphNode *page = slide.InsertNode({0, 0, 1364, 766});
        page->SetTag(10001);
        page->SetBackground(TGraphPicture(TGraphPicture::Kind::JPEG, jpeg));
        TGraphNode *title = slide.InsertNode({100, 300, 1264, 460});
        title->SetText(name);
        slide.SaveToFile(folder + QStringLiteral("D0001.dps"));
    }

    Form2->resize(1600, 1000);
    Form2->show();
    // The desk is made on its first use.
    Form2->EnsureReportsDesk();
    ReportsDesk *desk = Form2->Desk_Informes;
    QImage picture(desk->PanelInformes->size(), QImage::Format_RGB32);
    const double ms = MedianMs(7, [&] {
        Form2->Btn_Aplic_PlanJuego2Click();
        picture = QImage(desk->PanelInformes->size(), QImage::Format_RGB32);
        desk->PanelInformes->render(&picture);
    });
    std::printf("reports desk: %d reports listed, %d analysis folders\n", int(desk->Memo_Files_Playlist.size()),
                analyses);
    if (int(desk->Memo_Files_Playlist.size()) != reports) {
        std::printf("the desk lists %d reports of %d\n", int(desk->Memo_Files_Playlist.size()), reports);
        return 1;
    }
    std::printf("refresh (list, filter, tiles, paint)  %8.2f ms  (budget 500 ms: %s)\n", ms, ms <= 500 ? "met" : "MISSED");
    Form2->hide();
    FreeLongLivedWindows();
    return 0;
}
