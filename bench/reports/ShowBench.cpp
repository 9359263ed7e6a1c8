// The reports window's show moving from one presentation slide to the next:
// two slides of 200 objects each, four of them clip markers with their clips;
// each step loads the slide, fits it to the screen and lays the clip buttons
// over the markers. Prints the median step in milliseconds against the
// 100 ms budget.
#include "BenchWindows.h"
#include "../BenchTiming.h"
#include "canvas/DiagramView.h"
#include "canvas/GraphNode.h"
#include "platform/TrcTreeView.h"
#include "reports/ReportOutline.h"
#include "reports/SlideFiles.h"
#include "reports/UnitInformes.h"
#include "shell/Startup.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// A 1600 x 900 slide of 200 objects, four of them clip markers; their IDs.
QList<quint32> WriteSlide(const QString &path)
{
    TDiagramGraph g;
    TGraphNode *page = g.InsertNode({0, 0, 1600, 900});
    page->SetTag(SlideObjectTag::Background);
    QList<quint32> markers;
    for (int i = 0; i < 199; ++i) {
        const int x = 20 + (i % 20) * 78, y = 20 + (i / 20) * 86;
        TGraphNode *n = g.InsertNode({x, y, x + 70, y + 60});
        if (i % 50 == 0) {
            n->SetTag(SlideObjectTag::ClipMarker);
            markers << n->ID();
        } else {
            n->SetText(QStringLiteral("Objeto %1").arg(i));
        }
    }
    g.SaveToFile(path);
    return markers;
}

} // namespace

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    QTemporaryDir home;
    qputenv("LUMORA_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    EndOnMessageBox();
    if (!CreateLongLivedWindows()) {
        std::printf("the program's windows could not be made\n");
        return 1;
    }
    TForm_Informe1 *w = Form_Informe1;
    // A report's files are data files: the report lies in the data folder.
    const QString folder = home.path() + QStringLiteral("/DATA/Informe/");
    QDir().mkpath(folder);
    w->CurrentReportFolder = folder;
    w->CurrentOutlinePath = folder + QStringLiteral("Informe.im2");
    w->InitReportFromAnalysis(1, QStringLiteral("2-1"), QStringLiteral("Liga"), QStringLiteral("Real Norte"),
                              QStringLiteral("Atlético Sur"), QDate(2026, 9, 12), QStringLiteral("12/09/2026"), 2, 2);
    w->resize(1600, 1000);
    w->show();
    w->Btn_Informe_Diapo2Click();
    int ref = 1, num = 1;
    for (int slide = 0; slide < 2; ++slide) {
        const QString file = SlideFileName(2 + slide * 5);
        const QList<quint32> markers = WriteSlide(folder + file);
        const int slideRef = ref++;
        w->HG_Diapos.SetRow(w->HG_Diapos.RowCount(), {QString::number(slideRef), "0", "", QStringLiteral("S%1").arg(slide),
                                                      "clWhite", "", "6", "6", "", "", "", "", file});
        w->HG_Clips_Diapo.SetRow(w->HG_Clips_Diapo.RowCount(), {QString::number(num++), "", file, "", "0", "0", "", "",
                                                                "", "", "", "", "", "D"});
        for (int m = 0; m < markers.size(); ++m) {
            const QString cover = SlideFileName(3 + slide * 5 + m);
            WriteSlide(folder + cover);
            w->HG_Diapos.SetRow(w->HG_Diapos.RowCount(), {QString::number(ref++), "1", QString::number(slideRef),
                                                          QStringLiteral("c%1").arg(m), "clSilver", "", "22", "24", "",
                                                          "", "", "", cover});
            const QString id = QString::number(markers[m]);
            for (const char *kind : {"DP", "V"})
                w->HG_Clips_Diapo.SetRow(w->HG_Clips_Diapo.RowCount(),
                                         {QString::number(num++), "", cover, "", "10", "50", "25", "Clip", "", "SI", id,
                                          "", "", QLatin1String(kind)});
        }
    }
    w->RebuildOutlineTree();
    w->TV_Esquema->FullExpand();
    w->TV_Esquema->SetSelected(w->TV_Esquema->Items()->NodeAt(1));
    w->PlayPresentacion->trigger();
    QApplication::processEvents();
    if (!w->ShowRunning) {
        std::printf("the show did not start\n");
        return 1;
    }
    bool forward = true;
    const double ms = MedianMs(21, [&] {
        if (forward)
            w->ShowNextItem();
        else
            w->ShowPreviousItem();
        forward = !forward;
        QApplication::processEvents();
    });
    const int buttons = int(w->Diapo_Disenyo->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size());
    std::printf("show step (200 objects, 4 clip buttons; %d children of the slide area): %.1f ms (budget 100 ms)\n",
                buttons, ms);
    FreeLongLivedWindows();
    return 0;
}
