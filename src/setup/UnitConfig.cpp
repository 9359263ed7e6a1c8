// The set-up window: creation, the mode switch, Accept / Cancel / Help, the
// window's own events, its 200 ms timer and the loading panel.
#include "setup/UnitConfig.h"
#include "widgets/WindowParts.h"
#include "setup/UnitConfigParts.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/SystemHelpers.h"
#include "platform/video/TVideoEngine.h"
#include "platform/SessionKeepers.h"
#include "platform/video/VideoView.h"
#include "reports/UnitInformes.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"
#include "widgets/FeatureUnavailable.h"
#include "widgets/PictureControls.h"
#include "widgets/TextFilters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QHideEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QFrame>
#include <QLabel>

#include <exception>
#include <utility>

using namespace ConfigParts;

// Points to the window created last; the constructor sets it and the destructor clears it.
TFormConfig *FormConfig = nullptr;

namespace {
// The accent of a window opened without a main window (tests of the window alone).
const QColor kDefaultAccent(0x00, 0xA5, 0xF4);

QPushButton *makeBottomButton(QWidget *parent, const char *name)
{
    auto *b = MakeNamed<QPushButton>(parent, name);
    b->setIconSize(QSize(21, 21));
    b->resize(kButtonWidth, kButtonHeight);
    // Inside a dialog a push button is auto-default unless told otherwise, and Enter in a text
    // field could press it.
    b->setAutoDefault(false);
    return b;
}
} // namespace

// The order matters: BuildFrame and the page builders create the widgets that FormCreate then
// fills and lays out, and the hooks on the text fields come last because they search for fields
// that already exist. Program().ConfigMode must be set before the window is created, since
// FormCreate picks the layout from it.
TFormConfig::TFormConfig(QWidget *parent)
    : DimmedDialog(parent)
{
    FormConfig = this;
    setObjectName(QStringLiteral("FormConfig"));
    // A fixed dialog with only the system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(Program().ProductTitle);
    // Escape has no action here: the wizard's and the browser's entries
    // stay; Cancelar leaves.
    SetEscapeCloses(false);
    setStyleSheet(QStringLiteral("TFormConfig{background:#f0f0f0;}"));
    // Set before BuildFrame, which paints the header with it.
    m_headerColor = Program().AccentColor.isValid() ? Program().AccentColor : kDefaultAccent;

    BuildFrame();
    BuildStartMenu();
    BuildWizard();
    BuildVideoPanel();
    BuildBrowser();
    BuildReportLauncher();
    // The loading panel covers the window while it is prepared.
    Panel_CargandoComponentes->raise();
    setFixedSize(829, 530);
    FormCreate();
    // Whatever text the user changes, in whichever page, is typed text the
    // close box asks about.
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        OnTextEdited(edit, [this] { m_typed = true; });
    // Both loops reach only the fields that exist now; one created later would not set m_typed,
    // and its text would be lost on closing without a question.
    for (QPlainTextEdit *memo : findChildren<QPlainTextEdit *>())
        OnTextEdited(memo, [this] { m_typed = true; });
    // The session ending with the wizard open: its entries kept as its
    // close's "Sí" keeps them, by the finish (a new analysis) or "Aceptar"
    // (the open analysis's set-up). A finish a check stops, or a new
    // report's wizard with typed entries (it makes a report only when
    // finished), leaves them as stored.
    KeepAtSessionEnd(this, [this] {
        const int mode = Mode();
        // Nothing typed, or the set-up already handed over: there is nothing left to keep.
        if (!m_typed || m_openMatchesCommitted)
            return true;
        // Only modes 1 and 3 have a finish that can keep entries. In the others the answer is true
        // unless a report's wizard is in use.
        if (mode != 1 && mode != 3)
            return ReportKind == 0;
        // While this flag is up, closeEvent does not ask its question, so a close made by the
        // finish goes through silently. The old value returns when the scope ends.
        const QScopedValueRollback asked(m_closingAsked, true);
        if (mode == 3)
            BitBtnAceptarSClick();
        else
            BtnFinalizarClick();
        // The finish reports nothing itself; the committed flag tells whether it went through.
        return m_openMatchesCommitted;
    });
}

TFormConfig::~TFormConfig()
{
    // Freed without ever closing (an opener that failed before showing it):
    // the open matches go back all the same.
    if (!m_closed)
        RestoreOpenMatchesUnlessCommitted();
    DetachWindowHooks(this);
    // A newer window may have taken the pointer over in the meantime, and then it must stay.
    if (FormConfig == this)
        FormConfig = nullptr;
}

// Creates what the pages have in common: header, timer, bottom buttons, loading panel and dialogs.
// The timer is only prepared here; FormActivate starts it.
void TFormConfig::BuildFrame()
{
    FlatPanelConfig_Actual = MakeNamed<QLabel>(this, "FlatPanelConfig_Actual");
    FlatPanelConfig_Actual->setAlignment(Qt::AlignCenter);
    QFont hf = FlatPanelConfig_Actual->font();
    hf.setBold(true);
    FlatPanelConfig_Actual->setFont(hf);
    FlatPanelConfig_Actual->setText(LangText[9000].toUpper());
    Image1 = MakeNamed<QLabel>(FlatPanelConfig_Actual, "Image1");
    Timer4 = new QTimer(this);
    Timer4->setObjectName(QStringLiteral("Timer4"));
    Timer4->setInterval(200);
    connect(Timer4, &QTimer::timeout, this, &TFormConfig::Timer4Timer);
    // Needs the header label made above, since it writes the label's style sheet.
    SetHeaderColor(m_headerColor);

    BitBtnAceptarS = makeBottomButton(this, "BitBtnAceptarS");
    BitBtnCancelar = makeBottomButton(this, "BitBtnCancelar");
    BitBtnAyuda = makeBottomButton(this, "BitBtnAyuda");
    // Accept is designed hidden and disabled: only the modes that commit show it.
    BitBtnAceptarS->hide();
    BitBtnAceptarS->setEnabled(false);
    connect(BitBtnAceptarS, &QPushButton::clicked, this, &TFormConfig::BitBtnAceptarSClick);
    connect(BitBtnCancelar, &QPushButton::clicked, this, &TFormConfig::BitBtnCancelarClick);
    // There is no help: the button says it is not available. Each button
    // shows its hover picture and takes the focus under the pointer.
    SayUnavailableWhenUsed(BitBtnAyuda);
    // Each button has a pair of picture indexes, one at rest and one under the pointer. FormCreate
    // sets the same resting pictures, so a change here has to be repeated there.
    const struct {
        QPushButton *button;
        int rest, hover;
    } bottom[] = {{BitBtnAceptarS, 0, 1}, {BitBtnCancelar, 2, 3}, {BitBtnAyuda, 4, 5}};
    for (const auto &b : bottom) {
        // The entry is captured by copy because the table is a local that is gone when the event
        // arrives.
        OnEventDo(b.button, QEvent::Enter, [this, b] {
            SetButtonGlyph(b.button, b.hover);
            b.button->setFocus();
        });
        OnEventDo(b.button, QEvent::Leave, [this, b] { SetButtonGlyph(b.button, b.rest); });
    }

    // Loading panel: the logo over a framed inner panel with its caption,
    // progress bar and label.
    Panel_CargandoComponentes = MakeFlatPanel(this, "Panel_CargandoComponentes");
    // At x = -1 the left border falls outside the window, and the top one overlaps the header by a
    // pixel.
    Panel_CargandoComponentes->setGeometry(-1, kHeaderHeight - 1, 452, 310);
    ImageLogo3 = MakeNamed<QLabel>(Panel_CargandoComponentes, "ImageLogo3");
    FlatPanel_CargandoPlaylist = MakeFlatPanel(Panel_CargandoComponentes, "FlatPanel_CargandoPlaylist");
    FlatPanel_CargandoPlaylist->setGeometry(20, 150, 412, 70);
    Panel_Cargando = MakeCaption(FlatPanel_CargandoPlaylist, "Panel_Cargando", LangText[9771]);
    Panel_Cargando->setAlignment(Qt::AlignCenter);
    ProgressBar_CargandoComponentes = MakeNamed<QProgressBar>(FlatPanel_CargandoPlaylist, "ProgressBar_CargandoComponentes");
    ProgressBar_CargandoComponentes->setRange(0, 100);
    ProgressBar_CargandoComponentes->setTextVisible(false);
    ProgressBar_CargandoComponentes->setGeometry(10, 28, 392, 14);
    Label_CargandoComponentes = MakeNamed<QLabel>(FlatPanel_CargandoPlaylist, "Label_CargandoComponentes");
    Label_CargandoComponentes->setGeometry(10, 46, 392, 18);
    Label_CargandoComponentes->setAlignment(Qt::AlignCenter);
    Btn_CancelarCarga = MakeNamed<QPushButton>(Panel_CargandoComponentes, "Btn_CancelarCarga");
    Btn_CancelarCarga->setText(LangText[2002]);
    Btn_CancelarCarga->resize(kButtonWidth, kButtonHeight);
    Btn_CancelarCarga->hide();
    // Resizing the outer panel lays out the inner one, whose own resize then fits the bar and
    // label. The widths follow from one to the next without further calls.
    OnEventDo(Panel_CargandoComponentes, QEvent::Resize, [this] { LayoutLoadingPanel(); });
    OnEventDo(FlatPanel_CargandoPlaylist, QEvent::Resize, [this] {
        // Progress bar and label: the inner panel's width less their margins.
        const int margin = ProgressBar_CargandoComponentes->x();
        // An inner panel 412 wide with a margin of 10 leaves 392.
        const int w = FlatPanel_CargandoPlaylist->width() - 2 * margin;
        ProgressBar_CargandoComponentes->resize(w, ProgressBar_CargandoComponentes->height());
        Label_CargandoComponentes->resize(w, Label_CargandoComponentes->height());
    });

    ColorDialog_Config = new ColorDialog(QStringLiteral("ColorDialog_Config"), this);
    SaveDialogVariables = new FileDialog(DialogKind::SaveFile, QStringLiteral("SaveDialogVariables"), this);
    OpenDialogEventos = new FileDialog(DialogKind::OpenFile, QStringLiteral("OpenDialogEventos"), this);
}

// ---------------------------------------------------------------- creation

void TFormConfig::FormCreate()
{
    BusyCursor busy;
    // Kept in an optional so that the lock can be released before the function ends, once the
    // pending events have been handled.
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 14, this);
    // An error in the preparation is logged and the window goes on with what was set so far. The
    // lines after the catch still run, so the redraw lock and ModalBoxOpen do not stay set.
    try {
        SetButtonGlyph(BitBtnAceptarS, 0);
        SetButtonGlyph(BitBtnCancelar, 2);
        SetButtonGlyph(BitBtnAyuda, 4);
        SetButtonGlyph(BitBtnFinalizarNuevoIT, 0);
        SetButtonGlyph(Btn_CancelarNuevoPlaylist, 2);
        SetButtonGlyph(Btn_AyudaNuevoPlaylist, 4);
        ReportKind = 0;
        ReportSubtype = 0;
        CurrentVariablesFile.clear();
        GraficaPeriodosTiempo_C->clear();
        Panel_CargandoComponentes->setStyleSheet(
            QStringLiteral("QFrame#Panel_CargandoComponentes{background:white; border:1px solid #c8c8c8;}"));
        Panel_CargandoComponentes->raise();
        Panel_CargandoComponentes->move(-1, kHeaderHeight - 1);
        // Stays 1 during the preparation, including the processEvents below, and returns to 0 at
        // the end.
        if (Form_Lumo)
            TForm_Lumo::ModalBoxOpen = 1;
        ShowConfigMode(Mode());
        Edit_Marcador->setLineWrapMode(QPlainTextEdit::NoWrap);
        // The teams page takes the left edge of the info page and keeps its own height in the
        // window.
        PanelConfig_Equipos->move(PanelConfig_Info->x(), PanelConfig_Equipos->y());
        BtnMenuNuevoLumo->setText(LangText[2100]);
        BtnMenuNuevoLumo->setToolTip(LangText[86]);
        BtnMenuCargarLumo->setText(LangText[87]);
        BtnMenuCargarLumo->setToolTip(LangText[88]);
        BitBtnAceptarS->setText(LangText[2000]);
        BitBtnCancelar->setText(LangText[2002]);
        BitBtnAyuda->setText(LangText[2004]);
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: OFCF4493 ") + QString::fromLocal8Bit(e.what()));
    }
    QCoreApplication::processEvents();
    lock.reset();
    if (Form_Lumo)
        TForm_Lumo::ModalBoxOpen = 0;
}

// Read from the program state on each call and not stored here. A change of ConfigMode while the
// window is open therefore also changes what accepting, closing and the timer do.
int TFormConfig::Mode() const
{
    return Program().ConfigMode;
}

void TFormConfig::SetButtonGlyph(QAbstractButton *button, int image)
{
    // The pictures are used only when a main window exists; without one the button keeps the icon
    // it has.
    if (button && MainWindow())
        button->setIcon(Pictures().ImageList_Btn21x42.Get(image));
}

// ---------------------------------------------------------------- modes

void TFormConfig::ShowConfigMode(int mode)
{
    // Modes 1 and 3 share the wizard and modes 2 and 5 the browser, which get the mode to tell
    // them apart. A mode not listed changes no layout, but the steps after the switch still run
    // for it.
    switch (mode) {
    case 0:
        ShowMenuLayout();
        break;
    case 1:
    case 3:
        ShowWizardLayout(mode);
        break;
    case 2:
    case 5:
        ShowBrowserLayout(mode);
        break;
    case 8:
        ShowVariablesEditorLayout();
        break;
    case 10:
        ShowCreationLayout();
        break;
    case 11:
        ShowTemplateLayout();
        break;
    case 13:
        ShowNewReportLayout();
        break;
    default:
        break;
    }
    // Loading shows only while a report is created.
    if (mode != 10)
        Panel_CargandoComponentes->hide();
    AlignVariableIcon();
}

void TFormConfig::SetHeader(const QString &text)
{
    FlatPanelConfig_Actual->setText(text);
}

void TFormConfig::SetHeaderColor(const QColor &color)
{
    // Remembered because the timer draws the busy indicator on this colour.
    m_headerColor = color;
    FlatPanelConfig_Actual->setStyleSheet(QStringLiteral("QLabel#FlatPanelConfig_Actual{background:%1; color:%2;}")
                                              .arg(color.name(), TextColorOn(color).name()));
}

void TFormConfig::SetClientSize(int width, int height)
{
    setFixedSize(width, height);
    // Called directly because a window not yet shown gets its resize event only when it appears,
    // while callers may need the header and buttons in place now.
    FormResize();
    // Takes the screen's centre less the window's own centre: on a free area of 1920 x 1040 a
    // window of 829 x 530 goes to 545, 255.
    if (const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TFormConfig::CentreBottomButtons()
{
    // Cancel stands in the middle and the other two are placed from it with gaps of 7 pixels. Only
    // the horizontal place is worked out here; the height comes from PlaceBottomButtonsVertically.
    // Accept becomes visible too, but is not enabled by this.
    const int centre = width() / 2;
    BitBtnCancelar->move(centre - BitBtnCancelar->width() / 2, BitBtnCancelar->y());
    BitBtnAceptarS->move(BitBtnCancelar->x() - 7 - BitBtnAceptarS->width(), BitBtnCancelar->y());
    BitBtnAyuda->move(BitBtnCancelar->x() + BitBtnCancelar->width() + 7, BitBtnCancelar->y());
    for (QPushButton *b : {BitBtnAceptarS, BitBtnCancelar, BitBtnAyuda}) {
        b->show();
        b->raise();
    }
}

void TFormConfig::PlaceBottomButtonsVertically()
{
    for (QPushButton *b : {BitBtnAceptarS, BitBtnCancelar, BitBtnAyuda})
        b->move(b->x(), height() - kButtonBottomGap - b->height());
}

// ---------------------------------------------------------------- accept, cancel

void TFormConfig::BitBtnAceptarSClick()
{
    switch (Mode()) {
    case 2:
        // The cover is painted at once, before the loading starts, because the event loop does not
        // get to draw it while the call below is running.
        ShowLoadingCover();
        LoadSelectedAnalyses();
        break;
    case 3:
        // BtnFinalizarClick does the work; what follows brings the open analysis window up to date
        // and marks the match.
        BtnFinalizarClick();
        if (Form_Lumo && TagOf(Form_Lumo->Panel_Menu_Lumo) == 1)
            Form_Lumo->Btn_AplicLumo_Buscar2->click();
        if (Form_Datos) {
            TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
            // Without a current row, -1 becomes 0 and the first match is marked.
            matches.SetCell(TableStore::MatchUnsaved, qMax(0, matches.CurrentRow()), QStringLiteral("1"));
        }
        break;
    case 5:
        CopyReportMatches();
        break;
    case 8:
        // A hidden name box means that no new name is being asked for. isHidden looks at the box's
        // own state, whereas isVisible would also be false when only a parent is hidden.
        if (Edit_Nuevo_ArchivoVar->isHidden() || !Edit_Nuevo_ArchivoVar->text().isEmpty()) {
            // A name typed but not yet entered is taken first; a refused one
            // keeps the window open.
            if (!Edit_Nuevo_ArchivoVar->isHidden() && !Edit_Nuevo_ArchivoVarEnter())
                break;
            Btn_SaveVar->click();
            close();
        } else {
            // The answer is not used: whichever button is pressed, the focus goes back to the
            // empty name box and the window stays.
            ShowMessage(MsgIcon::Information, LangText[9772],
                        LangText[1025], QMessageBox::Yes | QMessageBox::No);
            Edit_Nuevo_ArchivoVar->setFocus();
        }
        break;
    default:
        break;
    }
}

void TFormConfig::BitBtnCancelarClick()
{
    // From a playlist or multimedia report's wizard, Cancel goes back to the launcher page instead
    // of closing the window.
    if (ReportKind == 1 || ReportKind == 2) {
        ShowLauncherPage();
    } else {
        // Cancelling is already the answer, so closeEvent must not ask about typed entries. The
        // open matches are put back when the window hides.
        const QScopedValueRollback asked(m_closingAsked, true);
        close();
    }
}

void TFormConfig::KeepOpenMatchesForCancel()
{
    // Only the first call takes a copy. A second one, made after the table had changed, would
    // store the changed matches as the state to return to.
    if (!m_openMatchesAtOpen && Form_Datos)
        m_openMatchesAtOpen = Form_Datos->HG_ListaMultiPartidos.Save();
}

void TFormConfig::CommitOpenMatches()
{
    // From here on the close asks nothing, and the earlier open matches are no longer put back.
    m_openMatchesCommitted = true;
    // The list is emptied before the loop runs, so a second commit does not file the same crests
    // again. Crests picked in a window that is never committed do not get this far.
    for (const PickedCrest &picked : std::exchange(m_pickedCrests, {}))
        KeepTeamCrest(CrestOwner{picked.own, picked.name, picked.folder}, picked.copy, picked.logCode);
}

void TFormConfig::RestoreOpenMatchesUnlessCommitted()
{
    // Puts the copy back only when one was taken and the set-up was not handed over. A window that
    // never called KeepOpenMatchesForCancel leaves the table alone.
    if (m_openMatchesAtOpen && !m_openMatchesCommitted && Form_Datos)
        Form_Datos->HG_ListaMultiPartidos.Restore(*m_openMatchesAtOpen);
    // The copy is dropped in either case, so calling this again changes nothing.
    m_openMatchesAtOpen.reset();
}

// ---------------------------------------------------------------- form events

bool TFormConfig::event(QEvent *e)
{
    // Runs at every activation, not only the first, so FormActivate has to stand being repeated.
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    // The variables editor lists its files when it shows.
    if (e->type() == QEvent::Show && Mode() == 8 && !m_variableFilesListed && MainWindow())
        ListVariablesFiles(Program().DataRoot + QStringLiteral("Users"), UserVariablesFolder());
    return DimmedDialog::event(e);
}

void TFormConfig::FormActivate()
{
    // Modes from 10 on keep the header colour they were given.
    if (Mode() < 10)
        SetHeaderColor(Program().AccentColor.isValid() ? Program().AccentColor : kDefaultAccent);
    // Widgets are looked up by object name, so renaming one without changing this table leaves its
    // caption unset with no error. The last value chooses between tooltip and visible text.
    const struct {
        const char *name;
        int text;
        bool hint;
    } captions[] = {
        {"Image_Bandera_EA", 2172, true},     {"Image_Bandera_EB", 2172, true},
        {"BtnConfig_InfoBN", 2120, true},     {"BtnConfig_Info", 2120, true},
        {"Panel2_ArchivoLumo", 9000, false},  {"Panel2_NombreArchivo", 2102, false},
        {"Panel2_FechaArchivo", 2515, false}, {"Panel2_HoraArchivo", 2516, false},
        {"Panel2_Autor", 2517, false},        {"Panel2_Organizacion", 2518, false},
        {"Panel2_EquipoLocal", 2510, false},  {"Panel2_EquipoVisitante", 2511, false},
        {"Panel2_Marcador", 2519, false},     {"Panel2_Fecha", 2515, false},
        {"Panel2_Competicion", 2504, false},  {"Panel2_Lugar", 2520, false},
        {"Panel2_Observaciones", 2521, false},
    };
    for (const auto &c : captions) {
        QWidget *w = findChild<QWidget *>(QLatin1String(c.name));
        // Names with no widget in this window are passed over.
        if (!w)
            continue;
        if (c.hint)
            w->setToolTip(LangText[c.text]);
        else if (auto *label = qobject_cast<QLabel *>(w))
            label->setText(LangText[c.text]);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            button->setText(LangText[c.text]);
    }
    // The ticks begin with the first activation. Starting a running timer only begins its 200 ms
    // anew, so repeated activations do not add ticks.
    Timer4->start();
}

void TFormConfig::resizeEvent(QResizeEvent *e)
{
    DimmedDialog::resizeEvent(e);
    FormResize();
}

void TFormConfig::FormResize()
{
    // One pixel wider than the window on each side, which keeps the side borders out of sight. For
    // a window of 829 the label is 831 wide, and Image1 ends at 830 inside it, exactly the
    // window's right edge.
    FlatPanelConfig_Actual->setGeometry(-1, 0, width() + 2, kHeaderHeight);
    Image1->setGeometry(FlatPanelConfig_Actual->width() - kHeaderHeight - 1, 0, kHeaderHeight, kHeaderHeight);
    PlaceBottomButtonsVertically();
}

void TFormConfig::closeEvent(QCloseEvent *e)
{
    const int mode = Mode();
    // The question appears only for typed entries in a visible wizard that has neither been
    // committed nor been asked about. The finish, Cancel and the session's end raise
    // m_closingAsked first when they close on purpose.
    if (m_typed && !m_closingAsked && !m_openMatchesCommitted && isVisible() && (mode == 1 || mode == 3)) {
        const bool keep =
            ShowMessage(MsgIcon::Information, LangText[1026], LangText[1025], QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
        // Answering no goes straight on to the close, and hideEvent then restores the open
        // matches.
        if (keep) {
            // A check that stops the finish says why and keeps the window
            // with what it shows; a finish hands the set-up over, and this
            // close goes on (the finish's own close waits for it).
            const QScopedValueRollback asked(m_closingAsked, true);
            if (mode == 3)
                BitBtnAceptarSClick();
            else
                BtnFinalizarClick();
            // Without a commit the finish was stopped, so the close is refused and the entries
            // stay on screen.
            if (!m_openMatchesCommitted) {
                e->ignore();
                return;
            }
        }
    }
    DimmedDialog::closeEvent(e);
}

void TFormConfig::hideEvent(QHideEvent *e)
{
    // The closing work hangs on hiding because mode 10 ends with a plain hide() that never passes
    // through closeEvent. A spontaneous event comes from the window system, as when minimising,
    // and is no close. m_closed makes the work run once and tells the destructor that it has been
    // done.
    if (!m_closed && !e->spontaneous()) {
        m_closed = true;
        // Comes first so that the timer is stopped before events are processed further down.
        FormClose();
        // The variables editor saves its file when the window goes.
        if (Mode() == 8)
            Btn_SaveVar->click();
        RestoreOpenMatchesUnlessCommitted();
    }
    DimmedDialog::hideEvent(e);
    if (m_closed && !e->spontaneous()) {
        // Lets the hiding take effect before the remaining windows are put in order.
        QCoreApplication::processEvents();
        // With both the report and the analysis open, the main window goes to the back. The report
        // is raised last and so ends on top.
        if (Form_Informe1.IsVisible() && Form_Lumo.IsVisible()) {
            if (MainWindow())
                MainWindowWidget()->lower();
            Form_Lumo->raise();
            Form_Informe1->raise();
        }
    }
}

void TFormConfig::FormClose()
{
    TrimWorkingSet();
    VG_ConfigVideo->ClosePlayer();
    if (Form_Lumo)
        TForm_Lumo::ModalBoxOpen = 0;
    BrowserRebuilding = 1;
    // A tick after the close could still save the variables file or advance the loading bar.
    Timer4->stop();
}

// ---------------------------------------------------------------- timer

void TFormConfig::Timer4Timer()
{
    // Runs every 200 ms while the window is in use: it moves the busy indicator and the template
    // strip in any mode, then does the work of mode 8 or 10.
    StepBusyIndicator(Image1, m_headerColor);
    if (Panel_CargandoComponentes->isVisible())
        Panel_CargandoComponentes->repaint();
    ScrollTemplateStrip();
    const int mode = Mode();
    if (mode == 8) {
        // The count is kept in the timer's tag. At 151 ticks of 200 ms, about 30 seconds, the
        // variables file is saved and the count starts over.
        int ticks = TagOf(Timer4) + 1;
        if (ticks >= 151) {
            Btn_SaveVar->click();
            ticks = 0;
        }
        SetTag(Timer4, ticks);
    } else if (mode == 10) {
        // The bar advances here by time, not by work done: from 40 it takes six more ticks, 1.2
        // seconds, to reach 100. The sum is tested before it is capped, so the tick that fills the
        // bar also hides the window.
        const int progress = ProgressBar_CargandoComponentes->value() + 10;
        ProgressBar_CargandoComponentes->setValue(qMin(progress, 100));
        if (progress >= 100) {
            // Hiding leads through hideEvent to FormClose, which stops this timer.
            hide();
            TrimWorkingSet();
            if (Form_Lumo.IsVisible())
                Form_Lumo->raise();
        }
    }
}

// ---------------------------------------------------------------- loading panel

void TFormConfig::LayoutLoadingPanel()
{
    // Inner panel: full width less its margins, at half the panel's height;
    // the logo centred 20 pixels above it.
    if (const QPixmap logo = Form_Datos ? Form_Datos->ProductLogo() : QPixmap(); !logo.isNull()) {
        ImageLogo3->setPixmap(logo);
        // The label takes the picture's size, because the centring below uses the label's width
        // and height. Without a logo it keeps the size it had.
        ImageLogo3->resize(ImageLogo3->pixmap().size());
    }
    const int margin = FlatPanel_CargandoPlaylist->x();
    // For a panel of 452 x 310 and a margin of 20, the inner panel starts at 155 and is 412 wide.
    // A logo 100 high then stands at 155 - 20 - 100 = 35.
    FlatPanel_CargandoPlaylist->setGeometry(margin, Panel_CargandoComponentes->height() / 2,
                                            Panel_CargandoComponentes->width() - 2 * margin,
                                            FlatPanel_CargandoPlaylist->height());
    Panel_Cargando->setGeometry(0, 0, FlatPanel_CargandoPlaylist->width(), 20);
    ImageLogo3->move((Panel_CargandoComponentes->width() - ImageLogo3->width()) / 2,
                     FlatPanel_CargandoPlaylist->y() - 20 - ImageLogo3->height());
    Btn_CancelarCarga->move((Panel_CargandoComponentes->width() - Btn_CancelarCarga->width()) / 2,
                            FlatPanel_CargandoPlaylist->y() + FlatPanel_CargandoPlaylist->height() + 12);
}

void TFormConfig::ShowLoadingCover()
{
    // Stretches the panel from its present top to the window's lower edge, with a pixel to spare
    // on both sides. The change of size brings LayoutLoadingPanel into play, which centres the
    // contents anew.
    Panel_CargandoComponentes->setGeometry(-1, Panel_CargandoComponentes->y(), width() + 2,
                                           height() - Panel_CargandoComponentes->y());
    ImageLogo3->show();
    Panel_CargandoComponentes->show();
    Panel_CargandoComponentes->raise();
    // Draws immediately instead of waiting for the event loop, since the caller starts a long task
    // next.
    Panel_CargandoComponentes->repaint();
}
