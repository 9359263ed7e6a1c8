#pragma once
// Timing shared by the small benchmark programs.
#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <vector>

// The median of `runs` timings of `work`, in milliseconds: steadier than the
// mean on a shared machine.
inline double MedianMs(int runs, const std::function<void()> &work)
{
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
