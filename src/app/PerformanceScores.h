#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>
#include <array>
#include <optional>

// The about box's rating of this computer for video analysis: five criteria
// scored 0 to 10 and their average. Pure arithmetic and texts; the measuring
// of the machine is in MeasureMachine (the monitors are filled in by the
// window, which knows the screens).

// Scores above 10 become 10; below 0 or not a number become 0.
double ClampScore(double score);

// ln(free MiB) x 5.47 - 32, with free = T - T x U / 100.
double MemoryScore(double totalMiB, double loadPercent);
// The processor count's factor: 2-3 x1.2, 4-5 x1.4, 6-7 x1.6, 8-11 x1.8, 12-99 x2.0, else x1.
double ProcessorFactor(int count);
// The clock (kept in 16 bits) times the count's factor.
double WeightedMHz(unsigned mhz, int count);
double ProcessorScore(double weightedMHz);
// Sizes in units of 1,024,000,000 bytes; scored on the space in use.
double DiskScore(qint64 sizeUnits, qint64 freeUnits);
double MonitorScore(qint64 pixels, int monitorCount);

// A Windows caption reduced to the first listed name it begins with (the
// later match winning: "Windows 8.1 Pro" -> "Windows 8.1"); "Microsoft " is
// dropped first. Any other name is returned unchanged.
QString ReduceSystemName(const QString &caption);
// Windows versions by the table of the about box; every Linux distribution
// (kernel type "linux") scores kLinuxSystemScore; other systems 0. Times 1.3
// on a 64-bit system (before clamping).
constexpr double kLinuxSystemScore = 8.0;
double SystemScore(const QString &reducedName, const QString &kernelType, bool is64Bit);

// Colour band of a score rounded to the nearest integer: 0-2 red, 3-4
// orange, 5-6 yellow, 7-8 lime, 9-10 green.
QColor ScoreColor(double score);

struct MachineFacts {
    qint64 TotalMiB = 0;
    int MemoryLoadPercent = 0;
    unsigned ProcessorMHz = 0;
    int ProcessorCount = 0;
    qint64 DiskSizeUnits = 0;
    qint64 DiskFreeUnits = 0;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    int MonitorCount = 0;
    QString SystemName;   // already reduced
    QString KernelType;   // "linux", ...
    bool Is64Bit = false;
};

struct PerformanceReport {
    std::array<double, 5> Scores{};  // memory, processor, disk, monitor, system; clamped
    std::array<QString, 5> Texts;    // the value text after each label
    double Overall = 0;
};

PerformanceReport RatePerformance(const MachineFacts &facts);

// Memory, processor, main disk and system of this machine (no monitors).
MachineFacts MeasureMachine();

// Parsers of the kernel's reports, for MeasureMachine.
struct MemInfo {
    qint64 TotalKiB = 0;
    qint64 AvailableKiB = 0;
};
std::optional<MemInfo> ParseMemInfo(const QByteArray &procMeminfo);
// The highest "cpu MHz" of /proc/cpuinfo (0 when none).
unsigned ParseCpuInfoMHz(const QByteArray &procCpuinfo);

// Number texts as the program writes them: "," decimals, "." thousands.
QString FormatThousands(qint64 value); // "##,##": 0 gives an empty text
