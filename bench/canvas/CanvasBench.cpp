// Load and save of a slide of 500 objects with a 1 MB JPEG background, in
// memory and through a file, its drawing onto a 1920 x 1080 picture, the
// painting of a 1920 x 1080 canvas window showing it and its export as
// metafile and bitmap files. Prints the median of many runs in milliseconds.
// The window is timed at each zoom from a thumbnail's to far in: its first
// paint there (nothing kept), a paint again (nothing changed) and a scroll by
// a line; beside them, the first paint at zoom 100, and the peer: the same
// background, shapes, texts and lines painted by plain QPainter calls onto a
// 1920 x 1080 picture at that zoom, nothing kept, timed in turn with the
// window's first paint. Budget: the first paint within 1.5x the peer, the
// paint again and the scroll within it. Then damaged streams of 30000
// records that share one ID. "--short": each timing once.
#include "../BenchTiming.h"
#include "../BenchData.h"
#include "canvas/DiagramGraph.h"
#include "canvas/DiagramView.h"
#include "canvas/GraphLink.h"
#include "canvas/GraphNode.h"
#include "canvas/GraphSurface.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
void BuildSlide(TDiagramGraph &g, const QByteArray &jpeg)
{
    TGraphNode *pitch = g.InsertNode({0, 0, 1024, 768});
    pitch->SetBackground(TGraphPicture(TGraphPicture::Kind::JPEG, jpeg));
    QVector<TGraphNode *> players;
    for (int i = 0; players.size() < 349; ++i) {
        TGraphNode *n = g.InsertNode({20 + (i % 30) * 33, 20 + (i / 30) * 60, 48 + (i % 30) * 33, 70 + (i / 30) * 60},
                                     NodeClasses(i % NodeClassCount()));
        n->SetText(QStringLiteral("Jugador %1").arg(i + 1));
        n->SetBrush({TColor(0x336699 + i), TBrushStyle::bsSolid});
        n->SetTag(i);
        players.append(n);
    }
    for (int i = 0; g.Objects().Count() < 500; ++i) {
        TGraphLink *l = g.InsertLink(players[i], players[(i * 7 + 3) % players.size()]);
        if (i % 3 == 0)
            l->SetText(QStringLiteral("pase %1").arg(i));
    }
}

// The peer of a window paint: what the slide shows at `zoom` (percent),
// drawn with plain QPainter calls, the background decoded once beforehand.
void PlainPaint(QImage &target, const TDiagramGraph &g, const QImage &background, int zoom)
{
    target.fill(Qt::white);
    QPainter p(&target);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(zoom / 100.0, zoom / 100.0);
    auto rect = [](const TGraphObject *o) {
        const GraphRect r = o->GetBoundsRect();
        return QRectF(r.Left, r.Top, r.Width(), r.Height());
    };
    for (int i = 0; i < g.Objects().Count(); ++i) {
        const TGraphObject *o = g.Objects()[i];
        if (o->IsLink()) {
            const auto *link = static_cast<const TGraphLink *>(o);
            if (link->Source() && link->Target())
                p.drawLine(rect(link->Source()).center(), rect(link->Target()).center());
            if (!o->Text().isEmpty())
                p.drawText(rect(o), Qt::AlignCenter, o->Text());
            continue;
        }
        if (i == 0) {
            p.drawImage(rect(o), background);
            continue;
        }
        // Each node's own shape (ellipses, triangles, rounded boxes...),
        // filled and outlined.
        p.setBrush(GraphColor(o->Brush().Color));
        p.drawPath(static_cast<const TGraphNode *>(o)->Region());
        p.drawText(rect(o), Qt::AlignCenter | Qt::TextWordWrap, o->Text());
    }
}

} // namespace

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    // A slide is a data file: the bench's own lie in its data folder.
    BenchHome home;
    QApplication app(argc, argv);
    const QByteArray jpeg = JpegOfAboutOneMegabyte(7);
    TDiagramGraph g;
    BuildSlide(g, jpeg);
    const QByteArray bytes = g.SaveToBytes();
    const QDir dir(home.Data());
    const QString file = dir.filePath(QStringLiteral("D0001.dps"));
    g.SaveToFile(file);

    TDiagramGraph h;
    const int runs = 50;
    const double loadMem = MedianMs(runs, [&] { h.LoadFromBytes(bytes); });
    const double saveMem = MedianMs(runs, [&] { (void)h.SaveToBytes(); });
    const double loadFile = MedianMs(runs, [&] { h.LoadFromFile(file); });
    const double saveFile = MedianMs(runs, [&] { h.SaveToFile(file); });
    // Pasting all 500 into the slide they came from renumbers every ID.
    const QByteArray copied = h.CopyToBytes(false);
    const double paste = MedianMs(runs, [&] {
        h.LoadFromBytes(bytes);
        h.PasteFromBytes(copied);
    });

    std::printf("slide: %d objects, JPEG %.2f MB, stream %.2f MB\n", int(g.Objects().Count()), jpeg.size() / 1048576.0,
                bytes.size() / 1048576.0);
    std::printf("load (memory)  %7.3f ms\nsave (memory)  %7.3f ms\n", loadMem, saveMem);
    std::printf("load (file)    %7.3f ms\nsave (file)    %7.3f ms\n", loadFile, saveFile);
    std::printf("load + paste of all 500 with new IDs  %7.3f ms\n", paste);

    // Drawing: the first draw decodes the background once; later ones reuse it.
    QImage frame(1920, 1080, QImage::Format_RGB32);
    auto draw = [&](int zoom) {
        frame.fill(Qt::white);
        QPainter painter(&frame);
        GraphSurface surface(painter, zoom);
        g.DrawObjects(surface, g.Objects());
    };
    QElapsedTimer first;
    first.start();
    draw(100);
    const double firstDraw = double(first.nsecsElapsed()) / 1e6;
    std::printf("draw, first (decodes the JPEG)  %7.3f ms\n", firstDraw);
    for (int zoom : {100, 200})
        std::printf("draw at zoom %d, 1920 x 1080  %7.3f ms\n", zoom, MedianMs(runs, [&] { draw(zoom); }));

    // The window: the whole 1920 x 1080 canvas (its scroll bars are widgets
    // of their own, repainted when they change).
    DiagramView view;
    view.resize(1920, 1080);
    view.Graph().LoadFromBytes(bytes);
    view.Graph().SetShowGrid(false);
    view.Graph().Objects()[10]->SetSelected(true);
    QImage window(1920, 1080, QImage::Format_RGB32);
    view.render(&window); // decodes the background once
    auto paint = [&] { view.render(&window, {}, {}, QWidget::DrawWindowBackground); };
    QImage plain(1920, 1080, QImage::Format_RGB32);
    const QImage background = QImage::fromData(jpeg);
    double worstFirst = 0, worstAgain = 0;
    std::printf("window paint, 1920 x 1080, beside plain QPainter calls painting the same:\n"
                "   zoom   first paint   paint again   scroll a line   first / at zoom 100   plain QPainter   "
                "first / plain\n");
    double atHundred = 0;
    for (int zoom : {100, 16, 50, 150, 200, 300, 400, 800, 1600, 3200, 36863}) {
        TDiagramGraph &shown = view.Graph();
        shown.SetZoom(zoom);
        paint();
        // The window's first paint and the peer's in turn, so that both
        // meet the same load.
        const TimesInTurn firsts = TimeInTurn(
            runs,
            [&] {
                shown.Invalidate();
                paint();
            },
            [&] { PlainPaint(plain, shown, background, zoom); });
        const double first = firsts.Ours, peer = firsts.Peer, ratio = firsts.Ratio;
        const double again = MedianMs(runs, paint);
        TGraphScrollBar &bar = shown.VertScrollBar();
        double scroll = -1;
        if (bar.MaxPosition() > 2 * bar.Increment()) {
            bar.SetPosition(bar.MaxPosition() / 2);
            paint();
            int step = bar.Increment();
            scroll = MedianMs(runs, [&] {
                step = -step;
                bar.SetPosition(bar.Position() + step);
                paint();
            });
        }
        if (zoom == 100)
            atHundred = first;
        worstFirst = std::max(worstFirst, ratio);
        worstAgain = std::max({worstAgain, again / peer, scroll / peer});
        std::printf("  %5d  %9.3f ms  %9.3f ms  ", zoom, first, again);
        if (scroll >= 0)
            std::printf("%10.3f ms   ", scroll);
        else
            std::printf("%13s   ", "-");
        std::printf("%9.2f           %9.3f ms   %9.2f\n", first / atHundred, peer, ratio);
    }
    const double metafile = MedianMs(10, [&] { g.SaveAsMetafile(dir.filePath(QStringLiteral("slide.emf"))); });
    const double bitmap = MedianMs(10, [&] { g.SaveAsBitmap(dir.filePath(QStringLiteral("slide.bmp"))); });
    std::printf("SaveAsMetafile  %7.3f ms (%.2f MB)\nSaveAsBitmap    %7.3f ms (%.2f MB)\n", metafile,
                QFileInfo(dir.filePath(QStringLiteral("slide.emf"))).size() / 1048576.0, bitmap,
                QFileInfo(dir.filePath(QStringLiteral("slide.bmp"))).size() / 1048576.0);
    std::printf("budget: first window paint within 1.5x plain QPainter at every zoom: %s (at most %.2fx)\n",
                worstFirst <= 1.5 ? "holds" : "misses", worstFirst);
    std::printf("budget: paint again and scroll within plain QPainter at every zoom: %s (at most %.2fx)\n",
                worstAgain <= 1.0 ? "holds" : "misses", worstAgain);
    PrintLoadAverage();

    // A damaged stream whose records all carry one ID: 30000 nodes, and
    // 30000 links between two nodes, every ID renumbered on loading.
    auto repeated = [&](TGraphObject *object, int count, const QByteArray &before, int beforeCount) {
        TGraphObjectList one;
        one.Add(object);
        const QByteArray record = g.WriteObjects(one).mid(4);
        QByteArray stream = QByteArray("0.GS");
        const qint32 total = qint32(count + beforeCount);
        stream.append(reinterpret_cast<const char *>(&total), 4);   // little-endian, as the stream stores it
        stream += before;
        for (int i = 0; i < count; ++i)
            stream += record;
        return stream;
    };
    TDiagramGraph pair;
    TGraphNode *a = pair.InsertNode({0, 0, 40, 40});
    TGraphNode *b = pair.InsertNode({100, 0, 140, 40});
    TGraphLink *link = pair.InsertLink(a, b);
    const QByteArray twoNodes = [&] {
        TGraphObjectList ab;
        ab.Add(a);
        ab.Add(b);
        return pair.WriteObjects(ab).mid(4);
    }();
    const QByteArray sameIdNodes = repeated(a, 30000, {}, 0);
    const QByteArray sameIdLinks = repeated(link, 30000, twoNodes, 2);
    TDiagramGraph damaged;
    std::printf("load of 30000 nodes sharing one ID  %7.3f ms\n",
                MedianMs(5, [&] { damaged.LoadFromBytes(sameIdNodes); }));
    std::printf("load of 30000 links sharing one ID  %7.3f ms\n",
                MedianMs(5, [&] { damaged.LoadFromBytes(sameIdLinks); }));

    h.LoadFromBytes(bytes);
    return h.SaveToBytes() == bytes ? 0 : 1;
}
