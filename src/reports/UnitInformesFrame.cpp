// The reports window's frame: creation, the areas' layout for each window
// mode, the mode bar, area headers and the title bar's theme.
#include "reports/UnitInformes.h"

#include "analysis/Unit_Lumo.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "canvas/DiagramView.h"
#include "formats/Colors.h"
#include "platform/ProgramFolder.h"
#include "platform/RedrawLock.h"
#include "reports/PanelPaint.h"
#include "platform/TrcTreeView.h"
#include "shell/MainWindowParts.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "teams/Unit_DATOS.h"
#include "widgets/Glyphs.h"
#include "widgets/TextFilters.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <optional>
#include <utility>

// Optional replacement for the real screen's size. CurrentScreenSize asks it first, so when set it
// decides the percentages that OutlineWidth and ArrangeReportPanels choose, and the logo's side in
// Panel_CompeticResize for subtype 3. Left empty, Qt's own screen is measured.
std::function<QSize()> TForm_Informe1::ScreenSize;

namespace {

// The title-bar buttons are squares four pixels smaller than this, 28 for 32, placed two pixels
// from the top.
constexpr int kTitleHeight = 32;
constexpr int kMargin = 4;          // the mode bar's left margin
constexpr int kModeBarHeight = 92;
constexpr int kHeaderHeight = 22;
// Panel_DisenioDiapoResize takes this width off the slide tool bar, so the bar and the format
// dialog share the strip under the design header without overlapping.
constexpr int kFormatDialogWidth = 202;

// Falls back step by step: the override, the screen the widget is on, the primary screen, and 1920
// x 1080 when Qt reports no screen. Callers therefore have a size to work with in each case.
QSize CurrentScreenSize(const QWidget *w)
{
    if (TForm_Informe1::ScreenSize)
        return TForm_Informe1::ScreenSize();
    const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->size() : QSize(1920, 1080);
}

// The analysis window stands beside the report: shown (a minimised window
// is still visible to Qt, but gives the report nothing to reach it by), and
// laid out for the place the report leaves it (a report opened over an
// analysis on its own covers it, and stands alone itself).
bool AnalysisBeside()
{
    // Existing() is tested before use because the analysis window may not have been made yet; that
    // case counts as the report standing alone.
    const TForm_Lumo *lumo = Form_Lumo.Existing();
    return lumo && lumo->isVisible() && !lumo->isMinimized()
           && (lumo->WorkspaceLayout == 8 || lumo->WorkspaceLayout == 9);
}

// A picture of the main window's lists; until that list holds the index, the
// same glyph drawn here (rest and hover in grey and white).
QPixmap MainGlyph(ImageList SharedPictures::*list, int index)
{
    // The shared list has priority and the drawn glyph is the fallback. Asking again at each call
    // means a picture added to the list later is picked up the next time an icon is set.
    QPixmap p = (Pictures().*list).Get(index);
    // A list grown past an index it was never given holds a blank there.
    auto blank = [](const QPixmap &pixmap) {
        // Converted to ARGB32 so that each pixel carries an alpha that qAlpha can read. A single
        // pixel that is not fully transparent makes the picture usable, and the scan stops there.
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)))
                    return false;
        return true;
    };
    if (!p.isNull() && !blank(p))
        return p;
    // Keyed by list and index together. In the 64-pixel list each button has a grey resting and a
    // white hover entry, such as 18 and 27. In the 16-pixel list 36 and 40 are white for a dark
    // title bar, 42 and 43 the same shapes in black for a light one. A new index passed to
    // MainGlyph needs a row here to have a fallback.
    static const struct {
        ImageList SharedPictures::*list;
        int index;
        const char *name;
        QRgb colour;
        int size;
    } kOwn[] = {
        {&SharedPictures::ImageList_Btn64, 18, "view-list-tree", 0xFFA0A0A0, 48},
        {&SharedPictures::ImageList_Btn64, 27, "view-list-tree", 0xFFFFFFFF, 48},
        {&SharedPictures::ImageList_Btn64, 15, "view-presentation", 0xFFA0A0A0, 48},
        {&SharedPictures::ImageList_Btn64, 28, "view-presentation", 0xFFFFFFFF, 48},
        {&SharedPictures::ImageList_Btn64, 17, "media-playback-start", 0xFFA0A0A0, 48},
        {&SharedPictures::ImageList_Btn64, 29, "media-playback-start", 0xFFFFFFFF, 48},
        {&SharedPictures::ImageList_Btn16, 36, "window-minimize", 0xFFFFFFFF, 16},
        {&SharedPictures::ImageList_Btn16, 40, "window-close", 0xFFFFFFFF, 16},
        {&SharedPictures::ImageList_Btn16, 42, "window-minimize", 0xFF000000, 16},
        {&SharedPictures::ImageList_Btn16, 43, "window-close", 0xFF000000, 16},
    };
    for (const auto &o : kOwn)
        if (o.list == list && o.index == index)
            return Glyph(QLatin1String(o.name), QSize(o.size, o.size), QColor::fromRgba(o.colour));
    // An index without a row gives back what the list held, which may be null or fully
    // transparent.
    return p;
}

// A picture canvas filled with `fill` inside a one-pixel `outline`; later
// drawing on it starts with `pen`.
void PrimeCanvas(QLabel *canvas, const QColor &fill, const QColor &outline, const QColor &pen)
{
    // A label not laid out yet can have an empty size, and a painter cannot open on a null pixmap;
    // the picture is therefore at least 1 x 1.
    QPixmap picture(canvas->size().expandedTo(QSize(1, 1)));
    picture.fill(fill);
    QPainter painter(&picture);
    painter.setPen(QPen(outline, 1));
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height. A
    // picture 100 wide is outlined with a rectangle of 99, which puts the right edge on column 99
    // instead of outside the picture.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    // Painting is closed before the label takes the picture, so no painter is still active on the
    // pixmap when it is shared.
    painter.end();
    canvas->setPixmap(picture);
    canvas->setProperty("PenColor", pen);
}

} // namespace

// The mode is kept in the mode bar's "Tag" property: 1 for general data, 3 for slide design. While
// nothing has set it, the missing property reads as 0, which ArrangeReportPanels treats as a
// layout of its own.
int TForm_Informe1::WindowMode() const
{
    return Panel_Menu_Informe->property("Tag").toInt();
}

// Sets the start state, then paints, then themes. The order counts because several steps read a
// colour back with Background() from a panel painted earlier. An exception ends the sequence where
// it happens and is logged, so the steps after it do not run.
void TForm_Informe1::FormCreate()
{
    try {
        ReportKind = ReportSubtype = 0;
        CurrentNodeKind = -1;
        ClipGraphScale = 25;
        SelectedKeyImageName.clear();
        ClipPlayMode = 2;
        HeaderColor = QColor(0x3E, 0x3E, 0x3E);
        TacticalBoardOn = false;
        Paint(Panel_TimeLine, QColor(0x38, 0x38, 0x38), Qt::white);
        Paint(PanelBotonesPlay_VideoPL, QColor(0x30, 0x30, 0x30));
        const QColor drawing(0xEC, 0xEC, 0xEC);
        PrimeCanvas(Image_EVC, Qt::white, Qt::black, drawing);
        PrimeCanvas(Image_Pos_EVC, Qt::white, Qt::black, drawing);
        // Takes its fill from Panel_TimeLine, which is why that panel is painted before the
        // canvases are primed.
        PrimeCanvas(Image_TimeLine_Informe, Background(Panel_TimeLine), Qt::black, drawing);
        const QColor strip = Background(PanelBotonesPlay_VideoPL);
        // Fill, outline and pen share the strip's colour, so this canvas starts with no visible
        // edge.
        PrimeCanvas(Image_LineasFotos, strip, strip, strip);

        // The folder is kept with a closing slash so that file names can be appended directly.
        // FormActivate renews this at each show, since the value may have been replaced in
        // between.
        if (CurrentReportFolder.isEmpty())
            CurrentReportFolder = ProgramFolder();
        if (!CurrentReportFolder.endsWith(u'/'))
            CurrentReportFolder += u'/';

        // Slide-text fonts: the system's, less vertical ("@") and bitmap-era names.
        QStringList fonts = QFontDatabase::families();
        static const QStringList kDropped = {"Courier",  "Default", "Fixedsys", "MS Sans Serif",
                                             "MS Serif", "System",  "Terminal"};
        // Walks from the end because removeAt moves the later entries down. Going forwards,
        // removing entry 3 would put the old entry 4 in its place and the loop would step over it.
        for (qsizetype i = fonts.size() - 1; i >= 0; --i)
            if (fonts[i].startsWith(u'@') || kDropped.contains(fonts[i]))
                fonts.removeAt(i);
        cbxFontName->addItems(fonts);
        cbxFontName->setEditable(true);
        TakesAnyText(cbxFontName); // kept in the slides, as UTF-8
        cbxFontName->setEditText(QStringLiteral("Arial"));

        Paint(this, QColor(0x2B, 0x2B, 0x2B), Qt::white);
        Paint(Panel_INFORMES, QColor(0x2B, 0x2B, 0x2B));
        Paint(Panel_Menu_Informe, QColor(0x33, 0x33, 0x33), Qt::white);
        Paint(Panel_EsquemaTV, QColor(0x33, 0x33, 0x33), Qt::white);
        Paint(FlatPanelEsquema, QColor(0x33, 0x33, 0x33), Qt::white);
        Paint(TV_Esquema, QColor(0x33, 0x33, 0x33), Qt::white);
        Paint(Panel_DisenioDiapo, QColor(0x40, 0x40, 0x40), Qt::white);
        Paint(Panel_DatosGenerales, QColor(0x4A, 0x4A, 0x4A), Qt::white);
        Paint(Panel_Videos_Playlist, QColor(0x38, 0x38, 0x38), Qt::white);
        FlatPanel_Informes_Tecnicos->setGeometry(0, 0, width(), kTitleHeight);
        // Centres the 24-pixel block in the title bar: 33 / 2 is 16, less 12 gives a top of 4,
        // with 4 pixels left below.
        Panel_IconoLumo->setGeometry(4, (kTitleHeight + 1) / 2 - 12, 220, 24);
        LabelTitulo01FormInformes->setGeometry(0, 0, 220, 24);
        LabelTitulo01FormInformes->setText(LangText[8200]);
        Panel_Menu_Informe->setGeometry(kMargin, kTitleHeight + kMargin, 240, kModeBarHeight);
        Btn_Informe_Info2->setIcon(QIcon(MainGlyph(&SharedPictures::ImageList_Btn64, 18)));
        Btn_Informe_Diapo2->setIcon(QIcon(MainGlyph(&SharedPictures::ImageList_Btn64, 15)));
        Btn_Informe_Play2->setIcon(QIcon(MainGlyph(&SharedPictures::ImageList_Btn64, 17)));
        Panel_FormatoDlg->resize(Panel_FormatoDlg->width(), PanelBotonesDiapo->height());
        // Theme and headers come last: ResetAreaHeaders reads the backgrounds of
        // Panel_Menu_Informe and Panel_DatosGenerales, which have to be painted by then.
        ApplyHeaderTheme(HighlightColor);
        ResetAreaHeaders();
    } catch (const std::exception &e) {
        WriteLog(QStringLiteral("Exception: OFIT3038 ") + QString::fromLocal8Bit(e.what()));
    }
}

// Runs from showEvent at each show, so it must stay repeatable. The base panel fills the window
// and goes to the bottom of the stacking order, behind its sibling widgets.
void TForm_Informe1::FormActivate()
{
    if (CurrentReportFolder.isEmpty())
        CurrentReportFolder = ProgramFolder();
    if (!CurrentReportFolder.endsWith(u'/'))
        CurrentReportFolder += u'/';
    Panel_INFORMES->setGeometry(rect());
    Panel_INFORMES->lower();
}

void TForm_Informe1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormActivate();
    Timer_Guardar->start();
    // The general-data page fills its file block only while it shows: an
    // opener that chose the page before showing the window finds it filled.
    ShowReportFileInfo();
}

void TForm_Informe1::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimised. The report
    // is still open then, so none of the closing steps below may run.
    if (event->spontaneous())
        return;
    // Closed, hidden by a sign-in or by the program's end during the show:
    // the show ends as Esc ends it before the report is asked to save.
    EndShow();
    FormHide();
    // An analysis the show took off the screen comes back however the report
    // closed, with its unsaved work: its own close asks about that.
    if (std::exchange(ShowHidAnalysis, false) && Form_Lumo.Existing())
        Form_Lumo->show();
    // However the report closed, an analysis beside it takes the whole place
    // and its own layout back.
    if (TForm_Lumo *lumo = Form_Lumo.Existing())
        lumo->StandAlone();
}

void TForm_Informe1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Minimised during the show (by the window manager or its own button):
    // nothing of the show goes on unseen, the recording least of all.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        EndShow();
}

void TForm_Informe1::resizeEvent(QResizeEvent *event)
{
    // Outside the show the order is: base panel to the new size, then the choice between timeline
    // and playlist, then the arrangement for the current mode. Panel_INFORMESResize reads the
    // height that the base panel has just been given.
    QWidget::resizeEvent(event);
    // The window always sits at the main window's origin.
    if (MainWindow() && isWindow())
        move(MainWindowWidget()->pos());
    Panel_INFORMES->setGeometry(rect());
    // The show keeps its design panel over the whole screen.
    if (ShowRunning) {
        // The usual arrangement is skipped here because it would shrink the design panel back to
        // its place between outline and timeline.
        LayOutShow();
        FitSlideToPanel();
        return;
    }
    Panel_INFORMESResize();
    ArrangeReportPanels(WindowMode());
    // The slide in design fills its panel at the window's new size (the
    // analysis beside it came or went).
    if (WindowMode() == 3)
        FitSlideToPanel();
}

// Compares the whole set of modifiers, so Ctrl alone gives the sizing cursor while Ctrl with Shift
// gives the arrow. eventFilter calls it for key releases too, which is what brings the arrow back.
void TForm_Informe1::FormKeyDown(Qt::KeyboardModifiers shift)
{
    Image_EVC->setCursor(shift == Qt::ControlModifier ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

// Stages run in a fixed order: the show and exposure handlers, key tracking, the analysis window,
// panel resizes, the area handlers, the outline's keys, and last the pointer's highlighting and
// icons. Returning true keeps the event from its target and from the later stages; the stages that
// merely observe let it go on.
bool TForm_Informe1::eventFilter(QObject *watched, QEvent *event)
{
    // Until this flag is set, events pass untouched and none of the handlers below is reached.
    if (!m_filtering)
        return false;
    if (ShowEvent(watched, event) || ExposureEvent(watched, event))
        return true;
    // The window sees every key of its controls before they do.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // The cast gives null for objects that are not widgets, and the window comparison leaves
        // out keys typed in other windows, such as dialogs.
        const auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // A modifier key's own event may not carry its change yet.
            Qt::KeyboardModifiers held = key->modifiers();
            const Qt::KeyboardModifier own = key->key() == Qt::Key_Control ? Qt::ControlModifier
                                             : key->key() == Qt::Key_Shift ? Qt::ShiftModifier
                                             : key->key() == Qt::Key_Alt   ? Qt::AltModifier
                                             : key->key() == Qt::Key_Meta  ? Qt::MetaModifier
                                                                           : Qt::NoModifier;
            // Corrects the set from the event itself. If pressing Ctrl arrives with no modifiers
            // reported, the flag is added and the sizing cursor appears at once; if its release
            // still reports Ctrl, the flag is removed.
            if (own != Qt::NoModifier)
                held.setFlag(own, event->type() == QEvent::KeyPress);
            FormKeyDown(held);
        }
    }
    // The mode bar and the title-bar buttons follow the analysis window beside the report.
    // (An analysis window not made yet neither shows nor hides.)
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && Form_Lumo.Existing()
        && watched == static_cast<QObject *>(Form_Lumo.Existing())) {
        // Done for showing and hiding alike, minimising included: AnalysisBeside() is asked anew
        // and the buttons follow its answer.
        FollowAnalysisWindow();
        // The analysis beside the report closed: the report takes the whole
        // place again, laid out anew with its own title buttons and its slide
        // fitted to the wider panel. A minimised analysis (a hide the window
        // system sends) comes back to its place beside the report, which
        // keeps its own; the show hides the analysis itself.
        if (event->type() == QEvent::Hide && !event->spontaneous() && isVisible() && !ShowRunning
            && !ShowHidAnalysis)
            TakeWholePlace();
    }
    // These panels place their children from here, after their own size has changed. The event is
    // not consumed, so the panel still handles it in its own way.
    if (event->type() == QEvent::Resize) {
        if (watched == Panel_Competic)
            Panel_CompeticResize();
        else if (watched == Panel_ListadoPartidosAnalizados)
            Panel_ListadoPartidosAnalizadosResize();
        else if (watched == Panel_EqpoLocal)
            Panel_EqpoLocalResize();
        else if (watched == Panel_EqpoVisit)
            Panel_EqpoVisitResize();
    }
    // The chain stops at the first handler that returns true. An event one of them takes reaches
    // neither the handlers after it nor the header, outline and highlighting code below.
    if (OutlineToolsEvent(watched, event) || ClipPlayerEvent(watched, event) || GeneralDataEvent(watched, event)
        || ClipViewerEvent(watched, event) || KeyImageEvent(watched, event) || TimelineEvent(watched, event)
        || MarkersEvent(watched, event) || DesignerEvent(watched, event) || FormatPanelEvent(watched, event))
        return true;
    if (watched == Panel2_EsquemaTV && event->type() == QEvent::MouseButtonRelease)
        Panel2_EsquemaTVMouseUp();
    if (watched == TV_Esquema && event->type() == QEvent::KeyPress) {
        // The outline moves only with the mouse and the window's own keys.
        static const QList<int> kSwallowed = {33, 34, 35, 36, 37, 38, 39, 40, 42, 59, 60, 62, 63, 94, 161, 191};
        const auto *key = static_cast<QKeyEvent *>(event);
        // The native code can be 0 when the platform supplies none; the Qt key then decides alone.
        // Either match swallows the key before the tree can move its selection.
        const int code = int(key->nativeVirtualKey());
        const QList<int> qtKeys = {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_End,  Qt::Key_Home,
                                   Qt::Key_Left,   Qt::Key_Up,       Qt::Key_Right, Qt::Key_Down};
        if (qtKeys.contains(key->key()) || (code && kSwallowed.contains(code)))
            return true;
    }
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        // 0 means the pointer is over nothing that belongs to an area. The numbers are the cases
        // of HighlightArea, so a new area has to be added in both places.
        int area = 0;
        if (watched == Panel_Menu_Informe || watched == Panel2_Menu_Informe || watched == Btn_Informe_Info2
            || watched == Btn_Informe_Diapo2 || watched == Btn_Informe_Play2)
            area = 1;
        else if (watched == Panel_EsquemaTV || watched == TV_Esquema->viewport())
            area = 2;
        else if (watched == Panel_DisenioDiapo || watched == Panel_DatosGenerales || watched == Panel2_DisenioDiapo)
            area = 3;
        else if (watched == Panel_TimeLine)
            area = 4;
        else if (watched == Panel_Videos_Playlist || watched == Panel2_Videos_Playlist || watched == Btn_PlayClip
                 || watched == PanelBotonesPlay_VideoPL)
            area = 10;
        // Mouse moves arrive in great numbers; comparing with the lit area avoids repainting all
        // the headers for each one while the pointer stays inside the same area.
        if (area && area != ActiveArea)
            HighlightArea(area);
    }
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        // Entering shows the hover picture. Leaving brings the resting one back unless the
        // button's own mode is on: in mode 1 the general-data button keeps picture 27 after the
        // pointer has gone. The play button stands for no mode and returns to its resting picture
        // each time.
        const bool in = event->type() == QEvent::Enter;
        if (watched == Btn_Informe_Info2 && (in || WindowMode() != 1))
            Btn_Informe_Info2->setIcon(QIcon(MainGlyph(&SharedPictures::ImageList_Btn64, in ? 27 : 18)));
        else if (watched == Btn_Informe_Diapo2) {
            // Chosen on entry because the hint depends on the kind of the report open at that
            // moment.
            if (in)
                Btn_Informe_Diapo2->setToolTip(LangText[ReportKind == 1 ? 4316 : 4317]);
            if (in || WindowMode() != 3)
                Btn_Informe_Diapo2->setIcon(QIcon(MainGlyph(&SharedPictures::ImageList_Btn64, in ? 28 : 15)));
        } else if (watched == Btn_Informe_Play2)
            Btn_Informe_Play2->setIcon(QIcon(MainGlyph(&SharedPictures::ImageList_Btn64, in ? 29 : 17)));
    }
    return QWidget::eventFilter(watched, event);
}

// The outline panel's "Tag" holds its width as a percentage of the window; 0 or unset means the
// default. For a window 1920 wide that default is 480 pixels, at 25 per cent; on a screen 1024
// wide or less, 22 per cent of 1024 gives 225. Multiplying before dividing keeps the integer
// result exact to the pixel.
int TForm_Informe1::OutlineWidth() const
{
    const int percent = Panel_EsquemaTV->property("Tag").toInt();
    if (percent > 0)
        return frameGeometry().width() * percent / 100;
    return frameGeometry().width() * (CurrentScreenSize(this).width() <= 1024 ? 22 : 25) / 100;
}

// Each position is derived from one set just before, so the order cannot be changed freely: mode
// bar, outline, design panel, timeline, then what the mode itself needs. The caller stores the
// mode in the mode bar's Tag beforehand, because the helpers called here read WindowMode() and not
// this argument.
void TForm_Informe1::ArrangeReportPanels(int mode)
{
    // Lives until the method returns, so the moves below all happen under one lock.
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 24, this);
    const int clientW = width(), clientH = height();
    Panel_EsquemaTV->move(Panel_EsquemaTV->x(), Panel_Menu_Informe->y() + Panel_Menu_Informe->height() - 1);
    FlatPanel_Informes_Tecnicos->setGeometry(0, 0, clientW, kTitleHeight);
    // Mode 0 keeps the outline's present width; the other modes take it from OutlineWidth(). The
    // mode bar is then matched to the outline, which keeps the two in one column.
    if (mode != 0)
        Panel_EsquemaTV->resize(OutlineWidth(), Panel_EsquemaTV->height());
    Panel_Menu_Informe->resize(Panel_EsquemaTV->width(), Panel_Menu_Informe->height());
    Panel_EsquemaTV->move(Panel_Menu_Informe->x(), Panel_EsquemaTV->y());
    const int margin = Panel_Menu_Informe->x();
    // One pixel is taken back so that neighbouring panels share an edge. With the mode bar at 4
    // and an outline 480 wide, the design panel starts at 483; in a client area of 1920 it is 1920
    // - 4 - 483 = 1433 wide, leaving the same margin of 4 on the right.
    const int designLeft = Panel_EsquemaTV->x() + Panel_EsquemaTV->width() - 1;
    Panel_DisenioDiapo->setGeometry(designLeft, Panel_DisenioDiapo->y(), clientW - margin - designLeft,
                                    Panel_DisenioDiapo->height());
    Panel_EsquemaTV->resize(Panel_EsquemaTV->width(), clientH - Panel_EsquemaTV->y() - margin);
    // The timeline's height is a share of the window's, larger on screens under 800 high. A window
    // 1080 high gives 259; with the outline running from 127 for 949 pixels, the timeline starts
    // at 817 and both end at 1076.
    const int timelineH = frameGeometry().height() * (CurrentScreenSize(this).height() >= 800 ? 24 : 26) / 100;
    Panel_TimeLine->setGeometry(designLeft, Panel_EsquemaTV->y() + Panel_EsquemaTV->height() - timelineH,
                                Panel_DisenioDiapo->width(), timelineH);
    // Both strips occupy the same rectangle. Which one shows depends on the kind of item, as
    // Panel_INFORMESResize decides.
    Panel_Videos_Playlist->setGeometry(Panel_TimeLine->geometry());
    Panel2_VideosInforme->setGeometry(0, 0, Panel_TimeLine->width(), kHeaderHeight);
    Panel2_Videos_Playlist->setGeometry(0, 0, Panel_Videos_Playlist->width(), kHeaderHeight);

    // Must come before the title labels, whose widths are measured up to Btn_Ayudanos. The 250
    // taken off is their start at 240 and a gap of 10; max() keeps the width from going below zero
    // in a narrow window.
    PlaceTitleButtons(AnalysisBeside());
    Label_INFORME1->setGeometry(240, 0, std::max(0, Btn_Ayudanos->x() - 250), kTitleHeight);
    // One pixel right and down of the first label and stacked below it, so a thin edge of this one
    // shows.
    Label_INFORME2->setGeometry(241, 1, std::max(0, Btn_Ayudanos->x() - 250), kTitleHeight);
    Label_INFORME2->lower();
    Label_INFORME1->raise();

    ShowReportKindHeaders();

    const int top = Panel_Menu_Informe->y();
    if (mode == 0) {
        // The title buttons stay as placed above: hidden while the analysis
        // stands beside the report, and the report's own once it has gone.
        FitSlideToPanel();
    } else if (mode == 1) {
        // The page's own header, also when the design's header was showing.
        Panel2_DisenioDiapo->setText(LangText[ReportKind == 1 ? 4304 : 4305]);
        // The page reaches from the mode bar's top to the outline's bottom, across the timeline's
        // place as well. Raising the panel afterwards puts it over the timeline and the playlist.
        Panel_DisenioDiapo->setGeometry(Panel_DisenioDiapo->x(), top, Panel_DisenioDiapo->width(),
                                        Panel_EsquemaTV->y() + Panel_EsquemaTV->height() - top);
        Paint(Panel_DatosGenerales, Background(Panel_Menu_Informe), Qt::white);
        Panel_DatosGenerales->setGeometry(1, kHeaderHeight, Panel_DisenioDiapo->width() - 2,
                                          Panel_DisenioDiapo->height() - kHeaderHeight - 1);
        Panel_FormatoDlg->hide();
        PanelVideoClipInforme->hide();
        Panel_DisenioDiapo->show();
        Panel_DisenioDiapo->raise();
        Panel_DatosGenerales->show();
        Panel_DatosGenerales->raise();
    } else if (mode == 3) {
        ShowDesignHeaderFor(TV_Esquema->Selected());
        // Ends one pixel inside the timeline so that their borders meet: with the timeline at 817
        // and a top of 36, the height is 782 and the last row is 817.
        Panel_DisenioDiapo->setGeometry(Panel_DisenioDiapo->x(), top, Panel_DisenioDiapo->width(),
                                        Panel_TimeLine->y() + 1 - top);
        Diapo_Disenyo->raise();
        Panel_DatosGenerales->hide();
    }
    // Follows the mode's branch because it looks at whether Panel_DatosGenerales is visible. The
    // three calls after it lay out the insides of the panels, which need their final sizes; the
    // last one also fits the slide.
    ShowDesignTools();
    Panel_Menu_InformeResize();
    Panel_EsquemaTVResize();
    Panel_DisenioDiapoResize();
}

// The arrangement is called explicitly because Qt sends no resize event when the geometry set is
// the size the window already has, and the title buttons would then keep their old places. With no
// main window the report keeps its size and is just laid out again.
void TForm_Informe1::TakeWholePlace()
{
    if (MainWindow() && isWindow())
        setGeometry(MainWindowWidget()->geometry());
    ArrangeReportPanels(WindowMode());
    if (WindowMode() == 3)
        FitSlideToPanel();
}

// Touches the title buttons and the mode bar alone. When the analysis really closes, eventFilter
// calls TakeWholePlace afterwards for the rest.
void TForm_Informe1::FollowAnalysisWindow()
{
    PlaceTitleButtons(AnalysisBeside());
    Panel_Menu_InformeResize();
}

// Places the buttons from the right edge inwards, each from the one before. In a bar 1920 wide,
// alone: 1890, 1862, then after a gap of 10, 1824 and 1796. Beside the analysis the two window
// buttons are hidden and the settings button takes 1890, with help at 1862.
void TForm_Informe1::PlaceTitleButtons(bool besideAnalysis)
{
    const int w = FlatPanel_Informes_Tecnicos->width(), h = kTitleHeight - 4;
    BtnFormMax->setGeometry(w - h - 2, 2, h, h);
    BtnFormMin->setGeometry(BtnFormMax->x() - h, 2, h, h);
    BtnFormMin->setVisible(!besideAnalysis);
    BtnFormMax->setVisible(!besideAnalysis);
    Btn_Config_FormInformes->setGeometry(besideAnalysis ? w - h - 2 : BtnFormMin->x() - 10 - h, 2, h, h);
    Btn_Ayudanos->setGeometry(Btn_Config_FormInformes->x() - h, 2, h, h);
}

// Shares the bar between three buttons when the report stands alone and two when the analysis is
// beside it, general data being hidden then. It depends on WindowMode() for the marker, so it has
// to run again after a change of mode.
void TForm_Informe1::Panel_Menu_InformeResize()
{
    const int w = Panel_Menu_Informe->width(), h = Panel_Menu_Informe->height();
    Panel2_Menu_Informe->setGeometry(0, 0, w, kHeaderHeight);
    Btn_Informe_Guardar2->hide();
    // In a bar 92 high the buttons start at 24 and are 60 high, which leaves 8 below. The marker
    // starts on their last row, at 83, and is 4 high, so it ends inside that space.
    const int buttonTop = kHeaderHeight + 2, buttonH = h - 8 - buttonTop;
    if (AnalysisBeside()) {
        Btn_Informe_Info2->hide();
        const int bw = w / 2 - 4;
        Btn_Informe_Diapo2->setGeometry(w / 2 - 2 - bw, buttonTop, bw, buttonH);
        Btn_Informe_Play2->setGeometry(w / 2 - 2, buttonTop, bw, buttonH);
    } else {
        // The middle button is centred and the others set against it. For a width of 480 each is
        // 156 wide, at 6, 162 and 318. Beside the analysis two buttons of 236 stand at 2 and 238
        // instead.
        const int bw = w / 3 - 4;
        Btn_Informe_Info2->show();
        Btn_Informe_Diapo2->setGeometry(w / 2 - bw / 2, buttonTop, bw, buttonH);
        Btn_Informe_Info2->setGeometry(Btn_Informe_Diapo2->x() - bw, buttonTop, bw, buttonH);
        Btn_Informe_Play2->setGeometry(Btn_Informe_Diapo2->x() + bw, buttonTop, bw, buttonH);
    }
    const int markerW = Btn_Informe_Diapo2->width() - 10;
    const int markerTop = buttonTop + buttonH - 1;
    // In a mode other than 1 and 3 no button is marked, and the marker keeps its position and just
    // changes width.
    const QToolButton *under = WindowMode() == 1 ? Btn_Informe_Info2 : WindowMode() == 3 ? Btn_Informe_Diapo2 : nullptr;
    if (under)
        Modo_Selecc->setGeometry(under->x() + (under->width() - markerW) / 2, markerTop, markerW, 4);
    else
        Modo_Selecc->resize(markerW, 4);
}

void TForm_Informe1::Btn_Informe_Info2Click()
{
    // Set before anything is laid out: the mode bar, the design tools and the hover icons all read
    // the mode from here.
    Panel_Menu_Informe->setProperty("Tag", 1);
    ClipPlayMode = 2;
    Btn_Informe_Diapo2->setIcon(QIcon(MainGlyph(&SharedPictures::ImageList_Btn64, 15)));
    Btn_Informe_Info2->setIcon(QIcon(MainGlyph(&SharedPictures::ImageList_Btn64, 27)));
    Modo_Selecc->show();
    ArrangeReportPanels(1);
    // Called once the arrangement has shown the page, since the file block is filled while the
    // page is showing.
    ShowReportFileInfo();
    Diapo_Disenyo->hide();
    Panel_VG_Playlist->hide();
    Panel_VG_Playlist->lower();
    ShowItemEditor(1);
    // Dragging outline items and their context menu belong to slide design;
    // Btn_Informe_Diapo2Click turns both on again.
    TV_Esquema->setDragEnabled(false);
    TV_Esquema->setContextMenuPolicy(Qt::NoContextMenu);
}

void TForm_Informe1::Btn_Informe_Diapo2Click()
{
    // Done even when design is already on, where the click changes nothing more.
    SG_Foto->hide();
    if (WindowMode() == 3)
        return;
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 37, this);
    // Qt keeps override cursors on a stack, so this one has its restore at the end of the method.
    // A return added between the two has to restore it as well.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Panel_Menu_Informe->setProperty("Tag", 3);
    ClipPlayMode = 2;
    Btn_Informe_Info2->setIcon(QIcon(MainGlyph(&SharedPictures::ImageList_Btn64, 18)));
    Panel_EsquemaTV->show();
    Panel_EsquemaTV->raise();
    Btn_Informe_Diapo2->setIcon(QIcon(MainGlyph(&SharedPictures::ImageList_Btn64, 28)));
    Modo_Selecc->show();
    ArrangeReportPanels(3);
    RichTreeModel *items = TV_Esquema->Items();
    // Looks the selected node up again by its position in the tree. With nothing selected the
    // outline's first node is used, so the design opens on an item.
    RichTreeNode *again = items->Selected() ? items->NodeAt(items->Selected()->AbsoluteIndex()) : items->GetFirstNode();
    TV_Esquema->SetSelected(again);
    HG_DiaposClick();
    Panel_DisenioDiapoResize();
    Diapo_Disenyo->show();
    ShowItemEditor(3);
    FitSlideToPanel();
    DrawPresentationTimeline();
    if (items->Count() > 0) {
        // A report opened from the desk gave its outline the focus in general
        // data, where the outline shows no tools: taking it again brings no
        // focus-in, so the outline is entered here to show its design tools,
        // as a report just made shows them.
        const bool focused = focusWidget() == TV_Esquema;
        // Whether the outline had the focus is noted before this call; asked afterwards, the
        // answer would no longer tell the two cases apart.
        TV_Esquema->setFocus();
        if (focused)
            TV_EsquemaEnter();
    }
    TV_Esquema->setContextMenuPolicy(Qt::DefaultContextMenu);
    TV_Esquema->setDragEnabled(true);
    QApplication::restoreOverrideCursor();
}

// Brings the headers and blocks to their resting colours and ends a marker drag. HighlightArea
// starts with it and then lights one area, so a colour added there needs its resting value here.
void TForm_Informe1::ResetAreaHeaders()
{
    MarkerDragging = nullptr;
    const QColor grey(0xA0, 0xA0, 0xA0);
    for (QLabel *h : {Panel2_Menu_Informe, Panel2_EsquemaTV, Panel2_DisenioDiapo, Panel2_VideosInforme,
                      Panel2_Videos_Playlist})
        Paint(h, HeaderColor, grey);
    Paint(Modo_Selecc, QColor(0xC0, 0xC0, 0xC0));
    // The element type is written out because the list mixes widget classes, from which the
    // compiler cannot deduce a common one. These blocks take the mode bar's background and the
    // next group the general-data page's; once mode 1 has been arranged, the page has been painted
    // with the bar's colour and both groups match.
    for (QWidget *block : std::initializer_list<QWidget *>{Panel_ListadoPartidosAnalizados, TV_PartidosAnalizados,
                                                           Panel_InformeComentarios, Panel_Info_ClipsVideo_Informe})
        Paint(block, Background(Panel_Menu_Informe), Qt::white);
    for (QWidget *block : std::initializer_list<QWidget *>{Panel_Titulo_Informe, Panel_FileInformeTecnico,
                                                           Panel_AutorInformeTecnico})
        Paint(block, Background(Panel_DatosGenerales), Qt::white);
    for (QWidget *bar : std::initializer_list<QWidget *>{PanelBotonesEsquema, BtnMaxVideo_Clip})
        bar->hide();
    ShowDesignTools();
    if (Form_Lumo)
        TForm_Lumo::ModalBoxOpen = 0;
}

// The design area's tool bars follow what it shows, wherever the pointer
// is: the slide tool bar with the format dialog for a slide (a clip's cover
// too), the clip tool bar for a clip. None outside slide design, over the
// general-data page or in the show.
void TForm_Informe1::ShowDesignTools()
{
    // isVisible() is also false when a parent is hidden, so the page counts as covering the slide
    // only when it is really on screen.
    const bool design = WindowMode() == 3 && !ShowRunning && !Panel_DatosGenerales->isVisible();
    const int kind = CurrentNodeKind;
    const bool clipNode = kind >= 21 && kind <= 24;
    // The current row of the clip grid tells a clip from its cover: "V" in this column means the
    // clip itself. It matters for kinds 21 to 24 alone.
    const bool clipRow = HG_Clips_Diapo.Cell(ccTipoObjeto, HG_Clips_Diapo.CurrentRow()) == QLatin1String("V");
    // The two results exclude each other, which they must, as both bars lie on the same strip.
    // Kind 22 on a "V" row gives the clip bar, kind 22 on another row the slide bar, and the
    // starting kind -1 gives neither.
    const bool slideTools =
        design && (kind == 0 || kind == 5 || kind == 6 || kind == 9 || kind == 10 || (clipNode && !clipRow));
    const bool videoTools = design && clipNode && clipRow;
    PanelBotonesDiapo->setVisible(slideTools);
    Panel_FormatoDlg->setVisible(slideTools);
    if (slideTools) {
        PanelBotonesDiapo->raise();
        Panel_FormatoDlg->raise();
    }
    Panel_BotonesVideo->setVisible(videoTools);
    if (videoTools)
        Panel_BotonesVideo->raise();
}

// Clears the previous highlight before lighting the new one, so at most one header is lit. An area
// number without a case leaves everything at rest and ActiveArea unchanged.
void TForm_Informe1::HighlightArea(int area)
{
    unsetCursor();
    ResetAreaHeaders();
    PanelBotonesPlay_VideoPL->setProperty("Tag", 0);
    // During the show the headers are reset but no area is lit, and ActiveArea keeps its value.
    if (ShowRunning)
        return;
    switch (area) {
    case 1:
        ActiveArea = 1;
        Paint(Panel2_Menu_Informe, HighlightColor, Qt::white);
        Paint(Modo_Selecc, HighlightColor);
        break;
    case 2:
        ActiveArea = 2;
        // ResetAreaHeaders has just hidden this bar; it comes back while the pointer is on the
        // outline, in slide design.
        PanelBotonesEsquema->setVisible(WindowMode() == 3);
        Paint(Panel2_EsquemaTV, HighlightColor, Qt::white);
        // With no node selected, the one belonging to the current row is chosen, so the outline's
        // tools have an item to act on.
        if (!TV_Esquema->Selected())
            SelectNodeOfCurrentRow();
        break;
    case 3: {
        ActiveArea = 3;
        // The page's blocks are lightened together with the header, which sets them off from the
        // page around them until the next reset.
        const QColor dim(0x6A, 0x6A, 0x6A);
        for (QWidget *block : std::initializer_list<QWidget *>{Panel_ListadoPartidosAnalizados, TV_PartidosAnalizados,
                                                               Panel_InformeComentarios, Panel_Info_ClipsVideo_Informe,
                                                               Panel_Titulo_Informe, Panel_FileInformeTecnico,
                                                               Panel_AutorInformeTecnico})
            Paint(block, dim, Qt::white);
        Paint(Panel2_DisenioDiapo, HighlightColor, Qt::white);
        break;
    }
    case 4:
        ActiveArea = 4;
        Paint(Panel2_VideosInforme, HighlightColor, Qt::white);
        break;
    case 10:
        ActiveArea = 10;
        Paint(Panel2_Videos_Playlist, HighlightColor, Qt::white);
        break;
    default:
        break;
    }
}

// Derives the whole title bar from one colour: black text and black window icons on a light
// colour, white ones on a dark colour. Called again whenever ShowReportTitles runs, it replaces
// each colour, icon and style sheet set before.
void TForm_Informe1::ApplyHeaderTheme(const QColor &colour)
{
    const bool light = IsLightColor(colour);
    const QColor text = light ? Qt::black : Qt::white;
    Paint(FlatPanel_Informes_Tecnicos, colour, text);
    Paint(Panel_IconoLumo, colour, text);
    for (QLabel *l : {LabelTitulo01FormInformes, Label_INFORME1, LabelVersionFormInformes})
        Paint(l, colour, text);
    Paint(Label_INFORME2, colour, DarkenColor(colour, 45));
    BtnFormMin->setIcon(QIcon(MainGlyph(&SharedPictures::ImageList_Btn16, light ? 42 : 36)));
    BtnFormMax->setIcon(QIcon(MainGlyph(&SharedPictures::ImageList_Btn16, light ? 43 : 40)));
    for (QToolButton *b : {Btn_Config_FormInformes, Btn_Ayudanos, BtnFormMin, BtnFormMax})
        b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; }"
                                        "QToolButton:hover { background: %2; }")
                             .arg(colour.name(), DarkenColor(colour, 10).name()));
    Btn_Config_FormInformes->setIcon(QIcon(Glyph(QStringLiteral("configure"), QSize(16, 16), text)));
    Btn_Ayudanos->setIcon(QIcon(Glyph(QStringLiteral("help-contents"), QSize(16, 16), text)));
    // The second title label is the first one's shadow.
    Label_INFORME1->setAutoFillBackground(false);
    // Neither label may fill its background: the first lies on top, one pixel away, and would
    // cover nearly all of the second.
    Label_INFORME2->setAutoFillBackground(false);
}

// Brings the general-data page up to date with the open report. Titles come last because they may
// change HighlightColor and repaint the title bar with it.
void TForm_Informe1::RefreshGeneralData()
{
    ShowReportCrests();
    // An empty score is shown as "0"; one already there is kept.
    for (QLabel *score : {Panel_Marcador_L, Panel_Marcador_V})
        if (score->text().isEmpty())
            score->setText(QStringLiteral("0"));
    Panel_DatosGeneralesResize();
    Panel2_DisenioDiapo->setText(LangText[ReportKind == 1 ? 4304 : 4305]);
    ShowReportFileInfo();
    ShowReportTitles();
}

void TForm_Informe1::ShowReportCrests()
{
    if (!Form_Datos)
        return;
    // The default pictures go in first. Where a lookup by name below puts nothing in their place,
    // the default shows and not the crest of the report opened before.
    for (QLabel *crest : {Image_EqpoLocal, Image_EqpoVisit, Image_EqpoPropioRival})
        crest->setPixmap(Form_Datos->ImageEscudo_X_Defecto->pixmap());
    Image_Competic->setPixmap(Form_Datos->ImageCompetic_X_Defecto->pixmap());
    Form_Datos->ShowTeamCrest(Label_EqpoPropioRival->text(), Image_EqpoPropioRival);
    Form_Datos->ShowTeamCrest(Label_EqpoLocal->text(), Image_EqpoLocal);
    Form_Datos->ShowTeamCrest(Label_EqpoVisit->text(), Image_EqpoVisit);
    Form_Datos->ShowCompetitionLogo(Label_Competic->text(), Image_Competic);
}

// Picks the colour and titles from the subtype, then repaints the header. A subtype outside 1 to 9
// keeps the colour and titles already showing, but the shadow label, the page title's colour and
// the bar are still refreshed from them.
void TForm_Informe1::ShowReportTitles()
{
    // Theme colour ($00BBGGRR in the table of subtypes) and titles.
    struct Theme {
        quint32 colour;
        int title, pageTitle;
    };
    std::optional<Theme> theme;
    switch (ReportSubtype) {
    case 1: theme = Theme{0x000080FF, 4320, 4321}; break;
    case 2: theme = Theme{0x0000C400, 4322, 4323}; break;
    case 3: theme = Theme{0x00F58116, 4324, 4325}; break;
    case 4: theme = Theme{0x0000FF80, 4326, 4327}; break;
    case 5: case 6: case 7: case 8: case 9: theme = Theme{0x006F4828, 4328, 4329}; break;
    default: break;
    }
    if (theme) {
        // The lowest byte is red and the third is blue, the reverse of Qt's usual order.
        // 0x00F58116 becomes red 0x16, green 0x81, blue 0xF5; read the other way round it would
        // turn from blue to orange.
        const quint32 c = theme->colour;
        HighlightColor = QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        Label_INFORME1->setText(LangText[theme->title]);
        Panel_Titulo_Informe->setText(LangText[theme->pageTitle]);
    }
    if (ReportSubtype == 2 || ReportSubtype == 3) {
        Panel2_EqpoLocal->setText(LangText[ReportSubtype == 2 ? 2510 : 2530]);
        Panel2_EqpoVisit->setText(LangText[ReportSubtype == 2 ? 2511 : 2531]);
    }
    Panel_Titulo_Informe->setStyleSheet(QStringLiteral("color: %1;").arg(HighlightColor.name()));
    if (ReportSubtype == 3) {
        Image_EqpoLocal->setToolTip(Label_EqpoLocal->text());
        Image_EqpoVisit->setToolTip(Label_EqpoVisit->text());
    }
    // Copied after the first label has its final text, so the two lines of letters coincide.
    Label_INFORME2->setText(Label_INFORME1->text());
    ApplyHeaderTheme(HighlightColor);
}

void TForm_Informe1::Btn_Config_FormInformesClick()
{
    if (!MainWindow())
        return;
    Program().OptionsPage = 5;
    MainWindow()->OpenOptionsPage(5, 0);
}

// Stacks header, tool strip and tree, with the clip menu at the bottom when it is visible. The
// strip's 30 pixels stay reserved while its buttons are hidden, so the tree does not jump as the
// pointer comes and goes.
void TForm_Informe1::Panel_EsquemaTVResize()
{
    const int w = Panel_EsquemaTV->width(), h = Panel_EsquemaTV->height();
    Panel2_EsquemaTV->setGeometry(0, 0, w, kHeaderHeight);
    PanelBotonesEsquema->setGeometry(0, kHeaderHeight, w, 30);
    const int inset = Panel_Menu_Informe->x();
    const int top = kHeaderHeight + 30;
    // For a panel 480 x 949 with an inset of 4, the tree runs from 52 to 945. With the clip menu
    // visible it ends at 909, where the menu's 40 pixels begin.
    const int bottom = Panel_Menu_VideoClipsPL->isVisible() ? h - 40 : h - inset;
    Panel_Menu_VideoClipsPL->setGeometry(0, h - 40, w, 40);
    FlatPanelEsquema->setGeometry(inset, top, std::max(0, w - 2 * inset), std::max(0, bottom - top));
    TV_Esquema->setGeometry(FlatPanelEsquema->rect());
}

void TForm_Informe1::Panel_DisenioDiapoResize()
{
    const int w = Panel_DisenioDiapo->width(), h = Panel_DisenioDiapo->height();
    Panel2_DisenioDiapo->setGeometry(0, 0, w, kHeaderHeight);
    Panel_BotonesVideo->setGeometry(0, kHeaderHeight, w, 34);
    // Lies on the same strip as the clip bar above, which takes the full width because no format
    // dialog shows beside it. ShowDesignTools shows one bar or the other.
    PanelBotonesDiapo->setGeometry(0, kHeaderHeight, std::max(0, w - kFormatDialogWidth), 34);
    BtnMaxVideo_Clip->setGeometry(w - kHeaderHeight, 0, kHeaderHeight, kHeaderHeight);
    PlaceExposurePanel(1);
    // While the panel is maximised the format dialog and the general-data page keep the geometry
    // they have.
    if (!Panel_DisenioDiapo->property("Maximised").toBool()) {
        // The format dialog keeps its height: unfolded it stays unfolded.
        Panel_FormatoDlg->setGeometry(w - kFormatDialogWidth - PanelBotonesEsquema->x(), kHeaderHeight,
                                      kFormatDialogWidth, std::max(34, Panel_FormatoDlg->height()));
        Panel_FormatoDlg->raise();
        Panel_DatosGenerales->setGeometry(1, kHeaderHeight, std::max(0, w - 2), std::max(0, h - kHeaderHeight - 1));
    }
    // The slide area is only ever where the fit puts it, below the tool bar:
    // every layout of the panel (after a drop, an insertion, another item)
    // ends with the fit, so nothing laid out later moves it.
    FitSlideToPanel();
}

// Slide kinds bring up the timeline, kinds 21 to 24 the playlist, in the same place. Any other
// kind, such as the starting -1, leaves both strips as they are.
void TForm_Informe1::Panel_INFORMESResize()
{
    BtnExpandir_Menu->setGeometry(1, 1, 3, std::max(0, Panel_INFORMES->height() - 2));
    const int kind = CurrentNodeKind;
    if (kind == 0 || kind == 5 || kind == 6 || kind == 9 || kind == 10) {
        Panel_TimeLine->show();
        Panel_TimeLine->raise();
        Panel_Videos_Playlist->hide();
    } else if (kind >= 21 && kind <= 24) {
        Panel_Videos_Playlist->show();
        Panel_Videos_Playlist->raise();
        Panel_TimeLine->hide();
    }
}

// With a kind other than 1 and 2, as before a report is opened, the headers keep their text.
void TForm_Informe1::ShowReportKindHeaders()
{
    if (ReportKind == 1) {
        Panel2_EsquemaTV->setText(LangText[4300]);
        Panel2_VideosInforme->setText(LangText[4302]);
    } else if (ReportKind == 2) {
        Panel2_EsquemaTV->setText(LangText[4301]);
        Panel2_VideosInforme->setText(LangText[4303]);
    }
}

// Sets again the texts that depend on the language, then lays out the bars that hold them. Texts
// that vary with state are chosen from the present state, so a change of language does not undo a
// maximised panel's or a running recording's wording.
void TForm_Informe1::ApplyLanguageTexts()
{
    setWindowTitle(LangText[8200]);
    LabelTitulo01FormInformes->setText(LangText[8200]);
    const bool wide = Panel2_DisenioDiapo->property("Tag").toInt() == 1;
    BtnExpandir_Menu->setToolTip(LangText[wide ? 8202 : 8201]);
    Btn_MaxVentana->setToolTip(LangText[wide ? 8247 : 8246]);
    Btn_MaximizarClip->setToolTip(LangText[wide ? 8249 : 8248]);
    // While a presentation is recorded the button has no hint.
    if (!Btn_Audio_GrabarExpo->toolTip().isEmpty())
        Btn_Audio_GrabarExpo->setToolTip(LangText[8287]);
    // The leading space is part of the caption and is not in the language table, so it has to be
    // added each time the text is set.
    Btn_ImageRelleno->setText(QLatin1Char(' ') + LangText[8303]);
    Btn_EditorCoemenTec->setText(QLatin1Char(' ') + LangText[8321]);
    Btn_InsertImageFondo->setText(QLatin1Char(' ') + LangText[8275]);
    ApplyFormatPanelTexts();
    // The open report's titles, headers and crest hints.
    if (ReportKind == 1 || ReportKind == 2) {
        // Done while a report of either kind is open. The titles also carry the crest hints for
        // subtype 3, and the design header is chosen by mode: the selected item's in slide design,
        // the page's own elsewhere.
        ShowReportCrests();
        ShowReportTitles();
        ShowReportKindHeaders();
        if (WindowMode() == 3)
            ShowDesignHeaderFor(TV_Esquema->Selected());
        else
            Panel2_DisenioDiapo->setText(LangText[ReportKind == 1 ? 4304 : 4305]);
    }
    // One text serves both the menu entry and the button, so they agree on whether the next click
    // starts or stops the recording.
    const int record = RecorderState() == 1 ? 4341 : 4340;
    GrabarPresentacion1->setText(LangText[record]);
    Btn_Grabar_Expo->setToolTip(LangText[record]);
    // The players' opening overlays are made below the language texts, in Spanish.
    for (QPushButton *cancel : findChildren<QPushButton *>(QStringLiteral("OpenProgressCancel")))
        cancel->setText(LangText[2002]);
    PanelBotonesDiapoResize();
    PanelBotonesEsquemaResize();
    Panel_Info_ClipsVideo_InformeResize();
}

void TForm_Informe1::BtnExpandir_MenuClick()
{
    // Runs first because the Tag read afterwards has to show the new state; arrow and hint then
    // offer the way back.
    Panel2_DisenioDiapoDblClick();
    // The design header's Tag: 1 while the design panel is maximised.
    const bool maximised = Panel2_DisenioDiapo->property("Tag").toInt() == 1;
    BtnExpandir_Menu->setIcon(QIcon(Glyph(QLatin1String(maximised ? "go-previous" : "go-next"), QSize(9, 9), Qt::white)));
    BtnExpandir_Menu->setToolTip(maximised ? LangText[8202] : LangText[8201]);
}

void TForm_Informe1::Panel2_EsquemaTVMouseUp()
{
    // In the show the header's cursor, mouse grab and drag flags are left alone; ending the panel
    // drag and restoring the cursor happen in both cases.
    if (!ShowRunning) {
        Panel2_EsquemaTV->unsetCursor();
        // The grab is released by its holder alone; another widget may have the mouse at this
        // moment.
        if (QWidget::mouseGrabber() == Panel2_EsquemaTV)
            Panel2_EsquemaTV->releaseMouse();
        HeaderDrag.outline = HeaderDrag.timeline = false;
    }
    RedrawLockGuard::EndPanelDrag(RedrawLockOwner(), this);
    // Takes one cursor off Qt's override stack, and does nothing when the stack is empty.
    QApplication::restoreOverrideCursor();
}

void TForm_Informe1::Panel_CompeticResize()
{
    const int w = Panel_Competic->width(), h = Panel_Competic->height();
    Panel2_Competic->setGeometry(0, 0, w, kHeaderHeight);
    // The logo stays square and centred. Subtype 2 fills the height under its top less 7 per cent:
    // a panel 200 high with the logo at 30 gives 156. Subtype 3 takes 7 per cent of the screen's
    // height, 75 for 1080. Other subtypes keep the present height.
    int side = Panel_ImageCompetic->height();
    if (ReportSubtype == 2)
        side = h - Panel_ImageCompetic->y() - h * 7 / 100;
    else if (ReportSubtype == 3)
        side = CurrentScreenSize(this).height() * 7 / 100;
    // Limited to the panel's width less a pixel on each side, and then to zero from below, so a
    // very narrow panel gives an empty square and not a negative one.
    side = std::max(0, std::min(side, w - 2));
    Panel_ImageCompetic->setGeometry((w - side) / 2, Panel_ImageCompetic->y(), side, side);
    FCB_Competic->setGeometry(4, FCB_Competic->y(), std::max(0, w - 8), FCB_Competic->height());
}

void TForm_Informe1::Panel_ListadoPartidosAnalizadosResize()
{
    const QRect r = Panel_ListadoPartidosAnalizados->rect();
    Panel2_ListadoPartidosAnalizados->setGeometry(1, 1, std::max(0, r.width() - 2), kHeaderHeight);
    // Two pixels are kept free on the sides and the bottom; the top leaves room for the header and
    // the same gap below it.
    TV_PartidosAnalizados->setGeometry(r.adjusted(2, kHeaderHeight + 2, -2, -2));
}

void TForm_Informe1::Panel_EqpoLocalResize()
{
    // The header follows the panel's width and keeps its own height, as the visitors' header does
    // below.
    Panel2_EqpoLocal->setGeometry(0, 0, Panel_EqpoLocal->width(), Panel2_EqpoLocal->height());
}

void TForm_Informe1::Panel_EqpoVisitResize()
{
    Panel2_EqpoVisit->setGeometry(0, 0, Panel_EqpoVisit->width(), Panel2_EqpoVisit->height());
}
