// The variables tree editor of the set-up window: new primary and secondary
// variables, delete, move up and down, drags inside a tree and onto another
// group's button, the trees' keys, the capture seconds and the icon chooser.
#include "setup/UnitConfig.h"
#include "setup/UnitConfigParts.h"

#include "analysis/Unit_Lumo.h"
#include "app/LanguageTable.h"
#include "platform/ClickLabel.h"
#include "platform/TrcTreeView.h"
#include "app/ProgramState.h"
#include "widgets/SharedPictures.h"
#include "teams/Unit_DATOS.h"
#include "widgets/Glyphs.h"

#include <QDragMoveEvent>
#include <QFileInfo>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QFrame>
#include <QLabel>

#include <algorithm>

using namespace ConfigParts;

namespace {
// The buttons add sub-variables under variables of levels 0..7.
constexpr int kDeepestNewParent = 7;
// A new primary variable starts with the first picture of the chooser's range. A sub-variable does
// not use this number: it copies its parent's icon.
constexpr int kNewVariableIcon = 30;
// Both ends are included, so the chooser offers 93 - 30 + 1 = 64 pictures, which fill eight rows
// of eight.
constexpr int kFirstVariableIcon = 30, kLastVariableIcon = 93;
// These tell the two numbers apart in the mouse handlers, and the one under the mouse is kept as
// the form's tag. They must stay different from 0, which Label_SegMouseLeave writes for "neither".
constexpr int kSecondsBefore = 101, kSecondsAfter = 102;
constexpr int kDragScrollMargin = 8;
const QColor kCommandGlyph(0x40, 0x40, 0x40);

// The whole trimmed text must be a number: " 12 " gives 12, while "12a" and an empty text give the
// fallback. A negative number is returned as it is, so callers that need a lower limit apply their
// own.
int IntOr(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// How many levels a branch reaches below its top node.
int BranchDepth(const RichTreeNode *node)
{
    // A leaf gives 0, and a node whose child has a child of its own gives 2.
    // TreeViewVariables_G1DragDrop adds this to the level the top node would get, to learn how
    // deep its lowest variable would end up.
    int depth = 0;
    for (int i = 0; i < node->Count(); ++i)
        depth = std::max(depth, 1 + BranchDepth(node->Item(i)));
    return depth;
}

// Stays bold exactly while it is a primary variable.
void SetBoldByLevel(RichTreeNode *node)
{
    SetTreeNodeBold(node, node->Level() == 0);
}

// The five trees repaint once, at the end of an insert.
class TreesUpdate
{
public:
    explicit TreesUpdate(const std::array<TrcTreeView *, kVariableGroups> &trees) : m_trees(trees)
    {
        for (TrcTreeView *t : m_trees)
            t->setUpdatesEnabled(false);
    }
    // Runs on every way out of the enclosing block, so an early return or an exception cannot
    // leave the trees frozen. The viewport is updated explicitly because the nodes are painted
    // there, not on the tree's own frame.
    ~TreesUpdate()
    {
        for (TrcTreeView *t : m_trees) {
            t->setUpdatesEnabled(true);
            t->viewport()->update();
        }
    }
    // A copy's destructor would switch painting back on while the first object still counts on it
    // being off.
    TreesUpdate(const TreesUpdate &) = delete;
    TreesUpdate &operator=(const TreesUpdate &) = delete;

private:
    std::array<TrcTreeView *, kVariableGroups> m_trees;
};
} // namespace

// ---------------------------------------------------------------- building

void TFormConfig::BuildVariableCommands()
{
    // The trees, the group buttons, PanelVarSelecc with its labels and the bar itself must exist
    // already, since this method only attaches handlers to them. BuildVariablesPage therefore
    // calls it near its end.
    QFrame *bar = Panel_GrupoVariables_Mas;
    // An empty text makes an icon-only button, which is how delete, up and down stay square while
    // the two insert buttons carry words.
    const auto command = [this, bar](const char *name, const QString &text, const QString &hint, const char *glyph) {
        auto *b = MakeNamed<QToolButton>(bar, name);
        b->setText(text);
        b->setToolTip(hint);
        b->setIcon(Glyph(QLatin1String(glyph), QSize(16, 16), kCommandGlyph));
        b->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
        b->setCursor(Qt::PointingHandCursor);
        // Neighbours overlap by one pixel: the one under the mouse comes to the front.
        OnEventDo(b, QEvent::Enter, [b] { b->raise(); });
        return b;
    };
    const QString insertHint = LangText[9763];
    BtnInsertarNodo = command("BtnInsertarNodo", LangText[9764], insertHint, "list-add");
    BtnInsertarNodoHijo =
        command("BtnInsertarNodoHijo", LangText[9765], insertHint, "format-indent-more");
    BtnEliminarVariable =
        command("BtnEliminarVariable", QString(), LangText[9766], "edit-delete");
    BtnSubirJug =
        command("BtnSubirJug", QString(), LangText[9767], "go-up");
    BtnBajarJug =
        command("BtnBajarJug", QString(), LangText[9768], "go-down");
    // The two new-variable buttons share the first row; delete, up and
    // down stand below them.
    const int half = (bar->width() - 16 + 1) / 2;
    // With the bar 421 wide, half is (421 - 16 + 1) / 2 = 203. The first button starts at 8 and
    // the second at 210, sharing one pixel, and the second ends at 413, which leaves the same
    // margin of 8 on the right.
    BtnInsertarNodo->setGeometry(8, 8, half, 28);
    BtnInsertarNodoHijo->setGeometry(8 + half - 1, 8, half, 28);
    int x = 8;
    for (QToolButton *b : {BtnEliminarVariable, BtnSubirJug, BtnBajarJug}) {
        b->setGeometry(x, 8 + 28 + 6, 28, 28);
        // The step is one less than the width of 28, so the borders of neighbours fall on the same
        // pixel: the buttons start at 8, 35 and 62.
        x += 27;
    }
    connect(BtnInsertarNodo, &QToolButton::clicked, this, &TFormConfig::BtnInsertarNodoClick);
    connect(BtnInsertarNodoHijo, &QToolButton::clicked, this, &TFormConfig::BtnInsertarNodoHijoClick);
    connect(BtnEliminarVariable, &QToolButton::clicked, this, &TFormConfig::BtnEliminarVariableClick);
    connect(BtnSubirJug, &QToolButton::clicked, this, &TFormConfig::BtnSubirJugClick);
    connect(BtnBajarJug, &QToolButton::clicked, this, &TFormConfig::BtnBajarJugClick);
    // No variable is selected yet, and these commands act on the selected one. The button for a
    // new primary variable is not touched by this call and stays usable.
    EnableVariableCommands(false);

    // The trees: keys, drags inside a tree.
    for (TrcTreeView *tree : TreeViewVariables) {
        // Returning true swallows the press before the view sees it, so the arrows, Home and End
        // do not walk the selection through the tree. Other keys go on to the view.
        OnEvent(tree, QEvent::KeyPress, [](QEvent *e) {
            switch (static_cast<QKeyEvent *>(e)->key()) {
            case Qt::Key_End: case Qt::Key_Home: case Qt::Key_Left: case Qt::Key_Up: case Qt::Key_Right:
            case Qt::Key_Down:
            case Qt::Key_Escape: // clears the selection on release; the window stays open
                return true;
            default:
                return false;
            }
        });
        OnEvent(tree, QEvent::KeyRelease, [this](QEvent *e) {
            auto *key = static_cast<QKeyEvent *>(e);
            // A held key sends repeated releases as well. Skipping those means that holding Delete
            // removes one variable when the key is let go, not one after another.
            if (key->isAutoRepeat())
                return false;
            TreeViewVariables_G1KeyUp(key->key());
            return false;
        });
        tree->setDragEnabled(true);
        tree->setDragDropMode(QAbstractItemView::DragDrop);
        tree->setAcceptDrops(true);
        tree->viewport()->setAcceptDrops(true);
        // Scrolling by item makes one step of the scroll bar equal to one node, which the drag
        // handler below relies on when it adds or subtracts 1.
        tree->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        for (QEvent::Type type : {QEvent::DragEnter, QEvent::DragMove})
            OnEvent(tree->viewport(), type, [this, tree](QEvent *e) {
                // The cast also fits DragEnter, because QDragEnterEvent derives from
                // QDragMoveEvent. One handler can therefore answer both, and a drag refused on
                // entering is judged by the same test while it moves.
                auto *drag = static_cast<QDragMoveEvent *>(e);
                if (!TreeViewVariables_G1DragOver(drag->source(), tree)) {
                    drag->ignore();
                    return true;
                }
                drag->acceptProposedAction();
                // Near the top or bottom edge the tree scrolls by one node.
                const int y = int(drag->position().y());
                QScrollBar *bar = tree->verticalScrollBar();
                if (y < kDragScrollMargin)
                    bar->setValue(bar->value() - 1);
                else if (y >= tree->viewport()->height() - kDragScrollMargin)
                    bar->setValue(bar->value() + 1);
                return true; // the view's own handler would refuse: its model takes no drops
            });
        OnEvent(tree->viewport(), QEvent::Drop, [this, tree](QEvent *e) {
            auto *drop = static_cast<QDropEvent *>(e);
            if (TreeViewVariables_G1DragOver(drop->source(), tree)) {
                // The nodes are ours to move, never the view's.
                drop->setDropAction(Qt::CopyAction);
                // Plain accept() keeps the copy action set just before. acceptProposedAction()
                // would put the proposed action back, and after a move the source view removes the
                // dragged items itself, on top of the move made here.
                drop->accept();
                TreeViewVariables_G1DragDrop(tree, drop->position().toPoint());
            } else {
                drop->ignore();
            }
            return true;
        });
    }
    // Group buttons take variables from the other groups' trees.
    for (int g = 0; g < kVariableGroups; ++g) {
        QToolButton *b = BtnVariables[size_t(g)];
        b->setAcceptDrops(true);
        for (QEvent::Type type : {QEvent::DragEnter, QEvent::DragMove})
            OnEvent(b, type, [this, g](QEvent *e) {
                auto *drag = static_cast<QDragMoveEvent *>(e);
                // The same test is repeated at the drop, so the cursor shown during the drag and
                // the result of the drop agree.
                if (BtnVariables_G1DragOver(g, drag->source()))
                    drag->acceptProposedAction();
                else
                    drag->ignore();
                return true;
            });
        OnEvent(b, QEvent::Drop, [this, g](QEvent *e) {
            auto *drop = static_cast<QDropEvent *>(e);
            if (!BtnVariables_G1DragOver(g, drop->source())) {
                drop->ignore();
                return true;
            }
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            BtnVariables_G1DragDrop(g, drop->source());
            return true;
        });
    }

    // Capture seconds: the numbers and their captions.
    const auto seconds = [this](int which, std::initializer_list<const char *> names) {
        for (const char *name : names) {
            // The labels are found by object name, so these strings must match the names given in
            // BuildVariablesPage. A name that is not found is skipped, and that label simply does
            // not react.
            auto *label = PanelVarSelecc->findChild<QLabel *>(QLatin1String(name));
            if (!label)
                continue;
            label->setCursor(Qt::PointingHandCursor);
            OnEvent(label, QEvent::MouseButtonPress, [this, which](QEvent *e) {
                Label_SegMouseDown(which, static_cast<QMouseEvent *>(e)->button());
                return true;
            });
            // Qt sends a double click in place of the second press. Without this handler, quick
            // clicking would lose every other step of the count.
            OnEvent(label, QEvent::MouseButtonDblClick, [this, which](QEvent *e) {
                Label_SegMouseDown(which, static_cast<QMouseEvent *>(e)->button());
                return true;
            });
            OnEventDo(label, QEvent::Enter, [this, which] { Label_SegMouseEnter(which); });
            OnEventDo(label, QEvent::Leave, [this] { Label_SegMouseLeave(); });
            OnEvent(label, QEvent::Wheel, [this](QEvent *e) {
                // A negative delta is the wheel turned towards the user, and FormMouseWheel treats
                // that as a left click, which adds a second. A purely horizontal turn has a
                // vertical delta of 0 and changes nothing, but is still consumed.
                const int dy = static_cast<QWheelEvent *>(e)->angleDelta().y();
                if (dy != 0)
                    FormMouseWheel(dy < 0);
                return true;
            });
        }
    };
    seconds(kSecondsBefore, {"Label_SegAntesPre", "Label_SegAntes", "Label_SegAntesPost"});
    seconds(kSecondsAfter, {"Label_SegDespuesPre", "Label_SegDespues", "Label_SegDespuesPost"});

    // The icon and its chooser.
    for (QWidget *w : {static_cast<QWidget *>(Image_IconoVariable), static_cast<QWidget *>(Panel_IconoVariable)}) {
        w->setCursor(Qt::PointingHandCursor);
        // The image lies inside the panel and both get this handler. Returning true stops the
        // release at the image; passed on to the panel it would toggle the chooser a second time
        // and close it at once.
        OnEvent(w, QEvent::MouseButtonRelease, [this](QEvent *) {
            Image_IconoVariableClick();
            return true;
        });
    }
    // The chooser is a child of the page, not of the variable panel, so it can reach down over the
    // command buttons. The height set below is provisional: Image_IconoVariableClick fits it each
    // time the chooser opens.
    Panel_ElegirIconoVariable = MakeFlatPanel(PanelConfig_Variables, "Panel_ElegirIconoVariable", Qt::white, Qt::black);
    Panel_ElegirIconoVariable->setFocusPolicy(Qt::StrongFocus);
    Panel_ElegirIconoVariable->setGeometry(PanelVarSelecc->x() + Panel_IconoVariable->x(), 0,
                                           PanelVarSelecc->width() - 2 * Panel_IconoVariable->x(), 180);
    OnEvent(Panel_ElegirIconoVariable, QEvent::MouseButtonDblClick, [this](QEvent *) {
        BtnOcultarPanelElegirIconoClick();
        return true;
    });
    BtnOcultarPanelElegirIcono = MakeNamed<QToolButton>(Panel_ElegirIconoVariable, "BtnOcultarPanelElegirIcono");
    BtnOcultarPanelElegirIcono->setToolTip(LangText[9769]);
    BtnOcultarPanelElegirIcono->setIcon(Glyph(QStringLiteral("window-close"), QSize(12, 12), kCommandGlyph));
    BtnOcultarPanelElegirIcono->setAutoRaise(true);
    BtnOcultarPanelElegirIcono->setCursor(Qt::PointingHandCursor);
    BtnOcultarPanelElegirIcono->setGeometry(Panel_ElegirIconoVariable->width() - 18, 2, 16, 16);
    connect(BtnOcultarPanelElegirIcono, &QToolButton::clicked, this, &TFormConfig::BtnOcultarPanelElegirIconoClick);
    Panel_ElegirIconoVariable->hide();
    OnFocusEnter(EditVariableSeleccionada, [this] { Panel_ElegirIconoVariable->hide(); });

    Panel_Variable_Selecc->setCursor(Qt::PointingHandCursor);
    OnEvent(Panel_Variable_Selecc, QEvent::MouseButtonRelease, [this](QEvent *) {
        Panel_Variable_SeleccClick();
        return true;
    });
}

// BtnInsertarNodo is left out on purpose: a primary variable needs no selected node to hang from.
// Up and down may be switched off again by UpdateVariableMoveButtons, according to the node's
// siblings.
void TFormConfig::EnableVariableCommands(bool enabled)
{
    for (QToolButton *b : {BtnInsertarNodoHijo, BtnEliminarVariable, BtnSubirJug, BtnBajarJug})
        b->setEnabled(enabled);
}

// Takes the first column of the current row in the match list. The result is 0 when that form does
// not exist or the cell holds no number, so new variables can be stored without a match.
int TFormConfig::CurrentMatchRef() const
{
    if (!Form_Datos)
        return 0;
    const TextTable &matches = Form_Datos->HG_ListaMultiPartidos;
    return IntOr(matches.Cell(0, matches.CurrentRow()), 0);
}

// A negative number leaves the box empty; callers pass -1 for a node without a row. The label is
// then centred: a 16 by 16 label in the 30 by 24 panel goes to (7, 4).
void TFormConfig::ShowVariableIcon(int icon)
{
    Image_IconoVariable->clear();
    if (icon >= 0)
        Image_IconoVariable->setPixmap(Pictures().ImageList_Eventos.Get(icon));
    Image_IconoVariable->move((Panel_IconoVariable->width() - Image_IconoVariable->width()) / 2,
                              (Panel_IconoVariable->height() - Image_IconoVariable->height()) / 2);
}

// ---------------------------------------------------------------- new and delete

int TFormConfig::AddVariableRow(RichTreeNode *node, int group, int icon, const QString &before, const QString &after)
{
    // The node must already hang in its tree, because its absolute index, level and sibling index
    // are read here and stored. The Ref is the lasting link between node and row; those three
    // positions describe only the moment of the insert.
    const int ref = Variables.NextRef();
    const int row = Variables.FreeRow(); // the grid grows when full
    // The order of this list is the order of the grid's columns, so an entry added or moved here
    // must match VariableColumn. Groups count from 0 in the code and from 1 in the grid: group 0
    // is stored as "1".
    const QStringList cells = {QString::number(ref),
                               QString::number(group + 1),
                               node->Text(),
                               QString::number(node->AbsoluteIndex()),
                               QString::number(node->Level()),
                               QString::number(node->Index()),
                               QString::number(icon),
                               before,
                               after,
                               QString(),
                               QString(),
                               QString::number(CurrentMatchRef()),
                               QString(),
                               QString()};
    HyperGrid_Variables.SetRow(row, cells);
    // VariableRow finds the row again through this number. Until it is set, the node counts as
    // having no row and edits would not reach the grid.
    node->SetData(ref);
    // While hot keys are shown the trees show each row's badge.
    const int image = Program().ShowHotKeysOption == 1 ? row : icon;
    node->SetImageIndex(image);
    node->SetSelectedIndex(image);
    HyperGrid_Variables.SetCurrentRow(row);
    return row;
}

void TFormConfig::ShowNewVariable(const QString &name, int icon)
{
    // Clearing the description box fires its textChanged signal even though nobody typed. The flag
    // makes that handler return; otherwise it would blank the description of the variable still
    // selected at this moment.
    const QScopedValueRollback quiet(m_showingVariables, true);
    EditVariableSeleccionada->setText(name);
    EditNombreCortoVariable->clear();
    Edit_TeclaRapidaVar->clear();
    // The new row's description and colour are empty.
    Memo_Observac_Variable->clear();
    SetSwatch(Pnel_ColorIcono, Qt::white);
    ShowVariableIcon(icon);
    PanelVarSelecc->show();
    PanelVarSelecc->raise();
    Panel_IconoVariable->show();
    EditVariableSeleccionada->show();
    // Up and down are not decided here, since the new node is not in the tree yet. Both callers
    // run UpdateVariableMoveButtons after selecting it. The capture seconds are not touched
    // either: the callers set them or keep them.
    BtnInsertarNodoHijo->setEnabled(true);
    BtnEliminarVariable->setEnabled(true);
}

void TFormConfig::BtnInsertarNodoClick()
{
    // Without the open analysis's set-up, variables belong to a file.
    if (!Form_Lumo.IsVisible()) {
        // Three cases are settled before anything is inserted: an open name box gets the focus
        // back, a missing file name is asked for, and a chosen file that is not on disk stops the
        // command.
        if (!Edit_Nuevo_ArchivoVar->isHidden()) {
            Edit_Nuevo_ArchivoVar->setFocus();
            return;
        }
        if (FCB_File_Var->currentText().isEmpty()) {
            ShowNewNameBox();
            return;
        }
        if (CurrentVariablesFile.isEmpty() || !QFileInfo(CurrentVariablesFile).isFile())
            return;
    }
    const int group = CurrentGroup();
    CurrentGroupTree = GroupTree(group);
    RichTreeNode *node = nullptr;
    {
        // Selecting the new node raises NodeSelected. While this flag is 1,
        // TreeViewVariables_G1Change returns at once and does not refill the boxes in the middle
        // of the insert.
        const QScopedValueRollback updating(VariablesUpdating, quint8(1));
        const TreesUpdate repaintOnce(TreeViewVariables);
        const QString name = LangText[2115];
        ShowNewVariable(name, kNewVariableIcon);
        {
            const QScopedValueRollback quiet(m_showingVariables, true);
            Label_SegAntes->setText(QStringLiteral("10"));
            Label_SegDespues->setText(QStringLiteral("3"));
        }
        node = CurrentGroupTree->Items()->AddChild(nullptr, name);
        AddVariableRow(node, group, kNewVariableIcon, QStringLiteral("10"), QStringLiteral("3"));
        SetTreeNodeBold(node, true);
        CurrentGroupTree->SetSelected(node);
    }
    // Placed after the block, so the trees are painting again and the selection is final when the
    // node is scrolled into view.
    CurrentGroupTree->MakeVisible(node);
    UpdateVariableMoveButtons();
    EditVariableSeleccionada->setFocus();
    // With the default name selected, the first key typed replaces it.
    EditVariableSeleccionada->selectAll();
    MarkVariablesChanged();
}

void TFormConfig::BtnInsertarNodoHijoClick()
{
    const int group = CurrentGroup();
    CurrentGroupTree = GroupTree(group);
    RichTreeNode *parent = CurrentGroupTree->Selected();
    // Nothing to add under: the boxes keep the variable they show.
    if (!parent || parent->Level() > kDeepestNewParent)
        return;
    const int parentRow = VariableRow(parent);
    // The icon comes from the parent's row, because the node's own image number is a badge number
    // while hot keys are shown. The node is asked only when it has no row or the cell holds no
    // number.
    const int icon =
        parentRow > 0 ? IntOr(HyperGrid_Variables.Cell(VariableColumn::ImageIndex, parentRow), parent->ImageIndex())
                      : parent->ImageIndex();
    RichTreeNode *node = nullptr;
    {
        const QScopedValueRollback updating(VariablesUpdating, quint8(1));
        const TreesUpdate repaintOnce(TreeViewVariables);
        const QString name = LangText[2115];
        // The seconds on show are the parent's, and the child takes them.
        ShowNewVariable(name, icon);
        node = CurrentGroupTree->Items()->AddChild(parent, name);
        // The grid row is written before the node is selected, so whatever follows the selection
        // finds the child's own values.
        AddVariableRow(node, group, icon, Label_SegAntes->text(), Label_SegDespues->text());
        CurrentGroupTree->Expand(parent);
        CurrentGroupTree->SetSelected(node);
    }
    CurrentGroupTree->MakeVisible(node);
    UpdateVariableMoveButtons();
    EditVariableSeleccionada->setFocus();
    EditVariableSeleccionada->selectAll();
    MarkVariablesChanged();
}

void TFormConfig::BtnEliminarVariableClick()
{
    CurrentGroupTree = GroupTree(CurrentGroup());
    RichTreeNode *node = CurrentGroupTree->Selected();
    if (!node)
        return;
    // The rows stay, with their Refs: no later variable takes them.
    CurrentGroupTree->Items()->Delete(node);
    CurrentGroupTree->setFocus();
    // The tree may have selected another node after the delete, and the boxes then follow that
    // one. With nothing selected, the variable panel and the chooser are hidden, since they would
    // describe a variable that is gone.
    if (RichTreeNode *now = CurrentGroupTree->Selected()) {
        TreeViewVariables_G1Change();
        ShowVariableIcon(now->ImageIndex());
    } else {
        {
            const QScopedValueRollback quiet(m_showingVariables, true);
            EditVariableSeleccionada->clear();
            EditNombreCortoVariable->clear();
            Edit_TeclaRapidaVar->clear();
        }
        Image_IconoVariable->clear();
        PanelVarSelecc->hide();
        Panel_ElegirIconoVariable->hide();
        EnableVariableCommands(false);
    }
    MarkVariablesChanged();
}

// ---------------------------------------------------------------- moves

void TFormConfig::UpdateVariableMoveButtons()
{
    // A first child cannot go up, a last one cannot go down, and an only child can do neither.
    // With nothing selected the buttons are left as they are.
    const TrcTreeView *tree = GroupTree(CurrentGroup());
    const RichTreeNode *node = tree ? tree->Selected() : nullptr;
    if (!node)
        return;
    BtnSubirJug->setEnabled(node->GetPrevSibling() != nullptr);
    BtnBajarJug->setEnabled(node->GetNextSibling() != nullptr);
}

void TFormConfig::BtnSubirJugClick()
{
    MoveSelectedVariable(true);
}

void TFormConfig::BtnBajarJugClick()
{
    MoveSelectedVariable(false);
}

// Moves exchange neighbours under the same parent and never change the level. Only the tree
// changes here: the new order reaches the variable set when TakeVariableTrees reads the trees at
// the next save.
void TFormConfig::MoveSelectedVariable(bool up)
{
    CurrentGroupTree = GroupTree(CurrentGroup());
    RichTreeNode *node = CurrentGroupTree->Selected();
    // Attach::Insert puts a node in front of another, so going down is done by moving the
    // neighbour. With A, B, C and B selected, C is placed in front of B, which gives A, C, B while
    // B stays selected. No sibling on that side means no move.
    RichTreeNode *sibling = !node ? nullptr : up ? node->GetPrevSibling() : node->GetNextSibling();
    if (!sibling)
        return;
    // Up: in front of the previous sibling; down: the next one in front of it.
    if (up)
        CurrentGroupTree->Items()->MoveTo(node, sibling, RichTreeModel::Attach::Insert);
    else
        CurrentGroupTree->Items()->MoveTo(sibling, node, RichTreeModel::Attach::Insert);
    SetBoldByLevel(node);
    CurrentGroupTree->setFocus();
    UpdateVariableMoveButtons();
    MarkVariablesChanged();
}

// ---------------------------------------------------------------- drags

bool TFormConfig::TreeViewVariables_G1DragOver(const QObject *source, const TrcTreeView *target) const
{
    // A variable moves inside its own group's tree only; other trees' nodes
    // are no variables of this group.
    return source && source == target;
}

// The node moved is the tree's selected one, and the place is worked out from the point of the
// drop. False means that nothing was moved and nothing was marked as changed.
bool TFormConfig::TreeViewVariables_G1DragDrop(TrcTreeView *target, const QPoint &at)
{
    CurrentGroupTree = GroupTree(CurrentGroup());
    if (target != CurrentGroupTree)
        return false;
    RichTreeNode *node = target->Selected();
    if (!node)
        return false;
    // The place under the mouse decides the kind of move, and level becomes the level the dragged
    // node would have there. On a node it becomes a child, on the indent a sibling in front, below
    // the last node a root. Elsewhere the drop is refused.
    const TrcTreeView::HitTests hit = target->GetHitTestInfoAt(at);
    RichTreeNode *on = target->GetNodeAt(at);
    RichTreeModel::Attach mode = RichTreeModel::Attach::AddChild;
    int level = 0;
    if (on && (hit & (TrcTreeView::htOnIcon | TrcTreeView::htOnLabel | TrcTreeView::htOnStateIcon))) {
        level = on->Level() + 1; // its last child
    } else if (hit & TrcTreeView::htBelow) {
        on = nullptr;            // the last root
    } else if (on && (hit & TrcTreeView::htOnIndent)) {
        mode = RichTreeModel::Attach::Insert;
        level = on->Level();     // in front of it
    } else {
        return false;
    }
    // A branch dropped into itself would hold itself; one that reaches past
    // the deepest level a file keeps would lose its deepest variables.
    if (on && (on == node || on->IsDescendantOf(node)))
        return false;
    // The lowest variable of the branch counts, not its top. A node with two levels below it,
    // dropped on a node of level 3, would land on level 4 and reach 4 + 2 = 6, and it is this 6
    // that must not exceed the limit.
    if (level + BranchDepth(node) > kVariableMaxLevel)
        return false;
    target->Items()->MoveTo(node, on, mode);
    // A primary variable dropped under another loses its bold type, and a sub-variable dropped
    // among the roots gains it. This has to follow the move, as it reads the new level.
    SetBoldByLevel(node);
    if (node->Parent())
        target->Expand(node->Parent());
    target->MakeVisible(node);
    UpdateVariableMoveButtons();
    MarkVariablesChanged();
    return true;
}

// True only for the tree of another group. A drag from the group's own tree or from any other
// object gives false, and BtnVariables_G1DragDrop relies on this before it casts the source to a
// tree.
bool TFormConfig::BtnVariables_G1DragOver(int group, const QObject *source) const
{
    for (int g = 0; g < kVariableGroups; ++g)
        if (source == TreeViewVariables[size_t(g)])
            return g != group;
    return false;
}

RichTreeNode *TFormConfig::CopyTreeBranch(RichTreeNode *parent, const RichTreeNode *source, TrcTreeView *target)
{
    return target ? target->Items()->CopyBranch(parent, source) : nullptr;
}

void TFormConfig::BtnVariables_G1DragDrop(int group, QObject *source)
{
    if (!BtnVariables_G1DragOver(group, source))
        return;
    auto *from = static_cast<TrcTreeView *>(source);
    RichTreeNode *node = from->Selected();
    TrcTreeView *to = GroupTree(group);
    if (!node || !to)
        return;
    // The copies keep their Refs, and with them their rows.
    to->BeginUpdate();
    // A null parent makes the copy a root, whatever level the original had. It is added last,
    // which is why the next line finds it at TopLevelCount() - 1 to make it bold.
    CopyTreeBranch(nullptr, node, to);
    SetTreeNodeBold(to->Items()->TopLevel(to->Items()->TopLevelCount() - 1), true);
    to->EndUpdate();
    to->FullExpand();
    // The original goes only after the copy is complete, since the copy is read from it. Deleting
    // nodes leaves the grid rows alone, so the copies still find theirs by Ref.
    from->Items()->Delete(node);
    // The variable shown has left this group.
    if (!from->Selected())
        BtnVariables_G1Click(-1);
    MarkVariablesChanged();
}

// ---------------------------------------------------------------- keys

void TFormConfig::TreeViewVariables_G1KeyUp(int key)
{
    CurrentGroupTree = GroupTree(CurrentGroup());
    switch (key) {
    case Qt::Key_Delete:
        BtnEliminarVariableClick();
        break;
    // Insert adds a sub-variable when one is selected and a primary variable otherwise, so Escape
    // followed by Insert makes a primary one.
    case Qt::Key_Insert:
        if (CurrentGroupTree->Selected())
            BtnInsertarNodoHijoClick();
        else
            BtnInsertarNodoClick();
        break;
    case Qt::Key_Escape:
        BtnVariables_G1Click(-1);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- capture seconds

void TFormConfig::Label_SegMouseDown(int which, Qt::MouseButton button)
{
    ClickLabel *label = which == kSecondsBefore ? Label_SegAntes : Label_SegDespues;
    const int column = which == kSecondsBefore ? VariableColumn::SecondsBefore : VariableColumn::SecondsAfter;
    // The left button adds a second and any other button takes one away, stopping at 0: "3"
    // becomes 4 or 2, and "0" stays 0 on a right click. A text that is no number counts as 0.
    const int value = std::max(0, IntOr(label->text(), 0) + (button == Qt::LeftButton ? 1 : -1));
    label->setText(QString::number(value));
    // Without a selected variable only the label changes. With one, the new value goes to its row
    // at once, as the labels are refilled from there at the next selection.
    const int row = VariableRow(CurrentGroupTree ? CurrentGroupTree->Selected() : nullptr);
    if (row > 0)
        HyperGrid_Variables.SetCell(column, row, label->text());
    MarkVariablesChanged();
}

void TFormConfig::Label_SegMouseEnter(int which)
{
    ClickLabel *label = which == kSecondsBefore ? Label_SegAntes : Label_SegDespues;
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    // The tag is how FormMouseWheel learns which number to change.
    SetTag(this, which);
    // No control keeps the focus, so that the wheel reaches the numbers.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

void TFormConfig::Label_SegMouseLeave()
{
    for (ClickLabel *label : {Label_SegAntes, Label_SegDespues}) {
        QFont f = label->font();
        f.setBold(false);
        label->setFont(f);
    }
    SetTag(this, 0);
}

void TFormConfig::FormMouseWheel(bool down)
{
    const int which = TagOf(this);
    // With the mouse over neither number the tag is 0, and the wheel changes nothing.
    if (which != kSecondsBefore && which != kSecondsAfter)
        return;
    Label_SegMouseDown(which, down ? Qt::LeftButton : Qt::RightButton);
}

// ---------------------------------------------------------------- icons

void TFormConfig::BuildVariableIconPanel(int mode)
{
    // Built once: the pictures live as long as the window.
    if (mode != 1 || Panel_ElegirIconoVariable->findChild<ClickLabel *>())
        return;
    // In a panel 405 wide the columns stand 40 apart, so pictures start at x = 46 for column 1 and
    // 326 for column 8. Icon 30 opens row 1, icon 38 opens row 2, and icon 93 closes row 8.
    const int w = Panel_ElegirIconoVariable->width();
    int c = 1, r = 1;
    for (int n = kFirstVariableIcon; n <= kLastVariableIcon; ++n) {
        auto *picture = new ClickLabel(Panel_ElegirIconoVariable);
        picture->setObjectName(QStringLiteral("Image_Icono%1").arg(n));
        picture->setGeometry(6 + (w / 10) * c, 18 * r, 18, 18);
        picture->setAlignment(Qt::AlignCenter);
        picture->setPixmap(Pictures().ImageList_Eventos.Get(n));
        picture->setCursor(Qt::PointingHandCursor);
        // The tag carries the icon number, and PickVariableIcon reads it back from the picture
        // clicked.
        SetTag(picture, n);
        connect(picture, &ClickLabel::clicked, this, [this, picture] { PickVariableIcon(picture); });
        picture->show();
        if (++c > 8) {
            c = 1;
            ++r;
        }
    }
}

void TFormConfig::Image_IconoVariableClick()
{
    // An empty name box is taken as no variable to give an icon to.
    if (EditVariableSeleccionada->text().isEmpty())
        return;
    if (Panel_ElegirIconoVariable->isVisible()) {
        Panel_ElegirIconoVariable->hide();
    } else {
        QWidget *page = PanelConfig_Variables;
        const QPoint corner = Panel_IconoVariable->mapTo(page, QPoint(0, 0));
        const int top = corner.y() + Panel_IconoVariable->height() + 1;
        // The chooser reaches from just under the icon to 6 pixels above the lower edge of the
        // command panel. The heights are measured at each opening because LayoutVariablesPage can
        // move the variable panel. The limit of 0 avoids a negative height on a small page.
        const int bottom = Panel_GrupoVariables_Mas->mapTo(page, QPoint(0, Panel_GrupoVariables_Mas->height())).y() - 6;
        Panel_ElegirIconoVariable->setGeometry(corner.x(), top, Panel_ElegirIconoVariable->width(),
                                               std::max(0, bottom - top));
        BuildVariableIconPanel(1);
        Panel_ElegirIconoVariable->show();
        Panel_ElegirIconoVariable->raise();
        Panel_ElegirIconoVariable->setFocus();
    }
    // The chooser shows icons: so do the trees.
    if (Program().ShowHotKeysOption == 1)
        OcultarTeclasrapidas1Click();
}

void TFormConfig::BtnOcultarPanelElegirIconoClick()
{
    Panel_ElegirIconoVariable->hide();
}

void TFormConfig::PickVariableIcon(QObject *sender)
{
    CurrentGroupTree = GroupTree(CurrentGroup());
    RichTreeNode *node = CurrentGroupTree->Selected();
    const int icon = TagOf(sender);
    if (node) {
        ShowVariableIcon(icon);
        node->SetImageIndex(icon);
        node->SetSelectedIndex(icon);
        const int row = VariableRow(node);
        // A node without a row still shows the new picture, but there is no cell to keep the
        // number in.
        if (row <= 0)
            return MarkVariablesChanged();
        HyperGrid_Variables.SetCell(VariableColumn::Index, row, QString::number(node->Index()));
        HyperGrid_Variables.SetCell(VariableColumn::ImageIndex, row, QString::number(icon));
    }
    MarkVariablesChanged();
}

void TFormConfig::Panel_Variable_SeleccClick()
{
    Panel_Variable_Selecc->setText(QString::number(Pictures().ImageList_TeclasRapidas.Count()));
}
