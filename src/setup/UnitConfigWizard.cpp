// The new-analysis wizard's frame: its container, page bar with the hover
// highlight, step panel and the five pages; the layouts of modes 1, 3 and 8.
// The pages' contents are laid out and run by their own files.
#include "setup/UnitConfig.h"
#include "platform/SafeNames.h"
#include "setup/UnitConfigParts.h"

#include "setup/SetupRules.h"

#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "platform/MessageBoxes.h"
#include "platform/video/TVideoEngine.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "teams/TeamSeasonText.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QFrame>

using namespace ConfigParts;

namespace {
// Wizard container, designed at (-1, 21): its client is 829 x 530.
constexpr int kWizardWidth = 831;
constexpr int kWizardHeight = 510;
constexpr int kPageLeft = 10;
constexpr int kPageTop = 46;
constexpr int kPageWidth = 811;
constexpr int kPageHeight = 400;
constexpr int kPageCount = 5;

QToolButton *makePageButton(QWidget *parent, const char *name, bool highlighted)
{
    auto *b = MakeNamed<QToolButton>(parent, name);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(highlighted
                         ? QStringLiteral("QToolButton{background:#0074ac; color:white; border:none; padding:0px; font-weight:bold;}")
                         : QStringLiteral("QToolButton{background:#d7d7d7; color:#505050; border:none; padding:0px;}"));
    return b;
}
} // namespace

void TFormConfig::BuildWizard()
{
    Panel_NuevoLumo = MakeFlatPanel(this, "Panel_NuevoLumo", QColor(0xF0, 0xF0, 0xF0), QColor(0xF0, 0xF0, 0xF0));
    Panel_NuevoLumo->setGeometry(-1, kHeaderHeight - 1, kWizardWidth, kWizardHeight);
    Panel_NuevoLumo->setMouseTracking(true);
    Panel_NuevoLumo->hide();

    // Pages.
    const char *const pageNames[] = {"PanelConfig_Info", "PanelConfig_Video", "PanelConfig_Tiempos",
                                     "PanelConfig_Equipos", "PanelConfig_Variables"};
    QFrame **pages[] = {&PanelConfig_Info, &PanelConfig_Video, &PanelConfig_Tiempos, &PanelConfig_Equipos,
                        &PanelConfig_Variables};
    for (int i = 0; i < kPageCount; ++i) {
        *pages[i] = MakeFlatPanel(Panel_NuevoLumo, pageNames[i]);
        (*pages[i])->setGeometry(kPageLeft, kPageTop, kPageWidth, kPageHeight);
        (*pages[i])->setMouseTracking(true);
        const int page = i + 1;
        OnEventDo(*pages[i], QEvent::MouseMove, [this, page] { SetPageBarButton(page); });
    }

    // Page bar: the bar buttons and their highlighted twins over them.
    Panel_BarraBotones = MakeFlatPanel(Panel_NuevoLumo, "Panel_BarraBotones", QColor(0xF0, 0xF0, 0xF0),
                                   QColor(0xF0, 0xF0, 0xF0));
    Panel_BarraBotones->setGeometry(kPageLeft, 8, kPageWidth, 32);
    const char *const barNames[] = {"BtnConfig_InfoBN", "BtnConfig_VideoBN", "BtnConfig_TiemposBN",
                                    "BtnConfig_EquiposBN", "BtnConfig_VariablesBN"};
    const char *const twinNames[] = {"BtnConfig_Info", "BtnConfig_Video", "BtnConfig_Tiempos", "BtnConfig_Equipos",
                                     "BtnConfig_Variables"};
    QToolButton **bar[] = {&BtnConfig_InfoBN, &BtnConfig_VideoBN, &BtnConfig_TiemposBN, &BtnConfig_EquiposBN,
                           &BtnConfig_VariablesBN};
    QToolButton **twins[] = {&BtnConfig_Info, &BtnConfig_Video, &BtnConfig_Tiempos, &BtnConfig_Equipos,
                             &BtnConfig_Variables};
    void (TFormConfig::*const handlers[])() = {&TFormConfig::BtnConfig_InfoClick, &TFormConfig::BtnConfig_VideoClick,
                                               &TFormConfig::BtnConfig_TiemposClick,
                                               &TFormConfig::BtnConfig_EquiposClick,
                                               &TFormConfig::BtnConfig_VariablesClick};
    const int hints[] = {2120, 2122, 2123, 2124, 2128};
    for (int i = 0; i < kPageCount; ++i) {
        *bar[i] = makePageButton(Panel_BarraBotones, barNames[i], false);
        *twins[i] = makePageButton(Panel_BarraBotones, twinNames[i], true);
        (*twins[i])->hide();
        for (QToolButton *b : {*bar[i], *twins[i]}) {
            b->setText(QStringLiteral("%1.  %2").arg(i + 1).arg(LangText[2154 + i]));
            b->setToolTip(LangText[hints[i]]);
            connect(b, &QToolButton::clicked, this, handlers[i]);
        }
        const int page = i + 1;
        OnEventDo(*bar[i], QEvent::Enter, [this, page] {
            if (page != m_refusedBarPage)
                SetPageBarButton(page);
        });
        // Left for good, not only for a box that came over it.
        QToolButton *button = *bar[i];
        OnEventDo(button, QEvent::Leave, [this, page, button] {
            if (page == m_refusedBarPage && !button->rect().contains(button->mapFromGlobal(QCursor::pos())))
                m_refusedBarPage = 0;
        });
    }
    LayoutPageBar();
    OnEventDo(Panel_NuevoLumo, QEvent::MouseMove, [this] { SetPageBarButton(WizardPage); });
    // The page under the focus is highlighted too; leaving the bar with the
    // focus gives the highlight back to the page on show.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (!Panel_NuevoLumo->isVisible())
            return;
        const QFrame *pages[] = {PanelConfig_Info, PanelConfig_Video, PanelConfig_Tiempos, PanelConfig_Equipos,
                                 PanelConfig_Variables};
        for (int i = 0; i < kPageCount; ++i)
            if (now && pages[i]->isAncestorOf(now) && !(old && pages[i]->isAncestorOf(old)))
                SetPageBarButton(i + 1);
        if (old && Panel_BarraBotones->isAncestorOf(old) && !(now && Panel_BarraBotones->isAncestorOf(now)))
            SetPageBarButton(WizardPage);
    });

    // Step panel: "Anterior" at its left, "Siguiente" and "Finalizar " at its right edge.
    Panel_PasoN = MakeNamed<QLabel>(Panel_NuevoLumo, "Panel_PasoN");
    Panel_PasoN->setGeometry(kPageLeft, kWizardHeight - 48, 500, kButtonHeight);
    Panel_PasoN->setAlignment(Qt::AlignCenter);
    Panel_PasoN->setStyleSheet(QStringLiteral("QLabel#Panel_PasoN{background:white; border:1px solid #c8c8c8;}"));
    BtnAnterior = MakeNamed<QPushButton>(Panel_PasoN, "BtnAnterior");
    BtnSiguiente = MakeNamed<QPushButton>(Panel_PasoN, "BtnSiguiente");
    BtnFinalizar = MakeNamed<QPushButton>(Panel_PasoN, "BtnFinalizar");
    BtnAnterior->setText(LangText[2112]);
    BtnSiguiente->setText(LangText[2113]);
    BtnFinalizar->setText(LangText[2114] + u' ');
    BtnAnterior->setEnabled(false);
    for (QPushButton *b : {BtnAnterior, BtnSiguiente, BtnFinalizar}) {
        b->resize(100, kButtonHeight - 4);
        b->setAutoDefault(false);
        OnEventDo(b, QEvent::Enter, [b] {
            if (b->isVisible())
                b->setFocus();
        });
    }
    BtnAnterior->move(2, 2);
    connect(BtnSiguiente, &QPushButton::clicked, this, &TFormConfig::BtnSiguienteClick);
    connect(BtnAnterior, &QPushButton::clicked, this, &TFormConfig::BtnAnteriorClick);
    connect(BtnFinalizar, &QPushButton::clicked, this, &TFormConfig::BtnFinalizarClick);
    OnEventDo(Panel_PasoN, QEvent::Resize, [this] {
        // Next and Finish stand at the step panel's right edge.
        for (QPushButton *b : {BtnSiguiente, BtnFinalizar})
            b->move(Panel_PasoN->width() - b->width() - 2, 2);
    });
    for (QPushButton *b : {BtnSiguiente, BtnFinalizar})
        b->move(Panel_PasoN->width() - b->width() - 2, 2);

    // Page 1 and the date calendar over the pages.
    BuildInfoPage();
    BuildDateCalendar();

    // Page 4: the sides' trees, information and observations.
    BuildTeamsPage();
    TeamBlockConnections();

    // Page 5 and the variables editor.
    BuildVariablesPage();
}

void TFormConfig::LayoutPageBar()
{
    // Buttons one pixel apart from left 2; none reaches past width - 2. Each
    // takes what its caption needs (the highlighted twin's bold one, the
    // wider) and an equal share of the rest, so that a long caption
    // ("3.  Referencias temporales") is never cut while the others keep room.
    const QToolButton *barButtons[] = {BtnConfig_InfoBN, BtnConfig_VideoBN, BtnConfig_TiemposBN, BtnConfig_EquiposBN,
                                       BtnConfig_VariablesBN};
    QToolButton *twinButtons[] = {BtnConfig_Info, BtnConfig_Video, BtnConfig_Tiempos, BtnConfig_Equipos,
                                  BtnConfig_Variables};
    const int barW = Panel_BarraBotones->width();
    const int room = barW - 4 - (kPageCount - 1);
    int needs[kPageCount], needed = 0;
    for (int i = 0; i < kPageCount; ++i) {
        needs[i] = qMax(twinButtons[i]->sizeHint().width(), barButtons[i]->sizeHint().width()) + 8;
        needed += needs[i];
    }
    int left = 2;
    for (int i = 0; i < kPageCount; ++i) {
        QToolButton *b = const_cast<QToolButton *>(barButtons[i]);
        int width = needed <= room ? needs[i] + (room - needed) / kPageCount : room * needs[i] / needed;
        width = qMin(width, barW - 2 - left);
        b->setGeometry(left, 0, width, Panel_BarraBotones->height());
        twinButtons[i]->setGeometry(b->geometry());
        left += width + 1;
    }
}

void TFormConfig::SetPageBarButton(int page)
{
    if (page < 1 || page > kPageCount)
        return;
    QToolButton *twins[] = {BtnConfig_Info, BtnConfig_Video, BtnConfig_Tiempos, BtnConfig_Equipos,
                            BtnConfig_Variables};
    for (int i = 0; i < kPageCount; ++i) {
        twins[i]->setVisible(i + 1 == page);
        if (i + 1 == page)
            twins[i]->raise();
    }
}

// ---------------------------------------------------------------- page switch

void TFormConfig::BtnConfig_InfoClick()
{
    WizardPage = 1;
    ShowWizardPage();
}

void TFormConfig::BtnConfig_VideoClick()
{
    WizardPage = 2;
    ShowWizardPage();
    ShowVideoPageLayout();
}

void TFormConfig::BtnConfig_TiemposClick()
{
    // The references are fixed on an open video.
    if (VG_ConfigVideo->PlayerState() != ps_Closed && !VG_ConfigVideo->PlayerFileName().isEmpty()) {
        m_refusedBarPage = 0;
        WizardPage = 3;
        ShowWizardPage();
        ShowTimesPageLayout();
        return;
    }
    // The video page stays on show, and the bar says so while the pointer
    // rests on the refused button (it comes back to it as the boxes close).
    if (BtnConfig_TiemposBN->rect().contains(BtnConfig_TiemposBN->mapFromGlobal(QCursor::pos())))
        m_refusedBarPage = 3;
    SetPageBarButton(WizardPage);
    ShowMessage(MsgIcon::Warning, LangText[1034], LangText[1014]);
    BtnConfig_VideoClick();
    BtnCargarVideoClick();
}

void TFormConfig::BtnConfig_EquiposClick()
{
    WizardPage = 4;
    // The players' markers on the teams page take the sides' colours chosen so far.
    BuildTeamMarkerIcons(0);
    (CurrentSide() == 1 ? Btn_EquipoB : Btn_EquipoA)->click();
    ShowWizardPage();
    LeaveVideoPages();
}

void TFormConfig::BtnConfig_VariablesClick()
{
    WizardPage = 5;
    ShowWizardPage();
    LayoutVariablesPage(false);
    // Listed once: coming back to the page must not reload a file over the
    // edits, nor replace the variables of an analysis being edited.
    if (!m_variableFilesListed && FCB_File_Var->currentText().isEmpty())
        ListVariablesFiles(Program().DataRoot + QStringLiteral("Users"), UserVariablesFolder());
}

void TFormConfig::ShowWizardPage()
{
    QFrame *pages[] = {PanelConfig_Info, PanelConfig_Video, PanelConfig_Tiempos, PanelConfig_Equipos,
                       PanelConfig_Variables};
    if (WizardPage < 1 || WizardPage > kPageCount)
        return;
    // 1. No show-video toggles here; no box is open any more.
    Btn_VerVideo_SI->hide();
    Btn_VerVideo_NO->hide();
    if (Form_Lumo)
        TForm_Lumo::ModalBoxOpen = 0;

    // 2. The whole bar, the page's twin highlighted.
    for (QToolButton *b : {BtnConfig_InfoBN, BtnConfig_VideoBN, BtnConfig_TiemposBN, BtnConfig_EquiposBN,
                           BtnConfig_VariablesBN})
        b->show();
    PageCount = kPageCount;
    SetPageBarButton(WizardPage);

    // 3. The page, headed "Paso N: " + its hint (a new analysis numbers
    // every page; the variables page is numbered in both modes).
    const bool newAnalysis = Program().IsNewAnalysis == 1;
    const auto stepPrefix = [](int page) { return LangText[2110] + u' ' + QString::number(page) + QStringLiteral(": "); };
    const int hints[] = {2120, 2122, 2123, 2124, 2128};
    const QString hint = LangText[hints[WizardPage - 1]];
    const bool numbered = newAnalysis || WizardPage == 5;
    SetHeader(numbered ? stepPrefix(WizardPage) + hint : hint);
    QFrame *page = pages[WizardPage - 1];
    // The video panel belongs to the video and times pages.
    if (WizardPage == 1 || WizardPage >= 4)
        Panel_VideoConfig->hide();
    if (WizardPage == 1)
        ShowInfoPage();
    if (WizardPage == 5)
        PanelConfig_Variables->setToolTip(hint);
    SetTag(page, 1);
    // Only the page on show takes the focus and the keys.
    for (QFrame *other : pages)
        if (other != page)
            other->hide();
    page->show();
    page->raise();
    if (WizardPage == 4)
        LayoutTeamsPage();
    Panel_Archivo_Var->setVisible(WizardPage == 5);
    if (WizardPage == 5)
        Panel_Archivo_Var->raise();

    // 4. The bar's buttons, their twins over them.
    LayoutPageBar();
    QCoreApplication::processEvents();

    // 5. Previous from page 2 on; the step caption; Finish on the last step.
    BtnAnterior->setEnabled(WizardPage >= 2);
    const int step = WizardPage;
    SetTag(Panel_PasoN, step);
    Panel_PasoN->setText(QStringLiteral("%1  %2  %3 %4").arg(LangText[2110]).arg(step).arg(LangText[2111]).arg(PageCount));
    if (step < PageCount)
        BtnSiguiente->raise();
    else
        BtnSiguiente->lower();

    // 6. The bottom buttons: a new analysis steps through the pages beside
    // Cancel and Help; the open one's editing commits with Accept.
    if (newAnalysis) {
        const int pageRight = PanelConfig_Info->mapTo(this, QPoint(PanelConfig_Info->width(), 0)).x();
        BitBtnAyuda->move(pageRight - BitBtnAyuda->width(), BitBtnAyuda->y());
        BitBtnCancelar->move(BitBtnAyuda->x() - 8 - BitBtnCancelar->width(), BitBtnCancelar->y());
        const int stepLeft = Panel_PasoN->mapTo(this, QPoint(0, 0)).x();
        Panel_PasoN->resize(BitBtnCancelar->x() - 8 - stepLeft, Panel_PasoN->height());
        Panel_PasoN->show();
        Panel_PasoN->raise();
        BitBtnAceptarS->setGeometry(QRect(BtnSiguiente->mapTo(this, QPoint(0, 0)), BtnSiguiente->size()));
        BitBtnAceptarS->lower();
    } else {
        Panel_PasoN->hide();
        CentreBottomButtons();
        BitBtnAceptarS->setEnabled(true);
    }
}

// ---------------------------------------------------------------- step buttons

QString TFormConfig::MissingMatchDataText() const
{
    // The analysis is named after both teams and the date: say which is missing.
    QStringList missing;
    if (Label_EquipoLocal->text().isEmpty())
        missing << LangText[2510];
    if (Label_EquipoVisitante->text().isEmpty())
        missing << LangText[2511];
    if (EditFechaComp->text().size() < 10 || !MatchDateOf(EditFechaComp->text()))
        missing << LangText[2515];
    if (missing.isEmpty())
        return LangText[1108];
    return LangText[1108] + QStringLiteral("\n\n") + LangText[9906].arg(missing.join(QStringLiteral(", ")));
}

void TFormConfig::BtnSiguienteClick()
{
    const QString name = EditNombreArchivo->text();
    if (!name.endsWith(QStringLiteral(".lumos"))) {
        ShowMessage(MsgIcon::Warning, MissingMatchDataText(), LangText[1014]);
        return;
    }
    // The match's folder under the team-season's "Match_DataBase" (its
    // failures show later, when the record is written).
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    if (place.IsValid())
        MakeFolderPath(place.MatchesFolder() + AnalysisFileStem(name));
    switch (TagOf(Panel_PasoN)) {
    case 1:
        BtnConfig_VideoClick();
        break;
    case 2:
        BtnConfig_TiemposClick();
        break;
    case 3:
        BtnConfig_EquiposClick();
        break;
    case 4:
        BtnConfig_VariablesClick();
        break;
    default:
        break;
    }
    ShowWizardPage();
    Edit_Marcador->hide();
}

void TFormConfig::BtnAnteriorClick()
{
    switch (TagOf(Panel_PasoN)) {
    case 2:
        BtnConfig_InfoClick();
        break;
    case 3:
        BtnConfig_VideoClick();
        break;
    case 4:
        BtnConfig_TiemposClick();
        break;
    case 5:
        BtnConfig_EquiposClick();
        break;
    default:
        break;
    }
    ShowWizardPage();
}

// ---------------------------------------------------------------- mode layouts

void TFormConfig::ShowWizardLayout(int mode)
{
    BusyCursor busy;
    if (mode == 1) {
        SetHeader(LangText[9000].toUpper() + QStringLiteral(" (") + LangText[2162].toUpper() + u')');
        if (!Program().TeamSeasonAccessKey.isEmpty()) {
            SetTag(Btn_LockArchivo, 0);
            Btn_LockArchivo->setToolTip(LangText[2161]);
            Btn_LockArchivo->setIcon(Pictures().ImageList_Btn22.Get(21));
            Btn_LockArchivo->show();
            // The author field makes room for the lock.
            for (QWidget *w : {static_cast<QWidget *>(Label_TextAutor), static_cast<QWidget *>(EditAutor)})
                w->resize(Btn_LockArchivo->x() - w->x() - 4, w->height());
        }
    }
    PanelConfig_Menu->hide();
    SetClientSize(Panel_NuevoLumo->width() - 2, Panel_NuevoLumo->y() + Panel_NuevoLumo->height() - 1);
    Panel_NuevoLumo->show();
    Panel_NuevoLumo->raise();
    if (mode == 1) {
        Panel_PasoN->show();
        const QRect step(Panel_PasoN->mapTo(this, QPoint(0, 0)), Panel_PasoN->size());
        const int pageRight = PanelConfig_Info->mapTo(this, QPoint(PanelConfig_Info->width(), 0)).x();
        BitBtnCancelar->move(step.right() + 1 + 8, step.y());
        const int helpLeft = BitBtnCancelar->x() + BitBtnCancelar->width() + 8;
        BitBtnAyuda->setGeometry(helpLeft, step.y(), pageRight - helpLeft, BitBtnAyuda->height());
        for (QPushButton *b : {BitBtnCancelar, BitBtnAyuda}) {
            b->show();
            b->raise();
        }
        if (Form_Datos) {
            FillRivalLists(true, true, true, EditCompeticion, FCB_ConfigELocal, FCB_ConfigEVisitante);
            // Filling the lists picks nothing: each box keeps the value it edits.
            const struct {
                QComboBox *combo;
                const QLabel *label;
            } boxes[] = {{FCB_ConfigELocal, Label_EquipoLocal},
                         {FCB_ConfigEVisitante, Label_EquipoVisitante},
                         {EditCompeticion, Label_Competicion}};
            for (const auto &b : boxes) {
                b.combo->setCurrentIndex(b.combo->findText(b.label->text()));
                b.combo->setEditText(b.label->text());
            }
        }
    } else {
        Panel_PasoN->hide();
        CentreBottomButtons();
        BitBtnAceptarS->setEnabled(true);
    }
}

void TFormConfig::ShowVariablesEditorLayout()
{
    SetHeader(LangText[9770]);
    PanelConfig_Menu->hide();
    PanelArchivoCargar->hide();
    for (QWidget *w : {static_cast<QWidget *>(PanelConfig_Info), static_cast<QWidget *>(PanelConfig_Video),
                       static_cast<QWidget *>(PanelConfig_Tiempos), static_cast<QWidget *>(PanelConfig_Equipos),
                       static_cast<QWidget *>(Panel_BarraBotones), static_cast<QWidget *>(Panel_PasoN)})
        w->hide();
    Panel_NuevoLumo->setStyleSheet(QStringLiteral("QFrame#Panel_NuevoLumo{background:#f0f0f0; border:1px solid #f0f0f0;}"));
    Panel_NuevoLumo->move(0, Panel_NuevoLumo->y());

    // The file bar centred at the top, its button 8 pixels left of it; the
    // page 15 pixels below with a black border.
    const int pageW = PanelConfig_Variables->width();
    const int innerW = pageW + 2 * kPageLeft;
    Panel_Archivo_Var->setGeometry((innerW - (FCB_File_Var->width() + 88)) / 2, 16, FCB_File_Var->width() + 88,
                                   Btn_EditorVarA->height());
    Panel_Archivo_Var->setStyleSheet(QStringLiteral("QFrame#Panel_Archivo_Var{background:%1; border:1px solid %2;}")
                                         .arg(kPanelGrey.name(), kFileBarBorder.name()));
    Btn_EditorVarA->move(Panel_Archivo_Var->x() - 8 - Btn_EditorVarA->width(), 16);
    PanelConfig_Variables->move(kPageLeft, Panel_Archivo_Var->y() + Panel_Archivo_Var->height() + 15);
    PanelConfig_Variables->setStyleSheet(QStringLiteral("QFrame#PanelConfig_Variables{background:white; border:1px solid black;}"));
    LayoutVariablesPage(true);
    Panel_NuevoLumo->resize(innerW, PanelConfig_Variables->y() + PanelConfig_Variables->height() + 10);
    for (QWidget *w : {static_cast<QWidget *>(PanelConfig_Variables), static_cast<QWidget *>(Panel_Archivo_Var),
                       static_cast<QWidget *>(Btn_EditorVarA), static_cast<QWidget *>(Panel_NuevoLumo)}) {
        w->show();
        w->raise();
    }
    SetClientSize(Panel_NuevoLumo->width(),
                  Panel_NuevoLumo->y() + Panel_NuevoLumo->height() + BitBtnAceptarS->height() + 2 * kButtonBottomGap);
    const int centre = width() / 2;
    BitBtnAceptarS->move(centre - BitBtnAceptarS->width() - 4, BitBtnAceptarS->y());
    BitBtnAyuda->move(BitBtnAceptarS->x() + BitBtnAceptarS->width() + 7, BitBtnAyuda->y());
    BitBtnCancelar->hide();
    for (QPushButton *b : {BitBtnAceptarS, BitBtnAyuda}) {
        b->show();
        b->raise();
    }
    BitBtnAceptarS->setEnabled(true);
}

void TFormConfig::AlignVariableIcon()
{
    Panel_IconoVariable->setGeometry(Panel_IconoVariable->x(), EditVariableSeleccionada->y(),
                                     Panel_IconoVariable->width(), EditVariableSeleccionada->height());
    Image_IconoVariable->move(Image_IconoVariable->x(), (Panel_IconoVariable->height() - Image_IconoVariable->height()) / 2);
}
