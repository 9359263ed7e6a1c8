#pragma once
#include <QAbstractItemModel>
#include <QColor>
#include <QString>
#include <QVector>

#include <climits>
#include <memory>
#include <vector>

// Tree items keep their integer data and their picture numbers in these
// roles; the pictures themselves come from an image list the view is given.
enum TreeItemRole { ItemDataRole = 0x0100, ItemImageRole, ItemSelectedImageRole, ItemStateImageRole };

class RichTreeModel;

// One node of a rich tree: caption, an integer data value, the numbers of its
// image, selected image and state image (-1 = none), and its own font colour
// and weight. Nodes belong to their model; every change goes through the
// model so that views follow.
class RichTreeNode
{
public:
    RichTreeNode(const RichTreeNode &) = delete;
    RichTreeNode &operator=(const RichTreeNode &) = delete;

    const QString &Text() const { return m_text; }
    void SetText(const QString &text);
    qint64 Data() const { return m_data; }
    void SetData(qint64 data);
    int ImageIndex() const { return m_image; }
    void SetImageIndex(int index);
    int SelectedIndex() const { return m_selectedImage; }
    void SetSelectedIndex(int index);
    int StateIndex() const { return m_state; }
    void SetStateIndex(int index);
    // An invalid colour means the tree's own text colour.
    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor &colour);
    bool Bold() const { return m_bold; }
    void SetBold(bool bold);

    RichTreeModel *Owner() const { return m_owner; }
    RichTreeNode *Parent() const { return m_parent; }
    int Count() const { return int(m_children.size()); }
    bool HasChildren() const { return !m_children.empty(); }
    RichTreeNode *Item(int i) const;
    // Position among its siblings.
    int Index() const { return m_row; }
    // 0 for a top-level node.
    int Level() const;
    RichTreeNode *GetFirstChild() const { return Item(0); }
    RichTreeNode *GetLastChild() const { return Item(Count() - 1); }
    RichTreeNode *GetPrevSibling() const;
    RichTreeNode *GetNextSibling() const;
    // The next node in tree order (top to bottom, every node expanded).
    RichTreeNode *GetNext() const;
    // Position in tree order over the whole tree (0 for the first node).
    int AbsoluteIndex() const;
    // This node and its descendants.
    int SubtreeSize() const { return m_subtree; }
    bool IsSelected() const;
    bool IsDescendantOf(const RichTreeNode *ancestor) const;

private:
    friend class RichTreeModel;
    explicit RichTreeNode(RichTreeModel *owner) : m_owner(owner) {}
    void Changed(int role);

    RichTreeModel *m_owner;
    RichTreeNode *m_parent = nullptr;
    std::vector<std::unique_ptr<RichTreeNode>> m_children;
    int m_row = 0;
    int m_subtree = 1;
    QString m_text;
    qint64 m_data = 0;
    int m_image = -1;
    int m_selectedImage = -1;
    int m_state = -1;
    QColor m_fontColor;
    bool m_bold = false;
};

// The nodes of a tree, window-free: the operations the windows' trees need
// (add first or last child, insert before, move, delete with the subtree,
// tree order and absolute index, a selected node, update brackets) on an item
// model that any number of views can show. Structure changes are reported to
// the views as they happen; inside an update bracket that cleared the tree,
// the views are told once, at the end.
class RichTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit RichTreeModel(QObject *parent = nullptr);
    ~RichTreeModel() override;

    // A null parent means the top level.
    RichTreeNode *AddChild(RichTreeNode *parent, const QString &text);
    RichTreeNode *AddChildFirst(RichTreeNode *parent, const QString &text);
    // A new sibling just before `before` (at the end of the top level when null).
    RichTreeNode *Insert(RichTreeNode *before, const QString &text);

    enum class Attach {
        Add,           // last sibling of the target (end of the top level when null)
        AddFirst,      // first sibling of the target
        AddChild,      // last child of the target (end of the top level when null)
        AddChildFirst, // first child of the target
        Insert,        // just before the target
    };
    // Moves the node with its subtree; nothing when the target lies inside it.
    void MoveTo(RichTreeNode *node, RichTreeNode *target, Attach mode);
    // Deletes the node with its subtree (each one reported by NodeDeleting).
    void Delete(RichTreeNode *node);
    void Clear();

    int Count() const { return m_count; }
    int TopLevelCount() const { return int(m_roots.size()); }
    RichTreeNode *TopLevel(int i) const;
    RichTreeNode *GetFirstNode() const { return TopLevel(0); }
    // The node at a position in tree order; null outside the tree.
    RichTreeNode *NodeAt(int absoluteIndex) const;
    // Every node in tree order (absolute-index order).
    QVector<RichTreeNode *> Nodes() const;
    // The first node in tree order whose data equals `data` and whose level
    // lies within [minLevel, maxLevel].
    RichTreeNode *FindByData(qint64 data, int minLevel = 0, int maxLevel = INT_MAX) const;

    RichTreeNode *Selected() const { return m_selected; }
    void SetSelected(RichTreeNode *node);

    // Copies a node with its text, data, images, state, colour and weight,
    // and its descendants in order, under `parent` (top level when null).
    RichTreeNode *CopyBranch(RichTreeNode *parent, const RichTreeNode *source);
    // Makes this tree a copy of another (the selection is not copied).
    void Assign(const RichTreeModel &source);

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return m_updates; }
    // True inside an update bracket that cleared the tree: views hear of the
    // new nodes when the bracket ends.
    bool ResetPending() const { return m_resetPending; }

    // A number that grows with every change of the nodes or of what they
    // hold (never with the selection).
    quint64 Revision() const { return m_revision; }

    // Caption editing by views: allowed unless read-only.
    bool ReadOnly = true;

    QModelIndex IndexOf(const RichTreeNode *node) const;
    RichTreeNode *NodeOf(const QModelIndex &index) const;

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void SelectionChanged(RichTreeNode *node);
    // The selection is the same node, but views must show it again (after a
    // move of its branch or a cleared and refilled tree).
    void SelectionRestored(RichTreeNode *node);
    // Before a node is freed (for every node of a deleted subtree, deepest
    // last, and for every node when the tree is cleared).
    void NodeDeleting(RichTreeNode *node);

private:
    friend class RichTreeNode;
    using Children = std::vector<std::unique_ptr<RichTreeNode>>;
    Children &ChildrenOf(RichTreeNode *parent) { return parent ? parent->m_children : m_roots; }
    const Children &ChildrenOf(const RichTreeNode *parent) const { return parent ? parent->m_children : m_roots; }
    RichTreeNode *AttachNode(RichTreeNode *parent, int row, std::unique_ptr<RichTreeNode> node);
    std::unique_ptr<RichTreeNode> DetachNode(RichTreeNode *node);
    // A move told as a removal and an insertion (where a view can't take it as a move).
    void MoveBySignallingRows(RichTreeNode *node, RichTreeNode *parent, int row);
    void Renumber(RichTreeNode *parent, int from);
    void AddToSubtrees(RichTreeNode *from, int delta);
    void ReportDeleting(RichTreeNode *node);
    bool Signalling() const { return !m_resetPending && !m_moving; }
    void NodeChanged(RichTreeNode *node, int role);

    Children m_roots;
    int m_count = 0;
    RichTreeNode *m_selected = nullptr;
    int m_updates = 0;
    bool m_resetPending = false;
    bool m_moving = false;
    quint64 m_revision = 0;
};

Q_DECLARE_METATYPE(RichTreeNode *)

// Sets or clears the bold state of one node; a missing node has no effect.
void SetTreeNodeBold(RichTreeNode *node, bool bold);
