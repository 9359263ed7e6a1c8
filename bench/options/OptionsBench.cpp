// options_bench: renders, at 1920 x 1080, each cover style with a two-line
// title and a subtitle, and a grid of five drawings (ellipse, brackets,
// spotlight, ring, ellipse). The cover editor re-renders on every key
// release in the title, so each render should take under 40 ms. Prints the
// best and the median of 15 runs in milliseconds, and whether that median
// is within the budget (the exit status says whether every one is, but for
// "--short", which renders each once and only checks that it renders).
#include "options/CoverPicture.h"
#include "options/InitialFrameDrawings.h"
#include "platform/TextTable.h"

#include "BenchShort.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr int kRuns = 15;
constexpr double kBudgetMs = 40;
const QSize kFullHd(1920, 1080);

bool Report(const char *name, const std::function<void()> &render)
{
    std::vector<double> times;
    for (int i = 0; i < BenchRuns(kRuns); ++i) {
        QElapsedTimer timer;
        timer.start();
        render();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const bool within = median <= kBudgetMs;
    std::printf("%-28s best %7.2f ms  median %7.2f ms  %s\n", name, times.front(), median,
                within ? "ok" : "OVER BUDGET");
    return within;
}
} // namespace

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    QGuiApplication app(argc, argv);   // fonts need the GUI application
    QStringList record(200, QString());
    record[CoverLine::Style] = "1";
    record[CoverLine::Color] = "$00884400";
    record[CoverLine::Title1] = "Ataque posicional";
    record[CoverLine::Title2] = "Segunda parte";
    record[CoverLine::Subtitle] = "Jornada 12 - Estadio Municipal";
    record[CoverLine::TitleFont] = record[CoverLine::SubtitleFont] = "Arial";
    record[CoverLine::TitleColor] = "clWhite";
    record[CoverLine::SubtitleColor] = "clYellow";
    record[CoverLine::TitleStyle] = "1";
    record[CoverLine::TitleBackground] = "-1";
    record[CoverLine::SubtitleBackground] = "clBlack";

    QImage stock(1024, 768, QImage::Format_RGB32), main(800, 600, QImage::Format_RGB32);
    stock.fill(Qt::darkBlue);
    main.fill(Qt::darkGreen);
    const CoverStockPictures pictures{stock, main};
    CoverRandom random(1);

    bool ok = true;
    for (int style : {1, 2, 3, 4, 5, 6, 10, 20}) {
        const QByteArray name = "cover style " + QByteArray::number(style);
        ok &= Report(name.constData(), [&] {
            RenderCoverPicture(record, style, kFullHd, pictures, std::ref(random));
        });
    }

    TextTable grid(14, 200);
    grid.SetRow(0, {"", "40", "200", "200", "600", "500", "clYellow", "clBlue"});
    grid.SetRow(1, {"", "50", "700", "300", "1000", "900", "clRed", "clBlue"});
    grid.SetRow(2, {"", "60", "1100", "600", "1400", "800", "clWhite", "clBlue"});
    grid.SetRow(3, {"", "61", "1300", "850", "1800", "1050", "clWhite", "clRed"});
    grid.SetRow(4, {"", "40", "100", "700", "400", "1000", "clFuchsia", "clBlue"});
    ok &= Report("five drawings", [&] { RenderDrawingLayer(grid, kFullHd); });
    return ok || ShortRun() ? 0 : 1;
}
