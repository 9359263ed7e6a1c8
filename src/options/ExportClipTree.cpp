/*
 * Routes a tree widget's label edits, drags, drops and keys through callbacks, so that its owner
 * decides what happens. An edit passes OnEditing before it opens, and its text reaches OnEdited
 * through the delegate instead of the model. A drag passes CanDrag, then CanDropOn for the node
 * under the pointer, and ends in DropOn, which has to move the node itself.
 */
#include "options/ExportClipTree.h"

#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

class ExportClipTree::LabelDelegate : public QStyledItemDelegate
{
public:
    explicit LabelDelegate(ExportClipTree *tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    // With a handler set, the typed text is not written to the model; the label changes only if
    // the handler changes it.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        QTreeWidgetItem *node = m_tree->itemFromIndex(index);
        if (line && node && m_tree->OnEdited)
            m_tree->OnEdited(node, line->text());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    ExportClipTree *m_tree;
};

ExportClipTree::ExportClipTree(QWidget *parent) : QTreeWidget(parent)
{
    setItemDelegate(new LabelDelegate(this));
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // The tree scrolls one node at a time while a drag rests at its edges.
    setAutoScroll(true);
    setAutoScrollMargin(16);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
}

bool ExportClipTree::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Tested before the trigger, because an edit delayed after a click arrives as AllEditTriggers
    // and skips the OnEditing question below.
    if (LabelEditsHeld)
        return false;
    if (trigger != QAbstractItemView::AllEditTriggers && trigger != QAbstractItemView::NoEditTriggers
        && index.isValid() && OnEditing) {
        QTreeWidgetItem *node = itemFromIndex(index);
        if (node && !OnEditing(node))
            return false;
        // The flag stays on the node, so the delayed edit after a click finds it editable.
        if (node)
            node->setFlags(node->flags() | Qt::ItemIsEditable);
    }
    return QTreeWidget::edit(index, trigger, event);
}

void ExportClipTree::startDrag(Qt::DropActions actions)
{
    QTreeWidgetItem *node = currentItem();
    // An unset CanDrag allows the drag, whereas an unset CanDropOn refuses every drop.
    if (!node || (CanDrag && !CanDrag(node)))
        return;
    QTreeWidget::startDrag(actions);
    viewport()->update();
}

bool ExportClipTree::Acceptable(QDropEvent *event) const
{
    if (event->source() != this)
        return false;
    QTreeWidgetItem *target = itemAt(event->position().toPoint());
    return target && CanDropOn && CanDropOn(target);
}

void ExportClipTree::dragEnterEvent(QDragEnterEvent *event)
{
    // Only the source counts here, since a widget that ignores the enter event gets no move
    // events.
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void ExportClipTree::dragMoveEvent(QDragMoveEvent *event)
{
    // Lets the view scroll at the edges, then decides on the node below.
    QTreeWidget::dragMoveEvent(event);
    if (Acceptable(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ExportClipTree::dropEvent(QDropEvent *event)
{
    // The panel moves the node itself: the view's own move is never used.
    if (Acceptable(event) && DropOn)
        DropOn(itemAt(event->position().toPoint()));
    // The base startDrag removes the dragged rows when the drag ends as a move; reporting
    // IgnoreAction prevents that after DropOn has done the work.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    viewport()->update();
}

void ExportClipTree::keyPressEvent(QKeyEvent *event)
{
    // While a label is edited, or when OnKey declines, the key goes to the tree as usual.
    if (!IsEditing() && OnKey && OnKey(event))
        return;
    QTreeWidget::keyPressEvent(event);
}
