// The clip re-encoder: exact frame ranges with their sound, overlays and
// volume per frame, failures that leave nothing behind, every compressor.
#include "EncodingSupport.h"
#include "TestSupport.h"

#include "platform/video/EncoderCatalog.h"
#include "platform/video/TVideoEngine.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <unistd.h>

namespace {

// One run of the Reencoding tests: a sample clip and the container it is re-encoded to. The list
// at the INSTANTIATE line pairs three samples with both methods, which makes six runs.
struct MethodCase {
    const char *Sample;
    TRecordingMethod Method;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter in failure
// messages. Without it the struct would be shown as raw bytes.
void PrintTo(const MethodCase &c, std::ostream *out)
{
    *out << c.Sample << (c.Method == rm_AVI ? " to AVI" : " to ASF");
}

class Reencoding : public ::testing::TestWithParam<MethodCase>
{
};

QString ClipName(TRecordingMethod method)
{
    return method == rm_AVI ? QStringLiteral("clip.avi") : QStringLiteral("clip.wmv");
}

// Frame numbers start at 1 and both ends belong to the range, so 10 to 59 asks for 50 pictures.
// The failure cases call this first and then overwrite single settings, so it must stay ahead of
// their Setup.
void SetRange(ClipReencoder &encoder, const QString &source, const QString &destination, int64_t start, int64_t stop)
{
    encoder.SetReencoding_SourceVideoClip(source);
    encoder.SetReencoding_NewVideoClip(destination);
    encoder.SetReencoding_StartFrame(start);
    encoder.SetReencoding_StopFrame(stop);
}

} // namespace

// Decodes the whole source once, then re-encodes each range with and without sound and compares
// the decoded clip with the source frames and samples it should hold. Only a clip with sound
// reaches the sample checks at the end of the loop.
TEST_P(Reencoding, EachRangeGivesExactlyItsFramesAndItsSound)
{
    const MethodCase param = GetParam();
    const QString source = SamplePath(param.Sample);
    ASSERT_FALSE(source.isEmpty());
    VideoInfo sourceInfo;
    // The vector counts from 0 and frames count from 1, so frame n is frames[n - 1] throughout
    // this test.
    const std::vector<QImage> frames = AllPictures(source, &sourceInfo);
    const int64_t count = int64_t(frames.size());
    // The fixed range 10 to 59 must lie inside the source, with a further frame after it to
    // compare against.
    ASSERT_GT(count, 60);
    const double fps = sourceInfo.FrameRate;

    // Keeps what is asked apart from what must come out, since a range that overruns the source is
    // cut to its frames and not refused.
    struct Range {
        const char *Name;
        int64_t Start, Stop;     // as asked
        int64_t First, Last;     // as written
    };
    // With a source of 75 frames, the last entry asks for 66 to 125 and must give 66 to 75, ten
    // pictures. Start 0 is moved up to 1 while the stop stays at 9, so that clip has nine
    // pictures, not ten.
    const Range ranges[] = {
        {"one frame", 1, 1, 1, 1},
        {"10 to 59", 10, 59, 10, 59},
        {"last five", count - 4, count, count - 4, count},
        {"start 0", 0, 9, 1, 9},
        {"stop past the end", count - 9, count + 50, count - 9, count},
    };
    for (const Range &range : ranges) {
        for (const bool sound : {true, false}) {
            SCOPED_TRACE(testing::Message() << range.Name << (sound ? ", with sound" : ", without sound"));
            // A new folder for each run, so that the listing below shows what this run alone left
            // there.
            QTemporaryDir dir;
            const QString clip = dir.filePath(ClipName(param.Method));
            ClipReencoder encoder;
            SetRange(encoder, source, clip, range.Start, range.Stop);
            encoder.SetReencoding_Method(param.Method);
            encoder.SetReencoding_IncludeAudioStream(sound);
            QList<qint64> positions, sourceFrames;
            // The first value is the picture's place in the clip, counted from 0, and the second
            // is its frame number in the source. For 10 to 59 the last pair is 49 and 59.
            QObject::connect(&encoder, &ClipReencoder::OnFrameProgress2, [&](qint64 position, qint64 frame) {
                positions << position;
                sourceFrames << frame;
            });
            ASSERT_TRUE(Reencode(encoder)) << qPrintable(encoder.LastError());
            // Also proves that no temporary file stays beside the finished clip.
            EXPECT_EQ(FolderFiles(dir.path()), QStringList{ClipName(param.Method)});
            const int64_t pictures = range.Last - range.First + 1;
            ASSERT_FALSE(positions.isEmpty());
            EXPECT_EQ(positions.last(), pictures - 1);
            EXPECT_EQ(sourceFrames.last(), range.Last);

            VideoInfo info;
            const std::vector<QImage> written = AllPictures(clip, &info);
            ASSERT_EQ(int64_t(written.size()), pictures);
            if (pictures > 1)   // one picture alone shows no rate
                EXPECT_NEAR(info.FrameRate, fps, 1e-6);
            for (int64_t k = 0; k < pictures; ++k) {
                const int64_t n = range.First + k;
                // 30 dB alone would not show a clip shifted by one frame, because neighbouring
                // frames of a calm scene are alike. Each picture must therefore also be closer to
                // its own frame than to the one before and the one after.
                const double own = Psnr(written[size_t(k)], frames[size_t(n - 1)]);
                EXPECT_GT(own, 30) << "picture " << k;
                // Frame 1 has no frame before it, and n - 2 would be an index of -1.
                if (n > 1)
                    EXPECT_GT(own, Psnr(written[size_t(k)], frames[size_t(n - 2)])) << "picture " << k;
                // Index n holds frame n + 1, which does not exist for the last frame.
                if (n < count)
                    EXPECT_GT(own, Psnr(written[size_t(k)], frames[size_t(n)])) << "picture " << k;
            }

            // Asking for sound from a source that has none is no failure: the clip then has its
            // video stream alone.
            const bool withSound = sound && sourceInfo.HasAudio;
            const QString videoCodec = param.Method == rm_AVI ? "mpeg4" : "wmv2";
            const QString audioCodec = param.Method == rm_AVI ? "pcm_s16le" : "wmav2";
            // The order counts as well: the video stream comes first, the sound second.
            const QStringList codecs = withSound ? QStringList{videoCodec, audioCodec} : QStringList{videoCodec};
            EXPECT_EQ(StreamCodecs(clip), codecs);
            if (!withSound)
                continue;
            int rate = 0, channels = 0;
            const std::vector<int16_t> heard = AllSamples(clip, &rate, &channels);
            ASSERT_GT(rate, 0);
            // The samples of the channels are interleaved, so the count is divided by the channels
            // before the rate turns it into seconds.
            const double seconds = double(heard.size()) / channels / rate;
            // Within one packet of the encoder (WMA2 codes 2048 samples at once).
            EXPECT_NEAR(seconds, pictures / fps, 2048.0 / rate);
            if (param.Method == rm_AVI) {
                // PCM keeps every sample: exactly the source's own of the span.
                int sourceRate = 0, sourceChannels = 0;
                // Reads the source from the moment the first written frame begins. For a range
                // from frame 10 at 25 frames a second that is 9 / 25 = 0.36 s after the source's
                // own start time, which need not be 0.
                const std::vector<int16_t> original = AllSamples(source, &sourceRate, &sourceChannels,
                                                                 sourceInfo.StartTime + (range.First - 1) / fps);
                ASSERT_EQ(sourceRate, rate);
                // The length is rounded once for the whole range, not per picture, so rounding
                // errors do not add up. 50 pictures at 25 frames a second and 48000 Hz give 96000
                // samples per channel.
                const size_t span = size_t(std::llround(pictures * rate / fps)) * size_t(channels);
                ASSERT_EQ(heard.size(), span);
                // The source's sound may end up to a tenth of a second before its pictures do. The
                // inner minimum keeps the unsigned subtraction from wrapping when the span itself
                // is shorter: one picture at 25 frames a second lasts 0.04 s, and the bound
                // becomes 0.
                ASSERT_GE(original.size(), span - std::min(span, size_t(rate / 10 * channels)));
                // Where the source's sound runs out early, only the part both have can be
                // compared. The length check above has already required the clip to fill the full
                // span.
                const size_t common = std::min(span, original.size());
                EXPECT_TRUE(std::equal(heard.begin(), heard.begin() + ptrdiff_t(common), original.begin()));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, Reencoding,
                         ::testing::Values(MethodCase{"with_audio.mp4", rm_ASF}, MethodCase{"with_audio.mp4", rm_AVI},
                                           MethodCase{"wmv2_wma.asf", rm_ASF}, MethodCase{"wmv2_wma.asf", rm_AVI},
                                           MethodCase{"vfr.mkv", rm_ASF}, MethodCase{"vfr.mkv", rm_AVI}),
                         [](const testing::TestParamInfo<MethodCase> &info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so with_audio.mp4 becomes with_audio_mp4, and the method's
                             // suffix keeps the two runs of one sample apart.
                             QString name = QString::fromLatin1(info.param.Sample).replace('.', '_');
                             return (name + (info.param.Method == rm_AVI ? "_AVI" : "_ASF")).toStdString();
                         });

// Uses AVI because its default sound is PCM, which adds no coding loss: the levels can then be
// held against the source's within one per cent.
TEST(ClipReencoder, VolumePerFrameScalesTheSound)
{
    const QString source = SamplePath("with_audio.mp4");
    QTemporaryDir dir;
    const QString clip = dir.filePath("clip.avi");
    ClipReencoder encoder;
    SetRange(encoder, source, clip, 10, 59);
    encoder.SetReencoding_Method(rm_AVI);
    // Volume 0 must silence a frame's share of the sound and 65535 must leave it at the source's
    // level. The change falls inside the range, at frame 30, so both halves come from one clip.
    encoder.SetFrameSwitches([](int64_t frame) {
        FrameSwitches s;
        s.Volume = frame < 30 ? 0 : 65535;
        return s;
    });
    ASSERT_TRUE(Reencode(encoder)) << qPrintable(encoder.LastError());
    int rate = 0, channels = 0;
    const std::vector<int16_t> heard = AllSamples(clip, &rate, &channels);
    int sourceRate = 0, sourceChannels = 0;
    // Frame 10 begins after nine periods of 1/25 s, so both sample lists start at the same moment.
    const std::vector<int16_t> original = AllSamples(source, &sourceRate, &sourceChannels, 9 / 25.0);
    // The same indices are used in both interleaved lists below, which holds only if the channel
    // counts agree.
    ASSERT_EQ(channels, sourceChannels);
    // Frames 10 to 29 are the first 20 periods of 1/25 s.
    const size_t silentEnd = size_t(20 * rate / 25) * size_t(channels);
    EXPECT_LT(Rms(heard, 0, silentEnd), 1.0);
    const double loud = Rms(original, silentEnd, heard.size());
    // Makes sure the source is really loud in this stretch. Otherwise a clip that is silent
    // throughout would pass the comparison below.
    ASSERT_GT(loud, 1000);
    EXPECT_NEAR(Rms(heard, silentEnd, heard.size()), loud, loud * 0.01);
}

// Each picture is encoded at the quantiser asked: a coarser one writes
// fewer bytes, in both containers' encoders, whether one encoder or several
// instances of it (one thread, or the machine's) encode the pictures.
TEST(ClipReencoder, TheAskedQuantiserSetsThePicturesCoarseness)
{
    const QString source = SamplePath("with_audio.mp4");
    for (const TRecordingMethod method : {rm_ASF, rm_AVI}) {
        for (const int threads : {1, 0}) {
            // Starts again for each method and thread count, since sizes are comparable only
            // within one setup. 0 marks that there is no earlier size yet.
            qint64 finer = 0;
            // The order must rise, because each size is held against the one before. If quantiser
            // 2 gives 100000 bytes, quantiser 5 must stay below 90000, and 12 below nine tenths of
            // that result.
            for (const int quantiser : {2, 5, 12}) {
                SCOPED_TRACE(testing::Message() << ClipName(method).toStdString() << ", " << threads
                                                << " threads, quantiser " << quantiser);
                QTemporaryDir dir;
                const QString clip = dir.filePath(ClipName(method));
                ClipReencoder encoder;
                SetRange(encoder, source, clip, 1, 48);
                encoder.SetReencoding_Method(method);
                // Sound would add bytes that do not depend on the quantiser and so blur the
                // difference in size.
                encoder.SetReencoding_IncludeAudioStream(false);
                encoder.SetThreads(threads);
                encoder.SetQuantiser(quantiser);
                ASSERT_TRUE(Reencode(encoder)) << qPrintable(encoder.LastError());
                const qint64 bytes = QFileInfo(clip).size();
                ASSERT_GT(bytes, 0);
                if (finer > 0)
                    EXPECT_LT(bytes, finer * 9 / 10);
                finer = bytes;
            }
        }
    }
}

// Sets the overlays through the player, closes it and re-encodes with the same engine. The
// expected pictures are built by ComposeOverlays from the decoded source, so the clip is measured
// against the preview's own drawing.
TEST(TVideoEngine, ReencodingDrawsThePlayersOverlaysAsThePreviewShowsThem)
{
    const QString source = SamplePath("with_audio.mp4");
    QTemporaryDir dir;
    const QString clip = dir.filePath("clip.wmv");
    TVideoEngine engine;
    engine.SetPlayerFileName(source);
    ASSERT_TRUE(engine.OpenPlayer());
    VideoPlayer &player = *engine.Player();
    // The player's overlay 11 is the entry Images[11] of the overlay set and of the frame switches
    // further down.
    ImageOverlaySlot &mark = player.ImageOverlay(11);
    mark.Picture = QImage(40, 30, QImage::Format_RGB32);
    mark.Picture.fill(Qt::red);
    mark.Left = 20;
    mark.Top = 20;
    mark.Enabled = true;
    TextOverlaySettings &text = player.TextOverlay();
    text.Enabled = true;
    text.String = "Lumora 2-1";
    text.Font.setPixelSize(28);
    text.Font.setBold(true);
    text.Shadow = true;
    text.Left = 12;
    text.Top = 180;
    // A copy taken while the player is open, so that the expected pictures do not depend on what
    // closing does to it.
    const OverlaySet shown = player.Overlays();
    // As the export run leaves it: overlays set, the player closed.
    engine.ClosePlayer();
    engine.SetReencoding_SourceVideoClip(source);
    engine.SetReencoding_NewVideoClip(clip);
    engine.SetReencoding_StartFrame(10);
    engine.SetReencoding_StopFrame(59);
    // Names slot 11 alone. The text has no switch here and must keep the state it has in the
    // overlay set, so it is expected on all 50 pictures.
    engine.SetFrameSwitches([](int64_t frame) {
        FrameSwitches s;
        s.Images[11] = frame >= 20 && frame <= 29;
        return s;
    });
    // The completion signal carries the source, whether it succeeded, and the destination, in that
    // order.
    QSignalSpy done(&engine, &TVideoEngine::OnReencodingCompleted);
    QSignalSpy progress(&engine, &TVideoEngine::OnFrameProgress2);
    // The start returns before the clip is done, and the result comes as a signal, so the test has
    // to wait before it reads the file.
    ASSERT_TRUE(engine.StartReencoding());
    ASSERT_TRUE(WaitFor([&] { return !done.isEmpty(); }, 60000));
    ASSERT_TRUE(done.first().at(1).toBool()) << qPrintable(engine.LastError());
    EXPECT_EQ(done.first().at(0).toString(), source);
    EXPECT_EQ(done.first().at(2).toString(), clip);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last().at(0).toLongLong(), 49);
    EXPECT_EQ(progress.last().at(1).toLongLong(), 59);

    const std::vector<QImage> frames = AllPictures(source);
    const std::vector<QImage> written = AllPictures(clip);
    ASSERT_EQ(written.size(), 50u);
    // The mark covers columns 20 to 59 and rows 20 to 49. This rectangle stays four pixels inside
    // it on each side, where compression does not mix in the colours around the mark.
    const QRect inside(24, 24, 32, 22);
    for (int64_t k = 0; k < 50; ++k) {
        const int64_t n = 10 + k;
        OverlaySet expected = shown;
        expected.Images[11].Enabled = n >= 20 && n <= 29;
        const QImage preview = ComposeOverlays(frames[size_t(n - 1)], expected);
        EXPECT_GT(Psnr(written[size_t(k)], preview), 30) << "frame " << n;
        const QColor c = MeanColour(written[size_t(k)], inside);
        // The limits leave room for lossy coding, which does not give back pure red exactly.
        const bool red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
        // Checked on both sides of the switch: the mark must be missing at frames 19 and 30 and
        // present at 20 and 29, so an error of one frame shows.
        EXPECT_EQ(red, n >= 20 && n <= 29) << "frame " << n;
    }
}

// A picture an opaque overlay covers whole is made once while the same
// overlays show; the other overlays are drawn part by part, also where they
// run off the picture's edges at odd places.
TEST(ClipReencoder, CoveredPicturesAndOverlaysAtTheEdgesLookAsThePreview)
{
    const QString source = SamplePath("with_audio.mp4");
    QTemporaryDir dir;
    const QString clip = dir.filePath("clip.avi");
    OverlaySet set;
    ImageOverlaySlot &cover = set.Images[10];
    cover.Picture = QImage(320, 240, QImage::Format_RGB32);
    cover.Picture.fill(QColor(20, 40, 160));
    // The painter is a temporary and ends with this statement, which releases the picture before
    // it is used. The stripe in rows 100 to 139 makes a cover drawn at the wrong height visible.
    QPainter(&cover.Picture).fillRect(0, 100, 320, 40, QColor(230, 210, 30));
    ImageOverlaySlot &corner = set.Images[11];   // half see-through, past the right and bottom edges
    corner.Picture = QImage(45, 33, QImage::Format_RGB32);
    corner.Picture.fill(QColor(0, 220, 0));
    // 297 + 45 = 342 and 221 + 33 = 254, so 22 columns and 14 rows fall outside a 320 by 240
    // picture and a piece of 23 by 19 pixels remains.
    corner.Left = 297;
    corner.Top = 221;
    corner.AlphaBlend = true;
    corner.AlphaBlendValue = 128;
    ImageOverlaySlot &shaded = set.Images[12];   // its own alpha, past the left edge
    // Unlike the corner, this picture carries its transparency in its own pixels: an alpha of 160
    // is about 63 per cent. From left -5 its columns 5 to 20 remain, at 0 to 15 of the frame.
    shaded.Picture = QImage(21, 17, QImage::Format_ARGB32);
    shaded.Picture.fill(QColor(255, 0, 0, 160));
    shaded.Left = -5;
    shaded.Top = 7;
    for (ImageOverlaySlot *slot : {&cover, &corner, &shaded})
        slot->Enabled = true;
    set.Text.Enabled = true;
    set.Text.String = "2-1";
    set.Text.Font.setPixelSize(30);
    set.Text.Shadow = true;
    set.Text.Left = 151;
    set.Text.Top = 101;
    // Covered at frames 10 to 19, with the text from frame 15 to 25.
    auto switches = [](int64_t frame) {
        FrameSwitches s;
        s.Images[10] = frame >= 10 && frame <= 19;
        s.Text = frame >= 15 && frame <= 25;
        return s;
    };
    ClipReencoder encoder;
    SetRange(encoder, source, clip, 5, 34);
    encoder.SetReencoding_Method(rm_AVI);
    encoder.SetOverlays(set);
    encoder.SetFrameSwitches(switches);
    ASSERT_TRUE(Reencode(encoder)) << qPrintable(encoder.LastError());

    const std::vector<QImage> frames = AllPictures(source);
    const std::vector<QImage> written = AllPictures(clip);
    ASSERT_EQ(written.size(), 30u);
    // In order: inside the visible piece of the corner, inside that of the shaded picture, the
    // cover's stripe with the text on it, and an area that no overlay but the cover touches.
    const QRect parts[] = {QRect(300, 224, 20, 16), QRect(0, 8, 15, 15), QRect(0, 100, 320, 40),
                           QRect(20, 160, 100, 40)};
    for (int64_t k = 0; k < 30; ++k) {
        const int64_t n = 5 + k;
        OverlaySet expected = set;
        const FrameSwitches s = switches(n);
        // The lambda sets both switches for each frame, so both values are there to be read.
        expected.Images[10].Enabled = s.Images.at(10);
        expected.Text.Enabled = *s.Text;
        const QImage preview = ComposeOverlays(frames[size_t(n - 1)], expected);
        EXPECT_GT(Psnr(written[size_t(k)], preview), 30) << "frame " << n;
        for (const QRect &part : parts) {
            // The check on the whole picture averages over 76800 pixels and could miss a small
            // overlay that is wrong. The mean colour of a small part, such as the 225 pixels at
            // the left edge, shows it.
            const QColor got = MeanColour(written[size_t(k)], part), want = MeanColour(preview, part);
            EXPECT_LE(std::abs(got.red() - want.red()) + std::abs(got.green() - want.green())
                          + std::abs(got.blue() - want.blue()),
                      24)
                << "frame " << n << " at " << part.x() << "," << part.y();
        }
    }
}

TEST(ClipReencoder, ASourceReadAheadAndOverlaysHandedOverLateMakeTheSameClip)
{
    // The export run reads the source ahead and hands the overlays over
    // once the re-encoding has started: the clip must be the one made with
    // everything given at the start, and a stop at any point must leave
    // nothing behind.
    const QString source = SamplePath("with_audio.mp4");
    // Reading ahead one file and then encoding another must not bring pictures of the first into
    // the clip.
    const QString other = SamplePath("wmv2_wma.asf");
    OverlaySet set;
    ImageOverlaySlot &box = set.Images[11];
    box.Picture = QImage(60, 40, QImage::Format_RGB32);
    box.Picture.fill(QColor(200, 30, 30));
    box.Left = 20;
    box.Top = 30;
    box.Enabled = true;
    set.Text.Enabled = true;
    set.Text.String = "1-0";
    set.Text.Font.setPixelSize(24);
    set.Text.Left = 150;
    set.Text.Top = 120;
    // The clip starts at frame 3, so its first five pictures are without the box and the sixth is
    // the first to show it.
    auto switches = [](int64_t frame) {
        FrameSwitches s;
        s.Images[11] = frame >= 8;
        return s;
    };
    // One way of handing things over. The cases that are stopped check the cleanup, the others
    // that the clip is the same.
    struct Case {
        const char *Name;
        const QString *Prepared;   // the source read ahead, if any
        bool OverlaysFollow;
        bool StopAtStart;
    };
    // The first case must stay first and run to its end: its clip becomes the reference for the
    // later ones.
    const Case cases[] = {
        {"everything at the start", nullptr, false, false},
        {"its source read ahead", &source, false, false},
        {"another source read ahead", &other, false, false},
        {"overlays handed over late", nullptr, true, false},
        {"source ahead and overlays late", &source, true, false},
        {"stopped while its overlays are to come", &source, true, true},
        {"stopped at once after a read ahead", &source, false, true},
    };
    std::vector<QImage> reference;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString clip = dir.filePath("clip.avi");
        ClipReencoder encoder;
        encoder.SetThreads(2);   // tests run side by side
        SetRange(encoder, source, clip, 3, 22);
        encoder.SetReencoding_Method(rm_AVI);
        encoder.SetFrameSwitches(switches);
        // Comes before the start, so that the re-encoding can find a source already being read.
        if (c.Prepared)
            encoder.PrepareSource(*c.Prepared);
        // With true, the empty set given next must be ignored and the real one comes through
        // DeliverOverlays. If the empty set were taken, the box and the text would be missing and
        // the comparison would fail.
        encoder.SetOverlaysToFollow(c.OverlaysFollow);
        // Given but not taken when they are to follow.
        encoder.SetOverlays(c.OverlaysFollow ? OverlaySet{} : set);
        QSignalSpy done(&encoder, &ClipReencoder::OnReencodingCompleted);
        QSignalSpy started(&encoder, &ClipReencoder::OnReencodingStarted);
        ASSERT_TRUE(encoder.StartReencoding()) << qPrintable(encoder.LastError());
        if (c.StopAtStart) {
            // Waiting for the start signal puts the stop at the point where the overlays are still
            // owed, and this case never delivers them. The other stopped case skips the wait and
            // stops straight after the start call.
            if (c.OverlaysFollow)
                ASSERT_TRUE(WaitFor([&] { return !started.isEmpty(); }, 30000));
            encoder.StopReencoding();
            ASSERT_TRUE(WaitFor([&] { return !done.isEmpty(); }, 30000));
            // A stop is also reported through the completion signal, with false as its result.
            EXPECT_FALSE(done.first().at(1).toBool());
            EXPECT_TRUE(FolderFiles(dir.path()).isEmpty());
            continue;
        }
        if (c.OverlaysFollow) {
            // The late delivery is made only after the start signal, as the case is meant to test
            // overlays that arrive while the run is under way.
            ASSERT_TRUE(WaitFor([&] { return !started.isEmpty(); }, 30000));
            encoder.DeliverOverlays(set);
        }
        ASSERT_TRUE(WaitFor([&] { return !done.isEmpty(); }, 60000));
        ASSERT_TRUE(done.first().at(1).toBool()) << qPrintable(encoder.LastError());
        const std::vector<QImage> written = AllPictures(clip);
        ASSERT_EQ(written.size(), 20u);
        // Picture 10 is frame 13, where the box is on, and the rectangle lies inside the box.
        // Without this check, clips that all lack the overlays would agree with each other and
        // pass.
        if (reference.empty()) {
            reference = written;
            // The reference itself shows the overlays where they are on.
            EXPECT_GT(MeanColour(written[10], QRect(25, 35, 50, 30)).red(), 150);
            continue;
        }
        // Compared for equality and not by likeness: the way the source and overlays arrive must
        // not change a single pixel.
        for (size_t k = 0; k < written.size(); ++k)
            EXPECT_EQ(written[k], reference[k]) << "picture " << k;
    }
}

// Each case spoils one thing in a setup that would otherwise work. Afterwards the folder's
// listing, the earlier clip and the source must be as before, and the failure must have been
// reported once.
TEST(ClipReencoder, FailuresLeaveNoFileAndKeepTheEarlierOne)
{
    // Made anew for each case, so no case sees the files of another. The flag is atomic because
    // the frame callback waits on it while the progress handler sets it.
    struct Fixture {
        QTemporaryDir Dir;
        QString Source, Earlier;
        QByteArray SourceBytes, EarlierBytes;
        std::atomic<bool> StopAsked {false};
    };
    struct Case {
        const char *Name;
        std::function<void(ClipReencoder &, Fixture &)> Setup;
        // True where the start itself must return false, false where it is accepted and the
        // failure comes later. The completion signal is expected either way.
        bool RefusedAtOnce;
        bool StopAtFirstProgress = false;
    };
    const Case cases[] = {
        {"stopped midway",
         [](ClipReencoder &e, Fixture &f) {
             // Held at its third frame until the stop is asked for, so that
             // the stop comes midway however fast the machine encodes.
             e.SetFrameSwitches([&f](int64_t frame) {
                 // The callback must hold up the encoding without holding up the thread that
                 // handles the progress signal, or the flag would never be set. The first two
                 // frames pass freely so that there is progress to report.
                 while (frame >= 3 && !f.StopAsked)
                     std::this_thread::sleep_for(std::chrono::milliseconds(1));
                 return FrameSwitches{};
             });
         },
         false, true},
        {"missing source", [](ClipReencoder &e, Fixture &f) { e.SetReencoding_SourceVideoClip(f.Dir.filePath("none.mp4")); },
         true},
        {"source without pictures",
         [](ClipReencoder &e, Fixture &f) {
             // The file exists, so the start is accepted, and it takes an attempt to read it to
             // find that it holds no video.
             const QString text = f.Dir.filePath("notes.mp4");
             WriteBytes(text, "not a video at all");
             e.SetReencoding_SourceVideoClip(text);
         },
         false},
        {"missing folder",
         [](ClipReencoder &e, Fixture &f) { e.SetReencoding_NewVideoClip(f.Dir.filePath("no/such/clip.wmv")); }, true},
        {"unwritable folder",
         [](ClipReencoder &e, Fixture &f) {
             // Permissions bind no administrator: then a system folder.
             const QString locked = f.Dir.filePath("locked");
             // The folder exists but lacks write permission, so the start is accepted and the
             // failure comes with the run. Root ignores these permissions, but even root cannot
             // create a file in /proc.
             QDir().mkdir(locked);
             QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
             e.SetReencoding_NewVideoClip(geteuid() == 0 ? QStringLiteral("/proc/clip.wmv") : locked + "/clip.wmv");
         },
         false},
        {"stop before start",
         [](ClipReencoder &e, Fixture &) {
             // The two numbers contradict each other whatever the source holds, so this is refused
             // without opening it.
             e.SetReencoding_StartFrame(30);
             e.SetReencoding_StopFrame(20);
         },
         true},
        {"start past the end",
         [](ClipReencoder &e, Fixture &) {
             // Both ends lie past the last frame, so no picture is left to write. This differs
             // from a range whose stop alone is too high, which is cut. The source must be opened
             // to know, so the start is accepted.
             e.SetReencoding_StartFrame(500);
             e.SetReencoding_StopFrame(600);
         },
         false},
        {"destination is the source", [](ClipReencoder &e, Fixture &f) { e.SetReencoding_NewVideoClip(f.Source); },
         true},
        {"destination links to the source",
         [](ClipReencoder &e, Fixture &f) {
             // The two paths differ but lead to the same file, so comparing names would not be
             // enough to protect the source.
             const QString link = f.Dir.filePath("link.mp4");
             QFile::link(f.Source, link);
             e.SetReencoding_NewVideoClip(link);
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        Fixture f;
        f.Source = f.Dir.filePath("source.mp4");
        // Works on a copy, because some cases name the source as the destination and the shared
        // sample must not be at risk.
        ASSERT_TRUE(QFile::copy(SamplePath("with_audio.mp4"), f.Source));
        f.SourceBytes = ReadAll(f.Source);
        f.Earlier = f.Dir.filePath("earlier.wmv");
        f.EarlierBytes = "an earlier clip of this name";
        ASSERT_TRUE(WriteBytes(f.Earlier, f.EarlierBytes));
        ClipReencoder encoder;
        SetRange(encoder, f.Source, f.Earlier, 1, 75);
        c.Setup(encoder, f);
        // Taken after Setup, which may itself add a file, a folder or a link to the listing.
        const QStringList before = FolderFiles(f.Dir.path());

        // Set up before the start, since a refused start may report its completion before the call
        // returns.
        QSignalSpy done(&encoder, &ClipReencoder::OnReencodingCompleted);
        // The encoder is given as the context object, so the handler runs in the encoder's own
        // thread and not in the one that is held in the callback. It sets the flag first, so the
        // held callback is let go before the stop is asked for.
        if (c.StopAtFirstProgress)
            QObject::connect(&encoder, &ClipReencoder::OnFrameProgress2, &encoder, [&] {
                f.StopAsked = true;
                encoder.StopReencoding();
                // The temporary file is gone as soon as the stop returns.
                EXPECT_EQ(FolderFiles(f.Dir.path()), before);
            });
        EXPECT_EQ(encoder.StartReencoding(), !c.RefusedAtOnce);
        ASSERT_TRUE(WaitFor([&] { return !done.isEmpty(); }, 30000));
        EXPECT_FALSE(done.first().at(1).toBool());
        // A stop asked for by the user must leave a message too, not only a real error.
        EXPECT_FALSE(encoder.LastError().isEmpty());
        EXPECT_EQ(FolderFiles(f.Dir.path()), before);
        EXPECT_EQ(ReadAll(f.Earlier), f.EarlierBytes);
        EXPECT_EQ(ReadAll(f.Source), f.SourceBytes);
        // Lets signals still waiting in the queue arrive, so that a second completion would be
        // counted below.
        QCoreApplication::processEvents();
        EXPECT_EQ(done.size(), 1);
    }
}

// Writes over an existing file, then stops an encoder that has already finished. That late stop
// must not treat the completed clip as something to clear away.
TEST(ClipReencoder, ACompletedClipReplacesTheEarlierFileAndAStopAfterwardsKeepsIt)
{
    QTemporaryDir dir;
    const QString clip = dir.filePath("clip.wmv");
    ASSERT_TRUE(WriteBytes(clip, "an earlier clip"));
    ClipReencoder encoder;
    SetRange(encoder, SamplePath("with_audio.mp4"), clip, 5, 14);
    QSignalSpy started(&encoder, &ClipReencoder::OnReencodingStarted);
    ASSERT_TRUE(Reencode(encoder)) << qPrintable(encoder.LastError());
    EXPECT_EQ(started.size(), 1);
    encoder.StopReencoding();
    EXPECT_EQ(FolderFiles(dir.path()), QStringList{"clip.wmv"});
    // Frames 5 to 14 make ten pictures, which also proves that the file is the new clip and not
    // the earlier text.
    EXPECT_EQ(AllPictures(clip).size(), 10u);
}

namespace {

// The parameter is an index into VideoCompressorList, the same number that SetVideoCompressor
// takes.
class VideoCompressorEntries : public ::testing::TestWithParam<int>
{
};

// The same for the sound: an index into AudioCompressorList, as SetAudioCompressor takes it.
class AudioCompressorEntries : public ::testing::TestWithParam<int>
{
};

// Test names allow no hyphen. The replacement works on a copy, so the entry in the list keeps its
// name.
std::string EntryName(const std::vector<CompressorEntry> &list, int index)
{
    return QString(list[size_t(index)].Name).replace('-', '_').toStdString();
}

} // namespace

TEST(CompressorLists, OneFixedOrderWithEachMethodsDefaults)
{
    const std::vector<CompressorEntry> &video = VideoCompressorList();
    const std::vector<CompressorEntry> &audio = AudioCompressorList();
    for (const auto *list : {&video, &audio}) {
        // A compressor is chosen by its index, so the order of the list decides what a number
        // means.
        EXPECT_TRUE(std::is_sorted(list->begin(), list->end(),
                                   [](const CompressorEntry &a, const CompressorEntry &b) { return a.Name < b.Name; }));
    }
    auto has = [](const std::vector<CompressorEntry> &list, const QString &name) {
        return std::any_of(list.begin(), list.end(), [&](const CompressorEntry &e) { return e.Name == name; });
    };
    EXPECT_TRUE(has(video, "wmv2") && has(video, "mpeg4") && has(video, "msmpeg4"));
    EXPECT_TRUE(has(audio, "wmav2") && has(audio, "pcm_s16le"));
    // These two depend on particular hardware, and each listed entry is expected to encode in the
    // tests below.
    EXPECT_FALSE(has(video, "h264_vaapi") || has(video, "h264_omx"));
    EXPECT_EQ(VideoCompressors().size(), int(video.size()));
    EXPECT_TRUE(VideoCompressors().contains("Windows Media Video 8 (wmv2)"));

    QString error;
    // With the flag off, index 3 is ignored and the method's default is taken. With the flag on,
    // -1 also means the default, while an index equal to the list's size is one past the end and
    // gives a null pointer and a message.
    EXPECT_STREQ(ChooseVideoEncoder(rm_ASF, false, 3, &error)->name, "wmv2");
    EXPECT_STREQ(ChooseVideoEncoder(rm_AVI, true, -1, &error)->name, "mpeg4");
    EXPECT_STREQ(ChooseAudioEncoder(rm_AVI, false, -1, &error)->name, "pcm_s16le");
    EXPECT_EQ(ChooseVideoEncoder(rm_ASF, true, int(video.size()), &error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

// Runs one list entry through both containers. A listed compressor must therefore work in AVI and
// in ASF, and adding one to the list adds its test.
TEST_P(VideoCompressorEntries, EncodesTenPicturesIntoBothContainers)
{
    const CompressorEntry entry = VideoCompressorList()[size_t(GetParam())];
    const QString source = SamplePath("h264_bframes.mp4");
    const std::vector<QImage> frames = AllPictures(source);
    for (const TRecordingMethod method : {rm_ASF, rm_AVI}) {
        SCOPED_TRACE(method == rm_AVI ? "AVI" : "ASF");
        QTemporaryDir dir;
        const QString clip = dir.filePath(ClipName(method));
        ClipReencoder encoder;
        SetRange(encoder, source, clip, 21, 30);
        encoder.SetReencoding_Method(method);
        encoder.SetReencoding_UseVideoCompressor(true);
        encoder.SetVideoCompressor(GetParam());
        ASSERT_TRUE(Reencode(encoder)) << qPrintable(encoder.LastError());
        // The name of an encoder need not be that of the codec it writes (libx264 writes h264), so
        // the expected name is looked up for the container.
        EXPECT_EQ(StreamCodecs(clip), QStringList{CodecOfEncoder(entry.Name, MethodContainer(method))});
        const std::vector<QImage> written = AllPictures(clip);
        ASSERT_EQ(written.size(), 10u);
        // Padded to a size the encoder takes, never stretched: each picture
        // is like its own source frame (ASUS V1 is the coarsest).
        for (size_t k = 0; k < written.size(); ++k)
            EXPECT_GT(Psnr(written[k].copy(0, 0, 320, 240), frames[20 + k]), 17) << "picture " << k;
    }
}

// The upper end of Range is not included, so the indices run from 0 to the last entry.
INSTANTIATE_TEST_SUITE_P(All, VideoCompressorEntries,
                         ::testing::Range(0, int(VideoCompressorList().size())),
                         [](const testing::TestParamInfo<int> &info) {
                             return EntryName(VideoCompressorList(), info.param);
                         });

// The sound counterpart of the test above: the video stays at the method's default and the list
// entry encodes the sound.
TEST_P(AudioCompressorEntries, EncodesTheSoundOfTenPicturesIntoBothContainers)
{
    const CompressorEntry entry = AudioCompressorList()[size_t(GetParam())];
    for (const TRecordingMethod method : {rm_ASF, rm_AVI}) {
        SCOPED_TRACE(method == rm_AVI ? "AVI" : "ASF");
        QTemporaryDir dir;
        const QString clip = dir.filePath(ClipName(method));
        ClipReencoder encoder;
        SetRange(encoder, SamplePath("with_audio.mp4"), clip, 21, 30);
        encoder.SetReencoding_Method(method);
        encoder.SetReencoding_UseAudioCompressor(true);
        encoder.SetAudioCompressor(GetParam());
        ASSERT_TRUE(Reencode(encoder)) << qPrintable(encoder.LastError());
        const QStringList codecs = StreamCodecs(clip);
        // Must hold before codecs[1] is read: the video stream is first and the sound second.
        ASSERT_EQ(codecs.size(), 2);
        EXPECT_EQ(codecs[1], CodecOfEncoder(entry.Name, MethodContainer(method)));
        int rate = 0, channels = 0;
        const std::vector<int16_t> heard = AllSamples(clip, &rate, &channels);
        ASSERT_GT(rate, 0);
        // 0.4 s of a 440 Hz tone, give or take the encoder's frames.
        EXPECT_NEAR(double(heard.size()) / channels / rate, 0.4, 0.15);
        // A stream of the right length could still be silent, so the level is checked as well.
        EXPECT_GT(Rms(heard, 0, heard.size()), 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(All, AudioCompressorEntries,
                         ::testing::Range(0, int(AudioCompressorList().size())),
                         [](const testing::TestParamInfo<int> &info) {
                             return EntryName(AudioCompressorList(), info.param);
                         });
