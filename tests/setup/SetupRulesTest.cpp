// Window-free rules of the set-up window: the seek bar's click, the
// time-reference bar, the proposed analysis file name and the characters the
// match-data fields take.
#include "analysis/PeriodGraph.h"
#include "platform/TextTable.h"
#include "setup/SetupRules.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SetupRules, SeekBarClickFrames)
{
    // Thumb 10 wide on a 214-pixel bar: p = (x - 7) x 100 / 200.
    const struct {
        int x, thumb, bar;
        qint64 frames;
        std::optional<qint64> expected;
    } cases[] = {
        {0, 10, 214, 1000, 1},              // left of the track: frame 1
        {6, 10, 214, 1000, 1},              // just below 0
        {7, 10, 214, 1000, std::nullopt},   // exactly 0: nothing
        {107, 10, 214, 1000, 500},          // half way
        {8, 10, 214, 1000, 5},              // 0.5 %
        {8, 10, 214, 100, 0},               // 0.5 of a frame: halves to even
        {9, 10, 214, 100, 1},               // 1.0
        {206, 10, 214, 1000, 995},          // 99.5 %: still the proportional rule
        {207, 10, 214, 1000, 999},          // 100 %: the last frame but one
        {213, 10, 214, 1000, 999},
        {50, 10, 14, 1000, std::nullopt},   // a bar no wider than thumb + 4
        {50, 10, 10, 1000, std::nullopt},
        {50, 10, 214, 0, std::nullopt},     // no frames
    };
    for (const auto &c : cases)
        EXPECT_EQ(SeekFrameForBarClick(c.x, c.thumb, c.bar, c.frames), c.expected)
            << "x " << c.x << " bar " << c.bar << " frames " << c.frames;
}

namespace {
const QRgb kGreen = qRgb(0x00, 0x80, 0x00);

// Columns of the flag row (y = 2) painted green.
QVector<int> greenColumns(const QImage &image)
{
    QVector<int> xs;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, 2) == kGreen)
            xs.append(x);
    return xs;
}
} // namespace

TEST(PeriodGraph, SetUpBarFlagsEveryMarkWhereItFalls)
{
    QImage image(333, 36, QImage::Format_RGB32);
    image.fill(Qt::red);
    PeriodGraphInput in;
    in.mode = 3;
    in.parentColor = Qt::white;
    in.frameCount = 1000;
    in.position = 100;
    in.marks[1] = 120;
    in.marks[2] = 480;
    in.marks[5] = 750;
    in.periods = in.marks;
    ASSERT_TRUE(PaintPeriodGraph(image, in));
    const QVector<int> green = greenColumns(image);
    for (qint64 mark : {120, 480, 750}) {
        const double x = double(mark) * image.width() / 1000;
        // The flag spans 3 pixels either side of its pole.
        int nearest = -1000;
        for (int g : green)
            if (std::abs(g - 3 - x) < std::abs(nearest - 3 - x))
                nearest = g;
        EXPECT_NEAR(nearest - 3, x, 1.0) << "mark " << mark;
        EXPECT_EQ(QColor(image.pixel(int(x + 0.5), 10)), QColor(Qt::black)) << "the flag's pole";
    }
    // Background in the panel's colour, the baseline a quarter up from the bottom.
    EXPECT_EQ(QColor(image.pixel(200, 12)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(200, 27)), QColor(191, 191, 191));
    // The first period as a bar; its played part (up to frame 100, before its
    // start) is not marked, so the bar's inside shows the background.
    EXPECT_EQ(QColor(image.pixel(100, 27)), QColor(Qt::white));
    in.position = 300;
    ASSERT_TRUE(PaintPeriodGraph(image, in));
    EXPECT_EQ(QColor(image.pixel(80, 27)), QColor(0x80, 0x80, 0x80)) << "played";
    EXPECT_EQ(QColor(image.pixel(120, 27)), QColor(Qt::white)) << "not played yet";
}

TEST(PeriodGraph, NothingWithoutFramesOrPosition)
{
    QImage image(100, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    PeriodGraphInput in;
    in.marks[1] = 10;
    in.frameCount = 0;
    EXPECT_FALSE(PaintPeriodGraph(image, in));
    in.frameCount = 100;
    in.position = -1;
    EXPECT_FALSE(PaintPeriodGraph(image, in));
    in.position = 0;
    in.mode = 2;
    EXPECT_FALSE(PaintPeriodGraph(image, in));
    EXPECT_EQ(image.pixel(50, 10), qRgb(255, 0, 0)) << "left untouched";
}

TEST(SetupRules, AnalysisFileNameAndTheRecordsThatTakeIt)
{
    QTemporaryDir dir;
    const QString matches = dir.path() + "/Match_DataBase/";
    const auto makeRecord = [&matches](const QString &stem) {
        ASSERT_TRUE(QDir().mkpath(matches + stem));
        QFile f(matches + stem + "/" + stem + ".lumos");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };
    const QString base = "[2011-04-03] [Alba] (2-1) [Cruz]";
    const auto name = [&matches](const QString &home, const QString &away, const QString &score, const QString &date) {
        return ProposedAnalysisFileName(home, away, score, date, matches);
    };
    EXPECT_EQ(name("Alba", "Cruz", "2-1", "03/04/2011"), base + ".lumos");
    // A folder without the record, or a record lying elsewhere, takes nothing.
    ASSERT_TRUE(QDir().mkpath(matches + base));
    ASSERT_TRUE(QFile(matches + base + ".lumos").open(QIODevice::WriteOnly));
    EXPECT_EQ(name("Alba", "Cruz", "2-1", "03/04/2011"), base + ".lumos");
    makeRecord(base);
    EXPECT_EQ(name("Alba", "Cruz", "2-1", "03/04/2011"), base + "_001.lumos");
    makeRecord(base + "_001");
    EXPECT_EQ(name("Alba", "Cruz", "2-1", "03/04/2011"), base + "_002.lumos");
    EXPECT_EQ(AnalysisFileStem(base + "_002.lumos"), base + "_002");

    const struct {
        QString home, away, score, date;
        const char *why;
    } nothing[] = {
        {"", "Cruz", "2-1", "03/04/2011", "no home team"},
        {"Alba", "", "2-1", "03/04/2011", "no away team"},
        {"Alba", "Cruz", "2-1", "3/4/2011", "a date shorter than 10 characters"},
        {"Alba", "Cruz", "2-1", "1/2/2010", "reads as a date but is not rewritten yet"},
        {"Alba", "Cruz", "2-1", "01/09/1900", "the value that stands for no date"},
        {"Alba", "Cruz", "2-1", "31/02/2011", "no such day"},
        {"Alba", "Cruz", "2-1", "2011/04/03", "not day/month/year"},
        {"Al/ba", "Cruz", "2-1", "03/04/2011", "a home name that is no path part"},
        {"Alba", "..\\Cruz", "2-1", "03/04/2011", "an away name that leaves the folder"},
        {"Alba", "Cruz", "2:1", "03/04/2011", "a score that is no path part"},
    };
    for (const auto &c : nothing)
        EXPECT_EQ(name(c.home, c.away, c.score, c.date), QString()) << c.why;
    // Once leaving the date field rewrote it, the same date builds the name.
    EXPECT_EQ(name("Alba", "Cruz", "0-0", "01/02/2010"), "[2010-02-01] [Alba] (0-0) [Cruz].lumos");
    EXPECT_EQ(name("Alba", "Cruz", "", "01/02/2010"), "[2010-02-01] [Alba] () [Cruz].lumos");
}

TEST(SetupRules, MatchDataFieldCharacters)
{
    const struct {
        bool (*rule)(QChar);
        const char *field;
        QString kept, dropped;
    } cases[] = {
        {IsTeamNameCharacter, "team", "Az09 -áéíóúÁÉÍÓÚñÑÇ", "#$%&/()\"!*ç^:;¡?¿.'\t"},
        {IsScoreCharacter, "score", "0123456789-", " :/;$#a"},
        {IsDateCharacter, "date", "0123456789/", "-.;$# a"},
        {IsObservationCharacter, "observations", "a .#&/\n", "$;"},
        {IsDescriptionCharacter, "place", "a .-/&", ";#$"},
    };
    for (const auto &c : cases) {
        for (QChar ch : c.kept)
            EXPECT_TRUE(c.rule(ch)) << c.field << " '" << QString(ch).toStdString() << "'";
        for (QChar ch : c.dropped)
            EXPECT_FALSE(c.rule(ch)) << c.field << " '" << QString(ch).toStdString() << "'";
    }
}

TEST(SetupRules, CountryOfATeam)
{
    const QStringList countries = {"", "AFG - Afganistán", "ARG - Argentina", "ESP - España"};
    const struct {
        QString country;
        int index;
    } cases[] = {{"arg", 2}, {"ARG", 2}, {"Argentina", 2}, {"esp - España", 3}, {"ar", 0}, {"", 0}, {"XYZ", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(CountryIndexOf(countries, c.country), c.index) << c.country.toStdString();
    // The name is the entry from its seventh character: no letter lost.
    EXPECT_EQ(CountryNameOf(countries[2]), "Argentina");
    EXPECT_EQ(CountryCodeOf(countries[2]), "ARG");
    for (QChar refused : QString(".:/\\*<>#|^?¿!¡\";"))
        EXPECT_FALSE(IsShortNameCharacter(refused)) << QString(refused).toStdString();
    EXPECT_TRUE(IsShortNameCharacter(u'Ñ'));
}

TEST(SetupRules, PlayerPanelTexts)
{
    // The age hint: one year less before the birthday; none for 0, 100 and
    // more, or a text that is no date.
    const QDate beforeBirthday(2026, 12, 10), afterBirthday(2026, 12, 26);
    EXPECT_EQ(AgeHint("25/12/2000", "años", beforeBirthday), "25 años");
    EXPECT_EQ(AgeHint("25/12/2000", "años", afterBirthday), "26 años");
    EXPECT_EQ(AgeHint("", "años", afterBirthday), "");
    EXPECT_EQ(AgeHint("01/06/2026", "años", afterBirthday), "");  // 0
    EXPECT_EQ(AgeHint("25/12/1926", "años", afterBirthday), "");  // 100
    EXPECT_EQ(AgeHint("25/12/1927", "años", afterBirthday), "99 años");

    const struct {
        QString first, second, shown;
    } positions[] = {
        {"Lateral", "Extremo", "Lateral / Extremo"},
        {"Lateral", "Lateral", "Lateral"},
        {"", "Extremo", "Extremo"},
        {"Lateral", "", "Lateral"},
        {"", "", ""},
    };
    for (const auto &p : positions)
        EXPECT_EQ(PlayerPositionsText(p.first, p.second), p.shown) << p.first.toStdString();

    for (const auto &[typed, shown] : {std::pair{",180", "180"}, {"75,", "75"}, {",75,", "75"}, {"75,5", "75,5"}, {",", ""}})
        EXPECT_EQ(TrimMeasureCommas(typed), shown) << typed;
    // Typed or pasted: digits and one ",".
    EXPECT_EQ(KeepMeasureText("1,8,0 cm;$"), "1,80");
    EXPECT_EQ(PlayerNodeText("7", "Name"), "[7] Name");
    EXPECT_EQ(PlayerNodeText("", "Name"), "Name");
}

TEST(SetupRules, PositionsOfBothTablesSortedOnceWithoutRegardToCase)
{
    TextTable squad(15, 1), setup(15, 1);
    auto add = [](TextTable &t, const QString &id, const QString &p1, const QString &p2) {
        const int r = t.AppendRow();
        t.SetCell(1, r, id);
        t.SetCell(10, r, p1);
        t.SetCell(12, r, p2);
    };
    add(squad, "A", "portero", "Lateral");
    add(squad, "", "Oculto", "");        // one row without a name does not stop the scan
    add(squad, "B", "Extremo", "");
    add(squad, "", "", "");
    add(squad, "", "Tras dos vacías", ""); // after two nameless rows: never read
    add(squad, "C", "Delantero", "");
    add(setup, "D", "Lateral", "Medio");
    add(setup, "E", "Pivote", "");        // the last row is never read
    EXPECT_EQ(CollectPositions(squad, setup),
              QStringList({"Extremo", "Lateral", "Medio", "Oculto", "portero"}));
}
