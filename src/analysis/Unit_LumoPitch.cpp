// The pitch view of the analysis window: the pitch drawn at the screen's
// scale in one of two looks, the teams' markers at its ends (a click picks
// that team), the toolbar with its show and hide strips, and the panel's
// arrangement.
#include "analysis/Unit_Lumo.h"

#include "analysis/PitchField.h"
#include "analysis/Unit_LumoParts.h"
#include "app/LanguageTable.h"
#include "platform/RedrawLock.h"
#include "platform/TrcTreeView.h"
#include "widgets/SharedPictures.h"
#include "widgets/FeatureUnavailable.h"
#include "widgets/Glyphs.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <optional>

using namespace LumoParts;

namespace {
// An odd width gives the marker a middle pixel column, which DrawPlayingField sets on the frame's
// edge with two columns on either side.
constexpr int kMarkerWidth = 5;
// Both strips take this height, and the toolbar's top is derived from it, so a taller strip also
// pushes the pitch area down.
constexpr int kStripHeight = 5;
constexpr int kStripWidth = 60;

// Qt sends the release to the widget that was pressed even when the pointer has left it, so the
// position test lets the user cancel a click by dragging off. The cast is unchecked: register this
// for mouse events only.
bool IsLeftClickInside(QWidget *w, QEvent *e)
{
    const auto *m = static_cast<QMouseEvent *>(e);
    return m->button() == Qt::LeftButton && w->rect().contains(m->position().toPoint());
}

// The pitch area and the mode column from a top down to the panel's foot
// (as far from it as the mode column from the panel's left).
void PlacePitchArea(TForm_Lumo *w, int top)
{
    const int modeLeft = w->PanelModoCampograma->x();
    // The foot margin equals the mode column's x. With a panel 400 high, a top of 30 and an x of
    // 4, the area is 400 - 30 - 4 = 366 high; a panel too low for that gives 0, not a negative
    // height.
    w->PanelCamp_2->setGeometry(w->PanelCamp_2->x(), top, w->PanelCamp_2->width(),
                                qMax(0, w->PanelCampo->height() - top - modeLeft));
    w->PanelModoCampograma->setGeometry(modeLeft, top, w->PanelModoCampograma->width(), w->PanelCamp_2->height());
}

// The width of the screen the window stands on (a usual one without screens).
int ScreenWidthOf(const QWidget *w)
{
    const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1680;
}
} // namespace

// Builds the children first, then hooks up the handlers, then sets the scale and draws through
// Btn_SistemaJuegoClick. The order matters because the resize handlers and the drawing use the
// buttons, the frame and the markers made here.
void TForm_Lumo::CreatePitchPanel()
{
    BtnVerBotonesCampo = MakeButton(PanelCampo, "BtnVerBotonesCampo", QString(),
                                    LangText[132]);
    BtnOcultarBotonesCampo = MakeButton(PanelCampo, "BtnOcultarBotonesCampo", QString(),
                                        LangText[133]);
    for (QToolButton *strip : {BtnVerBotonesCampo, BtnOcultarBotonesCampo}) {
        strip->setFixedHeight(kStripHeight);
        strip->resize(kStripWidth, kStripHeight);
        strip->setStyleSheet(QStringLiteral("QToolButton{background:%1; border:none;} QToolButton:hover{background:%2;}")
                                 .arg(kNeutralHeader.name(), kTopBar.name()));
    }
    PanelBotonesCampo = MakePanel(PanelCampo, "PanelBotonesCampo", kBackground, kNeutralFrame);
    PanelBotonesCampo->hide();
    Btn_InsertarPosicionamiento = MakeButton(PanelBotonesCampo, "Btn_InsertarPosicionamiento", QString(),
                                             LangText[8547]);
    Btn_InsertarPosicionamiento->setGeometry(1, 1, 22, 22);
    // The height is the button's 22 plus its one-pixel offset above and below, 24 in all. The
    // width of 100 lasts until PanelCampoResize stretches the bar.
    PanelBotonesCampo->setGeometry(PanelBotonesSujetos->x(), kHeaderHeight + kStripHeight + 2, 100,
                                   Btn_InsertarPosicionamiento->height() + 2 * Btn_InsertarPosicionamiento->y());
    Btn_InsertarPosicionamiento->setIcon(Glyph(QStringLiteral("list-add-user"), QSize(22, 22), QColor(0x2E, 0x8B, 0x3E)));
    // The toolbar starts hidden, so the show strip has to lie on top. Both strips share one place
    // and the raised one gets the click.
    BtnVerBotonesCampo->raise();

    // This x of 4 is reused as the right and bottom margin of the pitch area by PanelCampoResize
    // and PlacePitchArea.
    PanelModoCampograma->move(4, PanelBotonesCampo->y());
    Btn_SistemaJuego = MakeButton(PanelModoCampograma, "Btn_SistemaJuego", QString(),
                                  LangText[8548]);
    Btn_DibujoLibre = MakeButton(PanelModoCampograma, "Btn_DibujoLibre", QString(),
                                 LangText[8549]);
    // Being exclusive, the group keeps one of the two modes checked, so DrawPlayingField can
    // choose the look from Btn_SistemaJuego alone.
    auto *modes = new QButtonGroup(this);
    modes->setExclusive(true);
    for (QToolButton *b : {Btn_SistemaJuego, Btn_DibujoLibre}) {
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIconSize(QSize(22, 22));
        modes->addButton(b);
    }
    Btn_SistemaJuego->setChecked(true);

    PanelCamp_2 = Make<QFrame>(PanelCampo, "PanelCamp_2");
    PanelCamp_2->move(PanelModoCampograma->x() + PanelModoCampograma->width() + 3, PanelBotonesCampo->y());
    PanelCampoDeJuego = MakePanel(PanelCamp_2, "PanelCampoDeJuego", Qt::white, kNeutralHeader);
    // DrawPlayingField places the team markers only while this tag is 1.
    SetTag(PanelCampoDeJuego, 1);
    CampoDeJuego = Make<QLabel>(PanelCampoDeJuego, "CampoDeJuego");
    CampoDeJuego->move(1, 1);
    // The team markers stand on the frame's two edges.
    for (QFrame *marker : {Panel_CampoA, Panel_CampoB}) {
        // As children of PanelCamp_2 the markers share the frame's coordinates and can overhang
        // its edges. Qt hides a widget when its parent changes, hence the show that follows.
        marker->setParent(PanelCamp_2);
        marker->show();
        marker->setCursor(Qt::PointingHandCursor);
        marker->resize(kMarkerWidth, marker->height());
        marker->raise();
    }

    connect(Btn_SistemaJuego, &QToolButton::clicked, this, &TForm_Lumo::Btn_SistemaJuegoClick);
    connect(Btn_DibujoLibre, &QToolButton::clicked, this, &TForm_Lumo::Btn_DibujoLibreClick);
    connect(Btn_InsertarPosicionamiento, &QToolButton::clicked, this, &TForm_Lumo::Btn_InsertarPosicionamientoClick);
    connect(BtnVerBotonesCampo, &QToolButton::clicked, this, &TForm_Lumo::BtnVerBotonesCampoClick);
    connect(BtnOcultarBotonesCampo, &QToolButton::clicked, this, &TForm_Lumo::BtnOcultarBotonesCampoClick);
    OnEvent(Panel_CampoA, QEvent::MouseButtonRelease, [this](QEvent *e) {
        if (IsLeftClickInside(Panel_CampoA, e))
            Panel_CampoAClick();
        return false;
    });
    OnEvent(Panel_CampoB, QEvent::MouseButtonRelease, [this](QEvent *e) {
        if (IsLeftClickInside(Panel_CampoB, e))
            Panel_CampoBClick();
        return false;
    });
    OnEvent(PanelCampo, QEvent::MouseButtonDblClick, [this](QEvent *e) {
        // Only the panel's free area: not its picture, toolbar or buttons.
        const QPoint at = static_cast<QMouseEvent *>(e)->position().toPoint();
        if (!PanelCampo->childAt(at))
            PanelCampoDblClick();
        return false;
    });
    OnEvent(BtnPanelCampo, QEvent::MouseButtonDblClick, [this](QEvent *) {
        BtnPanelCampoDblClick();
        return true;
    });
    OnEventDo(PanelCampo, QEvent::Resize, [this] { PanelCampoResize(); });
    OnEventDo(PanelModoCampograma, QEvent::Resize, [this] { PanelModoCampogramaResize(); });
    OnEventDo(PanelCamp_2, QEvent::Resize, [this] { PanelCamp_2Resize(); });
    for (QWidget *w : std::initializer_list<QWidget *>{PanelCampo, CampoDeJuego, PanelBotonesCampo,
                                                       Btn_InsertarPosicionamiento, PanelModoCampograma}) {
        // Without tracking, Qt reports moves only while a button is held; with it, merely hovering
        // here makes the pitch the active work area.
        w->setMouseTracking(true);
        OnEventDo(w, QEvent::MouseMove, [this] {
            if (WorkArea != 6)
                ActivateWorkArea(6);
        });
    }

    // The scale must be set before the call below, which draws with it.
    PitchScale = ScreenPitchScale(ScreenWidthOf(this));
    Btn_SistemaJuegoClick();
}

// ---------------------------------------------------------------- drawing

void TForm_Lumo::DrawPlayingField(QLabel *picture, double scale)
{
    if (!picture)
        return;
    const PitchLook look = Btn_SistemaJuego->isChecked() ? PitchLook::PlayingSystem : PitchLook::DrawingBoard;
    // The leading :: is needed: the method of the same name would otherwise hide the free function
    // that renders the image.
    const QImage image = ::DrawPlayingField(scale, look);
    picture->setPixmap(QPixmap::fromImage(image));
    picture->resize(image.size());
    // The two extra pixels leave a one-pixel border around the picture, which sits at (1, 1).
    PanelCampoDeJuego->resize(image.width() + 2, image.height() + 2);
    for (QFrame *marker : {Panel_CampoA, Panel_CampoB})
        marker->resize(kMarkerWidth, PanelCampoDeJuego->height() / 4);
    // A smaller pitch stays centred, its markers on its edges.
    PanelCampoDeJuego->move((PanelCamp_2->width() - PanelCampoDeJuego->width()) / 2,
                            (PanelCamp_2->height() - PanelCampoDeJuego->height()) / 2);
    if (TagOf(PanelCampoDeJuego) == 1) {
        const QRect frame = PanelCampoDeJuego->geometry();
        const int top = frame.y() + frame.height() / 2 - Panel_CampoA->height() / 2;
        // Centres the markers on the frame's first and last pixel columns. For a frame at x 20,
        // 302 wide, A starts at 18 and covers 18 to 22, while B starts at 319 and covers 319 to
        // 323, around column 321.
        Panel_CampoA->move(frame.x() - kMarkerWidth / 2, top);
        Panel_CampoB->move(frame.x() + frame.width() - kMarkerWidth / 2 - 1, top);
    }
    PanelCampoDeJuego->update();
}

void TForm_Lumo::PickTeamColor() {}

// ---------------------------------------------------------------- handlers

void TForm_Lumo::Btn_SistemaJuegoClick()
{
    // Creation calls this handler directly, without a click, so it checks the button itself. That
    // must come before the drawing, which reads the checked state.
    Btn_SistemaJuego->setChecked(true);
    BtnPanelCampo->setText(LangText[5424] + QStringLiteral(" / ") + LangText[5423]);
    Btn_InsertarPosicionamiento->show();
    Btn_InsertarPosicionamiento->raise();
    DrawPlayingField(CampoDeJuego, PitchScale);
    // Each mode button has one picture for chosen and one for not chosen: 31 and 32 for this
    // button, 33 and 34 for the other. Both handlers must set both icons.
    Btn_SistemaJuego->setIcon(Pictures().ImageList_Btn22.Get(31));
    Btn_DibujoLibre->setIcon(Pictures().ImageList_Btn22.Get(34));
}

void TForm_Lumo::Btn_DibujoLibreClick()
{
    Btn_DibujoLibre->setChecked(true);
    BtnPanelCampo->setText(LangText[8550]);
    Btn_InsertarPosicionamiento->hide();
    DrawPlayingField(CampoDeJuego, PitchScale);
    Btn_SistemaJuego->setIcon(Pictures().ImageList_Btn22.Get(32));
    Btn_DibujoLibre->setIcon(Pictures().ImageList_Btn22.Get(33));
}

void TForm_Lumo::Btn_InsertarPosicionamientoClick()
{
    ShowFeatureUnavailable();
}

// Selects the team's first node as if it had been clicked in the tree. An empty tree ends the call
// early and leaves the other tree's selection as it was.
void TForm_Lumo::PickTeamOfMarker(TrcTreeView *tree, TrcTreeView *other)
{
    RichTreeNode *root = tree->Items()->GetFirstNode();
    if (!root)
        return;
    tree->SetSelected(root);
    // One tree at a time may hold the pick: BtnSujetos01Click registers nothing when both trees,
    // or neither, have a selection.
    other->SetSelected(nullptr);
    // Either team goes through this one handler, which is told the team by the tree passed in.
    TreeView_Equipo1MouseUp(tree, Qt::LeftButton, Qt::NoModifier, 2, 5);
    Destacar_EquipoJugador_Seleccionado();
}

void TForm_Lumo::Panel_CampoAClick()
{
    PickTeamOfMarker(TreeView_Equipo1, TreeView_Equipo2);
}

void TForm_Lumo::Panel_CampoBClick()
{
    PickTeamOfMarker(TreeView_Equipo2, TreeView_Equipo1);
}

void TForm_Lumo::BtnVerBotonesCampoClick()
{
    if (WorkArea != 6)
        ActivateWorkArea(6);
    PanelBotonesCampo->resize(PanelBotonesCampo->width(),
                              Btn_InsertarPosicionamiento->height() + 2 * Btn_InsertarPosicionamiento->y());
    PanelBotonesCampo->show();
    // The pitch area starts three pixels below the toolbar: a bar at y 30 and 24 high puts it at
    // 57. PanelCampoResize repeats this sum, so change both together.
    PlacePitchArea(this, PanelBotonesCampo->y() + PanelBotonesCampo->height() + 3);
    BtnOcultarBotonesCampo->raise();
}

void TForm_Lumo::BtnOcultarBotonesCampoClick()
{
    if (WorkArea != 6)
        ActivateWorkArea(6);
    PanelBotonesCampo->hide();
    // The area moves up to the toolbar's own top, which a hidden widget still keeps.
    PlacePitchArea(this, PanelBotonesCampo->y());
    BtnVerBotonesCampo->raise();
}

void TForm_Lumo::PanelCampoDblClick()
{
    // Each double-click shrinks the pitch by a tenth of the scale, down to
    // the smallest scale that still draws it.
    PitchScale = qMax(0.1, RoundScaleToTenth(PitchScale - 0.1));
    DrawPlayingField(CampoDeJuego, PitchScale);
}

// Switches the panel between its header alone (tag 0) and the full pitch (tag 1).
void TForm_Lumo::BtnPanelCampoDblClick()
{
    BusyCursor wait;
    std::optional<RedrawLockGuard> lock;
    lock.emplace(RedrawLockOwner(), 80, this);
    const bool show = TagOf(BtnPanelCampo) == 0;
    // The tag must change before PlacePitchPanel, since both that method and PanelCampoResize read
    // it to tell which state to lay out.
    SetTag(BtnPanelCampo, show ? 1 : 0);
    PlacePitchPanel();
    if (show)
        DrawPlayingField(CampoDeJuego, PitchScale);
    // Runs after the panel has moved, because it needs the new top. PanelVariables then overlaps
    // that top by one pixel: from y 100 to a panel at 500 it becomes 401 high.
    PanelVariables->resize(PanelVariables->width(), PanelCampo->y() - PanelVariables->y() + 1);
}

void TForm_Lumo::PlacePitchPanel()
{
    const bool shown = TagOf(BtnPanelCampo) == 1;
    // The pitch, its mode column and markers go with the panel's body: while
    // it is collapsed they would stand below the window's edge.
    const std::initializer_list<QWidget *> body{PanelModoCampograma, PanelCamp_2, Panel_CampoA, Panel_CampoB};
    if (!shown)
        for (QWidget *part : body)
            part->hide();
    const int height = shown ? PitchPanelHeight : BtnPanelCampo->height();
    // The panel stays anchored to the foot of Panel2Lumo. In a parent 700 high, a panel of 300
    // stands at y 400 and a header of 20 at y 680.
    PanelCampo->setGeometry(PanelCampo->x(), Panel2Lumo->height() - height, PanelCampo->width(), height);
    if (shown)
        for (QWidget *part : body)
            part->show();
}

// ---------------------------------------------------------------- arrangement

void TForm_Lumo::PanelCampoResize()
{
    // While a panel drag holds the redraw lock, the layout is left alone.
    if (RedrawLockOwner() == RedrawLockGuard::kPanelDrag)
        return;
    const int w = PanelCampo->width();
    BtnPanelCampo->resize(w, BtnPanelCampo->height());
    // Collapsed, the panel is its header alone: the pitch keeps its last
    // layout (and scale) until it is shown again.
    if (TagOf(BtnPanelCampo) != 1)
        return;
    const int modeLeft = PanelModoCampograma->x();
    PanelCamp_2->resize(qMax(0, w - PanelCamp_2->x() - modeLeft), PanelCamp_2->height());
    // isHidden tells whether the toolbar itself was hidden, so the answer holds even while a
    // parent is not on screen, where isVisible would be false.
    PlacePitchArea(this, PanelBotonesCampo->isHidden() ? PanelBotonesCampo->y()
                                                       : PanelBotonesCampo->y() + PanelBotonesCampo->height() + 3);
    PanelBotonesCampo->setGeometry(PanelBotonesSujetos->x(), PanelBotonesCampo->y(),
                                   qMax(0, w - 2 * PanelBotonesSujetos->x()), PanelBotonesCampo->height());
    // Both strips go to the same centred place, so whichever was raised last stays the one to
    // click: at a width of 400 they start at 170.
    for (QToolButton *strip : {BtnVerBotonesCampo, BtnOcultarBotonesCampo})
        strip->move((w - strip->width()) / 2, kHeaderHeight);
}

void TForm_Lumo::PanelModoCampogramaResize()
{
    const int h = PanelModoCampograma->height(), w = PanelModoCampograma->width();
    // The gaps take 2, 2 and 3 pixels. At a height of 101 both buttons get 47; at 100 the second
    // starts at 51 and gets 46. Very low columns give 0 instead of a negative height.
    Btn_SistemaJuego->setGeometry(1, 2, w - 2, qMax(0, (h - 6) / 2));
    const int second = Btn_SistemaJuego->y() + Btn_SistemaJuego->height() + 2;
    Btn_DibujoLibre->setGeometry(1, second, w - 2, qMax(0, h - second - 3));
}

void TForm_Lumo::PanelCamp_2Resize()
{
    // The pitch follows the screen: a tenth below the screen's own scale.
    PitchScale = PitchScaleAfterResize(ScreenWidthOf(this));
    DrawPlayingField(CampoDeJuego, PitchScale);
}
