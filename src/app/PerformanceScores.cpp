/*
 * Rates a computer from a handful of measured figures. MeasureMachine collects them from /proc,
 * /sys and Qt, and RatePerformance passes them through the score functions, clamps each result and
 * adds the display texts. The score functions are logarithms with no limits of their own, so a
 * zero or missing figure comes out as minus infinity or not a number and becomes 0 in ClampScore.
 * MeasureMachine leaves the screen fields at 0, so they have to be filled in before the facts are
 * rated.
 */
#include "app/PerformanceScores.h"

#include "app/LanguageTable.h"
#include "formats/Formats.h"

#include <QFile>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>
#include <cmath>

double ClampScore(double score)
{
    // Comparisons with NaN are false, so without the isnan test a NaN would pass through both
    // limits and spoil the average. Minus infinity, the logarithm of 0, is caught by the test
    // below 0.
    if (std::isnan(score) || score < 0)
        return 0;
    return score > 10 ? 10 : score;
}

double MemoryScore(double totalMiB, double loadPercent)
{
    // With 2048 MiB at 50 percent load, 1024 are free: ln 1024 = 6.93, times 5.47 less 32 gives
    // about 5.9. A total of 0 gives minus infinity.
    return std::log(totalMiB - totalMiB * loadPercent / 100.0) * 5.47 - 32;
}

double ProcessorFactor(int count)
{
    if (count >= 2 && count <= 3)
        return 1.2;
    if (count >= 4 && count <= 5)
        return 1.4;
    if (count >= 6 && count <= 7)
        return 1.6;
    if (count >= 8 && count <= 11)
        return 1.8;
    if (count >= 12 && count <= 99)
        return 2.0;
    return 1.0;
}

double WeightedMHz(unsigned mhz, int count)
{
    // The clock is a 16-bit figure; a faster reading is held at the top
    // rather than wrapped round to a slow one.
    const unsigned clock = mhz > 0xFFFF ? 0xFFFF : mhz;
    return clock * ProcessorFactor(count);
}

double ProcessorScore(double weightedMHz)
{
    // Four processors at 3000 MHz weigh 4200: ln 4200 = 8.34, times 4.93 less 33 gives about 8.1.
    // An unknown clock of 0 ends as 0 after clamping.
    return std::log(weightedMHz) * 4.93 - 33;
}

double DiskScore(qint64 sizeUnits, qint64 freeUnits)
{
    // A disk with 100 units in use scores about 6.7 (4.605 x 3.62 - 10). Equal size and free space
    // give minus infinity, which the clamp turns into 0.
    return std::log(double(sizeUnits - freeUnits)) * 3.62 - 10;
}

double MonitorScore(qint64 pixels, int monitorCount)
{
    // 1920 x 1080 is 2,073,600 pixels and scores about 7.98; with a second monitor the factor 1.2
    // raises that to about 9.57.
    const double s = std::log(double(pixels)) * 5.98 - 79;
    return monitorCount > 1 ? s * 1.2 : s;
}

namespace {
// Windows names of the about box's table with their scores, in matching order.
struct NamedScore {
    const char *name;
    double score;
};
// Searched by prefix with the last match winning, so a name that extends another must stand after
// it, as "Windows 8.1" does after "Windows 8". SystemScore compares whole names with the same
// table.
constexpr NamedScore kWindowsScores[] = {
    {"Windows 95", 0}, {"Windows 98", 0},    {"Windows ME", 0}, {"Windows 2000", 2}, {"Windows Vista", 4},
    {"Windows XP", 6}, {"Windows 7", 7},     {"Windows 8", 8},  {"Windows 8.1", 9},  {"Windows 10", 10},
};
} // namespace

QString ReduceSystemName(const QString &caption)
{
    QString name = caption.trimmed();
    // Ten characters go: the nine of "Microsoft" and the one that follows it.
    if (name.startsWith(QLatin1String("Microsoft")))
        name = name.mid(10);
    QString reduced;
    for (const NamedScore &w : kWindowsScores)
        if (name.startsWith(QLatin1String(w.name)))
            reduced = QLatin1String(w.name);
    return reduced.isEmpty() ? name : reduced;
}

double SystemScore(const QString &reducedName, const QString &kernelType, bool is64Bit)
{
    double score = 0;
    if (kernelType.compare(QLatin1String("linux"), Qt::CaseInsensitive) == 0) {
        score = kLinuxSystemScore;
    } else {
        for (const NamedScore &w : kWindowsScores)
            if (reducedName == QLatin1String(w.name))
                score = w.score;
    }
    // The factor can pass the top of the scale: 8 x 1.3 = 10.4, which RatePerformance clamps to
    // 10.
    return is64Bit ? score * 1.3 : score;
}

QColor ScoreColor(double score)
{
    // Clamping first keeps NaN and infinities away from lround, which has no defined result for
    // them. Halves round away from zero, so 2.4 is still red and 2.5 becomes 3, orange.
    const long band = std::lround(ClampScore(score));
    if (band <= 2)
        return QColor(255, 0, 0);
    if (band <= 4)
        return QColor(0xFF, 0x80, 0x00);
    if (band <= 6)
        return QColor(255, 255, 0);
    if (band <= 8)
        return QColor(0, 255, 0);
    return QColor(0x00, 0xA6, 0x00);
}

QString FormatThousands(qint64 value)
{
    return value == 0 ? QString() : FormatNumber(double(value), 0, true);
}

PerformanceReport RatePerformance(const MachineFacts &f)
{
    PerformanceReport r;
    const double weighted = WeightedMHz(f.ProcessorMHz, f.ProcessorCount);
    // Widened before the multiplication, so the product is computed in 64 bits. Without screens it
    // is 0.
    const qint64 pixels = qint64(f.ScreenWidth) * f.ScreenHeight;
    const double raw[5] = {
        MemoryScore(double(f.TotalMiB), f.MemoryLoadPercent),
        ProcessorScore(weighted),
        DiskScore(f.DiskSizeUnits, f.DiskFreeUnits),
        MonitorScore(pixels, f.MonitorCount),
        SystemScore(f.SystemName, f.KernelType, f.Is64Bit),
    };
    double sum = 0;
    // Each score is clamped before it is added, so a raw 17 counts as 10 and cannot make up for a
    // weak criterion. The order of raw fixes the order of Scores, and Texts below must follow it.
    for (int i = 0; i < 5; ++i) {
        r.Scores[i] = ClampScore(raw[i]);
        sum += r.Scores[i];
    }
    r.Overall = sum / 5;

    r.Texts[0] = LangText[8121]
                     .arg(FormatThousands(f.TotalMiB), QString::number(100 - f.MemoryLoadPercent));
    // The clock shown is the weighted one: 3000 MHz on four processors reads as 4.2 GHz, not 3.
    const QString clock = FormatNumber(weighted / 1000, 2);
    r.Texts[1] = f.ProcessorCount >= 1 ? LangText[8122].arg(clock, QString::number(f.ProcessorCount))
                                       : clock + QStringLiteral(" GHz");
    // Multiplied before dividing, since the integer quotient free / size would nearly always be 0:
    // 120 of 500 gives 24. A size of 0 skips the division.
    const qint64 freePercent = f.DiskSizeUnits > 0 ? f.DiskFreeUnits * 100 / f.DiskSizeUnits : 0;
    r.Texts[2] = LangText[8123].arg(QString::number(f.DiskSizeUnits), QString::number(freePercent));
    r.Texts[3] = pixels == 0 ? LangText[8124]
                             : QString::number(f.ScreenWidth) + QChar(0x00D7) + QString::number(f.ScreenHeight);
    r.Texts[4] = f.SystemName + QStringLiteral(" (") + (f.Is64Bit ? QStringLiteral("64 bits)") : QStringLiteral("32 bits)"));
    return r;
}

std::optional<MemInfo> ParseMemInfo(const QByteArray &text)
{
    MemInfo m;
    bool total = false, available = false;
    for (const QByteArray &line : text.split('\n')) {
        // simplified() folds runs of blanks into one, so the padded columns split cleanly into
        // label, number and unit.
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        bool ok = false;
        const qint64 v = parts.at(1).toLongLong(&ok);
        if (!ok)
            continue;
        if (parts.at(0) == "MemTotal:") {
            m.TotalKiB = v;
            total = true;
        } else if (parts.at(0) == "MemAvailable:") {
            m.AvailableKiB = v;
            available = true;
        }
    }
    // Both figures are required, and a total above 0 is what lets MeasureMachine divide by it.
    if (!total || !available || m.TotalKiB <= 0)
        return std::nullopt;
    return m;
}

unsigned ParseCpuInfoMHz(const QByteArray &text)
{
    double best = 0;
    for (const QByteArray &line : text.split('\n')) {
        // The label is padded before its colon, so both sides are trimmed before they are compared
        // or converted.
        const int colon = line.indexOf(':');
        if (colon < 0 || line.left(colon).trimmed() != "cpu MHz")
            continue;
        bool ok = false;
        const double v = line.mid(colon + 1).trimmed().toDouble(&ok);
        if (ok && v > best)
            best = v;
    }
    return unsigned(std::lround(best));
}

namespace {
QByteArray readSmallFile(const QString &path)
{
    QFile f(path);
    // Files under /proc report size 0: read to the end.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

unsigned measureProcessorMHz()
{
    // The nominal top clock where the kernel reports it; else the fastest
    // core's current clock.
    bool ok = false;
    const qint64 khz =
        readSmallFile(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")).trimmed().toLongLong(&ok);
    // The file gives kHz: 3600000 becomes 3600. A file that cannot be opened reads as empty text,
    // fails the conversion and leads to /proc/cpuinfo.
    if (ok && khz > 0)
        return unsigned(khz / 1000);
    return ParseCpuInfoMHz(readSmallFile(QStringLiteral("/proc/cpuinfo")));
}
} // namespace

MachineFacts MeasureMachine()
{
    MachineFacts f;
    if (const std::optional<MemInfo> m = ParseMemInfo(readSmallFile(QStringLiteral("/proc/meminfo")))) {
        f.TotalMiB = m->TotalKiB / 1024;
        // The available share is cut to a whole number first, so the load rounds up: one third
        // available is 33, giving a load of 67. If the report cannot be parsed, both memory fields
        // stay 0.
        f.MemoryLoadPercent = int(100 - m->AvailableKiB * 100 / m->TotalKiB);
    }
    f.ProcessorMHz = measureProcessorMHz();
    f.ProcessorCount = QThread::idealThreadCount();
    const QStorageInfo root = QStorageInfo::root();
    constexpr qint64 kUnit = 1024000000;
    // Whole units only, the remainder dropped. An invalid volume reports -1 byte, which this
    // division also turns into 0.
    f.DiskSizeUnits = root.bytesTotal() / kUnit;
    f.DiskFreeUnits = root.bytesAvailable() / kUnit;
    f.SystemName = ReduceSystemName(QSysInfo::prettyProductName());
    f.KernelType = QSysInfo::kernelType();
    f.Is64Bit = QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
    return f;
}
