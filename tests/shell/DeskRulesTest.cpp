// Arithmetic rules of the desk, the theme and the performance page.
#include "app/DeskLayout.h"
#include "app/LanguageTable.h"
#include "app/PerformanceScores.h"

#include <gtest/gtest.h>

TEST(DeskLayout, PanelsFollowTheWindowSize)
{
    // With a gap of 10 the panels start at 32 + 15 = 47, one and a half gaps under the bar, and
    // end one gap above the bottom: 1000 - 47 - 10 = 943. The calendar starts at 10 + 112 + 10 =
    // 132. Calendar, gap and lower row fill the menu's height: 703 + 10 + 230 = 943, and 529 + 10
    // + 172 = 711 on the small desk.
    const struct {
        QSize desk;
        QRect menu, calendar, notes, favourites;
    } cases[] = {
        {{1600, 1000}, {10, 47, 112, 943}, {132, 47, 1458, 703}, {132, 760, 926, 230}, {1057, 760, 533, 230}},
        {{1024, 768}, {10, 47, 112, 711}, {132, 47, 882, 529}, {132, 586, 542, 172}, {673, 586, 341, 172}},
    };
    for (const auto &c : cases) {
        const DeskGeometry d = ComputeDeskLayout(c.desk, 32, 112, 10);
        EXPECT_EQ(d.TopBar, QRect(0, 0, c.desk.width(), 32));
        EXPECT_EQ(d.Menu, c.menu) << c.desk.width();
        EXPECT_EQ(d.Calendar, c.calendar) << c.desk.width();
        EXPECT_EQ(d.Notes, c.notes) << c.desk.width();
        EXPECT_EQ(d.Favourites, c.favourites) << c.desk.width();
        // The favourites close the row exactly at the calendar's right edge.
        EXPECT_EQ(d.Favourites.x() + d.Favourites.width(), d.Calendar.x() + d.Calendar.width());
    }
    // A wider gap moves everything by it.
    const DeskGeometry wide = ComputeDeskLayout({1600, 1000}, 32, 112, 20);
    // The top moves by one and a half times the change in the gap: 32 + 30 = 62, which leaves 1000
    // - 62 - 20 = 918 of height.
    EXPECT_EQ(wide.Menu, QRect(20, 62, 112, 918));
    EXPECT_EQ(wide.Calendar.x(), 152);
}

TEST(DeskLayout, MenuButtonsAroundTheMiddle)
{
    // EditarLumoTop lies halfway down what is left under the first 26 pixels: 26 + 917 / 2 =
    // 484.5, cut to 484. The other tops are whole steps of 225 from it, a button of 223 and 2
    // between: 259 and 34 above, 709 below.
    const MenuGeometry m = ComputeMenuLayout(943, 26);
    EXPECT_EQ(m.ButtonHeight, 223);
    EXPECT_EQ(m.EditarLumoTop, 484);
    EXPECT_EQ(m.EquipoTop, 259);
    EXPECT_EQ(m.CompeticTop, 34);
    EXPECT_EQ(m.PlanJuegoTop, 709);
}

TEST(DeskLayout, CustomCoverScaledToTheScreen)
{
    // A cover may take half the screen's width and two thirds of its height, here 960 by 720, and
    // keeps its proportions. 2000x1000 is held by the width, 800x1000 by the height (factor 0.72),
    // and the square meets the height first. A smaller picture is not enlarged, and an empty one
    // stays empty without a division by zero.
    const struct { QSize picture, screen, shown; } cases[] = {
        {{2000, 1000}, {1920, 1080}, {960, 480}},
        {{800, 1000}, {1920, 1080}, {576, 720}},
        {{400, 300}, {1920, 1080}, {400, 300}},
        {{3000, 3000}, {1920, 1080}, {720, 720}},
        {{0, 0}, {1920, 1080}, {0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ScaleCustomCover(c.picture, c.screen), c.shown) << c.picture.width() << "x" << c.picture.height();
}

TEST(TeamTheme, ColoursChosenFromTheTeam)
{
    const QColor desk = DeskColor();
    const QColor red(200, 0, 0), blue(0, 0, 160), green(0, 128, 0), white(Qt::white), black(Qt::black),
        silver(192, 192, 192), yellow(255, 255, 0);
    // White, black, silver and the desk's own colour are passed over. A second colour equal to the
    // first gives way to the third, or to the default accent if the third is passed over too. In
    // the fifth row green is the one usable colour and serves as both bar and accent.
    const struct { QColor c1, c2, c3, top, accent; } cases[] = {
        {white, black, silver, DefaultTopBarColor(), DefaultThemeAccent()},
        {red, red, blue, red, blue},
        {red, red, white, red, DefaultThemeAccent()},
        {white, green, blue, green, blue},
        {desk, black, green, green, green},
        {red, green, blue, red, green},
    };
    for (const auto &c : cases) {
        const TeamTheme t = ComputeTeamTheme(c.c1, c.c2, c.c3, desk);
        // Comparing rgb() looks at the 8-bit channels alone, so the way a QColor stores its value
        // cannot fail the test.
        EXPECT_EQ(t.TopBar.rgb(), c.top.rgb()) << c.c1.name().toStdString();
        EXPECT_EQ(t.Accent.rgb(), c.accent.rgb()) << c.c1.name().toStdString();
    }
    // The bar's brightness decides both values: a light bar takes black text and a stronger
    // darkening, a dark one white text and a weaker one.
    const TeamTheme light = ComputeTeamTheme(yellow, white, white, desk);
    EXPECT_EQ(light.Text, QColor(Qt::black));
    EXPECT_EQ(light.DarkenPercent, 10);
    const TeamTheme dark = ComputeTeamTheme(red, white, white, desk);
    EXPECT_EQ(dark.Text, QColor(Qt::white));
    EXPECT_EQ(dark.DarkenPercent, 5);

    // Half of 255 is 127.5: darkening ends at 127 and lightening at 128, so the two round in
    // different directions.
    EXPECT_EQ(DarkenColor(white, 50), QColor(127, 127, 127));
    EXPECT_EQ(LightenColor(black, 50), QColor(128, 128, 128));
    EXPECT_EQ(DarkenColor(red, 0), red);
    EXPECT_EQ(LightenColor(red, 100), white);
}

TEST(PerformanceScores, FormulasAndClamping)
{
    // The raw formulas have no limits, so rows that leave 0 to 10 go through ClampScore. Memory
    // counts the free part, 2048 at 75% giving 512, while the disk counts the used part, 500 - 100
    // = 400, which scores about 11.7 and is held at 10. A 64-bit system multiplies by 1.3: 9
    // becomes 11.7, again held at 10.
    const struct { const char *what; double value, expected; } cases[] = {
        {"memory 2 GiB at 75%", MemoryScore(2048, 75), std::log(512.0) * 5.47 - 32},
        {"memory above 10", ClampScore(MemoryScore(8192, 50)), 10},
        {"memory all in use", ClampScore(MemoryScore(100, 100)), 0},
        {"processor 4.2 GHz", ProcessorScore(WeightedMHz(3000, 4)), std::log(4200.0) * 4.93 - 33},
        {"disk 400 used", DiskScore(500, 100), std::log(400.0) * 3.62 - 10},
        {"disk clamped", ClampScore(DiskScore(500, 100)), 10},
        {"disk empty", ClampScore(DiskScore(100, 100)), 0},
        {"disk negative", ClampScore(DiskScore(20, 10)), 0},
        {"one monitor", MonitorScore(1920 * 1080, 1), std::log(1920.0 * 1080) * 5.98 - 79},
        {"two monitors", MonitorScore(1920 * 1080, 2), (std::log(1920.0 * 1080) * 5.98 - 79) * 1.2},
        {"no monitor", ClampScore(MonitorScore(0, 1)), 0},
        {"not a number", ClampScore(std::nan("")), 0},
        {"Windows 8.1 32-bit", SystemScore(ReduceSystemName("Windows 8.1 Pro"), "winnt", false), 9},
        {"Windows 8.1 64-bit", ClampScore(SystemScore(ReduceSystemName("Microsoft Windows 8.1 Pro"), "winnt", true)), 10},
        {"Windows XP", SystemScore(ReduceSystemName("Microsoft Windows XP Professional"), "winnt", false), 6},
        {"Windows 7 64-bit", SystemScore(ReduceSystemName("Windows 7 Ultimate"), "winnt", true), 7 * 1.3},
        {"Linux 32-bit", SystemScore("Debian GNU/Linux 12 (bookworm)", "linux", false), kLinuxSystemScore},
        {"Linux 64-bit", ClampScore(SystemScore("Ubuntu 24.04 LTS", "linux", true)), 10},
        {"unknown system", SystemScore("FreeBSD 14", "freebsd", true), 0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(c.value, c.expected, 1e-9) << c.what;

    // Counts between two steps keep the lower factor, as 3, 5 and 11 show. From 100 on the table
    // falls back to 1, as for no processor at all.
    const struct { int count; double factor; } factors[] = {{0, 1}, {1, 1}, {2, 1.2}, {3, 1.2}, {4, 1.4}, {5, 1.4},
                                                            {6, 1.6}, {8, 1.8}, {11, 1.8}, {12, 2}, {99, 2}, {100, 1}};
    for (const auto &f : factors)
        EXPECT_DOUBLE_EQ(ProcessorFactor(f.count), f.factor) << f.count;
    EXPECT_DOUBLE_EQ(WeightedMHz(70000, 1), 65535) << "a 16-bit clock is held at its top";

    // Only the edge at 2.5 is pinned, and it belongs to the upper band. The other edges are merely
    // bracketed, as by 8.4 and 8.6. A score above 10 keeps the top colour.
    const struct { double score; QColor color; } bands[] = {
        {0, QColor(255, 0, 0)},         {2.49, QColor(255, 0, 0)},  {2.5, QColor(255, 128, 0)},
        {4.4, QColor(255, 128, 0)},     {5, QColor(255, 255, 0)},   {6.5, QColor(0, 255, 0)},
        {8.4, QColor(0, 255, 0)},       {8.6, QColor(0, 166, 0)},   {12, QColor(0, 166, 0)}};
    for (const auto &b : bands)
        EXPECT_EQ(ScoreColor(b.score), b.color) << b.score;
}

TEST(PerformanceScores, ReportTexts)
{
    // The table applied here outlives the call, and RatePerformance takes its words from it, so
    // the language must be set before the report is made.
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
    MachineFacts f;
    f.TotalMiB = 16384;
    f.MemoryLoadPercent = 25;
    f.ProcessorMHz = 3000;
    f.ProcessorCount = 4;
    f.DiskSizeUnits = 500;
    f.DiskFreeUnits = 100;
    f.ScreenWidth = 1920;
    f.ScreenHeight = 1080;
    f.MonitorCount = 2;
    f.SystemName = "Debian GNU/Linux 12 (bookworm)";
    f.KernelType = "linux";
    f.Is64Bit = true;
    const PerformanceReport r = RatePerformance(f);
    EXPECT_EQ(r.Texts[0], QString("16.384 MB (75% libre)"));
    // The clock shown is the weighted one, 3000 x 1.4 = 4200 MHz, not the measured 3000.
    EXPECT_EQ(r.Texts[1], QString("4,20 GHz (4 núcleos)"));
    EXPECT_EQ(r.Texts[2], QString("500 Gb (20% libre)"));
    EXPECT_EQ(r.Texts[3], QString("1920×1080"));
    EXPECT_EQ(r.Texts[4], QString("Debian GNU/Linux 12 (bookworm) (64 bits)"));
    double sum = 0;
    for (double s : r.Scores) {
        EXPECT_GE(s, 0);
        EXPECT_LE(s, 10);
        sum += s;
    }
    // The overall score is the plain mean of the five clamped scores, not rounded.
    EXPECT_DOUBLE_EQ(r.Overall, sum / 5);

    // Facts left at their defaults must still give a full report, with every score at 0.
    MachineFacts none;
    const PerformanceReport empty = RatePerformance(none);
    EXPECT_EQ(empty.Texts[3], QString("No detectado"));
    EXPECT_EQ(empty.Texts[1], QString("0,00 GHz"));
    EXPECT_EQ(empty.Overall, 0);

    // The figures' words follow the chosen language.
    ApplyLanguageTable(BuiltInLanguageTable(kEnglish), LangText);
    const PerformanceReport english = RatePerformance(f);
    // Only the words change with the language: the dot for thousands and the decimal comma stay.
    EXPECT_EQ(english.Texts[0], QString("16.384 MB (75% free)"));
    EXPECT_EQ(english.Texts[1], QString("4,20 GHz (4 cores)"));
    EXPECT_EQ(RatePerformance(none).Texts[3], QString("Not detected"));
    // Spanish is put back so that later tests in this process do not meet the English table.
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
}

TEST(PerformanceScores, KernelReportsParsed)
{
    const std::optional<MemInfo> m =
        ParseMemInfo("MemTotal:       16314208 kB\nMemFree:  100 kB\nMemAvailable:    8157104 kB\nBuffers: 1 kB\n");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->TotalKiB, 16314208);
    EXPECT_EQ(m->AvailableKiB, 8157104);
    // Both figures are required: a report without MemAvailable gives no value rather than a total
    // alone.
    EXPECT_FALSE(ParseMemInfo("MemTotal: 100 kB\n").has_value());
    EXPECT_FALSE(ParseMemInfo("garbage").has_value());

    // With cores at different clocks the answer is neither the first nor the mean, and 3599.6 is
    // rounded to 3600 rather than cut.
    EXPECT_EQ(ParseCpuInfoMHz("processor\t: 0\ncpu MHz\t\t: 2400.000\nprocessor\t: 1\ncpu MHz\t\t: 3599.6\n"), 3600u);
    EXPECT_EQ(ParseCpuInfoMHz("processor\t: 0\n"), 0u);

    // This reads the real machine, so only lower bounds that hold on any test host can be checked.
    const MachineFacts here = MeasureMachine();
    EXPECT_GT(here.TotalMiB, 0);
    EXPECT_GE(here.ProcessorCount, 1);
    EXPECT_FALSE(here.SystemName.isEmpty());
}
