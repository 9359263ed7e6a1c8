// Subjects of the analysis window: the team trees with the floating subject
// button, the pick that makes a team or player the subject of the next
// events, substitutions dragged from the button onto a player, and the team
// colours.
#include "analysis/Unit_Lumo.h"

#include "analysis/OpenMatches.h"
#include "analysis/Unit_LumoParts.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/SystemHelpers.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "widgets/SharedPictures.h"
#include "teams/TeamServices.h"
#include "teams/Unit_DATOS.h"
#include "widgets/WindowParts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QFrame>
#include <QToolButton>

using namespace LumoParts;

namespace {
bool OnPitch(int image)
{
    return image == 152 || image == 158 || image == 162;
}

bool OnBench(int image)
{
    return image == 153 || image == 159 || image == 163;
}

// End, Home and the arrows stay video keys in the team and variable trees.
bool IsVideoKey(int key)
{
    switch (key) {
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: return true;
    default: return false;
    }
}
} // namespace

void TForm_Lumo::CreateSubjectControls()
{
    BtnMOVIL_Equipos->setText(QStringLiteral("Botón MOVIL"));
    SetTag(BtnMOVIL_Equipos, -1);
    BtnMOVIL_Equipos->installEventFilter(this);
    BtnMOVIL_Equipos->setMouseTracking(true);
    for (TrcTreeView *tree : {TreeView_Equipo1, TreeView_Equipo2}) {
        SetTag(tree, -1);
        tree->SetReadOnly(true);
        tree->setRootIsDecorated(false);
        tree->viewport()->setMouseTracking(true);
        tree->viewport()->installEventFilter(this);
        tree->installEventFilter(this);
        // The chosen subject's button follows its node when the tree scrolls.
        connect(tree->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            if (BtnMOVIL_Equipos->isVisible() || TagOf(BtnMOVIL_Equipos) >= 0)
                Destacar_EquipoJugador_Seleccionado();
        });
    }
    for (int g = 0; g < 5; ++g)
        VariableTree(g)->installEventFilter(this);
    for (QFrame *swatch : {PanelColorJ1_P, PanelColorJ2_P}) {
        swatch->installEventFilter(this);
        swatch->setCursor(Qt::PointingHandCursor);
    }
}

bool TForm_Lumo::SubjectsFilter(QObject *watched, QEvent *event)
{
    if (!BtnMOVIL_Equipos)
        return false;
    const QEvent::Type type = event->type();
    // Video keys pass the trees by.
    if (type == QEvent::KeyPress && IsVideoKey(static_cast<QKeyEvent *>(event)->key())) {
        for (TrcTreeView *tree : {TreeView_Equipo1, TreeView_Equipo2})
            if (watched == tree)
                return true;
        for (int g = 0; g < 5; ++g)
            if (watched == VariableTree(g))
                return true;
    }
    if ((watched == PanelColorJ1_P || watched == PanelColorJ2_P) && type == QEvent::MouseButtonRelease) {
        watched == PanelColorJ1_P ? PanelColorJ1_PClick() : PanelColorJ2_PClick();
        return true;
    }
    if (watched == BtnMOVIL_Equipos) {
        // A substitution is a drag inside this window, from the button to a
        // player of the same tree: the button keeps the pointer while the
        // left button is held, and the tree under it judges each move and
        // takes the drop, without the desktop's drag service (which offers
        // nothing for a move between two controls of one window).
        if (type == QEvent::MouseButtonPress) {
            SubjectPress(static_cast<QMouseEvent *>(event), BtnMOVIL_Equipos);
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            SubjectRelease(static_cast<QMouseEvent *>(event), BtnMOVIL_Equipos);
            return true;
        }
        if (type == QEvent::MouseMove) {
            if (WorkArea != 1)
                ActivateWorkArea(1);
            return SubjectDragMove(static_cast<QMouseEvent *>(event), BtnMOVIL_Equipos);
        }
        return false;
    }
    for (TrcTreeView *tree : {TreeView_Equipo1, TreeView_Equipo2}) {
        if (watched == tree) {
            if (type == QEvent::FocusIn && tree->Items()->Count() > 0
                && (TagOf(Panel_Menu_Lumo) == 0 || TagOf(PanelTB2) == 1))
                ActiveTree = tree;
            else if (type == QEvent::FocusOut) {
                // Done once what is already waiting has run, never by running it
                // here: the focus moves inside a mouse press elsewhere, and a
                // release handled before that press would find no node chosen.
                QTimer::singleShot(0, tree, [this, tree] {
                    Destacar_EquipoJugador_Seleccionado();
                    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                });
            }
            return false;
        }
        if (watched != tree->viewport())
            continue;
        if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick
            && type != QEvent::MouseButtonRelease)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool editMode = TagOf(Panel_Menu_Lumo) == 0;
        switch (type) {
        case QEvent::MouseMove:
            // A press that began on a node: the tree holds the pointer now,
            // and its own drag-select never runs.
            if (m_subjectPressed && editMode) {
                SubjectDragMove(mouse, tree->viewport());
                return true;
            }
            TreeView_Equipo1MouseMove(tree, mouse->position().toPoint());
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (WorkArea != 1)
                ActivateWorkArea(1);
            if (editMode && tree->Items()->Count() > 0) {
                // The subject button stands over the hovered node only once
                // the pointer has moved inside the tree; a press that comes
                // first (the pointer jumped here, the tree scrolled under it)
                // lands on the tree and picks the node all the same, and a
                // drag from it substitutes, as from the button. The tree's own
                // selection and drag-select never run: they would mark a node
                // that is not the subject.
                if (tree->GetNodeAt(mouse->position().toPoint())) {
                    TreeView_Equipo1MouseMove(tree, mouse->position().toPoint());
                    SubjectPress(mouse, tree->viewport());
                }
                return true;
            }
            // A right press selects too.
            if (mouse->button() == Qt::RightButton)
                if (RichTreeNode *node = tree->GetNodeAt(mouse->position().toPoint()))
                    tree->SetSelected(node);
            return false;
        default: {
            if (m_subjectPressed || m_subjectDragging) {
                SubjectRelease(mouse, tree->viewport());
                return true;
            }
            const QPoint at = mouse->position().toPoint();
            TreeView_Equipo1MouseUp(tree, mouse->button(), mouse->modifiers(), at.x(), at.y());
            return false;
        }
        }
    }
    return false;
}

void TForm_Lumo::SubjectPress(QMouseEvent *mouse, QWidget *holder)
{
    m_subjectPressAt = mouse->globalPosition().toPoint();
    m_subjectPressed = mouse->button() == Qt::LeftButton;
    m_subjectDragging = false;
    m_subjectOnButton = holder == BtnMOVIL_Equipos;
    BtnMOVIL_EquiposMouseDown(mouse->button());
}

bool TForm_Lumo::SubjectButtonHeld() const
{
    // A release lost to another window leaves the flag set: the left button
    // itself tells.
    return m_subjectOnButton && m_subjectPressed && (QGuiApplication::mouseButtons() & Qt::LeftButton);
}

bool TForm_Lumo::SubjectDragMove(QMouseEvent *mouse, QWidget *holder)
{
    if (!(mouse->buttons() & Qt::LeftButton)) {
        m_subjectPressed = m_subjectDragging = false;
        return false;
    }
    // Pressed and moved past the drag distance: a substitution starts.
    if (m_subjectPressed && !m_subjectDragging
        && (mouse->globalPosition().toPoint() - m_subjectPressAt).manhattanLength()
               >= QApplication::startDragDistance())
        m_subjectDragging = true;
    if (!m_subjectDragging)
        return false;
    QPoint at;
    TrcTreeView *tree = SubjectDropTree(mouse->globalPosition().toPoint(), &at);
    holder->setCursor(tree && TreeView_Equipo1DragOver(tree, at) ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    return true;
}

void TForm_Lumo::SubjectRelease(QMouseEvent *mouse, QWidget *holder)
{
    const bool dropped = m_subjectDragging && mouse->button() == Qt::LeftButton;
    const bool buttonHeld = m_subjectOnButton && m_subjectPressed;
    m_subjectPressed = m_subjectDragging = m_subjectOnButton = false;
    holder->unsetCursor();
    QPoint at;
    if (TrcTreeView *tree = dropped ? SubjectDropTree(mouse->globalPosition().toPoint(), &at) : nullptr;
        tree && TreeView_Equipo1DragOver(tree, at))
        TreeView_Equipo1DragDrop(tree, at);
    // The tree may have scrolled under the held button: it goes back over
    // the chosen subject, or out of sight with it.
    if (buttonHeld)
        Destacar_EquipoJugador_Seleccionado();
}

TrcTreeView *TForm_Lumo::SubjectDropTree(const QPoint &global, QPoint *at) const
{
    for (TrcTreeView *tree : {TreeView_Equipo1, TreeView_Equipo2}) {
        const QPoint local = tree->viewport()->mapFromGlobal(global);
        if (tree->isVisible() && tree->viewport()->rect().contains(local)) {
            *at = local;
            return tree;
        }
    }
    return nullptr;
}

QString TForm_Lumo::TeamSubjectText(int side) const
{
    if (!TeamShortNames[side].isEmpty())
        return TeamShortNames[side];
    const RichTreeNode *root = (side == 0 ? TreeView_Equipo1 : TreeView_Equipo2)->Items()->GetFirstNode();
    return root ? root->Text() : QString();
}

// ---------------------------------------------------------------- the subject button

void TForm_Lumo::PlaceSubjectButton(TrcTreeView *tree, RichTreeNode *node)
{
    const int side = tree == TreeView_Equipo1 ? 0 : 1;
    QFrame *swatch = side == 0 ? PanelColorJ1_P : PanelColorJ2_P;
    SetTag(BtnMOVIL_Equipos, node->AbsoluteIndex());
    const QColor colour = swatch->palette().color(QPalette::Window);
    const bool bench = OnBench(node->ImageIndex());
    const QColor face = bench ? QColor(Qt::white) : colour;
    const QColor text = bench ? QColor(0xC0, 0xC0, 0xC0) : (IsLightColor(colour) ? QColor(Qt::black) : QColor(Qt::white));
    BtnMOVIL_Equipos->setStyleSheet(
        QStringLiteral("QToolButton{background:%1; color:%2; border:1px solid %1; text-align:left;}"
                       "QToolButton:pressed{background:%3;}")
            .arg(face.name(), text.name(), (bench ? face : LightenColor(colour, 30)).name()));
    BtnMOVIL_Equipos->setIcon(QIcon(Pictures().ImageList_Eventos.Get(node->SelectedIndex())));
    BtnMOVIL_Equipos->setText(node->Text());
    BtnMOVIL_Equipos->setFont(tree->font());
    PlaceFloatingButton(BtnMOVIL_Equipos, tree, node, 24, 0);
}

void TForm_Lumo::PlaceFloatingButton(QToolButton *button, TrcTreeView *tree, const RichTreeNode *node, int lead,
                                     int rise)
{
    // Measured from the caption as the tree paints it, after the state image
    // and the image: the button's glyph lies over the node's image, not a
    // picture or two further left.
    const QRect r = tree->TextRect(node);
    if (!tree->viewport()->rect().intersects(r)) {
        button->hide();
        return;
    }
    const QPoint topLeft = tree->viewport()->mapTo(button->parentWidget(), r.topLeft());
    button->setGeometry(topLeft.x() - lead, topLeft.y() - rise, int(node->Text().size()) + r.width() + lead,
                        r.height() + 2);
    button->show();
    button->raise();
}

void TForm_Lumo::TreeView_Equipo1MouseMove(TrcTreeView *tree, const QPoint &at)
{
    if (WorkArea != 1)
        ActivateWorkArea(1);
    if (tree->Items()->Count() == 0 || TagOf(Panel_Menu_Lumo) != 0)
        return;
    ActiveTree = tree;
    RichTreeNode *node = tree->GetNodeAt(at);
    if (!node)
        return;
    PlaceSubjectButton(tree, node);
    // This tree's panel is framed and shows its scroll bar; the other hides its own.
    QFrame *panel = tree == TreeView_Equipo1 ? PanelTW_Equipo1 : PanelTW_Equipo2;
    panel->setStyleSheet(QStringLiteral("QFrame#%1{border:1px solid black;}").arg(panel->objectName()));
    panel->raise();
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    (tree == TreeView_Equipo1 ? TreeView_Equipo2 : TreeView_Equipo1)
        ->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TForm_Lumo::BtnMOVIL_EquiposMouseDown(Qt::MouseButton /*button*/)
{
    if (TagOf(PanelActa) == 168)
        return;
    TrcTreeView *tree = ActiveTree == TreeView_Equipo1 || ActiveTree == TreeView_Equipo2 ? ActiveTree : nullptr;
    if (!tree)
        return;
    if (TagOf(BtnMOVIL_Equipos) >= 0)
        if (RichTreeNode *node = tree->Items()->NodeAt(TagOf(BtnMOVIL_Equipos))) {
            // The player pressed stays where the pointer found him, however
            // little of his row shows: scrolled into sight, the rows would
            // move under the pointer, and a drag begun there would end on
            // another player than the one the user saw under it.
            const bool scrolls = tree->hasAutoScroll();
            tree->setAutoScroll(false);
            tree->SetSelected(node);
            tree->setAutoScroll(scrolls);
        }
    const int side = tree == TreeView_Equipo1 ? 0 : 1;
    TrcTreeView *other = side == 0 ? TreeView_Equipo2 : TreeView_Equipo1;
    if (tree->Items()->Count() == 1) {
        // A team without players: its root shows it is picked.
        tree->Items()->GetFirstNode()->SetSelectedIndex(side == 0 ? 154 : 155);
        if (RichTreeNode *otherRoot = other->Items()->GetFirstNode())
            otherRoot->SetSelectedIndex(152);
    }
    RichTreeNode *node = tree->Selected();
    if (!node)
        return;
    PickSubject(tree, node);
    SubjectHintText = node->Level() == 0 ? 8568 : 8552;
    BtnSujetos2_01->setToolTip(LangText[SubjectHintText]);
    BtnSujetos2_02->setToolTip(LangText[SubjectHintText + 1]);
}

void TForm_Lumo::PickSubject(TrcTreeView *tree, RichTreeNode *node)
{
    const bool edit = TagOf(Panel_Menu_Lumo) == 0;
    for (TrcTreeView *team : {TreeView_Equipo1, TreeView_Equipo2}) {
        if (team != tree || !node)
            team->SetSelected(nullptr);
        // Search picks are filters: edit mode's subject is kept for it.
        if (edit || !node)
            SetTag(team, -1);
    }
    if (!tree || !node) {
        EventSubjectText.clear();
        return;
    }
    if (tree->Selected() != node)
        tree->SetSelected(node);
    if (edit)
        SetTag(tree, node->AbsoluteIndex());
    const QString team = TeamSubjectText(tree == TreeView_Equipo1 ? 0 : 1);
    EventSubjectText = node->Level() == 0 ? team : team + QStringLiteral(" --> ") + node->Text();
}

void TForm_Lumo::Destacar_EquipoJugador_Seleccionado()
{
    if (PanelVariables->isHidden() || SubjectButtonHeld())
        return;
    try {
        // The button is hidden only when it is to stay hidden: hidden and
        // shown again under the pointer it would send enter events for nothing.
        if (TagOf(Panel_Menu_Lumo) != 0 || (TagOf(TreeView_Equipo1) == -1 && TagOf(TreeView_Equipo2) == -1)) {
            BtnMOVIL_Equipos->hide();
            return;
        }
        TrcTreeView *tree = TreeView_Equipo2->Selected() ? TreeView_Equipo2 : TreeView_Equipo1;
        RichTreeNode *node = tree->Selected();
        if (EventSubjectText.isEmpty() || !node) {
            BtnMOVIL_Equipos->hide();
            SetTag(BtnMOVIL_Equipos, -1);
            return;
        }
        PlaceSubjectButton(tree, node);
    } catch (const std::exception &e) {
        ShowMessage(MsgIcon::Warning, QStringLiteral("Error: DESTacar_EquipoJugador_Seleccionado"),
                    LangText[8570]);
        WriteLog(QStringLiteral("Exception: DEST7721 ") + QString::fromLocal8Bit(e.what()));
    }
}

// ---------------------------------------------------------------- substitution

bool TForm_Lumo::TreeView_Equipo1DragOver(TrcTreeView *tree, const QPoint &at) const
{
    TrcTreeView *other = tree == TreeView_Equipo1 ? TreeView_Equipo2 : TreeView_Equipo1;
    const RichTreeNode *selected = tree->Selected();
    if (!selected || other->Selected() || selected->Level() != 1)
        return false;
    const RichTreeNode *target = tree->GetNodeAt(at);
    if (!target || target->Level() != 1)
        return false;
    if (OnBench(selected->ImageIndex()))
        return !OnBench(target->ImageIndex());
    if (OnPitch(selected->ImageIndex()))
        return !OnPitch(target->ImageIndex());
    return false;
}

void TForm_Lumo::KeepCallUpMarks(int side, std::initializer_list<const RichTreeNode *> players)
{
    if (!Form_Datos)
        return;
    TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    const int matchRow = CurrentMatchRow();
    QString column = matches.Cell(27 + side, matchRow);
    for (const RichTreeNode *player : players)
        column = WithCallUpIcons(column, player->Text(), player->ImageIndex(), player->SelectedIndex());
    matches.SetCell(27 + side, matchRow, column);
    MarkMatchChanged(matchRow);
}

void TForm_Lumo::TreeView_Equipo1DragDrop(TrcTreeView *tree, const QPoint &at)
{
    RichTreeNode *selected = tree->Selected();
    RichTreeNode *target = tree->GetNodeAt(at);
    if (!selected || !target || !CurrentPlayer || !Form_Datos)
        return;
    BusyCursor busy;
    const int side = tree == TreeView_Equipo1 ? 0 : 1;
    // The player under the pointer counts first; a sent-off player takes
    // part in nothing.
    RichTreeNode *leaving = nullptr, *entering = nullptr;
    for (RichTreeNode *node : {target, selected}) {
        const int image = node->ImageIndex();
        if (!leaving && (image == 152 || image == 158))
            leaving = node;
        if (!entering && (image == 153 || image == 159))
            entering = node;
    }
    if (!leaving || !entering)
        return;
    EventSubjectText = TeamSubjectText(side);
    EventDescriptionText =
        LangText[6528] + QStringLiteral(": ") + leaving->Text() + QStringLiteral(" --> ") + entering->Text();
    InsertEvent(PlainEvent, 3, CurrentPlayer->PlayerFramePosition(), 0, 0, 168, side == 0 ? 166 : 167);

    const bool leavingBooked = leaving->ImageIndex() == 158;
    leaving->SetImageIndex(leavingBooked ? 159 : 153);
    leaving->SetSelectedIndex(leavingBooked ? 159 : 153);
    const bool enteringBooked = entering->ImageIndex() == 159;
    entering->SetImageIndex(enteringBooked ? 158 : 152);
    entering->SetSelectedIndex(enteringBooked ? (side == 0 ? 160 : 161) : (side == 0 ? 154 : 155));
    // The call-up keeps the change, so the trees refilled later and the
    // saved record show it.
    KeepCallUpMarks(side, {leaving, entering});
    // The subject is the team now, and the button shows it so.
    PickSubject(tree, tree->Items()->GetFirstNode());
    Destacar_EquipoJugador_Seleccionado();
}

// ---------------------------------------------------------------- team colours

void TForm_Lumo::PanelColorJ1_PClick()
{
    PickTeamColour(0);
}

void TForm_Lumo::PanelColorJ2_PClick()
{
    PickTeamColour(1);
}

void TForm_Lumo::PickTeamColour(int side)
{
    if (!Form_Datos)
        return;
    ColorDialog *dialog = ColorDialog1();
    dialog->Color = (side == 0 ? PanelColorJ1_P : PanelColorJ2_P)->palette().color(QPalette::Window);
    TrimWorkingSet();
    bool chosen = false;
    {
        ModalBoxScope modal(this);
        chosen = dialog->Execute(this);
    }
    if (!chosen)
        return;
    BusyCursor busy;
    ShowTeamColour(side, dialog->Color);
    Form_Datos->HG_ListaMultiPartidos.SetCell(23 + side, CurrentMatchRow(), QColorToText(dialog->Color));
    BuildTeamMarkerIcons(1);
    PickTeamColor();
    MarkMatchChanged();
}
