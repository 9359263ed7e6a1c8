// outline_load_bench: a report outline of 1,000 to 100,000 slides (sections
// of nine slides, each slide with a clip under it) read as the reports window
// reads one: the check that nothing of it would be lost, the parse, the
// slide grid and the outline tree. Beside it, the peer: only cutting the
// same lines into their fields, the least any reader of the text does. Each
// line prints the time, the time per slide and the growth over the line
// before; a linear load grows about as much as its size.
#include "LoadGrowth.h"

#include "platform/RichTree.h"
#include "platform/TextTable.h"
#include "formats/RecordCodecs.h"
#include "reports/ReportOutline.h"

#include <QCoreApplication>

namespace {
QStringList Row(int ref, int level, int parent, const QString &text, int image)
{
    QStringList row(kOutlineColumns);
    row[dcRef] = QString::number(ref);
    row[dcLevel] = QString::number(level);
    row[dcParent] = level == 0 ? QString() : QString::number(parent);
    row[dcTexto] = text;
    row[dcColorFont] = QStringLiteral("clSilver");
    row[dcImageIndex] = row[dcSelectedIndex] = QString::number(image);
    row[dcFile] = QStringLiteral("D%1.dps").arg(ref % 10000, 4, 10, QLatin1Char('0'));
    return row;
}

// `slides` rows: the cover, then sections of three slides with two clips each.
QStringList Outline(int slides)
{
    ReportOutlineText t;
    t.header.kind = 1;
    t.slides.append(Row(0, 0, 0, QStringLiteral("PORTADA"), 0));
    int section = 0, slide = 0;
    for (int ref = 1; t.slides.size() < slides; ++ref) {
        const int place = (ref - 1) % 10;
        if (place == 0) {
            section = ref;
            t.slides.append(Row(ref, 0, 0, QStringLiteral("SECCIÓN %1").arg(ref), 9));
        } else if (place % 3 == 1) {
            slide = ref;
            t.slides.append(Row(ref, 1, section, QStringLiteral("Diapositiva %1").arg(ref), 6));
        } else {
            t.slides.append(Row(ref, 2, slide, QStringLiteral("Jugador  |||  Pase %1").arg(ref), 22));
        }
    }
    for (int i = 0; i < slides; ++i) {
        QStringList clip(kOutlineColumns);
        clip[ccDiapo] = t.slides[i][dcFile];
        clip[ccTipoObjeto] = QStringLiteral("D");
        t.clips.append(clip);
    }
    return t.Lines();
}
} // namespace

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    QCoreApplication app(argc, argv);
    std::printf("Outline loads (median of 3 runs):\n");
    LoadGrowth growth;
    for (int n : BenchSizes({1000, 10000, 100000})) {
        const QStringList lines = Outline(n);
        int nodes = 0;
        growth.Run("check + parse + grid + tree", n, lines, [&] {
            if (!ReportOutlineText::Problem(lines).isEmpty())
                std::abort();
            const ReportOutlineText t = ReportOutlineText::Parse(lines);
            TextTable grid(kOutlineColumns, 1);
            grid.Clear(int(t.slides.size()));
            for (int r = 0; r < t.slides.size(); ++r)
                grid.SetRow(r, t.slides[r]);
            RichTreeModel tree;
            FillOutlineTree(tree, grid, t.header.kind);
            nodes = tree.Count();
        });
        if (nodes != n) {
            std::printf("  (%d nodes for %d rows!)\n", nodes, n);
            return 1;
        }
    }
    return 0;
}
