#pragma once
#include "platform/RichTree.h"

#include <QFlags>
#include <QTreeView>

#include <functional>

class ImageList;

// The program's tree control: a view over a RichTreeModel (its Items) that
// paints each node's state image, image (the selected image while selected)
// and caption in the node's own colour and weight, by index into the image
// lists it is given. The selection bar takes the selected node's font colour
// (the system highlight for black or default text), focused or not. Captions
// can be edited in place unless the tree is read-only; a handler may refuse
// an edit or a collapse.
class TrcTreeView : public QTreeView
{
    Q_OBJECT
public:
    explicit TrcTreeView(QWidget *parent = nullptr);
    ~TrcTreeView() override;

    RichTreeModel *Items() const { return m_items; }

    void SetImages(const ImageList *images);
    const ImageList *Images() const { return m_images; }
    void SetStateImages(const ImageList *images);
    const ImageList *StateImages() const { return m_stateImages; }

    RichTreeNode *Selected() const { return m_items->Selected(); }
    void SetSelected(RichTreeNode *node) { m_items->SetSelected(node); }

    // Suspends painting and tells views of a cleared tree only once.
    void BeginUpdate();
    void EndUpdate();

    void FullExpand();
    // Collapses every node a collapse handler allows.
    void FullCollapse();
    void Expand(RichTreeNode *node);
    void Collapse(RichTreeNode *node);
    bool IsExpanded(const RichTreeNode *node) const;
    // Scrolls so that the node is the first one shown / is shown.
    void MakeTopItem(RichTreeNode *node);
    void MakeVisible(RichTreeNode *node);

    // The node under a point of the viewport; null for none.
    RichTreeNode *GetNodeAt(const QPoint &point) const;
    enum HitTest {
        htNowhere = 0x00,
        htOnButton = 0x01,    // the expand/collapse button
        htOnIndent = 0x02,
        htOnStateIcon = 0x04,
        htOnIcon = 0x08,
        htOnLabel = 0x10,
        htOnRight = 0x20,     // on the node's row, right of its caption
        htBelow = 0x40,       // below the last node
    };
    Q_DECLARE_FLAGS(HitTests, HitTest)
    HitTests GetHitTestInfoAt(const QPoint &point) const;
    // The rectangle of the node's caption, as painted after its state image
    // and image, in the viewport; empty when the node has no row shown.
    QRect TextRect(const RichTreeNode *node) const;

    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return m_items->ReadOnly; }
    // Opens the in-place editor on the node's caption (when not read-only).
    bool EditText(RichTreeNode *node);
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }

    // The colour of the selection bar for that node.
    QColor SelectionColor(const RichTreeNode *node) const;

    // Handlers: return false to refuse the edit / the collapse.
    std::function<bool(RichTreeNode *)> OnEditing;
    std::function<bool(RichTreeNode *)> OnCollapsing;
    // After an edit, before the caption is set: may change the text.
    std::function<void(RichTreeNode *, QString &)> OnEdited;

signals:
    // The selected node changed (null for none).
    void NodeSelected(RichTreeNode *node);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    class Painter;
    friend class Painter;
    // Shows the model's selected node as the view's current row.
    void ShowModelSelection();
    int LeadingWidth() const;
    QModelIndex RowAt(const QPoint &point) const;

    RichTreeModel *m_items;
    Painter *m_painter;
    const ImageList *m_images = nullptr;
    const ImageList *m_stateImages = nullptr;
    bool m_following = false;
    bool m_fromView = false;
    bool m_skipCollapseCheck = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TrcTreeView::HitTests)
