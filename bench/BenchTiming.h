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

// Ours and a peer doing like work, timed in turn so that both meet the same
// load: the median of each, in milliseconds, and the median of the runs'
// own ratios (ours / peer). `runs` in full; once in the short form.
// `before`, when given, runs untimed before each of ours.
struct TimesInTurn {
    double Ours = 0;
    double Peer = 0;
    double Ratio = 0;
};

inline TimesInTurn TimeInTurn(int runs, const std::function<void()> &ours, const std::function<void()> &peer,
                              const std::function<void()> &before = {})
{
    std::vector<double> a, b, ratios;
    for (int i = 0; i < BenchRuns(runs); ++i) {
        if (before)
            before();
        QElapsedTimer t;
        t.start();
        ours();
        a.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        peer();
        b.push_back(double(t.nsecsElapsed()) / 1e6);
        ratios.push_back(a.back() / std::max(b.back(), 1e-6));
    }
    for (auto *v : {&a, &b, &ratios})
        std::sort(v->begin(), v->end());
    return {a[a.size() / 2], b[b.size() / 2], ratios[ratios.size() / 2]};
}

// A budget line: `what` within `limit` times its peer, as measured.
inline void PrintRatioBudget(const char *what, double ratio, double limit)
{
    std::printf("budget: %s within %.3gx its peer: %s (%.2fx)\n", what, limit, ratio <= limit ? "holds" : "misses",
                ratio);
}
