// The cover and the initial-frame drawings put into the overlay slots of a
// real player by the options window, and seen through the compositor.
#include "TestSupport.h"
#include "platform/VideoSamples.h"

#include "formats/Colors.h"
#include "options/CoverPicture.h"
#include "options/InitialFrameDrawings.h"
#include "options/UnitOptions.h"
#include "platform/video/TVideoEngine.h"
#include "shell/Calend.h"

#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {
// The two slots are composed one over the other: with both enabled the cover in slot 10 hides the
// drawings in slot 6, which the last test relies on.
constexpr int kCoverSlot = 10, kDrawingSlot = 6;
const QColor kFrameColour(60, 140, 200);

// A short video of a single colour at a size, made with ffmpeg (lossless,
// in RGB: the frame keeps the colour exactly).
QString SolidVideo(const QTemporaryDir &dir, QSize size)
{
    const QString path = dir.filePath(QStringLiteral("solid_%1x%2.mkv").arg(size.width()).arg(size.height()));
    // name() gives "#3c8cc8" for this colour; dropping the "#" leaves the digits ffmpeg wants
    // after 0x. The 0.2 s at 25 frames per second make five frames.
    const QString source = QStringLiteral("color=c=0x%1:size=%2x%3:rate=25")
                               .arg(kFrameColour.name().mid(1))
                               .arg(size.width())
                               .arg(size.height());
    // A failed ffmpeg run gives an empty path instead of a test failure; SetUp asserts on it, so
    // each test then stops before a player is opened.
    if (!RunFfmpeg({"-f", "lavfi", "-i", source, "-t", "0.2", "-c:v", "ffv1", "-pix_fmt", "bgr0", path}))
        return {};
    return path;
}

// Each channel is compared on its own, so a colour is near only when none of the three is off by
// more than the tolerance.
bool Near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string Name(const QColor &c)
{
    return c.name().toStdString();
}

// The options window with a grabber of 640 x 360 beside its own preview,
// which holds a 1280 x 720 video.
struct OverlayWindow : ::testing::Test {
    // The videos are encoded once and shared by the tests, which only read them; the window and
    // the players are built anew for each test in SetUp.
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        small = SolidVideo(*dir, QSize(640, 360));
        large = SolidVideo(*dir, QSize(1280, 720));
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the videos in it, so this waits until the last
        // test has released its players.
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(started.ok);
        ASSERT_FALSE(small.isEmpty());
        ASSERT_FALSE(large.isEmpty());
        options = std::make_unique<TForm_Options>(Form2);
        // The preview gets the larger video on purpose: a size or a line width taken from the
        // wrong player then gives different numbers.
        options->VG_ConfigMarcaAgua->SetPlayerFileName(large);
        ASSERT_TRUE(options->VG_ConfigMarcaAgua->OpenPlayer());
        grabber = std::make_unique<TVideoEngine>();
        grabber->SetPlayerFileName(small);
        ASSERT_TRUE(grabber->OpenPlayer());
        options->SeedCoverTextures(5);
        // With these two lines the cover is plain red, the colour the tests look for.
        options->ExportClip_TXT[CoverLine::Style] = QStringLiteral("1");
        options->ExportClip_TXT[CoverLine::Color] = QStringLiteral("clRed");
    }
    void TearDown() override
    {
        // The grabber goes first, while the window that filled its slots still exists. A failed
        // assertion in SetUp may leave either pointer null, and reset() accepts that.
        grabber.reset();
        options.reset();
    }
    // Reads the picture as last composed: after a change to a slot the tests call
    // RefreshPlayerOverlays before they look at a pixel here.
    QColor Composed(int x, int y) const { return QColor(grabber->Player()->ComposedPicture().pixel(x, y)); }

    static inline QTemporaryDir *dir = nullptr;
    static inline QString small, large;
    // Members are built in this order and destroyed in reverse, so the folder and the started
    // program outlive the window and the grabber.
    TempProgramFolder home;
    Started started;
    std::unique_ptr<TForm_Options> options;
    std::unique_ptr<TVideoEngine> grabber;
};
} // namespace

TEST_F(OverlayWindow, CoverSlotFollowsTheStyleAndTheRecord)
{
    const struct { int style; QString line60; bool enabledBefore, rendered, enabledAfter; } cases[] = {
        {0, "5", true, false, false},     // below 1: off, whatever the record says
        {5, "0", true, false, true},      // the record holds no cover: nothing changes
        {5, "", false, false, false},     // an empty line 60 counts -1
        {1, "1", false, true, false},     // rendered, never switched on here
        {1, "3", true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + " / " + c.line60.toStdString());
        // Both controls start disabled, so finding them enabled afterwards can only come from a
        // rendered cover.
        options->FlatSpinEdit_SegPortada->setEnabled(false);
        options->Edit_TextoPortada->setEnabled(false);
        options->ExportClip_TXT[CoverLine::Style] = c.line60;
        // A reference into the player, not a copy: what RenderCoverOverlay writes to the slot is
        // what the checks below read.
        ImageOverlaySlot &slot = grabber->Player()->ImageOverlay(kCoverSlot);
        slot = ImageOverlaySlot();
        // The small green picture, Left 7 and AlphaBlend are marks: a rendered cover has to
        // replace or reset them, and a skipped one has to leave the picture and Left as they were.
        slot.Enabled = c.enabledBefore;
        slot.Picture = QImage(4, 4, QImage::Format_RGB32);
        slot.Picture.fill(Qt::green);
        slot.Left = 7;
        slot.AlphaBlend = true;

        options->RenderCoverOverlay(grabber.get(), c.style);

        EXPECT_EQ(slot.Enabled, c.enabledAfter);
        EXPECT_EQ(options->FlatSpinEdit_SegPortada->isEnabled(), c.rendered);
        EXPECT_EQ(options->Edit_TextoPortada->isEnabled(), c.rendered);
        if (c.rendered) {
            EXPECT_EQ(slot.Picture.size(), QSize(640, 360));   // the grabber's video, not the preview's
            // A point near the top edge, away from the middle of the picture where titles stand.
            EXPECT_EQ(QColor(slot.Picture.pixel(320, 10)), QColor(Qt::red));
            EXPECT_EQ(slot.Left, 0);
            EXPECT_EQ(slot.Top, 0);
            EXPECT_EQ(slot.Width, 0);
            EXPECT_EQ(slot.Height, 0);
            EXPECT_FALSE(slot.Transparent || slot.UseTransparentColor || slot.AlphaBlend);
        } else {
            EXPECT_EQ(slot.Picture.size(), QSize(4, 4));
            EXPECT_EQ(slot.Left, 7);
        }
    }
}

TEST_F(OverlayWindow, DrawingsRenderAtTheGrabbersSize)
{
    // Brackets whose mouse-up corner is the bottom centre of 640 x 360: width
    // 9 there, 5 had it been measured on the 1280 x 720 preview.
    options->HG_TablaXY.SetRow(0, {QString(), "50", "200", "200", "320", "360", "clRed", "clBlue"});
    ImageOverlaySlot &slot = grabber->Player()->ImageOverlay(kDrawingSlot);
    // Rendering fills the picture and the transparency settings but leaves Enabled alone, so the
    // slot must still be off afterwards.
    slot.Enabled = false;
    options->RenderInitialFrameDrawings(grabber.get());
    EXPECT_EQ(options->DrawingLineWidth, 9);
    EXPECT_EQ(slot.Picture.size(), QSize(640, 360));
    EXPECT_FALSE(slot.Enabled);
    EXPECT_TRUE(slot.Transparent);
    EXPECT_TRUE(slot.UseTransparentColor);
    EXPECT_EQ(slot.TransparentColorValue, kOverlayKeyColor);
    EXPECT_TRUE(slot.AlphaBlend);
    EXPECT_EQ(slot.AlphaBlendValue, 80);
    EXPECT_EQ(slot.Left, 0);
    EXPECT_EQ(slot.Width, 0);

    // The same corner measured on the preview gives 5. The call overwrites DrawingLineWidth, so it
    // has to come after the check for 9.
    options->PerspectiveLineWidth(options->VG_ConfigMarcaAgua, 320, 360);
    EXPECT_EQ(options->DrawingLineWidth, 5);
}

TEST_F(OverlayWindow, CoverAndDrawingsThroughTheCompositor)
{
    // A filled box from (100, 100) to (300, 300): the point (200, 200) probed below lies inside it
    // and (500, 300) outside.
    options->HG_TablaXY.SetRow(0, {QString(), "40", "100", "100", "300", "300", "clYellow", "clBlue"});
    options->RenderInitialFrameDrawings(grabber.get());
    options->RenderCoverOverlay(grabber.get(), 1);
    VideoPlayer *player = grabber->Player();
    // Neither render call switches its slot on, so the test does it before the refresh.
    player->ImageOverlay(kDrawingSlot).Enabled = true;
    player->ImageOverlay(kCoverSlot).Enabled = true;
    grabber->RefreshPlayerOverlays();
    // The opaque cover hides both the box and the video, so the two points show the same red.
    EXPECT_TRUE(Near(Composed(200, 200), Qt::red, 2)) << Name(Composed(200, 200));
    EXPECT_TRUE(Near(Composed(500, 300), Qt::red, 2));

    player->ImageOverlay(kCoverSlot).Enabled = false;
    grabber->RefreshPlayerOverlays();
    const QColor frame = Composed(500, 300);   // keyed: the frame's own colour
    EXPECT_TRUE(Near(frame, kFrameColour, 1)) << Name(frame);
    // Boxes of kind 40 are filled with their first colour lightened by 35 %, not with the colour
    // itself.
    const QColor tint = LightenColor(Qt::yellow, 35);
    // The layer's blend value of 80 gives it a weight of about 0.31 and the frame 0.69: a frame
    // red of 60 contributes about 41. The tolerance of 4 leaves room for the rounding of each
    // step.
    const double a = 80 / 255.0;
    const QColor blended(int(tint.red() * a + frame.red() * (1 - a)), int(tint.green() * a + frame.green() * (1 - a)),
                         int(tint.blue() * a + frame.blue() * (1 - a)));
    EXPECT_TRUE(Near(Composed(200, 200), blended, 4)) << Name(Composed(200, 200)) << " " << Name(blended);
}
