// The event export without a window: the grid from a fixture tree over two
// matches of different frame rates, the file's bytes, and the file name.
#include "AnalysisFixture.h"
#include "TestSupport.h"

#include "analysis/EventExport.h"
#include "platform/Cp1252.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// An event row of match `match` with key `key` from `start` to `end`.
void AddEvent(TextTable &grid, int row, qint64 key, const QString &match, qint64 start, qint64 end)
{
    grid.SetCell(EventCol::Number, row, QString::number(row));
    grid.SetCell(EventCol::Start, row, QString::number(start));
    grid.SetCell(EventCol::End, row, QString::number(end));
    grid.SetCell(EventCol::Match, row, match);
    grid.SetCell(EventCol::Key, row, QString::number(key));
}

struct ExportFixture {
    ExportFixture()
    {
        ResetEventGrid(events);
        AddEvent(events, 1, 11, "0", 100, 110);  // 0.4 s at 25 fps
        AddEvent(events, 2, 12, "0", 120, 125);  // its sub-event
        AddEvent(events, 3, 13, "0", 250, 265);  // 0.6 s at 25 fps
        AddEvent(events, 4, 14, "1", 500, 530);  // 0.6 s at 50 fps, at 10 s
        AddEvent(events, 5, 15, "1", 600, 600);
        nodes = {{0, 0, "Atletico Sur - Rival Norte"},
                 {1, 11, "(00:04)  Atletico Sur --> [9] Juan  |||  Pase"},
                 {2, 12, "Etiqueta"},
                 {1, 13, "Rival Norte  |||  Robo"},
                 {0, 1, "Norte - Sur"},
                 {1, 14, "Norte --> [3] Eva  |||  Tiro"},
                 {1, 99, "no event row"},
                 {1, 15, "Final"}};
    }
    void Build() { BuildEventExportGrid(grid, nodes, events, [](const QString &m) { return m == "0" ? 25.0 : 50.0; }); }

    TextTable events{EventCol::Count, 1};
    TextTable grid{9, 1};
    QVector<ExportNode> nodes;
};
} // namespace

TEST(EventExport, LinesFollowTheTreeWithEachMatchsRate)
{
    ExportFixture f;
    f.Build();
    const QStringList expected = {
        ";Nº Jugada;Ref. Jugada;Duración (seg);Tiempo vídeo;Evento;Equipo;Jugador;-;",
        ";1;;0,00;00:00:04;Pase;Atletico Sur;[9] Juan;;",
        ";;1;;;Etiqueta;;;;",
        ";2;;0,60;00:00:10;Robo;Rival Norte;;;",
        ";3;;0,60;00:00:10;Tiro;Norte;[3] Eva;;",
        // The node without an event row is left out; the export goes on.
        ";4;;0,00;00:00:12;Final;;;;",
    };
    EXPECT_EQ(EventExportLines(f.grid), expected);

    // Only the nodes shown (a search) are exported, numbered afresh.
    f.nodes = {f.nodes[0], f.nodes[3]};
    f.Build();
    EXPECT_EQ(EventExportLines(f.grid).value(1), ";1;;0,60;00:00:10;Robo;Rival Norte;;;");
    // An empty tree: the title line only.
    f.nodes.clear();
    f.Build();
    EXPECT_EQ(EventExportLines(f.grid).size(), 1);
}

TEST(EventExport, UnknownRatesLeaveTimesOut)
{
    ExportFixture f;
    BuildEventExportGrid(f.grid, f.nodes, f.events, [](const QString &) { return 0.0; });
    EXPECT_EQ(EventExportLines(f.grid).value(1), ";1;;0,00;;Pase;Atletico Sur;[9] Juan;;");
}

TEST(EventExport, FileIsCp1252WithCrLfAndNamesEndInCsv)
{
    ExportFixture f;
    f.Build();
    TempProgramFolder home;
    const QString path = home.File("eventos.csv");
    ASSERT_TRUE(WriteEventExport(path, EventExportLines(f.grid)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith(QByteArray(";N\xBA Jugada;Ref. Jugada;Duraci\xF3n (seg);Tiempo v\xED" "deo;")));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 6);
    EXPECT_EQ(FromCp1252(bytes).split("\r\n").value(4), ";3;;0,60;00:00:10;Tiro;Norte;[3] Eva;;");

    // A write that cannot happen says so and leaves the file as it was.
    EXPECT_FALSE(WriteEventExport(path + "/no.csv", {"x"}));
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), bytes);

    const struct {
        const char *chosen, *written;
    } names[] = {{"eventos", "eventos.csv"}, {"eventos.csv", "eventos.csv"}, {"datos.txt", "datos.txt.csv"},
                 {"x.CSV", "x.CSV.csv"}};
    for (const auto &n : names)
        EXPECT_EQ(EventExportFileName(QString::fromLatin1(n.chosen)), QString::fromLatin1(n.written)) << n.chosen;
}

TEST(EventExport, CaptionParts)
{
    const struct {
        const char *caption, *event, *team, *player;
    } cases[] = {
        {"Etiqueta", "Etiqueta", "", ""},
        {"(01:02)  Etiqueta", "Etiqueta", "", ""},
        {"SUR  |||  Robo", "Robo", "SUR", ""},
        {"SUR --> [7] Ana  |||  Pase largo", "Pase largo", "SUR", "[7] Ana"},
        {"(1:02)  SUR  |||  Robo", "Robo", "(1:02)  SUR", ""},
    };
    for (const auto &c : cases) {
        const EventCaptionParts p = SplitEventCaption(QString::fromUtf8(c.caption));
        EXPECT_EQ(p.event, QString::fromUtf8(c.event)) << c.caption;
        EXPECT_EQ(p.team, QString::fromUtf8(c.team)) << c.caption;
        EXPECT_EQ(p.player, QString::fromUtf8(c.player)) << c.caption;
    }
}
