// teams_bench: times, on generated data in a temporary folder,
//   1. a team-season of 40 players, 30 rival folders and 60 fixtures:
//      read + decipher + parse into the tables (rivals registered) + header
//      rebuild + section writers + encipher + atomic save;
//   2. the 30 rival files (20 players each): load all + save all;
//   3. a 500-line options file: read + decipher + check + encipher + save;
//   4. one access-key check (the deliberately slow verifier), for reference.
// Prints the best and the median of 25 runs in milliseconds.
#include "BenchShort.h"
#include "BenchData.h"

#include "platform/TextTable.h"
#include "formats/DataFiles.h"
#include "teams/AccessKey.h"
#include "teams/RivalTeams.h"
#include "teams/TableStore.h"
#include "teams/TeamSeasonText.h"
#include "teams/UserOptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Pads to two digits, so 7 gives "07", the form the day and month of the generated dates need.
QString Two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar('0')); }

// Builds one record per player, each of 14 fields ended by ";". Every arg call fills all the
// places of the lowest marker left, so the index goes in first and the team last, where a percent
// sign in its name can no longer be taken for a marker. For i = 30 the date is 03/05/1998, since
// 30 % 28 + 1 is 3, and the next two fields are "1,80" and "70".
QStringList PlayerRecords(const QString &team, int count, bool rivalForm)
{
    QStringList records;
    for (int i = 0; i < count; ++i) {
        QString r = QStringLiteral("Jugador %1;%2;ESP;foto%1.jpg;Nombre%1;Apellido%1 Segundo;%3/05/1998;1,8%4;7%4;"
                                   "Medio centro;ESP;Lateral;%5;$Observaciones del jugador %1$linea dos$;")
                        .arg(i).arg(i + 1).arg(Two(i % 28 + 1)).arg(i % 10).arg(team);
        // A rival's record carries one more, empty field, so its line ends in two semicolons.
        if (rivalForm)
            r += u';';
        records << r;
    }
    return records;
}

// Builds the plain lines of the team-season file, section by section, in the order the file holds
// them. Nothing is random, so two runs of the program time the same text, apart from the folder
// paths and the verifier.
QStringList TeamSeason(const TeamSeasonPlace &place, const QString &verifier)
{
    QStringList t = {
        "#DTA#" + place.dataRoot, "#TAM#" + place.FilePath(), "#E-T#" + place.teamSeason, "#LUMOS#" + verifier,
        "#INI#01/08/2026", "#FIN#30/06/2027", "#SKD#crest.jpg", "#CR1#clRed", "#CR2#$00FFFFFF", "#CR3#clBlack",
        "#OBS#$Equipo de la ciudad$Fundado en 1920$", "#WEB#https://example.org", "#IDI#", "#CAM#$Estadio$",
        "#PAIS#ESP - España", "#COR#ATS", "#L16#", "#L17#", "#L18#", "#L19#", "#COMPETIC#"};
    // These names, 0 to 5, are the ones the fixtures below point to with i % 6.
    for (int i = 0; i < 6; ++i)
        t << QStringLiteral("%1;Competicion %1;clRed;logo%1.png;2;0;;;").arg(i);
    t << "#CALEND#";
    // The day stays at 28 or less, so it exists in every month. Odd fixtures name the own team
    // first and even ones the rival: fixture 31 is the own team against "Rival 1", fixture 32 is
    // "Rival 2" against the own team. As i % 30 runs through 0 to 29 twice, each rival has two
    // fixtures, and its name must match a folder made in main.
    for (int i = 0; i < 60; ++i)
        t << QStringLiteral("%1/%2/2026;0;Competicion %3;%4;%5;2-1;0;0;$Nota del partido %6$;")
                 .arg(Two(i % 28 + 1), Two(i % 12 + 1)).arg(i % 6)
                 .arg(i % 2 ? place.ownTeam : QStringLiteral("Rival %1").arg(i % 30))
                 .arg(i % 2 ? QStringLiteral("Rival %1").arg(i % 30) : place.ownTeam).arg(i);
    t << "#LUMONAS#" << "#DEPORTISTAS#";
    t += PlayerRecords(place.ownTeam, 40, false);
    t << "#TECNICOS#" << "#NOTAS#";
    for (int i = 0; i < 10; ++i)
        t << QStringLiteral("Nota_%1;$009FFFFF;8;25;07/09/2026;$Tarea %1$;").arg(i + 1, 5, 10, QChar('0'));
    t << "#LINKS#";
    for (int i = 0; i < 10; ++i)
        t << QStringLiteral("Fav_%1;5;Enlace %1;Descripcion;https://example.org/%1;10;10;Icono;;;").arg(i);
    t << "#CONFIG#" << "#END#";
    return t;
}

struct Timing {
    double best, median;
};

// Runs the job and sorts the times, so the first is the best. With 25 runs the median is at index
// 12, the thirteenth; with an even count it is the upper of the two middle ones. At least one run
// is needed, as the results are read from the list without a check for an empty one.
Timing Time(int runs, const std::function<void()> &job)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        job();
        // Only the job lies between start and this reading; nanoseconds divided by a million give
        // milliseconds.
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2]};
}

void Report(const char *what, Timing t)
{
    std::printf("%-62s best %7.2f ms   median %7.2f ms\n", what, t.best, t.median);
}

} // namespace

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    // Declared before everything that writes into it, so it is destroyed last; its destructor
    // deletes the folder with all the generated files, also on the early return.
    QTemporaryDir home;
    qputenv("LUMORA_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);

    const QString dataRoot = home.path() + QStringLiteral("/DATA/");
    const TeamSeasonPlace place = TeamSeasonPlace::For(dataRoot, QStringLiteral("Atletico Sur"), QStringLiteral("2026-2027"));
    QDir().mkpath(place.RivalsFolder());
    // Made once, outside the timed jobs, because the derivation is slow; the file text and the
    // last measurement both use it.
    const QString verifier = MakeAccessKeyVerifier(QStringLiteral("Clave1"));
    // The first measurement reads this file back, so without it there is nothing to time and the
    // program stops.
    if (!WriteEnciphered(place.FilePath(), TeamSeason(place, verifier))) {
        std::fprintf(stderr, "cannot write the team-season file\n");
        return 1;
    }
    // 30 rivals with a file of 20 players each.
    {
        TableStore store;
        for (int i = 0; i < 30; ++i) {
            const QString name = QStringLiteral("Rival %1").arg(i);
            QDir().mkpath(place.RivalFolder(name));
            // Rivals fill consecutive rows from 2, so "Rival 0" is on row 2 and "Rival 29" on row
            // 31.
            const int row = 2 + i;
            store.HG_Equipos.SetRow(row, {QString::number(row), name, place.RivalFolder(name) + "escudo.png",
                                          "FRA - Francia", "clBlue", "clWhite", "clRed", "$Campo$", "$Obs$",
                                          "https://example.org", "SI", "SI", "R" + QString::number(i)});
            for (const QString &record : PlayerRecords(name, 20, true)) {
                const int p = store.HG_Jugadores.AppendRow();
                QStringList cells = {QString::number(p)};
                // Cell 0 holds the row's own number, which moves the record's fields to cells 1 to
                // 14. Splitting a rival's record gives 16 parts, the last two empty because of the
                // closing semicolons, and mid drops those two.
                cells += record.split(u';').mid(0, 14);
                store.HG_Jugadores.SetRow(p, cells);
            }
        }
        SaveModifiedRivalTeams(store, place);
    }

    const int runs = BenchRuns(25);
    // Each run starts from a new store, so no rows are left over from the run before. A failed
    // read or write only prints its reason and the run is still counted, so the figures mean
    // something only when nothing was printed.
    Report("team-season: read+parse+rebuild+encipher+save (40/30/60)", Time(runs, [&] {
        TableStore store;
        QString error;
        if (!ReadTeamSeasonFile(place.FilePath(), &store.Memo_Temporal_Equipo, &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
        const TeamSeasonData d = ParseTeamSeasonData(store.Memo_Temporal_Equipo, 1, store, place);
        const TeamSeasonHeader h = HeaderFromData(d);
        store.HG_Competiciones.Tag = 1;
        TeamSeasonSections sections;
        sections.notes = d.notes;
        sections.links = d.links;
        sections.squad = &store.HG_Jugadores;
        if (!WriteTeamSeasonHeader(store, h, place, sections, &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
    }));

    Report("rivals: load 30 files + save 30 files (20 players each)", Time(runs, [&] {
        TableStore store;
        RegisterRivalTeams(store.HG_Equipos, place.RivalsFolder(), place.ownTeam);
        for (int i = 0; i < 30; ++i) {
            const QString name = QStringLiteral("Rival %1").arg(i);
            LoadRivalTeamFile(name, store, place);
            // The mark goes on the current row, so this relies on the load just before having made
            // that rival's row current. It stands for an edit, giving the save after the loop a
            // changed team each time.
            store.HG_Equipos.SetCell(TableStore::TeamModified, store.HG_Equipos.CurrentRow(), QStringLiteral("SI"));
        }
        SaveModifiedRivalTeams(store, place);
    }));

    // The folder and a first options file must exist before timing starts, as every run begins by
    // reading them.
    QDir().mkpath(dataRoot + QStringLiteral("Users/ana"));
    QStringList options;
    ResetUserOptions(options, 1);
    SaveUserOptions(options, dataRoot, QStringLiteral("ana"));
    Report("options: read+decipher 500 lines + encipher+save", Time(runs, [&] {
        QStringList o;
        ReadUserOptions(o, dataRoot, QStringLiteral("ana"), 1);
        // Needs the read to have filled at least four lines, since indexing does not extend the
        // list.
        o[3] = QStringLiteral("Atletico Sur");
        SaveUserOptions(o, dataRoot, QStringLiteral("ana"));
    }));

    // Asks for 5 runs instead of 25 because one check is slow by design. The key is the one the
    // verifier was made from, so a successful match is timed.
    Report("access-key check (PBKDF2, once per sign-in)", Time(BenchRuns(5), [&] {
        AccessKeyMatches(verifier, QStringLiteral("Clave1"));
    }));
    return 0;
}
