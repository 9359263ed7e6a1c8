// The reports window's show moving from one presentation slide to the next:
// two slides of 200 objects each, four of them clip markers with their clips;
// each step loads the slide, fits it to the screen and lays the clip buttons
// over the markers. Its peer, timed in turn with each step: a plain Qt
// window of the same size doing the like with a plain file of the same
// objects (read with QDataStream, painted fitted by QPainter calls, four
// buttons laid over the markers). Prints the medians in milliseconds and of
// the steps' own ratios; budget: a step within 2x its peer.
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
#include <QDataStream>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
#include <memory>
#include <vector>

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

// The peer's slide: the same objects in a plain file, painted fitted to the
// window with their texts, the markers' places given to buttons.
struct PlainObject {
    QRect Box;
    QString Text;
    bool Marker = false;
};

void WritePlainSlide(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QDataStream out(&file);
    out << qint32(200) << QRect(0, 0, 1600, 900) << QString() << false;
    for (int i = 0; i < 199; ++i) {
        const int x = 20 + (i % 20) * 78, y = 20 + (i / 20) * 86;
        out << QRect(x, y, 70, 60) << (i % 50 == 0 ? QString() : QStringLiteral("Objeto %1").arg(i)) << (i % 50 == 0);
    }
}

class PlainShow : public QWidget
{
public:
    // Reads the slide, fits it and lays its buttons; the paint follows.
    void Step(const QString &path)
    {
        objects_.clear();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        QDataStream in(&file);
        qint32 count = 0;
        in >> count;
        for (int i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            PlainObject o;
            in >> o.Box >> o.Text >> o.Marker;
            objects_.push_back(o);
        }
        scale_ = std::min(width() / 1600.0, height() / 900.0);
        buttons_.clear();
        for (const PlainObject &o : objects_)
            if (o.Marker) {
                auto button = std::make_unique<QToolButton>(this);
                button->setText(QStringLiteral("Clip"));
                button->setGeometry(QRectF(o.Box.topLeft() * scale_, o.Box.size() * scale_).toRect());
                button->show();
                buttons_.push_back(std::move(button));
            }
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.scale(scale_, scale_);
        for (const PlainObject &o : objects_) {
            p.fillRect(o.Box, Qt::white);
            p.drawRect(o.Box);
            p.drawText(o.Box, Qt::AlignCenter | Qt::TextWordWrap, o.Text);
        }
    }

private:
    std::vector<PlainObject> objects_;
    std::vector<std::unique_ptr<QToolButton>> buttons_;
    double scale_ = 1;
};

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
    // The peer's window takes no focus: a window that takes the screen from
    // the show ends it as Esc does, and the steps timed would be the design
    // view's, not the show's.
    const QString plainSlides[] = {home.path() + QStringLiteral("/plain1.dat"), home.path() + QStringLiteral("/plain2.dat")};
    for (const QString &path : plainSlides)
        WritePlainSlide(path);
    PlainShow plain;
    plain.setAttribute(Qt::WA_ShowWithoutActivating);
    plain.setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    plain.setGeometry(w->Diapo_Disenyo->geometry());
    plain.show();
    QApplication::processEvents();
    w->PlayPresentacion->trigger();
    QApplication::processEvents();
    if (!w->ShowRunning) {
        std::printf("the show did not start\n");
        return 1;
    }
    // The peer paints as much as the show does: the show's canvas takes the
    // whole screen, the design area the peer was first laid over is smaller.
    plain.resize(w->SG_Diapositiva->size());
    QApplication::processEvents();
    if (plain.size() != w->SG_Diapositiva->size()) {
        std::printf("the peer's window could not take the canvas's size\n");
        return 1;
    }
    bool forward = true;
    int plainStep = 0;
    const TimesInTurn t = TimeInTurn(
        21,
        [&] {
            if (forward)
                w->ShowNextItem();
            else
                w->ShowPreviousItem();
            forward = !forward;
            QApplication::processEvents();
        },
        [&] {
            plain.Step(plainSlides[plainStep++ % 2]);
            QApplication::processEvents();
        });
    if (!w->ShowRunning) {
        std::printf("the show ended while its steps were timed\n");
        return 1;
    }
    const int buttons = int(w->Diapo_Disenyo->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size());
    std::printf("show step (200 objects, 4 clip buttons; %d children of the slide area; %dx%d pixels, each): "
                "median %.1f ms; plain Qt peer %.1f ms\n",
                buttons, plain.width(), plain.height(), t.Ours, t.Peer);
    PrintRatioBudget("a show step", t.Ratio, 2.0);
    PrintLoadAverage();
    FreeLongLivedWindows();
    return 0;
}
