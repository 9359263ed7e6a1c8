// The general data without a window: clip counters and the estimated length,
// the analysed matches the clips come from, renaming the outline file, score
// steps and the club row a new crest goes to.
#include "reports/ReportGeneralData.h"

#include "formats/Formats.h"
#include "platform/TextTable.h"
#include "reports/ReportOutline.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An outline row showing `file` ("SI" hides it).
void AddSlide(TextTable &slides, const QString &file, const QString &hidden = QString())
{
    QStringList row(kOutlineColumns);
    row[dcFile] = file;
    row[dcOculta] = hidden;
    slides.SetRow(slides.RowCount(), row);
}

struct Item {
    QString type, num, diapo, in, out, rate, inserted, lumos;
};

void AddItem(TextTable &clips, const Item &i)
{
    QStringList row(kOutlineColumns);
    row[ccTipoObjeto] = i.type;
    row[ccNum] = i.num;
    row[ccDiapo] = i.diapo;
    row[ccInicio] = i.in;
    row[ccFin] = i.out;
    row[ccFrameRate] = i.rate;
    row[ccInsertada] = i.inserted;
    row[ccArchivoLumos] = i.lumos;
    clips.SetRow(clips.RowCount(), row);
}

} // namespace

TEST(ReportGeneralData, ItemLengthsRoundHalvesToEvenAndUnreadableRatesCount25)
{
    const struct {
        const char *in, *out, *rate;
        int seconds;
    } cases[] = {
        {"10", "35", "10,00000000000", 2}, // 2.5 s
        {"10", "45", "10,00000000000", 4}, // 3.5 s
        {"0", "100", "0", 4},              // a rate of 0 counts 25
        {"0", "100", "", 4},
        {"0", "100", "abc", 4},
        {"x", "50", "25", 2},              // a frame that is no number counts 0
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClipRowSeconds(c.in, c.out, c.rate), c.seconds) << c.in << ' ' << c.out << ' ' << c.rate;
}

TEST(ReportGeneralData, CountersFollowVisibleRowsAndInsertedClips)
{
    TextTable slides(kOutlineColumns, 0), clips(kOutlineColumns, 0);
    AddSlide(slides, "D0001.dps");
    AddSlide(slides, "D0002.dps");
    AddSlide(slides, "D0002.dps");           // the same slide shown twice
    AddSlide(slides, "D0003.dps", "SI");     // hidden
    AddItem(clips, {"D", "1", "D0001.dps", "0", "250", "25", "", ""});
    AddItem(clips, {"DP", "2", "D0003.dps", "0", "250", "25", "", ""});
    // Preselected only: 3 s.
    AddItem(clips, {"V", "3", "D0001.dps", "25", "100", "25,00000000000", "", "b.lumos"});
    // Inserted, on a slide shown twice: counted twice, 4 s each.
    AddItem(clips, {"V", "4", "D0002.dps", "100", "200", "25", "SI", "a.lumos"});
    // Inserted on a hidden slide: preselected, not inserted.
    AddItem(clips, {"V", "5", "D0003.dps", "100", "200", "25", "SI", "b.lumos"});
    // No frame rate: counted, without length.
    AddItem(clips, {"V", "6", "D0001.dps", "100", "200", "", "", "c.lumos"});
    // No "Num": neither counted nor timed, but its match is listed.
    AddItem(clips, {"V", "", "D0001.dps", "100", "200", "25", "SI", "d.lumos"});
    // No "Diapo": nothing.
    AddItem(clips, {"V", "8", "", "100", "200", "25", "SI", "e.lumos"});

    const ReportClipCounts playlist = CountReportClips(slides, clips, 1, 9, 9);
    EXPECT_EQ(playlist.preselected, 4);
    EXPECT_EQ(playlist.preselectedSeconds, 3 + 4 + 4);
    EXPECT_EQ(playlist.inserted, 2);
    EXPECT_EQ(playlist.insertedSeconds, 8);
    EXPECT_EQ(playlist.baseSeconds, 10); // the shown "D" row only
    EXPECT_EQ(playlist.EstimatedSeconds(1), 18);
    EXPECT_EQ(playlist.analysisFiles, QStringList({"a.lumos", "b.lumos", "c.lumos", "d.lumos"}));

    const ReportClipCounts presentation = CountReportClips(slides, clips, 2, 3, 5);
    EXPECT_EQ(presentation.baseSeconds, 280);
    EXPECT_EQ(presentation.EstimatedSeconds(2), 280 + 8 + 2 * 3);
}

TEST(ReportGeneralData, EstimatedLengthOfAPresentation)
{
    // A cover, two sections and five slides, no inserted clip.
    TextTable slides(kOutlineColumns, 1), clips(kOutlineColumns, 1);
    const ReportClipCounts c = CountReportClips(slides, clips, 2, 3, 5);
    EXPECT_EQ(SecondsToClockText(c.EstimatedSeconds(2), 2), "04:40");
    // Above 59 minutes the minutes run on modulo 60.
    EXPECT_EQ(SecondsToClockText(CountReportClips(slides, clips, 2, 1, 73).EstimatedSeconds(2), 2), "01:00");
}

TEST(ReportGeneralData, RenamingChecksTheNameFirst)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + '/';
    const QString current = folder + "Informe_1.im2";
    QFile(current).open(QIODevice::WriteOnly);
    QFile(folder + "Otro.im2").open(QIODevice::WriteOnly);
    QFile(folder + "Otro.pl2").open(QIODevice::WriteOnly);
    const struct {
        const char *typed;
        int kind;
        ReportRename result;
        const char *target;
    } cases[] = {
        {"Informe_1", 2, ReportRename::Same, "Informe_1.im2"},
        {"Otro", 2, ReportRename::Exists, "Otro.im2"},
        {"Otro", 1, ReportRename::Exists, "Otro.pl2"},
        {"Nuevo", 2, ReportRename::Ready, "Nuevo.im2"},
        {"Nuevo\nsegunda línea", 2, ReportRename::Ready, "Nuevo.im2"},
        {"a/b", 2, ReportRename::Invalid, ""},
        {"..", 2, ReportRename::Invalid, ""},
        {"", 2, ReportRename::Invalid, ""},
    };
    for (const auto &c : cases) {
        QString target;
        EXPECT_EQ(CheckReportRename(current, QString::fromUtf8(c.typed), c.kind, 2, &target), c.result) << c.typed;
        if (*c.target)
            EXPECT_EQ(target, folder + c.target) << c.typed;
        else
            EXPECT_TRUE(target.isEmpty()) << c.typed;
    }
}

TEST(ReportGeneralData, ScoreStepsNeverGoBelowZero)
{
    const struct {
        const char *caption;
        int step;
        const char *result;
    } cases[] = {{"0", -1, "0"}, {"x", 1, "1"}, {"", 1, "1"}, {"3", 1, "4"}, {"3", -1, "2"}, {"-4", 1, "0"}};
    for (const auto &c : cases)
        EXPECT_EQ(StepScore(c.caption, c.step), c.result) << c.caption << ' ' << c.step;
}

