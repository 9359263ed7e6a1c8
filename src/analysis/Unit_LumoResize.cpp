// The analysis window's panels arranging their own children when their size
// changes (the quiet ones wait for the end of a header drag), the top bar in
// the colours of the window beside it, the football scoreboard, the mode
// menu's pictures and the pictures the buttons swap under the pointer.
#include "analysis/Unit_Lumo.h"

#include "analysis/Unit_LumoParts.h"
#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "platform/RedrawLock.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "reports/UnitInformes.h"
#include "shell/MainWindowParts.h"
#include "widgets/SharedPictures.h"
#include "widgets/Glyphs.h"
#include "widgets/WindowParts.h"
#include "platform/ClickLabel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <cmath>

using namespace LumoParts;

namespace {
// The quiet rules wait while a header drag owns the redraw lock.
bool DragInProgress()
{
    // The owner's value is compared, not just whether a lock is held, so a redraw lock taken for
    // another purpose does not stop the quiet rules.
    return RedrawLockOwner() == RedrawLockGuard::kPanelDrag;
}

// Works on a copy of the palette and changes the Window role alone, so the widget keeps its other
// colours. Without the auto-fill flag Qt would not paint that role for a plain child widget.
void FillColour(QWidget *w, const QColor &colour)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
}

// A colour given by a style sheet reaches the palette when the widget is polished, which may not
// have happened before its first show. Polishing first makes the colour read here the one that
// will be drawn.
QColor LabelColour(QLabel *label)
{
    label->ensurePolished();
    return label->palette().color(QPalette::WindowText);
}

// The face of the sequence buttons: picture 0 under the pointer, 1 at rest.
QPixmap SequenceFace(QSize size, const QString &glyph, bool hot)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(hot ? QColor(0x00, 0x74, 0xAC) : QColor(0xE4, 0xE4, 0xE4));
    // Drawn one pixel inside the pixmap so the smoothed rounded edge is not cut off. The glyph is
    // a square two thirds as high as the face, centred: on a face 75 high it is 50 wide and starts
    // 12 pixels down.
    p.drawRoundedRect(QRectF(pm.rect()).adjusted(1, 1, -1, -1), 6, 6);
    const int side = size.height() * 2 / 3;
    p.drawPixmap((size.width() - side) / 2, (size.height() - side) / 2,
                 Glyph(glyph, QSize(side, side), hot ? Qt::white : QColor(0x50, 0x50, 0x50)));
    return pm;
}

// Takes a pointer to a member, so callers name the list they want. The result is the address of
// that list inside the shared pictures: nothing is copied, and it must not be deleted.
const ImageList *MainList(const ImageList SharedPictures::*list)
{
    return &(Pictures().*list);
}

QIcon Picture(const ImageList *list, int index)
{
    return list ? QIcon(list->Get(index)) : QIcon();
}
} // namespace

// ---------------------------------------------------------------- wiring

void TForm_Lumo::CreateResizeRules()
{
    // Both faces of both buttons must be in their lists before the resting pictures are set at the
    // end of this method. PanelInsertEventResize and ButtonLooksFilter fetch them by these
    // numbers, 0 under the pointer and 1 at rest.
    ImageList_Btn105.Put(0, SequenceFace(ImageList_Btn105.Size(), QStringLiteral("media-record"), true));
    ImageList_Btn105.Put(1, SequenceFace(ImageList_Btn105.Size(), QStringLiteral("media-record"), false));
    ImageList_Btn210.Put(0, SequenceFace(ImageList_Btn210.Size(), QStringLiteral("media-playback-stop"), true));
    ImageList_Btn210.Put(1, SequenceFace(ImageList_Btn210.Size(), QStringLiteral("media-playback-stop"), false));
    for (QToolButton *b : {BtnFrIniJug, BtnFrFinJug}) {
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setStyleSheet(QStringLiteral("QToolButton{border:none; background:transparent;}"));
    }

    // This button has no entry in the pointer filter, so the icon given here is not swapped later;
    // Panel_Menu_LumoResize changes its drawn size only.
    Btn_AplicLumo_Guardar2->setIcon(
        QIcon(Glyph(QStringLiteral("document-save-as"), QSize(16, 16), QColor(0x50, 0x50, 0x50))));
    Image_HourGlass = Make<QLabel>(Panel_HourGlass, "Image_HourGlass");
    Image_HourGlass->setPixmap(Glyph(QStringLiteral("chronometer"), QSize(48, 48), QColor(0x80, 0x80, 0x80)));
    Image_HourGlass->resize(48, 48);

    // The variable trees lie in one frame under the group buttons.
    PanelBotonesVariables->setGeometry(4, kHeaderHeight + 2, PanelBotonesVariables->width(), 22);
    // The button bar is placed first because the frame's top is counted from it: 24 pixels down,
    // which leaves a gap of 2 under a bar 22 high. PanelVariablesResize keeps this position and
    // changes the size alone.
    FlatPanelVariables_G1 = Make<QFrame>(PanelVariables, "FlatPanelVariables_G1");
    FlatPanelVariables_G1->move(4, PanelBotonesVariables->y() + 24);
    // Qt hides a widget when its parent changes. PanelVariablesResize later makes visible the one
    // tree whose number is the tag of PanelVariables.
    for (int g = 0; g < 5; ++g)
        VariableTree(g)->setParent(FlatPanelVariables_G1);
    FlatPanelVariables_G1->lower();

    // The capture seconds' units after their numbers.
    Label_segbefore = Make<QLabel>(Panel_InfoVariable, "Label_segbefore");
    Label_segafter = Make<QLabel>(Panel_InfoVariable, "Label_segafter");
    Label_segbefore->setText(LangText[9748]);
    Label_segafter->setText(LangText[9751]);

    // The scoreboard: crest squares around the crests, the colour marks taken
    // out of the team trees onto it, the show and hide strips under the title.
    PanelBanderaJ1_P = Make<QFrame>(PanelMarcador_Ppal, "PanelBanderaJ1_P");
    Image_Escudo_EA->setParent(PanelBanderaJ1_P);
    Image_Escudo_EB->setParent(PanelBanderaJ2_P);
    for (QFrame *mark : {PanelColorJ1_P, PanelColorJ2_P}) {
        // Changing the parent hides the mark, hence the show() at the end. The box shape gives it
        // an outline, whose colour LayoutFootballScoreboard sets through the palette.
        mark->setParent(PanelMarcador_Ppal);
        mark->setFrameShape(QFrame::Box);
        mark->show();
    }
    for (QLabel *goals : {PanelJ1_Puntos_P, PanelJ2_Puntos_P})
        goals->setStyleSheet(goals->styleSheet() + QStringLiteral("color:black;"));
    BtnOcultarBotonesVisor = MakeButton(PanelPartido, "BtnOcultarBotonesVisor", QString(),
                                        LangText[8559]);
    BtnVerBotonesVisor = MakeButton(PanelPartido, "BtnVerBotonesVisor", QString(),
                                    LangText[8560]);
    // Both strips get the same rectangle in PanelPartidoResize, so the one on top is the one that
    // can be clicked. Tag 1 on the scoreboard puts the hide strip on top, another tag the show
    // strip; the click handlers keep tag and stacking in step.
    for (QToolButton *strip : {BtnOcultarBotonesVisor, BtnVerBotonesVisor}) {
        strip->setAutoRaise(false);
        strip->setFocusPolicy(Qt::NoFocus);
        strip->setStyleSheet(QStringLiteral("QToolButton{background:%1; border:none;} QToolButton:hover{background:%2;}")
                                 .arg(kNeutralHeader.name(), kNeutralHeaderFont.name()));
    }
    (TagOf(PanelMarcador_Ppal) == 1 ? BtnOcultarBotonesVisor : BtnVerBotonesVisor)->raise();
    connect(BtnOcultarBotonesVisor, &QToolButton::clicked, this, &TForm_Lumo::BtnOcultarBotonesVisorClick);
    connect(BtnVerBotonesVisor, &QToolButton::clicked, this, &TForm_Lumo::BtnVerBotonesVisorClick);

    // Pairs each panel with the method that arranges its children. The table comes after the
    // widgets made above because the rules use them without a null test: a resize handled earlier
    // would reach labels and strips that do not exist yet.
    const struct {
        QWidget *panel;
        void (TForm_Lumo::*rule)();
    } rules[] = {
        {PanelLumo, &TForm_Lumo::PanelLumoResize},
        {Panel_HourGlass, &TForm_Lumo::Panel_HourGlassResize},
        {PanelEquipos, &TForm_Lumo::PanelEquiposResize},
        {PanelEquipos_2, &TForm_Lumo::PanelEquipos_2Resize},
        {PanelVariables, &TForm_Lumo::PanelVariablesResize},
        {BtnPanelVariables, &TForm_Lumo::BtnPanelVariablesResize},
        {Panel_InfoVariable, &TForm_Lumo::Panel_InfoVariableResize},
        {PanelPartido, &TForm_Lumo::PanelPartidoResize},
        {PanelTrackBarPartido, &TForm_Lumo::PanelTrackBarPartidoResize},
        {PanelEventos, &TForm_Lumo::PanelEventosResize},
        {PanelBotonesEventos, &TForm_Lumo::PanelBotonesEventosResize},
        {PanelInsertEvent, &TForm_Lumo::PanelInsertEventResize},
        {Panel_Menu_Lumo, &TForm_Lumo::Panel_Menu_LumoResize},
        {PanelTop_Lumo, &TForm_Lumo::PanelTop_LumoResize},
    };
    // The member pointer is copied into the lambda, since the table is a local array that is gone
    // by the time a resize event arrives.
    for (const auto &r : rules)
        OnEventDo(r.panel, QEvent::Resize, [this, rule = r.rule] { (this->*rule)(); });

    // A button needs both its place in this list and a branch in ButtonLooksFilter. Left out here,
    // it gets no enter or leave events through the filter; left out there, the events arrive and
    // change nothing.
    for (QWidget *b : std::initializer_list<QWidget *>{
             BtnPlayPartido, BtnPausePartido, BtnAvanceLentoPartido, BtnForwardPartido, BtnPlayJugada,
             BtnPauseJugada, BtnSonidoSI, BtnFotoPartido, ButtonRepeticion, BtnInsertarEvent2, BtnContraer,
             BtnNoContraer, Btn_RefTiempoClip, Btn_ImportEvents, BtnExportarCSV, Btn_PanelGrabac, Btn_EditorComenTec,
             Btn_Config_FormLumo, Btn_Ayudanos, BtnFormMin, BtnFormMax, BtnFrIniJug, BtnFrFinJug,
             Btn_AplicLumo_Editar2, Btn_AplicLumo_Buscar2, Btn_AplicLumo_Nuevo2, BtnVariables_G1, BtnVariables_G2,
             BtnVariables_G3, BtnVariables_G4, BtnVariables_G5, BtnSujetos01, BtnSujetos02, BtnSujetos03,
             BtnSujetos04, BtnSujetos05, BtnSujetos06, BtnSujetos07, BtnSujetos08, BtnSujetos2_01, BtnSujetos2_02})
    {
        OnEvent(b, QEvent::Enter, [this, b](QEvent *e) { return ButtonLooksFilter(b, e); });
        OnEvent(b, QEvent::Leave, [this, b](QEvent *e) { return ButtonLooksFilter(b, e); });
    }
    // Their resting pictures.
    for (QWidget *b : {static_cast<QWidget *>(BtnFrIniJug), static_cast<QWidget *>(BtnFrFinJug),
                       static_cast<QWidget *>(Btn_Config_FormLumo), static_cast<QWidget *>(Btn_Ayudanos),
                       static_cast<QWidget *>(BtnFormMin), static_cast<QWidget *>(BtnFormMax),
                       static_cast<QWidget *>(Btn_AplicLumo_Nuevo2)}) {
        // A made-up leave event sends each button through the same path as a real one, so the
        // resting pictures are chosen in one place. BtnFormMin and BtnFormMax pick theirs by the
        // top bar's colour at this moment.
        QEvent leave(QEvent::Leave);
        ButtonLooksFilter(b, &leave);
    }
}

// ---------------------------------------------------------------- resize rules

void TForm_Lumo::LayoutPanelInsides()
{
    // Every panel's own rule once, in the order the window nests them.
    PanelTop_LumoResize();
    PanelLumoResize();
    PanelEquiposResize();
    // Outer rules run before inner ones because they set the sizes the inner ones divide:
    // PanelEquiposResize sizes PanelEquipos_2, PanelVariablesResize the header BtnPanelVariables,
    // PanelPartidoResize the width of PanelInsertEvent, PanelEventosResize its button bar. The
    // direct calls are needed because Qt sends no resize event when a size stays the same and
    // delays it for hidden widgets.
    PanelEquipos_2Resize();
    PanelVariablesResize();
    BtnPanelVariablesResize();
    Panel_InfoVariableResize();
    PanelPartidoResize();
    PanelTrackBarPartidoResize();
    PanelEventosResize();
    PanelBotonesEventosResize();
    PanelInsertEventResize();
    Panel_Menu_LumoResize();
    // The headers without a rule of their own span their panels.
    for (QLabel *header : {BtnPanelActa, BtnPanelCampo, BtnPanelCronograma, Panel_Variables_GX, Btn_MatrizDatos})
        header->setGeometry(0, 0, header->parentWidget()->width(), kHeaderHeight);
}

void TForm_Lumo::PanelLumoResize()
{
    FillColour(Panel_HourGlass, Qt::white);
    Panel_HourGlass->setStyleSheet(QStringLiteral("QFrame#Panel_HourGlass{background:white;}"));
    const int left = PanelTop_Lumo->x();
    // The bar's top margin is repeated below it, and its left margin is used at both sides and the
    // foot. A bar at 2,2 with height 30 in a 1000 by 700 panel puts the cover at 2,34 with a size
    // of 996 by 664.
    const int top = PanelTop_Lumo->height() + 2 * PanelTop_Lumo->y();
    Panel_HourGlass->setGeometry(left, top, qMax(0, PanelLumo->width() - 2 * left),
                                 qMax(0, PanelLumo->height() - top - left));
}

void TForm_Lumo::Panel_HourGlassResize()
{
    // On a cover smaller than the picture the position turns negative, so the picture stays
    // centred and is cut on both sides.
    Image_HourGlass->move(Panel_HourGlass->width() / 2 - Image_HourGlass->width() / 2,
                          Panel_HourGlass->height() / 2 - Image_HourGlass->height() / 2);
}

void TForm_Lumo::PanelEquiposResize()
{
    BtnPanelEquipos->setGeometry(0, 0, PanelEquipos->width(), kHeaderHeight);
    // Inside its margin, so the panel's frame stays seen.
    const int gap = PanelEquipos_2->x();
    // The gap is the inner panel's own x, written back unchanged, so repeated calls do not shift
    // it. With a gap of 4, a panel 300 wide leaves 292 inside; one too small for its margins gives
    // zero, not a negative size.
    PanelEquipos_2->setGeometry(gap, kHeaderHeight + gap, qMax(0, PanelEquipos->width() - 2 * gap),
                                qMax(0, PanelEquipos->height() - kHeaderHeight - 2 * gap));
    Capturar_Num->move(PanelEquipos_2->x() + 1, PanelEquipos_2->y() + 1);
    Capturar_Num->lower();
}

void TForm_Lumo::PanelEquipos_2Resize()
{
    // The skipped call is not remembered here: the trees keep their old geometry until this rule
    // is called again after the drag has let go of the lock.
    if (DragInProgress())
        return;
    const int width = PanelEquipos_2->width(), height = PanelEquipos_2->height();
    PanelTW_Equipo1->setGeometry(0, 0, width / 2, height);
    // The second half starts on the first one's last pixel, so the two frames share one border
    // line, and it takes the odd pixel. At a width of 301 the first is 150 wide and the second
    // starts at 149 with 152.
    const int left = PanelTW_Equipo1->width() - 1;
    PanelTW_Equipo2->setGeometry(left, 0, width - left, height);
    for (QFrame *frame : {PanelTW_Equipo1, PanelTW_Equipo2}) {
        TrcTreeView *tree = frame == PanelTW_Equipo1 ? TreeView_Equipo1 : TreeView_Equipo2;
        const int treeLeft = 5;
        tree->setGeometry(treeLeft, 5, qMax(0, frame->width() - treeLeft - 5), qMax(0, frame->height() - 10));
    }
    Destacar_EquipoJugador_Seleccionado();
}

void TForm_Lumo::PanelVariablesResize()
{
    if (DragInProgress())
        return;
    const int width = PanelVariables->width(), height = PanelVariables->height();
    BtnPanelVariables->setGeometry(0, 0, width, kHeaderHeight);
    // The caption depends on the room: up to 280 pixels the header shows text 121, from 281 on
    // text 120.
    BtnPanelVariables->setText(LangText[width < 281 ? 121 : 120]);

    // The group buttons share their bar, overlapping by one pixel.
    QFrame *bar = PanelBotonesVariables;
    bar->setGeometry(bar->x(), bar->y(), qMax(0, width - 2 * bar->x() + 1), bar->height());
    QToolButton *groups[] = {BtnVariables_G1, BtnVariables_G2, BtnVariables_G3, BtnVariables_G4, BtnVariables_G5};
    // Whole division and the overlaps lose pixels, so the last button takes what is left up to the
    // bar's end. A bar 293 wide gives buttons of 58 starting at 0, 57, 114, 171 and 228, the last
    // one 65 wide.
    const int groupWidth = bar->width() / 5;
    int left = 0;
    for (int g = 0; g < 5; ++g) {
        const int w = g == 4 ? bar->width() - left : groupWidth;
        groups[g]->setGeometry(left, 0, qMax(0, w), bar->height());
        left += groupWidth - 1;
    }

    QFrame *frame = FlatPanelVariables_G1;
    const bool searching = TagOf(Panel_Menu_Lumo) == 1;
    // The frame's left margin serves as its foot margin too. In a panel 400 high with the frame at
    // 4,50 this gives 346; while searching, a Btn_MostrarTodos 24 high takes that down to 322.
    int frameHeight = height - frame->y() - frame->x();
    // Until Btn_MostrarTodos exists the frame keeps its full height, even while searching. The
    // raise undoes the lower() from CreateResizeRules.
    if (searching && Btn_MostrarTodos) {
        frameHeight -= Btn_MostrarTodos->height();
        frame->raise();
    }
    frame->setGeometry(frame->x(), frame->y(), qMax(0, width - 2 * frame->x()), qMax(0, frameHeight));
    const int treeTop = 5;
    const int treeHeight = frame->height() - treeTop - (searching ? 4 : 5);
    for (int g = 0; g < 5; ++g) {
        // All five trees get the same rectangle, so changing group needs no new layout, just
        // another tag and visibility. A tag outside 0 to 4 shows none of them.
        TrcTreeView *tree = VariableTree(g);
        tree->setGeometry(3, treeTop, qMax(0, frame->width() - 6), qMax(0, treeHeight));
        tree->setVisible(g == TagOf(PanelVariables));
    }
    // A panel opened beyond its header shows the trees only when they have room.
    if (BtnPanelVariables->y() * 2 + BtnPanelVariables->height() < height)
        frame->setVisible(frame->height() > 80);
}

void TForm_Lumo::BtnPanelVariablesResize()
{
    // At the header's right end, clear of the group buttons under it.
    if (Btn_TeclasRapidas->parentWidget() != BtnPanelVariables) {
        // Done once: later calls find the right parent and skip this, which avoids a hide and show
        // at every resize. The show() is needed because changing the parent hides the button.
        Btn_TeclasRapidas->setParent(BtnPanelVariables);
        Btn_TeclasRapidas->show();
    }
    // The button takes the size of its content first, since its left edge is counted back from the
    // header's right end by that width.
    Btn_TeclasRapidas->adjustSize();
    Btn_TeclasRapidas->setGeometry(BtnPanelVariables->width() - Btn_TeclasRapidas->width(), 0,
                                   Btn_TeclasRapidas->width(), BtnPanelVariables->height());
}

void TForm_Lumo::Panel_InfoVariableResize()
{
    // The unit texts depend on the language, so each label is fitted to its text before its end is
    // measured.
    Label_segbefore->adjustSize();
    Label_segafter->adjustSize();
    Label_segbefore->move(Label_SegAntes->x() + Label_SegAntes->width(), Label_SegAntes->y());
    Label_segafter->move(Label_SegDespues->x() + Label_SegDespues->width(), Label_SegDespues->y());
    // The first unit decides for both, so they appear and vanish together. If it ends at pixel
    // 160, both show from a panel width of 171, which keeps more than 10 pixels free at the right.
    const bool room = Label_segbefore->x() + Label_segbefore->width() < Panel_InfoVariable->width() - 10;
    Label_segbefore->setVisible(room);
    Label_segafter->setVisible(room);
}

void TForm_Lumo::PanelPartidoResize()
{
    // While a report is visible the whole rule stops: header, scoreboard, video and the width of
    // PanelInsertEvent stay as they were.
    if (ReportWindowVisible())
        return;
    const int width = PanelPartido->width();
    PanelTituloPartido->setGeometry(0, 0, width, kHeaderHeight);
    BtnMaxVideo_VG_Objetivo->move(PanelTituloPartido->width() - BtnMaxVideo_VG_Objetivo->width(), 0);
    for (QToolButton *strip : {BtnOcultarBotonesVisor, BtnVerBotonesVisor})
        strip->setGeometry(3, kHeaderHeight, qMax(0, width - 6), 2);
    // The order matters here. The scoreboard needs its width before LayoutFootballScoreboard
    // divides it, and that method sets the board's height, which must be final before the video
    // area is placed. The top leaves two pixels under the header for the show and hide strips.
    PanelMarcador_Ppal->setGeometry(4, kHeaderHeight + 2, qMax(0, width - 8), PanelMarcador_Ppal->height());
    LayoutFootballScoreboard();
    // The video keeps its layout (the whole window stays the whole window);
    // the seek marker is placed there.
    PlaceVideoArea(VideoLayoutMode, TagOf(PanelMarcador_Ppal));
    PanelInsertEvent->resize(width, PanelInsertEvent->height());
}

void TForm_Lumo::LayoutFootballScoreboard()
{
    SaqueJ2_P->hide();
    QFrame *board = PanelMarcador_Ppal;
    const int width = board->width();
    QFrame *crest = Panel_EscudoCompetic;
    const int stripHeight = 7, nameHeight = 15;
    // The strip takes the crest's place once the crest has it (not the
    // crest's last place), so one arrangement settles the board.
    crest->setGeometry(width / 2 - 35 / 2, stripHeight - 1, 35, 35);
    Panel_TipoCompetic->setGeometry(crest->x(), 0, crest->width(), stripHeight);
    Image_InfoRap_Logo->setGeometry(1, 1, 33, 33);
    // The crest squares are as high as the strip and the centre crest stacked with one shared
    // line: 7 + 35 - 1 = 41. Nearly all later positions are counted from this side.
    const int side = Panel_TipoCompetic->height() + crest->height() - 1;
    // Lines the crests up with the show strip, so PanelPartidoResize must have placed that strip
    // first: its x of 3 gives 2 here.
    const int crestLeft = qMax(0, BtnVerBotonesVisor->x() - 1);
    PanelBanderaJ1_P->setGeometry(crestLeft, 0, side, side);
    PanelBanderaJ2_P->setGeometry(width - side - crestLeft, 0, side, side);
    Image_Escudo_EA->setGeometry(1, 1, side - 2, side - 2);
    Image_Escudo_EB->setGeometry(1, 1, side - 2, side - 2);
    const QColor frame = kNeutralFrame;
    // Neighbours on the board overlap by one pixel to share a border. On a board 400 wide the
    // crests stand at 2 and 357, the colour marks at 42 and 323, and the centre crest at 183.
    PanelColorJ1_P->setGeometry(PanelBanderaJ1_P->x() + side - 1, 0, Panel_TipoCompetic->width(), nameHeight);
    PanelColorJ2_P->setGeometry(PanelBanderaJ2_P->x() - Panel_TipoCompetic->width() + 1, 0,
                                Panel_TipoCompetic->width(), nameHeight);
    for (QFrame *mark : {PanelColorJ1_P, PanelColorJ2_P}) {
        QPalette pal = mark->palette();
        // WindowText is the role Qt draws the box outline with, so the team colour inside the mark
        // is left alone.
        pal.setColor(QPalette::WindowText, frame);
        mark->setPalette(pal);
    }
    const int nameALeft = PanelColorJ1_P->x() + PanelColorJ1_P->width() - 1;
    // The name fills the space between its colour mark and the centre strip, with a shared pixel
    // at both ends: on a board 400 wide it starts at 76 and is 108 wide. On a narrow board the
    // width stops at zero.
    Panel_EA_Corto->setGeometry(nameALeft, 0, qMax(0, Panel_TipoCompetic->x() - nameALeft + 1), nameHeight);
    const int nameBLeft = Panel_TipoCompetic->x() + Panel_TipoCompetic->width() - 1;
    Panel_EB_Corto->setGeometry(nameBLeft, 0, qMax(0, PanelColorJ2_P->x() - nameBLeft + 1), nameHeight);
    Panel_EA_Corto->show();
    Panel_EB_Corto->show();

    // The second row starts on the names' last pixel, 15 - 1 = 14, and ends level with the crests,
    // so it is 41 - 14 = 27 high. Goals flank the centre crest and the player labels fill what
    // remains on either side.
    const int rowTop = Panel_EA_Corto->y() + Panel_EA_Corto->height() - 1;
    const int goalWidth = 30;
    PanelJ1_Puntos_P->setGeometry(crest->x() - goalWidth + 1, rowTop, goalWidth, side - rowTop);
    PanelJ2_Puntos_P->setGeometry(crest->x() + crest->width() - 1, rowTop, goalWidth, side - rowTop);
    PanelJugador1_TenisP->setGeometry(PanelColorJ1_P->x(), rowTop,
                                      qMax(0, PanelJ1_Puntos_P->x() - PanelColorJ1_P->x() + 1), side - rowTop);
    const int nameB = PanelJ2_Puntos_P->x() + PanelJ2_Puntos_P->width() - 1;
    PanelJugador2_TenisP->setGeometry(nameB, rowTop, qMax(0, PanelBanderaJ2_P->x() - nameB + 1), side - rowTop);
    PanelJugador2_TenisP->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QLabel *l : {PanelJugador1_TenisP, PanelJugador2_TenisP})
        l->setStyleSheet(QStringLiteral("font-weight:bold; color:black;"));
    // The height follows from the fixed parts, 7 + 35, plus the board's left margin: 46 at an x of
    // 4. The board has no resize rule of its own, so changing its size here does not start another
    // round.
    board->resize(width, Panel_TipoCompetic->y() + stripHeight + crest->height() + board->x());
}

void TForm_Lumo::BtnOcultarBotonesVisorClick()
{
    if (WorkArea != 10)
        ActivateWorkArea(10);
    // The tag is what lasts: PanelPartidoResize hands it to PlaceVideoArea at each later resize,
    // so the choice survives. It is set before the new layout, and raising the other strip makes
    // the next click undo this one.
    SetTag(PanelMarcador_Ppal, 0);
    LayoutVideoArea(0, 0);
    BtnVerBotonesVisor->raise();
}

void TForm_Lumo::BtnVerBotonesVisorClick()
{
    if (WorkArea != 10)
        ActivateWorkArea(10);
    // The reverse of BtnOcultarBotonesVisorClick: the tag, the second layout argument and the
    // raised strip must change together, or a later resize would bring the other state back.
    SetTag(PanelMarcador_Ppal, 1);
    LayoutVideoArea(0, 1);
    BtnOcultarBotonesVisor->raise();
}

void TForm_Lumo::PanelTrackBarPartidoResize()
{
    GraficaPeriodosTiempo_Lumo->resize(qMax(0, PanelTrackBarPartido->width() - 2 * GraficaPeriodosTiempo_Lumo->x() - 1),
                                       GraficaPeriodosTiempo_Lumo->height());
    // Drawn after the graph has its new width; a resize alone would leave the periods drawn for
    // the old one.
    DrawPeriodGraph(0, GraficaPeriodosTiempo_Lumo, CurrentPlayer);
}

void TForm_Lumo::PanelEventosResize()
{
    if (DragInProgress())
        return;
    const int width = PanelEventos->width();
    BtnPanelEventos->setGeometry(0, 0, width, kHeaderHeight);
    if (BtnCerrarVentanaEventos)
        BtnCerrarVentanaEventos->move(BtnPanelEventos->width() - BtnCerrarVentanaEventos->width(), 0);
    PanelBotonesEventos->setGeometry(1, kHeaderHeight + 2, qMax(0, width - 2), 22);
    const int treeTop = PanelBotonesEventos->y() + PanelBotonesEventos->height() + 2;
    FlatPanelEventos->setGeometry(4, treeTop, qMax(0, width - 8), FlatPanelEventos->height());
    TreeView_Eventos->setGeometry(1, 1, qMax(0, FlatPanelEventos->width() - 2), TreeView_Eventos->height());
    // Both trees share one rectangle, so the events and the search results can take each other's
    // place without a new layout.
    TreeView_EventosBusqueda->setGeometry(TreeView_Eventos->geometry());
    // The foot (duration, trim bar), the memo and the tree's height.
    LayoutMatchViewControls();
    // The menu follows the events panel only while both have the same parent, because only then
    // does the panel's x mean the same place for it.
    if (Panel_Menu_Lumo->parentWidget() == PanelEventos->parentWidget())
        Panel_Menu_Lumo->setGeometry(PanelEventos->x(), 0, width, Panel_Menu_Lumo->height());
}

void TForm_Lumo::PanelBotonesEventosResize()
{
    if (DragInProgress())
        return;
    // Equal buttons overlapping by one pixel; the photo button stands where
    // the point-event button would (that one lives on the tagging panel);
    // collapse and expand share their place.
    const int bar = PanelBotonesEventos->width(), height = PanelBotonesEventos->height();
    // Rounded up a little to make good the overlaps. A bar of 240 gives buttons of 41, one every
    // 40 pixels, and the last runs from 200 to the bar's end, 40 wide. On other widths the last
    // one absorbs the rest.
    const int width = (bar + 6) / 6;
    QToolButton *order[] = {BtnFotoPartido, BtnContraer, Btn_RefTiempoClip, Btn_ImportEvents, BtnExportarCSV,
                            Btn_PanelGrabac};
    int left = 0;
    for (QToolButton *b : order) {
        const int w = b == Btn_PanelGrabac ? bar - left : width;
        b->setGeometry(left, 0, qMax(0, w), height);
        left += width - 1;
    }
    BtnNoContraer->setGeometry(BtnContraer->geometry());
}

void TForm_Lumo::PanelInsertEventResize()
{
    Btn_InsertarEvent->hide();
    const int width = PanelInsertEvent->width(), height = PanelInsertEvent->height();
    BtnPanelInsertEvent->setGeometry(0, 0, width, kHeaderHeight);
    // Both buttons go back to their resting face at each resize, even with the pointer over one;
    // the next enter event brings the hot face back.
    BtnFrIniJug->setIcon(ImageList_Btn105.Get(1));
    BtnFrFinJug->setIcon(ImageList_Btn210.Get(1));
    const int top = BtnPanelInsertEvent->height() - 1;
    const int buttonHeight = qMax(0, height - top);
    // The halves overlap by one pixel and the second takes the odd one: a width of 201 gives 100
    // for the first and 102 for the second, from 99.
    BtnFrIniJug->setGeometry(0, top, width / 2, buttonHeight);
    const int endLeft = BtnFrIniJug->x() + BtnFrIniJug->width() - 1;
    BtnFrFinJug->setGeometry(endLeft, top, qMax(0, width - endLeft), buttonHeight);
    // The pictures shrink with the buttons, leaving room for the caption.
    const int iconHeight = qBound(8, buttonHeight - fontMetrics().height() - 10, 75);
    // The sizes keep the proportions 105 to 75 and 210 to 75. With buttons 70 high and a font
    // height of 15 the icon is 45 high, so the first is 63 wide. The second would be 126, but a
    // button 102 wide limits it to 94.
    BtnFrIniJug->setIconSize(QSize(iconHeight * 105 / 75, iconHeight));
    BtnFrFinJug->setIconSize(QSize(qMin(iconHeight * 210 / 75, qMax(8, BtnFrFinJug->width() - 8)), iconHeight));
    if (PanelExportar)
        PanelExportar->hide();
}

void TForm_Lumo::Panel_Menu_LumoResize()
{
    const int width = Panel_Menu_Lumo->width(), height = Panel_Menu_Lumo->height();
    Panel2_Menu_Lumo->setGeometry(0, 0, width, kHeaderHeight);
    // New and save stand at the header's right end.
    const int small = kHeaderHeight;
    Btn_AplicLumo_Guardar2->setGeometry(width - 2 * small - 2, 0, 2 * small, small);
    Btn_AplicLumo_Nuevo2->setGeometry(Btn_AplicLumo_Guardar2->x() - 2 * small, 0, 2 * small, small);
    for (QToolButton *b : {Btn_AplicLumo_Nuevo2, Btn_AplicLumo_Guardar2}) {
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIconSize(QSize(small - 2, small - 2));
        b->raise();
    }
    const int top = kHeaderHeight + 2;
    // The two mode buttons meet in the middle: in a menu 300 wide both are 147, one from 3 and one
    // from 150. The 8 pixels kept free at the foot hold the selection bar, which is 3 high.
    const int buttonWidth = qMax(0, width / 2 - 3), buttonHeight = qMax(0, height - top - 8);
    Btn_AplicLumo_Buscar2->setGeometry(width / 2, top, buttonWidth, buttonHeight);
    Btn_AplicLumo_Editar2->setGeometry(width / 2 - buttonWidth, top, buttonWidth, buttonHeight);
    const int barWidth = Btn_AplicLumo_Buscar2->width() * 2 / 3;
    const bool searching = TagOf(Panel_Menu_Lumo) == 1;
    QToolButton *selected = searching ? Btn_AplicLumo_Buscar2 : Btn_AplicLumo_Editar2;
    QToolButton *other = searching ? Btn_AplicLumo_Editar2 : Btn_AplicLumo_Buscar2;
    Modo_Selecc->setGeometry(selected->x() + selected->width() / 2 - barWidth / 2,
                             selected->y() + selected->height(), barWidth, 3);
    // Both limits must be passed for the big picture. ButtonLooksFilter repeats this test and the
    // same picture numbers, so entering the selected button does not change its picture; change
    // the two places together.
    const bool big = selected->width() > 80 && selected->height() > 120;
    const int selectedPicture = big ? (searching ? 10 : 9) : (searching ? 23 : 22);
    const ImageList *selectedList = MainList(big ? &SharedPictures::ImageList_Btn75 : &SharedPictures::ImageList_Btn64);
    for (QToolButton *b : {Btn_AplicLumo_Editar2, Btn_AplicLumo_Buscar2}) {
        // Both buttons are emptied first and get their pictures after the loop, so the one that
        // has just lost the selection does not keep its selected picture.
        b->setIcon(QIcon());
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        const int side = qBound(8, b->height() - 4, 64);
        b->setIconSize(QSize(side, side));
    }
    selected->setIcon(Picture(selectedList, selectedPicture));
    other->setIcon(Picture(MainList(&SharedPictures::ImageList_Btn64), other == Btn_AplicLumo_Editar2 ? 9 : 10));
    Modo_Selecc->show();
    Modo_Selecc->raise();
}

// ---------------------------------------------------------------- top bar

QColor TForm_Lumo::TopBarColor() const
{
    // A visible report comes before the main window, and the fixed colour is the last resort.
    // Nothing is stored, so the bar takes on a changed colour the next time PanelTop_LumoResize
    // runs.
    if (ReportWindowVisible())
        return Form_Informe1->HeaderColor;
    if (MainWindow() && MainWindow()->PanelTop)
        return MainWindow()->PanelTop->palette().color(QPalette::Window);
    return kTopBar;
}

void TForm_Lumo::PanelTop_LumoResize()
{
    const int bar = PanelTop_Lumo->width(), height = PanelTop_Lumo->height();
    const int button = 24;
    // Placed from the right end inwards, each from the one before. On a bar 1000 wide they stand
    // at 976, 953, 919 and 895; the extra 10 pixels set the settings button apart from the window
    // buttons.
    BtnFormMax->setGeometry(bar - button, 0, button, height);
    BtnFormMin->setGeometry(BtnFormMax->x() - button + 1, 0, button, height);
    Btn_Config_FormLumo->setGeometry(BtnFormMin->x() - button - 10, 0, button, height);
    Btn_Ayudanos->setGeometry(Btn_Config_FormLumo->x() - button, 0, button, height);

    const QColor colour = TopBarColor();
    const QColor focus = DarkenColor(colour, 5);
    FillColour(PanelTop_Lumo, colour);
    PanelTop_Lumo->setStyleSheet(QStringLiteral("QFrame#PanelTop_Lumo{background:%1;}").arg(colour.name()));
    for (QToolButton *b : {BtnFormMin, BtnFormMax}) {
        b->setStyleSheet(QStringLiteral("QToolButton{background:%1; border:none;} QToolButton:hover{background:%2;}")
                             .arg(colour.name(), focus.name()));
        b->setProperty("FocusColor", focus);
    }
    for (QToolButton *b : {Btn_Config_FormLumo, Btn_Ayudanos})
        b->setStyleSheet(QStringLiteral("QToolButton{background:%1; border:1px solid %1;}").arg(colour.name()));

    // Title and version as the main window shows them.
    if (MainWindow() && MainWindow()->LabelTitulo01) {
        LabelTitulo01FormLumo->setText(MainWindow()->LabelTitulo01->text());
        LabelTitulo01FormLumo->setStyleSheet(
            QStringLiteral("color:%1; font-weight:bold; padding-left:6px;").arg(LabelColour(MainWindow()->LabelTitulo01).name()));
    }
    // Fitted after the text and style are copied, since bold type and padding change the width.
    // The icon panel and then the version label are placed from the result.
    LabelTitulo01FormLumo->adjustSize();
    LabelTitulo01FormLumo->setGeometry(0, 0, LabelTitulo01FormLumo->width(), height);
    Panel_IconoLumo->setGeometry(0, 0, LabelTitulo01FormLumo->x() + LabelTitulo01FormLumo->width() + 6, height);
    FillColour(Panel_IconoLumo, colour);

    Label_PanelTop_Lumo_02->adjustSize();
    // This label is centred first because the other title label is placed from it, one pixel up
    // and to the left. The raises at the end keep that one in front.
    Label_PanelTop_Lumo_02->move(bar / 2 - Label_PanelTop_Lumo_02->width() / 2,
                                 height / 2 - Label_PanelTop_Lumo_02->height() / 2);
    Label_PanelTop_Lumo_01->adjustSize();
    Label_PanelTop_Lumo_01->move(Label_PanelTop_Lumo_02->x() - 1, Label_PanelTop_Lumo_02->y() - 1);

    int versionTop = (height - LabelVersionFormLumo->height()) / 2;
    if (MainWindow() && MainWindow()->LabelVersionPpal) {
        LabelVersionFormLumo->setText(MainWindow()->LabelVersionPpal->text());
        LabelVersionFormLumo->setStyleSheet(
            QStringLiteral("color:%1;").arg(LabelColour(MainWindow()->LabelVersionPpal).name()));
        versionTop = MainWindow()->LabelVersionPpal->y();
    }
    LabelVersionFormLumo->adjustSize();
    // The version stands at the height it has in the main window, but is kept inside this bar: a y
    // of 20 for a label 16 high in a bar of 30 becomes 14. The inner qMax keeps the upper limit
    // from falling below zero, which qBound needs.
    LabelVersionFormLumo->move(Panel_IconoLumo->x() + Panel_IconoLumo->width() + 5,
                               qBound(0, versionTop, qMax(0, height - LabelVersionFormLumo->height())));

    // Only a wide window has room for the titles and the extra buttons.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : bar;
    // Wide means more than five sixths of the screen: on a screen 1920 across that starts at 1601.
    // With no screen known the bar is measured against itself and counts as wide.
    const bool wide = bar > screenWidth - screenWidth / 6;
    for (QWidget *w : {static_cast<QWidget *>(Panel_IconoLumo), static_cast<QWidget *>(Label_PanelTop_Lumo_01),
                       static_cast<QWidget *>(Label_PanelTop_Lumo_02), static_cast<QWidget *>(Btn_Config_FormLumo),
                       static_cast<QWidget *>(Btn_Ayudanos)})
        w->setVisible(wide);
    if (!wide && ReportWindowVisible())
        PlaceReportHeaderButtons();
    // Asks whether the icon panel would show within the bar, not whether it is on screen now. A
    // plain visibility test would hide the version whenever this runs before the window is shown.
    LabelVersionFormLumo->setVisible(Panel_IconoLumo->isVisibleTo(PanelTop_Lumo));
    Label_PanelTop_Lumo_02->raise();
    Label_PanelTop_Lumo_01->raise();
}

// ---------------------------------------------------------------- hover looks

bool TForm_Lumo::ButtonLooksFilter(QObject *watched, QEvent *event)
{
    // Every path returns false, so the button still handles the event itself. The method also
    // changes state beyond pictures: merely moving the pointer onto some buttons switches the work
    // area.
    const bool enter = event->type() == QEvent::Enter;
    if (!enter && event->type() != QEvent::Leave)
        return false;
    auto *button = qobject_cast<QToolButton *>(watched);
    if (!button)
        return false;
    const ImageList *b22 = MainList(&SharedPictures::ImageList_Btn22);
    const ImageList *b16 = MainList(&SharedPictures::ImageList_Btn16);
    const bool lightBar = IsLightColor(TopBarColor());
    // The pictures on entering and leaving; -1 keeps the picture.
    const struct Look {
        QToolButton *button;
        // Null where the picture is left alone, as for BtnFotoPartido.
        const ImageList *list;
        int enter, leave;
        // Raises the button on entering. Neighbours in a row overlap by a pixel, and the raised
        // one shows its whole border.
        bool front;
    } looks[] = {
        {BtnPlayPartido, b22, 43, 42, true},
        {BtnPausePartido, b22, 45, 44, true},
        {BtnAvanceLentoPartido, b22, 47, 46, true},
        {BtnForwardPartido, b22, 49, 48, true},
        {BtnPlayJugada, b22, 54, 42, true},
        {BtnPauseJugada, b22, 55, 44, true},
        {BtnFotoPartido, nullptr, -1, -1, true},
        {ButtonRepeticion, nullptr, -1, -1, true},
        {BtnInsertarEvent2, b16, 55, 54, true},
        {BtnContraer, b16, 61, 60, true},
        {BtnNoContraer, b16, 63, 62, true},
        {Btn_RefTiempoClip, b16, 59, 58, true},
        {Btn_ImportEvents, b16, 91, 90, true},
        {BtnExportarCSV, b16, 57, 56, true},
        {Btn_PanelGrabac, b16, 65, 92, true},
        {Btn_EditorComenTec, b16, 45, 44, false},
        {Btn_Config_FormLumo, b16, 35, 34, false},
        {Btn_Ayudanos, b16, 81, 80, false},
        {BtnFormMin, b16, 37, lightBar ? 42 : 36, true},
        {BtnFormMax, b16, -1, lightBar ? 43 : 40, false},
        {BtnFrIniJug, &ImageList_Btn105, 0, 1, true},
        {BtnFrFinJug, &ImageList_Btn210, 0, 1, true},
        {BtnSujetos01, nullptr, -1, -1, true},
        {BtnSujetos02, nullptr, -1, -1, true},
        {BtnSujetos03, nullptr, -1, -1, true},
        {BtnSujetos04, nullptr, -1, -1, true},
        {BtnSujetos05, nullptr, -1, -1, true},
        {BtnSujetos06, nullptr, -1, -1, true},
        {BtnSujetos07, nullptr, -1, -1, true},
        {BtnSujetos08, nullptr, -1, -1, true},
        {BtnSujetos2_01, nullptr, -1, -1, true},
        {BtnSujetos2_02, nullptr, -1, -1, true},
    };
    for (const Look &l : looks) {
        if (l.button != button)
            continue;
        // For BtnFormMax the entering number is -1, so the picture stays as it is; leaving gives
        // it 43 on a light bar and 40 on a dark one.
        const int picture = enter ? l.enter : l.leave;
        if (l.list && picture >= 0)
            button->setIcon(l.list->Get(picture));
        if (enter && l.front)
            button->raise();
        if (!enter)
            return false;
        // From here on only entering counts, and no click is needed. The work area is tested first
        // so that moving between the two sequence buttons does not activate area 7 again.
        if (button == BtnPlayPartido)
            PanelVolSpeed->hide();
        else if (button == ButtonRepeticion)
            SelectEventAtPlayback();
        else if ((button == BtnFrIniJug || button == BtnFrFinJug) && WorkArea != 7)
            ActivateWorkArea(7);
        return false;
    }

    if (button == BtnSonidoSI) {
        // The loudness the picture shows: 0 silent ... 3 loud.
        const int volume = CurrentPlayer ? CurrentPlayer->AudioVolume() : 0;
        // Being muted outweighs the volume, and having no player counts as volume 0. A volume of
        // 10 is still silent, 11 to 22000 gives 1, up to 44000 gives 2. At 30000 the picture is 52
        // on entering and 2 on leaving.
        const int level = PlayerMuted || volume <= 10 ? 0 : volume <= 22000 ? 1 : volume <= 44000 ? 2 : 3;
        button->setIcon(Picture(b22, (enter ? 50 : 0) + level));
        if (enter)
            button->raise();
        return false;
    }

    QToolButton *groups[] = {BtnVariables_G1, BtnVariables_G2, BtnVariables_G3, BtnVariables_G4, BtnVariables_G5};
    for (QToolButton *g : groups) {
        if (g != button)
            continue;
        if (enter) {
            // The order of the two raises matters: the entered button rises over its neighbours,
            // then the selected group goes above it, so its border stays whole. The bound keeps a
            // tag outside 0 to 4 from reading past the array.
            g->raise();
            groups[qBound(0, TagOf(PanelVariables), 4)]->raise();
        }
        return false;
    }

    // The menu's buttons: the big picture under the pointer with a black
    // caption; leaving, the plain picture with the caption hidden in the
    // button's colour (the mode buttons only while the other mode is on).
    const bool searching = TagOf(Panel_Menu_Lumo) == 1;
    if (button == Btn_AplicLumo_Editar2 || button == Btn_AplicLumo_Buscar2 || button == Btn_AplicLumo_Nuevo2) {
        const int own = button == Btn_AplicLumo_Editar2 ? 9 : button == Btn_AplicLumo_Buscar2 ? 10 : 3;
        const ImageList *b64 = MainList(&SharedPictures::ImageList_Btn64);
        const ImageList *b75 = MainList(&SharedPictures::ImageList_Btn75);
        const QString face = button->palette().color(QPalette::Button).name();
        if (enter) {
            const bool big = button == Btn_AplicLumo_Nuevo2 || (button->width() > 80 && button->height() > 120);
            // The new button has a big picture at every size. The mode buttons use 9 or 10 from
            // the large list, or 13 further on in the small one, 22 or 23, as
            // Panel_Menu_LumoResize does for the selected button.
            button->setIcon(big ? Picture(b75, own) : Picture(b64, own == 3 ? 3 : own + 13));
            button->setStyleSheet(QStringLiteral("color:black;"));
            if (WorkArea != 0)
                ActivateWorkArea(0);
        } else if (button == Btn_AplicLumo_Nuevo2 || (button == Btn_AplicLumo_Editar2) == searching) {
            // While searching, leaving resets the edit button, and otherwise the search button.
            // The selected one is skipped, so it keeps the black caption and picture it got on
            // entering.
            button->setIcon(Picture(b64, own));
            button->setStyleSheet(QStringLiteral("color:%1;").arg(face));
        }
        return false;
    }
    return false;
}
