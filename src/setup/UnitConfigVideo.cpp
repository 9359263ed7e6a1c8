// The set-up window's preview player: its panel with the seek bar, play and
// pause by a click on the picture, seeking by a click on the bar, the
// buttons of the video page and the time-reference graph of the times page.
#include "setup/UnitConfig.h"
#include "setup/UnitConfigParts.h"
#include "setup/SetupRules.h"

#include "analysis/PeriodGraph.h"
#include "app/LanguageTable.h"
#include "platform/RedrawLock.h"
#include "platform/video/TVideoEngine.h"
#include "platform/video/VideoView.h"
#include "reports/UnitInformes.h"
#include "shell/Calend.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

using namespace ConfigParts;

namespace {
constexpr int kCaptionHeight = 20;
constexpr int kTrackHeight = 14;
const QColor kTimesPanel(Qt::white);
} // namespace

void TFormConfig::BuildVideoPanel()
{
    Panel_VideoConfig = MakeFlatPanel(this, "Panel_VideoConfig", Qt::black, QColor(0x5A, 0x5A, 0x5A));
    Panel_VideoConfig->setGeometry(10, 60, 400, 300);
    Panel_VideoConfig->hide();
    Panel2_VideoConfig = MakeCaption(Panel_VideoConfig, "Panel2_VideoConfig");
    BtnMaxFormVideo = MakeNamed<QToolButton>(Panel2_VideoConfig, "BtnMaxFormVideo");
    Btn_VerVideo_SI = MakeNamed<QToolButton>(Panel2_VideoConfig, "Btn_VerVideo_SI");
    Btn_VerVideo_NO = MakeNamed<QToolButton>(Panel2_VideoConfig, "Btn_VerVideo_NO");
    Btn_VerVideo_SI->setToolTip(QStringLiteral("No mostrar vídeo asociado"));
    Btn_VerVideo_NO->setToolTip(QStringLiteral("Mostrar vídeo asociado"));
    for (QToolButton *b : {BtnMaxFormVideo, Btn_VerVideo_SI, Btn_VerVideo_NO}) {
        b->setAutoRaise(true);
        b->hide();
    }
    VG_ConfigVideo = MakeNamed<TVideoEngine>(Panel_VideoConfig, "VG_ConfigVideo");
    connect(VG_ConfigVideo, &TVideoEngine::OnClick, this, &TFormConfig::VG_ConfigVideoClick);
    PanelTrackBar_ConfigVideo = MakeFlatPanel(Panel_VideoConfig, "PanelTrackBar_ConfigVideo", QColor(0x40, 0x40, 0x40),
                                          QColor(0x40, 0x40, 0x40));
    PositionTrackBar_ConfigVideo = MakeFlatPanel(PanelTrackBar_ConfigVideo, "PositionTrackBar_ConfigVideo",
                                             QColor(0xB9, 0xB9, 0xB9), QColor(0x80, 0x80, 0x80));
    PositionTrackBar_ConfigVideo->setGeometry(2, 1, 10, kTrackHeight - 2);
    // The thumb passes its presses to the bar.
    PositionTrackBar_ConfigVideo->setAttribute(Qt::WA_TransparentForMouseEvents);
    OnEvent(PanelTrackBar_ConfigVideo, QEvent::MouseButtonPress, [this](QEvent *e) {
        PanelTrackBar_ConfigVideoMouseDown(qRound(static_cast<QMouseEvent *>(e)->position().x()));
        return true;
    });
    OnEventDo(Panel_VideoConfig, QEvent::Resize, [this] {
        // Caption bar (buttons at its right end), picture, seek bar.
        const int w = Panel_VideoConfig->width(), h = Panel_VideoConfig->height();
        Panel2_VideoConfig->setGeometry(0, 0, w, kCaptionHeight);
        int right = w - 2;
        for (QToolButton *b : {BtnMaxFormVideo, Btn_VerVideo_NO}) {
            b->setGeometry(right - kCaptionHeight, 0, kCaptionHeight, kCaptionHeight);
            right -= kCaptionHeight + 2;
        }
        Btn_VerVideo_SI->setGeometry(Btn_VerVideo_NO->geometry());
        VG_ConfigVideo->setGeometry(1, kCaptionHeight, w - 2, h - kCaptionHeight - kTrackHeight - 2);
        PanelTrackBar_ConfigVideo->setGeometry(1, h - kTrackHeight - 1, w - 2, kTrackHeight);
    });

    // Video page: loading the match video and the sound button.
    BtnCargarVideo = MakeNamed<QToolButton>(PanelConfig_Video, "BtnCargarVideo");
    BtnCargarVideo->setGeometry(10, 10, 30, 30);
    BtnMute = MakeNamed<QToolButton>(PanelConfig_Video, "BtnMute");
    BtnMute->setGeometry(46, 10, 30, 30);
    BtnMute->setCheckable(true);
    for (QToolButton *b : {BtnCargarVideo, BtnMute}) {
        b->setAutoRaise(true);
        b->setIconSize(QSize(22, 22));
    }
    const auto reportGlyph = [](int image) {
        return Form_Informe1 ? QIcon(Form_Informe1->ImageList_Btn.Get(image)) : QIcon();
    };
    BtnCargarVideo->setIcon(reportGlyph(6));
    BtnMute->setIcon(reportGlyph(38));
    OnEventDo(BtnCargarVideo, QEvent::Enter, [this, reportGlyph] { BtnCargarVideo->setIcon(reportGlyph(7)); });
    OnEventDo(BtnCargarVideo, QEvent::Leave, [this, reportGlyph] { BtnCargarVideo->setIcon(reportGlyph(6)); });
    OnEventDo(BtnMute, QEvent::Enter, [this, reportGlyph] { BtnMute->setIcon(reportGlyph(BtnMute->isChecked() ? 41 : 39)); });
    OnEventDo(BtnMute, QEvent::Leave, [this, reportGlyph] { BtnMute->setIcon(reportGlyph(BtnMute->isChecked() ? 40 : 38)); });
    connect(BtnCargarVideo, &QToolButton::clicked, this, &TFormConfig::BtnCargarVideoClick);

    // Times page: the time-reference panel with its graph.
    PanelFijacionTiempos = MakeFlatPanel(PanelConfig_Tiempos, "PanelFijacionTiempos", kTimesPanel);
    PanelFijacionTiempos->setGeometry(10, PanelConfig_Tiempos->height() - 110, PanelConfig_Tiempos->width() - 20, 100);
    Panel2_FijacionTiempos = MakeCaption(PanelFijacionTiempos, "Panel2_FijacionTiempos", LangText[2123]);
    Panel_Btns_RefTemp = MakeFlatPanel(PanelFijacionTiempos, "Panel_Btns_RefTemp", kTimesPanel, kTimesPanel);
    Btn_INI_RefTemp = MakeNamed<QPushButton>(Panel_Btns_RefTemp, "Btn_INI_RefTemp");
    Btn_FIN_RefTemp = MakeNamed<QPushButton>(Panel_Btns_RefTemp, "Btn_FIN_RefTemp");
    Btn_INI_RefTemp->setText(QStringLiteral("Inicio"));
    Btn_FIN_RefTemp->setText(QStringLiteral("Fin"));
    Btn_INI_RefTemp->setToolTip(QStringLiteral("Fijar el incio del periodo seleccionado"));
    Btn_FIN_RefTemp->setToolTip(QStringLiteral("Fijar la finalización del periodo seleccionado"));
    FCB_Ref_PeriodoX = MakeNamed<QComboBox>(Panel_Btns_RefTemp, "FCB_Ref_PeriodoX");
    for (QPushButton *b : {Btn_INI_RefTemp, Btn_FIN_RefTemp}) {
        b->setAutoDefault(false);
        b->resize(90, 26);
        // Fixing the references comes with the times page.
        connect(b, &QPushButton::clicked, this, [] {
            if (Form2)
                Form2->ShowFeatureUnavailable();
        });
    }
    Btn_INI_RefTemp->move(6, 2);
    FCB_Ref_PeriodoX->resize(200, 26);
    GraficaPeriodosTiempo_C = MakeNamed<QLabel>(PanelFijacionTiempos, "GraficaPeriodosTiempo_C");
    GraficaPeriodosTiempo_C->setGeometry(6, 54, PanelFijacionTiempos->width() - 12, 36);
    OnEventDo(PanelFijacionTiempos, QEvent::MouseButtonRelease, [this] { PanelFijacionTiemposClick(); });
    OnEventDo(PanelFijacionTiempos, QEvent::Resize, [this] { PanelFijacionTiemposResize(); });
    PanelFijacionTiemposResize();
}

void TFormConfig::BtnCargarVideoClick()
{
    // Choosing the match video comes with the video page.
    if (Form2)
        Form2->ShowFeatureUnavailable();
}

void TFormConfig::VG_ConfigVideoClick()
{
    if (TagOf(VG_ConfigVideo) == 0) {
        VG_ConfigVideo->RunPlayer();
        SetTag(VG_ConfigVideo, 1);
    } else {
        VG_ConfigVideo->PausePlayer();
        SetTag(VG_ConfigVideo, 0);
    }
}

void TFormConfig::PanelTrackBar_ConfigVideoMouseDown(int x)
{
    if (VG_ConfigVideo->PlayerFileName().isEmpty() || VG_ConfigVideo->PlayerFrameRate() < 1)
        return;
    if (const auto frame = SeekFrameForBarClick(x, PositionTrackBar_ConfigVideo->width(),
                                                PanelTrackBar_ConfigVideo->width(), VG_ConfigVideo->PlayerFrameCount()))
        VG_ConfigVideo->SetPlayerFramePosition(*frame);
    QCoreApplication::processEvents();
}

void TFormConfig::PanelFijacionTiemposClick()
{
    const int margin = GraficaPeriodosTiempo_C->x();
    GraficaPeriodosTiempo_C->resize(PanelFijacionTiempos->width() - 2 * margin, GraficaPeriodosTiempo_C->height());
    DrawTimeReferenceGraph();
}

void TFormConfig::PanelFijacionTiemposResize()
{
    const int w = PanelFijacionTiempos->width();
    Panel2_FijacionTiempos->setGeometry(0, 0, w, kCaptionHeight);
    Panel_Btns_RefTemp->setGeometry(0, kCaptionHeight, w, 30);
    FCB_Ref_PeriodoX->move((w - FCB_Ref_PeriodoX->width()) / 2, 2);
    Btn_FIN_RefTemp->move(w - Btn_INI_RefTemp->x() - Btn_FIN_RefTemp->width(), Btn_INI_RefTemp->y());
    PanelFijacionTiemposClick();
}

void TFormConfig::DrawTimeReferenceGraph()
{
    // Nothing while a panel is dragged or without an open video.
    if (Form2 && Form2->RedrawLockOwner == RedrawLockGuard::kPanelDrag)
        return;
    if (VG_ConfigVideo->PlayerState() == ps_Closed)
        return;
    GraficaPeriodosTiempo_C->show();
    QImage image(GraficaPeriodosTiempo_C->size(), QImage::Format_RGB32);
    PeriodGraphInput input;
    input.mode = 3;
    input.parentColor = kTimesPanel;
    input.frameCount = VG_ConfigVideo->PlayerFrameCount();
    input.position = VG_ConfigVideo->PlayerFramePosition();
    // The bar shows the periods being fixed here.
    input.periods = PeriodMarks;
    input.marks = PeriodMarks;
    if (PaintPeriodGraph(image, input))
        GraficaPeriodosTiempo_C->setPixmap(QPixmap::fromImage(image));
}
