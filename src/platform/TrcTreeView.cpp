/*
 * Shows a RichTreeModel in a QTreeView and draws each node itself, with the selection bar on the
 * caption alone. The model's selected node is the authority: a move of the view's current row
 * passes through currentChanged into the model, and a change in the model comes back through
 * ShowModelSelection. The flags m_following and m_fromView keep the two directions from feeding
 * each other. Painting, editor placing and hit testing must agree on the widths of the pictures,
 * so a change to that layout concerns all three.
 */
#include "platform/TrcTreeView.h"

#include "platform/ImageList.h"

#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
constexpr int kPicture = 16;
constexpr int kGap = 2;
constexpr int kRowHeight = 18;

bool IsLight(const QColor &c)
{
    // A weighted brightness out of 2040, cut at about half. Pure green gives 1275 and is light;
    // pure red gives 510 and is dark.
    return 2 * c.red() + 5 * c.green() + c.blue() > 1023;
}
} // namespace

// Paints a node: state image, image, caption; sizes and places the editor.
class TrcTreeView::Painter : public QStyledItemDelegate
{
public:
    explicit Painter(TrcTreeView *view) : QStyledItemDelegate(view), m_view(view) {}

    // The caption's rectangle, shared by the selection bar, the editor's left edge and TextRect.
    // The 6 extra pixels leave 3 on each side of the text, which paint draws 3 pixels in.
    QRect LabelRect(const QStyleOptionViewItem &option, const RichTreeNode *node) const
    {
        const int x = option.rect.left() + m_view->LeadingWidth();
        const int w = Measures(option.font, node->Bold()).Width(node->Text()) + 6;
        return QRect(x, option.rect.top(), w, option.rect.height());
    }

    // The widths of the captions, kept per font: the tree sizes its column to
    // its widest caption, so every resize asks for the width of every node,
    // and shaping a text anew each time made a resize of a long tree costly.
    struct FontMeasures {
        // The font that Height and Widths were measured with; Measures drops the widths when it
        // changes.
        QFont Font;
        int Height = 0;
        QHash<QString, int> Widths;
        int Width(const QString &text)
        {
            if (const auto it = Widths.constFind(text); it != Widths.cend())
                return *it;
            // Edited captions leave their old texts behind as keys, so the cache is emptied when
            // it reaches this size.
            if (Widths.size() >= 8192)
                Widths.clear();
            const int w = QFontMetrics(Font).horizontalAdvance(text);
            Widths.insert(text, w);
            return w;
        }
    };
    // Keeps one set for normal and one for bold captions, so a tree mixing both does not discard
    // its widths at each change of weight. A Height of 0 marks a set not filled yet.
    FontMeasures &Measures(const QFont &base, bool bold) const
    {
        FontMeasures &m = m_measures[bold ? 1 : 0];
        QFont f = base;
        f.setBold(bold);
        if (m.Height == 0 || m.Font != f) {
            m.Font = f;
            m.Height = QFontMetrics(f).height();
            m.Widths.clear();
        }
        return m;
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const RichTreeNode *node = m_view->m_items->NodeOf(index);
        if (!node)
            return;
        // A multi-select list shows every row it picked.
        const bool selected = node->IsSelected()
                              || (m_view->selectionMode() != QAbstractItemView::SingleSelection
                                  && m_view->selectionModel() && m_view->selectionModel()->isSelected(index));
        int x = option.rect.left();
        const int y = option.rect.top() + (option.rect.height() - kPicture) / 2;
        // The space is taken whenever the list is set, even for a node without a picture, so
        // captions at one level line up. LeadingWidth counts the same steps.
        if (m_view->m_stateImages) {
            if (node->StateIndex() >= 0)
                p->drawPixmap(x, y, m_view->m_stateImages->Get(node->StateIndex()));
            x += kPicture + kGap;
        }
        if (m_view->m_images) {
            const int picture = selected ? node->SelectedIndex() : node->ImageIndex();
            if (picture >= 0)
                p->drawPixmap(x, y, m_view->m_images->Get(picture));
            x += kPicture + kGap;
        }
        QFont f = option.font;
        f.setBold(node->Bold());
        p->setFont(f);
        const QRect label = LabelRect(option, node);
        QColor text = node->FontColor().isValid() ? node->FontColor() : option.palette.color(QPalette::Text);
        // On a selected node its own colour goes to the bar, and the text turns black or white to
        // stand out from it.
        if (selected) {
            const QColor bar = m_view->SelectionColor(node);
            p->fillRect(label, bar);
            text = IsLight(bar) ? Qt::black : Qt::white;
        }
        p->setPen(text);
        p->drawText(label.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, node->Text());
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const RichTreeNode *node = m_view->m_items->NodeOf(index);
        if (!node)
            return {};
        FontMeasures &m = Measures(option.font, node->Bold());
        // The width is the pictures, the caption's 6 pixels of margin and 2 to spare. A font 14
        // high keeps the row at 18; one 20 high makes it 22.
        return QSize(m_view->LeadingWidth() + m.Width(node->Text()) + 8, qMax(kRowHeight, m.Height + 2));
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override
    {
        const RichTreeNode *node = m_view->m_items->NodeOf(index);
        QRect r = option.rect;
        // The editor covers the caption and the rest of the row, leaving the pictures in sight.
        if (node)
            r.setLeft(LabelRect(option, node).left());
        editor->setGeometry(r);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        RichTreeNode *node = m_view->m_items->NodeOf(index);
        if (!line || !node)
            return;
        QString text = line->text();
        // The callback runs before the model changes, and what text holds after it is what is
        // stored.
        if (m_view->OnEdited)
            m_view->OnEdited(node, text);
        model->setData(index, text, Qt::EditRole);
    }

private:
    TrcTreeView *m_view;
    // Mutable because paint and sizeHint are const and fill the caches as they go.
    mutable FontMeasures m_measures[2];
};

TrcTreeView::TrcTreeView(QWidget *parent)
    : QTreeView(parent), m_items(new RichTreeModel(this)), m_painter(new Painter(this))
{
    setModel(m_items);
    setItemDelegate(m_painter);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    // The view is brought in line first, so receivers of NodeSelected find it showing the new
    // node.
    connect(m_items, &RichTreeModel::SelectionChanged, this, [this](RichTreeNode *node) {
        ShowModelSelection();
        emit NodeSelected(node);
    });
    // A restored selection is shown without emitting NodeSelected.
    connect(m_items, &RichTreeModel::SelectionRestored, this, &TrcTreeView::ShowModelSelection);
    connect(m_items, &QAbstractItemModel::rowsRemoved, this, &TrcTreeView::ShowModelSelection);
    // QTreeView emits collapsed after the node has closed, so a refusal is carried out by opening
    // it again.
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        RichTreeNode *node = m_items->NodeOf(index);
        if (!m_skipCollapseCheck && node && OnCollapsing && !OnCollapsing(node))
            expand(index);
    });
}

TrcTreeView::~TrcTreeView() = default;

void TrcTreeView::SetImages(const ImageList *images)
{
    // The list is not copied, so it must live for as long as the tree uses it.
    m_images = images;
    viewport()->update();
}

void TrcTreeView::SetStateImages(const ImageList *images)
{
    m_stateImages = images;
    viewport()->update();
}

void TrcTreeView::BeginUpdate()
{
    // Read before the model counts this call, and in EndUpdate after it has counted down, so in
    // nested pairs the outermost one switches painting off and on.
    if (m_items->UpdateCount() == 0)
        setUpdatesEnabled(false);
    m_items->BeginUpdate();
}

void TrcTreeView::EndUpdate()
{
    m_items->EndUpdate();
    if (m_items->UpdateCount() == 0)
        setUpdatesEnabled(true);
}

void TrcTreeView::FullExpand()
{
    expandAll();
}

void TrcTreeView::FullCollapse()
{
    if (!OnCollapsing) {
        collapseAll();
        return;
    }
    // Each node with children is asked about once, here; the flag stops the collapsed handler from
    // asking again. A refused node stays as it was while the others close.
    m_skipCollapseCheck = true;
    for (RichTreeNode *n : m_items->Nodes())
        if (n->HasChildren() && OnCollapsing(n))
            collapse(m_items->IndexOf(n));
    m_skipCollapseCheck = false;
}

void TrcTreeView::Expand(RichTreeNode *node)
{
    if (node)
        expand(m_items->IndexOf(node));
}

void TrcTreeView::Collapse(RichTreeNode *node)
{
    if (node)
        collapse(m_items->IndexOf(node));
}

bool TrcTreeView::IsExpanded(const RichTreeNode *node) const
{
    return node && isExpanded(m_items->IndexOf(node));
}

void TrcTreeView::MakeTopItem(RichTreeNode *node)
{
    if (node)
        scrollTo(m_items->IndexOf(node), QAbstractItemView::PositionAtTop);
}

void TrcTreeView::MakeVisible(RichTreeNode *node)
{
    if (node)
        scrollTo(m_items->IndexOf(node), QAbstractItemView::EnsureVisible);
}

QModelIndex TrcTreeView::RowAt(const QPoint &point) const
{
    // The column may end before the viewport does: a point right of a
    // caption still lies on that node's row.
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index : indexAt(QPoint(1, point.y()));
}

RichTreeNode *TrcTreeView::GetNodeAt(const QPoint &point) const
{
    return m_items->NodeOf(RowAt(point));
}

int TrcTreeView::LeadingWidth() const
{
    // 18 pixels for each list that is set: 0, 18 or 36.
    return (m_stateImages ? kPicture + kGap : 0) + (m_images ? kPicture + kGap : 0);
}

TrcTreeView::HitTests TrcTreeView::GetHitTestInfoAt(const QPoint &point) const
{
    const QModelIndex index = RowAt(point);
    const RichTreeNode *node = m_items->NodeOf(index);
    if (!node) {
        const int count = m_items->Count();
        const RichTreeNode *last = count ? m_items->NodeAt(count - 1) : nullptr;
        // A last node inside a closed branch has a null rectangle, whose bottom is -1, so a point
        // at y 0 or lower then counts as below. An empty tree also gives htBelow.
        if (!last || point.y() > visualRect(m_items->IndexOf(last)).bottom())
            return htBelow;
        return htNowhere;
    }
    const QRect row = visualRect(index);
    // The row's rectangle starts after the indentation. With a left edge of 40 and an indentation
    // of 20, x from 20 to 39 is the button of a node with children, and less than 20 is plain
    // indent.
    if (point.x() < row.left()) {
        // The last indentation step before the node holds its button.
        if (node->HasChildren() && point.x() >= row.left() - indentation())
            return htOnButton;
        return htOnIndent;
    }
    // Follows the steps of paint, each gap counting with the picture before it. With both lists
    // and a left edge of 40, 40 to 57 is the state picture, 58 to 75 the picture, and the caption
    // starts at 76.
    int x = row.left();
    if (m_stateImages) {
        if (point.x() < x + kPicture + kGap)
            return htOnStateIcon;
        x += kPicture + kGap;
    }
    if (m_images) {
        if (point.x() < x + kPicture + kGap)
            return htOnIcon;
        x += kPicture + kGap;
    }
    return TextRect(node).contains(point) ? htOnLabel : htOnRight;
}

QRect TrcTreeView::TextRect(const RichTreeNode *node) const
{
    // A null node, or one hidden in a closed branch, gives an empty rectangle.
    const QRect row = node ? visualRect(m_items->IndexOf(node)) : QRect();
    if (!row.isValid())
        return {};
    QStyleOptionViewItem option;
    option.font = font();
    option.rect = row;
    return m_painter->LabelRect(option, node);
}

void TrcTreeView::SetReadOnly(bool readOnly)
{
    m_items->ReadOnly = readOnly;
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
}

bool TrcTreeView::EditText(RichTreeNode *node)
{
    if (!node || ReadOnly())
        return false;
    const QModelIndex index = m_items->IndexOf(node);
    // Making the node current also selects it in the model, through currentChanged, before the
    // editor opens.
    setCurrentIndex(index);
    // AllEditTriggers gets past whatever triggers are set; the edit override still lets OnEditing
    // refuse, and then this returns false.
    return edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

QColor TrcTreeView::SelectionColor(const RichTreeNode *node) const
{
    const QColor own = node ? node->FontColor() : QColor();
    // A node with no colour, or a black one, gets the palette's highlight. A red node gets a red
    // bar, with white text by IsLight. The Active group is named so that the bar looks the same in
    // an inactive window.
    if (!own.isValid() || own == QColor(Qt::black))
        return palette().color(QPalette::Active, QPalette::Highlight);
    return own;
}

bool TrcTreeView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (trigger != QAbstractItemView::NoEditTriggers && state() != QAbstractItemView::EditingState) {
        RichTreeNode *node = m_items->NodeOf(index);
        // The view also calls edit for triggers that are not enabled, such as a change of the
        // current row. OnEditing is not asked about those.
        const bool editRequest = (editTriggers() & trigger) || trigger == QAbstractItemView::AllEditTriggers;
        if (node && editRequest && (ReadOnly() || (OnEditing && !OnEditing(node))))
            return false;
    }
    return QTreeView::edit(index, trigger, event);
}

void TrcTreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    // While m_following is set the move comes from ShowModelSelection or from a removal of rows,
    // and must not be written back to the model.
    if (!m_following) {
        // The view moved its own current row: in a multi-select list its
        // selection of several rows stays as the view made it.
        m_fromView = selectionMode() != QAbstractItemView::SingleSelection;
        // m_fromView has to stay set during this call, because the model's SelectionChanged leads
        // straight back into ShowModelSelection.
        m_items->SetSelected(m_items->NodeOf(current));
        m_fromView = false;
    }
}

void TrcTreeView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Only the caption shows the selection bar (the painter draws it in the
    // node's colour); the indent and the rest of the row stay plain.
    QStyleOptionViewItem plain = option;
    // SelectionColor reads the view's own palette, not this copy, so the bar keeps its colour.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        plain.palette.setBrush(group, QPalette::Highlight, plain.palette.brush(group, QPalette::Base));
    QTreeView::drawRow(painter, plain, index);
}

void TrcTreeView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // The view moves its current row away from removed rows; the model's
    // selection, not that move, decides what is selected afterwards.
    m_following = true;
    QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

void TrcTreeView::ShowModelSelection()
{
    if (m_items->ResetPending())
        return;
    // The view already stands on the right row. Going on to ClearAndSelect would drop the other
    // rows picked in a multi-select list, so a repaint is enough.
    if (m_fromView) {
        viewport()->update();
        return;
    }
    // setCurrentIndex calls currentChanged, which would otherwise select in the model again.
    m_following = true;
    const QModelIndex index = m_items->IndexOf(m_items->Selected());
    if (index.isValid()) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    } else {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    }
    m_following = false;
    viewport()->update();
}
