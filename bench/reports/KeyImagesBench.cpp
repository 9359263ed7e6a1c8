// The key-image strip of a clip with 50 key images, each slide holding a
// 1080p JPEG frame: selecting the clip's node until its strip is built and
// arranged. Its peer, timed in turn: a plain Qt strip of 50 labels of the
// thumbnails' size, each showing the same JPEG read from a file of its own
// at that size (QImageReader). Prints the medians in milliseconds and of
// the runs' own ratios; budget: the strip within 2x its peer.
#include "BenchWindows.h"
#include "../BenchTiming.h"

#include "canvas/DiagramGraph.h"
#include "canvas/GraphNode.h"
#include "platform/TrcTreeView.h"
#include "platform/video/JpegWriter.h"
#include "reports/ReportKeyImages.h"
#include "reports/ReportOutline.h"
#include "reports/SlideFiles.h"
#include "reports/UnitInformes.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QDir>
#include <QFrame>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A 1920 x 1080 picture with enough detail to make a JPEG of real size.
QByteArray FrameJpeg(int seed)
{
    QImage frame(1920, 1080, QImage::Format_RGB888);
    QPainter p(&frame);
    for (int y = 0; y < 1080; y += 40)
        for (int x = 0; x < 1920; x += 40)
            p.fillRect(x, y, 40, 40, QColor((x * 7 + seed) % 256, (y * 3 + seed * 5) % 256, (x + y) % 256));
    p.end();
    return EncodeJpeg(frame, 90);
}

void WriteKeyImageSlide(const QString &path, const QByteArray &jpeg)
{
    TDiagramGraph g;
    MakeKeyImageSlide(g, QSize(1600, 900), QSize(1920, 1080));
    for (TGraphObject *o : g.Objects())
        if (auto *n = dynamic_cast<TGraphNode *>(o); n && o->Tag() == SlideObjectTag::VideoPlaceholder)
            n->SetBackground(TGraphPicture(TGraphPicture::Kind::JPEG, jpeg));
    g.SaveToFile(path);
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
    w->CurrentOutlinePath = folder + QStringLiteral("Informe.pl1");
    w->InitReportFromAnalysis(1, QStringLiteral("2-1"), QStringLiteral("Liga"), QStringLiteral("Real Norte"),
                              QStringLiteral("Atlético Sur"), QDate(2026, 9, 12), QStringLiteral("12/09/2026"), 1, 1);
    w->resize(1600, 1000);
    w->show();
    w->Btn_Informe_Diapo2Click();

    // Section A with clip "a1" (its cover D0003.dps), and a second clip to leave for.
    const QString cover = SlideFileName(3), other = SlideFileName(4);
    WriteKeyImageSlide(folder + SlideFileName(2), QByteArray());
    WriteKeyImageSlide(folder + cover, FrameJpeg(0));
    WriteKeyImageSlide(folder + other, FrameJpeg(1));
    w->HG_Diapos.SetRow(w->HG_Diapos.RowCount(),
                        {"1", "0", "", "A", "clWhite", "fsBold", "9", "9", "", "", "", "", SlideFileName(2)});
    w->HG_Diapos.SetRow(w->HG_Diapos.RowCount(), {"2", "1", "1", "a1", "clSilver", "", "22", "24", "3", "", "", "", cover});
    w->HG_Diapos.SetRow(w->HG_Diapos.RowCount(), {"3", "1", "1", "a2", "clSilver", "", "22", "24", "3", "", "", "", other});
    auto item = [w](const QStringList &cells) { w->HG_Clips_Diapo.SetRow(w->HG_Clips_Diapo.RowCount(), cells); };
    item({"1", "", SlideFileName(2), "", "0", "0", "", "", "", "", "", "", "", "D"});
    for (const QString &clip : {cover, other}) {
        item({"2", "", clip, "", "1", "1", "25", "", "", "", "", "", "", "DP"});
        item({"3", "", clip, "", "1", "5000", "25", "clip", "", "", "", "", "", "V"});
    }
    // The 50 key images of "a1", right after its "V" row.
    const int after = w->HG_Clips_Diapo.FindRow(ccDiapo, cover) + 1;
    for (int k = 0; k < 50; ++k) {
        const QString slide = SlideFileName(10 + k);
        const QByteArray jpeg = FrameJpeg(k + 2);
        WriteKeyImageSlide(folder + slide, jpeg);
        QFile plain(home.path() + QStringLiteral("/plain%1.jpg").arg(k));
        if (plain.open(QIODevice::WriteOnly))
            plain.write(jpeg);
        QStringList row(kOutlineColumns);
        row[ccNum] = "3", row[ccDiapo] = slide, row[ccInicio] = row[ccFin] = QString::number(10 + k * 90);
        row[ccFrameRate] = "25", row[ccTipoObjeto] = "F", row[ccRefHGDiapos] = cover;
        w->HG_Clips_Diapo.InsertRow(after + 1 + k);
        w->HG_Clips_Diapo.SetRow(after + 1 + k, row);
    }
    w->RebuildOutlineTree();
    w->TV_Esquema->FullExpand();
    RichTreeNode *a1 = nullptr, *a2 = nullptr;
    for (RichTreeNode *n : w->TV_Esquema->Items()->Nodes())
        (n->Text() == QLatin1String("a1") ? a1 : n->Text() == QLatin1String("a2") ? a2 : n) = n;
    if (!a1 || !a2) {
        std::printf("the clips were not found\n");
        return 1;
    }
    // Built once, so that the peer's thumbnails take the strip's size.
    w->TV_Esquema->SetSelected(a1);
    QApplication::processEvents();
    const QSize thumb = w->KeyImageThumbs().isEmpty() ? QSize(160, 90) : w->KeyImageThumbs().front()->size();
    QWidget strip;
    strip.resize(thumb.width() * 51, thumb.height());
    strip.show();
    std::vector<std::unique_ptr<QLabel>> labels;
    // Each run leaves for the other clip first; only the selection of "a1"
    // is timed. The peer's strip is made anew each run.
    const TimesInTurn t = TimeInTurn(
        7,
        [&] {
            w->TV_Esquema->SetSelected(a1);
            QApplication::processEvents();
        },
        [&] {
            labels.clear();
            for (int k = 0; k < 50; ++k) {
                QImageReader reader(home.path() + QStringLiteral("/plain%1.jpg").arg(k));
                reader.setScaledSize(thumb);
                auto label = std::make_unique<QLabel>(&strip);
                label->setGeometry((k + 1) * thumb.width(), 0, thumb.width(), thumb.height());
                label->setPixmap(QPixmap::fromImage(reader.read()));
                label->show();
                labels.push_back(std::move(label));
            }
            QApplication::processEvents();
        },
        [&] {
            w->TV_Esquema->SetSelected(a2);
            QApplication::processEvents();
        });
    std::printf("key-image strip of 50 key images: %d thumbnails of %d x %d, median %.1f ms; plain Qt peer %.1f ms\n",
                int(w->KeyImageThumbs().size()), thumb.width(), thumb.height(), t.Ours, t.Peer);
    PrintRatioBudget("the key-image strip", t.Ratio, 2.0);
    PrintLoadAverage();
    return 0;
}
