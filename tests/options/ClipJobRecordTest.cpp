// The clip job record without a window: the output name, the defaults of a
// new record, the job files, and the overlays and their visibility.
#include "EncipheredFixtures.h"
#include "TestSupport.h"
#include "formats/AES.h"
#include "platform/Cp1252.h"
#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "formats/DataFiles.h"
#include "formats/Formats.h"
#include "options/ClipJobRecord.h"
#include "options/ClipOverlays.h"
#include "options/InitialFrameDrawings.h"
#include "teams/PendingClipJobs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
void Touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

ClipRecordInputs Inputs720()
{
    ClipRecordInputs in;
    in.SourceVideo = "/videos/partido.mp4";
    in.DestinationFolder = "/videos";
    in.OutputName = "Gol 1.wmv";
    in.FrameRate = 25;
    in.InFrame = "1000";
    in.OutFrame = "1250";
    in.Video = QSize(1280, 720);
    in.Match = "/data/partido.lum";
    in.Event = "17";
    in.Text = "Gol de cabeza";
    in.MarkControl = QSize(64, 48);
    in.MarkPictureWidth = 64;
    return in;
}

QStringList Record720()
{
    return BuildClipRecord(Inputs720());
}
} // namespace

TEST(ClipOutputName, CharactersAndFallbacks)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const struct { QString text, name; } cases[] = {
        {"", "Clip.wmv"},
        {"...", "___.wmv"},
        {"12:30 | Gol? ¿Sí?", "12-30 = Gol_ _Sí_.wmv"},
        {"a\\b/c;d*e\"f<g>h", "a_b_c_d_e_f_g_h.wmv"},
        {"línea\tuno\nsegunda", "línea_uno_segunda.wmv"},   // control characters too
        {QString(300, u'x'), QString(249, u'x') + ".wmv"},
    };
    for (const auto &c : cases) {
        const QString name = ClipOutputFileName(folder, c.text, ".wmv");
        EXPECT_EQ(name, c.name) << c.text.toStdString();
        EXPECT_TRUE(QFileInfo(name).fileName() == name);
    }
    // Taken names get the first free number.
    Touch(dir.filePath("Gol.wmv"));
    Touch(dir.filePath("Gol_0001.wmv"));
    EXPECT_EQ(ClipOutputFileName(folder, "Gol", ".wmv"), "Gol_0002.wmv");
    EXPECT_EQ(ClipOutputFileName(folder + "/", "Gol", ".avi"), "Gol.avi");
}

TEST(ClipOutputName, LongNamesFitTheFileSystem)
{
    QTemporaryDir dir;
    // 249 accented characters are 498 bytes of UTF-8: cut to fit 255 with
    // the number and the extension, on a character boundary.
    const QString accented(249, u'á');
    const QString first = ClipOutputFileName(dir.path(), accented, ".wmv");
    EXPECT_LE(first.toUtf8().size(), 255);
    EXPECT_TRUE(first.endsWith(".wmv"));
    Touch(dir.filePath(first));
    const QString second = ClipOutputFileName(dir.path(), accented, ".wmv");
    EXPECT_LE(second.toUtf8().size(), 255);
    EXPECT_TRUE(second.endsWith("_0001.wmv")) << second.toStdString();
    EXPECT_TRUE(QFile(dir.filePath(second)).open(QIODevice::WriteOnly));
    // 249 plain characters fit with the extension, not with a number.
    const QString plain(249, u'x');
    Touch(dir.filePath(plain + ".wmv"));
    const QString numbered = ClipOutputFileName(dir.path(), plain, ".wmv");
    EXPECT_EQ(numbered, QString(246, u'x') + "_0001.wmv");
    // Characters outside the basic plane are not split.
    const QString emoji = ClipOutputFileName(dir.path(), QString(200, u'a') + QString::fromUtf8("⚽😀😀😀😀😀😀😀😀😀😀😀😀😀"), ".wmv");
    EXPECT_LE(emoji.toUtf8().size(), 255);
    EXPECT_FALSE(emoji.toUtf8().contains("\xEF\xBF\xBD"));
}

TEST(ClipRecord, DefaultsOfANewClip)
{
    const QStringList r = Record720();
    ASSERT_EQ(r.size(), 200);
    const struct { int line; QString value; } cases[] = {
        {0, "/videos/partido.mp4"}, {1, "/videos/"}, {2, "Gol 1.wmv"}, {3, FormatFrameRate(25)},
        {4, "1000"}, {5, "1250"}, {6, "1280"}, {7, "720"}, {8, "0"}, {9, "0"}, {10, "/data/partido.lum"},
        {11, "17"}, {12, "0"}, {19, "0"}, {20, "Gol de cabeza"}, {21, ""}, {22, "2"}, {23, "Arial"},
        {24, "clWhite"}, {25, "28"}, {26, "clBlack"}, {27, "1"}, {28, "1000"}, {29, "1250"}, {30, "0"},
        {32, "-1"}, {33, "1"}, {34, "5"}, {35, "5"}, {36, "64"}, {37, "48"}, {38, "0"}, {40, "255"}, {41, ""},
        {45, "0"}, {46, "-1"}, {47, "2"}, {48, "608"}, {49, "5"}, {50, "64"}, {51, "48"}, {54, "255"}, {55, ""},
        {59, "0"}, {60, "0"}, {61, "Gol de cabeza"}, {62, ""}, {63, "2"}, {64, "Arial"}, {65, "clSilver"},
        {66, "28"}, {67, "0"}, {68, "-1"}, {69, ""}, {70, "Arial"}, {71, "clGray"}, {72, "24"}, {73, "0"},
        {74, "-1"}, {75, ""}, {76, "38"}, {77, "$00884400"}, {78, "clBlack"}, {79, "0"}, {81, "0"}, {83, "0"},
        {90, "0"}, {91, ""}, {95, ""}, {96, ""}, {199, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(r[c.line], c.value) << "line " << c.line;

    // A current player: its mute state and volume; 100 lines for the analysis window.
    ClipRecordInputs in = Inputs720();
    in.PlayerMuted = false;
    in.PlayerVolume = 40000;
    const QStringList analysis = BuildClipRecord(in, kAnalysisRecordLines);
    EXPECT_EQ(analysis.size(), 100);
    EXPECT_EQ(analysis[8], "1");
    EXPECT_EQ(analysis[9], "40000");
    in.PlayerMuted = true;
    EXPECT_EQ(BuildClipRecord(in)[8], "0");
    EXPECT_EQ(analysis.mid(10, 86), r.mid(10, 86));
}

TEST(ClipRecord, JobFilesRoundTrip)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Users/Analista/Tmp_REC");
    const QString first = NextClipJobFileName(folder);
    EXPECT_EQ(first, "Clip_0001.tmp_rec");
    ASSERT_TRUE(QFileInfo(folder).isDir());
    QString why;
    QStringList record = Record720();
    record[62] = "Segunda línea";
    ASSERT_TRUE(WriteClipJob(folder, first, record, &why)) << why.toStdString();
    QStringList back;
    ASSERT_TRUE(ReadClipJob(folder + "/" + first, &back));
    EXPECT_EQ(back, record);
    // A second save keeps the number; a new clip takes the next free one.
    record[2] = "Otro.wmv";
    ASSERT_TRUE(WriteClipJob(folder, first, record, &why));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
    Touch(folder + "/Clip_0002.tmp_rec");
    EXPECT_EQ(NextClipJobFileName(folder), "Clip_0003.tmp_rec");
    // 100 lines stay 100.
    const QStringList analysis = BuildClipRecord(Inputs720(), kAnalysisRecordLines);
    ASSERT_TRUE(WriteClipJob(folder, "Clip_0003.tmp_rec", analysis, &why));
    ASSERT_TRUE(ReadClipJob(folder + "/Clip_0003.tmp_rec", &back));
    EXPECT_EQ(back.size(), 100);

    // Nothing is written without a folder or an output name.
    record[2].clear();
    EXPECT_FALSE(WriteClipJob(folder, "Clip_0004.tmp_rec", record, &why));
    EXPECT_FALSE(why.isEmpty());
    record[2] = "x.wmv";
    EXPECT_FALSE(WriteClipJob(dir.filePath("missing"), "Clip_0004.tmp_rec", record, &why));
    EXPECT_FALSE(WriteClipJob(folder, "../Clip_0004.tmp_rec", record, &why));
    EXPECT_FALSE(QFileInfo::exists(folder + "/Clip_0004.tmp_rec"));
    EXPECT_TRUE(NextClipJobFileName(QString()).isEmpty());
}

// A job file read, written again and read again holds the same record, and
// the pending-clip scan lists it as it was written: for the records the two
// writers make, cut short, and damaged.
TEST(ClipRecord, EveryJobItReadsRoundTrips)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Tmp_REC");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/Clip_0001.tmp_rec";
    QStringList odd = Record720();
    odd[ClipLine::InFrame] = "-9223372036854775808";
    odd[ClipLine::CoverLength] = "9223372036854775807";
    odd[ClipLine::TextFont].clear();
    // Numbers past the bound are held there, so that no sum of two overflows.
    EXPECT_EQ(ClipRecordInt(odd, ClipLine::InFrame, 0), -kClipRecordIntBound);
    EXPECT_EQ(ClipRecordInt(odd, ClipLine::CoverLength, 0), kClipRecordIntBound);
    EXPECT_EQ(ClipRecordInt(odd, ClipLine::TextFont, 7), 7);
    const QStringList sources[] = {Record720(), BuildClipRecord(Inputs720(), kAnalysisRecordLines), odd};
    QRandomGenerator random(5);
    int kept = 0;
    for (int round = 0; round < 600; ++round) {
        QStringList lines = sources[round % 3];
        if (round >= 3) {
            for (int k = 0, edits = 1 + random.bounded(4); k < edits; ++k) {
                const int at = random.bounded(int(lines.size()));
                switch (random.bounded(3)) {
                case 0:
                    lines = lines.mid(0, at);
                    break;
                case 1:
                    lines.removeAt(at);
                    break;
                default:
                    lines[at] = QStringLiteral("x;\t#") + QString::number(random.bounded(1000));
                }
                if (lines.isEmpty())
                    break;
            }
        }
        ASSERT_TRUE(WriteEnciphered(path, lines));
        QStringList first;
        if (!ReadClipJob(path, &first)) {
            // Not a job as the writers leave one: named, kept, never listed.
            const PendingClipScan scan = ScanClipJobFolder(folder);
            EXPECT_TRUE(scan.jobs.isEmpty()) << round;
            EXPECT_EQ(scan.damaged, QStringList{path}) << round;
            continue;
        }
        // Read whole: every line as it was written.
        EXPECT_EQ(first, lines) << round;
        QString why;
        if (!WriteClipJob(folder, "Clip_0001.tmp_rec", first, &why))
            continue; // no output name: nothing is written
        ++kept;
        QStringList again;
        ASSERT_TRUE(ReadClipJob(path, &again)) << round;
        EXPECT_EQ(again, first) << round;
        const PendingClipScan scan = ScanClipJobFolder(folder);
        ASSERT_EQ(scan.jobs.size(), 1) << round;
        EXPECT_EQ(scan.jobs[0].record, first) << round;
    }
    EXPECT_GT(kept, 60);
}

// A job file damaged inside its cipher still deciphers, with a stretch of
// garbled text: whichever stretch it is, the job does not read back as a
// job. It is named with why, kept as it is, and never listed to be
// exported (an export would make a clip of whatever the garbled lines say,
// and delete the job).
TEST(PendingClips, AJobGarbledInsideItsCipherIsNamedKeptAndNotListed)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("Tmp_REC");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/Clip_0001.tmp_rec";
    // Texts shorter than a cipher block: every block holds a line's end.
    ClipRecordInputs in = Inputs720();
    in.SourceVideo = "/v/p.mp4";
    in.DestinationFolder = "/v";
    in.Match = "/d/p.lum";
    in.Text = "Gol";
    for (const int lines : {kEditorRecordLines, kAnalysisRecordLines}) {
        ASSERT_TRUE(WriteClipJob(folder, "Clip_0001.tmp_rec", BuildClipRecord(in, lines)));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::optional<QByteArray> cipher = FromBase64Lines(file.readAll());
        file.close();
        ASSERT_TRUE(cipher);
        for (qsizetype block = 4; block + 16 <= cipher->size(); block += 16) {
            QByteArray garbled = *cipher;
            for (int k = 0; k < 16; ++k)
                garbled[block + k] = char(garbled[block + k] ^ 0x5A);
            const QByteArray bytes = ToBase64Lines(garbled);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
            ASSERT_TRUE(DecryptBytes(bytes, DataFilePassword())) << "the damage is inside the cipher";
            const PendingClipScan scan = ScanClipJobFolder(folder);
            EXPECT_TRUE(scan.jobs.isEmpty()) << lines << " lines, block at " << block;
            EXPECT_EQ(scan.damaged, QStringList{path}) << lines << " lines, block at " << block;
            QStringList record;
            QString why;
            EXPECT_FALSE(ReadClipJob(path, &record, &why)) << lines << " lines, block at " << block;
            EXPECT_TRUE(why.contains(path)) << why.toStdString();
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), bytes) << "kept as it is";
            file.close();
        }
    }
}

// A block replaced inside the cipher may decipher to text with no control
// character in it at all: a path, a name or an overlay text garbled into
// other letters. The job's check tells it wherever it falls: the job is
// named as damaged (with why) and never listed to be exported.
TEST(PendingClips, AJobGarbledIntoOtherLettersIsToldByItsCheck)
{
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
    QTemporaryDir dir;
    const QString folder = dir.filePath("Tmp_REC");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/Clip_0001.tmp_rec";
    // Texts longer than a cipher block: a block may hold no line's end.
    ClipRecordInputs in = Inputs720();
    in.SourceVideo = "/videos/temporada 2026-2027/jornada 12/partido completo contra el Real Norte.mp4";
    in.DestinationFolder = "/videos/temporada 2026-2027/clips de la jornada 12 para el cuerpo técnico";
    in.OutputName = "Gol de cabeza de Juan tras un saque de esquina en la segunda parte.wmv";
    in.Text = "Gol de cabeza de Juan tras un saque de esquina botado desde la derecha";
    ASSERT_TRUE(WriteClipJob(folder, "Clip_0001.tmp_rec", BuildClipRecord(in)));
    const QByteArray good = ReadAll(path);
    const std::optional<QByteArray> cipher = FromBase64Lines(good);
    ASSERT_TRUE(cipher);
    QRandomGenerator random(131);
    int lettersOnly = 0;
    for (qsizetype block = 4; block + 16 <= cipher->size(); block += 16)
        for (int variant = 0; variant < 4; ++variant) {
            QByteArray garbled = *cipher;
            for (int k = 0; k < 16; ++k)
                garbled[block + k] = char(random.bounded(256));
            const QByteArray bytes = ToBase64Lines(garbled);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
            const std::optional<QByteArray> plain = DecryptBytes(bytes, DataFilePassword());
            ASSERT_TRUE(plain);
            if (FirstGarbledLine(SplitLines(FromCp1252(*plain))) < 0)
                ++lettersOnly;
            const PendingClipScan scan = ScanClipJobFolder(folder);
            EXPECT_TRUE(scan.jobs.isEmpty()) << "block at " << block;
            ASSERT_EQ(scan.damaged, QStringList{path}) << "block at " << block;
            EXPECT_FALSE(scan.damagedReasons.value(0).isEmpty());
            QStringList record;
            EXPECT_FALSE(ReadClipJob(path, &record)) << "block at " << block;
            EXPECT_EQ(ReadAll(path), bytes) << "kept as it is";
        }
    EXPECT_GT(lettersOnly, 0) << "some blocks were garbled into letters only";
    // The check's own refusal is told as such.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(good);
    file.close();
    QStringList lines;
    ASSERT_TRUE(ReadEncryptedTextFile(path, &lines));
    lines[ClipLine::OutputName] = "Gol de cabeza de Juan tras un saque de esquina en la segunda parta.wmv";
    ASSERT_TRUE(WriteEnciphered(path, lines));
    const PendingClipScan scan = ScanClipJobFolder(folder);
    ASSERT_EQ(scan.damagedReasons.size(), 1);
    EXPECT_EQ(scan.damagedReasons[0], LangText[9947]);
}

// A job whose video is not where it says is listed greyed, with why: the
// video it names.
TEST(PendingClips, AJobWhoseVideoIsGoneSaysWhichVideo)
{
    ApplyLanguageTable(BuiltInLanguageTable(kSpanish), LangText);
    QTemporaryDir dir;
    const QString folder = dir.filePath("Tmp_REC");
    ASSERT_TRUE(QDir().mkpath(folder));
    ClipRecordInputs in = Inputs720();
    in.SourceVideo = dir.filePath("ya no está.mp4");
    ASSERT_TRUE(WriteClipJob(folder, "Clip_0001.tmp_rec", BuildClipRecord(in)));
    const PendingClipScan scan = ScanClipJobFolder(folder);
    ASSERT_EQ(scan.jobs.size(), 1);
    EXPECT_FALSE(scan.jobs[0].videoExists);
    EXPECT_EQ(scan.jobs[0].reason, LangText[9948].arg(QDir::toNativeSeparators(in.SourceVideo)));
}

TEST(ClipOverlays, VisibilityAlongTheClip)
{
    // In frame 1000, cover 38 frames, frozen frame 25.
    QStringList r = Record720();
    r[ClipLine::CoverStyle] = "1";
    r[ClipLine::InitialFrameOn] = "1";
    r[ClipLine::InitialFrameLength] = "25";
    r[ClipLine::Volume] = "30000";
    r[ClipLine::TextFrom] = "1010";
    r[ClipLine::TextTo] = "1020";
    r[ClipLine::Image1Kind] = "2";
    r[38] = "1200";
    r[39] = "1100";   // a window that ends before it starts never shows
    r[ClipLine::Image2Kind] = "3";
    r[52] = "990";
    r[53] = "1000";
    EXPECT_EQ(ClipCoverFrames(r), 38);
    EXPECT_EQ(ClipInitialFrameFrames(r), 25);
    const struct { qint64 frame; bool cover, frozen; int volume; bool image2, text; } cases[] = {
        {936, true, true, 0, false, false}, {937, true, true, 0, false, false}, {974, true, true, 0, false, false},
        {975, false, true, 0, false, false}, {999, false, true, 0, true, false}, {1000, false, false, 30000, true, false},
        {1010, false, false, 30000, false, true}, {1020, false, false, 30000, false, true},
        {1021, false, false, 30000, false, false},
    };
    for (const auto &c : cases) {
        const ClipOverlayVisibility v = OverlayVisibilityAt(r, 38, 25, {}, c.frame);
        EXPECT_EQ(v.Cover, c.cover) << c.frame;
        EXPECT_EQ(v.InitialFrame, c.frozen) << c.frame;
        EXPECT_EQ(v.Volume, c.volume) << c.frame;
        EXPECT_EQ(v.Image2, c.image2) << c.frame;
        EXPECT_EQ(v.Text, c.text) << c.frame;
        EXPECT_FALSE(v.Image1) << c.frame;
    }
    // Always-visible boxes override the windows, not a missing image or text.
    const ClipOverlayVisibility always = OverlayVisibilityAt(r, 38, 25, {true, true, true}, 5000);
    EXPECT_TRUE(always.Image1 && always.Image2 && always.Text);
    r[ClipLine::Image1Kind] = "-1";
    r[ClipLine::Text].clear();
    const ClipOverlayVisibility none = OverlayVisibilityAt(r, 38, 25, {true, true, true}, 5000);
    EXPECT_FALSE(none.Image1 || none.Text);
    // Switched-off features: no zones, and the cover needs room before the in frame.
    r[ClipLine::CoverStyle] = "-1";
    r[ClipLine::InitialFrameOn] = "0";
    EXPECT_EQ(ClipCoverFrames(r), 0);
    EXPECT_EQ(ClipInitialFrameFrames(r), 0);
    r[ClipLine::CoverStyle] = "2";
    r[ClipLine::InFrame] = "10";
    EXPECT_FALSE(OverlayVisibilityAt(r, 38, 25, {}, 0).Cover);
    // Frames past 32 bits.
    r[ClipLine::InFrame] = "5000000000";
    EXPECT_TRUE(OverlayVisibilityAt(r, 38, 0, {}, 4999999990).Cover);
    EXPECT_EQ(OverlayVisibilityAt(r, 38, 0, {}, 4999999990).Volume, 0);
}

TEST(ClipOverlays, TextFromTheRecord)
{
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(3780);
    probe.setDotsPerMeterY(3780);
    const struct { QSize video; QString size, colour, alignment, opaque; int points, top; QColor shadow; bool transparent; } cases[] = {
        {{1280, 720}, "0", "clYellow", "2", "1", 28, 720 - 28 - 34, Qt::black, false},
        {{352, 288}, "0", "clBlue", "1", "0", 14, 257, Qt::white, true},
        {{1280, 720}, "abc", "", "3", "7", 28, 658, Qt::black, true},   // unreadable size; "" white; 7 keeps the box
        {{1280, 720}, "20", "0", "9", "1", 20, 676, Qt::black, false},
        // A damaged record's sizes past an int (or past the frame): held to the frame's height.
        {{1280, 720}, "99999999999", "0", "1", "0", 720, 720 - 720 - 864, Qt::black, true},
        {{1280, 720}, "2147483647", "0", "1", "0", 720, -864, Qt::black, true},
        {{352, 288}, "4611686018427387904", "0", "1", "0", 288, 288 - 288 - 346, Qt::black, true},
        {{1280, 720}, "721", "0", "1", "0", 720, -864, Qt::black, true},
        {{1280, 720}, "720", "0", "1", "0", 720, -864, Qt::black, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size.toStdString() + " " + c.colour.toStdString());
        QStringList r = Record720();
        r[ClipLine::TextSize] = c.size;
        r[ClipLine::TextColor] = c.colour;
        r[ClipLine::TextAlignment] = c.alignment;
        r[ClipLine::TextOpaque] = c.opaque;
        r[ClipLine::TextBackground] = "clNavy";
        TextOverlaySettings before;
        before.Left = 123;
        before.Transparent = true;
        const TextOverlaySettings t = ClipTextOverlay(r, c.video, before);
        EXPECT_TRUE(t.Enabled);
        // On its box the text has a blank at each end; the record keeps it bare.
        EXPECT_EQ(t.String, c.opaque == "1" ? " Gol de cabeza " : "Gol de cabeza");
        EXPECT_EQ(r[ClipLine::Text], "Gol de cabeza");
        EXPECT_EQ(t.Font.pointSize(), c.points);
        EXPECT_TRUE(t.Font.bold());
        EXPECT_EQ(t.Top, c.top);
        EXPECT_EQ(t.ShadowColor, c.shadow);
        EXPECT_TRUE(t.Shadow);
        EXPECT_EQ(t.Transparent, c.transparent);
        EXPECT_EQ(t.BkColor, QColor(0, 0, 128));
        const int w = QFontMetrics(t.Font, &probe).size(Qt::TextSingleLine, t.String).width();
        const int left = c.alignment == "1" ? 5 : c.alignment == "2" ? c.video.width() / 2 - w / 2
                       : c.alignment == "3" ? c.video.width() - w - 5 : 123;
        EXPECT_EQ(t.Left, left);
    }
    QStringList r = Record720();
    r[ClipLine::Text].clear();
    EXPECT_FALSE(ClipTextOverlay(r, {1280, 720}, {}).Enabled);
}

TEST(ClipOverlays, ImagesFromTheRecord)
{
    QTemporaryDir dir;
    QImage file(30, 20, QImage::Format_RGB32);
    file.fill(Qt::cyan);
    const QString png = dir.filePath("escudo.png");
    ASSERT_TRUE(file.save(png));
    ClipMarkPictures pictures;
    pictures.Crest = QImage(10, 10, QImage::Format_RGB32);
    pictures.Crest.fill(Qt::blue);
    pictures.Positive = QImage(64, 48, QImage::Format_RGB32);
    pictures.Positive.fill(Qt::green);
    pictures.Negative = QImage(64, 48, QImage::Format_RGB32);
    pictures.Negative.fill(Qt::red);
    pictures.MarkControl = QSize(70, 50);
    pictures.MarkPictureWidth = 64;
    ImageOverlaySlot old;
    old.Picture = QImage(3, 3, QImage::Format_RGB32);
    old.Picture.fill(Qt::gray);
    old.Enabled = true;
    const struct { int which; QString kind, file, alpha; QColor colour; bool enabled, blended; int value; } cases[] = {
        {1, "1", "", "255", Qt::blue, true, false, 0},
        {1, "2", "", "254", Qt::green, true, true, 254},
        {2, "3", "", "0", Qt::red, true, true, 0},
        {2, "4", png, "128", Qt::cyan, true, true, 128},
        {1, "4", dir.filePath("borrado.png"), "255", Qt::gray, false, false, 0},   // deleted: picture kept, off
        {1, "-1", "", "255", Qt::gray, false, false, 0},
        {1, "7", "", "255", Qt::gray, true, false, 0},                             // unknown kind: as it was
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        QStringList r = Record720();
        const int off = c.which == 2 ? ClipLine::kImage2Offset : 0;
        r[ClipLine::Image1Kind + off] = c.kind;
        r[ClipLine::Image1File + off] = c.file;
        r[ClipLine::Image1Alpha + off] = c.alpha;
        r[ClipLine::Image1Width + off] = "0";
        r[ClipLine::Image1Height + off] = "";
        const ImageOverlaySlot slot = ClipImageOverlay(r, c.which, QSize(1280, 720), pictures, old);
        EXPECT_EQ(QColor(slot.Picture.pixel(0, 0)), c.colour);
        EXPECT_EQ(slot.Enabled, c.enabled);
        EXPECT_EQ(slot.AlphaBlend, c.blended);
        if (c.blended)
            EXPECT_EQ(slot.AlphaBlendValue, c.value);
        // Empty sizes become the mark's control size, in the record too.
        EXPECT_EQ(slot.Width, 70);
        EXPECT_EQ(slot.Height, 50);
        EXPECT_EQ(r[ClipLine::Image1Width + off], "70");
        EXPECT_EQ(r[ClipLine::Image1Height + off], "50");
        EXPECT_EQ(slot.Left, c.which == 2 ? 608 : 5);
    }
    // Unreadable positions take the defaults: image 2 centred on the mark's picture.
    QStringList r = Record720();
    r[48] = "x";
    r[49] = "";
    const ImageOverlaySlot slot = ClipImageOverlay(r, 2, QSize(1000, 500), pictures, old);
    EXPECT_EQ(slot.Left, 500 - 32);
    EXPECT_EQ(slot.Top, 5);
}

TEST(ClipOverlays, DrawingRowsAndSelectionFrame)
{
    EXPECT_EQ(DrawingRowCells("a;40;1;2;3;4;clRed;clBlue;;;;;;x;"),
              (QStringList{"a", "40", "1", "2", "3", "4", "clRed", "clBlue", "", "", "", "", ""}));
    EXPECT_EQ(DrawingRowCells("").size(), 13);
    EXPECT_EQ(DrawingRowCells(";50").value(1), "50");

    // A 120 x 60 box: a = 10, arms of 12 and pen 6; corners in the colour,
    // the middle of each side keyed.
    const SelectionFrame frame = SelectionFramePicture(QRect(100, 50, 120, 60), 20, Qt::red);
    EXPECT_EQ(frame.Left, 91);
    EXPECT_EQ(frame.Top, 41);
    ASSERT_EQ(frame.Picture.size(), QSize(120, 60));
    const QRgb red = QColor(Qt::red).rgb(), key = kOverlayKeyColor.rgb();
    EXPECT_EQ(frame.Picture.pixel(0, 0), red);
    EXPECT_EQ(frame.Picture.pixel(11, 0), red);
    EXPECT_EQ(frame.Picture.pixel(12, 0), key);
    EXPECT_EQ(frame.Picture.pixel(60, 0), key);
    EXPECT_EQ(frame.Picture.pixel(119, 59), red);
    // The pen's middle runs along the box's edge pixels: half of it shows.
    EXPECT_EQ(frame.Picture.pixel(3, 3), red);
    EXPECT_EQ(frame.Picture.pixel(4, 4), key);
    EXPECT_EQ(frame.Picture.pixel(0, 30), key);
    EXPECT_EQ(frame.Picture.pixel(60, 30), key);
}
