// The frames of the clip roles of the options window: the clip editor's panel
// (mode 10) and the clip export panel (mode 11), with the preview, its play
// bar, the pending-clip tree and the clip info panel, and their geometry.
// What the frames hold is built and handled by the editor's files
// (UnitOptionsClipEditor.cpp and its tabs) and the export panel's
// (UnitOptionsExportPanel.cpp, UnitOptionsExportTree.cpp).
#include "options/UnitOptions.h"
#include "app/LanguageTable.h"
#include "options/UnitOptionsParts.h"
#include "options/ClipExportRun.h"
#include "options/ClipFormatCopy.h"

#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoView.h"
#include "shell/MainWindowParts.h"
#include "widgets/TextFilters.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>
#include <QFrame>
#include <QLabel>

using namespace OptionsParts;

namespace {
const QColor kButtonFace(0xF0, 0xF0, 0xF0);
constexpr int kClipTabWidth = 110, kClipTabHeight = 30;
constexpr int kCoverPanelHeight = 80;
constexpr int kPlayBarHeight = 60;
constexpr int kGaugeHeight = 10;
} // namespace

void TForm_Options::BuildClipPanels()
{
    Panel_Edit_Ovelay = MakeFlatPanel(this, "Panel_Edit_Ovelay", kButtonFace);
    Panel_Edit_Ovelay->hide();
    SetTag(Panel_Edit_Ovelay, 0);

    BtnMenu_Portada = MakeNamed<QPushButton>(Panel_Edit_Ovelay, "BtnMenu_Portada");
    BtnMenu_Portada->setGeometry(10, 10, kClipTabWidth, kClipTabHeight);
    BtnMenu_Portada->setText(QStringLiteral(" Portada"));
    BtnMenu_Portada->setToolTip(LangText[8627]);
    BtnMenu_Portada->setAutoDefault(false);
    SetTag(BtnMenu_Portada, 1);
    Panel_Op_Portada = MakeFlatPanel(Panel_Edit_Ovelay, "Panel_Op_Portada", kButtonFace);
    Panel_Op_Portada->setGeometry(10, 10 + kClipTabHeight, 400, kCoverPanelHeight);
    Panel_Op_Portada->hide();
    Edit_TextoPortada = MakeNamed<QPlainTextEdit>(Panel_Op_Portada, "Edit_TextoPortada");
    Edit_TextoPortadaSub = MakeNamed<QPlainTextEdit>(Panel_Op_Portada, "Edit_TextoPortadaSub");
    Edit_TextoPortada->setGeometry(10, 10, 300, 24);
    Edit_TextoPortadaSub->setGeometry(10, 40, 300, 24);
    // The title's two lines are two lines of the clip's job; the subtitle
    // is one line of it, and takes one line.
    FilterTyping(Edit_TextoPortada, MostLines(2));
    FilterTyping(Edit_TextoPortadaSub, OneLine());
    // The cover's length in seconds; disabled until a cover is chosen.
    FlatSpinEdit_SegPortada = MakeNamed<QDoubleSpinBox>(Panel_Op_Portada, "FlatSpinEdit_SegPortada");
    FlatSpinEdit_SegPortada->setDecimals(1);
    FlatSpinEdit_SegPortada->setSingleStep(0.1);
    FlatSpinEdit_SegPortada->setRange(0, 20);
    FlatSpinEdit_SegPortada->setToolTip(LangText[8642]);
    FlatSpinEdit_SegPortada->setGeometry(320, 10, 60, 24);
    FlatSpinEdit_SegPortada->setEnabled(false);
    Label5 = MakeNamed<QLabel>(Panel_Op_Portada, "Label5");
    Label5->setText(LangText[8667]);
    Label5->setGeometry(320, 40, 60, 24);

    // The preview: the player and, under it, the position gauge of the export panel.
    Panel_VideoConfigMarcaAgua = MakeFlatPanel(Panel_Edit_Ovelay, "Panel_VideoConfigMarcaAgua", Qt::black, Qt::black);
    VG_ConfigMarcaAgua = MakeNamed<TVideoEngine>(Panel_VideoConfigMarcaAgua, "VG_ConfigMarcaAgua");
    VG_ConfigMarcaAgua->move(1, 1);
    // The frozen initial frame is captured bare, without the overlays shown.
    VG_ConfigMarcaAgua->Player()->SetFrameCaptureWithoutOverlay(true);
    connect(VG_ConfigMarcaAgua->Player(), &VideoPlayer::OnFrameCaptureCompleted, this,
            [this](const QImage &bitmap, int, int, qint64, double, int destType, const QString &, bool success, int) {
                VG_ConfigMarcaAguaFrameCaptureCompleted(bitmap, destType, success);
            });
    Gauge_ClipVideo_Posicion = MakeNamed<QProgressBar>(Panel_VideoConfigMarcaAgua, "Gauge_ClipVideo_Posicion");
    Gauge_ClipVideo_Posicion->setRange(0, 100);
    Gauge_ClipVideo_Posicion->setTextVisible(false);
    Gauge_ClipVideo_Posicion->hide();

    PanelBotonesPlay_VideoPL = MakeFlatPanel(Panel_Edit_Ovelay, "PanelBotonesPlay_VideoPL", kButtonFace);
    PanelBotonesPlay_VideoPL->resize(400, kPlayBarHeight);
    PanelTrackBar_ClipVideoPL = MakeNamed<QFrame>(PanelBotonesPlay_VideoPL, "PanelTrackBar_ClipVideoPL");
    PanelTrackBar_ClipVideoPL->setGeometry(40, kPlayBarHeight - 4 - 30, 320, 30);
    Image_EVC = MakeNamed<QLabel>(PanelTrackBar_ClipVideoPL, "Image_EVC");
    Image_EVC->setGeometry(0, 0, 320, 30);
    Image_Pos_EVC = MakeNamed<QLabel>(PanelTrackBar_ClipVideoPL, "Image_Pos_EVC");
    Image_Pos_EVC->setGeometry(0, 22, 320, 8);
    Image_Persistencia = MakeNamed<QLabel>(Panel_Edit_Ovelay, "Image_Persistencia");
    Image_Persistencia->resize(320, 20);
    Image_Persistencia->hide();
    Btn_SelectorImagen = MakeNamed<QToolButton>(Panel_Edit_Ovelay, "Btn_SelectorImagen");
    Btn_SelectorImagen->hide();
    Edit_TextoOverlay = MakeNamed<QPlainTextEdit>(Panel_Edit_Ovelay, "Edit_TextoOverlay");
    Edit_TextoOverlay->hide();
    // The job keeps the overlay's one line, the memo's first.
    FilterTyping(Edit_TextoOverlay, OneLine());

    // The export panel: the pending-clip tree, the clip info and the progress of a run.
    Panel_ExportClips = MakeFlatPanel(Panel_Edit_Ovelay, "Panel_ExportClips", Qt::white);
    Panel_ExportClips->hide();
    TV_ExportClips = MakeNamed<ExportClipTree>(Panel_ExportClips, "TV_ExportClips");
    TV_ExportClips->setHeaderHidden(true);
    // A label edited in place names a clip's file: it refuses, with the
    // reason, what such a name cannot hold.
    FilterTyping(TV_ExportClips, NameOfAFile(IsRefusedLabelCharacter, AnyCharacter));
    Panel_Info_Clip = MakeFlatPanel(Panel_Edit_Ovelay, "Panel_Info_Clip", Qt::white);
    Panel_Info_Clip->hide();
    Panel_REC_Clip_Tiempo = MakeFlatPanel(Panel_Edit_Ovelay, "Panel_REC_Clip_Tiempo", Qt::white);
    Panel_REC_Clip_Tiempo->hide();
    Btn_CancelarGrabacion = MakeNamed<QPushButton>(Panel_REC_Clip_Tiempo, "Btn_CancelarGrabacion");
    Btn_CancelarGrabacion->setAutoDefault(false);

    // The clip's info memo; its lines are written by the export panel.
    Memo2_InfoGneral = MakeNamed<QPlainTextEdit>(Panel_Info_Clip, "Memo2_InfoGneral");
    Memo2_InfoGneral->setReadOnly(true);
    Memo2_InfoGneral->setGeometry(5, 5, 300, 90);
    // The editor's always-visible boxes and select tool; their pages come
    // with the clip editor.
    const auto alwaysBox = [this](const char *name) {
        auto *box = MakeNamed<QCheckBox>(Panel_Edit_Ovelay, name);
        box->setText(LangText[8643]);
        box->hide();
        return box;
    };
    Check_Image1_SiempreVisible = alwaysBox("Check_Image1_SiempreVisible");
    Check_Image2_SiempreVisible = alwaysBox("Check_Image2_SiempreVisible");
    Check_Text_SiempreVisible = alwaysBox("Check_Text_SiempreVisible");
    Btn_Cursor = MakeNamed<QToolButton>(Panel_Edit_Ovelay, "Btn_Cursor");
    Btn_Cursor->setCheckable(true);
    Btn_Cursor->hide();
    BuildExportPanel();
    BuildClipEditor();
    BuildExportRun();
}

void TForm_Options::LayoutClipMode(int mode)
{
    // 1. Colours.
    SetPanelLook(Panel_Edit_Ovelay, kButtonFace, QColor(0xC8, 0xC8, 0xC8));
    SetPanelLook(PanelBotonesPlay_VideoPL, kButtonFace, kButtonFace);
    SetPanelLook(Panel_ExportClips, Qt::white, QColor(0xC8, 0xC8, 0xC8));
    // 2. Client height: nine tenths of the main window's client height.
    int h = MainWindow() ? MainWindowWidget()->height() : 0;
    if (h <= 0)
        h = screen() ? screen()->availableGeometry().height() : 768;
    const int clientHeight = h - h * 10 / 100;
    resize(width(), clientHeight);
    // 3. The editor panel under the header.
    const int top = FlatPanelOptions_Actual->y() + FlatPanelOptions_Actual->height() - 1;
    Panel_Edit_Ovelay->setGeometry(0, top, Panel_Edit_Ovelay->width(), clientHeight - top - 50);
    const int tabLeft = BtnMenu_Portada->x();
    if (mode == 10) {
        // 4. The clip editor: preview below the tab row and the cover sub-panel.
        FlatPanelOptions_Actual->setText(LangText[8102]);
        Panel_Select_Dir->hide();
        Panel_ExportClips->hide();
        Panel_Info_Clip->hide();
        Gauge_ClipVideo_Posicion->hide();
        Panel_VideoConfigMarcaAgua->move(Panel_VideoConfigMarcaAgua->x(),
                                         Panel_Edit_Ovelay->y() + BtnMenu_Portada->y() + tabLeft + 65);
        PanelBotonesPlay_VideoPL->move(tabLeft, PanelBotonesPlay_VideoPL->y());
        VG_ConfigMarcaAgua->resize(VG_ConfigMarcaAgua->width(),
                                   qMax(1, Panel_Edit_Ovelay->height() - BtnMenu_Portada->height()
                                               - Panel_Op_Portada->height() - PanelBotonesPlay_VideoPL->height() - 50));
        Panel_VideoConfigMarcaAgua->resize(Panel_VideoConfigMarcaAgua->width(),
                                           VG_ConfigMarcaAgua->y() + VG_ConfigMarcaAgua->height() + 1);
        PanelBotonesPlay_VideoPL->move(PanelBotonesPlay_VideoPL->x(),
                                       Panel_VideoConfigMarcaAgua->y() + Panel_VideoConfigMarcaAgua->height());
    } else {
        // 5. The export panel: the tree at the tab's place, the preview beside it.
        SetTag(Panel_Edit_Ovelay, 1);
        FlatPanelOptions_Actual->setText(LangText[8103]);
        PanelBotonesPlay_VideoPL->hide();
        // The editor's tabs give way to the tree.
        for (QPushButton *tab : TabButtons())
            tab->hide();
        for (QFrame *panel : SubPanels())
            panel->hide();
        Panel_VideoConfigMarcaAgua->move(Panel_VideoConfigMarcaAgua->x(), BtnMenu_Portada->y());
        VG_ConfigMarcaAgua->resize(VG_ConfigMarcaAgua->width(), qMax(1, clientHeight * 25 / 100));
        Gauge_ClipVideo_Posicion->setGeometry(VG_ConfigMarcaAgua->x(),
                                              VG_ConfigMarcaAgua->y() + VG_ConfigMarcaAgua->height(),
                                              Gauge_ClipVideo_Posicion->width(), kGaugeHeight);
        Panel_VideoConfigMarcaAgua->resize(Panel_VideoConfigMarcaAgua->width(), VG_ConfigMarcaAgua->y()
                                                                                    + VG_ConfigMarcaAgua->height()
                                                                                    + Gauge_ClipVideo_Posicion->height());
        Panel_ExportClips->setGeometry(BtnMenu_Portada->x(), BtnMenu_Portada->y(), Panel_ExportClips->width(),
                                       Panel_Edit_Ovelay->height() - 5 - BtnMenu_Portada->y());
        Panel_ExportClips->show();
        Panel_ExportClips->raise();
    }
    setWindowTitle(FlatPanelOptions_Actual->text());
    // 6. Preview width: the video's shape, 16:9 without a video.
    LayoutPreviewWidth();
    if (mode == 10) {
        // 7. The editor as wide as the preview and its margins.
        Panel_VideoConfigMarcaAgua->move(tabLeft, Panel_VideoConfigMarcaAgua->y());
        Panel_Edit_Ovelay->resize(Panel_VideoConfigMarcaAgua->width() + 2 * tabLeft, Panel_Edit_Ovelay->height());
        PanelBotonesPlay_VideoPL->resize(Panel_VideoConfigMarcaAgua->width(), PanelBotonesPlay_VideoPL->height());
        PanelBotonesPlay_VideoPL->show();
        PanelBotonesPlay_VideoPL->raise();
        for (QPushButton *tab : TabButtons())
            tab->show();
        PanelBotonesPlay_VideoPLResize();
        Panel_Edit_OvelayResize();
        if (VG_ConfigMarcaAgua->PlayerState() != ps_Closed)
            VG_ConfigMarcaAgua->RefreshPlayerOverlays();
    } else {
        // 8. The export panel four thirds as wide as it is tall, the tree on
        // the left, the preview and the clip info on the right.
        const int w = Panel_Edit_Ovelay->height() * 4 / 3;
        Panel_Edit_Ovelay->resize(w, Panel_Edit_Ovelay->height());
        Panel_ExportClips->resize(w - Panel_VideoConfigMarcaAgua->width() - 2 * tabLeft + 1, Panel_ExportClips->height());
        TV_ExportClips->setGeometry(1, 1, Panel_ExportClips->width() - 2, Panel_ExportClips->height() - 2);
        Panel_VideoConfigMarcaAgua->move(w - Panel_VideoConfigMarcaAgua->width() - tabLeft,
                                         Panel_VideoConfigMarcaAgua->y());
        const int infoTop = Panel_VideoConfigMarcaAgua->y() + Panel_VideoConfigMarcaAgua->height();
        Panel_Info_Clip->setGeometry(Panel_VideoConfigMarcaAgua->x(), infoTop, Panel_VideoConfigMarcaAgua->width(),
                                     Panel_ExportClips->y() + Panel_ExportClips->height() - infoTop);
        Panel_Info_Clip->show();
        UpdatePositionGauge();
        Gauge_ClipVideo_Posicion->show();
        Gauge_ClipVideo_Posicion->raise();
        ExportClip_TXT.Hint = ClipRecordFileName;
        LayoutExportPanel();
    }
    Panel_VideoConfigMarcaAguaResize();
    // 9. In front, as wide as the editor, centred on the screen.
    Panel_Edit_Ovelay->show();
    Panel_Edit_Ovelay->raise();
    Panel_VideoConfigMarcaAgua->show();
    Panel_VideoConfigMarcaAgua->raise();
    resize(Panel_Edit_Ovelay->width(), height());
    if (const QScreen *s = screen()) {
        const QRect g = s->geometry();
        move(g.x() + g.width() / 2 - width() / 2, g.y() + g.height() / 2 - height() / 2);
    }
}

void TForm_Options::LayoutPreviewWidth()
{
    const int gh = VG_ConfigMarcaAgua->height();
    const int vw = VG_ConfigMarcaAgua->VideoWidth(), vh = VG_ConfigMarcaAgua->VideoHeight();
    const bool open = VG_ConfigMarcaAgua->PlayerState() != ps_Closed && vw > 0 && vh > 0;
    const int gw = open ? int(qint64(vw) * gh / vh) : gh * 16 / 9;
    VG_ConfigMarcaAgua->resize(gw, gh);
    Panel_VideoConfigMarcaAgua->resize(gw + 2, Panel_VideoConfigMarcaAgua->height());
    Gauge_ClipVideo_Posicion->resize(gw, Gauge_ClipVideo_Posicion->height());
    Panel_VideoConfigMarcaAguaResize();
}

void TForm_Options::UpdatePositionGauge()
{
    // The preview's place inside the clip in percent; 0 while no video is open.
    int percent = 0;
    if (VG_ConfigMarcaAgua->Player()->PlayerDuration() >= 2 && ClipOutFrame > ClipInFrame)
        percent = ClipFramePercent(VG_ConfigMarcaAgua->PlayerFramePosition(), ClipInFrame, ClipOutFrame);
    Gauge_ClipVideo_Posicion->setValue(qBound(0, percent, 100));
}
