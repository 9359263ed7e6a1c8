// export_run_bench: a 10-second 1080p clip with a cover, a frozen initial
// frame, a text and one image exported through the export panel's run, and
// the same frame range through the engine's re-encoder alone, with the same
// overlays and the same switches of them by frame, in the same process. The
// run also encodes the cover's and the frozen frame's pictures, so the two
// are compared per picture encoded: the run should cost at most 10 % more
// per picture than the re-encoder. The two take turns for five rounds (the
// budget on the median of the rounds' ratios), each round's figures printed.
// Needs the ffmpeg tool to make the source video. "--short": a 2-second clip
// of a small video.
#include "BenchWindows.h"
#include "options/ClipExportRun.h"
#include "options/ClipJobRecord.h"
#include "options/UnitOptions.h"
#include "platform/video/ClipReencoder.h"
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoReader.h"
#include "shell/Calend.h"
#include "shell/Startup.h"
#include "teams/PendingClipJobs.h"
#include "teams/TeamServices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchShort.h"

namespace {
bool MakeVideo(const QString &path, QSize size, int seconds)
{
    QProcess p;
    p.start("ffmpeg", {"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                       QStringLiteral("testsrc2=size=%1x%2:rate=25").arg(size.width()).arg(size.height()), "-f",
                       "lavfi", "-i", "sine=frequency=440:sample_rate=44100", "-t", QString::number(seconds), "-c:v",
                       "mpeg4", "-q:v", "3", "-c:a", "pcm_s16le", path});
    return p.waitForFinished(600000) && p.exitCode() == 0;
}

// The pictures a finished video holds (0 when it cannot be read).
int64_t PicturesIn(const QString &path)
{
    VideoReader reader;
    return reader.Open(path) ? reader.Info().FrameCount : 0;
}
} // namespace

int main(int argc, char **argv)
{
    TakeShortRun(argc, argv);
    const QSize size = ShortRun() ? QSize(320, 180) : QSize(1920, 1080);
    const int lastFrame = ShortRun() ? 100 : 300;
    QTemporaryDir home, work;
    qputenv("LUMORA_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    EndOnMessageBox();
    if (!CreateLongLivedWindows()) {
        std::printf("the program's windows could not be made\n");
        return 1;
    }
    const QString video = work.filePath("partido.avi");
    // The clip's frames, the cover's and frozen frame's counted in, lie
    // within the video.
    if (!MakeVideo(video, size, ShortRun() ? 7 : 16)) {
        std::printf("ffmpeg could not make the source video\n");
        return 1;
    }
    Program().CurrentUserName = QStringLiteral("Analista");
    const QString jobs = ClipJobFolder(Program().DataRoot, Program().CurrentUserName) + u'/';
    QDir().mkpath(jobs);
    const QString out = work.filePath("out");
    QDir().mkpath(out);

    // Frames 50 to 300 (100 in the short form) with a 1.5 s cover and a 1 s
    // frozen frame before them.
    ClipRecordInputs in;
    in.SourceVideo = video;
    in.DestinationFolder = out;
    in.OutputName = QStringLiteral("Clip.wmv");
    in.FrameRate = 25;
    in.InFrame = QStringLiteral("113");
    in.OutFrame = QString::number(lastFrame + 63);
    in.Video = size;
    in.Text = QStringLiteral("Ataque posicional");
    in.MarkControl = QSize(64, 64);
    QStringList record = BuildClipRecord(in);
    record[ClipLine::CoverStyle] = QStringLiteral("1");
    record[ClipLine::CoverLength] = QStringLiteral("38");
    record[ClipLine::CoverColor] = QStringLiteral("$00884400");
    record[ClipLine::InitialFrameOn] = QStringLiteral("1");
    record[ClipLine::InitialFrameLength] = QStringLiteral("25");
    record[ClipLine::Image1Kind] = QStringLiteral("2");
    record[ClipLine::Image1From] = QStringLiteral("113");
    record[ClipLine::Image1To] = QString::number(lastFrame + 63);
    record[ClipLine::Audio] = QStringLiteral("1");
    record[ClipLine::Volume] = QStringLiteral("65535");
    const ClipReencodingPlan plan = PlanClipReencoding(record);

    // The run: Accept of the export panel until its result shows; its
    // pictures, read back from what it wrote (0 when it failed).
    OverlaySet overlays;   // as the run drew them
    const auto runOnce = [&](double *ms) -> int64_t {
        QString why;
        if (!WriteClipJob(jobs, QStringLiteral("Clip_0001.tmp_rec"), record, &why)) {
            std::printf("the job could not be written: %s\n", qPrintable(why));
            return 0;
        }
        TForm_Options options(Form2);
        options.ShowOptionsMode(11);
        ScanPendingClipExports();
        options.TV_ExportClips->expandAll();
        for (QTreeWidgetItemIterator it(options.TV_ExportClips); *it; ++it)
            if ((*it)->parent()) {
                options.TV_ExportClips->setCurrentItem(*it);
                options.TV_ExportClipsDblClick();
            }
        options.UpdateExportClipCounters();
        options.show();
        QEventLoop loop;
        QTimer poll;
        // The run is over when it shows its result, in whatever language.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            for (int done = 0; done <= options.ExportSelectedCount; ++done)
                if (options.Label_GrabandoClip->text() == ClipRunResultText(done, options.ExportSelectedCount))
                    loop.quit();
        });
        poll.start(5);
        QElapsedTimer t;
        t.start();
        options.BitBtnAceptarOClick();
        loop.exec();
        *ms = double(t.nsecsElapsed()) / 1e6;
        overlays = options.VG_Reencoding->Reencoder()->Overlays();
        const QString result = options.Label_GrabandoClip->text();
        const QString file = out + u'/' + in.OutputName;
        const int64_t pictures = PicturesIn(file);
        if (pictures <= 0)
            std::printf("run:        %s\n", qPrintable(result));
        QFile::remove(file);
        return pictures;
    };

    // The same range through the re-encoder alone, with the overlays the
    // run drew.
    const auto aloneOnce = [&](double *ms) -> int64_t {
        const QString file = out + QStringLiteral("/Solo.wmv");
        ClipReencoder reencoder;
        reencoder.SetReencoding_SourceVideoClip(plan.Source);
        reencoder.SetReencoding_NewVideoClip(file);
        reencoder.SetReencoding_Method(rm_ASF);
        reencoder.SetReencoding_StartFrame(plan.StartFrame);
        reencoder.SetReencoding_StopFrame(plan.StopFrame);
        reencoder.SetReencoding_IncludeAudioStream(true);
        reencoder.SetOverlays(overlays);
        reencoder.SetFrameSwitches(ClipFrameSwitches(record));
        QEventLoop loop;
        QObject::connect(&reencoder, &ClipReencoder::OnReencodingCompleted, &loop, [&] { loop.quit(); });
        QElapsedTimer t;
        t.start();
        if (reencoder.StartReencoding())
            loop.exec();
        *ms = double(t.nsecsElapsed()) / 1e6;
        const int64_t pictures = PicturesIn(file);
        QFile::remove(file);
        return pictures;
    };

    // The two in turn, round after round. A first round, not counted, pays
    // the process's first use of the codecs, the fonts and the windows for
    // both: counted, it charged them to the run, which goes first.
    const int rounds = ShortRun() ? 1 : 5;
    std::vector<double> ratios;
    for (int round = ShortRun() ? 1 : 0; round <= rounds; ++round) {
        double runMs = 0, aloneMs = 0;
        const int64_t runPictures = runOnce(&runMs);
        const int64_t alonePictures = runPictures > 0 ? aloneOnce(&aloneMs) : 0;
        if (runPictures <= 0 || alonePictures <= 0) {
            std::printf("the exported videos could not be read back\n");
            return 1;
        }
        const double runEach = runMs / double(runPictures), aloneEach = aloneMs / double(alonePictures);
        if (round == 0) {
            std::printf("first round, not counted: export run %7.1f ms, re-encoder %7.1f ms\n", runMs, aloneMs);
            continue;
        }
        ratios.push_back(aloneEach > 0 ? runEach / aloneEach : 0);
        std::printf("round %d: export run %7.1f ms for %4lld pictures, %6.3f ms each; "
                    "re-encoder %7.1f ms for %4lld pictures, %6.3f ms each: %.3fx\n",
                    round, runMs, static_cast<long long>(runPictures), runEach, aloneMs,
                    static_cast<long long>(alonePictures), aloneEach, ratios.back());
    }
    std::sort(ratios.begin(), ratios.end());
    const double ratio = ratios[ratios.size() / 2];
    std::printf("budget: the run per picture within 1.10x the re-encoder's, the rounds' median: %s (%.3fx)\n",
                ratio > 0 && ratio <= 1.10 ? "holds" : "misses", ratio);
    double load[3] = {};
    if (getloadavg(load, 3) > 0)
        std::printf("load average: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    FreeLongLivedWindows();
    return 0;
}
