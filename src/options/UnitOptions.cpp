// The options window's frame: creation, the modes and their layout, show,
// activate, close, resize, the busy timer and the dispatch of Accept.
#include "options/UnitOptions.h"
#include "widgets/WindowParts.h"
#include "options/UnitOptionsParts.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "platform/RedrawLock.h"
#include "platform/video/TVideoEngine.h"
#include "platform/SessionKeepers.h"
#include "platform/video/VideoView.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "teams/PendingClipJobs.h"
#include "teams/UnitSujetos.h"
#include "widgets/FeatureUnavailable.h"
#include "widgets/PictureControls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QLabel>

using namespace OptionsParts;

namespace OptionsParts {
namespace {
int gNoLockOwner = 0;
}

int &LockOwner()
{
    return RedrawLockOwner();
}

// Searches the top-level widgets, which include hidden ones, so a result does not mean the dialog
// is on screen. Gives null when there is none.
TFormSujetos *OpenTeamsDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<TFormSujetos *>(w))
            return dialog;
    return nullptr;
}
} // namespace OptionsParts

namespace {

QString UserName()
{
    return Program().CurrentUserName;
}

// Read anew at each call: Timer4Timer picks up a changed accent colour at its next tick, while
// BuildFrame writes the colour of that moment into the header's style sheet.
QColor HeaderColour()
{
    return Program().AccentColor.isValid() ? Program().AccentColor : QColor(0x00, 0xA5, 0xF4);
}


// A picture control primed white with a black one-pixel frame.
void PrimeTrimPicture(QLabel *image, int width, int height)
{
    // At least one pixel each way, since a pixmap of zero width or height is null and cannot be
    // painted on.
    QPixmap pixmap(qMax(1, width), qMax(1, height));
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    // A one-pixel outline covers one pixel more than the rectangle's size, so a 100 by 20 picture
    // needs a 99 by 19 rectangle; without the adjustment the right and bottom edges would fall
    // outside.
    p.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    p.end();
    image->setPixmap(pixmap);
}
} // namespace

// The Build calls create the controls and must come before FormCreate, which sets icons, sizes,
// texts and values on them through their pointers.
TForm_Options::TForm_Options(QWidget *parent)
    : DimmedDialog(parent)
    , m_coverRandom(std::uint64_t(QDateTime::currentMSecsSinceEpoch()))
{
    setObjectName(QStringLiteral("Form_Options"));
    setMouseTracking(true);
    // Escape acts only where a page gives it an action (the clip editor's
    // preview, the export tree); elsewhere the options typed stay.
    SetEscapeCloses(false);
    // The two hidden record memos hold 200 lines.
    for (HiddenMemo *memo : {&ExportClip_TXT, &ExportClipTXT_Copia})
        *memo = QStringList(200, QString());
    BuildFrame();
    BuildMenu();
    BuildGeneralPage();
    BuildAnalysisPages();
    BuildReportPages();
    BuildClipPanels();
    BuildFolderPicker();
    m_filtering = true;
    resize(kGeneralLeft + kGeneralWidth + kMenuLeft, kGeneralTop + kGeneralHeight + kButtonHeight + 30);
    FormCreate();
    // The session ending with the window open keeps what its "Aceptar"
    // keeps: the options of its pages, or the clip being edited. A folder
    // picker left open keeps the folder the row had. An export not started
    // is nothing stored.
    KeepAtSessionEnd(this, [this] {
        // The mode is read when the session ends, not when the handler is registered, so it is
        // that of the page then shown. Modes outside 0 to 10, such as the export mode 11, report
        // success with nothing stored.
        const int mode = OptionsMode();
        if (mode >= 0 && mode <= 9) {
            if (Panel_Select_Dir->isVisible())
                Btn_CerrarSelectDirClick();
            return CommitOptions();
        }
        if (mode == 10)
            return AcceptClipEditor();
        return true;
    });
}

TForm_Options::~TForm_Options()
{
    // The child widgets are still alive in this body and are destroyed later by the base class.
    // The flag raised once the controls were built goes down before that.
    m_filtering = false;
    DetachWindowHooks(this);
}

void TForm_Options::BuildFrame()
{
    FlatPanelOptions_Actual = MakeNamed<QLabel>(this, "FlatPanelOptions_Actual");
    FlatPanelOptions_Actual->setAlignment(Qt::AlignCenter);
    QFont hf = FlatPanelOptions_Actual->font();
    hf.setPointSize(hf.pointSize() + 3);
    hf.setBold(true);
    FlatPanelOptions_Actual->setFont(hf);
    const QColor header = HeaderColour();
    FlatPanelOptions_Actual->setStyleSheet(
        QStringLiteral("background:%1; color:%2;").arg(header.name(), TextColorOn(header).name()));
    Image1 = MakeNamed<QLabel>(FlatPanelOptions_Actual, "Image1");

    BitBtnAceptarO = MakeNamed<QPushButton>(this, "BitBtnAceptarO");
    BitBtnCancelarO = MakeNamed<QPushButton>(this, "BitBtnCancelarO");
    BitBtnAyudaO = MakeNamed<QPushButton>(this, "BitBtnAyudaO");
    for (QPushButton *b : {BitBtnAceptarO, BitBtnCancelarO, BitBtnAyudaO}) {
        b->resize(kButtonWidth, kButtonHeight);
        // Push buttons in a dialog are auto-default, so Enter typed in a field could press one of
        // them; this switches that off.
        b->setAutoDefault(false);
        b->setIconSize(QSize(21, 21));
        b->installEventFilter(this);
    }
    connect(BitBtnAceptarO, &QPushButton::clicked, this, &TForm_Options::BitBtnAceptarOClick);
    connect(BitBtnCancelarO, &QPushButton::clicked, this, &TForm_Options::BitBtnCancelarOClick);
    // There is no help: the button says it is not available.
    SayUnavailableWhenUsed(BitBtnAyudaO);

    // Only configured here. FormActivate starts it, and hideEvent and FormClose stop it, so it
    // ticks five times a second while the window is in use.
    Timer4 = MakeNamed<QTimer>(this, "Timer4");
    Timer4->setInterval(200);
    connect(Timer4, &QTimer::timeout, this, &TForm_Options::Timer4Timer);
    Timer_NuevaGrabacion = MakeNamed<QTimer>(this, "Timer_NuevaGrabacion");
    Timer_NuevaGrabacion->setInterval(1000);
}

// The steps share one try block: an exception in one skips all the later ones, so a failure while
// loading the option values also leaves the captions unset. It is logged and the constructor
// carries on with the window as far as it got.
void TForm_Options::FormCreate()
{
    try {
        // 1. Output extension and the glyphs of the buttons.
        ClipOutputExt = QStringLiteral(".wmv");
        BitBtnAceptarO->setIcon(Pictures().ImageList_Btn21x42.Get(0));
        BitBtnCancelarO->setIcon(Pictures().ImageList_Btn21x42.Get(2));
        BitBtnAyudaO->setIcon(Pictures().ImageList_Btn21x42.Get(4));
        Btn_CancelarGrabacion->setIcon(Pictures().ImageList_Btn21x42.Get(2));
        // 2. The clip editor's trim-bar pictures and the persistence track.
        PrimeTrimPicture(Image_EVC, Image_EVC->width(), Image_EVC->height());
        PrimeTrimPicture(Image_Pos_EVC, Image_Pos_EVC->width(), Image_Pos_EVC->height());
        Image_Persistencia->resize(3000, Image_Persistencia->height());
        // 3. The layout of the page last shown.
        ShowOptionsMode(Program().OptionsPage);
        // 4. Clip-editor starting values.
        TrimBarPixelsPerSecond = 25;
        ExportSelectedCount = 0;
        SetTag(Btn_SelectorImagen, 11);
        Btn_SelectorImagen->setText(QStringLiteral("1"));
        OverlayTab = -1;
        CoverFrames = 0;
        InitialFrameFrames = 0;
        PlayPosDragging = false;
        DrawColour1 = QColor(0x00, 0xFF, 0x00);
        DrawColour2 = QColor(0x00, 0x00, 0xFF);
        // 5. The overlay text starts empty: its last line goes.
        if (!Edit_TextoOverlay->document()->isEmpty()) {
            QTextCursor c(Edit_TextoOverlay->document()->lastBlock());
            c.select(QTextCursor::BlockUnderCursor);
            c.removeSelectedText();
        }
        // 6. The user's pending-clip folder (not created here).
        const QString folder = ClipJobFolder(Program().DataRoot, Program().CurrentUserName);
        // An empty folder stays empty; adding the slash to it would give "/", the root of the file
        // system.
        TmpRecFolder = folder.isEmpty() ? QString() : folder + u'/';
        // 7. The options pages take their current values.
        const int page = Program().OptionsPage;
        if (page >= -1 && page <= 10)
            LoadOptionValues();
        // 8. Texts of the language table.
        ApplyCaptions();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: OFOP3201 ") + QString::fromLocal8Bit(e.what()));
    }
}

void TForm_Options::ApplyCaptions()
{
    Panel2_Menu_Opciones->setText(LangText[351]);
    // Each menu entry is a pair of buttons. Both get the same text and hint, because
    // LayoutOptionsMode shows the twin of the current page and hides the other two twins.
    const struct { QPushButton *small, *twin; int text, hint; } entries[] = {
        {Btn_Config_General, Btn_Config_General2, 2303, 2304},
        {Btn_Op_User_Edit, Btn_Op_User_Edit2, 9000, 2305},
        {Btn_Op_User_Present, Btn_Op_User_Present2, 9004, 2306}};
    for (const auto &e : entries) {
        for (QPushButton *b : {e.small, e.twin}) {
            b->setText(LangText[e.text]);
            b->setToolTip(LangText[e.hint]);
        }
    }
    Panel2_Path_DATA->setText(LangText[2310]);
    Panel2_Path_Videos->setText(LangText[2311]);
    Panel2_Path_Informes->setText(LangText[2312]);
    Panel2_Config_General1->setText(LangText[2104]);
    Panel2_Config_General2->setText(LangText[2302]);
    Label_EditorVariables->setText(LangText[121]);
    Label_EditorComenTec->setText(LangText[2330]);
    Label_EditorPlantInformes->setText(LangText[2331]);
    Btn_EditorVariables->setToolTip(LangText[2332]);
    Btn_EditorComenTec->setToolTip(LangText[2333]);
    Btn_EditorPlantInformes->setToolTip(LangText[2334]);
    BitBtnAceptarO->setText(LangText[2000]);
    BitBtnCancelarO->setText(LangText[2002]);
    BitBtnAyudaO->setText(LangText[2004]);
    Edit_TextoPortada->setToolTip(LangText[168]);
    Edit_TextoPortadaSub->setToolTip(LangText[169]);
    Btn_NuevaCarpeta->setText(LangText[350]);
}

// ---------------------------------------------------------------- modes

int TForm_Options::OptionsMode() const
{
    // The mode has no field of its own: it is the tag of the Accept button, written by
    // ShowOptionsMode. Setting that tag to anything else would change what Accept and the
    // session-end handler store.
    return TagOf(BitBtnAceptarO);
}

// Runs in three stages: common placement, the layout of the mode, then a tail that follows the
// sizes the layout left. Modes 0 to 7, 8, 10 and 11 have a layout; another value, such as -1 or 9,
// gets only the common steps and the tail.
void TForm_Options::ShowOptionsMode(int mode)
{
    // Common steps.
    SetTag(BitBtnAceptarO, mode);
    const int w = Panel_Config_General2->width();
    Panel2_Config_General1->setGeometry(0, 0, w / 2, kTabHeight);
    // The second tab starts one pixel inside the first so that their borders overlap, and it takes
    // the odd pixel: with w 401 the first covers 0 to 199, and the second starts at 199 and is 202
    // wide, ending flush at 401.
    Panel2_Config_General2->setGeometry(w / 2 - 1, 0, w - w / 2 + 1, kTabHeight);
    Panel_Config_General1->move(1, Panel2_Config_General1->y() + Panel2_Config_General1->height());
    Panel_Config_Lumo->move(Panel_Config_General2->pos());
    Panel_Config_Presentacion->move(Panel_Config_General2->pos());
    for (QWidget *field : {static_cast<QWidget *>(Panel2_Op_Grabacion), static_cast<QWidget *>(Panel_Path_REC_Clip),
                           static_cast<QWidget *>(Panel2_FileNameClipVideo),
                           static_cast<QWidget *>(Panel_FileNameClipVideo)})
        field->hide();
    // Comes before the layouts because LayoutAnalystToolsMode hides these buttons again.
    for (QPushButton *b : {BitBtnAceptarO, BitBtnCancelarO, BitBtnAyudaO})
        b->show();

    if (mode >= 0 && mode <= 7)
        LayoutOptionsMode(mode);
    else if (mode == 8)
        LayoutAnalystToolsMode();
    else if (mode == 10 || mode == 11)
        LayoutClipMode(mode);

    // Common tail.
    LayoutFrame();
    // From here on sizes are copied from Panel_Config_General2, which the layouts may resize, so
    // this cannot move above them.
    Panel_Config_General2Resize();
    Panel_Config_Lumo->resize(Panel_Config_General2->width(), Panel_Config_Lumo->height());
    Panel_Config_Presentacion->resize(Panel_Config_General2->width(), Panel_Config_Presentacion->height());
    Panel_Menu_Opciones->resize(Panel_Menu_Opciones->width(), Panel_Config_General2->height());
}

// The counterpart of LayoutAnalystToolsMode: the geometry, panel colours, window style and tabs
// changed there are set back here. A new change made there needs its reverse here, or it stays
// when an options page is shown next.
void TForm_Options::RestoreOptionsFrame()
{
    // A window laid out for the analyst tools returns to the designed pages.
    Panel_Menu_Opciones->show();
    Panel_Config_General2->setGeometry(kGeneralLeft, kGeneralTop, kGeneralWidth, kGeneralHeight);
    SetPanelLook(Panel_Config_General2, kPageColour, QColor(0xC8, 0xC8, 0xC8));
    SetPanelLook(Panel_Config_General1, kPageColour, kPageColour);
    setStyleSheet(QString());
    Panel2_Config_General1->show();
    Panel2_Config_General2->show();
    Panel_Edit_Ovelay->hide();
}

void TForm_Options::LayoutOptionsMode(int mode)
{
    RestoreOptionsFrame();
    const QString caption = LangText[2300] + QStringLiteral(" (") + UserName() + u')';
    FlatPanelOptions_Actual->setText(caption);
    setWindowTitle(caption);
    // Mode 0 marks the general entry, 1 to 4 the Btn_Op_User_Edit2 entry and 5 to 7 the
    // Btn_Op_User_Present2 entry. The choice of panel below uses the same bounds, so the two must
    // change together.
    QPushButton *twin = mode == 0 ? Btn_Config_General2 : mode <= 4 ? Btn_Op_User_Edit2 : Btn_Op_User_Present2;
    for (QPushButton *t : {Btn_Config_General2, Btn_Op_User_Edit2, Btn_Op_User_Present2})
        t->setVisible(t == twin);
    twin->raise();
    if (mode == 0) {
        Panel_Config_General2->show();
        Panel_Config_General2->raise();
        Panel2_Config_General2Click();
    } else if (mode <= 4) {
        Panel_Config_Lumo->show();
        Panel_Config_Lumo->raise();
    } else {
        Panel_Config_Presentacion->show();
        Panel_Config_Presentacion->raise();
    }
    // The right margin repeats the menu's left one. The 30 pixels are split around the buttons:
    // LayoutFrame puts them 15 above the bottom edge, which leaves 15 between them and the panel.
    // The height comes from Panel_Config_Lumo on all these pages, so the window keeps its height
    // from page to page.
    resize(Panel_Config_General2->x() + Panel_Config_General2->width() + Panel_Menu_Opciones->x(),
           Panel_Config_Lumo->y() + Panel_Config_Lumo->height() + BitBtnCancelarO->height() + 30);
}

void TForm_Options::LayoutAnalystToolsMode()
{
    const QString caption = LangText[2104].toUpper() + QStringLiteral(" (") + UserName() + u')';
    FlatPanelOptions_Actual->setText(caption);
    setWindowTitle(caption);
    Panel_Edit_Ovelay->hide();
    // The panel takes the menu's own position and is raised over it, with room for two columns as
    // wide as Panel_EditorVariables.
    Panel_Config_General2->setGeometry(Panel_Menu_Opciones->x(), Panel_Menu_Opciones->y(),
                                       2 * Panel_EditorVariables->width(), Panel_Config_General2->height());
    Panel_Config_General2->show();
    Panel_Config_General2->raise();
    Panel_Config_General1->move(Panel_Config_General1->x(), 1);
    Panel_Config_General1->show();
    Panel_Config_General1->raise();
    Panel2_Config_General1->hide();
    Panel2_Config_General2->hide();
    SetPanelLook(Panel_Config_General1, Qt::white, Qt::white);
    SetPanelLook(Panel_Config_General2, Qt::white, Qt::white);
    setStyleSheet(QStringLiteral("TForm_Options{background:white;}"));
    const QRect g = Panel_Config_General2->geometry();
    // No space is added for the buttons, which are hidden just below; the panel's left offset
    // serves as the bottom margin too.
    resize(g.x() + g.width() + Panel_Menu_Opciones->x(), g.y() + g.height() + g.x());
    for (QPushButton *b : {BitBtnAceptarO, BitBtnCancelarO, BitBtnAyudaO})
        b->hide();
}

// ---------------------------------------------------------------- frame handlers

void TForm_Options::LayoutFrame()
{
    // One pixel wider than the window on each side, so the header's left and right edges fall
    // outside it.
    FlatPanelOptions_Actual->setGeometry(-1, 0, width() + 2, kHeaderHeight);
    const int h = FlatPanelOptions_Actual->height();
    // A square at the right end, in header coordinates, which start at -1. In a window 800 wide
    // the header is 802; with h 40 the picture starts at 761, which is 760 in the window, and ends
    // exactly at its right edge.
    Image1->setGeometry(FlatPanelOptions_Actual->width() - 1 - h, 0, h, h);
    const int top = height() - 15 - BitBtnCancelarO->height();
    // Cancel is centred first because the other two are placed from its position, 7 pixels to
    // either side.
    BitBtnCancelarO->move(width() / 2 - BitBtnCancelarO->width() / 2, top);
    BitBtnAceptarO->move(BitBtnCancelarO->x() - 7 - BitBtnAceptarO->width(), top);
    BitBtnAyudaO->move(BitBtnCancelarO->x() + BitBtnCancelarO->width() + 7, top);
    for (QPushButton *b : {BitBtnAceptarO, BitBtnCancelarO, BitBtnAyudaO})
        b->raise();
}

// Each frame button has a rest and a hot glyph: entering Cancel shows picture 3, leaving it puts 2
// back. An enabled frame button also takes the keyboard focus when entered. The picker and
// launcher buttons go to their own handlers, and any other object is ignored.
void TForm_Options::FrameButtonHover(QObject *button, bool entered)
{
    const struct { QPushButton *button; int rest, hot; } frame[] = {
        {BitBtnAceptarO, 0, 1}, {BitBtnCancelarO, 2, 3}, {BitBtnAyudaO, 4, 5}};
    for (const auto &f : frame) {
        if (button != f.button)
            continue;
        f.button->setIcon(Pictures().ImageList_Btn21x42.Get(entered ? f.hot : f.rest));
        if (entered && f.button->isEnabled())
            f.button->setFocus();
        return;
    }
    if (button == Btn_SelectDir || button == Btn_NuevaCarpeta)
        PickerButtonHover(button, entered);
    else if (button == Btn_EditorVariables || button == Btn_EditorComenTec || button == Btn_EditorPlantInformes)
        LauncherHover(static_cast<QToolButton *>(button), entered);
}

void TForm_Options::resizeEvent(QResizeEvent *event)
{
    DimmedDialog::resizeEvent(event);
    // ShowOptionsMode also lays out the frame itself, because Qt holds back the resize event of a
    // hidden window until it is shown.
    LayoutFrame();
}

bool TForm_Options::event(QEvent *e)
{
    // The event still goes on to the base class, which needs it for its own handling of
    // activation.
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return DimmedDialog::event(e);
}

void TForm_Options::showEvent(QShowEvent *event)
{
    DimmedDialog::showEvent(event);
    // Centred on the screen, as every mode leaves it.
    if (const QScreen *screen = this->screen()) {
        const QRect s = screen->geometry();
        // The screen's own origin counts with several monitors: on a screen 1920 wide that starts
        // at x 1920, a window 800 wide goes to 1920 + 960 - 400 = 2480.
        move(s.x() + s.width() / 2 - width() / 2, s.y() + s.height() / 2 - height() / 2);
    }
}

void TForm_Options::FormActivate()
{
    // Starting a running timer only restarts its interval, so repeated activations do not add up.
    if (isVisible())
        Timer4->start();
}

void TForm_Options::hideEvent(QHideEvent *event)
{
    Timer4->stop();
    DimmedDialog::hideEvent(event);
}

void TForm_Options::Timer4Timer()
{
    StepBusyIndicator(Image1, HeaderColour());
    // The overlays are refreshed only while the player is open and Panel_REC_Clip_Tiempo is
    // hidden; the busy indicator above moves at every tick.
    if (!Panel_REC_Clip_Tiempo->isVisible() && VG_ConfigMarcaAgua->PlayerState() != ps_Closed)
        VG_ConfigMarcaAgua->RefreshPlayerOverlays();
}

void TForm_Options::closeEvent(QCloseEvent *event)
{
    DimmedDialog::closeEvent(event);
}

void TForm_Options::done(int result)
{
    // accept() and reject() both end here. FormClose processes pending events, and a close or
    // Cancel handled among them would call done() again; the flag keeps that inner call from
    // entering FormClose a second time. It is lowered at the end so that the window can be shown
    // and closed again.
    if (!m_closing) {
        m_closing = true;
        FormClose();
    }
    DimmedDialog::done(result);
    m_closing = false;
}

// Runs while the dialog is still up, before the base class ends it. The player is closed first and
// the pending events are processed after it, so whatever the closing has queued is handled while
// the controls still exist.
void TForm_Options::FormClose()
{
    if (Form_Lumo)
        TForm_Lumo::ModalBoxOpen = 0;
    Timer4->stop();
    if (TFormSujetos *teams = OpenTeamsDialog()) {
        teams->raise();
        teams->activateWindow();
    }
    VG_ConfigMarcaAgua->ClosePlayer();
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------- Accept, Cancel

void TForm_Options::BitBtnAceptarOClick()
{
    // Held until the handler returns, so it covers the commit and the accept() call and is
    // released on the early returns too.
    RedrawLockGuard lock(LockOwner(), 111, this);
    const int mode = OptionsMode();
    if (mode >= 0 && mode <= 9) {
        // With the folder picker open Accept does nothing and the picker stays; the session-end
        // handler closes it instead, as nobody is there to do so.
        if (Panel_Select_Dir->isVisible())
            return;
        bool saved = true;
        {
            // The inner block ends the busy cursor before accept() starts closing the window.
            BusyCursor busy;
            saved = CommitOptions();
        }
        // Not saved: the window stays, as after no "Aceptar", for the user
        // to try again or to cancel.
        if (saved)
            accept();
    } else if (mode == 10) {
        // No accept() follows here, unlike on the options pages: the outcome is left to
        // AcceptClipEditor.
        AcceptClipEditor();
    } else if (mode == 11) {
        // Without clips chosen for export there is nothing to run.
        BusyCursor busy;
        // With no clip selected Accept simply closes the window. With some selected but no current
        // row in the tree, the next test returns and the window stays open.
        if (ExportSelectedCount == 0) {
            accept();
            return;
        }
        if (!VG_ConfigMarcaAgua || !TV_ExportClips->currentItem())
            return;
        StartExportRun();
        ShowClipInfo();
    }
}

void TForm_Options::BitBtnCancelarOClick()
{
    // Goes through done(), so FormClose still runs, but CommitOptions is not called and the values
    // typed are not stored.
    reject();
}
