#pragma once
// A loader timed over growing sizes beside its peer, cutting the same lines
// into their fields, one growth line each (see PrintGrowthLine).
#include "BenchTiming.h"

#include "formats/RecordCodecs.h"

#include <QStringList>

#include <cstdlib>
#include <functional>

class LoadGrowth
{
public:
    // Times `load` over `lines` (median of 3) and the peer, and prints both.
    void Run(const char *what, int size, const QStringList &lines, const std::function<void()> &load)
    {
        const double ms = MedianMs(3, load);
        const double peer = MedianMs(3, [&] {
            qsizetype fields = 0;
            for (const QString &line : lines)
                fields += SplitRecord(line).size();
            if (fields == 0)
                std::abort();
        });
        PrintGrowthLine(what, size, ms, m_previous, m_previousSize);
        PrintGrowthLine("peer: the lines cut into fields", size, peer, m_previousPeer, m_previousSize);
        m_previous = ms;
        m_previousPeer = peer;
        m_previousSize = size;
    }

private:
    double m_previous = 0, m_previousPeer = 0;
    int m_previousSize = 0;
};
