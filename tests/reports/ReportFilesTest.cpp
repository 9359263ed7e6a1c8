// The reports under a team-season folder: listing them with their times,
// filtering the list as the desk does, the kinds of the extensions, and the
// folder a report may be deleted with.
#include "reports/ReportFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {
void Touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("x");
}

// Fixed times per file name: created 2026-01-0N 10:00, written 2026-02-0N 11:30.
bool FixedDates(const QString &path, QDateTime *created, QDateTime *accessed, QDateTime *written)
{
    const QString name = QFileInfo(path).completeBaseName();
    if (name == QLatin1String("sin_fecha"))
        return false;
    const int n = name.right(1).toInt();
    *created = QDateTime(QDate(2026, 1, n), QTime(10, 0));
    *written = QDateTime(QDate(2026, 2, n), QTime(11, 30));
    *accessed = *written;
    return true;
}
} // namespace

TEST(ReportFiles, ListsEveryReportOnceWithItsTime)
{
    QTemporaryDir dir;
    const QString season = dir.filePath(QStringLiteral("Atletico Sur [2026-2027]"));
    const QString report = season + QStringLiteral("/Report_DataBase/Report_2/Rival [Real Norte] 1/Rival 1.pl2");
    Touch(report);
    Touch(season + QStringLiteral("/suelto_2.im1"));          // a stray outline, listed too
    Touch(season + QStringLiteral("/Report_DataBase/otro_3.PL1")); // case counts
    Touch(season + QStringLiteral("/Report_DataBase/nota_4.txt"));
    Touch(season + QStringLiteral("/Report_DataBase/sin_fecha.plt"));
    // A link back up the tree is not walked.
    ASSERT_EQ(symlink(season.toLocal8Bit().constData(), (season + QStringLiteral("/Report_DataBase/bucle")).toLocal8Bit().constData()), 0);

    QStringList byCreation(QStringList{QStringLiteral("ya estaba")}), byWriting;
    ListReportFiles(season, QStringLiteral(".***"), byCreation, true, FixedDates);
    ListReportFiles(season, QStringLiteral(".***"), byWriting, false, FixedDates);
    ASSERT_EQ(byCreation.size(), 4);
    EXPECT_EQ(byCreation[0], QStringLiteral("ya estaba")); // appended, not cleared
    EXPECT_TRUE(byCreation.contains(QStringLiteral("2026/01/01_10:00 ") + report));
    EXPECT_TRUE(byWriting.contains(QStringLiteral("2026/02/01_11:30 ") + report));
    EXPECT_TRUE(byCreation.contains(QStringLiteral("2026/01/02_10:00 ") + season + QStringLiteral("/suelto_2.im1")));
    EXPECT_TRUE(byCreation.contains(season + QStringLiteral("/Report_DataBase/sin_fecha.plt"))); // bare path
    // Another filter takes its own extension only.
    QStringList playlists;
    ListReportFiles(season, QStringLiteral(".pl2"), playlists, true, FixedDates);
    EXPECT_EQ(playlists, QStringList{QStringLiteral("2026/01/01_10:00 ") + report});
    // Real dates: every line stamped.
    QStringList real;
    ListReportFiles(season, QStringLiteral(".***"), real);
    ASSERT_EQ(real.size(), 3);
    for (const QString &line : real)
        EXPECT_EQ(ReportPathOf(line).size(), line.size() - 17) << line.toStdString();
}

TEST(ReportFiles, FiltersAsTheDeskDoes)
{
    const QStringList all = {
        QStringLiteral("2026/01/03_10:00 /d/Report_1/Rival [Real Norte] a/Informe Real.pl1"),
        QStringLiteral("2026/01/01_10:00 /d/Report_2/Plan [real norte] b/Plan de juego.im2"),
        QStringLiteral("2026/01/02_10:00 /d/Report_2/Propio [Atletico Sur] c/Equipo propio.pl3"),
        QStringLiteral("2026/01/02_10:00 /d/Report_2/Propio [Atletico Sur] c/Equipo propio.pl3"), // twice
        QStringLiteral("/d/Report_1/sin fecha [Real Norte]/Sin fecha.im1"),
    };
    const struct
    {
        ReportFilter filter;
        int found;
        QStringList names; // file names kept, oldest first
    } cases[] = {
        {{}, 4, {"Sin fecha.im1", "Plan de juego.im2", "Equipo propio.pl3", "Informe Real.pl1"}},
        {{QStringLiteral("Real Norte")}, 3, {"Sin fecha.im1", "Plan de juego.im2", "Informe Real.pl1"}},
        {{QString(), QStringLiteral("propio")}, 1, {"Equipo propio.pl3"}},
        {{QString(), QStringLiteral("Real")}, 1, {"Informe Real.pl1"}}, // the file name only, not the folder
        {{QString(), QString(), 1}, 2, {"Equipo propio.pl3", "Informe Real.pl1"}},
        {{QString(), QString(), 2}, 2, {"Sin fecha.im1", "Plan de juego.im2"}},
        {{QString(), QString(), 0, 2}, 4, {"Equipo propio.pl3", "Informe Real.pl1"}}, // the newest two
    };
    for (const auto &c : cases) {
        QStringList lines = all;
        EXPECT_EQ(FilterReportList(lines, c.filter), c.found);
        QStringList names;
        for (const QString &line : lines)
            names.append(QFileInfo(ReportPathOf(line)).fileName());
        EXPECT_EQ(names, c.names) << c.filter.team.toStdString() << "/" << c.filter.text.toStdString() << "/" << c.filter.kind;
    }
    // Twelve reports, at most ten: twelve found, the ten newest kept.
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.append(QStringLiteral("2026/01/%1_10:00 /d/R%1.pl1").arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(FilterReportList(twelve, {QString(), QString(), 0, 10}), 12);
    ASSERT_EQ(twelve.size(), 10);
    EXPECT_TRUE(twelve.last().endsWith(QStringLiteral("R12.pl1")));
    EXPECT_TRUE(twelve.first().endsWith(QStringLiteral("R03.pl1")));
}

TEST(ReportFiles, KindsAndTheFolderADeleteMayTake)
{
    const struct
    {
        const char *file;
        bool known;
        int kind, subtype;
    } kinds[] = {{"a.pl1", true, 1, 1}, {"a.pl2", true, 1, 2}, {"a.pl5", true, 1, 5}, {"a.im1", true, 2, 1},
                 {"a.im4", true, 2, 4},  {"a.plt", false, 0, 0}, {"a.pl6", false, 0, 0}, {"a.PL1", false, 0, 0}};
    for (const auto &k : kinds) {
        int kind = 0, subtype = 0;
        EXPECT_EQ(ReportKindOfFile(QLatin1String(k.file), &kind, &subtype), k.known) << k.file;
        EXPECT_EQ(kind, k.kind) << k.file;
        EXPECT_EQ(subtype, k.subtype) << k.file;
    }

    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("Teams/T [2026]/Report_DataBase"));
    const QString report = db + QStringLiteral("/Report_2/Plan 1");
    Touch(report + QStringLiteral("/Plan 1.pl2"));
    Touch(db + QStringLiteral("/Report_2/suelto.pl2"));
    Touch(db + QStringLiteral("/suelto.pl1"));
    Touch(dir.filePath(QStringLiteral("Teams/T [2026]/fuera.pl1")));
    EXPECT_EQ(DeletableReportFolder(report + QStringLiteral("/Plan 1.pl2"), db), report);
    EXPECT_EQ(DeletableReportFolder(db + QStringLiteral("/Report_2/suelto.pl2"), db), QString()); // a kind's folder
    EXPECT_EQ(DeletableReportFolder(db + QStringLiteral("/suelto.pl1"), db), QString());          // the database itself
    EXPECT_EQ(DeletableReportFolder(dir.filePath(QStringLiteral("Teams/T [2026]/fuera.pl1")), db), QString());
    EXPECT_EQ(DeletableReportFolder(report + QStringLiteral("/../../../fuera.pl1"), db), QString());
    EXPECT_EQ(DeletableReportFolder(QString(), db), QString());
}

// Every save replaces the outline file with a new one: the report's creation
// time is kept by its own folder, through any number of saves.
TEST(ReportFiles, ACreationTimeSurvivesEverySave)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Report_DataBase/Report_1/Rival"));
    ASSERT_TRUE(QDir().mkpath(folder));
    if (!QFileInfo(folder).birthTime().isValid())
        GTEST_SKIP() << "this file system keeps no creation times";
    const QString outline = folder + QStringLiteral("/Rival.im1");
    const auto save = [&outline] {
        QSaveFile file(outline);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("outline");
        ASSERT_TRUE(file.commit());
    };
    const auto created = [](const QString &path) {
        QDateTime c, a, w;
        EXPECT_TRUE(GetReportFileDates(path, &c, &a, &w));
        return c;
    };
    // The clock moves on between the saves, as it does for the user.
    const auto tick = [] {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        while (QDateTime::currentMSecsSinceEpoch() < now + 2)
            ;
    };
    save();
    const QDateTime first = created(outline);
    ASSERT_TRUE(first.isValid());
    for (int i = 0; i < 3; ++i) {
        tick();
        save();
        EXPECT_EQ(created(outline), first) << "save " << i + 2;
        QStringList listed;
        ListReportFiles(dir.path(), QStringLiteral(".***"), listed);
        EXPECT_EQ(listed, QStringList{first.toString(QStringLiteral("yyyy/MM/dd_hh:mm ")) + outline});
    }
    QDateTime c, a, written;
    ASSERT_TRUE(GetReportFileDates(outline, &c, &a, &written));
    EXPECT_GT(written, first) << "the last write is the last save's";

    // A folder shared by several reports (a kind's own folder, or one holding
    // two outlines) says nothing of either: each keeps its file's own time.
    for (const QString &shared : {dir.filePath(QStringLiteral("Report_DataBase/Report_1/suelto.im1")),
                                  folder + QStringLiteral("/Copia.im1")}) {
        tick();
        Touch(shared);
        EXPECT_EQ(created(shared), QFileInfo(shared).birthTime()) << shared.toStdString();
    }
}
