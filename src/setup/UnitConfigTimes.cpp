// The set-up window's times page: the period list, the start and end marks
// of each period on the preview's frame, the caption of the period under the
// knob and the time-reference graph.
#include "setup/UnitConfig.h"
#include "setup/UnitConfigParts.h"
#include "setup/VideoPageRules.h"

#include "analysis/PeriodGraph.h"
#include "app/LanguageTable.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/video/TVideoEngine.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>
#include <QLabel>

using namespace ConfigParts;

namespace {
// Builds and runs the page where the start and end of each period are fixed against the open
// video. The mark buttons pass the index chosen in the period list and the player's current frame
// to the mark rules, which update PeriodMarks; a stored mark redraws the graph from the same data.
// UpdatePeriodCaption works the other way, from the knob's position to the period, and selects it
// in the list, so it also decides which period the buttons will mark. Resizing, clicking the panel
// and showing the page all end in DrawTimeReferenceGraph.
constexpr int kCaptionHeight = 20;
constexpr int kMarkRowHeight = 30;
const QColor kTimesPanel(Qt::white);
const QColor kComboIdle(0xEE, 0xEE, 0xEE);   // $00EEEEEE

void PaintCombo(QComboBox *combo, const QColor &colour)
{
    combo->setStyleSheet(QStringLiteral("QComboBox{background:%1;}").arg(colour.name()));
}
} // namespace

// The closing resize call lays out the widgets made here and goes on to the graph, which asks
// VG_ConfigVideo for its state. So the player must exist already, and that call must stay last.
void TFormConfig::BuildTimesPage()
{
    PanelFijacionTiempos = MakeFlatPanel(PanelConfig_Tiempos, "PanelFijacionTiempos", kTimesPanel);
    // A band 100 high, ending 10 above the page's lower edge: on a page 500 high it runs from 390
    // to 490.
    PanelFijacionTiempos->setGeometry(10, PanelConfig_Tiempos->height() - 110, PanelConfig_Tiempos->width() - 20, 100);
    Panel2_FijacionTiempos = MakeCaption(PanelFijacionTiempos, "Panel2_FijacionTiempos", LangText[2123]);
    // The mark buttons' row: its caption names the period under the knob.
    Panel_Btns_RefTemp = MakeNamed<QLabel>(PanelFijacionTiempos, "Panel_Btns_RefTemp");
    Panel_Btns_RefTemp->setAlignment(Qt::AlignCenter);
    // Lets the row receive moves with no button held, which is what brings up the period list
    // below.
    Panel_Btns_RefTemp->setMouseTracking(true);
    Panel_Btns_RefTemp->setStyleSheet(QStringLiteral("QLabel#Panel_Btns_RefTemp{background:white; font-weight:bold;}"));
    Btn_INI_RefTemp = MakeNamed<QPushButton>(Panel_Btns_RefTemp, "Btn_INI_RefTemp");
    Btn_FIN_RefTemp = MakeNamed<QPushButton>(Panel_Btns_RefTemp, "Btn_FIN_RefTemp");
    Btn_INI_RefTemp->setText(LangText[9776]);
    Btn_FIN_RefTemp->setText(LangText[9777]);
    Btn_INI_RefTemp->setToolTip(LangText[9778]);
    Btn_FIN_RefTemp->setToolTip(LangText[9779]);
    connect(Btn_INI_RefTemp, &QPushButton::clicked, this, &TFormConfig::Btn_INI_RefTempClick);
    connect(Btn_FIN_RefTemp, &QPushButton::clicked, this, &TFormConfig::Btn_FIN_RefTempClick);
    for (QPushButton *b : {Btn_INI_RefTemp, Btn_FIN_RefTemp}) {
        b->setAutoDefault(false);
        b->resize(90, 26);
        OnEventDo(b, QEvent::Enter, [this] { FCB_Ref_PeriodoX->show(); });
    }
    Btn_INI_RefTemp->move(6, 2);

    // The period list: read-only, shown while the mouse is over the row.
    FCB_Ref_PeriodoX = MakeNamed<QComboBox>(Panel_Btns_RefTemp, "FCB_Ref_PeriodoX");
    FCB_Ref_PeriodoX->resize(200, 26);
    FCB_Ref_PeriodoX->hide();
    PaintCombo(FCB_Ref_PeriodoX, kComboIdle);
    connect(FCB_Ref_PeriodoX, &QComboBox::currentIndexChanged, this, &TFormConfig::FCB_Ref_PeriodoXChange);
    // Answering true marks each key press as handled, so typing does not change the chosen period.
    OnEvent(FCB_Ref_PeriodoX, QEvent::KeyPress, [](QEvent *) { return true; });
    OnEventDo(FCB_Ref_PeriodoX, QEvent::FocusIn, [this] { PaintCombo(FCB_Ref_PeriodoX, Qt::white); });
    OnEventDo(FCB_Ref_PeriodoX, QEvent::FocusOut, [this] { PaintCombo(FCB_Ref_PeriodoX, kComboIdle); });
    OnEventDo(Panel_Btns_RefTemp, QEvent::MouseMove, [this] { FCB_Ref_PeriodoX->show(); });
    FillPeriodList();

    GraficaPeriodosTiempo_C = MakeNamed<QLabel>(PanelFijacionTiempos, "GraficaPeriodosTiempo_C");
    // The graph starts at 20 + 30 + 4 = 54 and ends at 90, within the panel's 100. The marker
    // overlaps it by 2 at each end, from 52 to 92.
    GraficaPeriodosTiempo_C->setGeometry(6, kCaptionHeight + kMarkRowHeight + 4, PanelFijacionTiempos->width() - 12, 36);
    // The marker stands over the graph where the knob stands on its track.
    Marcador_FijTiempos = MakeFlatPanel(PanelFijacionTiempos, "Marcador_FijTiempos", Qt::red, Qt::red);
    Marcador_FijTiempos->setGeometry(6, GraficaPeriodosTiempo_C->y() - 2, 1, GraficaPeriodosTiempo_C->height() + 4);
    // Clicks on the marker pass through it instead of being caught by a line one pixel wide.
    Marcador_FijTiempos->setAttribute(Qt::WA_TransparentForMouseEvents);
    Marcador_FijTiempos->hide();
    OnEventDo(PanelFijacionTiempos, QEvent::MouseButtonRelease, [this] { PanelFijacionTiemposClick(); });
    OnEventDo(PanelFijacionTiempos, QEvent::Resize, [this] { PanelFijacionTiemposResize(); });
    PanelFijacionTiemposResize();
}

// The order of the entries is a contract: their index goes to SetPeriodStart and SetPeriodEnd and
// is compared with the Item from PeriodPlaceOfFrame.
void TFormConfig::FillPeriodList()
{
    // Adding entries to an empty combo box selects the first one; the blocker keeps that from
    // reaching the caption through FCB_Ref_PeriodoXChange.
    const QSignalBlocker quiet(FCB_Ref_PeriodoX);
    FCB_Ref_PeriodoX->clear();
    FCB_Ref_PeriodoX->addItems({LangText[5411], LangText[5412], LangText[5415] + QStringLiteral(" 1"),
                                LangText[5415] + QStringLiteral(" 2")});
    // Undoes that automatic selection, so no period is chosen until the user or the knob picks
    // one.
    FCB_Ref_PeriodoX->setCurrentIndex(-1);
}

// Sizes are settled first, since the graph's image takes the label's size. The list and caption
// are then reset, and the marker is shown before the knob is placed.
void TFormConfig::ShowTimesPageLayout()
{
    SetTag(PanelConfig_Tiempos, 1);
    BtnConfig_Tiempos->setToolTip(LangText[2123]);
    BtnConfig_TiemposBN->setToolTip(LangText[2123]);
    // The video panel over the page down to the references.
    const QPoint page = PanelConfig_Tiempos->pos() + Panel_NuevoLumo->pos();
    Panel_VideoConfig->setGeometry(page.x() + PanelFijacionTiempos->x(), page.y() + 4, PanelFijacionTiempos->width(),
                                   PanelFijacionTiempos->y() - 8);
    Panel2_VideoConfig->setText(LangText[2507]);
    BtnMaxFormVideo->show();
    PanelFijacionTiemposResize();
    FillPeriodList();
    Panel_Btns_RefTemp->setText(QString());
    Panel_Btns_RefTemp->setToolTip(QString());
    DrawTimeReferenceGraph();
    Marcador_FijTiempos->show();
    Marcador_FijTiempos->raise();
    PlacePositionKnob();
    // The page is raised before the video panel; the other way round it would cover the video.
    PanelConfig_Tiempos->raise();
    Panel_VideoConfig->show();
    Panel_VideoConfig->raise();
    PanelConfig_Tiempos->setFocus();
}

// Fits the graph to the panel with the left margin repeated on the right, so a panel of 600 with
// margin 6 gives 588, and then redraws it. It serves mouse releases on the panel and is also the
// last step of every resize.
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
    Panel_Btns_RefTemp->setGeometry(1, kCaptionHeight, w - 2, kMarkRowHeight);
    FCB_Ref_PeriodoX->move((Panel_Btns_RefTemp->width() - FCB_Ref_PeriodoX->width()) / 2, 2);
    // Mirrors the start button's margin. In a panel of 600 the row is 598 wide, so the end button,
    // 90 wide, goes to 598 - 6 - 90 = 502.
    Btn_FIN_RefTemp->move(Panel_Btns_RefTemp->width() - Btn_INI_RefTemp->x() - Btn_FIN_RefTemp->width(),
                          Btn_INI_RefTemp->y());
    PanelFijacionTiemposClick();
}

void TFormConfig::DrawTimeReferenceGraph()
{
    // Nothing while a panel is dragged or without an open video.
    if (RedrawLockOwner() == RedrawLockGuard::kPanelDrag)
        return;
    // Returning here leaves the label with whatever picture it had.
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
    // The picture is replaced only if the painting succeeded; otherwise the previous one stays.
    if (PaintPeriodGraph(image, input))
        GraficaPeriodosTiempo_C->setPixmap(QPixmap::fromImage(image));
}

// ---------------------------------------------------------------- marks

namespace {
// The answer to a refused mark; true when the mark was stored.
bool Answer(MarkResult result, QComboBox *periods)
{
    switch (result) {
    // Once the message is closed the list is opened, so the missing period can be picked straight
    // away.
    case MarkResult::NoPeriod:
        ShowMessage(MsgIcon::Warning, LangText[1058], LangText[1014]);
        periods->show();
        periods->setFocus();
        periods->showPopup();
        return false;
    case MarkResult::WrongOrder:
        ShowMessage(MsgIcon::Warning, LangText[1059], LangText[1014]);
        return false;
    case MarkResult::NoStart:
        ShowMessage(MsgIcon::Warning, LangText[9966], LangText[1014]);
        return false;
    case MarkResult::Stored:
        return true;
    }
    return false;
}
} // namespace

// The mark goes to the period selected in the list, at the frame the player stands on. A refused
// mark shows its message and leaves the graph as it is.
void TFormConfig::Btn_INI_RefTempClick()
{
    if (Answer(SetPeriodStart(PeriodMarks, FCB_Ref_PeriodoX->currentIndex(), VG_ConfigVideo->PlayerFramePosition()),
               FCB_Ref_PeriodoX))
        DrawTimeReferenceGraph();
}

void TFormConfig::Btn_FIN_RefTempClick()
{
    if (Answer(SetPeriodEnd(PeriodMarks, FCB_Ref_PeriodoX->currentIndex(), VG_ConfigVideo->PlayerFramePosition()),
               FCB_Ref_PeriodoX))
        DrawTimeReferenceGraph();
}

// Writes the plain period name. UpdatePeriodCaption relies on this running before it adds its
// suffix.
void TFormConfig::FCB_Ref_PeriodoXChange()
{
    Panel_Btns_RefTemp->setText(FCB_Ref_PeriodoX->currentText());
}

// Names the period under the knob and selects it in the list, which makes it the target of the
// mark buttons too. Outside the periods the list goes to -1 and the caption is emptied.
void TFormConfig::UpdatePeriodCaption()
{
    // Written as a negated comparison so that a NaN frame rate is turned away along with zero and
    // negative ones.
    if (WizardPage != 3 || !HasVideo() || !(VG_ConfigVideo->PlayerFrameRate() > 0))
        return;
    // The frame is worked out from the knob's place along the graph's width, not from the player's
    // position.
    const qint64 frame = CaptionFrameForKnob(PositionTrackBar_ConfigVideo->x(), GraficaPeriodosTiempo_C->width(),
                                             VG_ConfigVideo->PlayerFrameCount());
    const PeriodPlace place = PeriodPlaceOfFrame(PeriodMarks, frame, VG_ConfigVideo->PlayerFrameRate());
    if (place.Item >= 0 && place.Item < FCB_Ref_PeriodoX->count()) {
        // Has to precede setText below: a change of index runs FCB_Ref_PeriodoXChange, which would
        // overwrite the caption and lose the suffix.
        FCB_Ref_PeriodoX->setCurrentIndex(place.Item);
        Panel_Btns_RefTemp->setToolTip(FCB_Ref_PeriodoX->itemText(place.Item));
        Panel_Btns_RefTemp->setText(Panel_Btns_RefTemp->toolTip() + place.Suffix);
    } else {
        const QSignalBlocker quiet(FCB_Ref_PeriodoX);
        FCB_Ref_PeriodoX->setCurrentIndex(-1);
        Panel_Btns_RefTemp->setToolTip(QString());
        Panel_Btns_RefTemp->setText(QString());
    }
}
