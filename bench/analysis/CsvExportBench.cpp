// csv_export_bench: the analysis window's event export over 10,000, 30,000,
// 100,000 and 300,000 events of one match (every fifth a sequence with one child), as
// the export button runs it: the tree's nodes visited in order, the export
// grid built and its lines made, then written to a file. Beside it, the
// peer: the same rows' texts held in a plain vector, joined into lines and
// written. Each line prints the time, the time per event and the growth
// over the line before; a linear export grows about as much as its size. The
// largest size is there because the step to 100,000 can look super-linear
// for both export and peer once the rows outgrow the processor's caches; the
// step after it shows whether the growth goes on.
#include "BenchEvents.h"
#include "BenchTiming.h"

#include "analysis/EventExport.h"
#include "analysis/EventRegister.h"
#include "platform/Cp1252.h"
#include "platform/RichTree.h"
#include "platform/TextTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    QCoreApplication app(argc, argv);
    PrintLoadAverage();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/eventos.csv");
    TextTable matches(48, 1);
    matches.SetRow(0, {"0", "Atletico Sur", "Rival Norte", "2-1", "12/09/2026"});
    std::printf("CSV export of N events (median of 3 runs):\n");
    double previous = 0, previousPeer = 0;
    int previousSize = 0;
    for (const int n : BenchSizes({10000, 30000, 100000, 300000})) {
        TextTable events(EventCol::Count, 1);
        FillBenchEvents(events, n, QStringLiteral("Ataque --> Pase %1"));
        RichTreeModel tree;
        EventRegister(events, matches).BuildTree(tree);
        TextTable grid(9, 1);
        const double ms = MedianMs(3, [&] {
            QVector<ExportNode> nodes;
            for (const RichTreeNode *node : tree.Nodes())
                nodes.append({node->Level(), node->Data(), node->Text()});
            BuildEventExportGrid(grid, nodes, events, [](const QString &) { return 25.0; });
            if (!WriteEventExport(path, EventExportLines(grid)))
                std::abort();
        });
        // The peer: the exported cells from a plain vector, joined and written.
        std::vector<std::vector<QString>> rows;
        for (int r = 0; r < grid.RowCount(); ++r)
            rows.push_back(std::vector<QString>(grid.Row(r).begin(), grid.Row(r).end()));
        const double peer = MedianMs(3, [&] {
            QStringList lines;
            for (const std::vector<QString> &row : rows) {
                QString line;
                for (const QString &cell : row)
                    line += cell + u';';
                lines << line;
            }
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(JoinCrLf(lines)) < 0)
                std::abort();
        });
        PrintGrowthLine("nodes + grid + lines + file", n, ms, previous, previousSize);
        PrintGrowthLine("peer: a plain vector joined + file", n, peer, previousPeer, previousSize);
        previous = ms;
        previousPeer = peer;
        previousSize = n;
    }
    return 0;
}
