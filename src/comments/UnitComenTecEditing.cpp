// The comments window's editing: category and comment commands, the trees'
// handlers (selection, label edits, drag and drop, collapse and expand) and
// the icon palette.
#include "comments/UnitComenTec.h"
#include "comments/UnitComenTecParts.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "comments/ComenTecPanelFile.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/RedrawLock.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using namespace ComenTecParts;
using namespace ComenTec;

namespace {

// Asks the shared colour dialog for a colour, starting on `start`.
bool ChooseColor(QWidget *parent, const QColor &start, QColor *chosen)
{
    // The fallback dialog is made on the first call that finds no shared one. The static keeps it
    // for later calls, and it is handed qApp instead of `parent`, so it does not hang on the life
    // of one window.
    static ColorDialog *own = nullptr;
    ColorDialog *dialog = ColorDialog1();
    if (!dialog) {
        if (!own)
            own = new ColorDialog(QStringLiteral("ColorDialog1"), qApp);
        dialog = own;
    }
    // The dialog takes and returns the colour through Color, so this has to be set before Execute.
    // An invalid `start`, as from a node with no colour of its own, opens on black.
    dialog->Color = start.isValid() ? start : QColor(Qt::black);
    // The frame has to span the whole time the dialog is up: Btn_SaveComenTClick asks
    // ModalBoxFrame::Open() and skips its save meanwhile.
    ModalBoxFrame frame;
    // A cancelled dialog leaves *chosen untouched, so callers must test the result before they use
    // the colour.
    if (!dialog->Execute(parent))
        return false;
    *chosen = dialog->Color;
    return true;
}

} // namespace

RichTreeNode *TForm_ComenTec::SelectedCategory() const
{
    return TV_Categorias->Selected();
}

RichTreeNode *TForm_ComenTec::SelectedComment() const
{
    return TV_ComentariosT->Selected();
}

bool TForm_ComenTec::CommandAllowed()
{
    // While the new-panel field is up there is no panel to edit yet: the command is refused
    // without a message and the user is sent back to the field.
    if (NewPanelEditShown()) {
        Edit_NuevaFile_ComenTec->setFocus();
        return false;
    }
    // A refusal here has already shown its message, so the button handlers just return. They ask
    // before they touch a tree; EditDeleteExecute goes by the focus instead.
    return ValidatePanelName(PanelName());
}

QLineEdit *TForm_ComenTec::LabelEditorOf(TrcTreeView *tree)
{
    if (!tree->IsEditing())
        return nullptr;
    // Editors of ended edits linger hidden until they are deleted.
    for (QLineEdit *editor : tree->viewport()->findChildren<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly))
        if (!editor->isHidden())
            return editor;
    // Null is possible even while the tree reports editing, when no visible line edit is found;
    // callers have to test for it.
    return nullptr;
}

void TForm_ComenTec::CommitLabelEdits()
{
    // Both trees are gone through, because a command on one of them may change what the other
    // shows while a label there is still open.
    for (TrcTreeView *tree : {TV_Categorias, TV_ComentariosT}) {
        // Ending the editor the way a click elsewhere does keeps the typed text.
        if (QLineEdit *editor = LabelEditorOf(tree)) {
            QAbstractItemDelegate *delegate = tree->itemDelegate();
            // The order matters: on commitData the view takes the text out of the editor, on
            // closeEditor it discards the editor. The other way round the typed text would be
            // lost.
            emit delegate->commitData(editor);
            emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
}

void TForm_ComenTec::StartLabelEdit(TrcTreeView *tree, RichTreeNode *node)
{
    // Callers pass on what the catalogue's add methods return without testing it, so a null node
    // ends here quietly.
    if (!node)
        return;
    tree->setFocus();
    // The editor is laid over the node's row, so the row is brought into view before the edit
    // starts.
    tree->MakeVisible(node);
    // LabelEditorOf may give null here; WatchLabelEditor's cast lets that through and returns.
    if (tree->EditText(node))
        WatchLabelEditor(LabelEditorOf(tree));
}

void TForm_ComenTec::WatchLabelEditor(QObject *object)
{
    auto *editor = qobject_cast<QLineEdit *>(object);
    if (!editor || editor->property("watched").toBool())
        return;
    // The mark keeps a second call for the same editor from connecting twice. textEdited fires for
    // the user's typing and not for setText, so text that CreateFromSelectedText puts in does not
    // set the flags through this connection. The editor is the connection's context, so both end
    // together.
    editor->setProperty("watched", true);
    // A line break pasted into the label is refused by the text rule, as in
    // every one-line field.
    connect(editor, &QLineEdit::textEdited, editor, [this, editor] {
        // Typing in a comment's label is a change of the comments.
        if (editor->parentWidget() == TV_ComentariosT->viewport())
            Catalogue->SetBothModified();
    });
}

void TForm_ComenTec::CategoryEdited(RichTreeNode *node, QString &text)
{
    Catalogue->RenameCategory(node, text);
}

void TForm_ComenTec::CommentEdited(RichTreeNode *node, QString &text)
{
    Catalogue->RenameComment(node, text);
}

void TForm_ComenTec::ShowTreeMenu(TrcTreeView *tree, QMenu *menu, const QPoint &pos)
{
    // A right click selects the node under the pointer first.
    if (RichTreeNode *node = tree->GetNodeAt(pos))
        tree->SetSelected(node);
    // exec blocks until the menu closes, so the frame covers the commands picked from it as well
    // as the menu itself.
    ModalBoxFrame frame;
    menu->exec(tree->viewport()->mapToGlobal(pos));
}

void TForm_ComenTec::CategoryTreeLeft()
{
    // Leaving the tree shows the current category selected again.
    RichTreeNode *selected = SelectedCategory();
    if (selected && selected->Data() == Catalogue->CurrentCategoryId)
        return;
    if (RichTreeNode *current = TV_Categorias->Items()->FindByData(Catalogue->CurrentCategoryId)) {
        // The flag makes TV_CategoriasChange return at once. Without it, putting the selection
        // back would count as choosing the category and run CategorySelected again. It must be
        // lowered right after, or real selections would be ignored too.
        Catalogue->CategoryTreeUpdating = true;
        TV_Categorias->SetSelected(current);
        Catalogue->CategoryTreeUpdating = false;
    }
}

// ---------------------------------------------------------------- categories

void TForm_ComenTec::BtnNuevaCategoriaClick()
{
    if (!CommandAllowed())
        return;
    // A label still being edited is committed before the new node exists, so its text goes to the
    // node it was typed for.
    CommitLabelEdits();
    RichTreeNode *node = Catalogue->AddCategory();
    Btn_NuevaSubCategoria->setEnabled(true);
    StartLabelEdit(TV_Categorias, node);
}

void TForm_ComenTec::Btn_NuevaSubCategoriaClick()
{
    if (!CommandAllowed())
        return;
    CommitLabelEdits();
    // The parent is read after the commit, and with nothing selected there is nowhere to put a
    // subcategory.
    RichTreeNode *parent = SelectedCategory();
    if (!parent)
        return;
    RichTreeNode *node = Catalogue->AddSubcategory(parent);
    // The parent is opened first so that the new child has a visible row for its label edit.
    TV_Categorias->Expand(parent);
    StartLabelEdit(TV_Categorias, node);
}

void TForm_ComenTec::Btn_ColorCategoriasClick()
{
    if (!CommandAllowed())
        return;
    CommitLabelEdits();
    RichTreeNode *node = SelectedCategory();
    QColor color;
    // The node is tested before ChooseColor, so no dialog comes up when nothing is selected.
    if (node && ChooseColor(this, node->FontColor(), &color))
        Catalogue->SetCategoryColor(node, color);
}

void TForm_ComenTec::TV_CategoriasDragDrop(RichTreeNode *source, const QPoint &point)
{
    // A node belongs to its tree's item model; comparing owners refuses comments dragged over from
    // the other tree.
    if (!source || source->Owner() != TV_Categorias->Items())
        return;
    const TrcTreeView::HitTests hit = TV_Categorias->GetHitTestInfoAt(point);
    RichTreeNode *target = TV_Categorias->GetNodeAt(point);
    using Place = ComenTecCatalogue::DropPlace;
    // Where the pointer is within the row decides the drop: label, icon or state icon give OnNode,
    // indent or expand button give OnIndent. A hit with none of these flags gives up the target
    // even if GetNodeAt found a node, and MoveCategory gets null with Nowhere.
    Place place = Place::Nowhere;
    if (target && (hit & (TrcTreeView::htOnLabel | TrcTreeView::htOnIcon | TrcTreeView::htOnStateIcon)))
        place = Place::OnNode;
    else if (target && (hit & (TrcTreeView::htOnIndent | TrcTreeView::htOnButton)))
        place = Place::OnIndent;
    else
        target = nullptr;
    // The target is opened after a move that succeeded, so that what was dropped on it can be
    // seen.
    if (Catalogue->MoveCategory(source, target, place) && target && place == Place::OnNode)
        TV_Categorias->Expand(target);
}

void TForm_ComenTec::TV_CategoriasChange(RichTreeNode *node)
{
    // Changes made by code while either tree is being updated are not choices of the user and must
    // not load a category.
    if (Catalogue->CategoryTreeUpdating || Catalogue->CommentTreeUpdating || !node)
        return;
    BusyCursor busy;
    int spare = 0;
    // The lock and the busy cursor last until the handler returns, so they cover the whole of
    // CategorySelected.
    RedrawLockGuard lock(RedrawLockOwner(), kCategoryChangeLock, this);
    Catalogue->CategorySelected(node);
    Btn_NuevaSubCategoria->setEnabled(true);
}

void TForm_ComenTec::CollapseTree(TrcTreeView *tree, QToolButton *collapse, QToolButton *expand)
{
    RichTreeModel *items = tree->Items();
    if (items->Count() <= 1)
        return;
    Q_UNUSED(collapse);
    // Expanded subcategories fold first; a second press folds everything.
    QVector<RichTreeNode *> open;
    // Level 0 is the top, so level 1 holds the subcategories, or the nodes right under a comment.
    // The open ones are gathered first and folded afterwards.
    for (RichTreeNode *n : items->Nodes())
        if (n->Level() == 1 && n->HasChildren() && tree->IsExpanded(n))
            open.append(n);
    if (!open.isEmpty()) {
        for (RichTreeNode *n : open)
            tree->Collapse(n);
        // The expand button is not raised yet. With A > B > C all open, the first press folds B
        // and stops here; the second finds no open level 1 node, folds A and raises the button.
        return;
    }
    tree->collapseAll();
    expand->raise();
}

void TForm_ComenTec::ExpandTree(TrcTreeView *tree, QToolButton *collapse, QToolButton *expand, bool categories)
{
    Q_UNUSED(expand);
    Q_UNUSED(categories);
    RichTreeModel *items = tree->Items();
    if (items->Count() < 2)
        return;
    // This has to be read before FullExpand, which opens the top nodes and would make the answer
    // true whenever one has children.
    bool topOpen = false;
    for (int i = 0; i < items->TopLevelCount(); ++i)
        if (items->TopLevel(i)->HasChildren() && tree->IsExpanded(items->TopLevel(i)))
            topOpen = true;
    // Everything is opened and then folded back as needed. From a closed tree the first press
    // leaves level 1 folded and returns; the second finds a top node open, keeps the full
    // expansion and raises the collapse button.
    tree->FullExpand();
    if (!topOpen) {
        // Categories show their subcategories only.
        for (RichTreeNode *n : items->Nodes())
            if (n->Level() == 1 && n->HasChildren())
                tree->Collapse(n);
        return;
    }
    collapse->raise();
}

void TForm_ComenTec::BtnContraerClick()
{
    if (!CommandAllowed())
        return;
    CommitLabelEdits();
    CollapseTree(TV_Categorias, BtnContraer, BtnNoContraer);
}

void TForm_ComenTec::BtnNoContraerClick()
{
    if (!CommandAllowed())
        return;
    ExpandTree(TV_Categorias, BtnContraer, BtnNoContraer, true);
}

void TForm_ComenTec::EditDeleteExecute()
{
    // The focus tells which tree is meant. While a label is being edited, Delete is for its text
    // and must not remove the node.
    if (TV_Categorias->hasFocus() && !TV_Categorias->IsEditing()) {
        RichTreeNode *node = SelectedCategory();
        if (!node)
            return;
        ModalBoxFrame frame;
        // A category with subcategories is refused outright, before any question; they have to be
        // deleted or moved away first.
        if (node->HasChildren()) {
            ShowMessage(MsgIcon::Information,
                        LangText[9670],
                        LangText[1004]);
            return;
        }
        if (ShowMessage(MsgIcon::Question, LangText[9671],
                        LangText[1002], QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        Catalogue->DeleteCategory(node);
    } else if (TV_ComentariosT->hasFocus() && !TV_ComentariosT->IsEditing()) {
        RichTreeNode *node = SelectedComment();
        if (!node)
            return;
        ModalBoxFrame frame;
        if (ShowMessage(MsgIcon::Question, LangText[9672],
                        LangText[1002], QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        // A comment gets no test for children, unlike a category; what becomes of its ratings is
        // left to the catalogue.
        Catalogue->DeleteComment(node);
    }
}

// ---------------------------------------------------------------- comments

void TForm_ComenTec::BtnNuevoComentarioTClick()
{
    if (!CommandAllowed())
        return;
    CommitLabelEdits();
    RichTreeNode *category = SelectedCategory();
    if (!category)
        return;
    // The tree's selection and the catalogue's current category can differ. They are brought
    // together first, so the comment is added to the category the user sees selected.
    if (category->Data() != Catalogue->CurrentCategoryId)
        Catalogue->CategorySelected(category);
    RichTreeNode *node = Catalogue->AddComment();
    StartLabelEdit(TV_ComentariosT, node);
}

void TForm_ComenTec::BtnNuevoSubComentarioTClick()
{
    if (!CommandAllowed())
        return;
    CommitLabelEdits();
    RichTreeNode *selected = SelectedComment();
    if (!SelectedCategory() || !selected)
        return;
    RichTreeNode *node = Catalogue->AddRating(selected);
    // The parent is asked of the new node and not taken from `selected`, so the right branch opens
    // wherever AddRating put it.
    if (node)
        TV_ComentariosT->Expand(node->Parent());
    StartLabelEdit(TV_ComentariosT, node);
}

void TForm_ComenTec::Btn_ColorComenTecClick()
{
    if (!CommandAllowed())
        return;
    CommitLabelEdits();
    RichTreeNode *node = SelectedComment();
    QColor color;
    if (node && ChooseColor(this, node->FontColor(), &color))
        Catalogue->SetCommentColor(node, color);
}

void TForm_ComenTec::Btn_Font_NegritaClick()
{
    if (!CommandAllowed())
        return;
    CommitLabelEdits();
    if (RichTreeNode *node = SelectedComment())
        Catalogue->ToggleCommentBold(node);
}

void TForm_ComenTec::Btn_ContraerComenTClick()
{
    if (!CommandAllowed())
        return;
    CommitLabelEdits();
    CollapseTree(TV_ComentariosT, Btn_ContraerComenT, Btn_NoContraerComenT);
}

void TForm_ComenTec::Btn_NoContraerComenTClick()
{
    if (!CommandAllowed())
        return;
    ExpandTree(TV_ComentariosT, Btn_ContraerComenT, Btn_NoContraerComenT, false);
}

void TForm_ComenTec::TV_ComentariosTChange(RichTreeNode *node)
{
    // Unlike the category handler this one lets a null node through, so CommentSelected has to
    // cope with no selection.
    if (Catalogue->CommentTreeUpdating)
        return;
    Catalogue->CommentSelected(node);
    Btn_NuevaSubCategoria->setEnabled(true);
}

// ---------------------------------------------------------------- icon palette

void TForm_ComenTec::BuildIconPalette()
{
    try {
        // The old buttons are deleted at once so the palette can be built again without doubles.
        // findChildren returns a list of its own, which deleting children does not disturb.
        for (QToolButton *old : Panel_Iconos_ComenT->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
            delete old;
        // Nine icons to a row, in whole pixels: a panel 234 wide gives 234 / 9 - 1 = 25.
        const int step = Panel_Iconos_ComenT->width() / 9 - 1;
        for (int i = 0; i <= kLastIcon - kFirstIcon; ++i) {
            const int index = kFirstIcon + i;
            auto *icon = new QToolButton(Panel_Iconos_ComenT);
            icon->setObjectName(QStringLiteral("Icono_%1").arg(index));
            SetTag(icon, index);
            icon->setAutoRaise(true);
            // Without focus of their own the buttons leave it where it was, so EditDeleteExecute
            // still finds the comment tree focused after an icon is picked.
            icon->setFocusPolicy(Qt::NoFocus);
            icon->setIcon(QIcon(ImageList_TVCategorias.Get(index)));
            icon->setIconSize(QSize(16, 16));
            // With a step of 25, i = 10 is column 1 of row 1: x = 25 * 1 + 9 = 34, y = 25 * 1 + 5
            // = 30.
            icon->setGeometry(step * (i % 9) + 9, 25 * (i / 9) + 5, 18, 18);
            icon->show();
            connect(icon, &QToolButton::clicked, this, [this, index] { SetCommentIcon(index); });
        }
    } catch (const std::exception &e) {
        // A failure is logged and the window goes on with the buttons made so far.
        WriteLog(QStringLiteral("Exception: DIST3394 ") + QString::fromLocal8Bit(e.what()));
    }
}

void TForm_ComenTec::SetCommentIcon(int imageIndex)
{
    if (!CommandAllowed())
        return;
    if (RichTreeNode *node = SelectedComment())
        Catalogue->SetCommentIcon(node, imageIndex);
}

void TForm_ComenTec::Btn_MasIconosClick()
{
    if (!CommandAllowed())
        return;
    int lowest = 0;
    // bottom() is the last pixel inside, hence the + 1. A lowest icon at y = 30, 18 high, has
    // bottom 47, so `lowest` is 48 and the panel becomes 53 high.
    for (QToolButton *icon : Panel_Iconos_ComenT->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        lowest = std::max(lowest, icon->geometry().bottom() + 1);
    Panel_Iconos_ComenT->setProperty("open", true);
    Panel_Iconos_ComenT->resize(Panel_Iconos_ComenT->width(), lowest + 5);
    Panel_Iconos_ComenT->setStyleSheet(QStringLiteral("QFrame#Panel_Iconos_ComenT{background:rgb(236,236,236);}"));
    // The panel is raised before the two buttons; in the other order it would cover them where
    // they overlap.
    Panel_Iconos_ComenT->raise();
    Btn_MasIconos->raise();
    Btn_MenosIconos->raise();
    Panel_Iconos_ComenT->setFocus();
}

void TForm_ComenTec::Btn_MenosIconosClick()
{
    if (!CommandAllowed())
        return;
    Panel_Iconos_ComenT->setProperty("open", false);
    // The icons are not hidden: they stay children of the panel, which clips those below its
    // reduced height.
    Panel_Iconos_ComenT->resize(Panel_Iconos_ComenT->width(), PanelBotonesComenT->height());
    Panel_Iconos_ComenT->setStyleSheet(QStringLiteral("QFrame#Panel_Iconos_ComenT{background:white;}"));
}
