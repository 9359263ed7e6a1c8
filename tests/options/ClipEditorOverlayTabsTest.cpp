// The clip editor's cover, text and image tabs on a real preview: what each
// control writes into the clip's record and what the preview then shows.
#include "TestSupport.h"
#include "platform/VideoSamples.h"

#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "options/ClipJobRecord.h"
#include "options/ClipOverlays.h"
#include "options/CoverPicture.h"
#include "options/UnitOptions.h"
#include "platform/video/TVideoEngine.h"
#include "shell/Calend.h"
#include "teams/TableStore.h"
#include "teams/Unit_DATOS.h"

#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {
// Gives each test a running program and an options form with a new clip open in it. The clip runs
// from frame 20 to frame 60 of a generated video of 320x240 pixels, 25 frames a second and four
// seconds, and many expected numbers below follow from these. Tests act on the form's controls,
// then compare three things: the lines of the clip's record, the state of the controls, and the
// overlays of the preview's player.
struct OverlayTabs : ::testing::Test {
    static void SetUpTestSuite()
    {
        // Made once and shared by the tests of the suite. When ffmpeg fails the name is left
        // empty, and SetUp() then stops each test before its body.
        dir = new QTemporaryDir;
        video = dir->filePath("partido.mkv");
        if (!RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25", "-t", "4", "-c:v", "ffv1", video}))
            video.clear();
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the folder with the video and the pictures the
        // tests have saved in it.
        delete dir;
        dir = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(started.ok);
        ASSERT_FALSE(video.isEmpty());
        Program().CurrentUserName = QStringLiteral("Analista");
        options = std::make_unique<TForm_Options>(Form2);
        options->StartNewClip(video, 30, 20, 60, "Gol de cabeza", dir->path());
        ASSERT_EQ(options->OptionsMode(), 10);
    }
    void TearDown() override
    {
        // The form goes first, while the `started` and `home` members still exist. After a failed
        // SetUp() the pointer may be null, which reset() accepts.
        options.reset();
        Program().CurrentUserName.clear();
    }
    TVideoEngine *Preview() const { return options->VG_ConfigMarcaAgua; }
    VideoPlayer *Player() const { return Preview()->Player(); }
    // value() gives an empty string for a line the record does not have, so a missing line fails a
    // comparison instead of reading past the list.
    QString Line(int line) const { return options->ExportClip_TXT.value(line); }
    // This changes the record alone. Controls and preview follow when something reads the record
    // again, such as OpenClipInEditor() or the next press of a button. The line must already
    // exist, as operator[] does not add one.
    void Set(int line, const QString &value) { options->ExportClip_TXT[line] = value; }
    // A press and release of a mouse button straight to a widget.
    static void Press(QWidget *w, Qt::MouseButton button, QPoint at = QPoint(2, 2))
    {
        // click() on a button stands for the left button only, so the right-button cases need real
        // events. The press names its button twice, as the cause and as held down; the release has
        // nothing held any more.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), w->mapToGlobal(QPointF(at)), button,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
    static void Move(QWidget *w, QPoint at, Qt::MouseButtons held)
    {
        // A move has no button of its own as its cause, so a drag shows only in the held buttons.
        // `at` is local to the widget where it stands now, which matters for a widget that moves
        // along with the drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, held,
                         Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    }
    static DialogAnswer Font(const QString &family, int size, bool bold, const QColor &colour)
    {
        // The colour travels beside the font in the answer, because a QFont holds none.
        DialogAnswer a{true, QString(), colour, 0};
        a.font = QFont(family, size);
        a.font.setBold(bold);
        return a;
    }
    // The clip without a cover, title or length.
    void NoCover()
    {
        Set(CoverLine::Style, "-1");
        Set(CoverLine::Title1, "");
        Set(ClipLine::CoverLength, "0");
        options->OpenClipInEditor();
    }

    // Static, as the suite's set-up and tear-down run without a fixture object. A pointer lets the
    // folder be removed in TearDownTestSuite() rather than at the end of the process.
    static inline QTemporaryDir *dir = nullptr;
    static inline QString video;
    // Order matters: the program folder is made before the program starts and, members being
    // destroyed in reverse, goes after it.
    TempProgramFolder home;
    Started started;
    std::unique_ptr<TForm_Options> options;
};
} // namespace

// ---------------------------------------------------------------- cover

TEST_F(OverlayTabs, TheFirstUniformCoverTakesTheTextAndALengthOf38Frames)
{
    NoCover();
    ScriptedDialogs dialogs;
    dialogs.answers << ScriptedDialogs::Colour(QColor(0x80, 0, 0));
    Press(options->Btn_FondoUniforme, Qt::LeftButton);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, DialogKind::Color);
    EXPECT_EQ(Line(CoverLine::Style), "1");
    // The record keeps colours by their VCL names where there is one: 80 00 00 is clMaroon.
    EXPECT_EQ(Line(CoverLine::Color), "clMaroon");
    // The title was empty, so the cover takes the text the clip was started with.
    EXPECT_EQ(Line(CoverLine::Title1), "Gol de cabeza");
    EXPECT_EQ(options->Edit_TextoPortada->toPlainText(), "Gol de cabeza");
    EXPECT_EQ(Line(ClipLine::CoverLength), "38");   // nearest(37.5) at 25 fps
    EXPECT_EQ(options->CoverFrames, 38);
    // The cover's frames are counted back from the clip's first frame, so the start may be
    // negative: 20 - 38 = -18.
    EXPECT_EQ(options->ClipInFrame, 20 - 38);
    // 38 frames at 25 a second are 1.52 seconds, which the field shows as 1.5.
    EXPECT_DOUBLE_EQ(options->FlatSpinEdit_SegPortada->value(), 1.5);
    EXPECT_TRUE(options->Btn_FondoUniforme->isChecked());
    EXPECT_TRUE(options->Btn_FondoMas->isEnabled());
    EXPECT_TRUE(options->Edit_TextoPortada->isEnabled());
    // The preview stands on the cover's last frame and shows it.
    EXPECT_EQ(Preview()->PlayerFramePosition(), 19);
    // Slot 10 of the player's image overlays holds the cover. Frame 19 belongs to it, being the
    // one just before the clip's frame 20.
    EXPECT_TRUE(Player()->ImageOverlayEnabled(10));
    EXPECT_FALSE(Player()->ImageOverlay(10).Picture.isNull());
}

TEST_F(OverlayTabs, CancelledDialogsLeaveTheRecordAsItWas)
{
    NoCover();
    // The whole record is compared, so a change to a line the test does not name is caught too.
    const QStringList before = options->ExportClip_TXT;
    // No answer is queued: a scripted dialog with none left counts as cancelled, but is still
    // noted in `asked`.
    ScriptedDialogs dialogs;
    // The colour dialog cancelled: no cover the preview would not show.
    Press(options->Btn_FondoUniforme, Qt::LeftButton);
    EXPECT_EQ(options->ExportClip_TXT, before);
    EXPECT_FALSE(options->Btn_FondoUniforme->isChecked());
    EXPECT_EQ(options->CoverFrames, 0);
    EXPECT_FALSE(Player()->ImageOverlayEnabled(10));

    // With the default cover on, a cancelled picture dialog keeps it pressed.
    Press(options->Btn_PortadaPredet, Qt::LeftButton);
    // Taken anew, since switching the default cover on has itself changed the record.
    const QStringList withDefault = options->ExportClip_TXT;
    Press(options->Btn_PortadaImage, Qt::LeftButton);
    // The colour dialog and the picture dialog; the default cover asks nothing.
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.asked[1].filter, LangText[8135] + "|*.bmp;*.jpg;*.wmf;*.jpeg");
    EXPECT_EQ(options->ExportClip_TXT, withDefault);
    EXPECT_TRUE(options->Btn_PortadaPredet->isChecked());
    EXPECT_FALSE(options->Btn_PortadaImage->isChecked());

    // A chosen picture: style 20, its path; the next dialog opens in its folder.
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString file = dir->filePath("portada.bmp");
    ASSERT_TRUE(picture.save(file));
    dialogs.answers << ScriptedDialogs::File(file);
    Press(options->Btn_PortadaImage, Qt::LeftButton);
    EXPECT_EQ(Line(CoverLine::Style), "20");
    EXPECT_EQ(Line(CoverLine::PictureFile), file);
    EXPECT_TRUE(options->Btn_PortadaImage->isChecked());
    EXPECT_FALSE(options->Btn_PortadaPredet->isChecked());
    // The queue is empty again, so this second dialog is cancelled. It serves to show the folder
    // it would open in, and that the cover chosen before stays.
    Press(options->Btn_PortadaImage, Qt::LeftButton);
    EXPECT_EQ(dialogs.asked.last().initialDir, dir->path());
    EXPECT_EQ(Line(CoverLine::Style), "20");
}

TEST_F(OverlayTabs, StylesCycleAndSwitchOff)
{
    NoCover();
    ScriptedDialogs dialogs;
    // The default cover is light: a title that would not read on it (the
    // new clip's silver, white, yellow) turns black; a dark one stays.
    const struct {
        const char *colour, *onTheCover;
    } titles[] = {{"clSilver", "clBlack"}, {"clWhite", "clBlack"}, {"clYellow", "clBlack"}, {"clRed", "clRed"}};
    for (const auto &title : titles) {
        SCOPED_TRACE(title.colour);
        // The cover stays on from one round to the next. A further left press keeps style 10 and
        // looks at the title's colour afresh; it does not switch the cover off.
        Set(CoverLine::TitleColor, title.colour);
        Press(options->Btn_PortadaPredet, Qt::LeftButton);
        EXPECT_EQ(Line(CoverLine::Style), "10");
        EXPECT_EQ(Line(CoverLine::TitleColor), title.onTheCover);
    }
    // Plus and minus step through the uniform backgrounds, so they have nothing to do under the
    // default cover.
    EXPECT_FALSE(options->Btn_FondoMas->isEnabled());
    EXPECT_FALSE(options->Btn_FondoMenos->isEnabled());

    dialogs.answers << ScriptedDialogs::Colour(Qt::blue);
    Press(options->Btn_FondoUniforme, Qt::LeftButton);
    EXPECT_EQ(Line(CoverLine::Style), "1");
    EXPECT_TRUE(options->Btn_FondoMenos->isEnabled());
    // Styles 1 to 6 form a ring: minus from 1 goes round to 6, plus from 6 returns to 1, and the
    // next plus gives 2.
    options->Btn_FondoMenos->click();
    EXPECT_EQ(Line(CoverLine::Style), "6");
    options->Btn_FondoMas->click();
    EXPECT_EQ(Line(CoverLine::Style), "1");
    options->Btn_FondoMas->click();
    EXPECT_EQ(Line(CoverLine::Style), "2");

    // A press with another button on any style button switches the cover off.
    for (QToolButton *b : {options->Btn_FondoUniforme, options->Btn_PortadaPredet, options->Btn_PortadaImage}) {
        SCOPED_TRACE(b->objectName().toStdString());
        Set(CoverLine::Style, "3");
        options->OpenClipInEditor();
        // The length of 38 comes from the first cover of this test, as NoCover() had set it to 0.
        // The later rounds find it again only because switching off leaves that line alone.
        ASSERT_EQ(options->CoverFrames, 38);
        Press(b, Qt::RightButton);
        EXPECT_EQ(Line(CoverLine::Style), "-1");
        EXPECT_EQ(options->CoverFrames, 0);
        // Without cover frames in front, the start is the clip's own first frame again.
        EXPECT_EQ(options->ClipInFrame, 20);
        EXPECT_FALSE(Player()->ImageOverlayEnabled(10));
        EXPECT_FALSE(options->Btn_FondoUniforme->isChecked());
        EXPECT_FALSE(options->Edit_TextoPortada->isEnabled());
        EXPECT_EQ(Line(ClipLine::CoverLength), "38");   // kept for the next time
    }
    // The one dialog is the blue background's; presses with the right button ask nothing.
    EXPECT_EQ(dialogs.asked.size(), 1);
}

TEST_F(OverlayTabs, LengthZeroSwitchesOffAndTextsDoNothingWithoutACover)
{
    NoCover();
    ScriptedDialogs dialogs;
    Press(options->Btn_PortadaPredet, Qt::LeftButton);
    options->FlatSpinEdit_SegPortada->setValue(2.0);
    // 2.0 seconds at 25 frames a second.
    EXPECT_EQ(Line(ClipLine::CoverLength), "50");
    EXPECT_EQ(options->ClipInFrame, 20 - 50);
    // Frame 5 lies before the clip's frame 20 and so within the cover. Once the cover is gone the
    // preview cannot stay there and must move to frame 20.
    Preview()->SetPlayerFramePosition(5);
    options->FlatSpinEdit_SegPortada->setValue(0);
    EXPECT_EQ(Line(CoverLine::Style), "-1");
    EXPECT_EQ(Line(ClipLine::CoverLength), "0");
    EXPECT_EQ(Preview()->PlayerFramePosition(), 20);
    EXPECT_EQ(options->ClipInFrame, 20);
    EXPECT_FALSE(options->Btn_PortadaPredet->isChecked());
    EXPECT_FALSE(options->Edit_TextoPortada->isEnabled());
    EXPECT_FALSE(options->Edit_TextoPortadaSub->isEnabled());
    // The length can still be set while the cover is off, unlike the texts.
    EXPECT_TRUE(options->FlatSpinEdit_SegPortada->isEnabled());
    // A new length alone does not switch the cover on.
    options->FlatSpinEdit_SegPortada->setValue(1.0);
    // The length is stored for a later cover, whereas CoverFrames counts the frames of a cover
    // that is on and so stays 0.
    EXPECT_EQ(Line(ClipLine::CoverLength), "25");
    EXPECT_EQ(Line(CoverLine::Style), "-1");
    EXPECT_EQ(options->CoverFrames, 0);

    // Without a cover the font and background buttons do nothing.
    const QStringList before = options->ExportClip_TXT;
    options->Btn_TipoLetraPortada1->click();
    Press(options->Btn_FondoLetraPortada1, Qt::LeftButton);
    Press(options->Btn_FondoLetraPortada2, Qt::RightButton);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(options->ExportClip_TXT, before);
}

TEST_F(OverlayTabs, CoverTextsFontsAndBackgrounds)
{
    NoCover();
    ScriptedDialogs dialogs;
    Press(options->Btn_PortadaPredet, Qt::LeftButton);
    // The title keeps two lines: a text put in with a third loses its first.
    options->Edit_TextoPortada->setPlainText("Uno\nDos\nTres");
    EXPECT_EQ(options->Edit_TextoPortada->toPlainText(), "Dos\nTres");
    EXPECT_EQ(Line(CoverLine::Title1), "Dos");
    EXPECT_EQ(Line(CoverLine::Title2), "Tres");
    // The second title line must be emptied, or "Tres" would stay in the record under a title that
    // no longer has it.
    options->Edit_TextoPortada->setPlainText("Solo");
    EXPECT_EQ(Line(CoverLine::Title2), "");
    // What the user pastes is taken up to two lines; more is refused whole,
    // with the notice, never a line dropped unsaid.
    const struct {
        const char *pasted, *shown;
        bool told;
    } pastes[] = {{"Uno\nDos\nTres", "Solo", true}, {"\nDos", "Solo\nDos", false}};
    for (const auto &paste : pastes) {
        SCOPED_TRACE(paste.pasted);
        // Each paste goes in at the end of "Solo". The first would make "SoloUno", "Dos" and
        // "Tres", three lines, and is refused; the second makes "Solo" and "Dos", which fits.
        options->Edit_TextoPortada->setPlainText("Solo");
        ScriptedMessages boxes;
        QApplication::clipboard()->setText(paste.pasted);
        options->Edit_TextoPortada->setFocus();
        options->Edit_TextoPortada->moveCursor(QTextCursor::End);
        QTest::keyClick(options->Edit_TextoPortada, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(options->Edit_TextoPortada->toPlainText(), paste.shown);
        // The two record lines are joined as the field shows them, with a line break only when
        // there is a second one, so "Solo" compares equal to "Solo".
        EXPECT_EQ(Line(CoverLine::Title1) + (Line(CoverLine::Title2).isEmpty() ? "" : "\n" + Line(CoverLine::Title2)),
                  paste.shown);
        ASSERT_EQ(boxes.asked.size(), paste.told ? 1 : 0);
        if (paste.told)
            EXPECT_EQ(boxes.asked[0].text, LangText[9968].arg(2));
    }
    options->Edit_TextoPortada->setPlainText("Solo");
    // The subtitle keeps one.
    options->Edit_TextoPortadaSub->setPlainText("Jornada 5\nsobra");
    // Here the first line is the one that stays, the opposite of the title, which keeps its last
    // two.
    EXPECT_EQ(options->Edit_TextoPortadaSub->toPlainText(), "Jornada 5");
    EXPECT_EQ(Line(CoverLine::Subtitle), "Jornada 5");

    // Font: name, colour, size and style; the dialog starts on the record's font.
    Set(CoverLine::TitleSize, "");
    dialogs.answers << Font("DejaVu Sans", 30, true, Qt::yellow);
    options->Btn_TipoLetraPortada1->click();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].kind, DialogKind::Font);
    // With the size line empty the dialog starts from the video's height: 240 / 25 in whole
    // numbers is 9.
    EXPECT_EQ(dialogs.asked[0].font.pointSize(), 240 / 25);
    EXPECT_EQ(Line(CoverLine::TitleFont), "DejaVu Sans");
    EXPECT_EQ(Line(CoverLine::TitleColor), "clYellow");
    EXPECT_EQ(Line(CoverLine::TitleSize), "30");
    // 1 stands for bold, as in the answer given.
    EXPECT_EQ(Line(CoverLine::TitleStyle), "1");
    // The font button opens a dialog and is no switch, so it must not stay pressed.
    EXPECT_FALSE(options->Btn_TipoLetraPortada1->isChecked());
    // An underlined choice leaves the style line as it was.
    Set(CoverLine::SubtitleStyle, "2");
    // The record's styles have no match for underlining, so the size is taken from this answer
    // while the style line keeps its earlier 2.
    DialogAnswer underlined = Font("DejaVu Sans", 12, false, Qt::white);
    underlined.font.setUnderline(true);
    dialogs.answers << underlined;
    options->Btn_TipoLetraPortada2->click();
    EXPECT_EQ(Line(CoverLine::SubtitleSize), "12");
    EXPECT_EQ(Line(CoverLine::SubtitleStyle), "2");

    // Background: a colour, then none with the right button.
    const QImage plain = Player()->ImageOverlay(10).Picture;
    dialogs.answers << ScriptedDialogs::Colour(Qt::red);
    Press(options->Btn_FondoLetraPortada1, Qt::LeftButton);
    EXPECT_EQ(Line(CoverLine::TitleBackground), "clRed");
    // Comparing the drawn pictures shows that the background reaches the preview and not the
    // record alone.
    EXPECT_NE(Player()->ImageOverlay(10).Picture, plain);
    Press(options->Btn_FondoLetraPortada1, Qt::RightButton);
    EXPECT_EQ(Line(CoverLine::TitleBackground), "-1");
    // Two font dialogs and one colour dialog; taking the background away asks nothing.
    EXPECT_EQ(dialogs.asked.size(), 3);
}

TEST_F(OverlayTabs, JumpToTheCoverAndItsMark)
{
    NoCover();
    ScriptedDialogs dialogs;
    Press(options->Btn_PortadaPredet, Qt::LeftButton);
    Set(ClipLine::InitialFrameOn, "1");
    Set(ClipLine::InitialFrameLength, "5");
    // The frozen frame's two lines were written to the record directly, so the clip is opened
    // again for the editor to take them in.
    options->OpenClipInEditor();
    // Frame 40 is inside the clip and off the cover, where the jump to the cover has to be on
    // offer.
    Preview()->SetPlayerFramePosition(40);
    options->UpdateCoverJumpButtons();
    // isHidden() tells the button's own state, whether or not the form around it is on screen.
    ASSERT_FALSE(options->Btn_MoveToPortada->isHidden());
    options->Btn_MoveToPortada->click();
    // The cover's last frame, before the frozen one.
    EXPECT_EQ(Preview()->PlayerFramePosition(), 20 - 5 - 1);
    // The preview now stands on the cover, at 20 - 5 - 1 = 14, so there is nowhere left to jump.
    EXPECT_TRUE(options->Btn_MoveToPortada->isHidden());
    EXPECT_TRUE(Player()->ImageOverlayEnabled(10));
    // The cover mark of the persistence track goes to line 4.
    Press(options->LinePortadaPersistencia, Qt::LeftButton);
    EXPECT_EQ(Preview()->PlayerFramePosition(), 20);
    // Frame 20 is already the clip's, so the cover's picture must no longer lie over it.
    EXPECT_FALSE(Player()->ImageOverlayEnabled(10));
}

// ---------------------------------------------------------------- text

TEST_F(OverlayTabs, TextTypingPlacesItAndKeepsOneLine)
{
    ScriptedDialogs dialogs;
    Press(options->Btn_FondoLetraOverlay, Qt::RightButton);   // no box: no blanks round the text
    Set(ClipLine::TextFrom, "20");
    Set(ClipLine::TextTo, "60");
    options->Btn_Font_Rigth->click();
    EXPECT_EQ(Line(ClipLine::TextAlignment), "3");
    EXPECT_TRUE(options->Btn_Font_Rigth->isChecked());
    EXPECT_FALSE(options->Btn_Font_Center->isChecked());
    QImage probe(1, 1, QImage::Format_RGB32);
    // 3780 dots a metre are 96 dots an inch. A font sized in points has its width in pixels only
    // for a given resolution, so the text is measured on an image with a fixed one and not on the
    // screen.
    probe.setDotsPerMeterX(3780);
    probe.setDotsPerMeterY(3780);
    // Right alignment has to hold as the text grows: for the short and the long text alike the
    // right edge stands 5 pixels inside the 320, at 315, so Left must be worked out anew.
    for (const char *typed : {"Gol", "Gol de cabeza en el segundo palo"}) {
        options->Edit_TextoOverlay->setPlainText(typed);
        const TextOverlaySettings &t = Player()->TextOverlay();
        const int w = QFontMetrics(t.Font, &probe).size(Qt::TextSingleLine, t.String).width();
        EXPECT_EQ(t.Left + w, 320 - 5) << typed;
    }
    // Two pasted lines: the first stays.
    options->Edit_TextoOverlay->setPlainText("Primera\nSegunda");
    EXPECT_EQ(options->Edit_TextoOverlay->toPlainText(), "Primera");
    EXPECT_EQ(Line(ClipLine::Text), "Primera");
    EXPECT_EQ(Player()->TextOverlay().String, "Primera");

    // A font: lines 23-25; the text stays bold as the export draws it; it
    // stands 1.2 sizes above the lower edge.
    dialogs.answers << Font("DejaVu Serif", 20, false, Qt::green);
    options->Btn_TipoLetraOverlay->click();
    EXPECT_EQ(Line(ClipLine::TextFont), "DejaVu Serif");
    // Qt::green is 00 FF 00, which the VCL names clLime.
    EXPECT_EQ(Line(ClipLine::TextColor), "clLime");
    EXPECT_EQ(Line(ClipLine::TextSize), "20");
    // The dialog's answer was not bold, and the preview is bold all the same.
    EXPECT_TRUE(Player()->TextOverlay().Font.bold());
    // 1.2 times the size of 20 is the 24; the text's top comes to row 196 of 240.
    EXPECT_EQ(Player()->TextOverlay().Top, 240 - 20 - 24);
    EXPECT_EQ(Player()->TextOverlay().FontColor, QColor(Qt::green));

    // A cleared text turns its persistence bar grey.
    options->Edit_TextoOverlay->setPlainText("");
    EXPECT_EQ(Line(ClipLine::Text), "");
    EXPECT_TRUE(options->Panel_Persistencia_Texto->styleSheet().contains("#808080"));
    options->Edit_TextoOverlay->setPlainText("Gol");
    EXPECT_TRUE(options->Panel_Persistencia_Texto->styleSheet().contains("#000000"));
}

TEST_F(OverlayTabs, TextBoxPadsThePreviewOnly)
{
    ScriptedDialogs dialogs;
    options->Edit_TextoOverlay->setPlainText("Gol");
    dialogs.answers << ScriptedDialogs::Colour(Qt::blue);
    Press(options->Btn_FondoLetraOverlay, Qt::LeftButton);
    EXPECT_EQ(options->Btn_FondoLetraOverlay->property("Tag").toInt(), 1);
    EXPECT_EQ(Line(ClipLine::TextOpaque), "1");
    EXPECT_EQ(Line(ClipLine::TextBackground), "clBlue");
    // The blanks at both ends widen the coloured box in the preview. They must not get into the
    // record, whose text stays "Gol".
    EXPECT_EQ(Player()->TextOverlay().String, " Gol ");
    EXPECT_FALSE(Player()->TextOverlay().Transparent);
    EXPECT_EQ(Line(ClipLine::Text), "Gol");
    // A cancelled dialog keeps the box.
    Press(options->Btn_FondoLetraOverlay, Qt::LeftButton);
    EXPECT_EQ(Line(ClipLine::TextOpaque), "1");
    // The right button: box off, no dialog.
    Press(options->Btn_FondoLetraOverlay, Qt::RightButton);
    // Both presses of the left button asked for a colour, the second although the box was already
    // on.
    EXPECT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(Line(ClipLine::TextOpaque), "0");
    EXPECT_TRUE(Player()->TextOverlay().Transparent);
    EXPECT_EQ(Player()->TextOverlay().String, "Gol");
}

// ---------------------------------------------------------------- images

TEST_F(OverlayTabs, ImageSourcesSetAndRemoveThePicture)
{
    ScriptedDialogs dialogs;
    ScriptedMessages messages;
    // This choice is what later puts the picture from a file at the right edge.
    options->Btn_Imge_Rigth->click();   // image tab state: right alignment
    // Image 2 chosen first: its window runs from the frame shown to the out frame.
    options->OpenClipInEditor();
    options->BtnMenuMouseEnter(4);
    // The menu entry decides which image the buttons act on, and the selector's tag carries its
    // overlay slot: entry 4 gives slot 12 for image 2, entry 3 gives slot 11 for image 1.
    ASSERT_EQ(options->Btn_SelectorImagen->property("Tag").toInt(), 12);
    Preview()->SetPlayerFramePosition(30);
    options->Btn_Cargar_ImageTickSI->click();
    EXPECT_EQ(Line(ClipLine::Image2Kind), "2");
    // Image 2 has the same lines as image 1, kImage2Offset further on, so the names of image 1
    // serve for both.
    EXPECT_EQ(Line(ClipLine::Image1From + ClipLine::kImage2Offset), "30");
    EXPECT_EQ(Line(ClipLine::Image1To + ClipLine::kImage2Offset), "60");
    EXPECT_TRUE(Player()->ImageOverlayEnabled(12));
    EXPECT_TRUE(options->Btn_Cargar_ImageTickSI->isChecked());

    // Image 1: the crest, then the positive mark in its place keeps the window.
    options->BtnMenuMouseEnter(3);
    ASSERT_EQ(options->Btn_SelectorImagen->property("Tag").toInt(), 11);
    // With kind -1 there is no image, so the crest counts as newly placed and its window starts at
    // the frame shown, 25.
    Set(ClipLine::Image1Kind, "-1");
    Preview()->SetPlayerFramePosition(25);
    options->Btn_Cargar_ImageEscudo->click();
    ASSERT_EQ(Line(ClipLine::Image1Kind), "1");
    EXPECT_EQ(Line(ClipLine::Image1From), "25");
    Preview()->SetPlayerFramePosition(40);
    // The preview stands at 40 now, but an image is already in place: only the kind changes and
    // the window still starts at 25.
    options->Btn_Cargar_ImageTickSI->click();
    EXPECT_EQ(Line(ClipLine::Image1Kind), "2");
    EXPECT_EQ(Line(ClipLine::Image1From), "25");
    EXPECT_TRUE(options->Btn_Cargar_ImageTickSI->isChecked());
    EXPECT_FALSE(options->Btn_Cargar_ImageEscudo->isChecked());
    // Released: gone.
    options->Btn_Cargar_ImageTickSI->click();
    EXPECT_EQ(Line(ClipLine::Image1Kind), "-1");
    EXPECT_FALSE(Player()->ImageOverlayEnabled(11));
    EXPECT_TRUE(messages.asked.isEmpty());

    // A picture file: its own size, the top kept; a cancelled dialog changes nothing.
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    const QString file = dir->filePath("marca.bmp");
    ASSERT_TRUE(picture.save(file));
    const QStringList before = options->ExportClip_TXT;
    options->Btn_CargarImagenOvelay->click();
    EXPECT_EQ(options->ExportClip_TXT, before);
    // The click has already switched the button down, so a cancelled dialog has to put it back up.
    EXPECT_FALSE(options->Btn_CargarImagenOvelay->isChecked());
    Set(ClipLine::Image1Top, "17");
    dialogs.answers << ScriptedDialogs::File(file);
    options->Btn_CargarImagenOvelay->click();
    EXPECT_EQ(Line(ClipLine::Image1Kind), "4");
    EXPECT_EQ(Line(ClipLine::Image1File), file);
    EXPECT_EQ(Line(ClipLine::Image1Width), "30");
    EXPECT_EQ(Line(ClipLine::Image1Height), "20");
    EXPECT_EQ(Line(ClipLine::Image1Top), "17");
    // Right aligned with the width of the new picture: 320 - 30 - 5 = 285.
    EXPECT_EQ(Line(ClipLine::Image1Left), QString::number(320 - 30 - 5));
    EXPECT_TRUE(Player()->ImageOverlayEnabled(11));

    // No crest: the user is told and nothing changes.
    Form_Datos->HG_Equipos.SetCell(TableStore::TeamCrest, 1, QString());
    // Both the team's own crest and the default one are taken away; with either left, the button
    // could still find a picture.
    Form_Datos->ImageEscudo_X_Defecto->setPixmap(QPixmap());
    const QStringList withFile = options->ExportClip_TXT;
    options->Btn_Cargar_ImageEscudo->click();
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].text, LangText[8636]);
    EXPECT_EQ(messages.asked[0].title, LangText[1004]);
    // The picture from the file stays in place, its kind and window included.
    EXPECT_EQ(options->ExportClip_TXT, withFile);
    EXPECT_FALSE(options->Btn_Cargar_ImageEscudo->isChecked());
}

TEST_F(OverlayTabs, ImageSizeAlignmentAndTransparency)
{
    options->BtnMenuMouseEnter(3);
    // The mark's button also removes a mark that is there, so image 1 is emptied first for the
    // click to add one.
    Set(ClipLine::Image1Kind, "-1");
    options->Btn_Cargar_ImageTickSI->click();
    ASSERT_EQ(Line(ClipLine::Image1Kind), "2");
    // Alignment of a 200-pixel image on a 320-pixel video.
    Set(ClipLine::Image1Width, "200");
    Set(ClipLine::Image1Height, "100");
    options->Btn_Imge_Center->click();
    EXPECT_EQ(Line(ClipLine::Image1Alignment), "2");
    // Centred: (320 - 200) / 2 = 60. To the right, below, it is 320 - 200 - 5 = 115.
    EXPECT_EQ(Line(ClipLine::Image1Left), "60");
    options->Btn_Imge_Rigth->click();
    EXPECT_EQ(Line(ClipLine::Image1Left), "115");
    EXPECT_EQ(Player()->ImageOverlay(11).Left, 115);
    EXPECT_EQ(Player()->ImageOverlay(11).Width, 200);

    // The knob: the square of its travel; back to its rest on release.
    Set(ClipLine::Image1Width, "100");
    Set(ClipLine::Image1Height, "50");
    QLabel *knob = options->PosZoomImage;
    const int rest = knob->x();
    Press(knob, Qt::LeftButton, QPoint(4, 4));   // press and release: back to rest
    EXPECT_EQ(knob->x(), rest);
    {
        // A press without its release, unlike Press(), so that the drag stays open over both moves
        // below. The knob is held at its point 4,4.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), knob->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(knob, &press);
    }
    Move(knob, QPoint(14, 4), Qt::LeftButton);
    EXPECT_EQ(knob->x(), rest + 10);
    // Held at 4 and moved to 14, the knob has gone 10 to the right: 10 squared is 100, added to
    // the width of 100. The height follows in proportion, from 50 to 100.
    EXPECT_EQ(Line(ClipLine::Image1Width), "200");
    EXPECT_EQ(Line(ClipLine::Image1Height), "100");
    // The point is local to the knob, which now stands at rest + 10: from 4 to -16 is 20 to the
    // left, ending at rest - 10.
    Move(knob, QPoint(-16, 4), Qt::LeftButton);   // 10 left of the rest
    EXPECT_EQ(knob->x(), rest - 10);
    // The change is reckoned from the width at the press: 100 - 100 would leave 0, so the lower
    // bound holds, 320 / 15 + 2 = 23 in whole numbers. Reckoned from the 200 of the first move it
    // would be 100.
    EXPECT_EQ(Line(ClipLine::Image1Width), QString::number(320 / 15 + 2));
    {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), knob->mapToGlobal(QPointF(4, 4)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(knob, &release);
    }
    EXPECT_EQ(knob->x(), rest);

    // Zoom buttons: 2 pixels a press in proportion; the minus stops at the bound.
    Set(ClipLine::Image1Width, "40");
    Set(ClipLine::Image1Height, "20");
    Press(options->Btn_ZoomMas, Qt::LeftButton);
    EXPECT_EQ(Line(ClipLine::Image1Width), "42");
    EXPECT_EQ(Line(ClipLine::Image1Height), "21");
    // Twenty steps of 2 would bring 42 down to 2. After nine the width is 24; the next would give
    // 22, below the bound, so it stops at 23 and stays there.
    for (int press = 0; press < 20; ++press)
        Press(options->Btn_ZoomMenos, Qt::LeftButton);
    EXPECT_EQ(Line(ClipLine::Image1Width), QString::number(320 / 15 + 2));
    // The exact height depends on the rounding at each step; what counts is that the picture does
    // not vanish.
    EXPECT_GT(Line(ClipLine::Image1Height).toInt(), 0);

    // Transparency.
    QProgressBar *gauge = options->GaugeNivelTranparenciaImage;
    // The gauge turns the place of the press into a percentage of its width, so the width is fixed
    // first: 4 of 86 is about 4.7, taken as 5.
    gauge->resize(86, gauge->height());
    Press(gauge, Qt::LeftButton, QPoint(4, 2));
    EXPECT_EQ(gauge->value(), 5);
    // 5 percent of 255 is 12.75; the whole 12 taken from 255 leaves 243.
    EXPECT_EQ(Line(ClipLine::Image1Alpha), "243");
    EXPECT_TRUE(Player()->ImageOverlay(11).AlphaBlend);
    EXPECT_EQ(gauge->toolTip(), LangText[8640].arg(5));
    // The left end means no transparency: full alpha, no blending, and a tip of its own in place
    // of the one with a percentage.
    Press(gauge, Qt::LeftButton, QPoint(0, 2));
    EXPECT_EQ(gauge->toolTip(), LangText[8641]);
    EXPECT_EQ(Line(ClipLine::Image1Alpha), "255");
    EXPECT_FALSE(Player()->ImageOverlay(11).AlphaBlend);
}
