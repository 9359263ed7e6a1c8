// texttable_bench: rows added one at a time to a hidden grid, the way the
// loaders fill the event grid, the match sheet and the variables table
// (a cell or a row past the last one grows the table), at 1,000 to 100,000
// rows. Beside each figure, the peer: the same rows, each its own list of
// cells, appended to a plain QVector<QStringList>. Each line prints the whole fill, the time per row and
// its growth over the line before: a fill linear in its rows grows about as
// much as its size.
#include "BenchTiming.h"

#include "platform/TextTable.h"

#include <QCoreApplication>
#include <QVector>

#include <cstdio>

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    QCoreApplication app(argc, argv);
    constexpr int kColumns = 28; // the event grid's width
    const QStringList row = [] {
        QStringList cells;
        for (int c = 0; c < kColumns; ++c)
            cells << QStringLiteral("celda %1").arg(c);
        return cells;
    }();
    const std::vector<int> sizes = BenchSizes({1000, 10000, 20000, 100000});
    struct Way {
        const char *name;
        std::function<void(int)> fill;
    };
    const Way ways[] = {
        {"SetRow past the last row", [&](int n) {
             TextTable t(kColumns, 1);
             for (int r = 0; r < n; ++r)
                 t.SetRow(r, row);
         }},
        {"SetCell past the last row", [&](int n) {
             TextTable t(kColumns, 1);
             for (int r = 0; r < n; ++r)
                 t.SetCell(3, r, row[3]);
         }},
        {"AppendRow + SetRow", [&](int n) {
             TextTable t(kColumns, 0);
             for (int r = 0; r < n; ++r)
                 t.SetRow(t.AppendRow(), row);
         }},
        // Each row its own list of cells, as every table row is.
        {"peer: QVector<QStringList>::append", [&](int n) {
             QVector<QStringList> v;
             for (int r = 0; r < n; ++r) {
                 QStringList own = row;
                 own.detach();
                 v.append(own);
             }
         }},
    };
    std::printf("Rows added one at a time (median of 5 runs):\n");
    for (const Way &way : ways) {
        double previous = 0;
        int previousSize = 0;
        for (int n : sizes) {
            const double ms = MedianMs(5, [&] { way.fill(n); });
            PrintGrowthLine(way.name, n, ms, previous, previousSize);
            previous = ms;
            previousSize = n;
        }
    }
    return 0;
}
