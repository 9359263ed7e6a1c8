// The timeline panel of the search work area: its optional button bar, the
// drawing panel with the teams column, the picture, the position line and
// the margins; its resizing, and saving it as a JPEG picture.
#include "analysis/Unit_Lumo.h"

#include "analysis/PeriodGraph.h"
#include "analysis/Unit_LumoParts.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"
#include "platform/SafeNames.h"
#include "platform/video/JpegWriter.h"
#include "setup/SetupRules.h"
#include "teams/TeamSeasonText.h"
#include "teams/Unit_DATOS.h"
#include "widgets/Glyphs.h"
#include "app/ReadFaultText.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

using namespace LumoParts;

namespace {
// The bar's show and hide strips lie under the title bar; the teams
// column's strips stand on its right edge.
constexpr int kStripHeight = 5;
constexpr int kStripWidth = 60;
constexpr int kTeamStripWidth = 5;
constexpr int kTeamStripHeight = 40;
// The strips lie one pixel under the title bar (kHeaderHeight + 1) and are 5 high, so they end at
// kHeaderHeight + 6. The bar, or the drawing when the bar is hidden, starts at kHeaderHeight + 7,
// which leaves one pixel free under the strips.
constexpr int kBarTop = kHeaderHeight + kStripHeight + 2;
constexpr int kDrawingLeft = 5;
constexpr int kDrawingBottomMargin = 13;
constexpr int kTeamsColumnWidth = 56;
// libjpeg's own default quality.
constexpr int kJpegDefaultQuality = 75;

const QColor kMarginColour(0xEC, 0xEC, 0xEC);

// A line is a frame filled through its palette. Without the automatic fill a child widget would
// let its parent show through and the line would not be seen. It is made without a geometry: the
// resize handlers place it.
QFrame *MakeLine(QWidget *parent, const char *name, const QColor &colour)
{
    auto *line = Make<QFrame>(parent, name);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, colour);
    line->setPalette(pal);
    return line;
}

// The size is fixed here, so the layout code only ever moves a strip and may use its width and
// height for centring.
QToolButton *MakeStrip(QWidget *parent, const char *name, const QString &hint, QSize size)
{
    QToolButton *strip = MakeButton(parent, name, QString(), hint);
    strip->setFixedSize(size);
    strip->setStyleSheet(QStringLiteral("QToolButton{background:%1; border:none;} QToolButton:hover{background:%2;}")
                             .arg(kNeutralHeader.name(), kTopBar.name()));
    return strip;
}

// While a panel drag owns the redraw lock the two larger resize handlers return at once. Their
// geometry then stays as it was until they are called again after the drag.
bool PanelDragRuns()
{
    return RedrawLockOwner() == RedrawLockGuard::kPanelDrag;
}

// The picture of a panel as it is drawn (not the screen: a dialog or a
// floating panel over it is never taken along); none for a panel of no size.
QImage CaptureScreenArea(QWidget *area)
{
    // The null image returned here is what Btn_CapturarCronogramaClick tests before it opens the
    // dialog.
    if (area->width() <= 0 || area->height() <= 0)
        return {};
    return area->grab().toImage();
}

// The folder of the current analysis under the team-season's
// "Match_DataBase", with "/"; empty without one.
QString CurrentAnalysisFolder()
{
    // The name must give a non-empty stem that is also a valid path name, since it becomes one
    // folder level. Otherwise the result is empty and the save dialog gets no start folder from
    // here.
    const TeamSeasonPlace place = TForm_Datos::CurrentPlace();
    const QString stem = AnalysisFileStem(LangText[LangTextArray::kCurrentAnalysisName]);
    if (!place.IsValid() || stem.isEmpty() || !IsValidPathName(stem))
        return {};
    return place.MatchesFolder() + stem + u'/';
}
} // namespace

// Builds the panel once. The picture, the two team labels and the match sheet button must exist
// before, as they are only moved or dressed here. Parents come before children, and the first
// layout comes last because it touches nearly every widget made above.
void TForm_Lumo::CreateTimelinePanel()
{
    SaveDialogEventos = new FileDialog(DialogKind::SaveFile, QStringLiteral("SaveDialogEventos"), this);

    PanelBotonesCronograma = MakePanel(PanelCronograma, "PanelBotonesCronograma", kBackground, kNeutralFrame);
    PanelBotonesCronograma->hide();
    // The members' addresses are listed so that the loop can fill BtnCronograma01 to
    // BtnCronograma08 by index.
    QToolButton **bar[] = {&BtnCronograma01, &BtnCronograma02, &BtnCronograma03, &BtnCronograma04,
                           &BtnCronograma05, &BtnCronograma06, &BtnCronograma07, &BtnCronograma08};
    // A button group is exclusive by default, so checking one of the eight buttons releases the
    // one that was down.
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < 8; ++i) {
        const QByteArray name = "BtnCronograma0" + QByteArray::number(i + 1);
        QToolButton *b = MakeButton(PanelBotonesCronograma, name.constData(), QString::number(i + 1));
        b->setCheckable(true);
        // The buttons are 22 wide at a step of 24: the first starts at x 2, the eighth at 2 + 7 *
        // 24 = 170.
        b->setGeometry(2 + i * 24, 2, 22, 22);
        group->addButton(b);
        *bar[i] = b;
    }
    BtnCronograma01->setChecked(true);
    PanelBotonesCronograma->resize(PanelBotonesCronograma->width(), BtnCronograma01->height() + 6);
    BtnVerBotonesCronograma = MakeStrip(PanelCronograma, "BtnVerBotonesCronograma",
                                        LangText[132],
                                        QSize(kStripWidth, kStripHeight));
    BtnOcultarBotonesCronograma = MakeStrip(PanelCronograma, "BtnOcultarBotonesCronograma",
                                            LangText[133],
                                            QSize(kStripWidth, kStripHeight));
    // Both strips have the same size and get the same place, so the one in front decides which
    // action a click does. The bar starts hidden, hence the show strip is raised.
    BtnVerBotonesCronograma->raise();

    PanelCronograma1 = MakePanel(PanelCronograma, "PanelCronograma1", Qt::white, kMarginColour);
    // The width and height are only starting values, but the y matters: later layouts keep it, and
    // the two bar buttons are what change it.
    PanelCronograma1->setGeometry(kDrawingLeft, kBarTop, 200, 100);
    ImageCronograma1->setParent(PanelCronograma1);
    // Changing a widget's parent hides it in Qt, so the picture, and the labels below, must be
    // shown again.
    ImageCronograma1->show();
    PanelCronograma0 = MakePanel(PanelCronograma1, "PanelCronograma0", Qt::white, kMarginColour);
    Linea_EntreEquipos = MakeLine(PanelCronograma0, "Linea_EntreEquipos", QColor(0xC0, 0xC0, 0xC0));
    // The short names of the teams (coloured by the current match) label
    // the two sides of the line.
    for (QLabel *team : {EA_CronoG, EB_CronoG}) {
        team->setParent(PanelCronograma0);
        team->show();
    }
    MarcadorCronoG1_PosicionActual = MakeLine(PanelCronograma1, "MarcadorCronoG1_PosicionActual", Qt::red);
    MarcadorCronoG1_VideoAnticipado = MakeLine(PanelCronograma1, "MarcadorCronoG1_VideoAnticipado", Qt::darkGray);
    MarcadorCronoG1_EventoActual = MakeLine(PanelCronograma1, "MarcadorCronoG1_EventoActual", QColor(0x00, 0x80, 0xFF));
    // These two markers start hidden, and PanelCronograma1Resize does not place them; it handles
    // the red position line alone.
    MarcadorCronoG1_VideoAnticipado->hide();
    MarcadorCronoG1_EventoActual->hide();
    LineaMargenIzdoCronograma1 = MakeLine(PanelCronograma1, "LineaMargenIzdoCronograma1", kMarginColour);
    LineaMargenDchoCronograma1 = MakeLine(PanelCronograma1, "LineaMargenDchoCronograma1", kMarginColour);
    LineaMargenInfCronograma1 = MakeLine(PanelCronograma1, "LineaMargenInfCronograma1", kMarginColour);
    BtnVerEquipCronoG = MakeStrip(PanelCronograma1, "BtnVerEquipCronoG", LangText[8578],
                                  QSize(kTeamStripWidth, kTeamStripHeight));
    BtnOcultarEquipCronoG = MakeStrip(PanelCronograma1, "BtnOcultarEquipCronoG", LangText[8579],
                                      QSize(kTeamStripWidth, kTeamStripHeight));

    // The title bar's buttons: the match sheet's icons (down at start) and
    // saving the timeline.
    Btn_VerActaDigital->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Btn_VerActaDigital->setIcon(Glyph(QStringLiteral("view-pim-notes"), QSize(14, 14), Qt::black));
    Btn_VerActaDigital->setToolTip(LangText[8580]);
    Btn_VerActaDigital->setChecked(true);
    Btn_CapturarCronograma = MakeButton(PanelCronograma, "Btn_CapturarCronograma", QString(),
                                        LangText[8581]);
    Btn_CapturarCronograma->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Btn_CapturarCronograma->setIcon(Glyph(QStringLiteral("document-save-as"), QSize(14, 14), Qt::black));

    connect(BtnVerBotonesCronograma, &QToolButton::clicked, this, &TForm_Lumo::BtnVerBotonesCronogramaClick);
    connect(BtnOcultarBotonesCronograma, &QToolButton::clicked, this, &TForm_Lumo::BtnOcultarBotonesCronogramaClick);
    connect(BtnVerEquipCronoG, &QToolButton::clicked, this, &TForm_Lumo::BtnVerEquipCronoGClick);
    connect(BtnOcultarEquipCronoG, &QToolButton::clicked, this, &TForm_Lumo::BtnOcultarEquipCronoGClick);
    connect(Btn_CapturarCronograma, &QToolButton::clicked, this, &TForm_Lumo::Btn_CapturarCronogramaClick);
    // The timeline shows only in search mode: it is laid out when it shows
    // as well as when it is resized.
    OnEventDo(PanelCronograma, QEvent::Resize, [this] { PanelCronogramaResize(); });
    OnEventDo(PanelCronograma, QEvent::Show, [this] { PanelCronogramaResize(); });
    OnEventDo(PanelCronograma1, QEvent::Resize, [this] { PanelCronograma1Resize(); });
    // The handlers form a chain: the outer one sizes the drawing panel, whose resize event places
    // the picture, strips and margins and sizes the teams column, whose own event then places its
    // line and labels.
    OnEventDo(PanelCronograma0, QEvent::Resize, [this] { PanelCronograma0Resize(); });
    // Starts with the teams column shown and runs the first layout of the drawing panel, so it
    // must stay behind the creation of all the widgets that layout uses.
    BtnVerEquipCronoGClick();
}

// ---------------------------------------------------------------- layout

void TForm_Lumo::PanelCronogramaResize()
{
    // A panel that is not visible is skipped without harm, because the handler also runs on the
    // show event.
    if (PanelDragRuns() || !PanelCronograma->isVisible())
        return;
    const int w = PanelCronograma->width(), h = PanelCronograma->height();
    BtnPanelCronograma->resize(w, kHeaderHeight);
    // Both buttons are 20 wide at a step of 21 from the right edge: for a width of 400 they stand
    // at 379 and 358. They are raised because the title bar button spans the whole width.
    Btn_VerActaDigital->setGeometry(w - 21, 0, 20, kHeaderHeight);
    Btn_CapturarCronograma->setGeometry(Btn_VerActaDigital->x() - 21, 0, 20, kHeaderHeight);
    Btn_VerActaDigital->raise();
    Btn_CapturarCronograma->raise();
    // At a height of 140 or less there is no room for a drawing, so only the title bar row is kept
    // up to date. From 141 on the parts are placed and shown again.
    if (h <= 140) {
        for (QWidget *part : {static_cast<QWidget *>(PanelCronograma1), static_cast<QWidget *>(BtnVerBotonesCronograma),
                              static_cast<QWidget *>(BtnOcultarBotonesCronograma), static_cast<QWidget *>(PanelTB2)})
            part->hide();
    } else {
        // The y is kept, as it tells whether the button bar is open above the drawing; the height
        // is what remains down to the bottom margin.
        PanelCronograma1->setGeometry(kDrawingLeft, PanelCronograma1->y(), w - 2 * kDrawingLeft,
                                      h - PanelCronograma1->y() - kDrawingBottomMargin);
        ImageCronograma1->resize(ImageCronograma1->width(), PanelCronograma1->height());
        for (QToolButton *strip : {BtnVerBotonesCronograma, BtnOcultarBotonesCronograma}) {
            strip->move(strip->x(), kHeaderHeight + 1);
            strip->show();
        }
        PanelCronograma1->show();
        PanelTB2->show();
    }
    DrawPeriodGraph(1, ImageCronograma1, CurrentPlayer);
    // The panel is looked up by name at each layout and may be absent, hence the null test.
    if (auto *exportPanel = findChild<QWidget *>(QStringLiteral("PanelExportar")))
        exportPanel->hide();
}

// Works from the panel's present size. It is also called directly by the teams column's buttons,
// which change what is shown without changing that size.
void TForm_Lumo::PanelCronograma1Resize()
{
    if (PanelDragRuns())
        return;
    const int w = PanelCronograma1->width(), h = PanelCronograma1->height();
    // The column stays one pixel inside the margin lines. Whether it is shown is asked with
    // isHidden, the widget's own flag: isVisible would also be false whenever a parent is not
    // shown, and the user's choice would be lost.
    PanelCronograma0->setGeometry(1, 1, kTeamsColumnWidth, qMax(0, h - 2));
    // The teams column stays as the user left it (shown or hidden).
    const bool teams = !PanelCronograma0->isHidden();
    if (teams)
        PanelCronograma0->raise();
    // With the column shown the picture starts at 1 + 56 + 1 = 58, otherwise at 0. Its width runs
    // one pixel past the panel's right edge, where it is clipped.
    const int imageLeft = teams ? PanelCronograma0->x() + PanelCronograma0->width() + 1 : 0;
    ImageCronograma1->setGeometry(imageLeft, 0, qMax(0, w - imageLeft + 1), h);
    // These strips are children of the outer panel, so the drawing's own x is added to centre them
    // over it.
    for (QToolButton *strip : {BtnVerBotonesCronograma, BtnOcultarBotonesCronograma})
        strip->move(PanelCronograma1->x() + (w - strip->width()) / 2, strip->y());
    const int stripTop = (h - kTeamStripHeight) / 2;
    BtnVerEquipCronoG->move(1, stripTop);
    BtnOcultarEquipCronoG->move(PanelCronograma0->x() + PanelCronograma0->width() - kTeamStripWidth, stripTop);
    // The bar follows the drawing's left edge and width even while hidden, so it is in place when
    // its show strip is clicked.
    PanelBotonesCronograma->setGeometry(PanelCronograma1->x(), kBarTop, w, PanelBotonesCronograma->height());
    LineaMargenInfCronograma1->setGeometry(0, h - 1, qMax(0, w - 1), 1);
    LineaMargenDchoCronograma1->setGeometry(w - 1, 0, 1, h);
    LineaMargenIzdoCronograma1->setGeometry(0, 0, 1, h);
    MarcadorCronoG1_PosicionActual->setGeometry(MarcadorCronoG1_PosicionActual->x(), 0, 1, h);
    // The lines are siblings of the picture and of the teams column, which may just have been
    // raised. They are brought to the front again or they would be covered.
    for (QWidget *line : {LineaMargenInfCronograma1, LineaMargenDchoCronograma1, LineaMargenIzdoCronograma1,
                          MarcadorCronoG1_PosicionActual})
        line->raise();
    // Exactly one of the two column strips is visible, matching the column's state.
    BtnOcultarEquipCronoG->setVisible(teams);
    BtnVerEquipCronoG->setVisible(!teams);
    (teams ? BtnOcultarEquipCronoG : BtnVerEquipCronoG)->raise();
    // Drawn after the picture has its new size; the position marker is updated last.
    DrawPeriodGraph(1, ImageCronograma1, CurrentPlayer);
    UpdateTimelinePositionMarker(1);
}

// The line lies just below the middle, one label above and one below it. For a height of 100 it is
// at 51, the upper label at 51 - 4 - 18 = 29 and the lower one at 56.
void TForm_Lumo::PanelCronograma0Resize()
{
    const int w = PanelCronograma0->width();
    Linea_EntreEquipos->setGeometry(0, PanelCronograma0->height() / 2 + 1, w, 1);
    const int labelHeight = 18;
    EA_CronoG->setGeometry(2, Linea_EntreEquipos->y() - 4 - labelHeight, qMax(0, w - 4), labelHeight);
    EB_CronoG->setGeometry(2, Linea_EntreEquipos->y() + 1 + 4, qMax(0, w - 4), labelHeight);
}

// ---------------------------------------------------------------- bar and teams column

void TForm_Lumo::BtnVerBotonesCronogramaClick()
{
    if (WorkArea != 5)
        ActivateWorkArea(5);
    PanelBotonesCronograma->lower();
    PanelBotonesCronograma->resize(PanelBotonesCronograma->width(), BtnCronograma01->height() + 6);
    PanelBotonesCronograma->show();
    // The drawing moves below the bar: 22 + 6 = 28 for the bar and 3 for the gap, so 31 pixels
    // lower than without it.
    PanelCronograma1->move(PanelCronograma1->x(), PanelBotonesCronograma->y() + PanelBotonesCronograma->height() + 3);
    // The hide strip now covers the show strip, so the next click closes the bar.
    BtnOcultarBotonesCronograma->raise();
    // The drawing loses at the top what the bar takes, and its bottom edge stays put. The resize
    // event then lays out its contents.
    PanelCronograma1->resize(PanelCronograma1->width(),
                             qMax(0, PanelCronograma->height() - PanelCronograma1->y() - kDrawingBottomMargin));
    // With the search menu's tag at 1 the search is run again for the current search type after
    // the drawing has its new height.
    if (TagOf(Panel_Menu_Lumo) == 1)
        RunEventSearch(TagOf(Panel_TipoBusqueda));
}

void TForm_Lumo::BtnOcultarBotonesCronogramaClick()
{
    if (WorkArea != 5)
        ActivateWorkArea(5);
    PanelBotonesCronograma->hide();
    // The drawing takes the bar's own y; a hidden widget keeps its geometry, so the value still
    // holds.
    PanelCronograma1->move(PanelCronograma1->x(), PanelBotonesCronograma->y());
    BtnVerBotonesCronograma->raise();
    PanelCronograma1->resize(PanelCronograma1->width(),
                             qMax(0, PanelCronograma->height() - PanelCronograma1->y() - kDrawingBottomMargin));
    if (TagOf(Panel_Menu_Lumo) == 1)
        RunEventSearch(TagOf(Panel_TipoBusqueda));
}

void TForm_Lumo::BtnVerEquipCronoGClick()
{
    PanelCronograma0->show();
    // Called by hand: showing or hiding the column leaves the drawing panel's size unchanged, so
    // no resize event would come.
    PanelCronograma1Resize();
}

void TForm_Lumo::BtnOcultarEquipCronoGClick()
{
    PanelCronograma0->hide();
    PanelCronograma1Resize();
}

// ---------------------------------------------------------------- saving

void TForm_Lumo::Btn_CapturarCronogramaClick()
{
    BusyCursor wait;
    // The position line is left out of the picture and always shown again.
    MarcadorCronoG1_PosicionActual->hide();
    // The destructor runs on every way out: no picture, a cancelled dialog, a failed write and
    // success. The line therefore stays hidden while the dialog is open.
    struct ShowAgain {
        QWidget *line;
        ~ShowAgain() { line->show(); }
    } showAgain{MarcadorCronoG1_PosicionActual};

    // Taken before the dialog opens, so the saved picture is the timeline as it was at the click.
    const QImage picture = CaptureScreenArea(PanelCronograma1);
    if (picture.isNull())
        return;
    SaveDialogEventos->Title = LangText[8581];
    SaveDialogEventos->DefaultExt = QStringLiteral("jpg");
    SaveDialogEventos->Filter = LangText[8145] + QStringLiteral(" (*.jpg)|*.jpg");
    SaveDialogEventos->FilterIndex = 1;
    // The dialog object is reused for each save; clearing the name keeps the previous one from
    // being offered again.
    SaveDialogEventos->FileName.clear();
    SaveDialogEventos->InitialDir = CurrentAnalysisFolder();
    // No hourglass over the dialog while the user chooses.
    wait.Restore();
    bool chosen = false;
    {
        // The scope covers the dialog alone and ends before the file is written.
        ModalBoxScope modal(this);
        chosen = SaveDialogEventos->Execute(this);
    }
    if (!chosen || SaveDialogEventos->FileName.isEmpty())
        return;
    BusyCursor writing;
    const QString path = TimelinePictureName(SaveDialogEventos->FileName);
    QString error;
    // A failed write is logged with its error text and then reported to the user. The hourglass is
    // taken off first, so that it does not stand over the message.
    if (const WriteResult written = WriteJpegFile(picture, path, kJpegDefaultQuality, &error); !written) {
        WriteLog(QStringLiteral("Exception: CRONOJPG ") + error);
        writing.Restore();
        ShowMessage(MsgIcon::Error, LangText[8582] + WriteFaultLine(written.fault), LangText[1006]);
    }
}
