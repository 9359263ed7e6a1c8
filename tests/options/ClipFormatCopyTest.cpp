// The export panel's rules on a clip's record: the names a clip may be
// renamed to, and a model clip's format laid onto another clip.
#include "formats/Formats.h"
#include "options/ClipFormatCopy.h"
#include "options/ClipJobRecord.h"

#include <gtest/gtest.h>

namespace {
QStringList Clip(QSize video, double rate, qint64 in, qint64 out, const QString &name = "Clip.wmv")
{
    ClipRecordInputs i;
    i.SourceVideo = "/videos/a.mp4";
    i.DestinationFolder = "/videos";
    i.OutputName = name;
    i.FrameRate = rate;
    i.InFrame = QString::number(in);
    i.OutFrame = QString::number(out);
    i.Video = video;
    i.Text = "Texto";
    i.MarkControl = QSize(64, 48);
    i.MarkPictureWidth = 64;
    return BuildClipRecord(i);
}
} // namespace

TEST(ClipRename, TypedNames)
{
    const struct { QString typed; std::optional<QString> name; } cases[] = {
        {"Gol 1", QString("Gol 1.wmv")},   // the typed name is kept
        {"x.avi", QString("x.avi")},
        {"x.AVI", QString("x.AVI")},
        {"x.mp4", QString("x.wmv")},
        {"x.", QString("x.wmv")},
        {"", std::nullopt},   // blank: the clip keeps its name
        {"  ", std::nullopt},
        {".", std::nullopt},
        {".avi", std::nullopt},
        {"a/b", std::nullopt},
        {"a\\b.wmv", std::nullopt},
        {"a|b", std::nullopt},
        {"a\tb", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NormalizedClipName(c.typed), c.name) << c.typed.toStdString();
    for (QChar refused : QStringLiteral("#$%&/\"!*^:;¡?¿"))
        EXPECT_TRUE(IsRefusedLabelCharacter(refused)) << QString(refused).toStdString();
    EXPECT_FALSE(IsRefusedLabelCharacter(u'a'));
    EXPECT_FALSE(IsRefusedLabelCharacter(u'-'));
}

TEST(ClipFormatCopy, SameSizeKeepsTheModelsValues)
{
    QStringList model = Clip({1280, 720}, 25, 1000, 1250, "Modelo.avi");
    model[22] = "3";
    model[25] = "40";
    model[32] = "2";
    model[33] = "4";   // an alignment that keeps the left
    model[34] = "900";
    model[35] = "33";
    model[36] = "120";
    model[37] = "90";
    model[40] = "200";
    model[60] = "3";
    model[76] = "50";
    model[83] = "30";
    QStringList target = Clip({1280, 720}, 25, 5000, 5400, "Objetivo.wmv");
    target[20] = "Mi texto";
    target[41] = "";
    const QStringList before = target;
    ASSERT_TRUE(ApplyCopiedFormat(model, target));
    EXPECT_EQ(target[2], "Objetivo.avi");
    for (int line : {22, 25, 32, 34, 35, 36, 40, 60, 76, 83})
        EXPECT_EQ(target[line], model[line]) << line;
    EXPECT_EQ(target[37], "90");
    EXPECT_EQ(target[81], "1");
    // Lines the apply never changes.
    for (int line : {0, 1, 3, 4, 5, 6, 7, 10, 11, 20, 21, 41, 55, 62, 69, 91, 95})
        EXPECT_EQ(target[line], before[line]) << line;
}

TEST(ClipFormatCopy, RescalesToTheTargetsSizeAndRate)
{
    // Model 1280 x 720 at 25 fps, image 1 320 x 160 right-aligned; target
    // 640 x 360 at 50 fps.
    QStringList model = Clip({1280, 720}, 25, 1000, 1250);
    model[25] = "28";
    model[32] = "2";
    model[33] = "3";
    model[36] = "320";
    model[37] = "160";
    model[60] = "1";
    model[76] = "38";
    // Windows: text from the model's start to its out frame; image 1 "0" to
    // "0"; image 2 from 1010 to 1060.
    const qint64 startC = 1000 - 38;
    model[28] = QString::number(startC);
    model[29] = "1250";
    model[38] = "0";
    model[39] = "0";
    model[46] = "3";
    model[52] = "1010";
    model[53] = "1060";
    QStringList target = Clip({640, 360}, 50, 4000, 4600);
    const qint64 startR = 4000 - 75;   // 50 x 1.5 = 75 frames of cover before the apply
    ASSERT_EQ(target[76], "75");
    ASSERT_TRUE(ApplyCopiedFormat(model, target));
    EXPECT_EQ(target[25], "14");                  // 360 x 28 / 720
    EXPECT_EQ(target[36], "160");                 // half the width ...
    EXPECT_EQ(target[37], "80");                  // ... with the model's aspect
    EXPECT_EQ(target[34], QString::number(640 - 160 - 5));
    EXPECT_EQ(target[76], "76");                  // 38 frames at 25 fps are 76 at 50
    EXPECT_EQ(target[28], QString::number(startR));
    EXPECT_EQ(target[29], "4600");
    EXPECT_EQ(target[38], QString::number(startR));
    EXPECT_EQ(target[39], "0");                   // never shows
    const qint64 from2 = startR + (1010 - startC) * 2;
    EXPECT_EQ(target[52], QString::number(from2));
    EXPECT_EQ(target[53], QString::number(from2 + 100));

    // A target that already has image 1 keeps its own aspect.
    QStringList own = Clip({640, 360}, 50, 4000, 4600);
    own[32] = "1";
    own[36] = "100";
    own[37] = "100";
    ASSERT_TRUE(ApplyCopiedFormat(model, own));
    EXPECT_EQ(own[32], "1");
    EXPECT_EQ(own[36], "160");
    EXPECT_EQ(own[37], "160");
}

TEST(ClipFormatCopy, ZeroRatesAndSizesChangeNothing)
{
    const QStringList model = Clip({1280, 720}, 25, 1000, 1250);
    const struct { int line; QString value; bool inModel; } cases[] = {
        {3, FormatFrameRate(0), true}, {3, "", false}, {6, "0", true}, {7, "0", false},
    };
    for (const auto &c : cases) {
        QStringList m = model, target = Clip({640, 360}, 50, 4000, 4600);
        (c.inModel ? m : target)[c.line] = c.value;
        const QStringList before = target;
        QString why;
        EXPECT_FALSE(ApplyCopiedFormat(m, target, &why)) << c.line;
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(target, before);
    }
    // An image whose aspect would divide by a zero height.
    QStringList m = model, target = Clip({640, 360}, 50, 4000, 4600);
    m[32] = "2";
    m[37] = "0";
    EXPECT_FALSE(ApplyCopiedFormat(m, target));
}
