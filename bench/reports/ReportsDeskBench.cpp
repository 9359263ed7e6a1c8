// The main window's reports desk refreshed over a team-season holding 60
// reports (each a first slide with a 1 MB JPEG background) and 200 analysis
// folders: listing, filtering, building the tiles and painting the desk once.
// Beside it, in turn, its peer in plain Qt: the season's folders listed, each
// report's first slide read whole from the disk, a JPEG of the backgrounds'
// size decoded at a tile's size for each, and the tiles painted onto a
// picture of the desk's size. Prints the medians in milliseconds and of the
// runs' own ratios; budget: within 2x the peer.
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
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QFrame>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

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
    auto refresh = [&] {
        Form2->Btn_Aplic_PlanJuego2Click();
        picture = QImage(desk->PanelInformes->size(), QImage::Format_RGB32);
        desk->PanelInformes->render(&picture);
    };
    // The peer: what any desk of these reports does at the least.
    const QSize tile(240, 135);
    auto peer = [&] {
        QImage board(desk->PanelInformes->size(), QImage::Format_RGB32);
        board.fill(Qt::white);
        QPainter painter(&board);
        int shown = 0;
        QDirIterator folders(season, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (folders.hasNext()) {
            const QString folder = folders.next();
            QFile slide(folder + QStringLiteral("/D0001.dps"));
            if (!slide.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = slide.readAll();
            QBuffer source(const_cast<QByteArray *>(&jpeg));
            QImageReader reader(&source, "jpeg");
            reader.setScaledSize(tile);
            const QImage thumbnail = reader.read();
            const int x = (shown % 5) * (tile.width() + 8), y = (shown / 5) * (tile.height() + 24);
            painter.drawImage(x, y, thumbnail);
            painter.drawText(x, y + tile.height() + 16, QFileInfo(folder).fileName() + QString::number(bytes.size()));
            ++shown;
        }
    };
    const TimesInTurn t = TimeInTurn(7, refresh, peer);
    const double ms = t.Ours, peerMs = t.Peer, ratio = t.Ratio;
    std::printf("reports desk: %d reports listed, %d analysis folders\n", int(desk->Memo_Files_Playlist.size()),
                analyses);
    if (int(desk->Memo_Files_Playlist.size()) != reports) {
        std::printf("the desk lists %d reports of %d\n", int(desk->Memo_Files_Playlist.size()), reports);
        return 1;
    }
    std::printf("refresh (list, filter, tiles, paint)  %8.2f ms\n"
                "peer (list, read, decode, paint)      %8.2f ms\n", ms, peerMs);
    PrintRatioBudget("desk refresh", ratio, 2.0);
    PrintLoadAverage();
    Form2->hide();
    FreeLongLivedWindows();
    return 0;
}
