// options_bench: renders, at 1920 x 1080, each cover style with a two-line
// title and a subtitle, and a grid of five drawings (ellipse, brackets,
// spotlight, ring, ellipse). The cover editor re-renders on every key
// release in the title. Beside each render, in turn with it, its peer: the
// same background work (the fill, the squares, the lines or the stretched
// stock picture of that style), the titles and the drawings painted by
// plain QPainter calls onto a picture of the same size. Prints the medians
// of 15 runs in milliseconds and of the runs' own ratios; budget: each
// render within 2x its peer. "--short" renders each once.
#include "options/CoverPicture.h"
#include "options/InitialFrameDrawings.h"
#include "platform/TextTable.h"

#include "../BenchTiming.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr int kRuns = 15;
constexpr double kBudget = 2.0;
const QSize kFullHd(1920, 1080);

// A line of text centred across the picture at `top`, on a box of its own.
void PlainCentredText(QPainter &p, const QString &text, int top, const QColor &box)
{
    const QFontMetrics metrics = p.fontMetrics();
    const QRect r((kFullHd.width() - metrics.horizontalAdvance(text)) / 2, top, metrics.horizontalAdvance(text),
                  metrics.height());
    p.fillRect(r, box);
    p.drawText(r, Qt::AlignCenter, text);
}

// The peer of a cover render: the style's background work and the titles.
QImage PlainCover(int style, const QImage &stock)
{
    const int W = kFullHd.width(), H = kFullHd.height();
    QImage picture(kFullHd, QImage::Format_RGB32);
    // The cover's titles are sized in points on a 96-dpi picture: the peer's
    // are the same size (a title of 72 pixels is drawn as outlines, not
    // from the glyph cache, in both).
    picture.setDotsPerMeterX(3780);
    picture.setDotsPerMeterY(3780);
    picture.fill(Qt::white);
    QPainter p(&picture);
    const QColor color(0x00, 0x44, 0x88);
    QRandomGenerator random(1);
    switch (style) {
    case 1:
        p.fillRect(picture.rect(), color);
        break;
    case 2:
        p.fillRect(picture.rect(), color);
        for (int n = 0; n < 900; ++n) {
            p.setBrush(color.darker(100 + random.bounded(15)));
            const int x = random.bounded(2 * W), y = random.bounded(2 * H), s = 2 + random.bounded(25);
            p.drawRect(x - 10, y - 10, s + 10, s + 10);
        }
        break;
    case 3:
    case 4:
    case 5: {
        p.fillRect(picture.rect(), color);
        const int pitch = style == 3 ? 13 : 19, side = style == 3 ? 10 : 18;
        p.setPen(style == 3 ? QPen(Qt::NoPen) : QPen(color, 2));
        for (int i = 0; i < W / 10; ++i)
            for (int j = 0; j < H / 10; ++j) {
                p.setBrush(color.darker(100 + random.bounded(10)));
                p.drawRect(pitch * i, pitch * j, side, side);
            }
        break;
    }
    case 6: {
        p.fillRect(picture.rect(), color);
        QPoint at(random.bounded(W), random.bounded(H));
        for (int n = 0; n < 400; ++n) {
            p.setPen(color.darker(110 + random.bounded(15)));
            const QPoint to = at + QPoint(30 * (random.bounded(3) - 1), 30 * (random.bounded(3) - 1));
            p.drawLine(at, to);
            at = to;
        }
        break;
    }
    default:
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(picture.rect(), stock);
        break;
    }
    QFont title(QStringLiteral("Arial"));
    title.setPointSize(H * 3 / 60);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    PlainCentredText(p, QStringLiteral("Ataque posicional"), H / 2 - 60, Qt::transparent);
    PlainCentredText(p, QStringLiteral("Segunda parte"), H / 2 + 6, Qt::transparent);
    QFont subtitle(QStringLiteral("Arial"));
    subtitle.setPointSize(H * 3 / 70);
    p.setFont(subtitle);
    p.setPen(Qt::yellow);
    PlainCentredText(p, QStringLiteral("Jornada 12 - Estadio Municipal"), H / 2 + 90, Qt::black);
    return picture;
}

// The peer of the drawing layer: the key colour and five shapes.
QImage PlainDrawings()
{
    QImage picture(kFullHd, QImage::Format_RGB32);
    picture.fill(QColor(0xFF, 0x00, 0xFF));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xFF, 0x80));
    p.drawEllipse(QRect(QPoint(200, 200), QPoint(600, 500)));
    p.setPen(QPen(Qt::red, 8));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRect(QPoint(700, 300), QPoint(1000, 900)), 100 * 16, 160 * 16);
    p.drawArc(QRect(QPoint(700, 300), QPoint(1000, 900)), -80 * 16, 160 * 16);
    QRadialGradient light(QPointF(1250, 700), 300);
    light.setColorAt(0, Qt::white);
    light.setColorAt(1, Qt::blue);
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(QRect(QPoint(1100, 600), QPoint(1400, 800)));
    p.setPen(QPen(Qt::white, 10));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(QPoint(1300, 850), QPoint(1800, 1050)));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0x80, 0xFF));
    p.drawEllipse(QRect(QPoint(100, 700), QPoint(400, 1000)));
    return picture;
}

double Report(const char *name, const std::function<void()> &render, const std::function<void()> &peer)
{
    const TimesInTurn t = TimeInTurn(kRuns, render, peer);
    std::printf("%-20s median %7.2f ms   plain QPainter %7.2f ms   %5.2fx\n", name, t.Ours, t.Peer, t.Ratio);
    return t.Ratio;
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

    std::printf("1920 x 1080 renders beside plain QPainter calls painting the like, in turn:\n");
    double worst = 0;
    for (int style : {1, 2, 3, 4, 5, 6, 10, 20}) {
        const QByteArray name = "cover style " + QByteArray::number(style);
        worst = std::max(worst, Report(
                                    name.constData(),
                                    [&] { RenderCoverPicture(record, style, kFullHd, pictures, std::ref(random)); },
                                    [&] { PlainCover(style, style == 20 ? main : stock); }));
    }

    TextTable grid(14, 200);
    grid.SetRow(0, {"", "40", "200", "200", "600", "500", "clYellow", "clBlue"});
    grid.SetRow(1, {"", "50", "700", "300", "1000", "900", "clRed", "clBlue"});
    grid.SetRow(2, {"", "60", "1100", "600", "1400", "800", "clWhite", "clBlue"});
    grid.SetRow(3, {"", "61", "1300", "850", "1800", "1050", "clWhite", "clRed"});
    grid.SetRow(4, {"", "40", "100", "700", "400", "1000", "clFuchsia", "clBlue"});
    const double drawings = Report("five drawings", [&] { RenderDrawingLayer(grid, kFullHd); }, [] { PlainDrawings(); });
    PrintRatioBudget("every cover render", worst, kBudget);
    PrintRatioBudget("the five drawings", drawings, kBudget);
    PrintLoadAverage();
    return 0;
}
