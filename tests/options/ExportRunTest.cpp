// The clip export run: what a job record asks of the re-encoder, and whole
// runs of the export panel over videos made for the test.
#include "TestSupport.h"
#include "platform/VideoSamples.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "options/ClipExportRun.h"
#include "options/ClipJobRecord.h"
#include "options/ClipOverlays.h"
#include "options/CoverPicture.h"
#include "options/UnitOptions.h"
#include "platform/RichTree.h"
#include "platform/video/TVideoEngine.h"
#include "shell/Calend.h"
#include "teams/TeamServices.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMap>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <cerrno>
#include <limits>
#include <memory>
#include <optional>

#include <unistd.h>

namespace {
void Touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// A record of a clip from frame 20 to 60 of `source`, written to `folder`.
QStringList Record(const QString &source, const QString &folder, const QString &name)
{
    ClipRecordInputs in;
    in.SourceVideo = source;
    in.DestinationFolder = folder;
    in.OutputName = name;
    in.FrameRate = 25;
    in.InFrame = "20";
    in.OutFrame = "60";
    in.Video = QSize(320, 240);
    in.Text = "Gol";
    QStringList r = BuildClipRecord(in);
    r[ClipLine::CoverStyle] = "-1";
    r[ClipLine::InitialFrameOn] = "-1";
    return r;
}
} // namespace

TEST(ClipExportPlan, FramesSoundContainerAndName)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("partido.wmv");
    Touch(source);
    struct Case {
        const char *what;
        QList<std::pair<int, QString>> lines;
        qint64 start, stop;
        bool audio;
        QString file;
        TRecordingMethod method;
    };
    const Case cases[] = {
        // A cover switched off starts exactly at the in frame, whatever its length.
        {"cover off", {{60, "-1"}, {76, "38"}}, 20, 60, true, "Gol.wmv", rm_ASF},
        {"cover and frozen frame", {{60, "1"}, {76, "10"}, {81, "1"}, {83, "5"}}, 5, 60, true, "Gol.wmv", rm_ASF},
        // A start before the first frame begins at it.
        {"cover before frame 1", {{60, "1"}, {76, "38"}}, 1, 60, true, "Gol.wmv", rm_ASF},
        // Lengths at the ends of the numbers: no overflow, the start stays in the video.
        {"longest cover and frozen frame",
         {{60, "1"}, {76, "9223372036854775807"}, {81, "1"}, {83, "9223372036854775807"}}, 1, 60, true, "Gol.wmv",
         rm_ASF},
        {"negative cover", {{60, "1"}, {76, "-9223372036854775808"}}, 20, 60, true, "Gol.wmv", rm_ASF},
        {"sound on at volume 0", {{9, "0"}}, 20, 60, false, "Gol.wmv", rm_ASF},
        {"sound off", {{8, "0"}}, 20, 60, false, "Gol.wmv", rm_ASF},
        {"volume unreadable", {{9, "alto"}}, 20, 60, false, "Gol.wmv", rm_ASF},
        {"AVI by name", {{2, "Gol.AVI"}}, 20, 60, true, "Gol.AVI", rm_AVI},
        // Any other name is a WMV file and says so.
        {"MP4 name", {{2, "Gol.mp4"}}, 20, 60, true, "Gol.wmv", rm_ASF},
        {"no extension", {{2, "Gol"}}, 20, 60, true, "Gol.wmv", rm_ASF},
        // The source's own name: never written onto.
        {"own source", {{2, "partido.wmv"}}, 20, 60, true, "partido_0001.wmv", rm_ASF},
    };
    for (const Case &c : cases) {
        QStringList r = Record(source, dir.path(), "Gol.wmv");
        r[ClipLine::Audio] = "1";
        r[ClipLine::Volume] = "65535";
        for (const auto &[line, value] : c.lines)
            r[line] = value;
        const ClipReencodingPlan plan = PlanClipReencoding(r);
        ASSERT_TRUE(plan.Error.isEmpty()) << c.what << ": " << plan.Error.toStdString();
        EXPECT_EQ(plan.StartFrame, c.start) << c.what;
        EXPECT_EQ(plan.StopFrame, c.stop) << c.what;
        EXPECT_EQ(plan.Audio, c.audio) << c.what;
        EXPECT_EQ(plan.Destination, dir.filePath(c.file)) << c.what;
        EXPECT_EQ(plan.Method, c.method) << c.what;
    }
    // Taken names step on to the next free number.
    Touch(dir.filePath("Gol.wmv"));
    Touch(dir.filePath("Gol_0001.wmv"));
    EXPECT_EQ(PlanClipReencoding(Record(source, dir.path(), "Gol.wmv")).Destination, dir.filePath("Gol_0002.wmv"));
}

TEST(ClipExportPlan, ClipsThatCannotBeEncoded)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("partido.mkv");
    Touch(source);
    QStringList noVideo = Record(dir.filePath("movido.mkv"), dir.path(), "Gol.wmv");
    QStringList noFolder = Record(source, dir.filePath("nada"), "Gol.wmv");
    QStringList backwards = Record(source, dir.path(), "Gol.wmv");
    backwards[ClipLine::OutFrame] = "20";
    QStringList badName = Record(source, dir.path(), "../");
    for (const QStringList &r : {noVideo, noFolder, backwards, badName})
        EXPECT_FALSE(PlanClipReencoding(r).Error.isEmpty()) << r.value(ClipLine::OutputName).toStdString();

    // Frames outside the video: refused before anything is encoded, the
    // lower end at once, the upper end once the video's length is known.
    const struct {
        const char *in, *out;
        qint64 videoFrames;
        bool refused;
    } frames[] = {
        {"20", "60", 75, false},   {"1", "75", 75, false},       {"20", "76", 75, true},
        {"76", "80", 75, true},    {"0", "60", 75, true},        {"-9223372036854775808", "60", 75, true},
        {"20", "9223372036854775807", 75, true}, {"", "60", 75, true}, {"veinte", "60", 75, true},
        {"20", "60", 0, true},     {"20", "9223372036854775807", -1, false}, {"-1", "60", -1, true},
    };
    for (const auto &f : frames) {
        QStringList r = Record(source, dir.path(), "Gol.wmv");
        r[ClipLine::InFrame] = f.in;
        r[ClipLine::OutFrame] = f.out;
        const QString why = ClipFrameRangeError(r, f.videoFrames);
        EXPECT_EQ(!why.isEmpty(), f.refused) << f.in << " " << f.out << " of " << f.videoFrames;
        if (f.videoFrames < 0 && f.refused)
            EXPECT_EQ(PlanClipReencoding(r).Error, why) << f.in;
    }
}

TEST(ClipExportPlan, WhatTheUserIsToldOfAFailedClip)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("partido.mkv");
    Touch(source);
    const QStringList fine = Record(source, dir.path(), "Gol.wmv");
    QStringList pastTheEnd = fine;
    pastTheEnd[ClipLine::OutFrame] = "500";
    const struct {
        const char *what;
        int systemError;
        QStringList record;
        int text;
    } cases[] = {
        {"a folder without write permission", EACCES, fine, 9841},
        {"a read-only file system", EROFS, fine, 9841},
        {"a write the system forbids", EPERM, fine, 9841},
        {"a full disk", ENOSPC, fine, 9842},
        {"a full quota", EDQUOT, fine, 9842},
        {"a file past the size the disk takes", EFBIG, fine, 9843},
        {"a video moved away", 0, Record(dir.filePath("movido.mkv"), dir.path(), "Gol.wmv"), 9845},
        {"a folder gone", 0, Record(source, dir.filePath("nada"), "Gol.wmv"), 9844},
        {"frames past the video's end", 0, pastTheEnd, 9846},
        {"a job that could not be read", 0, QStringList(), 9847},
        {"an encoder's own fault", EIO, fine, 9848},
        {"an output name no file can have", 0, Record(source, dir.path(), "../"), 9848},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ClipExportFailureReason(c.systemError, c.record, 75), LangText[c.text]) << c.what;
}

TEST(ClipExportPlan, ProgressTextsAndSwitches)
{
    // Two clips 0..40: a notice 10 gives 10 x 100 / 40 / 2 for the first, + 50 for the second.
    EXPECT_EQ(ClipRunProgress(10, 0, 40, 1, 2), 12);
    EXPECT_EQ(ClipRunProgress(10, 0, 40, 2, 2), 62);
    EXPECT_EQ(ClipRunProgress(40, 0, 40, 2, 2), 100);
    EXPECT_EQ(ClipRunProgress(5, 40, 40, 1, 1), 0);
    // The preview's gauge and its clicks, for any frames a record may hold.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min(), highest = std::numeric_limits<qint64>::max();
    EXPECT_EQ(ClipFramePercent(30, 20, 60), 25);
    EXPECT_EQ(ClipFramePercent(1, lowest, highest), 50);
    EXPECT_EQ(ClipFramePercent(lowest, 1, 2), 0);
    EXPECT_EQ(ClipFramePercent(highest, 1, 2), 100);
    EXPECT_EQ(ClipFramePercent(5, 60, 20), 0);
    EXPECT_EQ(ClipFrameAtPercent(20, 60, 25), 30);
    EXPECT_EQ(ClipFrameAtPercent(20, 60, 101), 60);
    EXPECT_EQ(ClipFrameAtPercent(lowest, highest, 50), -1);
    EXPECT_EQ(ClipFrameAtPercent(0, highest, 101), highest);
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
    EXPECT_EQ(ClipRunResultText(1, 1), "Proceso de grabación completado con éxito.");
    EXPECT_EQ(ClipRunResultText(2, 2),
              "Proceso de grabación completado con éxito (2 clips de vídeo correctamente exportados).");
    EXPECT_EQ(ClipRunResultText(2, 3),
              "Proceso de grabación no completado (1 clip de vídeo no ha podido ser exportado).");
    EXPECT_EQ(ClipRunResultText(0, 3),
              "Proceso de grabación no completado (3 clips de vídeo no han podido ser exportados).");
    ApplyLanguageTable(BuiltInLanguageTable(kPortuguese), LangText);
    EXPECT_EQ(ClipRunResultText(2, 3), "Processo de gravação não concluído (não foi possível exportar 1 clip de vídeo).");
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);

    // Cover 10 and frozen frame 5 before frame 20: silent until the in frame.
    QStringList r = Record("/v.mkv", "/", "Gol.wmv");
    r[ClipLine::CoverStyle] = "1";
    r[ClipLine::CoverLength] = "10";
    r[ClipLine::InitialFrameOn] = "1";
    r[ClipLine::InitialFrameLength] = "5";
    r[ClipLine::Volume] = "40000";
    const FrameSwitchesFunction switches = ClipFrameSwitches(r);
    const FrameSwitches cover = switches(7), frozen = switches(17), clip = switches(30);
    EXPECT_TRUE(cover.Images.at(ClipSlot::Cover));
    EXPECT_EQ(cover.Volume, 0);
    EXPECT_TRUE(frozen.Images.at(ClipSlot::InitialFrame));
    EXPECT_EQ(frozen.Volume, 0);
    EXPECT_FALSE(clip.Images.at(ClipSlot::Cover));
    EXPECT_FALSE(clip.Images.at(ClipSlot::Selection));
    EXPECT_EQ(clip.Volume, 40000);
}

// ---------------------------------------------------------------- whole runs

namespace {
const QString kUser = QStringLiteral("Analista");

// ffprobe's view of a file: "format|codec:type:frames|...".
QString Probe(const QString &file)
{
    QProcess p;
    p.start("ffprobe", {"-v", "error", "-count_frames", "-show_entries",
                        "format=format_name:stream=codec_name,codec_type,nb_read_frames", "-of",
                        "default=noprint_wrappers=1:nokey=1", file});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed().replace('\n', '|');
}

bool DecodesCleanly(const QString &file)
{
    QProcess p;
    p.start("ffmpeg", {"-v", "error", "-nostdin", "-i", file, "-f", "null", "-"});
    p.waitForFinished(60000);
    return p.exitCode() == 0 && p.readAllStandardError().trimmed().isEmpty();
}

// Output picture k (from 0) of a file.
QImage Picture(const QString &file, int k)
{
    QByteArray png;
    RunFfmpeg({"-i", file, "-vf", QStringLiteral("select=eq(n\\,%1)").arg(k), "-frames:v", "1", "-f", "image2pipe",
               "-c:v", "png", "-"},
              &png);
    return QImage::fromData(png, "PNG");
}

struct ExportRun : ::testing::Test {
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        withSound = dir->filePath("con_sonido.mkv");
        silent = dir->filePath("sin_sonido.wmv");
        if (!RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25", "-f", "lavfi", "-i",
                        "sine=frequency=440:sample_rate=44100", "-t", "3", "-c:v", "ffv1", "-c:a", "pcm_s16le",
                        withSound})
            || !RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25", "-t", "3", "-c:v", "wmv2", "-q:v",
                           "2", silent}))
            withSound.clear();
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(started.ok);
        ASSERT_FALSE(withSound.isEmpty());
        Program().CurrentUserName = kUser;
        out = work.filePath("Exportados") + "/";
        ASSERT_TRUE(QDir().mkpath(out));
        jobs = Program().DataRoot + "Users/" + kUser + "/Tmp_REC/";
        ASSERT_TRUE(QDir().mkpath(jobs));
    }
    void TearDown() override
    {
        options.reset();
        Program().CurrentUserName.clear();
    }
    QString JobPath(int n) const { return jobs + QStringLiteral("Clip_%1.tmp_rec").arg(n, 4, 10, QChar('0')); }
    void WriteJob(int n, const QStringList &record)
    {
        QString why;
        ASSERT_TRUE(WriteClipJob(jobs, QFileInfo(JobPath(n)).fileName(), record, &why)) << why.toStdString();
    }
    // The panel over the jobs, every clip chosen for export; then Accept
    // (with the first folder selected, its folder picker open, when asked).
    // A seed, when given, is the window's cover textures' before Accept.
    void RunAll(bool folderSelected = false, std::optional<std::uint64_t> coverSeed = {},
                const std::function<void()> &beforeAccept = {})
    {
        options = std::make_unique<TForm_Options>(Form2);
        options->ShowOptionsMode(11);
        ASSERT_GE(ScanPendingClipExports(), 1);
        options->TV_ExportClips->sortItems(0, Qt::AscendingOrder);
        options->TV_ExportClips->expandAll();
        for (QTreeWidgetItemIterator it(options->TV_ExportClips); *it; ++it)
            if ((*it)->parent()) {
                options->TV_ExportClips->setCurrentItem(*it);
                options->TV_ExportClipsDblClick();
            }
        options->UpdateExportClipCounters();
        options->show();
        if (folderSelected) {
            options->TV_ExportClips->setCurrentItem(options->TV_ExportClips->topLevelItem(0));
            ASSERT_TRUE(options->Panel_Select_Dir->isVisible());
        }
        if (coverSeed)
            options->SeedCoverTextures(*coverSeed);
        if (beforeAccept)
            beforeAccept();
        options->BitBtnAceptarOClick();
    }
    bool Finished() const
    {
        // The run's closing line, whatever its counts.
        const QString shown = options->Label_GrabandoClip->text();
        for (int selected = 1; selected <= 10; ++selected)
            for (int successes = 0; successes <= selected; ++successes)
                if (shown == ClipRunResultText(successes, selected))
                    return true;
        return false;
    }
    // The k-th clip node of the run tree (from 0).
    QTreeWidgetItem *RunNode(int k) const
    {
        for (QTreeWidgetItemIterator it(options->TV2_ExportClips); *it; ++it)
            if ((*it)->parent() && k-- == 0)
                return *it;
        return nullptr;
    }
    // The editor's Accept saves its clip and hands over to the panel, which
    // closes; a run then exports the one pending clip into `file`.
    void AcceptAndExportTheClip(const QString &name, QString *file)
    {
        options->BitBtnAceptarOClick();
        ASSERT_EQ(options->OptionsMode(), 11);
        options.reset();
        RunAll();
        ASSERT_EVENTUALLY(Finished(), 120000);
        ASSERT_EQ(RunImages(), (QList<int>{18}));
        *file = out + name;
        ASSERT_TRUE(QFileInfo::exists(*file)) << QDir(out).entryList().join(',').toStdString();
    }
    QList<int> RunImages() const
    {
        QList<int> images;
        for (QTreeWidgetItemIterator it(options->TV2_ExportClips); *it; ++it)
            if ((*it)->parent())
                images << (*it)->data(0, ItemImageRole).toInt();
        return images;
    }

    static inline QTemporaryDir *dir = nullptr;
    static inline QString withSound, silent;
    TempProgramFolder home;
    Started started;
    QTemporaryDir work;
    QString out, jobs;
    std::unique_ptr<TForm_Options> options;
};
} // namespace

TEST_F(ExportRun, TwoClipsBecomeTheirFiles)
{
    // A: WMV with a red cover of 10 frames, a frozen frame of 5, text and sound.
    QStringList a = Record(withSound, out, "Gol.wmv");
    a[ClipLine::InFrame] = "30";
    a[ClipLine::CoverStyle] = "1";
    a[ClipLine::CoverLength] = "10";
    a[ClipLine::CoverColor] = "clRed";
    a[61] = "";
    a[ClipLine::InitialFrameOn] = "1";
    a[ClipLine::InitialFrameLength] = "5";
    a[ClipLine::Audio] = "1";
    a[ClipLine::Volume] = "65535";
    WriteJob(1, a);
    // B: AVI without sound, frames 10 to 30.
    QStringList b = Record(silent, out, "Tiro.avi");
    b[ClipLine::InFrame] = "10";
    b[ClipLine::OutFrame] = "30";
    b[ClipLine::Audio] = "0";
    WriteJob(2, b);

    RunAll();
    ASSERT_TRUE(options->Panel_REC_Clip_Tiempo->isVisible());
    ASSERT_EVENTUALLY(Finished(), 120000);
    EXPECT_EQ(options->Label_GrabandoClip->text(), LangText[8118].arg(2));
    EXPECT_EQ(options->ProgressBar_GrabandoClipVideo->value(), 100);
    EXPECT_EQ(options->Btn_CancelarGrabacion->text(), LangText[2114]);
    EXPECT_EQ(RunImages(), (QList<int>{18, 18}));
    EXPECT_FALSE(QFileInfo::exists(JobPath(1)));
    EXPECT_FALSE(QFileInfo::exists(JobPath(2)));

    // A: ASF, WMV2 + WMA2, frames 15..60; B: AVI, MPEG-4 video only, frames 10..30.
    const QString fileA = out + "Gol.wmv", fileB = out + "Tiro.avi";
    const QStringList probeA = Probe(fileA).split('|');
    EXPECT_EQ(probeA.mid(0, 5).join('|').toStdString(), "wmv2|video|46|wmav2|audio");
    EXPECT_EQ(probeA.value(probeA.size() - 1).toStdString(), "asf");
    EXPECT_EQ(Probe(fileB).toStdString(), "mpeg4|video|21|avi");
    EXPECT_TRUE(DecodesCleanly(fileA));
    EXPECT_TRUE(DecodesCleanly(fileB));
    // A's first picture is the red cover; the frozen zone (pictures 10-14) stands still.
    const QImage first = Picture(fileA, 0);
    ASSERT_FALSE(first.isNull());
    const QColor corner = first.pixelColor(6, 6);
    EXPECT_GT(corner.red(), 150);
    EXPECT_LT(corner.green(), 90);
    const QImage f10 = Picture(fileA, 10).convertToFormat(QImage::Format_RGB32);
    const QImage f14 = Picture(fileA, 14).convertToFormat(QImage::Format_RGB32);
    const QImage f20 = Picture(fileA, 20).convertToFormat(QImage::Format_RGB32);
    const auto difference = [](const QImage &x, const QImage &y) {
        qint64 sum = 0;
        for (int row = 0; row < x.height(); ++row)
            for (int col = 0; col < x.width(); ++col)
                sum += std::abs(qGray(x.pixel(col, row)) - qGray(y.pixel(col, row)));
        return double(sum) / (x.width() * x.height());
    };
    EXPECT_LT(difference(f10, f14), 3.0);
    EXPECT_GT(difference(f14, f20), 3.0);
    // The frozen frame is the in frame as it is, nothing drawn over it: the
    // clip's first picture after it shows the same.
    const QImage f15 = Picture(fileA, 15).convertToFormat(QImage::Format_RGB32);
    EXPECT_LT(difference(f14, f15), 3.0);

    // "Finalizar" closes the window: no clip is pending any more.
    QSignalSpy closed(options.get(), &QDialog::finished);
    options->Btn_CancelarGrabacion->click();
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(ExportRun, EachCoverIsPaintedAtTheVideosSizeFromTheGeneratorInTurn)
{
    // Textured covers (their squares drawn from the window's generator) over
    // a 320 x 240 video, whatever size their records name: the video's own,
    // another or none. The run paints a cover while it opens the video; the
    // covers are the ones painted one after the other, in the clips' order,
    // at the video's size.
    const QList<QSize> named{{320, 240}, {640, 360}, {0, 0}, {320, 240}};
    QList<QStringList> records;
    for (int k = 0; k < named.size(); ++k) {
        QStringList r = Record(withSound, out, QStringLiteral("Portada%1.avi").arg(k));
        r[ClipLine::InFrame] = "30";
        r[ClipLine::CoverStyle] = "2";
        r[ClipLine::CoverLength] = "10";
        r[ClipLine::CoverColor] = "$00308040";
        r[ClipLine::CoverTitle1] = "Portada";
        r[ClipLine::VideoWidth] = QString::number(named[k].width());
        r[ClipLine::VideoHeight] = QString::number(named[k].height());
        r[ClipLine::Audio] = "0";
        WriteJob(k + 1, r);
        records << r;
    }
    constexpr std::uint64_t seed = 20240611;
    RunAll(false, seed);
    ASSERT_EVENTUALLY(Finished(), 240000);
    ASSERT_EQ(RunImages(), QList<int>(int(named.size()), 18));

    CoverRandom inTurn(seed);
    QList<QImage> expected;
    for (const QStringList &r : records)
        expected << RenderCoverPicture(r, 2, QSize(320, 240), {}, std::ref(inTurn));
    // Compared by the mean colour of 8 x 8 blocks, within a texture
    // square's size: the codec's noise averages out, the squares' shades stay.
    const auto difference = [](const QImage &x, const QImage &y) {
        const QSize blocks(40, 30);
        const QImage a = x.convertToFormat(QImage::Format_RGB32).scaled(blocks, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage b = y.convertToFormat(QImage::Format_RGB32).scaled(blocks, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        qint64 sum = 0;
        for (int row = 0; row < blocks.height(); ++row)
            for (int col = 0; col < blocks.width(); ++col) {
                const QRgb p = a.pixel(col, row), q = b.pixel(col, row);
                sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            }
        return double(sum) / (3.0 * blocks.width() * blocks.height());
    };
    for (int k = 0; k < named.size(); ++k) {
        const QImage cover = Picture(out + QStringLiteral("Portada%1.avi").arg(k), 0);
        ASSERT_EQ(cover.size(), QSize(320, 240)) << k;
        const double own = difference(cover, expected[k]);
        // Each clip's textures differ from the next one's: the test can tell.
        const double next = difference(cover, expected[(k + 1) % named.size()]);
        EXPECT_LT(own, 3.0) << "clip " << k;
        EXPECT_GT(next, own + 3.0) << "clip " << k;
    }
}

TEST_F(ExportRun, AFailedClipSaysWhy)
{
    // A folder that takes no file; permissions bind no super-user, who gets a system folder.
    QString locked = work.filePath("Bloqueada") + "/";
    ASSERT_TRUE(QDir().mkpath(locked));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    if (geteuid() == 0)
        locked = "/sys/";
    WriteJob(1, Record(withSound, locked, "A.avi"));
    WriteJob(2, Record(silent, out, "B.avi"));
    RunAll();
    ASSERT_EVENTUALLY(Finished(), 120000);
    EXPECT_EQ(options->Label_GrabandoClip->text(), LangText[8119]);
    EXPECT_EQ(RunImages(), (QList<int>{17, 18}));
    EXPECT_EQ(RunNode(0)->text(0), "A.avi  (" + LangText[9841] + ")");
    EXPECT_EQ(RunNode(0)->toolTip(0), LangText[9841]);
    EXPECT_EQ(RunNode(1)->text(0), "B.avi");
    // The reason is never cut short: its row is as wide as its icon and text
    // (scrolled to when the panel is narrower).
    const QTreeWidget *tree = options->TV2_ExportClips;
    EXPECT_GE(tree->visualItemRect(RunNode(0)).width(),
              tree->iconSize().width() + tree->fontMetrics().horizontalAdvance(RunNode(0)->text(0)));
    EXPECT_TRUE(QFileInfo::exists(JobPath(1)));
    EXPECT_TRUE(QString::fromUtf8(ReadAll(ErrorLogPath())).contains("Exception: GRVC7837 Cannot write \""));

    // A write cut short mid-clip tells that too, and leaves no file behind.
    options.reset();
    WriteJob(3, Record(withSound, out, "C.avi"));
    {
        WritesFail cut(32 * 1024);
        RunAll();
        ASSERT_EVENTUALLY(Finished(), 120000);
    }
    EXPECT_EQ(RunImages(), (QList<int>{17, 17}));
    EXPECT_EQ(RunNode(0)->toolTip(0), LangText[9841]);
    EXPECT_EQ(RunNode(1)->toolTip(0), LangText[9843]);
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{"B.avi"});
    EXPECT_TRUE(QFileInfo::exists(JobPath(3)));
    QFile::setPermissions(work.filePath("Bloqueada"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ExportRun, ATrimmedClipsTextStartsRightAfterItsFrozenFrame)
{
    // In the editor: a frozen frame of 5 before frame 30 and the text on its
    // box over the whole clip proper; the out point trimmed by its handle
    // with the persistence tab open.
    options = std::make_unique<TForm_Options>(Form2);
    options->StartNewClip(withSound, 30, 30, 60, "Gol de cabeza", out);
    QStringList &r = options->ExportClip_TXT;
    r[ClipLine::InitialFrameOn] = "1";
    r[ClipLine::InitialFrameLength] = "5";
    r[ClipLine::TextFrom] = "30";
    r[ClipLine::TextTo] = "60";
    ASSERT_EQ(r[ClipLine::TextOpaque], "1");
    options->show();
    options->OpenClipInEditor();
    QTest::mouseClick(options->BtnMenu_Persistencia, Qt::LeftButton);
    ASSERT_TRUE(options->Panel_Op_Persistencia->isVisible());
    QLabel *handle = options->PositionTrackBar_Fin_J;
    const QPoint grab(3, 5), to = grab - QPoint(6 * options->TrimBarPixelsPerSecond / 25, 0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease}) {
        const QPoint at = type == QEvent::MouseButtonPress ? grab : to;
        QMouseEvent e(type, QPointF(at), handle->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &e);
    }
    ASSERT_LT(r[ClipLine::OutFrame].toLongLong(), 60);
    QString file;
    ASSERT_NO_FATAL_FAILURE(AcceptAndExportTheClip("Gol de cabeza.wmv", &file));
    // Pictures 0-4 hold the frozen frame 30, picture 5 plays frame 30: the
    // text's box darkens the bottom of that one only.
    const QImage frame30 = Picture(withSound, 29).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(frame30.isNull());
    const auto changed = [&](int k) {
        const QImage picture = Picture(file, k).convertToFormat(QImage::Format_RGB32);
        int pixels = 0;
        for (int y = frame30.height() * 3 / 4; y < frame30.height(); ++y)
            for (int x = 0; x < frame30.width(); ++x) {
                const QRgb a = picture.pixel(x, y), b = frame30.pixel(x, y);
                pixels += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                              + std::abs(qBlue(a) - qBlue(b))
                          > 180;
            }
        return pixels;
    };
    for (int k = 0; k < 5; ++k)
        EXPECT_LT(changed(k), 100) << "frozen picture " << k;
    EXPECT_GT(changed(5), 1000);
}

TEST_F(ExportRun, AMissingVideoFailsThatClipOnly)
{
    const QString gone = work.filePath("movido.mkv");
    ASSERT_TRUE(QFile::copy(withSound, gone));
    WriteJob(1, Record(withSound, out, "A.avi"));
    WriteJob(2, Record(gone, out, "B.avi"));
    WriteJob(3, Record(silent, out, "C.avi"));
    RunAll();
    ASSERT_TRUE(QFile::remove(gone));   // after queuing
    ASSERT_EVENTUALLY(Finished(), 120000);
    EXPECT_EQ(options->Label_GrabandoClip->text(), LangText[8119]);
    EXPECT_EQ(options->ProgressBar_GrabandoClipVideo->value(), 0);
    EXPECT_EQ(RunImages(), (QList<int>{18, 17, 18}));
    EXPECT_EQ(RunNode(1)->text(0), "B.avi  (" + LangText[9845] + ")");
    EXPECT_TRUE(QFileInfo::exists(out + "A.avi"));
    EXPECT_FALSE(QFileInfo::exists(out + "B.avi"));
    EXPECT_TRUE(QFileInfo::exists(out + "C.avi"));
    EXPECT_TRUE(QFileInfo::exists(JobPath(2)));
    EXPECT_FALSE(QFileInfo::exists(JobPath(1)));
}

TEST_F(ExportRun, FramesOutsideTheVideoFailThatClipOnly)
{
    WriteJob(1, Record(withSound, out, "A.avi"));
    QStringList before = Record(withSound, out, "B.avi");
    before[ClipLine::InFrame] = "-9223372036854775808";
    WriteJob(2, before);
    QStringList after = Record(silent, out, "C.avi");
    after[ClipLine::OutFrame] = "500"; // the video has 75 frames
    WriteJob(3, after);
    RunAll();
    ASSERT_EVENTUALLY(Finished(), 120000);
    EXPECT_EQ(options->Label_GrabandoClip->text(), LangText[8120].arg(2));
    EXPECT_EQ(RunImages(), (QList<int>{18, 17, 17}));
    for (int k : {1, 2})
        EXPECT_EQ(RunNode(k)->toolTip(0), LangText[9846]) << k;
    EXPECT_TRUE(QFileInfo::exists(out + "A.avi"));
    EXPECT_FALSE(QFileInfo::exists(out + "B.avi"));
    EXPECT_FALSE(QFileInfo::exists(out + "C.avi"));
    EXPECT_TRUE(QFileInfo::exists(JobPath(2)));
    EXPECT_TRUE(QFileInfo::exists(JobPath(3)));
    const QString log = QString::fromUtf8(ReadAll(ErrorLogPath()));
    EXPECT_TRUE(log.contains("Exception: GRVC7837 the clip's in frame \"-9223372036854775808\""));
    EXPECT_TRUE(log.contains("Exception: GRVC7837 the clip's out frame \"500\" lies outside the video's frames 1 to 75"));
}

TEST_F(ExportRun, NeverWritesOntoItsOwnSource)
{
    QFile source(silent);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray before = QCryptographicHash::hash(source.readAll(), QCryptographicHash::Md5);
    source.close();
    const QFileInfo info(silent);
    WriteJob(1, Record(silent, info.absolutePath(), info.fileName()));
    RunAll();
    ASSERT_EVENTUALLY(Finished(), 120000);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_EQ(QCryptographicHash::hash(source.readAll(), QCryptographicHash::Md5), before);
    const QString numbered = info.absolutePath() + "/" + info.completeBaseName() + "_0001.wmv";
    EXPECT_TRUE(QFileInfo::exists(numbered));
    QTreeWidgetItem *node = options->TV2_ExportClips->topLevelItem(0)->child(0);
    EXPECT_EQ(node->text(0), QFileInfo(numbered).fileName());
    QFile::remove(numbered);
}

TEST_F(ExportRun, CancelLeavesTheRestPending)
{
    WriteJob(1, Record(withSound, out, "A.avi"));
    WriteJob(2, Record(silent, out, "B.avi"));
    // Mid-clip: no partial file, the clip still pending, the panel back.
    RunAll();
    // The run covers the window: its Accept would start the run again.
    EXPECT_FALSE(options->BitBtnAceptarO->isVisible());
    EXPECT_FALSE(options->BitBtnCancelarO->isVisible());
    options->Btn_CancelarGrabacion->click();
    EXPECT_TRUE(options->BitBtnAceptarO->isVisible());
    EXPECT_TRUE(options->BitBtnCancelarO->isVisible());
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(JobPath(1)));
    EXPECT_FALSE(options->Panel_REC_Clip_Tiempo->isVisible());
    EXPECT_EQ(options->OptionsMode(), 11);

    // During the pause after the first clip: the second is never started,
    // for nothing is left that would start it.
    options.reset();
    RunAll();
    ASSERT_EVENTUALLY(!QFileInfo::exists(JobPath(1)), 120000);
    auto *pause = options->findChild<QTimer *>("PauseBetweenClips");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->isActive()) << "the run waits before the second clip";
    options->Btn_CancelarGrabacion->click();
    EXPECT_FALSE(pause->isActive());
    EXPECT_FALSE(options->Timer_NuevaGrabacion->isActive());
    EXPECT_TRUE(QFileInfo::exists(JobPath(2)));
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{"A.avi"});

    // While the clip's video opens: the run stops there. Nothing is encoded,
    // and the clip is not failed against the video the cancel closed.
    options.reset();
    QFile::remove(ErrorLogPath());
    bool cancelled = false;
    RunAll(false, {}, [&] {
        QObject::connect(
            options->VG_Reencoding->Player(), &VideoPlayer::OpeningChanged, options.get(),
            [&](bool opening) {
                if (opening && !cancelled) {
                    cancelled = true;
                    options->Btn_CancelarGrabacion->click();
                }
            },
            Qt::QueuedConnection);
    });
    ASSERT_TRUE(cancelled);
    QCoreApplication::processEvents();
    EXPECT_FALSE(options->VG_Reencoding->Reencoder()->IsReencoding());
    EXPECT_FALSE(options->Panel_REC_Clip_Tiempo->isVisible());
    EXPECT_TRUE(QFileInfo::exists(JobPath(2)));
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList{"A.avi"});
    EXPECT_FALSE(QString::fromUtf8(ReadAll(ErrorLogPath())).contains("GRVC7837"));
}

TEST_F(ExportRun, TheExportShowsWhatTheEditorPreviewed)
{
    // In the editor: a uniform cover of 10 frames, a text on a box and the
    // positive mark on the right, made with the tabs' own controls.
    options = std::make_unique<TForm_Options>(Form2);
    options->StartNewClip(withSound, 30, 30, 60, "Gol de cabeza", out);
    ASSERT_EQ(options->OptionsMode(), 10);
    {
        ScriptedDialogs dialogs;
        dialogs.answers << ScriptedDialogs::Colour(QColor(0, 0, 128)) << ScriptedDialogs::Colour(Qt::yellow);
        const auto press = [](QWidget *w) {
            QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        };
        press(options->Btn_FondoUniforme);
        options->FlatSpinEdit_SegPortada->setValue(0.4);
        options->Edit_TextoPortada->setPlainText("Portada");
        press(options->Btn_FondoLetraOverlay);
        options->Edit_TextoOverlay->setPlainText("Gol de cabeza");
        options->BtnMenuMouseEnter(3);
        options->Btn_Imge_Rigth->click();
        options->VG_ConfigMarcaAgua->SetPlayerFramePosition(30);
        options->Btn_Cargar_ImageTickSI->click();
        ASSERT_EQ(dialogs.asked.size(), 2);
    }
    ASSERT_EQ(options->ClipInFrame, 20);
    QStringList &r = options->ExportClip_TXT;
    ASSERT_EQ(r[ClipLine::CoverStyle], "1");
    ASSERT_EQ(r[ClipLine::TextOpaque], "1");
    ASSERT_EQ(r[ClipLine::Image1Kind], "2");
    r[ClipLine::TextFrom] = "30";
    r[ClipLine::TextTo] = "60";
    // What the preview shows at source frames 22 (cover) and 40 (clip, text and mark).
    QMap<int, QImage> previewed;
    for (int frame : {22, 40}) {
        options->VG_ConfigMarcaAgua->SetPlayerFramePosition(frame);
        ASSERT_EVENTUALLY_EQ(options->VG_ConfigMarcaAgua->Player()->ShownFrameNumber(), frame, 20000);
        options->UpdateOverlayVisibility(options->VG_ConfigMarcaAgua, frame);
        previewed[frame] = options->VG_ConfigMarcaAgua->Player()->CaptureFrame(true).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(previewed[frame].isNull());
    }
    QString file;
    ASSERT_NO_FATAL_FAILURE(AcceptAndExportTheClip("Gol de cabeza.wmv", &file));
    // Output picture k is source frame 20 + k; the difference stays within the codec's.
    const auto difference = [](const QImage &x, const QImage &y) {
        qint64 sum = 0;
        for (int row = 0; row < x.height(); ++row)
            for (int col = 0; col < x.width(); ++col) {
                const QRgb a = x.pixel(col, row), b = y.pixel(col, row);
                sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
            }
        return double(sum) / (3.0 * x.width() * x.height());
    };
    for (int frame : {22, 40}) {
        const QImage exported = Picture(file, frame - 20).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(exported.size(), previewed[frame].size()) << frame;
        EXPECT_LT(difference(exported, previewed[frame]), 6.0) << frame;
        // Against the other frame's picture the difference is large: the test can tell.
        const QImage other = previewed[frame == 22 ? 40 : 22];
        EXPECT_GT(difference(exported, other), 20.0) << frame;
    }
}

TEST_F(ExportRun, TheClipBeingEncodedReadsRedInTheRunTree)
{
    WriteJob(1, Record(withSound, out, "A.avi"));
    WriteJob(2, Record(silent, out, "B.avi"));
    // Started with a folder selected: its picker gives way to the progress panel.
    RunAll(true);
    EXPECT_FALSE(options->Panel_Select_Dir->isVisible());
    QTreeWidget *tree = options->TV2_ExportClips;
    QTreeWidgetItem *running = tree->currentItem();
    ASSERT_NE(running, nullptr);
    ASSERT_NE(running->parent(), nullptr);
    EXPECT_EQ(running->foreground(0).color(), QColor(Qt::red));
    // As drawn: the selected row's text, right of its picture, in red on the white highlight.
    const QImage shot = tree->viewport()->grab().toImage();
    const QRect row = tree->visualItemRect(running);
    const int textLeft = row.left() + std::max(16, tree->iconSize().width()) + 6;
    int red = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = textLeft; x <= row.right() && x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            red += c.red() > 160 && c.green() < 110 && c.blue() < 110;
        }
    EXPECT_GT(red, 10);
    options->Btn_CancelarGrabacion->click();
}
