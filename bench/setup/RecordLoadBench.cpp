// record_load_bench: the body of an analysis record checked and read as the
// analysis loader reads it into the open matches' tables, with 1,000 to 100,000
// variables, events or match-sheet rows (one kind grown at a time, the
// others at a handful). Beside each, the peer: only cutting the same lines
// into their fields. Each line prints the time, the time per row and the
// growth over the line before; a linear load grows about as much as its size.
#include "LoadGrowth.h"

#include "analysis/EventRegister.h"
#include "formats/RecordCodecs.h"
#include "platform/TextTable.h"
#include "setup/AnalysisHandover.h"
#include "setup/VariableSet.h"

#include <QCoreApplication>

namespace {
QStringList Body(int variables, int events, int sheet)
{
    QStringList out = {"#VER#", "13", kVariablesSectionTag, "::GRUPO1::Juego;$$"};
    for (int v = 0; v < variables; ++v)
        out << QStringLiteral("Variable %1;%1;0;%1;31;10;3;$$;V%1;0;;clWhite;").arg(v);
    out << "" << "#ACTA DIGITAL#";
    for (int s = 0; s < sheet; ++s)
        out << QStringLiteral("1;%1;%2;%3;1;0;3;30;Alba --> [9] Nico;;;;;").arg(s * 10 + 10).arg(s * 10 + 5).arg(s * 10 + 15);
    out << "" << "#EVENTOS REGISTRADOS#";
    for (int e = 0; e < events; ++e)
        out << QStringLiteral("%1;;0;2;%2;%3;;;1;Alba;;Pase;;;;;;;;;;;;;;").arg(e + 1).arg(e * 10).arg(e * 10 + 50);
    out << QString(EventCol::Count, u';') << "##" << "";
    return out;
}
} // namespace

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    QCoreApplication app(argc, argv);
    PrintLoadAverage();
    const struct {
        const char *what;
        int variables, events, sheet;
    } kinds[] = {{"variables", 1, 0, 0}, {"events", 0, 1, 0}, {"match-sheet rows", 0, 0, 1}};
    for (const auto &kind : kinds) {
        std::printf("A record with N %s (median of 3 runs):\n", kind.what);
        LoadGrowth growth;
        for (int n : BenchSizes({1000, 10000, 100000})) {
            const QStringList lines = Body(kind.variables ? n : 5, kind.events ? n : 5, kind.sheet ? n : 5);
            std::printf("  %-36s %6d %11.2f ms\n", "(of which the check)", n, MedianMs(3, [&] {
                if (!RecordProblemLog(lines).isEmpty())
                    std::abort();
            }));
            growth.Run("checked and read into the tables", n, lines, [&] {
                if (const QString why = RecordProblemLog(lines); !why.isEmpty()) {
                    std::fprintf(stderr, "%s\n", qPrintable(why));
                    std::abort();
                }
                TextTable variables(VariableColumn::Count, 1000), events, sheet(14, 1);
                ResetEventGrid(events);
                LoadBuffers buffers;
                std::array<QString, 5> groups;
                ReadRecordBody(lines, 0, buffers, groups, variables);
                PutSheetLines(buffers.sheet, 0, sheet);
                PutEventLines(buffers.events, 0, 1, events);
                if (EventListEnd(events) < 2 || sheet.RowCount() < 2 || variables.Cell(0, 1).isEmpty())
                    std::abort();
            });
        }
    }
    return 0;
}
