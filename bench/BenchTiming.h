#pragma once
// Timing shared by the small benchmark programs.
#include "BenchShort.h"

#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <vector>

// The median of `runs` timings of `work`, in milliseconds: steadier than the
// mean on a shared machine. One timing in a bench's short form.
inline double MedianMs(int runs, const std::function<void()> &work)
{
    runs = BenchRuns(runs);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One line of a growth table: the size, the time of the whole job at that
// size, the time per item, and the ratio to the line before (a job linear in
// its size grows by about the ratio of the sizes: 10 from 10,000 to 100,000).
inline void PrintGrowthLine(const char *what, int size, double ms, double previousMs, int previousSize)
{
    std::printf("  %-34s %8d  %10.2f ms  %8.3f us/item", what, size, ms, ms * 1000.0 / std::max(1, size));
    if (previousMs > 0 && previousSize > 0)
        std::printf("  x%.1f for x%.3g", ms / previousMs, double(size) / previousSize);
    std::printf("\n");
}

// The load average, printed with every figure: the machine may be shared.
inline void PrintLoadAverage()
{
    double load[3] = {};
    if (getloadavg(load, 3) > 0)
        std::printf("load average: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
}
