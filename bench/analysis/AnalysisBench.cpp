// analysis_bench: times, on generated data in a temporary folder,
//   1. one event registration (grid row and tree node) on a register that
//      already holds 5,000 events of one match (target: under 16 ms);
//   2. the record of a 3,000-event match: text built, enciphered and written
//      atomically, as the autosave does on the GUI thread (target: under
//      100 ms);
//   3. the timeline's background with four periods and 60 match-sheet
//      icons on a 3000 x 140 picture (target: under 5 ms), and the period
//      bar under the video on a 1000-pixel bar (target: under 1 ms);
//   4. the clip trim bar's drawing at 50 fps: the play strip of one played
//      frame (target: well under 1 ms, it runs on every frame) and one
//      handle-drag move (target: under 2 ms);
//   5. a search by subjects and variables over 9,999 events of three matches
//      with 40 subject and 200 variable keys, as every pick runs it (target:
//      under 30 ms), and the event matrix of 300 variable rows over the same
//      events (target: under 250 ms).
// Prints the best and the median of 25 runs (21 for the loads, with the
// median and p90 of each run's load beside its floor) in milliseconds, and
// the load average. "--short": each once, the loads of 3,000 events only.
#include "BenchEvents.h"
#include "BenchTiming.h"

#include "analysis/AnalysisRecord.h"
#include "analysis/ClipTrimBar.h"
#include "analysis/EventRegister.h"
#include "analysis/EventSearch.h"
#include "analysis/PeriodGraph.h"
#include "formats/DataFiles.h"
#include "formats/RecordCodecs.h"
#include "platform/RichTree.h"
#include "platform/TextTable.h"
#include "setup/AnalysisHandover.h"
#include "teams/TableStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace EventCol;

namespace {

void SetMatch(TextTable &matches, const QString &recordPath)
{
    matches.SetColCount(48);
    const QStringList cells = {
        "0", "Atletico Sur", "Rival Norte", "2-1", "12/09/2026", "Liga", "01/10/2026", "Ana", recordPath,
        "/videos/partido.mp4", "25,00000000000", "", "", "18:30", "Club Sur", "$Buen partido$", "Estadio Sur", "",
        "3", "", "", "100;70000;72000;140000;0;0;0;0;0;0;0;0;0;0;0;0;0;0;", "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;",
        "clRed", "$00FF0000", "ATS", "RNO"};
    matches.SetRow(0, cells);
    QString players;
    for (int i = 0; i < 22; ++i)
        players += QStringLiteral("[%1] Jugador %1;%2;1;%3;152;154;$").arg(i + 1).arg(i + 1).arg(i);
    matches.SetCell(27, 0, players);
    matches.SetCell(28, 0, players);
    matches.SetCell(41, 0, QStringLiteral("Ataque;Fases de ataque"));
    matches.SetCurrentRow(0);
}

// `count` events of match 0 under 40 variables. The events' text holds the
// record's separator, as a variable's name may.
void FillEvents(TextTable &grid, TableStore &store, int count)
{
    for (int i = 0; i < 40; ++i)
        store.HyperGrid_Lumo_Variables.SetRow(i + 1, {QString::number(i + 1), QString::number(i % 5 + 1),
                                                      QStringLiteral("Variable %1").arg(i), "0", "0", "0", "40",
                                                      "10", "3", "", "V", "0", "", ""});
    FillBenchEvents(grid, count, QStringLiteral("Ataque; Pase %1"));
}

void Report(const char *what, const std::function<void()> &setup, const std::function<void()> &run)
{
    std::vector<double> ms;
    for (int i = 0; i < BenchRuns(25); ++i) {
        setup();
        QElapsedTimer t;
        t.start();
        run();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-58s best %8.2f ms   median %8.2f ms\n", what, ms.front(), ms[ms.size() / 2]);
}

} // namespace

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    // The record is a data file: it lies in the data folder.
    BenchHome home;
    QCoreApplication app(argc, argv);
    PrintLoadAverage();
    const QString match = home.Data() + "Teams/Atletico Sur [2026-2027]/Match_DataBase/Partido1/";
    const QString record = match + "Partido1.lumos";
    QDir().mkpath(match);

    TableStore store;
    SetMatch(store.HG_ListaMultiPartidos, record);
    ResetMatchSheet(store.HG_ActaDigital, store.HG_ListaMultiPartidos);

    TextTable grid(Count, 1);
    RichTreeModel tree;
    EventRegister reg(grid, store.HG_ListaMultiPartidos);
    EventRegister::Request q;
    q.type = PlainEvent;
    q.kind = 2;
    q.secondsBefore = 10;
    q.secondsAfter = 3;
    q.image = 40;
    q.selectedImage = 41;
    q.subject = "ATS --> [9] Juan";
    q.description = "Ataque; Pase";
    q.frameRate = 25;

    FillEvents(grid, store, 5000);
    const TextTable::Contents full = grid.Save();
    // Halfway through the match, so that rows after it move too.
    q.frame = 2500 * 25 + 12;
    Report("insert one event among 5,000 (grid + tree)",
           [&] {
               grid.Restore(full);
               reg.BuildTree(tree);
           },
           [&] { reg.Insert(tree, q); });

    FillEvents(grid, store, 3000);
    const QDateTime now = QDateTime::currentDateTime();
    Report("build + encipher + write a 3,000-event record",
           [] {},
           [&] {
               const QStringList text = BuildAnalysisFileText(store, grid, 0, now);
               if (!WriteAnalysisRecord(text, record)) {
                   std::fprintf(stderr, "record not written\n");
                   std::exit(1);
               }
           });

    // The records of 3,000 and 30,000 events written so, then read back as the
    // loader reads one (deciphered, checked that it can be saved back whole,
    // its body put into the tables), beside the floor of any reader: the
    // file deciphered and its lines cut into fields.
    double worstP90 = 0;
    for (const int count : BenchSizes({3000, 30000})) {
        FillEvents(grid, store, count);
        if (!WriteAnalysisRecord(BuildAnalysisFileText(store, grid, 0, now), record)) {
            std::fprintf(stderr, "record not written\n");
            return 1;
        }
        const QByteArray what = QStringLiteral("read + check + load a %L1-event record").arg(count).toUtf8();
        const QByteArray floor = QStringLiteral("  floor: read + cut it into fields (%L1 events)").arg(count).toUtf8();
        std::vector<double> load, cut, ratios;
        for (int run = 0; run < BenchRuns(21); ++run) {
            QElapsedTimer t;
            t.start();
            // The loaded tables stay until the clock is read: the load ends
            // with the record held, releasing it is the next record's cost.
            auto held = std::make_unique<TableStore>();
            auto heldEvents = std::make_unique<TextTable>();
            {
                TableStore &opened = *held;
                TextTable &events = *heldEvents;
                QStringList lines;
                if (!ReadEncryptedTextFile(record, &lines)) {
                    std::fprintf(stderr, "record not read\n");
                    return 1;
                }
                if (const QString why = RecordProblemLog(lines); !why.isEmpty()) {
                    std::fprintf(stderr, "record refused: %s\n", qPrintable(why));
                    return 1;
                }
                ResetEventGrid(events);
                opened.HyperGrid_Lumo_Variables.Clear(1000);
                LoadBuffers buffers;
                std::array<QString, 5> groups;
                ReadRecordBody(lines, 0, buffers, groups, opened.HyperGrid_Lumo_Variables);
                PutSheetLines(buffers.sheet, 0, opened.HG_ActaDigital);
                PutEventLines(buffers.events, 0, 1, events);
                if (EventListEnd(events) != count + 1) {
                    std::fprintf(stderr, "%d events read back\n", EventListEnd(events) - 1);
                    return 1;
                }
            }
            load.push_back(t.nsecsElapsed() / 1e6);
            held.reset();
            heldEvents.reset();
            t.restart();
            // The floor keeps what it cut until its clock is read, as the
            // loader keeps its tables: let go line by line, the fields of
            // each took the same few hundred bytes again, and the floor
            // never paid for the memory that a record read and kept holds.
            std::vector<QStringList> kept;
            {
                QStringList lines;
                ReadEncryptedTextFile(record, &lines);
                kept.reserve(lines.size());
                for (const QString &line : lines)
                    kept.push_back(SplitRecord(line));
                if (kept.empty())
                    return 1;
            }
            cut.push_back(t.nsecsElapsed() / 1e6);
            kept.clear();
            kept.shrink_to_fit();
            ratios.push_back(load.back() / cut.back());
        }
        std::sort(load.begin(), load.end());
        std::sort(cut.begin(), cut.end());
        std::sort(ratios.begin(), ratios.end());
        // The ratios are of each run's own: the two ran back to back.
        const double p90 = ratios[std::min(ratios.size() - 1, size_t(0.9 * double(ratios.size() - 1) + 0.5))];
        std::printf("%-58s best %8.2f ms   median %8.2f ms   the floor's: median %.2fx, p90 %.2fx (goal 3x)\n",
                    what.constData(), load.front(), load[load.size() / 2], ratios[ratios.size() / 2], p90);
        std::printf("%-58s best %8.2f ms   median %8.2f ms\n", floor.constData(), cut.front(), cut[cut.size() / 2]);
        worstP90 = std::max(worstP90, p90);
    }
    std::printf("budget: a record's load within 3x its floor at the p90 of the runs: %s (at most %.2fx)\n",
                worstP90 <= 3.0 ? "holds" : "misses", worstP90);
    PrintLoadAverage();

    PeriodGraphInput timeline;
    timeline.mode = 1;
    timeline.parentColor = Qt::white;
    timeline.frameCount = 150000;
    timeline.position = 80000;
    const qint64 periods[] = {100, 70000, 72000, 140000, 140100, 144000, 144100, 148000};
    for (int i = 0; i < 8; ++i)
        timeline.periods[size_t(i + 1)] = periods[i];
    timeline.sheetShown = true;
    timeline.panelHeight = 140;
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(QColor(0xC0, 0x20, 0x20));
    for (int i = 0; i < 60; ++i)
        timeline.sheetIcons.push_back({100 + i * 2300, icon, 1 + i % 2});
    QImage timelinePicture(3000, 140, QImage::Format_RGB32);
    Report("timeline background: 4 periods, 60 sheet icons, 3000 x 140", [] {},
           [&] { PaintPeriodGraph(timelinePicture, timeline); });
    PeriodGraphInput bar = timeline;
    bar.mode = 0;
    bar.sheetIcons.clear();
    QImage barPicture(1000, 8, QImage::Format_RGB32);
    Report("period bar under the video, 1000 pixels", [] {}, [&] { PaintPeriodGraph(barPicture, bar); });

    // The clip trim bar at 50 fps: what every frame of a played event draws
    // (the play strip), and what one handle-drag move draws (the bar and the
    // strip with the scale kept).
    const ClipBarScale scale = FitClipBarScale(5000, 5400, 50, 272, 272);
    const int xi = ClipBarX(5000, scale, 50), xo = ClipBarX(5400, scale, 50);
    QImage strip(xo - xi, 31, QImage::Format_RGB32);
    qint64 frame = 5000;
    Report("trim bar play strip, one frame of a played event", [] {}, [&] {
        frame = frame >= 5400 ? 5000 : frame + 1;
        PaintClipPlayStrip(strip, Qt::white, ClipBarX(frame, scale, 50) - xi, 0, scale.Zoom);
    });
    QImage trimBar(272, 33, QImage::Format_RGB32);
    int shift = 0;
    Report("trim bar handle-drag move (bar + strip)", [] {}, [&] {
        shift = (shift + 1) % 40;
        PaintClipTrimBar(trimBar, xi - shift, xo, xi - shift - 10, xo, 10, scale.Zoom);
        PaintClipPlayStrip(strip, Qt::white, 0, 0, scale.Zoom);
    });

    // Three matches, 9,999 events under 300 variable paths (20 groups of 15).
    TextTable three(48, 3), events(Count, 1);
    for (int m = 0; m < 3; ++m) {
        three.SetCell(0, m, QString::number(m));
        three.SetCell(1, m, QStringLiteral("Local %1").arg(m));
        three.SetCell(2, m, QStringLiteral("Visitante %1").arg(m));
        three.SetCell(4, m, QStringLiteral("1%1/09/2026").arg(m));
    }
    ResetEventGrid(events);
    QVector<MatrixNode> nodes;
    for (int g = 0; g < 20; ++g) {
        const QString group = QStringLiteral("Grupo %1").arg(g);
        nodes.append({group, group, 0});
        for (int v = 0; v < 14; ++v)
            nodes.append({group + " --> " + QStringLiteral("Variable %1").arg(v), QStringLiteral("Variable %1").arg(v), 1});
    }
    events.SetRowCount(10001);
    for (int i = 1; i <= 9999; ++i) {
        QStringList cells(Count);
        cells[Number] = QString::number(i);
        cells[Start] = QString::number(i * 10);
        cells[Subject] = i % 3 ? QStringLiteral("ATS --> [%1] Jugador").arg(i % 20) : QStringLiteral("RNO");
        cells[Text] = nodes[i % nodes.size()].path;
        cells[Match] = QString::number(i % 3);
        cells[Key] = QString::number(i);
        events.SetRow(i, cells);
    }
    SearchQuery pick;
    for (int p = 0; p < 20; ++p)
        pick.subjectKeys << QStringLiteral("ATS --> [%1] Jugador").arg(p) << QStringLiteral("Atletico Sur --> [%1] Jugador").arg(p);
    QVector<VariablePick> picked;
    for (int v = 0; v < 200; ++v)
        picked.append({nodes[v].path, nodes[v].level == 0});
    pick.subjectKeys = SortedKeys(pick.subjectKeys);
    pick.variableKeys = VariableSearchKeys(picked);
    Report("search: 9,999 events, 40 subject and 200 variable keys", [] {},
           [&] { FindEvents(events, three, pick); });
    const QVector<MatrixRow> matrixRows = MatrixVariableRows(nodes);
    TextTable matrix;
    Report("event matrix: 300 rows, 9,999 events, 3 matches", [] {},
           [&] { BuildEventMatrixTable(matrix, matrixRows, events, three); });
    PrintLoadAverage();
    return 0;
}
