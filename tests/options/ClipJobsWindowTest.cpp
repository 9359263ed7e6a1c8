// The clip job record and its overlays in the options window: a new record
// from the preview, its file, and the overlays of a record on the preview.
#include "TestSupport.h"
#include "platform/VideoSamples.h"

#include "analysis/Unit_Lumo.h"
#include "formats/Formats.h"
#include "options/ClipJobRecord.h"
#include "options/ClipOverlays.h"
#include "options/InitialFrameDrawings.h"
#include "options/UnitOptions.h"
#include "platform/ProgramFolder.h"
#include "platform/RichTree.h"
#include "platform/video/TVideoEngine.h"
#include "shell/Calend.h"
#include "teams/Unit_DATOS.h"
#include "teams/TeamServices.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <memory>

namespace {
const QString kUser = QStringLiteral("Analista");

bool Near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The options window in the clip editor's role, its preview holding a
// second of a 1280 x 720, 25 fps test picture (lossless, so frames compare).
struct ClipWindow : ::testing::Test {
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        video = dir->filePath("partido.mkv");
        if (!RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=25", "-t", "1.2", "-c:v", "ffv1", "-pix_fmt",
                        "bgr0", video}))
            video.clear();
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(started.ok);
        ASSERT_FALSE(video.isEmpty());
        Program().CurrentUserName = kUser;
        Program().OptionsPage = 10;
        options = std::make_unique<TForm_Options>(Form2);
        options->ShowOptionsMode(10);
        options->VG_ConfigMarcaAgua->SetPlayerFileName(video);
        ASSERT_TRUE(options->VG_ConfigMarcaAgua->OpenPlayer());
        options->ClipInFrame = 12;
        options->ClipOutFrame = 25;
        options->Edit_TextoOverlay->setPlainText("Gol: 1-0\nsegunda línea");
    }
    void TearDown() override
    {
        options.reset();
        Program().CurrentUserName.clear();
    }
    VideoPlayer *Preview() const { return options->VG_ConfigMarcaAgua->Player(); }
    QColor Composed(int x, int y) const { return QColor(Preview()->ComposedPicture().pixel(x, y)); }

    static inline QTemporaryDir *dir = nullptr;
    static inline QString video;
    TempProgramFolder home;
    Started started;
    std::unique_ptr<TForm_Options> options;
};
} // namespace

TEST_F(ClipWindow, NewRecordFromThePreview)
{
    options->SetClipOutputName(dir->path(), "Gol: 1-0");
    EXPECT_EQ(options->Panel_Path_REC_Clip->text(), dir->path() + "/");
    EXPECT_EQ(options->Panel_FileNameClipVideo->text(), "Gol- 1-0.wmv");
    options->InitClipRecord();
    const QStringList &r = options->ExportClip_TXT;
    ASSERT_EQ(r.size(), 200);
    EXPECT_EQ(r[0], video);
    EXPECT_EQ(r[1], dir->path() + "/");
    EXPECT_EQ(r[2], "Gol- 1-0.wmv");
    EXPECT_EQ(r[3], FormatFrameRate(25));
    EXPECT_EQ(r[3], "25,00000000000");
    EXPECT_EQ(r[4], "12");
    EXPECT_EQ(r[5], "25");
    EXPECT_EQ(r[20], "Gol: 1-0");
    EXPECT_EQ(r[25], "28");
    EXPECT_EQ(r[36], "64");
    EXPECT_EQ(r[48], QString::number(640 - 32));
    EXPECT_EQ(r[72], "24");
    EXPECT_EQ(r[76], "38");

    // The analysis window's writer gives the same lines for the same inputs.
    ClipRecordInputs in;
    in.SourceVideo = video;
    in.DestinationFolder = dir->path();
    in.OutputName = "Gol- 1-0.wmv";
    in.FrameRate = 25;
    in.InFrame = "12";
    in.OutFrame = "25";
    in.Video = QSize(1280, 720);
    in.Match = r[10];
    in.Event = r[11];
    in.Text = "Gol: 1-0";
    in.MarkControl = Form_Datos->Image_Positivo->size();
    in.MarkPictureWidth = Form_Datos->Image_Positivo->pixmap().width();
    EXPECT_EQ(BuildClipRecord(in, kAnalysisRecordLines), r.mid(0, 100));

    // A folder that does not exist: the program folder, no analysis player open.
    options->SetClipOutputName(dir->filePath("no/such"), "");
    EXPECT_EQ(QDir(options->Panel_Path_REC_Clip->text()), QDir(ProgramFolder()));
    EXPECT_EQ(options->Panel_FileNameClipVideo->text(), "Clip.wmv");
}

TEST_F(ClipWindow, SavingTellsWhetherItWrote)
{
    ASSERT_FALSE(options->TmpRecFolder.isEmpty());
    options->SetClipOutputName(dir->path(), "Jugada");
    options->InitClipRecord();
    const QString name = options->NewClipRecordFileName();
    EXPECT_EQ(name, "Clip_0001.tmp_rec");
    QString why;
    ASSERT_TRUE(options->SaveClipRecord(name, &why)) << why.toStdString();
    // The save time under the "Modificado:" label: "dd/mm/yyyy  (hh:nn)".
    EXPECT_TRUE(QRegularExpression(R"(^\d\d/\d\d/\d{4}  \(\d\d:\d\d\)$)")
                    .match(options->Memo2_InfoGneral->toPlainText().split('\n').value(4))
                    .hasMatch());
    const QStringList saved = options->ExportClip_TXT;
    options->ExportClip_TXT.clear();
    ASSERT_TRUE(options->ReadClipRecord(options->TmpRecFolder + name));
    EXPECT_EQ(options->ExportClip_TXT, saved);

    // The scan reads whole records; a job whose video is a Windows path is unavailable.
    QStringList foreign = saved;
    foreign[0] = "C:\\Videos\\a.mp4";
    options->ExportClip_TXT = foreign;
    ASSERT_TRUE(options->SaveClipRecord("Clip_0002.tmp_rec"));
    ASSERT_EQ(ScanPendingClipExports(), 2);
    EXPECT_EQ(options->ExportClip_TXT.size(), 200);   // the last job read, whole
    int unavailable = 0;
    for (QTreeWidgetItemIterator it(options->TV_ExportClips); *it; ++it)
        unavailable += (*it)->data(0, ItemImageRole).toInt() == 7;
    EXPECT_EQ(unavailable, 1);

    // No user, or a folder that cannot be written: false and why.
    const QString folder = options->TmpRecFolder;
    options->TmpRecFolder.clear();
    EXPECT_FALSE(options->SaveClipRecord("Clip_0003.tmp_rec", &why));
    EXPECT_TRUE(options->NewClipRecordFileName().isEmpty());
    QFile blocker(dir->filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    options->TmpRecFolder = dir->filePath("blocked") + "/";
    EXPECT_FALSE(options->SaveClipRecord("Clip_0003.tmp_rec", &why));
    EXPECT_FALSE(why.isEmpty());
    options->TmpRecFolder = folder;
}

TEST_F(ClipWindow, OverlaysOfARecordOnThePreview)
{
    options->SetClipOutputName(dir->path(), "Jugada");
    options->InitClipRecord();
    QStringList &r = options->ExportClip_TXT;
    r[ClipLine::TextAlignment] = "3";
    r[ClipLine::TextBackground] = "clRed";
    r[ClipLine::Image1Kind] = "2";
    r[ClipLine::Image1Left] = "1200";
    r[ClipLine::Image1Top] = "20";
    r[38] = "0";
    r[39] = "30";
    r[ClipLine::InitialFrameOn] = "1";
    r[ClipLine::InitialFrameLength] = "5";
    r[91] = ";40;100;100;300;300;clYellow;clBlue;;;;;;";
    options->CoverFrames = int(ClipCoverFrames(r));
    options->InitialFrameFrames = int(ClipInitialFrameFrames(r));
    Preview()->SetPlayerFramePosition(20);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText("del usuario");

    options->ApplyClipOverlays(options->VG_ConfigMarcaAgua);

    EXPECT_EQ(Preview()->PlayerFramePosition(), 20);
    EXPECT_EQ(clipboard->text(), "del usuario");
    EXPECT_EQ(options->HG_TablaXY.Cell(1, 0), "40");
    // Slot 5 holds frame 12 exactly.
    TVideoEngine reference;
    reference.SetPlayerFileName(video);
    ASSERT_TRUE(reference.OpenPlayer());
    reference.Player()->SetPlayerFramePosition(12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reference.Player()->ShownFrameNumber() == 12; }, 5000));
    EXPECT_EQ(Preview()->ImageOverlay(ClipSlot::InitialFrame).Picture,
              reference.Player()->CurrentPicture().convertToFormat(QImage::Format_RGB32));

    // Frame 20 is in the clip: the mark right, the text on its red box at the bottom right.
    options->UpdateOverlayVisibility(options->VG_ConfigMarcaAgua, 20);
    EXPECT_FALSE(Preview()->ImageOverlayEnabled(ClipSlot::InitialFrame));
    EXPECT_TRUE(Preview()->ImageOverlayEnabled(ClipSlot::Image1));
    const QColor mark = Composed(1200 + 10, 20 + 32);   // the disc, left of its plus
    EXPECT_TRUE(Near(mark, QColor(0x2E, 0x9E, 0x3E), 8)) << mark.name().toStdString();
    const TextOverlaySettings &text = Preview()->TextOverlay();
    EXPECT_TRUE(text.Enabled);
    EXPECT_EQ(text.Top, 720 - 28 - 34);
    EXPECT_FALSE(text.Transparent);
    EXPECT_TRUE(Near(Composed(1280 - 7, text.Top + 1), Qt::red, 8));

    // Frame 8 lies in the frozen zone: slots 5 and 6 on, sound off.
    options->UpdateOverlayVisibility(options->VG_ConfigMarcaAgua, 8);
    EXPECT_TRUE(Preview()->ImageOverlayEnabled(ClipSlot::InitialFrame));
    EXPECT_TRUE(Preview()->ImageOverlayEnabled(ClipSlot::Drawings));
    EXPECT_EQ(Preview()->AudioVolume(), 0);

    // The selection frame over the drawing: inside is a hit, the border is not.
    options->Btn_Cursor->setChecked(true);
    options->HighlightOverlayAt(ClipSlot::Drawings, 100, 200);
    EXPECT_EQ(options->SelectedDrawingRow, -1);
    EXPECT_FALSE(Preview()->ImageOverlayEnabled(ClipSlot::Selection));
    options->HighlightOverlayAt(ClipSlot::Drawings, 101, 200);
    EXPECT_EQ(options->SelectedDrawingRow, 0);
    ASSERT_TRUE(Preview()->ImageOverlayEnabled(ClipSlot::Selection));
    // Its red corner shows over the frame.
    EXPECT_TRUE(Near(Composed(100 - 10 + 1 + 1, 100 - 10 + 1 + 1), Qt::red, 8));

    // Switched off: slot 5 and 6 off.
    options->LoadInitialFrameOverlay(options->VG_ConfigMarcaAgua, 0);
    EXPECT_FALSE(Preview()->ImageOverlayEnabled(ClipSlot::InitialFrame));
    EXPECT_FALSE(Preview()->ImageOverlayEnabled(ClipSlot::Drawings));
}
