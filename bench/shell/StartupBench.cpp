// Start-up of the program beside a bare Qt window, on an X server, in one run.
//
// For each program: the time from starting the process to its first
// top-level window mapped (the X server's MapNotify, seen from outside the
// program), and the resident memory once it rests. For Lumora also the time
// to its main window mapped and the resident memory at the desk: a fresh
// program folder holds a user profile whose options name the last
// team-season, the start button is pressed through the keyboard (Alt+E), the
// sign-in dialog's accept button is clicked, and the memory is read once the
// program rests on the desk. The programs run in turn, `runs` times each,
// first with a session bus of the bench's own (as on a desktop), then
// without one; for each, the medians are printed side by side with the
// budget: the first window within 1.5x the bare window, the main window
// within 2x, the resident memory at the desk within 2x the bare window's.
// Given an earlier build of the program, it runs in turn with them, its
// figures beside this one's. Each program's file is read as from the disk,
// not from what a build left in the page cache (see ReadAfresh).
//
// Usage: startup_bench [--before PATH] [runs]  (default 7; at least 5)
//        startup_bench --short  (one run, without a session bus)
//        startup_bench --folder DIR  (only the program folder, to try by hand)
// The exit status says whether every start showed its windows and reached
// the desk.
// Uses $DISPLAY when it names a server (with or without a window manager, which
// may map a frame of its own around each window), else starts Xvfb of its own. The
// sign-in is driven with xdotool.
#include "BenchShort.h"
#include "BenchData.h"

#include "app/SettingsFile.h"
#include "formats/DataFiles.h"
#include "teams/TeamSeasonText.h"
#include "teams/UserOptions.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

const QString kTeam = QStringLiteral("Atletico Sur");
const QString kSeason = QStringLiteral("2026-2027");
const QString kUser = QStringLiteral("Analista");

double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// ------------------------------------------------------------ the program folder

// A season that the desk shows something of: a squad, a calendar, notes.
QStringList DeskTeamSeason(const QString &dataRoot)
{
    const QString ts = kTeam + QStringLiteral(" [") + kSeason + u']';
    QStringList l = {
        "#DTA#" + dataRoot, "#TAM#" + dataRoot + "Teams/" + ts + "/" + ts + ".tam", "#E-T#" + ts, "#LUMOS#",
        "#INI#01/08/2026", "#FIN#30/06/2027", "#SKD#", "#CR1#clRed", "#CR2#$00FFFFFF", "#CR3#clBlack",
        "#OBS#$$", "#WEB#", "#IDI#", "#CAM#$Estadio Sur$", "#PAIS#ESP - España", "#COR#ATS",
        "#L16#", "#L17#", "#L18#", "#L19#", "#COMPETIC#", "0;Liga;clRed;;2;0;;;", "1;Copa;clBlue;;4;1;;;",
        "#CALEND#",
    };
    for (int week = 0; week < 38; ++week) {
        const QDate day = QDate(2026, 8, 23).addDays(7 * week);
        l << day.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(";0;Liga;") + kTeam
                 + QStringLiteral(";Rival %1;;0;0;$$;").arg(week % 19 + 1);
    }
    l << "#LUMONAS#" << "#DEPORTISTAS#";
    for (int n = 1; n <= 25; ++n)
        l << QStringLiteral("Jugador %1;%1;ESP;;Jugador;Numero %1;01/01/2000;1,80;75;DC;ESP;;Otro;$$;").arg(n);
    l << "#TECNICOS#" << "#NOTAS#" << "Nota_00001;$009FFFFF;8;25;07/09/2026;$Llamar$;"
      << "#LINKS#" << "Fav_00001;5;Club;Web del club;https://example.org;10;10;Icono;;;" << "#CONFIG#" << "#END#";
    return l;
}

// The program folder of one start: the news already seen, Spanish, one user
// whose options name the team-season to open. Its files are written as the
// program writes them, inside its data folder: the folder is the program
// folder (LUMORA_HOME) first.
bool MakeProgramFolder(const QString &home)
{
    qputenv("LUMORA_HOME", home.toLocal8Bit());
    const QString dataRoot = home + QStringLiteral("/DATA/");
    const TeamSeasonPlace place = TeamSeasonPlace::For(dataRoot, kTeam, kSeason);
    if (!QDir().mkpath(place.Folder()) || !QDir().mkpath(dataRoot + QStringLiteral("Users/") + kUser))
        return false;
    TeamSeasonText text;
    text.Lines = DeskTeamSeason(dataRoot);
    if (!SaveTeamSeasonFile(text, place.FilePath()))
        return false;
    QStringList options;
    ResetUserOptions(options, 1);
    options[UserOptionLine::LastTeam] = kTeam;
    options[UserOptionLine::LastSeason] = kSeason;
    if (!WriteEnciphered(UserOptionsPath(dataRoot, kUser), options))
        return false;
    SettingsFile settings;
    return settings.WriteSettingsLine(SettingsFile::LanguageLine, QStringLiteral("1"))
           && settings.WriteSettingsLine(SettingsFile::NewsLine, QStringLiteral("1"));
}

// ------------------------------------------------------------ processes

pid_t Spawn(const std::string &program, const std::vector<std::string> &extraEnv)
{
    // An entry of extraEnv without '=' takes the variable out.
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        if (std::none_of(extraEnv.begin(), extraEnv.end(), [&](const std::string &x) {
                return x == name || x.compare(0, name.size() + 1, name + "=") == 0;
            }))
            env.push_back(entry);
    }
    for (const std::string &x : extraEnv)
        if (x.find('=') != std::string::npos)
            env.push_back(x);
    std::vector<char *> envp;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char *argv[] = {arg0.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    return pid;
}

void Stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool Run(const QString &program, const QStringList &arguments)
{
    return QProcess::execute(program, arguments) == 0;
}

// Resident memory in MB and CPU time in clock ticks, from /proc.
double ResidentMb(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

long CpuTicks(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = f.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toLong() + fields.value(12).toLong(); // utime, stime
}

// Waits until the program rests (no CPU time and no memory growth over half
// a second), at most `limitMs`; returns its resident memory then.
double MemoryAtRest(pid_t pid, double limitMs = 20000)
{
    const double end = NowMs() + limitMs;
    long ticks = CpuTicks(pid);
    double rss = ResidentMb(pid);
    int quiet = 0;
    while (NowMs() < end && quiet < 5) {
        usleep(100000);
        const long t = CpuTicks(pid);
        const double r = ResidentMb(pid);
        quiet = (t - ticks <= 1 && std::abs(r - rss) < 0.2) ? quiet + 1 : 0;
        ticks = t;
        rss = r;
    }
    return rss;
}

// A program just built lies in the page cache in the large pieces it was
// written in, and each page of it the program touches then maps its whole
// piece: its resident memory would count a megabyte more than the same file
// read from the disk, as an installed program is read. The file is written
// out and dropped from the cache, so that the runs read it as from the disk.
void ReadAfresh(const std::string &path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}

// ------------------------------------------------------------ the X server

class XWatch
{
public:
    struct Event {
        bool mapped = false;
        // The program's own window, and the top-level window it shows in: a
        // window manager that reparents maps a frame of its own holding it.
        xcb_window_t window = 0, top = 0;
        double ms = 0;
        int width = 0, height = 0;
    };

    bool Open(const QString &display)
    {
        m_c = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        if (!m_c || xcb_connection_has_error(m_c))
            return false;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_root = screen->root;
        m_screenWidth = screen->width_in_pixels;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        const char *name = "_NET_WM_PID";
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
        m_pidAtom = atom ? atom->atom : XCB_ATOM_NONE;
        std::free(atom);
        xcb_flush(m_c);
        return true;
    }
    ~XWatch()
    {
        if (m_c)
            xcb_disconnect(m_c);
    }
    int ScreenWidth() const { return m_screenWidth; }

    // Drops what came before, so that the next program's windows are its own.
    void Drain()
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_c))
            std::free(e);
    }

    // The next top-level window of `pid` mapped or unmapped, before `deadline`.
    std::optional<Event> Next(pid_t pid, double deadline)
    {
        for (;;) {
            xcb_generic_event_t *e = xcb_poll_for_event(m_c);
            if (!e) {
                const double left = deadline - NowMs();
                if (left <= 0)
                    return std::nullopt;
                pollfd p{xcb_get_file_descriptor(m_c), POLLIN, 0};
                poll(&p, 1, int(std::min(left, 100.0)) + 1);
                continue;
            }
            const double when = NowMs();
            const uint8_t type = e->response_type & 0x7f;
            Event out;
            bool take = false;
            if (type == XCB_MAP_NOTIFY) {
                const auto *m = reinterpret_cast<xcb_map_notify_event_t *>(e);
                take = m->event == m_root && !m->override_redirect;
                out.mapped = true;
                out.window = out.top = m->window;
            } else if (type == XCB_UNMAP_NOTIFY) {
                const auto *u = reinterpret_cast<xcb_unmap_notify_event_t *>(e);
                take = u->event == m_root;
                out.window = out.top = u->window;
            } else if (type == XCB_DESTROY_NOTIFY) {
                // A window manager may take its frame away without unmapping it.
                const auto *d = reinterpret_cast<xcb_destroy_notify_event_t *>(e);
                take = d->event == m_root;
                out.window = out.top = d->window;
            }
            std::free(e);
            if (!take)
                continue;
            out.ms = when;
            if (out.mapped) {
                out.window = ProgramWindow(out.top, pid, 2);
                if (!out.window)
                    continue;
                if (xcb_get_geometry_reply_t *g =
                        xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, out.window), nullptr)) {
                    out.width = g->width;
                    out.height = g->height;
                    std::free(g);
                }
            }
            return out;
        }
    }

private:
    // `window` when it is the program's, else the program's window inside it
    // (a frame's child, or the child of a frame's inner window), else 0.
    xcb_window_t ProgramWindow(xcb_window_t window, pid_t pid, int depth)
    {
        if (OwnerOf(window) == pid)
            return window;
        if (depth == 0)
            return 0;
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, window), nullptr);
        if (!tree)
            return 0;
        xcb_window_t found = 0;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0, n = xcb_query_tree_children_length(tree); i < n && !found; ++i)
            found = ProgramWindow(children[i], pid, depth - 1);
        std::free(tree);
        return found;
    }

    pid_t OwnerOf(xcb_window_t window)
    {
        xcb_get_property_reply_t *r = xcb_get_property_reply(
            m_c, xcb_get_property(m_c, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = -1;
        if (r && xcb_get_property_value_length(r) == 4)
            pid = pid_t(*static_cast<uint32_t *>(xcb_get_property_value(r)));
        std::free(r);
        return pid;
    }

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    int m_screenWidth = 0;
};

// Ends a helper process the bench started.
void End(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(5000);
}

// An X server of the bench's own when none is given.
class OwnServer
{
public:
    QString Start()
    {
        m_server.start(QStringLiteral("Xvfb"),
                       {"-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
        if (!m_server.waitForStarted(10000))
            return {};
        QByteArray text;
        while (!text.contains('\n') && m_server.waitForReadyRead(15000))
            text += m_server.readAllStandardOutput();
        bool ok = false;
        const int number = text.trimmed().toInt(&ok);
        return ok ? QStringLiteral(":%1").arg(number) : QString();
    }
    ~OwnServer() { End(m_server); }

private:
    QProcess m_server;
};

// A session bus of the bench's own, as a desktop provides one.
class OwnBus
{
public:
    // The address to give the programs, or empty when dbus-daemon is missing.
    std::string Start()
    {
        m_daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        if (!m_daemon.waitForStarted(10000))
            return {};
        QByteArray text;
        while (!text.contains('\n') && m_daemon.waitForReadyRead(15000))
            text += m_daemon.readAllStandardOutput();
        return text.trimmed().toStdString();
    }
    ~OwnBus() { End(m_daemon); }

private:
    QProcess m_daemon;
};

// ------------------------------------------------------------ one start

struct Sample {
    double firstMs = -1, mainMs = -1;
    double restMb = 0, deskMb = 0;
    bool signedIn = false;
};

constexpr double kTimeoutMs = 60000;

Sample StartBare(XWatch &x, const QString &display, const std::string &program, std::vector<std::string> env)
{
    Sample s;
    x.Drain();
    const double t0 = NowMs();
    env.insert(env.end(), {"DISPLAY=" + display.toStdString(), "QT_QPA_PLATFORM=xcb"});
    const pid_t pid = Spawn(program, env);
    // (Unmaps of the program before are no business of this one.)
    for (auto e = x.Next(pid, t0 + kTimeoutMs); e; e = x.Next(pid, t0 + kTimeoutMs)) {
        if (e->mapped) {
            s.firstMs = s.mainMs = e->ms - t0;
            s.restMb = MemoryAtRest(pid);
            break;
        }
    }
    Stop(pid);
    return s;
}

Sample StartLumora(XWatch &x, const QString &display, const std::string &program, std::vector<std::string> env)
{
    Sample s;
    QTemporaryDir home;
    if (!home.isValid() || !MakeProgramFolder(home.path())) {
        std::printf("the program folder could not be made\n");
        return s;
    }
    const QString options = UserOptionsPath(home.path() + QStringLiteral("/DATA/"), kUser);
    const QDateTime optionsWritten = QFileInfo(options).lastModified();
    x.Drain();
    const double t0 = NowMs();
    env.insert(env.end(), {"DISPLAY=" + display.toStdString(), "QT_QPA_PLATFORM=xcb",
                           "LUMORA_HOME=" + home.path().toStdString()});
    const pid_t pid = Spawn(program, env);
    xcb_window_t mainWindow = 0;
    while (s.mainMs < 0) {
        const auto e = x.Next(pid, t0 + kTimeoutMs);
        if (!e)
            break;
        if (!e->mapped)
            continue;
        if (s.firstMs < 0)
            s.firstMs = e->ms - t0;
        if (e->width >= x.ScreenWidth() / 2) {
            s.mainMs = e->ms - t0;
            mainWindow = e->window;
        }
    }
    if (mainWindow) {
        s.restMb = MemoryAtRest(pid);
        // The start button through its access key, then the sign-in dialog's
        // accept button (left of the middle of its foot) once it shows over
        // the dimming overlay.
        const QString env = QStringLiteral("DISPLAY=") + display;
        const QString xdotool = QStringLiteral("xdotool");
        Run(QStringLiteral("env"), {env, xdotool, QStringLiteral("key"), QStringLiteral("alt+e")});
        std::optional<XWatch::Event> dialog;
        while (!dialog) {
            const auto e = x.Next(pid, NowMs() + kTimeoutMs);
            if (!e)
                break;
            if (e->mapped && e->width < x.ScreenWidth() / 2)
                dialog = e;
        }
        if (dialog) {
            MemoryAtRest(pid, 5000);
            Run(QStringLiteral("env"), {env, xdotool, QStringLiteral("mousemove"), QStringLiteral("--window"),
                                        QString::number(dialog->window), QString::number(dialog->width / 2 - 78),
                                        QString::number(dialog->height - 33), QStringLiteral("click"), QStringLiteral("1")});
            for (;;) {
                const auto e = x.Next(pid, NowMs() + kTimeoutMs);
                if (!e || (!e->mapped && e->top == dialog->top))
                    break;
            }
            s.deskMb = MemoryAtRest(pid);
            s.signedIn = QFileInfo(options).lastModified() != optionsWritten;
        }
    }
    Stop(pid);
    return s;
}

QString LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(u' ', 0, 2) : QString();
}

// The runs of one build of the program and their ratios to the bare window's
// of the same round.
struct Figures {
    std::vector<double> first, main, rest, desk, ratios, mainRatios, deskRatios;
    int notSignedIn = 0;
    void Add(const Sample &s, const Sample &bare)
    {
        first.push_back(s.firstMs);
        main.push_back(s.mainMs);
        rest.push_back(s.restMb);
        ratios.push_back(s.firstMs / bare.firstMs);
        if (s.mainMs > 0)
            mainRatios.push_back(s.mainMs / bare.firstMs);
        if (s.signedIn) {
            desk.push_back(s.deskMb);
            deskRatios.push_back(s.deskMb / std::max(0.1, bare.restMb));
        } else
            ++notSignedIn;
    }
};

// `runs` rounds, each starting every program once, in an order that turns
// round by round so that none always meets a warmer cache. False when a
// start showed no window or did not reach the desk.
bool Measure(XWatch &x, const QString &display, const std::vector<std::string> &env, int runs,
             const std::string &lumora, const std::string &before, const std::string &bare)
{
    std::printf("load average before: %s\n", qPrintable(LoadAverage()));
    bool allShown = true;
    Figures ours, earlier;
    std::vector<double> bareFirst, bareRest;
    const int programs = before.empty() ? 2 : 3;
    for (int i = 0; i < runs; ++i) {
        Sample s[3];
        for (int k = 0; k < programs; ++k) {
            const int which = (i + k) % programs;
            if (which == 0)
                s[0] = StartLumora(x, display, lumora, env);
            else if (which == programs - 1)
                s[2] = StartBare(x, display, bare, env);
            else
                s[1] = StartLumora(x, display, before, env);
        }
        if (s[0].firstMs < 0 || s[2].firstMs < 0 || (programs == 3 && s[1].firstMs < 0)) {
            std::printf("run %d: a window never showed\n", i + 1);
            allShown = false;
            continue;
        }
        ours.Add(s[0], s[2]);
        bareFirst.push_back(s[2].firstMs);
        bareRest.push_back(s[2].restMb);
        std::printf("run %d: first window %6.0f ms, main window %6.0f ms, bare Qt %6.0f ms; "
                    "%5.1f MB at the start panel, %5.1f MB at the desk%s, bare Qt %5.1f MB\n",
                    i + 1, s[0].firstMs, s[0].mainMs, s[2].firstMs, s[0].restMb, s[0].deskMb,
                    s[0].signedIn ? "" : " (sign-in failed)", s[2].restMb);
        if (programs == 3) {
            earlier.Add(s[1], s[2]);
            std::printf("       the build before: first window %6.0f ms, main window %6.0f ms, %5.1f MB at the desk\n",
                        s[1].firstMs, s[1].mainMs, s[1].deskMb);
        }
    }
    if (bareFirst.empty())
        return false;

    std::printf("\nmedians of %zu runs (load average after: %s)\n", bareFirst.size(), qPrintable(LoadAverage()));
    std::printf("%-44s %10s %10s %8s", "", "Lumora", "bare Qt", "ratio");
    if (programs == 3)
        std::printf(" %10s %8s", "before", "ratio");
    std::printf("\n");
    // Each ratio is the median of the runs' own: the programs ran back to back.
    auto row = [&](const char *what, const std::vector<double> &a, const std::vector<double> &ar,
                   const std::vector<double> &b, const std::vector<double> &br) {
        std::printf("%-44s %10.0f %10.0f %8.2f", what, Median(a), Median(bareFirst), Median(ar));
        if (programs == 3)
            std::printf(" %10.0f %8.2f", Median(b), Median(br));
        std::printf("\n");
    };
    row("start to first window mapped (ms)", ours.first, ours.ratios, earlier.first, earlier.ratios);
    row("start to main window mapped (ms)", ours.main, ours.mainRatios, earlier.main, earlier.mainRatios);
    std::printf("%-44s %10.1f %10.1f\n", "resident at rest after start (MB)", Median(ours.rest), Median(bareRest));
    std::printf("%-44s %10.1f %10s %8.2f", "resident at the desk after sign-in (MB)", Median(ours.desk), "",
                Median(ours.deskRatios));
    if (programs == 3)
        std::printf(" %10.1f %8.2f", Median(earlier.desk), Median(earlier.deskRatios));
    std::printf("\n");
    if (ours.notSignedIn)
        std::printf("(%d runs did not reach the desk)\n", ours.notSignedIn);
    const double ratio = Median(ours.ratios), mainRatio = Median(ours.mainRatios), deskRatio = Median(ours.deskRatios);
    std::printf("\nbudget: first window within 1.5x bare Qt: %s (%.2fx)\n", ratio <= 1.5 ? "holds" : "misses", ratio);
    std::printf("budget: main window within 2x bare Qt: %s (%.2fx)\n", mainRatio <= 2.0 ? "holds" : "misses",
                mainRatio);
    std::printf("budget: resident at the desk within 2x bare Qt: %s (%.2fx)\n",
                !ours.desk.empty() && deskRatio <= 2.0 ? "holds" : "misses", deskRatio);
    return allShown && ours.notSignedIn == 0 && earlier.notSignedIn == 0;
}

} // namespace

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    QCoreApplication app(argc, argv);
    // "--folder DIR": only prepare such a program folder, to try by hand.
    if (argc > 2 && std::strcmp(argv[1], "--folder") == 0)
        return MakeProgramFolder(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    // "--before PATH": an earlier build of the program, measured in turn with
    // this one and the bare window.
    std::string before;
    if (argc > 2 && std::strcmp(argv[1], "--before") == 0) {
        before = argv[2];
        argv += 2;
        argc -= 2;
    }
    const int runs = ShortRun() ? 1 : std::max(5, argc > 1 ? std::atoi(argv[1]) : 7);
    const std::string lumora = LUMORA_BINARY_DIR "/lumora";
    const std::string bare = LUMORA_BINARY_DIR "/bench/bare_qt_window";
    for (const std::string &p : {lumora, bare, before})
        if (!p.empty() && access(p.c_str(), X_OK) != 0) {
            std::printf("%s is missing: build it first\n", p.c_str());
            return 1;
        }
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        std::printf("xdotool is needed to sign in\n");
        return 1;
    }
    OwnServer server;
    QString display = qEnvironmentVariable("DISPLAY");
    XWatch x;
    if (display.isEmpty() || !x.Open(display)) {
        display = server.Start();
        if (display.isEmpty() || !x.Open(display)) {
            std::printf("no X server: set DISPLAY or install Xvfb\n");
            return 1;
        }
    }
    std::printf("start-up on X display %s, %d runs of each, in turn\n", qPrintable(display), runs);
    for (const std::string &p : {lumora, bare, before})
        if (!p.empty())
            ReadAfresh(p);

    // With a session bus, as on a desktop, and without one, where a program
    // that asks for it is left to look for one.
    bool ok = true;
    OwnBus bus;
    const std::string address = ShortRun() ? std::string() : bus.Start();
    if (ShortRun())
        std::printf("\n(the short form: no runs with a session bus)\n");
    else if (address.empty())
        std::printf("\n(dbus-daemon is missing: no runs with a session bus)\n");
    else {
        std::printf("\n--- with a session bus\n");
        ok = Measure(x, display, {"DBUS_SESSION_BUS_ADDRESS=" + address}, runs, lumora, before, bare) && ok;
    }
    std::printf("\n--- without a session bus\n");
    ok = Measure(x, display, {"DBUS_SESSION_BUS_ADDRESS"}, runs, lumora, before, bare) && ok;
    return ok ? 0 : 1;
}
