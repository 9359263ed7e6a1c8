/*
 * Keeps a tree of captioned nodes and presents it to Qt views as a one-column item model. Parents
 * own their children, the model owns the top level, and each valid index carries its node's
 * pointer. Adding, moving and deleting go through AttachNode and DetachNode, which keep rows,
 * subtree sizes, the total and the revision in step and signal the rows; setters report through
 * NodeChanged. Both fall silent while a reset is pending or a move is under way, so BeginUpdate,
 * Clear, a refill and EndUpdate reach the views as one reset.
 */
#include "platform/RichTree.h"

#include <QFont>
#include <QMetaMethod>

// ---------------------------------------------------------------- node

void RichTreeNode::Changed(int role)
{
    // The setters come here only after storing a value that differs, so setting an equal value
    // neither raises the revision nor reaches the views.
    m_owner->NodeChanged(this, role);
}

void RichTreeNode::SetText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    Changed(Qt::DisplayRole);
}

void RichTreeNode::SetData(qint64 data)
{
    if (m_data == data)
        return;
    m_data = data;
    Changed(ItemDataRole);
}

void RichTreeNode::SetImageIndex(int index)
{
    if (m_image == index)
        return;
    m_image = index;
    Changed(ItemImageRole);
}

void RichTreeNode::SetSelectedIndex(int index)
{
    if (m_selectedImage == index)
        return;
    m_selectedImage = index;
    Changed(ItemSelectedImageRole);
}

void RichTreeNode::SetStateIndex(int index)
{
    if (m_state == index)
        return;
    m_state = index;
    Changed(ItemStateImageRole);
}

void RichTreeNode::SetFontColor(const QColor &colour)
{
    if (m_fontColor == colour)
        return;
    m_fontColor = colour;
    Changed(Qt::ForegroundRole);
}

void RichTreeNode::SetBold(bool bold)
{
    if (m_bold == bold)
        return;
    m_bold = bold;
    Changed(Qt::FontRole);
}

RichTreeNode *RichTreeNode::Item(int i) const
{
    // Out of range gives null, which GetLastChild leans on: for a node without children it asks
    // for Item(-1).
    return i >= 0 && i < Count() ? m_children[size_t(i)].get() : nullptr;
}

int RichTreeNode::Level() const
{
    int level = 0;
    for (const RichTreeNode *p = m_parent; p; p = p->m_parent)
        ++level;
    return level;
}

RichTreeNode *RichTreeNode::GetPrevSibling() const
{
    // A top-level node has a null m_parent, for which ChildrenOf gives the root list, so roots are
    // siblings of one another.
    const auto &siblings = m_owner->ChildrenOf(m_parent);
    return m_row > 0 ? siblings[size_t(m_row - 1)].get() : nullptr;
}

RichTreeNode *RichTreeNode::GetNextSibling() const
{
    const auto &siblings = m_owner->ChildrenOf(m_parent);
    return size_t(m_row + 1) < siblings.size() ? siblings[size_t(m_row + 1)].get() : nullptr;
}

RichTreeNode *RichTreeNode::GetNext() const
{
    // Children come first, then the nearest next sibling of the node or of an ancestor. With roots
    // A (children A1, A2) and B the order is A, A1, A2, B: A2 has no next sibling, so the climb to
    // A finds B.
    if (HasChildren())
        return GetFirstChild();
    for (const RichTreeNode *n = this; n; n = n->m_parent)
        if (RichTreeNode *next = n->GetNextSibling())
            return next;
    return nullptr;
}

int RichTreeNode::AbsoluteIndex() const
{
    int index = 0;
    // Adds up what stands above the node, level by level: the whole subtrees of earlier siblings,
    // plus one for the parent. With roots A (children A1, A2) and B, A2 gets 1 for A1 and 1 for A,
    // so 2; B gets A's subtree of 3. No descendants are walked, so the result rests on m_row and
    // m_subtree being up to date.
    for (const RichTreeNode *n = this; n; n = n->m_parent) {
        const auto &siblings = m_owner->ChildrenOf(n->m_parent);
        for (int i = 0; i < n->m_row; ++i)
            index += siblings[size_t(i)]->m_subtree;
        if (n->m_parent)
            ++index;
    }
    return index;
}

bool RichTreeNode::IsSelected() const
{
    return m_owner->Selected() == this;
}

bool RichTreeNode::IsDescendantOf(const RichTreeNode *ancestor) const
{
    // The walk starts at the parent, so a node is not its own descendant; callers that mean the
    // whole branch compare the node itself as well.
    for (const RichTreeNode *p = m_parent; p; p = p->m_parent)
        if (p == ancestor)
            return true;
    return false;
}

// ---------------------------------------------------------------- model

RichTreeModel::RichTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

// Freeing m_roots frees every node with it; NodeDeleting is not emitted on this path.
RichTreeModel::~RichTreeModel() = default;

RichTreeNode *RichTreeModel::TopLevel(int i) const
{
    return i >= 0 && i < TopLevelCount() ? m_roots[size_t(i)].get() : nullptr;
}

RichTreeNode *RichTreeModel::AddChild(RichTreeNode *parent, const QString &text)
{
    // make_unique cannot reach the private constructor. The text goes straight into the field
    // because the node is not in the tree yet, and SetText would report a change of it.
    auto node = std::unique_ptr<RichTreeNode>(new RichTreeNode(this));
    node->m_text = text;
    return AttachNode(parent, int(ChildrenOf(parent).size()), std::move(node));
}

RichTreeNode *RichTreeModel::AddChildFirst(RichTreeNode *parent, const QString &text)
{
    auto node = std::unique_ptr<RichTreeNode>(new RichTreeNode(this));
    node->m_text = text;
    return AttachNode(parent, 0, std::move(node));
}

RichTreeNode *RichTreeModel::Insert(RichTreeNode *before, const QString &text)
{
    if (!before)
        return AddChild(nullptr, text);
    auto node = std::unique_ptr<RichTreeNode>(new RichTreeNode(this));
    node->m_text = text;
    // Taking the row of `before` pushes that node and its later siblings down by one.
    return AttachNode(before->m_parent, before->m_row, std::move(node));
}

void RichTreeModel::MoveTo(RichTreeNode *node, RichTreeNode *target, Attach mode)
{
    // Hanging a branch beside or below one of its own nodes would cut it off from the tree. A null
    // target is accepted and stands for the top level.
    if (!node || node == target || (target && target->IsDescendantOf(node)))
        return;
    // Where the node goes: its parent there and its row among the siblings
    // it finds once it has left its own place.
    RichTreeNode *parent = nullptr;
    int row = 0;
    switch (mode) {
    case Attach::Add:
    case Attach::AddFirst:
    case Attach::Insert:
        parent = target ? target->m_parent : nullptr;
        break;
    case Attach::AddChild:
    case Attach::AddChildFirst:
        parent = target;
        break;
    }
    const bool sameParent = node->m_parent == parent;
    // Counted as if the node had already left, because it is detached before it is attached again.
    const int siblings = int(ChildrenOf(parent).size()) - (sameParent ? 1 : 0);
    switch (mode) {
    case Attach::Add:
    case Attach::AddChild:
        row = siblings;
        break;
    case Attach::AddFirst:
    case Attach::AddChildFirst:
        row = 0;
        break;
    case Attach::Insert:
        // Among A, B, C, D, moving A before D: D stands at row 3 but slides to 2 once A is gone,
        // so row is 2. Moving D before B needs no correction and gives 1.
        row = !target ? siblings : target->m_row - (sameParent && node->m_row < target->m_row ? 1 : 0);
        break;
    }
    if (sameParent && row == node->m_row)
        return; // already there
    // Told to the views as one move: the branch keeps what they hold of it
    // (which of its nodes are expanded, the current node).
    const bool signalling = Signalling();
    const int from = node->m_row;
    // beginMoveRows wants the row in the list as it still stands. For A before D, row 2 lies
    // beyond row 0, so 3 is passed, which is D's present row.
    const int before = row + (sameParent && row > from ? 1 : 0); // the row it goes before, counted now
    // This has to come before the tree is touched. When it returns false no move has been opened,
    // so endMoveRows must not follow.
    if (signalling && !beginMoveRows(IndexOf(node->m_parent), from, from, IndexOf(parent), before)) {
        MoveBySignallingRows(node, parent, row);
        return;
    }
    // The two steps tell nothing of their own.
    m_moving = true;
    // The node's address stays the same throughout; only the unique_ptr that owns it changes
    // hands.
    std::unique_ptr<RichTreeNode> moving = DetachNode(node);
    AttachNode(parent, row, std::move(moving));
    // Lowered before endMoveRows, so that changes made by slots of that signal are reported again.
    m_moving = false;
    if (signalling)
        endMoveRows();
}

void RichTreeModel::MoveBySignallingRows(RichTreeNode *node, RichTreeNode *parent, int row)
{
    // The selection is set aside while its branch is off the tree.
    const bool wasSelected = m_selected && (m_selected == node || m_selected->IsDescendantOf(node));
    RichTreeNode *selected = m_selected;
    // Slots run by the removal then get null from Selected(), not a node outside the tree.
    // SelectionChanged is not emitted, since the same node comes back.
    if (wasSelected)
        m_selected = nullptr;
    std::unique_ptr<RichTreeNode> moving = DetachNode(node);
    AttachNode(parent, row, std::move(moving));
    if (wasSelected) {
        m_selected = selected;
        emit SelectionRestored(selected);
    }
}

void RichTreeModel::Delete(RichTreeNode *node)
{
    if (!node || node->m_owner != this)
        return;
    // Reported while the branch is whole and in place, so slots can still read its nodes and their
    // parents.
    ReportDeleting(node);
    // Tested after the reporting, so a selection that a slot has changed is taken as it now
    // stands. It is cleared before the rows go, and the signal waits until the branch is freed.
    const bool selectedInside = m_selected && (m_selected == node || m_selected->IsDescendantOf(node));
    if (selectedInside)
        m_selected = nullptr;
    std::unique_ptr<RichTreeNode> gone = DetachNode(node);
    gone.reset();
    if (selectedInside)
        emit SelectionChanged(nullptr);
}

void RichTreeModel::Clear()
{
    ++m_revision;
    // Slots still see the old tree here: nothing is freed and the reset has not cleared it.
    for (const auto &root : m_roots)
        ReportDeleting(root.get());
    const bool bracketed = m_updates > 0;
    // A second Clear in the same bracket finds the reset already open; a single endResetModel
    // closes it, so it must not begin twice.
    if (!m_resetPending)
        beginResetModel();
    m_roots.clear();
    m_count = 0;
    const bool hadSelection = m_selected != nullptr;
    m_selected = nullptr;
    // Inside a bracket the reset stays open, and m_resetPending silences the refill until
    // EndUpdate. The change of selection below is not held back.
    if (bracketed)
        m_resetPending = true;
    else
        endResetModel();
    if (hadSelection)
        emit SelectionChanged(nullptr);
}

RichTreeNode *RichTreeModel::NodeAt(int absoluteIndex) const
{
    if (absoluteIndex < 0 || absoluteIndex >= m_count)
        return nullptr;
    // Skips whole subtrees by their size and descends only into the one that holds the position.
    // With roots A (children A1, A2) and B, position 2 is below A's size of 3, so it becomes 1
    // among A's children; A1 takes 1 off, and A2 is found at 0.
    const Children *level = &m_roots;
    for (;;) {
        bool descended = false;
        for (const auto &child : *level) {
            if (absoluteIndex < child->m_subtree) {
                if (absoluteIndex == 0)
                    return child.get();
                --absoluteIndex;
                level = &child->m_children;
                descended = true;
                break;
            }
            absoluteIndex -= child->m_subtree;
        }
        if (!descended)
            return nullptr;
    }
}

QVector<RichTreeNode *> RichTreeModel::Nodes() const
{
    QVector<RichTreeNode *> nodes;
    nodes.reserve(m_count);
    for (RichTreeNode *n = GetFirstNode(); n; n = n->GetNext())
        nodes.append(n);
    return nodes;
}

RichTreeNode *RichTreeModel::FindByData(qint64 data, int minLevel, int maxLevel) const
{
    // Depth-first with the level known, skipping what lies deeper than wanted.
    struct Frame {
        const Children *children;
        size_t next;
    };
    std::vector<Frame> stack{{&m_roots, 0}};
    while (!stack.empty()) {
        Frame &f = stack.back();
        if (f.next >= f.children->size()) {
            stack.pop_back();
            continue;
        }
        // `next` is advanced before any push_back, since growing the stack may move its frames and
        // leave `f` dangling.
        RichTreeNode *n = (*f.children)[f.next++].get();
        const int level = int(stack.size()) - 1;
        // Levels above minLevel are passed through without a comparison. With both limits at 1,
        // roots are skipped, their children compared, and grandchildren not visited.
        if (level >= minLevel && n->m_data == data)
            return n;
        if (level < maxLevel && n->HasChildren())
            stack.push_back({&n->m_children, 0});
    }
    return nullptr;
}

void RichTreeModel::SetSelected(RichTreeNode *node)
{
    // A node of another model is ignored and the old selection stays; null clears the selection.
    if (node && node->m_owner != this)
        return;
    if (m_selected == node)
        return;
    m_selected = node;
    emit SelectionChanged(node);
}

RichTreeNode *RichTreeModel::CopyBranch(RichTreeNode *parent, const RichTreeNode *source)
{
    if (!source)
        return nullptr;
    RichTreeNode *copy = AddChild(parent, source->m_text);
    copy->m_data = source->m_data;
    copy->m_image = source->m_image;
    copy->m_selectedImage = source->m_selectedImage;
    copy->m_state = source->m_state;
    copy->m_fontColor = source->m_fontColor;
    copy->m_bold = source->m_bold;
    // AddChild has told the views of a node with a caption alone. One dataChanged without roles,
    // which Qt reads as all roles, covers the fields written directly above.
    if (Signalling()) {
        const QModelIndex i = IndexOf(copy);
        emit dataChanged(i, i);
    }
    for (const auto &child : source->m_children)
        CopyBranch(copy, child.get());
    return copy;
}

void RichTreeModel::Assign(const RichTreeModel &source)
{
    // Without this, Clear would empty the source before it is copied.
    if (&source == this)
        return;
    // The Clear inside the bracket folds the refill into one reset; within an outer bracket that
    // reset waits for the outer EndUpdate.
    BeginUpdate();
    Clear();
    for (const auto &root : source.m_roots)
        CopyBranch(nullptr, root.get());
    EndUpdate();
}

void RichTreeModel::BeginUpdate()
{
    // The count alone silences nothing: without a Clear in the bracket, changes are still
    // signalled at once.
    ++m_updates;
}

void RichTreeModel::EndUpdate()
{
    // An EndUpdate without an open bracket is ignored, so the count cannot fall below zero.
    if (m_updates == 0)
        return;
    if (--m_updates == 0 && m_resetPending) {
        // Lowered first, so that changes slots make during the reset are signalled. Views lose
        // their current item in a reset, hence the selection is announced again; it may be null.
        m_resetPending = false;
        endResetModel();
        emit SelectionRestored(m_selected);
    }
}

QModelIndex RichTreeModel::IndexOf(const RichTreeNode *node) const
{
    // The invalid index is also how Qt names the invisible root, so the null parent of a top-level
    // node can be passed here as it is.
    if (!node || node->m_owner != this)
        return {};
    return createIndex(node->m_row, 0, const_cast<RichTreeNode *>(node));
}

RichTreeNode *RichTreeModel::NodeOf(const QModelIndex &index) const
{
    // The internal pointer is a node only in indexes this model made, so the model is checked
    // before the cast.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<RichTreeNode *>(index.internalPointer());
}

// Takes ownership and hands back the plain pointer. The node may bring a whole branch, so the
// counts grow by its m_subtree, not by one. Its m_row is set by Renumber, which starts at the new
// row.
RichTreeNode *RichTreeModel::AttachNode(RichTreeNode *parent, int row, std::unique_ptr<RichTreeNode> node)
{
    ++m_revision;
    Children &siblings = ChildrenOf(parent);
    // A row past the end becomes an append: 5 among 3 siblings gives 3. beginInsertRows needs the
    // row that is really used.
    row = qBound(0, row, int(siblings.size()));
    const bool signalling = Signalling();
    if (signalling)
        beginInsertRows(IndexOf(parent), row, row);
    RichTreeNode *raw = node.get();
    raw->m_parent = parent;
    siblings.insert(siblings.begin() + row, std::move(node));
    Renumber(parent, row);
    m_count += raw->m_subtree;
    AddToSubtrees(parent, raw->m_subtree);
    if (signalling)
        endInsertRows();
    return raw;
}

// The caller receives ownership: Delete drops the branch, a move attaches it elsewhere. The branch
// keeps its inner structure and m_subtree; only its former ancestors and the total shrink.
std::unique_ptr<RichTreeNode> RichTreeModel::DetachNode(RichTreeNode *node)
{
    ++m_revision;
    RichTreeNode *parent = node->m_parent;
    Children &siblings = ChildrenOf(parent);
    const int row = node->m_row;
    const bool signalling = Signalling();
    if (signalling)
        beginRemoveRows(IndexOf(parent), row, row);
    std::unique_ptr<RichTreeNode> taken = std::move(siblings[size_t(row)]);
    siblings.erase(siblings.begin() + row);
    Renumber(parent, row);
    m_count -= taken->m_subtree;
    AddToSubtrees(parent, -taken->m_subtree);
    taken->m_parent = nullptr;
    if (signalling)
        endRemoveRows();
    return taken;
}

void RichTreeModel::Renumber(RichTreeNode *parent, int from)
{
    Children &siblings = ChildrenOf(parent);
    // Rows before `from` are untouched by an insertion or removal there, so they keep their
    // numbers.
    for (size_t i = size_t(qMax(0, from)); i < siblings.size(); ++i)
        siblings[i]->m_row = int(i);
}

void RichTreeModel::AddToSubtrees(RichTreeNode *from, int delta)
{
    for (RichTreeNode *p = from; p; p = p->m_parent)
        p->m_subtree += delta;
}

void RichTreeModel::ReportDeleting(RichTreeNode *node)
{
    // Spares the walk over the branch when nobody listens.
    if (!isSignalConnected(QMetaMethod::fromSignal(&RichTreeModel::NodeDeleting)))
        return;
    // GetNext would run on past the branch, so the walk ends at the first node after it, or at
    // null when the branch closes the tree. Parents are reported before their children. The
    // following node is looked up after the signal, so slots must leave the structure as it is.
    const RichTreeNode *end = nullptr;
    for (const RichTreeNode *n = node; n; n = n->m_parent)
        if ((end = n->GetNextSibling()))
            break;
    for (RichTreeNode *n = node; n && n != end; n = n->GetNext())
        emit NodeDeleting(n);
}

void RichTreeModel::NodeChanged(RichTreeNode *node, int role)
{
    // Counted even while the views are not being told.
    ++m_revision;
    if (!Signalling())
        return;
    const QModelIndex i = IndexOf(node);
    emit dataChanged(i, i, {role});
}

// ---------------------------------------------------------------- item model

QModelIndex RichTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0)
        return {};
    const RichTreeNode *p = NodeOf(parent);
    // NodeOf gives null both for the top level and for another model's index; only the former may
    // go on to the root list.
    if (parent.isValid() && !p)
        return {};
    const Children &children = ChildrenOf(p);
    if (row < 0 || size_t(row) >= children.size())
        return {};
    return createIndex(row, 0, children[size_t(row)].get());
}

QModelIndex RichTreeModel::parent(const QModelIndex &child) const
{
    const RichTreeNode *n = NodeOf(child);
    return n ? IndexOf(n->m_parent) : QModelIndex();
}

int RichTreeModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children, as Qt's tree models do by convention.
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return TopLevelCount();
    const RichTreeNode *n = NodeOf(parent);
    return n ? n->Count() : 0;
}

int RichTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant RichTreeModel::data(const QModelIndex &index, int role) const
{
    const RichTreeNode *n = NodeOf(index);
    if (!n)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return n->m_text;
    case ItemDataRole:
        return n->m_data;
    case ItemImageRole:
        return n->m_image;
    case ItemSelectedImageRole:
        return n->m_selectedImage;
    case ItemStateImageRole:
        return n->m_state;
    case Qt::ForegroundRole:
        return n->m_fontColor.isValid() ? QVariant(n->m_fontColor) : QVariant();
    case Qt::FontRole:
        // Only the weight is set; Qt's item delegates fill in the rest from the view's font.
        if (n->m_bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default:
        return {};
    }
}

bool RichTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    RichTreeNode *n = NodeOf(index);
    if (!n || role != Qt::EditRole)
        return false;
    // SetText raises the revision and signals the change. An unchanged caption still counts as
    // accepted.
    n->SetText(value.toString());
    return true;
}

Qt::ItemFlags RichTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Dragging is the view's to allow (QAbstractItemView::setDragEnabled).
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (!ReadOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

void SetTreeNodeBold(RichTreeNode *node, bool bold)
{
    if (node)
        node->SetBold(bold);
}
