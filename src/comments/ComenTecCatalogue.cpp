/*
 * Keeps a comment catalogue in two forms, text tables with one row per entry and trees that the
 * user edits. The category tree shows all categories, the comment tree just the entries of the
 * current one, while HG_ComenTec holds the entries of all. Loading fills the tables and builds the
 * trees from them; edits update the table row and raise the modified flags.
 * StoreCommentsOfCategory writes the comment tree back to its table and has to run before the
 * current category changes or the panel text is composed. The updating flags are up during
 * rebuilds, selections made by code, moves and deletions.
 */
#include "comments/ComenTecCatalogue.h"

#include "app/LanguageTable.h"
#include "comments/ComenTecPanelFile.h"
#include "formats/Colors.h"
#include "platform/Cp1252.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

using namespace ComenTec;

namespace {

// The names a new entry starts with, in the chosen language: the user
// renames it at once (its label editing starts).
QString NewCategoryName() { return LangText[8132]; }
QString NewSubcategoryName() { return LangText[9687]; }
QString NewCommentName() { return LangText[9690]; }
QString NewRatingName() { return LangText[8133]; }
const QString kBlack = QStringLiteral("clBlack");

QColor FontColorOf(const QString &text)
{
    return text.trimmed().isEmpty() ? QColor(Qt::black) : TextToQColor(text, Qt::black);
}

QString ColorTextOf(const RichTreeNode *node)
{
    // A node without a valid font colour is written as black, which is also what FontColorOf makes
    // of a blank cell.
    const QColor c = node->FontColor().isValid() ? node->FontColor() : QColor(Qt::black);
    return QColorToText(c);
}

// Images of a comment-tree node from its row: a chosen icon, else the default.
int IconOf(const QString &cell, int fallback)
{
    const qint64 n = CellNumber(cell);
    return n > 0 ? int(n) : fallback;
}

// The node of a table row: at level 0 (a level that is no number is not 0) a
// top-level node when the row has a text; otherwise the last child of the
// first node made with the row's parent as its id (`made`, which the caller
// fills as nodes are made, so that a tree of any size is built in one pass).
// None when the row is passed over (a node whose parent is missing is
// dropped).
RichTreeNode *AddRowNode(RichTreeModel *tree, const QHash<qint64, RichTreeNode *> &made, const QStringList &row,
                         int levelCol, int parentCol, int textCol)
{
    if (CellNumber(row.at(levelCol), -1) == 0)
        return row.at(textCol).isEmpty() ? nullptr : tree->AddChild(nullptr, row.at(textCol));
    // An unknown parent gives null here. Beyond the test for 0 the row's level is not used: a row
    // of level 5 that names a top-level node becomes a direct child of that node.
    RichTreeNode *parent = made.value(CellNumber(row.at(parentCol), -1));
    return parent ? tree->AddChild(parent, row.at(textCol)) : nullptr;
}


// Guards a flag for the length of a block.
class FlagScope
{
public:
    // The old value is put back rather than false, so a scope inside another one leaves the flag
    // up for the outer one. The flag is held by reference and has to outlive the scope.
    explicit FlagScope(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagScope() { m_flag = m_old; }

private:
    bool &m_flag;
    bool m_old;
};

} // namespace

ComenTecCatalogue::ComenTecCatalogue(RichTreeModel *categories, RichTreeModel *comments, QObject *parent)
    : QObject(parent), HG_Categorias(kCategoryColumns, 1), HG_ComenTec(kCommentColumns, 1),
      m_categories(categories), m_comments(comments)
{
    // The titles stand in the order in which the AppendRecord calls list their cells; a column
    // added here needs a cell in each of those lists.
    HG_Categorias.ColumnTitles = {"Ref", "Level", "Parent", "Texto", "ColorFont", "StyleFont",
                                  "ImageIndex", "SelectedIndex", "StateIndex"};
    // The category column stands before the image columns, so these lie one place further right
    // than in the category table.
    HG_ComenTec.ColumnTitles = {"Ref", "Level", "Parent", "Texto", "ColorFont", "StyleFont",
                                "CategoriaData", "ImageIndex", "SelectedIndex", "StateIndex"};
}

void ComenTecCatalogue::SetPanelModified(bool on)
{
    if (m_panelModified == on)
        return;
    // Set before the signal goes out, so that a receiver asking for the state gets the new one.
    m_panelModified = on;
    emit ModifiedChanged();
}

void ComenTecCatalogue::SetCommentsModified(bool on)
{
    if (m_commentsModified == on)
        return;
    m_commentsModified = on;
    emit ModifiedChanged();
}

void ComenTecCatalogue::SetBothModified()
{
    // The two flags mean different things: the comment flag says that the comment tree is ahead of
    // its table and falls when the tree is stored; the panel flag stays up then.
    SetPanelModified(true);
    SetCommentsModified(true);
}

void ComenTecCatalogue::SelectQuietly(RichTreeModel *tree, RichTreeNode *node)
{
    // Any tree other than the category tree is taken for the comment tree.
    FlagScope quiet(tree == m_categories ? CategoryTreeUpdating : CommentTreeUpdating);
    tree->SetSelected(node);
}

int ComenTecCatalogue::CategoryRow(qint64 id) const
{
    return HG_Categorias.FindRow(CatRef, QString::number(id));
}

int ComenTecCatalogue::CommentRow(qint64 id) const
{
    return HG_ComenTec.FindRow(ComRef, QString::number(id));
}

int ComenTecCatalogue::AppendRecord(TextTable &table, const QStringList &cells)
{
    // A table cleared to its one empty row takes the first record in that row.
    int row = table.RowCount();
    if (row == 1 && table.Row(0).join(QString()).isEmpty())
        row = 0;
    // Otherwise the record goes one past the last row: with three rows filled, it becomes row 3.
    table.SetRow(row, cells);
    table.SetCurrentRow(row);
    return row;
}

void ComenTecCatalogue::Clear()
{
    {
        // Both flags are up before either tree is emptied, and fall again before the tables are
        // cleared.
        FlagScope a(CategoryTreeUpdating), b(CommentTreeUpdating);
        m_categories->Clear();
        m_comments->Clear();
    }
    // One empty row is left in each table, which AppendRecord fills with the first record.
    HG_Categorias.Clear(1);
    HG_ComenTec.Clear(1);
    // Zero stands for no current category: BuildCommentTree, AddComment and AddRating do nothing
    // with it.
    CurrentCategoryId = 0;
}

void ComenTecCatalogue::LoadLines(const QStringList &lines)
{
    Clear();
    // Building the category tree also sets CurrentCategoryId, which the last step needs. Without a
    // category section it stays 0 and the comment tree stays empty.
    if (ReadComenTecSection(lines, kCategoriesTag, HG_Categorias))
        BuildCategoryTree();
    ReadComenTecSection(lines, kCommentsTag, HG_ComenTec);
    // Has to run before the comment tree is built, since the nodes take their ids from the table
    // and edits find the row again by that id.
    MakeCommentIdsUnique();
    BuildCommentTree(CurrentCategoryId);
}

void ComenTecCatalogue::MakeCommentIdsUnique()
{
    // An id met again (a damaged file) takes a number of its own, or edits
    // meant for one entry would reach the other. A rating names its comment
    // as the comment tree finds it: the first entry of its own category with
    // that id, whatever number that entry now has.
    qint64 next = NextTableId(HG_ComenTec);
    // Ids taken so far in the whole table, not per category, because CommentRow looks for an id
    // without regard to its category.
    QSet<qint64> taken;
    QHash<QPair<qint64, qint64>, qint64> renamed; // (category, id read) -> id now
    for (int r = 0; r < HG_ComenTec.RowCount(); ++r) {
        const QStringList row = HG_ComenTec.Row(r); // a copy: the row is changed below
        if (row.at(ComRef).isEmpty())
            continue;
        const qint64 category = CellNumber(row.at(ComCategory), -1);
        if (!row.at(ComParent).isEmpty()) {
            // Looked up by the number as it was read, in the rating's own category. Rows are
            // handled in order, so only a comment standing before its rating is found.
            const auto parent = renamed.constFind({category, CellNumber(row.at(ComParent), -1)});
            if (parent != renamed.cend() && QString::number(*parent) != row.at(ComParent).trimmed())
                HG_ComenTec.SetCell(ComParent, r, QString::number(*parent));
        }
        const qint64 read = CellNumber(row.at(ComRef));
        qint64 id = read;
        if (taken.contains(read)) {
            id = next++;
            HG_ComenTec.SetCell(ComRef, r, QString::number(id));
        }
        taken.insert(id);
        // Only the first entry of a category with this id is recorded. Say next is 9, and
        // categories 1 and 2 each have a comment 5: the second comment becomes 9 and (2, 5) maps
        // to 9, so a later rating in category 2 with parent 5 gets parent 9, while ratings in
        // category 1 keep 5.
        if (!renamed.contains({category, read}))
            renamed.insert({category, read}, id);
    }
}

QStringList ComenTecCatalogue::CategoryLines() const
{
    QStringList lines;
    // The lines come from the tree and not from the table: MoveCategory updates the cells but
    // leaves the rows in their old order. A top-level category is written with parent 0.
    for (const RichTreeNode *node : m_categories->Nodes()) {
        const RichTreeNode *parent = node->Parent();
        lines.append(ComenTecCategoryLine(node->Data(), node->Level(), parent ? parent->Data() : 0, node->Text(),
                                          ColorTextOf(node), node->Bold()));
    }
    return lines;
}

QStringList ComenTecCatalogue::PanelText(const QDate &date)
{
    // Edits still held only by the comment tree have to reach the table first, as the text is
    // composed from the table.
    StoreCommentsOfCategory(CurrentCategoryId);
    return ComposeComenTecPanelText(date, CategoryLines(), HG_ComenTec);
}

void ComenTecCatalogue::StyleCategoryNode(RichTreeNode *node)
{
    // The looks depend on the level alone, so this can be run again after any move. Text put into
    // capitals at level 0 stays so when the node later moves down.
    const int level = node->Level();
    if (level == 0) {
        node->SetImageIndex(kCategoryImage);
        node->SetSelectedIndex(kCategorySelected);
        node->SetBold(true);
        node->SetText(UpperCaseAsStored(node->Text()));
    } else {
        node->SetImageIndex(level == 1 ? kSubcategoryImage : kDeepSubcategoryImage);
        node->SetSelectedIndex(level == 1 ? kSubcategorySelected : kDeepSubcategorySelected);
        node->SetBold(false);
    }
}

void ComenTecCatalogue::BuildCategoryTree()
{
    FlagScope updating(CategoryTreeUpdating);
    m_categories->BeginUpdate();
    m_categories->Clear();
    // Each category keeps its own parent: an id met again (a damaged file)
    // takes a number of its own, so that the file written from the tree
    // names every parent once, and a parent is the first category made with
    // the id a row names.
    QHash<qint64, RichTreeNode *> made;
    qint64 next = NextTableId(HG_Categorias);
    for (int r = 0; r < HG_Categorias.RowCount(); ++r) {
        const QStringList row = HG_Categorias.Row(r); // a copy: the row may be changed below
        if (row.at(CatRef).isEmpty())
            continue;
        // A row passed over stays in the table but gets no node, and so is missing from
        // CategoryLines.
        RichTreeNode *node = AddRowNode(m_categories, made, row, CatLevel, CatParent, CatText);
        if (!node)
            continue;
        qint64 id = CellNumber(row.at(CatRef));
        // The new number is also written to the table, so that CategoryRow finds the row belonging
        // to this node. The first node keeps the id and remains the parent for rows that name it.
        if (made.contains(id)) {
            id = next++;
            HG_Categorias.SetCell(CatRef, r, QString::number(id));
        }
        made.insert(id, node);
        node->SetData(id);
        node->SetFontColor(FontColorOf(row.at(CatColorFont)));
        StyleCategoryNode(node);
    }
    // Sets the current category directly instead of through CategorySelected, because the comment
    // table is not yet read at this point of loading.
    if (RichTreeNode *first = m_categories->GetFirstNode()) {
        m_categories->SetSelected(first);
        CurrentCategoryId = first->Data();
        HG_Categorias.SetCurrentRow(CategoryRow(CurrentCategoryId));
    }
    m_categories->EndUpdate();
}

void ComenTecCatalogue::BuildCommentTree(qint64 categoryId)
{
    // Leaves the comment tree as it is; callers that need it empty clear it themselves.
    if (categoryId <= 0)
        return;
    FlagScope updating(CommentTreeUpdating);
    m_comments->BeginUpdate();
    m_comments->Clear();
    QHash<qint64, RichTreeNode *> made;
    for (int r = 0; r < HG_ComenTec.RowCount(); ++r) {
        // A reference is enough here, unlike in the other row loops, as this one does not change
        // the table.
        const QStringList &row = HG_ComenTec.Row(r);
        // An entry without a level or a text is no entry: the file keeps none.
        if (row.at(ComRef).isEmpty() || row.at(ComLevel).isEmpty() || row.at(ComText).isEmpty()
            || CellNumber(row.at(ComCategory), -1) != categoryId)
            continue;
        RichTreeNode *node = AddRowNode(m_comments, made, row, ComLevel, ComParent, ComText);
        if (!node)
            continue;
        // Of several rows with one id the first stays the parent, the same choice as in
        // MakeCommentIdsUnique.
        if (const qint64 id = CellNumber(row.at(ComRef)); !made.contains(id))
            made.insert(id, node);
        const bool comment = node->Level() == 0;
        const int fallback = comment ? kCommentImage : kRatingImage;
        node->SetData(CellNumber(row.at(ComRef)));
        node->SetFontColor(FontColorOf(row.at(ComColorFont)));
        node->SetBold(row.at(ComStyleFont) == kBold);
        node->SetImageIndex(IconOf(row.at(ComImageIndex), fallback));
        node->SetSelectedIndex(IconOf(row.at(ComSelectedIndex), fallback));
        // The used marks belong to insert mode; outside it the nodes get -1.
        node->SetStateIndex(InsertMode ? kStateNotUsed : -1);
    }
    m_comments->SetSelected(nullptr);
    m_comments->EndUpdate();
    // CommentTreeUpdating is still up when receivers run, since the scope lasts to the end of the
    // method; the tree's own update has ended by then.
    emit CommentTreeBuilt();
}

void ComenTecCatalogue::MarkUsedComments(const QString &text)
{
    if (!InsertMode || m_comments->Count() == 0)
        return;
    const QVector<RichTreeNode *> nodes = m_comments->Nodes();
    m_comments->BeginUpdate();
    // All marks are reset first, so the result depends on the given text alone and not on earlier
    // calls.
    for (RichTreeNode *node : nodes)
        node->SetStateIndex(kStateNotUsed);
    // CR LF stands first in the pattern, so that it counts as one break. An entry has to lie
    // within one line to be found.
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\r\n\u2028\u2029]"));
    for (const QString &line : text.split(breaks)) {
        // A later mark replaces an earlier one. A comment matched after its rating ends as
        // kStateUsed; one whose rating is matched afterwards ends as kStateRatingUsed.
        for (auto it = nodes.crbegin(); it != nodes.crend(); ++it) {
            // An entry without text would be found in every line.
            if (!(*it)->Text().isEmpty() && line.contains((*it)->Text()))
                MarkUsed(*it);
        }
    }
    m_comments->EndUpdate();
}

void ComenTecCatalogue::MarkUsed(RichTreeNode *node)
{
    if (!node)
        return;
    node->SetStateIndex(kStateUsed);
    if (node->Level() > 0 && node->Parent())
        node->Parent()->SetStateIndex(kStateRatingUsed);
}

QString ComenTecCatalogue::AppendedPiece(const QString &entryText)
{
    // "Good" and "Good." both become "Good. ", so pieces can be appended one after another.
    return entryText + (entryText.endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(". "));
}

void ComenTecCatalogue::StoreCommentsOfCategory(qint64 categoryId)
{
    // Without changes the table already holds these entries, and its rows keep their places.
    if (!m_commentsModified)
        return;
    FlagScope updating(CommentTreeUpdating);
    // Runs from the last row to the first, so that a deletion does not shift rows still to be
    // looked at.
    for (int r = HG_ComenTec.RowCount() - 1; r >= 0; --r)
        if (CellNumber(HG_ComenTec.Cell(ComCategory, r), -1) == categoryId)
            HG_ComenTec.DeleteRow(r);
    // The rows deleted are those of categoryId, but the rows written carry CurrentCategoryId. The
    // two have to be the same, as they are in the calls here, which is why storing comes before
    // any change of the current category.
    const QString category = QString::number(CurrentCategoryId);
    for (const RichTreeNode *node : m_comments->Nodes()) {
        if (node->Text().isEmpty())
            continue;
        const RichTreeNode *parent = node->Parent();
        // The rows are written anew at the end of the table. The state cell is kStateNotUsed
        // whatever the node shows, so used marks are not stored.
        AppendRecord(HG_ComenTec, {QString::number(node->Data()), QString::number(node->Level()),
                                   parent ? QString::number(parent->Data()) : QString(), node->Text(),
                                   ColorTextOf(node), node->Bold() ? kBold : QString(), category,
                                   QString::number(node->ImageIndex()), QString::number(node->SelectedIndex()),
                                   QString::number(kStateNotUsed)});
    }
    SetCommentsModified(false);
}

qint64 ComenTecCatalogue::NextCategoryId() const
{
    // Counted from the tree: ids 3 and 7 give 8, and an empty tree gives 1. The number of a
    // deleted last category can therefore come up again.
    qint64 top = 0;
    for (const RichTreeNode *node : m_categories->Nodes())
        top = std::max(top, node->Data());
    return top + 1;
}

qint64 ComenTecCatalogue::NextCommentId() const
{
    // Taken from the table of all categories, as a comment id has to be unique beyond its own
    // category. AddEntry appends its row at once, so entries not yet stored are counted too.
    return NextTableId(HG_ComenTec);
}

void ComenTecCatalogue::ShowEmptyCommentTree()
{
    FlagScope updating(CommentTreeUpdating);
    m_comments->Clear();
}

// The new node of a new category or subcategory: selected, current, with an
// empty comment tree.
RichTreeNode *ComenTecCatalogue::AddCategoryNode(RichTreeNode *parent, const QString &name, qint64 id)
{
    RichTreeNode *node = m_categories->AddChild(parent, name);
    node->SetData(id);
    node->SetFontColor(Qt::black);
    StyleCategoryNode(node);
    SelectQuietly(m_categories, node);
    // The callers have stored the old category's entries by now. Stored after this line, they
    // would be written under the new id.
    CurrentCategoryId = id;
    // A new category has no entries, so the tree is emptied rather than built from the table.
    ShowEmptyCommentTree();
    SetPanelModified(true);
    return node;
}

RichTreeNode *ComenTecCatalogue::AddCategory()
{
    // Comes first, while the comment tree and CurrentCategoryId still belong to the old category.
    StoreCommentsOfCategory(CurrentCategoryId);
    const qint64 id = NextCategoryId();
    AppendRecord(HG_Categorias, {QString::number(id), "0", QString(), NewCategoryName(), kBlack, kBold,
                                 QString::number(kCategoryImage), QString::number(kCategorySelected), QString()});
    return AddCategoryNode(nullptr, NewCategoryName(), id);
}

RichTreeNode *ComenTecCatalogue::AddSubcategory(RichTreeNode *parent)
{
    if (!parent)
        return nullptr;
    StoreCommentsOfCategory(CurrentCategoryId);
    const qint64 id = NextCategoryId();
    const int level = parent->Level() + 1;
    // A child of a top-level category has level 1 and the plain images; from level 2 on the deep
    // ones are used, the same split as in StyleCategoryNode.
    const bool deep = level > 1;
    AppendRecord(HG_Categorias, {QString::number(id), QString::number(level), QString::number(parent->Data()),
                                 NewSubcategoryName(), kBlack, QString(),
                                 QString::number(deep ? kDeepSubcategoryImage : kSubcategoryImage),
                                 QString::number(deep ? kDeepSubcategorySelected : kSubcategorySelected), QString()});
    return AddCategoryNode(parent, NewSubcategoryName(), id);
}

void ComenTecCatalogue::RenameCategory(RichTreeNode *node, QString &text)
{
    if (!node)
        return;
    // The text is passed back through the reference in its stored form. The node itself is not
    // changed here.
    text = CatalogueText(text);
    if (node->Level() == 0)
        text = UpperCaseAsStored(text);
    const int row = CategoryRow(node->Data());
    if (row >= 0)
        HG_Categorias.SetCell(CatText, row, text);
    // The node still has its old text at this point, so this tells a real change from an edit that
    // ended with the same text.
    if (text != node->Text())
        SetPanelModified(true);
}

void ComenTecCatalogue::SetCategoryColor(RichTreeNode *node, const QColor &color)
{
    if (!node || !color.isValid())
        return;
    node->SetFontColor(color);
    const int row = CategoryRow(node->Data());
    if (row >= 0)
        HG_Categorias.SetCell(CatColorFont, row, QColorToText(color));
    SetPanelModified(true);
}

bool ComenTecCatalogue::MoveCategory(RichTreeNode *node, RichTreeNode *target, DropPlace place)
{
    // A node cannot move onto itself or below one of its own descendants, which would cut the
    // branch off from the tree.
    if (!node || node == target || (target && target->IsDescendantOf(node)))
        return false;
    {
        FlagScope updating(CategoryTreeUpdating);
        switch (place) {
        case DropPlace::OnNode:
            m_categories->MoveTo(node, target, RichTreeModel::Attach::AddChild);
            break;
        case DropPlace::OnIndent:
            m_categories->MoveTo(node, target, RichTreeModel::Attach::Insert);
            break;
        case DropPlace::Nowhere:
            m_categories->MoveTo(node, nullptr, RichTreeModel::Attach::AddChild);
            break;
        }
        // Every node takes the looks of its new level; the table keeps up.
        for (RichTreeNode *n : m_categories->Nodes()) {
            // Runs over all nodes because a moved node takes its children to new levels as well.
            // It has to come before the text cell is written, as a node now at level 0 gets
            // capitals.
            StyleCategoryNode(n);
            const int row = CategoryRow(n->Data());
            if (row < 0)
                continue;
            HG_Categorias.SetCell(CatLevel, row, QString::number(n->Level()));
            HG_Categorias.SetCell(CatParent, row, n->Parent() ? QString::number(n->Parent()->Data()) : QString());
            HG_Categorias.SetCell(CatText, row, n->Text());
        }
    }
    // Outside the block above, so ModifiedChanged goes out after the updating flag has been put
    // back.
    SetPanelModified(true);
    return true;
}

bool ComenTecCatalogue::DeleteCategory(RichTreeNode *node)
{
    // A category with subcategories is refused, so no node loses its parent.
    if (!node || node->HasChildren())
        return false;
    const qint64 id = node->Data();
    const int row = CategoryRow(id);
    if (row >= 0)
        HG_Categorias.DeleteRow(row);
    // The entries have to go with their category: NextCategoryId may give the same number out
    // again, and a new category would then show them.
    for (int r = HG_ComenTec.RowCount() - 1; r >= 0; --r)
        if (CellNumber(HG_ComenTec.Cell(ComCategory, r), -1) == id)
            HG_ComenTec.DeleteRow(r);
    // The entries shown belong to the category gone: never stored again.
    const bool wasCurrent = id == CurrentCategoryId;
    if (wasCurrent) {
        ShowEmptyCommentTree();
        // Lowered before CategorySelected runs below, whose first step would otherwise store the
        // emptied comment tree.
        SetCommentsModified(false);
        CurrentCategoryId = 0;
    }
    // The node to select next is looked for while the deleted one is still in the tree: the next
    // sibling, then the previous one, then the parent.
    RichTreeNode *next = node->GetNextSibling();
    if (!next)
        next = node->GetPrevSibling();
    if (!next)
        next = node->Parent();
    {
        FlagScope updating(CategoryTreeUpdating);
        m_categories->Delete(node);
    }
    SetPanelModified(true);
    if (!next)
        next = m_categories->GetFirstNode();
    // When another category is current and the tree still has a selection, both stay as they are.
    if (next && (wasCurrent || !m_categories->Selected()))
        CategorySelected(next);
    else if (!next)
        ShowEmptyCommentTree();
    return true;
}

void ComenTecCatalogue::CategorySelected(RichTreeNode *node)
{
    if (!node)
        return;
    // The order matters: the shown entries are stored under the old id, then the id changes, then
    // the tree is built from the table that now holds them.
    StoreCommentsOfCategory(CurrentCategoryId);
    if (!node->IsSelected())
        SelectQuietly(m_categories, node);
    CurrentCategoryId = node->Data();
    BuildCommentTree(CurrentCategoryId);
    HG_Categorias.SetCurrentRow(CategoryRow(CurrentCategoryId));
}

RichTreeNode *ComenTecCatalogue::AddEntry(RichTreeNode *comment)
{
    // Without a comment the entry is a comment at level 0, otherwise a rating at level 1 below it.
    const bool rating = comment != nullptr;
    const QString text = rating ? NewRatingName() : NewCommentName();
    const int image = rating ? kRatingImage : kCommentImage;
    const qint64 id = NextCommentId();
    // The row is added at once, though storing would write it later, so that renaming and
    // colouring the new entry find it by its id.
    AppendRecord(HG_ComenTec, {QString::number(id), rating ? "1" : "0",
                               rating ? QString::number(comment->Data()) : QString(), text, kBlack, QString(),
                               QString::number(CurrentCategoryId), QString::number(image), QString::number(image),
                               QString::number(kStateNotUsed)});
    RichTreeNode *node = m_comments->AddChild(comment, text);
    node->SetData(id);
    node->SetFontColor(Qt::black);
    node->SetImageIndex(image);
    node->SetSelectedIndex(image);
    node->SetStateIndex(InsertMode ? kStateNotUsed : -1);
    SelectQuietly(m_comments, node);
    SetBothModified();
    return node;
}

RichTreeNode *ComenTecCatalogue::AddComment()
{
    return CurrentCategoryId > 0 ? AddEntry(nullptr) : nullptr;
}

RichTreeNode *ComenTecCatalogue::AddRating(RichTreeNode *selected)
{
    if (!selected || CurrentCategoryId <= 0)
        return nullptr;
    RichTreeNode *comment = selected;
    // Climbs to the comment at the top, so with a rating selected the new one becomes its sibling
    // instead of its child.
    while (comment->Parent())
        comment = comment->Parent();
    return AddEntry(comment);
}

void ComenTecCatalogue::RenameComment(RichTreeNode *node, QString &text)
{
    if (!node)
        return;
    // As in RenameCategory, the text goes back through the reference. The caller has to put it
    // into the node: storing takes texts from the tree, and an old text there would replace the
    // cell set below.
    text = CatalogueText(text);
    const int row = CommentRow(node->Data());
    if (row >= 0)
        HG_ComenTec.SetCell(ComText, row, text);
    if (text != node->Text())
        SetBothModified();
}

void ComenTecCatalogue::SetCommentColor(RichTreeNode *node, const QColor &color)
{
    // An invalid colour leaves node, table and flags untouched.
    if (!node || !color.isValid())
        return;
    node->SetFontColor(color);
    const int row = CommentRow(node->Data());
    if (row >= 0)
        HG_ComenTec.SetCell(ComColorFont, row, QColorToText(color));
    SetBothModified();
}

void ComenTecCatalogue::ToggleCommentBold(RichTreeNode *node)
{
    if (!node)
        return;
    const bool bold = !node->Bold();
    node->SetBold(bold);
    const int row = CommentRow(node->Data());
    if (row >= 0)
        HG_ComenTec.SetCell(ComStyleFont, row, bold ? kBold : QString());
    // Raises the comment flag although the cell is already set; the next store then writes this
    // category's rows again from the tree.
    SetBothModified();
}

void ComenTecCatalogue::SetCommentIcon(RichTreeNode *node, int imageIndex)
{
    // Both ends of the icon range are allowed; a number outside it changes nothing.
    if (!node || imageIndex < kFirstIcon || imageIndex > kLastIcon)
        return;
    node->SetImageIndex(imageIndex);
    // One icon serves both states, so the entry looks the same when selected.
    node->SetSelectedIndex(imageIndex);
    const int row = CommentRow(node->Data());
    if (row >= 0) {
        HG_ComenTec.SetCell(ComImageIndex, row, QString::number(imageIndex));
        HG_ComenTec.SetCell(ComSelectedIndex, row, QString::number(imageIndex));
    }
    SetBothModified();
}

void ComenTecCatalogue::DeleteComment(RichTreeNode *node)
{
    if (!node)
        return;
    // A comment's ratings leave the table with it.
    QVector<qint64> ids{node->Data()};
    // The ids are collected before the node is deleted, as its children cannot be asked for them
    // afterwards.
    for (int i = 0; i < node->Count(); ++i)
        ids.append(node->Item(i)->Data());
    for (const qint64 id : ids) {
        // Looked up anew for each id, because every deleted row shifts the ones after it.
        const int row = CommentRow(id);
        if (row >= 0)
            HG_ComenTec.DeleteRow(row);
    }
    {
        FlagScope updating(CommentTreeUpdating);
        m_comments->Delete(node);
    }
    SetBothModified();
}

void ComenTecCatalogue::CommentSelected(RichTreeNode *node)
{
    // Only the table's current row follows the selection; no flag is raised.
    if (node)
        HG_ComenTec.SetCurrentRow(CommentRow(node->Data()));
}
