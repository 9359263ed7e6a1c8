// The clip editor: its tabs, its zones and keys on a real preview, and its
// Accept, which saves the clip and hands over to the export panel.
#include "TestSupport.h"
#include "LanguageLeftovers.h"
#include "platform/VideoSamples.h"

#include "app/LanguageTable.h"
#include "options/ClipJobRecord.h"
#include "options/ClipOverlays.h"
#include "options/ClipTrimBar.h"
#include "options/UnitOptions.h"
#include "platform/RichTree.h"
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoView.h"
#include "shell/Calend.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QProgressBar>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {
const QString kUser = QStringLiteral("Analista");

struct ClipEditor : ::testing::Test {
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        video = dir->filePath("partido.mkv");
        if (!RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25", "-t", "4", "-c:v", "ffv1", video}))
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
        options = std::make_unique<TForm_Options>(Form2);
        options->StartNewClip(video, 30, 20, 60, "Gol de cabeza", dir->path());
        ASSERT_EQ(options->OptionsMode(), 10);
        ASSERT_EQ(options->ExportClip_TXT.value(ClipLine::InFrame), "20");
    }
    void TearDown() override
    {
        options.reset();
        Program().CurrentUserName.clear();
    }
    TVideoEngine *Preview() const { return options->VG_ConfigMarcaAgua; }
    qint64 Position() const { return Preview()->PlayerFramePosition(); }
    bool Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        return options->ApplicationEvents1ShortCut(&press);
    }
    // A cover of 10 frames and a frozen initial frame of 5 before line 4 (20).
    void WithZones()
    {
        QStringList &r = options->ExportClip_TXT;
        r[ClipLine::CoverStyle] = "1";
        r[ClipLine::CoverLength] = "10";
        r[ClipLine::InitialFrameOn] = "1";
        r[ClipLine::InitialFrameLength] = "5";
        options->OpenClipInEditor();
    }

    qint64 Line(int line) const { return ClipRecordInt(options->ExportClip_TXT, line, -1); }
    // A mouse event straight to a widget of the window.
    static void Mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, mods);
        QApplication::sendEvent(w, &e);
    }
    // A trim handle taken 3 pixels into it and dragged `dx` pixels.
    static void DragHandle(QLabel *handle, int dx)
    {
        const QPoint grab(3, 5);
        Mouse(handle, QEvent::MouseButtonPress, grab);
        Mouse(handle, QEvent::MouseMove, grab + QPoint(dx, 0));
        Mouse(handle, QEvent::MouseButtonRelease, grab + QPoint(dx, 0));
    }
    // The clip back to line 4 = 20 and line 5 = 60 with the preview at `at`.
    void ResetClip(qint64 at)
    {
        options->ExportClip_TXT[ClipLine::InFrame] = "20";
        options->ExportClip_TXT[ClipLine::OutFrame] = "60";
        options->OpenClipInEditor();
        Preview()->SetPlayerFramePosition(at);
    }

    static inline QTemporaryDir *dir = nullptr;
    static inline QString video;
    TempProgramFolder home;
    Started started;
    std::unique_ptr<TForm_Options> options;
};
} // namespace

TEST_F(ClipEditor, TabsPinOpenAndSetTheImageSelector)
{
    struct Tab {
        QPushButton *button;
        QFrame *panel;
    };
    const Tab tabs[] = {
        {options->BtnMenu_Portada, options->Panel_Op_Portada},
        {options->BtnMenu_FrameINI, options->Panel_Op_FrameIni},
        {options->BtnMenu_Image1, options->Panel_Op_ImageOverlay},
        {options->BtnMenu_Image2, options->Panel_Op_ImageOverlay},
        {options->BtnMenu_Texto, options->Panel_Op_TextOverlay},
        {options->BtnMenu_Persistencia, options->Panel_Op_Persistencia},
    };
    EXPECT_TRUE(options->BtnMenu_Sonido->isHidden());
    // With nothing pinned, hovering a tab opens its sub-panel alone.
    for (const Tab &t : tabs) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(t.button, &enter);
        EXPECT_FALSE(t.panel->isHidden()) << t.button->objectName().toStdString();
        int open = 0;
        for (const Tab &other : tabs)
            open += other.panel != t.panel && !other.panel->isHidden();
        EXPECT_EQ(open, 0) << t.button->objectName().toStdString();
    }
    // The image tabs address their slot, caption and colour.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(options->BtnMenu_Image2, &enter);
    EXPECT_EQ(options->Btn_SelectorImagen->property("Tag").toInt(), 12);
    EXPECT_EQ(options->Btn_SelectorImagen->text(), "2");
    QApplication::sendEvent(options->BtnMenu_Image1, &enter);
    EXPECT_EQ(options->Btn_SelectorImagen->property("Tag").toInt(), 11);
    EXPECT_EQ(options->Btn_SelectorImagen->text(), "1");

    // A press pins; hovering another tab then opens nothing; a second press unpins.
    QTest::mouseClick(options->BtnMenu_Texto, Qt::LeftButton);
    EXPECT_EQ(options->OverlayTab, 5);
    EXPECT_FALSE(options->Panel_Op_TextOverlay->isHidden());
    QApplication::sendEvent(options->BtnMenu_FrameINI, &enter);
    EXPECT_TRUE(options->Panel_Op_FrameIni->isHidden());
    EXPECT_FALSE(options->Panel_Op_TextOverlay->isHidden());
    QTest::mouseClick(options->BtnMenu_Texto, Qt::LeftButton);
    EXPECT_EQ(options->OverlayTab, -1);
}

TEST_F(ClipEditor, ZonesJumpButtonsAndHome)
{
    WithZones();
    EXPECT_EQ(options->ClipInFrame, 5);
    // p, Btn_MoveToPortada shown, Btn_MoveToFrameINI shown.
    struct Row {
        qint64 p;
        bool cover, initial;
    };
    const Row rows[] = {{20, false, false}, {40, true, true}, {17, true, false}, {10, false, true}};
    for (const Row &r : rows) {
        Preview()->SetPlayerFramePosition(r.p);
        options->UpdateCoverJumpButtons();
        EXPECT_EQ(!options->Btn_MoveToPortada->isHidden(), r.cover) << r.p;
        EXPECT_EQ(!options->Btn_MoveToFrameINI->isHidden(), r.initial) << r.p;
    }
    // Outside every zone nothing changes.
    Preview()->SetPlayerFramePosition(2);
    options->UpdateCoverJumpButtons();
    EXPECT_EQ(!options->Btn_MoveToFrameINI->isHidden(), true);

    // Home steps back one zone at a time: frozen frame, last cover frame, clip start.
    Preview()->SetPlayerFramePosition(40);
    for (qint64 expected : {19, 14, 5}) {
        Key(Qt::Key_Home);
        EXPECT_EQ(Position(), expected);
    }
    Key(Qt::Key_End);
    EXPECT_EQ(Position(), 60);

    // Without cover or frozen frame, Home lands on line 4.
    options->ExportClip_TXT[ClipLine::CoverStyle] = "-1";
    options->ExportClip_TXT[ClipLine::InitialFrameOn] = "0";
    options->OpenClipInEditor();
    EXPECT_EQ(options->ClipInFrame, 20);
    Preview()->SetPlayerFramePosition(40);
    Key(Qt::Key_Home);
    EXPECT_EQ(Position(), 20);
}

TEST_F(ClipEditor, PlayingStopsAtTheOutFrameAndKeysKeepInsideTheClip)
{
    options->show();
    options->ExportClip_TXT[ClipLine::OutFrame] = "30";
    options->ClipOutFrame = 30;
    Preview()->SetPlayerFramePosition(24);
    options->VG_ConfigMarcaAguaClick();
    ASSERT_EQ(Preview()->PlayerState(), ps_Playing);
    ASSERT_EVENTUALLY(Preview()->PlayerState() == ps_Paused, 30000);
    EXPECT_EQ(Position(), 30);
    // A click now starts again from the clip's first frame.
    options->VG_ConfigMarcaAguaClick();
    EXPECT_EQ(Preview()->PlayerState(), ps_Playing);
    EXPECT_LE(Position(), 21);
    Preview()->PausePlayer();

    // Paused, the arrows never leave line 4 .. line 5.
    Preview()->SetPlayerFramePosition(20);
    Key(Qt::Key_Left);
    EXPECT_EQ(Position(), 20);
    Key(Qt::Key_Right);
    EXPECT_EQ(Position(), 21);
    Preview()->SetPlayerFramePosition(30);
    Key(Qt::Key_Right);
    EXPECT_EQ(Position(), 30);

    // Keys typed into the texts never move the video.
    options->Edit_TextoOverlay->setFocus();
    if (QApplication::focusWidget() == options->Edit_TextoOverlay) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        EXPECT_FALSE(options->ApplicationEvents1ShortCut(&press));
        EXPECT_EQ(Position(), 30);
    }
}

TEST_F(ClipEditor, EscapeLeavesFullScreenThenClosesWithoutSaving)
{
    QSignalSpy closed(options.get(), &QDialog::finished);
    options->BtnMaxFormVideoClick();
    ASSERT_TRUE(Preview()->DisplayFullScreen());
    EXPECT_TRUE(Key(Qt::Key_Escape));
    EXPECT_FALSE(Preview()->DisplayFullScreen());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(Key(Qt::Key_Escape));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(QDir(options->TmpRecFolder).entryList(QDir::Files).isEmpty());
}

TEST_F(ClipEditor, LoadingShowsTheRecordInEveryTab)
{
    QStringList &r = options->ExportClip_TXT;
    const auto set = [&r](int line, const QString &value) { r[line] = value; };
    set(ClipLine::CoverStyle, "3");
    set(ClipLine::CoverColor, "$00FF0000");   // blue
    set(61, "Título");
    set(62, "segunda");
    set(65, "clYellow");
    set(68, "clRed");
    set(69, "Sub");
    set(74, "-1");
    set(ClipLine::CoverLength, "50");
    set(ClipLine::InitialFrameOn, "1");
    set(ClipLine::InitialFrameLength, "25");
    set(ClipLine::Text, "Gol");
    set(ClipLine::TextAlignment, "3");
    set(ClipLine::TextColor, "clYellow");
    set(ClipLine::TextBackground, "clRed");
    set(ClipLine::TextOpaque, "1");
    set(ClipLine::Image1Kind, "2");
    set(ClipLine::Image1Alignment, "3");
    set(ClipLine::Image1Alpha, "128");
    set(ClipLine::Image2Kind, "-1");
    options->OpenClipInEditor();

    // Cover: the uniform style pressed with its arrows, both texts, the
    // title in its two-line layout, one swatch coloured and one reset.
    EXPECT_TRUE(options->Btn_FondoUniforme->isChecked());
    EXPECT_FALSE(options->Btn_PortadaPredet->isChecked());
    EXPECT_TRUE(options->Btn_FondoMas->isEnabled());
    EXPECT_EQ(options->Edit_TextoPortada->toPlainText(), "Título\nsegunda");
    EXPECT_EQ(options->Edit_TextoPortada->y(), 2);
    EXPECT_EQ(options->Edit_TextoPortadaSub->toPlainText(), "Sub");
    EXPECT_TRUE(options->Edit_TextoPortada->isEnabled());
    EXPECT_TRUE(options->Btn_FondoLetraPortada1->styleSheet().contains("#ff0000"));
    EXPECT_TRUE(options->Btn_FondoLetraPortada2->styleSheet().contains("#aeaeae"));
    EXPECT_DOUBLE_EQ(options->FlatSpinEdit_SegPortada->value(), 2.0);
    EXPECT_DOUBLE_EQ(options->FlatSpinEdit_SegFrameIni->value(), 1.0);
    // Text: alignment, the preview's colours and the box's swatch.
    EXPECT_EQ(options->Edit_TextoOverlay->toPlainText(), "Gol");
    EXPECT_TRUE(options->Btn_Font_Rigth->isChecked());
    EXPECT_FALSE(options->Btn_Font_Center->isChecked());
    EXPECT_EQ(Preview()->Player()->TextOverlay().FontColor, QColor(Qt::yellow));
    EXPECT_EQ(Preview()->Player()->TextOverlay().BkColor, QColor(Qt::red));
    EXPECT_EQ(options->Btn_FondoLetraOverlay->property("Tag").toInt(), 1);
    // Image [1]: the positive mark on the right, alpha 128 = 50 % transparent.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(options->BtnMenu_Image1, &enter);
    EXPECT_TRUE(options->Btn_Cargar_ImageTickSI->isChecked());
    EXPECT_FALSE(options->Btn_Cargar_ImageEscudo->isChecked());
    EXPECT_EQ(options->Btn_Cargar_ImageEscudo->property("Tag").toInt(), 2);
    EXPECT_TRUE(options->Btn_Imge_Rigth->isChecked());
    EXPECT_EQ(options->GaugeNivelTranparenciaImage->value(), 50);
    // Image [2] has none: no source pressed, the selector grey.
    QApplication::sendEvent(options->BtnMenu_Image2, &enter);
    for (QToolButton *b : {options->Btn_Cargar_ImageEscudo, options->Btn_Cargar_ImageTickSI,
                           options->Btn_Cargar_ImageTickNO, options->Btn_CargarImagenOvelay})
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
    EXPECT_TRUE(options->Btn_SelectorImagen->styleSheet().contains("#aeaeae"));

    // The other styles, and no cover at all.
    struct Style {
        const char *line;
        QToolButton *pressed;
        bool arrows, texts;
    };
    const Style styles[] = {{"10", options->Btn_PortadaPredet, false, true},
                            {"20", options->Btn_PortadaImage, false, true},
                            {"-1", nullptr, false, false}};
    for (const Style &c : styles) {
        set(ClipLine::CoverStyle, c.line);
        set(ClipLine::InitialFrameOn, "-1");
        options->LoadClipRecordIntoEditor();
        for (QToolButton *b : {options->Btn_FondoUniforme, options->Btn_PortadaPredet, options->Btn_PortadaImage})
            EXPECT_EQ(b->isChecked(), b == c.pressed) << c.line << " " << b->objectName().toStdString();
        EXPECT_EQ(options->Btn_FondoMenos->isEnabled(), c.arrows) << c.line;
        EXPECT_EQ(options->Edit_TextoPortadaSub->isEnabled(), c.texts) << c.line;
        EXPECT_EQ(options->FlatSpinEdit_SegFrameIni->value(), 0.0) << c.line;
    }
    EXPECT_TRUE(options->Btn_FondoLetraPortada1->styleSheet().contains("#aeaeae"));
}

TEST_F(ClipEditor, PersistenceBarsAreBroughtInsideTheClip)
{
    options->show();
    QStringList &r = options->ExportClip_TXT;
    // Clip 20..60: the text's window lies wholly after it, image 1's starts before it.
    r[ClipLine::TextFrom] = "100";
    r[ClipLine::TextTo] = "200";
    r[ClipLine::Image1Kind] = "2";
    r[ClipLine::Image1From] = "10";
    r[ClipLine::Image1To] = "40";
    r[ClipLine::Image2Kind] = "-1";
    QTest::mouseClick(options->BtnMenu_Persistencia, Qt::LeftButton);
    ASSERT_TRUE(options->Panel_Op_Persistencia->isVisible());
    const QRect track = options->Image_Persistencia->geometry();
    ASSERT_GT(track.width(), 40);

    EXPECT_EQ(r.value(ClipLine::TextFrom), "20");
    EXPECT_EQ(r.value(ClipLine::TextTo), "60");
    EXPECT_EQ(options->Panel_Persistencia_Texto->x(), track.x());
    EXPECT_EQ(options->Panel_Persistencia_Texto->width(), track.width());
    EXPECT_TRUE(options->Check_Text_SiempreVisible->isChecked());

    EXPECT_EQ(r.value(ClipLine::Image1From), "20");
    EXPECT_EQ(r.value(ClipLine::Image1To), "40");
    EXPECT_EQ(options->Panel_Persistencia_Image1->x(), track.x());
    EXPECT_EQ(options->Panel_Persistencia_Image1->width(), 20 * track.width() / 40);
    EXPECT_FALSE(options->Check_Image1_SiempreVisible->isChecked());

    // No image 2: its bar parked left of the track, its box clear.
    EXPECT_EQ(options->Panel_Persistencia_Image2->geometry().left(), track.x() - 15);
    EXPECT_EQ(options->Panel_Persistencia_Image2->width(), 10);
    EXPECT_FALSE(options->Check_Image2_SiempreVisible->isChecked());
}

TEST_F(ClipEditor, DeleteRemovesTheSelectedDrawing)
{
    options->show();
    TextTable &grid = options->HG_TablaXY;
    grid.SetRow(0, {"", "40", "10", "10", "50", "50", "clLime", "clBlue"});
    grid.SetRow(1, {"", "50", "100", "100", "150", "150", "clLime", "clBlue"});
    grid.SetCurrentRow(0);
    VideoPlayer *player = Preview()->Player();
    // Without the select tool nothing goes.
    player->SetImageOverlayEnabled(900, true);
    options->DrawingTool = 40;
    Key(Qt::Key_Delete);
    EXPECT_EQ(grid.Cell(1, 0), "40");
    options->DrawingTool = 1;
    Key(Qt::Key_Delete);
    EXPECT_EQ(grid.Cell(1, 0), "50");
    EXPECT_TRUE(grid.Cell(1, 1).isEmpty());
    EXPECT_FALSE(player->ImageOverlayEnabled(900));
}

TEST_F(ClipEditor, AcceptSavesTheClipAndOpensTheExportPanel)
{
    options->HG_TablaXY.SetRow(0, {"", "40", "10", "10", "50", "50"});
    options->BitBtnAceptarOClick();
    const QString job = options->TmpRecFolder + "Clip_0001.tmp_rec";
    QStringList record;
    ASSERT_TRUE(ReadClipJob(job, &record));
    EXPECT_TRUE(record.value(91).startsWith(";40;10;10;50;50;"));
    EXPECT_EQ(record.value(ClipLine::InFrame), "20");
    EXPECT_EQ(options->OptionsMode(), 11);
    QTreeWidget *tree = options->TV_ExportClips;
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
    QTreeWidgetItem *clip = tree->topLevelItem(0)->child(0);
    EXPECT_EQ(clip->data(0, ItemDataRole).toInt(), 1);

    // Opened again from the panel: saved under the node's own number.
    tree->setCurrentItem(clip);
    options->Btn_EditExportClick();
    ASSERT_EQ(options->OptionsMode(), 10);
    options->ExportClip_TXT[ClipLine::Text] = "Otro texto";
    options->BitBtnAceptarOClick();
    ASSERT_TRUE(ReadClipJob(job, &record));
    EXPECT_EQ(record.value(ClipLine::Text), "Otro texto");
    EXPECT_FALSE(QFileInfo::exists(options->TmpRecFolder + "Clip_0002.tmp_rec"));
}

TEST_F(ClipEditor, AcceptThatCannotSaveKeepsTheEditor)
{
    // No user: nothing saved, the editor stays.
    const QString folder = options->TmpRecFolder;
    Program().CurrentUserName.clear();
    options->BitBtnAceptarOClick();
    EXPECT_EQ(options->OptionsMode(), 10);
    EXPECT_FALSE(QFileInfo::exists(folder + "Clip_0001.tmp_rec"));
    Program().CurrentUserName = kUser;

    // A pending-clip folder that cannot be made: the user is told.
    ScriptedMessages messages;
    ASSERT_TRUE(QDir().mkpath(Program().DataRoot));
    QTemporaryDir blocked(Program().DataRoot + "blocked-XXXXXX");
    QFile file(blocked.filePath("x"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    options->TmpRecFolder = blocked.filePath("x") + "/Tmp_REC/";
    options->BitBtnAceptarOClick();
    EXPECT_EQ(options->OptionsMode(), 10);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].text, LangText[2345] + "\n" + LangText[9990].arg(LangText[9985]))
        << "DBG " << messages.asked[0].text.toStdString();

    // Every number taken.
    options->TmpRecFolder = folder;
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int n = 1; n <= 9999; ++n) {
        QFile taken(folder + QStringLiteral("Clip_%1.tmp_rec").arg(n, 4, 10, QChar('0')));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }
    options->BitBtnAceptarOClick();
    EXPECT_EQ(options->OptionsMode(), 10);
    EXPECT_EQ(messages.asked.size(), 2);
    EXPECT_TRUE(options->ClipRecordFileName.isEmpty());
}

TEST_F(ClipEditor, TrimBarShowsTheClipBetweenItsHandles)
{
    options->show();
    options->OpenClipInEditor();
    const TrimBarScale s = [&] {
        TrimBarScale t;
        t.fps = 25;
        t.pps = options->TrimBarPixelsPerSecond;
        t.first = options->TrimBarFirstFrame;
        t.clipIn = 20;
        t.clipOut = 60;
        return t;
    }();
    const int trimLeft = options->PanelTrackBar_ClipVideoPL->x();
    // 40 frames = 1.6 s: the clip on 60 % of the bar from 20 %.
    EXPECT_EQ(options->TrimBarPixelsPerSecond,
              int(std::nearbyint(options->PanelTrackBar_ClipVideoPL->width() * 60 / 100 / 2.0)));
    EXPECT_NEAR(TrimBarX(s, 20), options->Image_EVC->width() * 20 / 100, 1);
    // Neither cover nor frozen frame: handles on the in and out frames, the strip from the in handle.
    const QRect ini = options->PositionTrackBar_Ini_J->geometry(), fin = options->PositionTrackBar_Fin_J->geometry();
    EXPECT_EQ(ini.right() + 1 - trimLeft, TrimBarX(s, 20));
    EXPECT_EQ(fin.left() - trimLeft, TrimBarX(s, 60));
    EXPECT_EQ(options->Image_Pos_EVC->x(), TrimBarX(s, 20));
    EXPECT_EQ(options->Label_PanelDuracion->text(), LangText[9012] + ": 00:02");
    Preview()->SetPlayerFramePosition(45);
    options->DrawClipEditorPlayPosition(45);
    EXPECT_EQ(options->Label_DuracionEventoAct->text(), "00:01");
    const QImage strip = options->Image_Pos_EVC->pixmap().toImage();
    EXPECT_EQ(strip.pixelColor(TrimBarPixels(s, 25), 1), QColor(Qt::red));
    EXPECT_EQ(strip.pixelColor(TrimBarPixels(s, 10), 1), QColor(255, 128, 0));
}

TEST_F(ClipEditor, FijarButtonsActOnlyInsideTheClip)
{
    options->show();
    // Position; in point and out point after each button.
    struct Row {
        qint64 at;
        qint64 inAfterIni, outAfterFin;
    };
    const Row rows[] = {{10, 20, 60}, {40, 40, 40}, {80, 20, 60}};
    for (const Row &r : rows) {
        ResetClip(r.at);
        options->Btn_IniClip->click();
        EXPECT_EQ(Line(ClipLine::InFrame), r.inAfterIni) << r.at;
        EXPECT_EQ(options->ClipInFrame, r.inAfterIni) << r.at;
        EXPECT_EQ(Line(ClipLine::OutFrame), 60) << r.at;
        ResetClip(r.at);
        options->Btn_FinClip->click();
        EXPECT_EQ(Line(ClipLine::OutFrame), r.outAfterFin) << r.at;
        EXPECT_EQ(options->ClipOutFrame, r.outAfterFin) << r.at;
        EXPECT_EQ(Line(ClipLine::InFrame), 20) << r.at;
    }
    // Their hints show only when they would act.
    ResetClip(10);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(options->Btn_IniClip, &enter);
    EXPECT_TRUE(options->Btn_IniClip->toolTip().isEmpty());
    QApplication::sendEvent(options->Btn_FinClip, &enter);
    EXPECT_TRUE(options->Btn_FinClip->toolTip().isEmpty());
    Preview()->SetPlayerFramePosition(40);
    QApplication::sendEvent(options->Btn_IniClip, &enter);
    EXPECT_EQ(options->Btn_IniClip->toolTip(), LangText[8583]);
}

TEST_F(ClipEditor, DraggingTheInHandleMovesLineFourAndRetakesTheFrozenFrame)
{
    options->show();
    WithZones();   // line 4 = 20, cover 10, frozen frame 5
    ASSERT_GT(options->FlatSpinEdit_SegFrameIni->value(), 0);
    options->HG_TablaXY.SetRow(0, {"", "40", "10", "10", "50", "50", "clLime", "clBlue"});
    ImageOverlaySlot &frozen = Preview()->Player()->ImageOverlay(ClipSlot::InitialFrame);
    frozen.Picture = QImage();
    const int pps = options->TrimBarPixelsPerSecond, dx = 17;
    ASSERT_GT(pps, 25);
    DragHandle(options->PositionTrackBar_Ini_J, dx);
    const qint64 moved = 20 + qint64(std::nearbyint(25.0 * dx / pps));
    EXPECT_EQ(Line(ClipLine::InFrame), moved);
    EXPECT_EQ(options->ClipInFrame, moved - 15);
    EXPECT_EQ(Position(), moved);
    EXPECT_TRUE(options->HG_TablaXY.Cell(1, 0).isEmpty());
    ASSERT_EVENTUALLY(!frozen.Picture.isNull(), 10000);

    // The out handle writes line 5 at the end.
    DragHandle(options->PositionTrackBar_Fin_J, -dx);
    EXPECT_EQ(Line(ClipLine::OutFrame), 60 - qint64(std::nearbyint(25.0 * dx / pps)));
    EXPECT_EQ(options->ClipOutFrame, Line(ClipLine::OutFrame));
}

// After every trim the text still keeps off the frozen frame, and the
// persistence track's marks of the cover's and the frozen frame's ends stand
// where the bars put those frames: the text bar, from the clip proper's first
// frame, starts right at the frozen frame's mark.
TEST_F(ClipEditor, TrimmingEitherEndKeepsTheTextOffTheFrozenFrameAndTheMarksOnTheBars)
{
    options->show();
    WithZones();   // line 4 = 20, out 60, cover 10, frozen frame 5
    QStringList &r = options->ExportClip_TXT;
    ASSERT_FALSE(r.value(ClipLine::Text).isEmpty());
    r[ClipLine::TextFrom] = "20";
    r[ClipLine::TextTo] = "60";
    r[ClipLine::Image1Kind] = "2";
    r[ClipLine::Image1From] = "33";
    r[ClipLine::Image1To] = "41";
    QTest::mouseClick(options->BtnMenu_Persistencia, Qt::LeftButton);
    ASSERT_TRUE(options->Panel_Op_Persistencia->isVisible());
    // About four frames of the scale.
    const int dx = 4 * options->TrimBarPixelsPerSecond / 25;
    ASSERT_GE(dx, 4);
    const auto textAt = [&](qint64 frame) {
        return OverlayVisibilityAt(r, options->CoverFrames, options->InitialFrameFrames, AlwaysVisibleBoxes{}, frame)
            .Text;
    };
    const auto marksOnTheBars = [&](const char *after) {
        const QWidget *track = options->Image_Persistencia;
        const QFrame *text = options->Panel_Persistencia_Texto;
        const qint64 span = options->ClipOutFrame - options->ClipInFrame;
        ASSERT_GT(span, 0) << after;
        // Both marks stand on the last pixel before the frame they end at.
        EXPECT_EQ(options->LineFrameIniPersistencia->x() + 1 + track->x(), text->x()) << after;
        EXPECT_EQ(options->LinePortadaPersistencia->x() + 1, int(options->CoverFrames * track->width() / span))
            << after;
        EXPECT_EQ(text->x() + text->width(), track->x() + track->width()) << after;
    };
    marksOnTheBars("opening the tab");
    struct Trim {
        const char *what;
        std::function<void()> act;
    };
    const Trim trims[] = {
        {"out handle", [&] { DragHandle(options->PositionTrackBar_Fin_J, -dx); }},
        {"in handle", [&] { DragHandle(options->PositionTrackBar_Ini_J, dx); }},
        {"Fijar final",
         [&] {
             Preview()->SetPlayerFramePosition(Line(ClipLine::OutFrame) - 3);
             options->Btn_FinClip->click();
         }},
        {"Fijar inicio",
         [&] {
             Preview()->SetPlayerFramePosition(Line(ClipLine::InFrame) + 2);
             options->Btn_IniClip->click();
         }},
    };
    for (const Trim &t : trims) {
        const qint64 in = Line(ClipLine::InFrame), out = Line(ClipLine::OutFrame);
        t.act();
        ASSERT_TRUE(Line(ClipLine::InFrame) != in || Line(ClipLine::OutFrame) != out) << t.what;
        // The text still runs from the clip proper's first frame to its last,
        // never over the frozen frame; the image keeps its frames.
        EXPECT_EQ(Line(ClipLine::TextFrom), Line(ClipLine::InFrame)) << t.what;
        EXPECT_EQ(Line(ClipLine::TextTo), Line(ClipLine::OutFrame)) << t.what;
        EXPECT_FALSE(textAt(Line(ClipLine::InFrame) - 1)) << t.what;
        EXPECT_TRUE(textAt(Line(ClipLine::InFrame))) << t.what;
        EXPECT_EQ(Line(ClipLine::Image1From), 33) << t.what;
        EXPECT_EQ(Line(ClipLine::Image1To), 41) << t.what;
        marksOnTheBars(t.what);
    }
}

TEST_F(ClipEditor, ScrubbingAndTheScaleNeverMoveThePointsOutsideTheClip)
{
    options->show();
    ResetClip(30);
    const int pps = options->TrimBarPixelsPerSecond;
    const auto px = [pps](qint64 frames) { return int(std::nearbyint(frames * pps / 25.0)); };
    // Scrubbing inside the clip seeks; past its end nothing moves.
    Mouse(options->Image_Pos_EVC, QEvent::MouseButtonPress, QPoint(px(10), 4));
    EXPECT_EQ(Position(), 30);
    Mouse(options->Image_Pos_EVC, QEvent::MouseMove, QPoint(px(25), 4));
    EXPECT_EQ(Position(), 45);
    Mouse(options->Image_Pos_EVC, QEvent::MouseMove, QPoint(px(60), 4));
    EXPECT_EQ(Position(), 45);
    Mouse(options->Image_Pos_EVC, QEvent::MouseButtonRelease, QPoint(px(60), 4));
    EXPECT_FALSE(options->PlayPosDragging);
    // A press on the scale before the clip only moves the preview.
    const qint64 first = options->TrimBarFirstFrame;
    Mouse(options->Image_EVC, QEvent::MouseButtonPress, QPoint(px(12 - first), 20));
    Mouse(options->Image_EVC, QEvent::MouseButtonRelease, QPoint(px(12 - first), 20));
    EXPECT_EQ(Position(), 12);
    EXPECT_EQ(Line(ClipLine::InFrame), 20);
    EXPECT_EQ(Line(ClipLine::OutFrame), 60);
    // A Shift drag pans the scale and keeps the points.
    const QPoint from(px(40 - first), 20);
    Mouse(options->Image_EVC, QEvent::MouseButtonPress, from, Qt::ShiftModifier);
    Mouse(options->Image_EVC, QEvent::MouseMove, from + QPoint(pps, 0), Qt::ShiftModifier);
    Mouse(options->Image_EVC, QEvent::MouseButtonRelease, from + QPoint(pps, 0), Qt::ShiftModifier);
    EXPECT_EQ(options->TrimBarFirstFrame, first - 25);
    EXPECT_EQ(Line(ClipLine::InFrame), 20);
    EXPECT_EQ(Line(ClipLine::OutFrame), 60);
    EXPECT_EQ(Position(), 12);
}

TEST_F(ClipEditor, FrozenFrameLengthSwitchesTheFrameOnAndKeepsIt)
{
    options->show();
    ImageOverlaySlot &frozen = Preview()->Player()->ImageOverlay(ClipSlot::InitialFrame);
    frozen.Picture = QImage();
    ASSERT_LT(Line(ClipLine::InitialFrameOn), 1);
    // 0 -> 0.1 s: the frame is on before its capture completes, so the in frame lands in slot 5.
    options->FlatSpinEdit_SegFrameIni->setValue(0.1);
    EXPECT_EQ(Line(ClipLine::InitialFrameOn), 1);
    EXPECT_EQ(options->InitialFrameFrames, 2);   // 2.5 frames, halves to the even neighbour
    EXPECT_EQ(Line(ClipLine::InitialFrameLength), 2);
    ASSERT_EVENTUALLY(!frozen.Picture.isNull(), 10000);
    // Back to 0: still on, but no frames, so slots 5 and 6 stay off.
    options->FlatSpinEdit_SegFrameIni->setValue(0.0);
    EXPECT_EQ(Line(ClipLine::InitialFrameOn), 1);
    EXPECT_EQ(options->InitialFrameFrames, 0);
    Preview()->SetPlayerFramePosition(19);
    options->UpdateOverlayVisibility(Preview(), 19);
    EXPECT_FALSE(Preview()->Player()->ImageOverlayEnabled(ClipSlot::InitialFrame));
    EXPECT_FALSE(Preview()->Player()->ImageOverlayEnabled(ClipSlot::Drawings));
    // 1.5 s at 25 fps: 37.5 frames become 38; the composed clip starts that much earlier.
    options->FlatSpinEdit_SegFrameIni->setValue(1.5);
    EXPECT_EQ(options->InitialFrameFrames, 38);
    EXPECT_EQ(Line(ClipLine::InitialFrameLength), 38);
    EXPECT_EQ(options->ClipInFrame, 20 - 38);
}

TEST_F(ClipEditor, DrawingToolsMakeAtMostFiveElements)
{
    options->show();
    TextTable &grid = options->HG_TablaXY;
    // No tool without a frozen frame.
    options->Btn_Elipse->click();
    EXPECT_LE(options->DrawingTool, 0);
    EXPECT_FALSE(options->Btn_Elipse->isChecked());

    WithZones();
    ScriptedMessages messages;
    for (int i = 0; i < 5; ++i) {
        options->Btn_Elipse->click();
        ASSERT_EQ(options->DrawingTool, 40);
        options->VG_ConfigMarcaAguaMouseDown_Video(Qt::LeftButton, 10 + 30 * i, 10);
        options->VG_ConfigMarcaAguaMouseUp_Video(30 + 30 * i, 40);
        // One element per tool choice.
        EXPECT_FALSE(options->Btn_Elipse->isChecked());
    }
    EXPECT_EQ(grid.Cell(1, 4), "40");
    EXPECT_EQ(grid.Cell(2, 4), "130");
    EXPECT_EQ(grid.Cell(5, 4), "40");
    const auto before = grid.Save();
    options->Btn_Elipse->click();
    options->VG_ConfigMarcaAguaMouseDown_Video(Qt::LeftButton, 200, 200);
    options->VG_ConfigMarcaAguaMouseUp_Video(220, 220);
    ASSERT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.asked[0].title, LangText[1004]);
    EXPECT_EQ(messages.asked[0].text, LangText[8635]);
    EXPECT_EQ(grid.Save().rows, before.rows);

    // A mask stands alone: choosing the ellipse deletes it.
    options->Btn_BorrarTodosDibujosFIClick();
    grid.SetRow(0, {"", "70", "10", "10", "50", "50", "clLime", "clBlue"});
    options->Btn_Elipse->click();
    EXPECT_TRUE(grid.Cell(1, 0).isEmpty());
}

TEST_F(ClipEditor, TheOutlineShowsOverTheFrozenFrameOnlyWhileArmed)
{
    options->show();
    WithZones();
    QTest::mouseClick(options->BtnMenu_FrameINI, Qt::LeftButton);
    ASSERT_TRUE(options->Panel_Op_FrameIni->isVisible());
    Preview()->SetPlayerFramePosition(19);   // the last frozen frame
    ASSERT_EVENTUALLY_EQ(Preview()->Player()->ShownFrameNumber(), 19, 5000);
    options->UpdateOverlayVisibility(Preview(), 19);
    options->Btn_Corchetes->click();
    options->VG_ConfigMarcaAguaMouseDown_Video(Qt::LeftButton, 40, 40);
    options->VG_ConfigMarcaAguaMouseMove(120, 100);
    ASSERT_TRUE(options->DrawingArmed);
    const QImage armed = Preview()->Player()->ComposedPicture();
    options->DrawingArmed = false;
    Preview()->RefreshPlayerOverlays();
    const QImage plain = Preview()->Player()->ComposedPicture();
    ASSERT_EQ(armed.size(), plain.size());
    // The only changed pixels are white ones on the rectangle's outline.
    int changed = 0;
    const QRect box(QPoint(40, 40), QPoint(120, 100));
    for (int y = 0; y < armed.height(); ++y)
        for (int x = 0; x < armed.width(); ++x) {
            if (armed.pixel(x, y) == plain.pixel(x, y))
                continue;
            ++changed;
            const bool onOutline = (x == box.left() || x == box.right() || y == box.top() || y == box.bottom())
                                   && box.contains(x, y);
            EXPECT_TRUE(onOutline) << x << "," << y;
            EXPECT_EQ(armed.pixelColor(x, y), QColor(Qt::white));
        }
    EXPECT_GT(changed, 40);
    // The release commits the element and draws nothing more.
    options->VG_ConfigMarcaAguaMouseUp_Video(120, 100);
    EXPECT_EQ(options->HG_TablaXY.Cell(1, 0), "50");
    EXPECT_EQ(options->HG_TablaXY.Cell(4, 0), "120");
}

TEST_F(ClipEditor, DrawingWithTheMouseShowsTheElementOnTheFrozenFrame)
{
    options->show();
    WithZones();
    QTest::mouseClick(options->BtnMenu_FrameINI, Qt::LeftButton);
    // On line 4 itself (20) drawing is allowed, but only the frozen frames
    // before it show the drawings: the preview goes to the last of them.
    Preview()->SetPlayerFramePosition(20);
    ASSERT_EVENTUALLY_EQ(Preview()->Player()->ShownFrameNumber(), 20, 5000);
    // The release that ends an element is also the view's click: it must not play.
    QWidget *view = Preview()->View();
    options->Btn_Elipse->click();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseMove(view, QPoint(90, 80));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(90, 80));
    EXPECT_EQ(options->HG_TablaXY.Cell(1, 0), "40");
    EXPECT_NE(Preview()->PlayerState(), ps_Playing);
    EXPECT_EQ(Position(), 19);
    EXPECT_TRUE(Preview()->Player()->ImageOverlayEnabled(ClipSlot::Drawings));
    // A second element drawn there stays there.
    options->Btn_Corchetes->click();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 40));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(150, 80));
    EXPECT_EQ(options->HG_TablaXY.Cell(1, 1), "50");
    EXPECT_EQ(Position(), 19);
    EXPECT_NE(Preview()->PlayerState(), ps_Playing);
    // A plain click afterwards plays as before.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(60, 60));
    EXPECT_EQ(Preview()->PlayerState(), ps_Playing);
    Preview()->PausePlayer();
}

TEST_F(ClipEditor, TheCaptionShowsTheSoundOfTheRecord)
{
    options->show();
    const struct {
        const char *audio, *volume;
        bool muted;
        int knob;
    } cases[] = {{"0", "65535", true, -1}, {"1", "32767", false, 24}, {"1", "0", true, -1}};
    for (const auto &c : cases) {
        options->ExportClip_TXT[ClipLine::Audio] = c.audio;
        options->ExportClip_TXT[ClipLine::Volume] = c.volume;
        options->OpenClipInEditor();
        SCOPED_TRACE(std::string(c.audio) + " " + c.volume);
        // The mute button always shows its glyph; the knob and its line only with sound.
        EXPECT_TRUE(options->Btn_Audio_Mute->isVisible());
        EXPECT_FALSE(options->Btn_Audio_Mute->icon().isNull());
        EXPECT_EQ(options->Btn_Audio_Mute->isChecked(), c.muted);
        EXPECT_EQ(options->PosVol_Video->isVisible(), !c.muted);
        EXPECT_EQ(options->LineVol_Video->isVisible(), !c.muted);
        EXPECT_EQ(Preview()->MuteAudioRendering(), c.muted);
        if (!c.muted)
            EXPECT_EQ(options->PosVol_Video->value(), c.knob);
    }

    // With sound the knob follows the pointer: leaving the mute button or
    // moving over the picture hides it, the caption bar shows it again.
    options->ExportClip_TXT[ClipLine::Volume] = "65535";
    options->OpenClipInEditor();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(options->Btn_Audio_Mute, &leave);
    EXPECT_FALSE(options->PosVol_Video->isVisible());
    Mouse(options->Panel_VideoAsociado2, QEvent::MouseMove, QPoint(200, 5));
    EXPECT_TRUE(options->PosVol_Video->isVisible());
    EXPECT_TRUE(options->LineVol_Video->isVisible());
    EXPECT_EQ(options->PosVol_Video->value(), 50);
    Mouse(Preview()->View(), QEvent::MouseMove, QPoint(50, 50));
    EXPECT_FALSE(options->PosVol_Video->isVisible());
    EXPECT_FALSE(options->LineVol_Video->isVisible());
    // Muted, the caption bar leaves them hidden.
    options->Btn_Audio_Mute->click();
    Mouse(options->Panel_VideoAsociado2, QEvent::MouseMove, QPoint(200, 5));
    EXPECT_FALSE(options->PosVol_Video->isVisible());
}

TEST_F(ClipEditor, PersistenceBarsWriteTheirWindows)
{
    options->show();
    QStringList &r = options->ExportClip_TXT;
    r[ClipLine::Image1Kind] = "2";
    r[ClipLine::Image2Kind] = "3";
    r[ClipLine::Image2Kind + 9] = "/tmp/mark.png";   // line 55
    options->OpenClipInEditor();
    QTest::mouseClick(options->BtnMenu_Persistencia, Qt::LeftButton);
    ASSERT_TRUE(options->Panel_Op_Persistencia->isVisible());
    const QRect track = options->Image_Persistencia->geometry();
    QFrame *text = options->Panel_Persistencia_Texto;
    ASSERT_EQ(text->geometry().left(), track.left());
    const bool image1Box = options->Check_Image1_SiempreVisible->isChecked();

    // The text bar's right edge dragged onto its left edge: no text window.
    Mouse(text, QEvent::MouseButtonPress, QPoint(text->width() - 1, 1));
    Mouse(text, QEvent::MouseMove, QPoint(3, 1));
    Mouse(text, QEvent::MouseButtonRelease, QPoint(3, 1));
    EXPECT_EQ(r[ClipLine::TextFrom], "0");
    EXPECT_EQ(r[ClipLine::TextTo], "0");
    EXPECT_LT(text->x(), track.left());

    // Image 2 narrowed to one pixel goes; image 1 keeps its box.
    QFrame *image2 = options->Panel_Persistencia_Image2;
    Mouse(image2, QEvent::MouseButtonPress, QPoint(image2->width() - 1, 1));
    Mouse(image2, QEvent::MouseMove, QPoint(3, 1));
    Mouse(image2, QEvent::MouseButtonRelease, QPoint(3, 1));
    EXPECT_EQ(r[ClipLine::Image2Kind], "-1");
    EXPECT_TRUE(r[ClipLine::Image2Kind + 9].isEmpty());
    EXPECT_EQ(options->Check_Image1_SiempreVisible->isChecked(), image1Box);

    // Within 2 pixels of both ends the bar snaps to the track and ticks its box.
    QFrame *image1 = options->Panel_Persistencia_Image1;
    image1->setGeometry(track.left() + 1, image1->y(), track.width() - 2, image1->height());
    options->CommitPersistenceBars();
    EXPECT_EQ(image1->x(), track.left());
    EXPECT_EQ(image1->width(), track.width());
    EXPECT_TRUE(options->Check_Image1_SiempreVisible->isChecked());
    EXPECT_EQ(Line(ClipLine::Image1From), options->ClipInFrame);
    EXPECT_EQ(Line(ClipLine::Image1To), options->ClipOutFrame);
    // Narrowed again it is unticked and its window follows the bar.
    image1->setGeometry(track.left() + track.width() / 2, image1->y(), track.width() / 4, image1->height());
    options->CommitPersistenceBars();
    EXPECT_FALSE(options->Check_Image1_SiempreVisible->isChecked());
    EXPECT_EQ(Line(ClipLine::Image1From), 20 + qint64(track.width() / 2) * 40 / track.width());
}

TEST_F(ClipEditor, SoundControlsWriteTheRecordAndTheExportPanelSavesThem)
{
    options->PosVol_Video->setValue(25);
    EXPECT_EQ(Preview()->AudioVolume(), 32767);
    EXPECT_EQ(Line(ClipLine::Volume), 32767);
    EXPECT_EQ(options->PosVol_Video->toolTip(), LangText[8662].arg(49));
    EXPECT_EQ(Line(ClipLine::Audio), 1);
    options->Btn_Audio_Mute->click();
    EXPECT_EQ(Line(ClipLine::Audio), 0);
    EXPECT_TRUE(Preview()->MuteAudioRendering());
    options->PosVol_Video->setValue(0);
    EXPECT_TRUE(options->Btn_Audio_Mute->isChecked());

    // In the export panel, with the saved clip selected, both save the job at once.
    options->BitBtnAceptarOClick();
    ASSERT_EQ(options->OptionsMode(), 11);
    QTreeWidgetItem *clip = options->TV_ExportClips->topLevelItem(0)->child(0);
    options->TV_ExportClips->setCurrentItem(clip);
    const QString job = options->TmpRecFolder + "Clip_0001.tmp_rec";
    QStringList record;
    options->PosVol_Video->setValue(10);
    emit options->PosVol_Video->sliderReleased();
    ASSERT_TRUE(ReadClipJob(job, &record));
    EXPECT_EQ(record.value(ClipLine::Volume), QString::number(10 * 65535 / 50));
    EXPECT_EQ(record.value(ClipLine::Audio), "1");
    options->Btn_Audio_Mute->click();
    ASSERT_TRUE(ReadClipJob(job, &record));
    EXPECT_EQ(record.value(ClipLine::Audio), "0");
}

// Made while English or Portuguese is chosen, the editor's tabs, tools, trim
// bar and hints read no Spanish text of the tables, hidden tab pages included.
TEST_F(ClipEditor, TabsToolsAndHintsSpeakTheChosenLanguage)
{
    for (int language : {kEnglish, kPortuguese}) {
        SCOPED_TRACE(language);
        Form2->LoadLanguage(language);
        const std::map<QString, int> spanishOnly = SpanishOnlyTexts(language);
        auto editor = std::make_unique<TForm_Options>(Form2);
        editor->StartNewClip(video, 30, 20, 60, "Gol de cabeza", dir->path());
        ASSERT_EQ(editor->OptionsMode(), 10);
        // The whole editor panel, hidden pages too; elsewhere what shows.
        const QStringList texts = ControlTexts(editor.get(), [&editor](QWidget *w) {
            return (w->isVisibleTo(editor.get()) || editor->Panel_Edit_Ovelay->isAncestorOf(w))
                   && !InVideoOpenProgress(w);
        });
        EXPECT_EQ(Leftovers(texts, spanishOnly), QStringList());
    }
    Form2->LoadLanguage(kSpanish);
}
