// setup_bench: times, on generated data in a temporary folder, the scan of
// the analysed-match browser: 300 enciphered records of 1,000 events each,
// one per match folder, read with the file cache warm (one scan first),
// beside its floor timed in turn in the same run: the same files read and
// deciphered into lines, nothing more, on one thread. Twice: listing the
// matches again, the files as the last scan read them; and a first scan,
// every file's status changed before it, so that each record is read and
// examined whole. Prints the load, the medians of 15 runs in milliseconds,
// the processor time of each, and the budgets: each scan within 100 ms, and
// within two and a half times its floor. "--short": 10 records, one scan
// timed.
#include "BenchTiming.h"
#include "BenchData.h"

#include "formats/DataFiles.h"
#include "platform/TextTable.h"
#include "setup/AnalysedMatches.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {
QStringList Record(int n, const QString &name)
{
    QStringList out = {"#VER#", "13", "#TIPO ANALISIS#", "1", "#LUMOS#", "#INFORMACION GENERAL#", name,
                       "01/05/2024", "20:15", "Autor", "Club", "$", "#COMPETICION#",
                       QStringLiteral("Liga %1").arg(n % 4), "10/03/2024", "Estadio", "#CATEGORIA#", "0",
                       "#ARCHIVO DE VIDEO#", "C:\\Videos\\match.mp4", "25.00000000000", "#FECHA Y HORA#",
                       "01/05/2024", "20:30", "#REF. TEMPORALES#", "1;0;67500;67600;135000;", "0;",
                       "#CONFIGURACION#", "::CAMPO::", "1", "clSilver", "clWhite", "clWhite", "clWhite",
                       "#ARCHIVO DE FC#", "01/05/2024", "", "#EQUIPOS/DEPORTISTAS#", "::EQUIPO1::clRed;AAA;;"};
    for (int p = 0; p < 18; ++p)
        out << QStringLiteral("[%1] Jugador local %1;%1;1;%1;152;152;").arg(p + 1);
    out << "" << "::EQUIPO2::clBlue;BBB;;";
    for (int p = 0; p < 18; ++p)
        out << QStringLiteral("[%1] Jugador visitante %1;%1;1;%1;152;152;").arg(p + 1);
    out << "" << "#VARIABLES/CATEGORIAS#";
    for (int g = 1; g <= 5; ++g) {
        out << QStringLiteral("::GRUPO%1::Grupo %1").arg(g);
        for (int v = 0; v < 8; ++v)
            out << QStringLiteral("Variable %1;%2;0;%2;%2;10;3;$;V%1;0;;clWhite;").arg(g * 10 + v).arg(v);
    }
    out << "" << "#ACTA DIGITAL#" << "" << "#EVENTOS REGISTRADOS#";
    for (int e = 0; e < 1000; ++e)
        out << QStringLiteral("%1;%2;%3;%4;Variable %5;1;12;Jugador local 3;;;;;;;;;;;;;;;;;0;")
                   .arg(e + 1).arg(e * 130).arg(e * 130 - 250).arg(e * 130 + 75).arg(e % 40);
    out << ";;;;;;;;;;;;;;;;;;;;;;;;;;;" << "##" << "";
    return out;
}
} // namespace

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    // The records are data files: they lie in the data folder.
    BenchHome home;
    QCoreApplication app(argc, argv);
    const QString folder = home.Data() + "Teams/Alba [2024-2025]/Match_DataBase/";
    const int records = ShortRun() ? 10 : 300;
    for (int n = 0; n < records; ++n) {
        const QString stem = QStringLiteral("[2024-%1-%2] [Alba] (%3-1) [Rival %4]")
                                 .arg(n / 28 % 12 + 1, 2, 10, QChar('0'))
                                 .arg(n % 28 + 1, 2, 10, QChar('0'))
                                 .arg(n % 5)
                                 .arg(n);
        QDir().mkpath(folder + stem);
        if (!WriteEnciphered(folder + stem + "/" + stem + ".lumos", Record(n, stem + ".lumos"))) {
            std::printf("the records could not be written\n");
            return 1;
        }
    }
    QStringList paths;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        paths << entry.absoluteFilePath() + "/" + entry.fileName() + ".lumos";
    TextTable table(48, 500);
    int found = 0;
    auto scan = [&] {
        table.Clear(500);
        found = 0;
        ScanAnalysisRecords(folder, QStringLiteral("Alba"), table, found);
    };
    // The floor: the same files read and deciphered into their lines, as
    // every reader of a record must, and nothing more.
    qsizetype floorLines = 0;
    auto floor = [&] {
        floorLines = 0;
        for (const QString &path : paths) {
            QStringList lines;
            if (ReadEncryptedTextFile(path, &lines))
                floorLines += lines.size();
        }
    };
    scan(); // the cache warm
    floor();
    const TimesInTurn times = TimeInTurn(15, scan, floor);
    // The first scan of the records: each file's status changed (its rights
    // set again as they are) before each, so that nothing a scan kept of it
    // holds and every record is read and examined whole.
    const auto touch = [&] {
        for (const QString &path : paths)
            QFile::setPermissions(path, QFile::permissions(path));
    };
    const TimesInTurn first = TimeInTurn(15, scan, floor, touch);
    // The processor time each takes, whatever threads it runs on: the scan
    // shares its records among threads, the floor reads them on one.
    const auto cpuMs = [](const std::function<void()> &work) {
        timespec a{}, b{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
        work();
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
        return double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_nsec - a.tv_nsec) / 1e6;
    };
    const double scanCpu = cpuMs(scan), floorCpu = cpuMs(floor);
    touch();
    const double firstCpu = cpuMs(scan);
    PrintLoadAverage();
    std::printf("scan of %d records of 1,000 events (%d found): median %.1f ms; their read and decipher alone %.1f ms\n",
                records, found, times.Ours, times.Peer);
    std::printf("the first scan, every record read whole: median %.1f ms; the floor beside it %.1f ms (%.2fx)\n",
                first.Ours, first.Peer, first.Ratio);
    std::printf("processor time of one scan %.1f ms, of a first scan %.1f ms (on up to %d threads); of the floor "
                "%.1f ms\n",
                scanCpu, firstCpu, RecordScanThreads(), floorCpu);
    std::printf("budget: the scan's median within 100 ms: %s (%.1f ms)\n", times.Ours <= 100 ? "holds" : "misses",
                times.Ours);
    std::printf("budget: the first scan's median within 100 ms: %s (%.1f ms)\n",
                first.Ours <= 100 ? "holds" : "misses", first.Ours);
    // The scan reads each record as its floor does, then examines it whole
    // as the loader would and reads its head: about as much again. A scan
    // that builds more than that per record (a save's tables, say) stands
    // out above this line.
    PrintRatioBudget("the scan", times.Ratio, 2.5);
    PrintRatioBudget("the first scan", first.Ratio, 2.5);
    return found == records && floorLines > 0 ? 0 : 1;
}
