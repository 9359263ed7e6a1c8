// analysis_open_bench: the analysis window's load of an analysed match's
// record, as the set-up window's "load" runs it (the record read and
// checked, the video opened, the tables, the event tree, the search and
// the window's view made), beside the loader alone on the same record (the
// record read and checked, its body put into fresh tables), timed in turn
// in the same run. The record holds 30,000 events of one match (3,000 in
// the short form) over a 10-second video; the set-up window is made
// before each load, untimed ("--make-record FOLDER" writes the record and
// its video there and stops). Prints the medians, the median of
// the runs' own ratios and the load average; budget: the window's load
// within 2x the loader alone.
#include "BenchShort.h"
#include "BenchTiming.h"
#include "BenchWindows.h"
#include "analysis/BenchEvents.h"

#include "analysis/AnalysisRecord.h"
#include "analysis/Unit_Lumo.h"
#include "app/ProgramState.h"
#include "platform/RichTree.h"
#include "platform/TextTable.h"
#include "platform/video/TVideoEngine.h"
#include "setup/AnalysisHandover.h"
#include "setup/UnitConfig.h"
#include "shell/Calend.h"
#include "shell/Startup.h"
#include "teams/TableStore.h"
#include "teams/Unit_DATOS.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTreeWidget>

#include <array>
#include <cstdio>
#include <memory>

using namespace EventCol;

namespace {

bool MakeVideo(const QString &path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=320x180:rate=25", "-t", "10",
                  "-c:v", "libx264", "-pix_fmt", "yuv420p", path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

QStringList MatchCells(const QString &record, const QString &video)
{
    return {"0", "Atletico Sur", "Rival Norte", "2-1", "12/09/2026", "Liga", "01/10/2026", "Ana", record, video,
            "25,00000000000", "", "", "18:30", "Club Sur", "$Buen partido$", "Estadio Sur", "", "3", "", "",
            "1;120;126;250;0;0;0;0;0;0;0;0;0;0;0;0;0;0;", "0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;", "clRed",
            "clWhite", "ATS", "RNO"};
}

// The record of `count` events of one match, written as the program saves one.
bool WriteRecord(const QString &record, const QString &video, int count)
{
    TableStore store;
    TextTable &matches = store.HG_ListaMultiPartidos;
    matches.SetColCount(48);
    matches.SetRow(0, MatchCells(record, video));
    QString players;
    for (int i = 0; i < 22; ++i)
        players += QStringLiteral("[%1] Jugador %1;%2;1;%3;152;154;$").arg(i + 1).arg(i + 1).arg(i);
    matches.SetCell(27, 0, players);
    matches.SetCell(28, 0, players);
    matches.SetCell(41, 0, QStringLiteral("Ataque;Fases de ataque"));
    matches.SetCurrentRow(0);
    ResetMatchSheet(store.HG_ActaDigital, matches);
    for (int i = 0; i < 40; ++i)
        store.HyperGrid_Lumo_Variables.SetRow(i + 1, {QString::number(i + 1), QString::number(i % 5 + 1),
                                                      QStringLiteral("Variable %1").arg(i), "0", "0", "0", "40",
                                                      "10", "3", "", "V", "0", "", ""});
    TextTable grid(Count, 1);
    FillBenchEvents(grid, count, QStringLiteral("Ataque --> Pase %1"));
    return bool(WriteAnalysisRecord(BuildAnalysisFileText(store, grid, 0, QDateTime::currentDateTime()), record));
}

// The loader alone: what any reader of the record does, into tables of its own.
bool LoadAlone(const QString &record, int count)
{
    const RecordToOpen read = ReadRecordToOpen(record);
    if (!read.Ok())
        return false;
    auto store = std::make_unique<TableStore>();
    TextTable events;
    ResetEventGrid(events);
    store->HyperGrid_Lumo_Variables.Clear(1000);
    LoadBuffers buffers;
    std::array<QString, 5> groups;
    ReadRecordBody(read.lines, 0, buffers, groups, store->HyperGrid_Lumo_Variables);
    PutSheetLines(buffers.sheet, 0, store->HG_ActaDigital);
    PutEventLines(buffers.events, 0, 1, events);
    return EventListEnd(events) == count + 1;
}

} // namespace

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    // "--make-record FOLDER": only the data, for looking at the window by
    // hand: the record (named as its folder) and its video written there.
    if (argc == 3 && QByteArray(argv[1]) == "--make-record") {
        QCoreApplication maker(argc, argv);
        const QString folder = QDir(QString::fromLocal8Bit(argv[2])).absolutePath() + u'/';
        const QString video = folder + QStringLiteral("partido.mp4");
        const QString record = folder + QDir(folder).dirName() + QStringLiteral(".lumos");
        // Records are written only inside the data folder that holds them.
        const int data = folder.lastIndexOf(QStringLiteral("/DATA/"));
        Program().DataRoot = data >= 0 ? folder.left(data + 6) : folder;
        const bool made = QDir().mkpath(folder) && MakeVideo(video) && WriteRecord(record, video, 30000);
        std::printf("%s %s\n", made ? "written:" : "not written:", qPrintable(record));
        return made ? 0 : 1;
    }
    BenchHome home;
    QApplication app(argc, argv);
    EndOnMessageBox();
    if (!CreateLongLivedWindows()) {
        std::printf("the program's windows could not be made\n");
        return 1;
    }
    Program().DataRoot = home.Data();
    Program().TeamSeasonName = QStringLiteral("Atletico Sur [2026-2027]");
    Form2->Label_EQUIPO1->setText(QStringLiteral("Atletico Sur"));
    const QString season = home.Data() + QStringLiteral("Teams/Atletico Sur [2026-2027]/");
    const QString folder = season + QStringLiteral("Match_DataBase/Partido1/");
    QDir().mkpath(folder);
    QDir().mkpath(season + QStringLiteral("Team_DataBase/Rival Norte"));
    const QString video = home.Path() + QStringLiteral("/partido.mp4");
    const QString record = folder + QStringLiteral("Partido1.lumos");
    if (!MakeVideo(video)) {
        std::printf("the test video could not be made (ffmpeg)\n");
        return 1;
    }
    const int count = ShortRun() ? 3000 : 30000;
    if (!WriteRecord(record, video, count)) {
        std::printf("the record could not be written\n");
        return 1;
    }
    TextTable &teams = Form_Datos->HG_Equipos;
    teams.Clear(20);
    for (int r : {1, 2}) {
        teams.SetCell(0, r, QString::number(r));
        teams.SetCell(1, r, r == 1 ? "Atletico Sur" : "Rival Norte");
        teams.SetCell(TableStore::TeamLoaded, r, "SI");
    }

    bool ok = true;
    // The set-up window with the record chosen, made untimed before each
    // load: the user has it open before asking for the load.
    std::unique_ptr<TFormConfig> config;
    const auto choose = [&] {
        config.reset();
        Program().ConfigMode = 2;
        Program().IsNewAnalysis = 1;
        TextTable &chosen = Form_Datos->HyperGrid_ListaPartidosSelect;
        chosen.Clear(300);
        const QStringList cells = MatchCells(record, video);
        for (int c = 0; c < 11; ++c)
            chosen.SetCell(c, 0, cells[c]);
        chosen.SetCell(21, 0, cells[21]);
        config = std::make_unique<TFormConfig>(Form2);
        config->show();
        auto *item = new QTreeWidgetItem(config->TreeView_ListadoP, {QStringLiteral("0")});
        item->setData(0, ItemDataRole, 0);
        QApplication::processEvents();
    };
    const auto windowLoad = [&] {
        config->LoadSelectedAnalyses();
        ok = ok && EventListEnd(Form_Lumo->HyperGrid_Eventos) == count + 1;
    };
    const auto loaderAlone = [&] { ok = LoadAlone(record, count) && ok; };
    const TimesInTurn load = TimeInTurn(7, windowLoad, loaderAlone, choose);
    config.reset();
    if (!ok) {
        std::printf("the record was not loaded whole\n");
        return 1;
    }
    std::printf("a %d-event record opened in the analysis window  median %9.2f ms\n", count, load.Ours);
    std::printf("  the loader alone (read + check + tables)           median %9.2f ms\n", load.Peer);
    std::printf("  the window's load / the loader alone, the runs' median ratio: %.2fx\n", load.Ratio);
    PrintRatioBudget("the window's load of a record", load.Ratio, 2.0);
    PrintLoadAverage();
    Form_Datos->HG_ListaMultiPartidos.Clear(1);
    Form_Lumo->hide();
    for (TVideoEngine *p : Form_Lumo->AllMatchPlayers())
        p->ClosePlayer();
    FreeLongLivedWindows();
    return 0;
}
