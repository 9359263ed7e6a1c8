// The analysis window's own mouse wheel: the capture seconds of the variable
// info panel, the font size and scrolling of the team and variable trees and
// the trim bar's zoom. It takes a notch only where one of its steps applies;
// everything else (and the video, which has its own wheel) scrolls as usual.
#include "analysis/Unit_Lumo.h"
#include "analysis/Unit_LumoParts.h"

#include "analysis/Playback.h"
#include "platform/TrcTreeView.h"
#include "platform/video/TVideoEngine.h"
#include "teams/Unit_DATOS.h"

#include <QApplication>
#include <QWheelEvent>

using namespace LumoParts;

namespace {
constexpr int kTeamFontSteps = 23;
constexpr int kVariableFontSteps = 27;

// Sees every wheel notch aimed at a control of the window (wherever a
// control would scroll first) and hands it to the window's handler.
class WindowWheel : public QObject
{
public:
    explicit WindowWheel(TForm_Lumo *w) : QObject(w), m_w(w) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel || !watched->isWidgetType())
            return false;
        auto *target = static_cast<QWidget *>(watched);
        if (target != m_w && !m_w->isAncestorOf(target))
            return false;
        if (target == m_w->PanelVideoPartido || m_w->PanelVideoPartido->isAncestorOf(target))
            return false;
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Shift turns a vertical notch into a horizontal one on some systems.
        const QPoint delta = wheel->angleDelta();
        const int notch = delta.y() != 0 ? delta.y() : delta.x();
        if (notch == 0)
            return false;
        const bool taken = notch < 0 ? m_w->FormMouseWheelDown(wheel->modifiers(), target)
                                     : m_w->FormMouseWheelUp(wheel->modifiers(), target);
        if (taken)
            wheel->accept();
        return taken;
    }

private:
    TForm_Lumo *m_w;
};

void SetTreeFontSize(TrcTreeView *tree, int points)
{
    QFont font = tree->font();
    font.setPointSize(points);
    tree->setFont(font);
}

// Scrolls a tree by one node: the next (or previous) node becomes its first shown.
void ScrollTreeOneNode(TrcTreeView *tree, bool down)
{
    const QModelIndex top = tree->indexAt(QPoint(1, 1));
    if (!top.isValid())
        return;
    const QModelIndex next = down ? tree->indexBelow(top) : tree->indexAbove(top);
    if (next.isValid())
        tree->scrollTo(next, QAbstractItemView::PositionAtTop);
}
} // namespace

void TForm_Lumo::InstallWindowWheel()
{
    qApp->installEventFilter(new WindowWheel(this));
}

bool TForm_Lumo::FormMouseWheelDown(Qt::KeyboardModifiers shift, QWidget *aimedAt)
{
    return FormMouseWheel(true, shift, aimedAt);
}

bool TForm_Lumo::FormMouseWheelUp(Qt::KeyboardModifiers shift, QWidget *aimedAt)
{
    return FormMouseWheel(false, shift, aimedAt);
}

bool TForm_Lumo::FormMouseWheel(bool down, Qt::KeyboardModifiers shift, QWidget *aimedAt)
{
    bool taken = false;

    // 1. The capture seconds under the pointer on the variable info panel
    // (the panel's Tag names the label the pointer is on).
    QWidget *info = Panel_InfoVariable;
    if (info && info->isVisible() && (TagOf(info) == 101 || TagOf(info) == 102)) {
        const bool before = TagOf(info) == 101;
        if (QLabel *label = before ? Label_SegAntes : Label_SegDespues) {
            const int seconds = qMax(0, label->text().toInt() + (down ? 1 : -1));
            label->setText(QString::number(seconds));
            if (Form_Datos) {
                TextTable &variables = Form_Datos->HyperGrid_Lumo_Variables;
                variables.SetCell(before ? 7 : 8, variables.CurrentRow(), label->text());
            }
            MarkMatchChanged();
            taken = true;
        }
    }

    // 2. The trees of the current work area.
    if (WorkArea == 1) {
        if (shift & Qt::ShiftModifier) {
            BtnMOVIL_Equipos->hide();
            const int step = Playback::NextFontStep(TagOf(PanelEquipos), down, kTeamFontSteps);
            if (step < 0)
                return true;
            SetTag(PanelEquipos, step);
            for (TrcTreeView *tree : {TreeView_Equipo1, TreeView_Equipo2}) {
                tree->BeginUpdate();
                SetTreeFontSize(tree, Playback::TreeFontSizeForStep(step));
                tree->EndUpdate();
            }
            return true;
        }
        // The team tree under the pointer scrolls: the search mode leaves
        // the tree last acted on as the active one, and a notch over the
        // other tree would scroll that one instead. Elsewhere on the teams
        // (the subject button over a node) the active tree scrolls.
        TrcTreeView *tree = nullptr;
        for (TrcTreeView *team : {TreeView_Equipo1, TreeView_Equipo2})
            if (aimedAt && (aimedAt == team || team->isAncestorOf(aimedAt)))
                tree = team;
        if (!tree && (ActiveTree == TreeView_Equipo1 || ActiveTree == TreeView_Equipo2))
            tree = ActiveTree;
        if (tree) {
            ScrollTreeOneNode(tree, down);
            return true;
        }
    } else if (WorkArea == 2) {
        if (info && info->isVisible())
            return taken;
        if (shift & Qt::ShiftModifier) {
            BtnMOVIL_Variables->hide();
            TrcTreeView *groups[] = {TreeViewVariables_G1, TreeViewVariables_G2, TreeViewVariables_G3,
                                     TreeViewVariables_G4, TreeViewVariables_G5};
            TrcTreeView *tree = groups[qBound(0, TagOf(PanelVariables), 4)];
            const int step = Playback::NextFontStep(TagOf(tree), down, kVariableFontSteps);
            if (step < 0)
                return true;
            SetTag(tree, step);
            SetTreeFontSize(tree, Playback::TreeFontSizeForStep(step));
            tree->viewport()->update();
            return true;
        }
    }

    // 3. The trim bar under the pointer zooms.
    QWidget *trimBar = findChild<QWidget *>(QStringLiteral("PanelBotonesPlay_VideoPL"));
    if (trimBar && TagOf(trimBar) == -4 && CurrentPlayer) {
        ZoomClipTrimBar(down);
        return true;
    }
    return taken;
}
