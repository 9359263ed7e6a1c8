#pragma once
// The event register the analysis benchmarks time: events of match 0, 25
// frames apart, every fifth a sequence with one child.
#include "analysis/EventRegister.h"
#include "platform/TextTable.h"

// `count` events; `description` takes the event's number as %1.
inline void FillBenchEvents(TextTable &grid, int count, const QString &description)
{
    ResetEventGrid(grid);
    QString parent;
    for (int i = 0; i < count; ++i) {
        const bool child = i % 5 == 1;
        const qint64 start = qint64(i) * 25;
        if (!child)
            parent = QString::number(i + 1);
        grid.SetRow(i + 1, {QString::number(i + 1), child ? parent : QString(), child ? "1" : "0", "2",
                            QString::number(start), QString::number(start + (child ? 20 : 75)), "", "0-0", "1//",
                            "ATS --> [9] Juan", "1", description.arg(i), "", "", "", QString::number(start + 10),
                            "$comentario$", "", "", "", "40", "41", "149", "", "", "0", QString::number(i + 1)});
    }
    KeepFreeRowAfterEvents(grid);
}
