#pragma once
// The export panel's pending-clip tree: a tree widget whose label edits,
// drags and drops are decided by the panel (the tree has no rules of its
// own). Folder nodes cannot be dragged; a drop only lands on a node the
// panel accepts; edited labels take what the panel's text rule takes.
#include <QTreeWidget>

#include <functional>

class ExportClipTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ExportClipTree(QWidget *parent = nullptr);

    // Whether a node may be dragged / a dragged node dropped on `target`.
    std::function<bool(QTreeWidgetItem *node)> CanDrag;
    std::function<bool(QTreeWidgetItem *target)> CanDropOn;
    std::function<void(QTreeWidgetItem *target)> DropOn;
    // A label edit starts (false refuses it) and ends with the typed text;
    // the handler sets the node's text itself.
    std::function<bool(QTreeWidgetItem *node)> OnEditing;
    std::function<void(QTreeWidgetItem *node, const QString &typed)> OnEdited;
    // Keys on the tree while no label is edited; true when handled.
    std::function<bool(QKeyEvent *key)> OnKey;

    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
    // While set, no label edit opens, not even one a click armed earlier.
    bool LabelEditsHeld = false;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class LabelDelegate;
    bool Acceptable(QDropEvent *event) const;
};
