#pragma once
#include "platform/RichTree.h"
#include "platform/TextTable.h"

#include <QColor>
#include <QDate>
#include <QObject>
#include <QStringList>

// The open technical-comments panel, window-free: the category table
// HG_Categorias, the comment table HG_ComenTec (every comment and rating of
// the panel), the category tree and the comment tree (the current category's
// comments and ratings), and the rules that keep them together. The comments
// window shows the two trees and asks the user; everything else happens here.
//
// The category tree is the authority for categories (the file's category
// lines are written from it); the comment tree is the authority for the
// current category's entries, written back into the comment table by
// StoreCommentsOfCategory. Node data are the ids.
class ComenTecCatalogue : public QObject
{
    Q_OBJECT
public:
    // The trees belong to the caller (the window's tree views).
    ComenTecCatalogue(RichTreeModel *categories, RichTreeModel *comments, QObject *parent = nullptr);

    RichTreeModel *Categories() const { return m_categories; }
    RichTreeModel *Comments() const { return m_comments; }

    TextTable HG_Categorias;
    TextTable HG_ComenTec;

    // Id of the category whose entries the comment tree shows (0 for none).
    qint64 CurrentCategoryId = 0;
    // While set, the window's change handler of that tree does nothing.
    bool CategoryTreeUpdating = false;
    bool CommentTreeUpdating = false;
    // Insert mode shows a state image on every comment node.
    bool InsertMode = false;

    // PanelModified: the panel must be saved. CommentsModified: the comment
    // tree differs from the comment table. The window carries both in the
    // enabled state of its two hidden save buttons (see ModifiedChanged).
    bool PanelModified() const { return m_panelModified; }
    bool CommentsModified() const { return m_commentsModified; }
    void SetPanelModified(bool on);
    void SetCommentsModified(bool on);
    // Every change to an entry sets both.
    void SetBothModified();

    // Both trees and both tables emptied (one empty row each); no current category.
    void Clear();
    // The panel text of a file into the tables and the trees.
    void LoadLines(const QStringList &lines);
    // The panel text to save (stores the current category's entries first).
    QStringList PanelText(const QDate &date);
    // The file's category lines, from the category tree in tree order.
    QStringList CategoryLines() const;

    void BuildCategoryTree();
    void BuildCommentTree(qint64 categoryId);
    void StoreCommentsOfCategory(qint64 categoryId);

    // Largest node id of the category tree + 1; largest comment-table id + 1.
    qint64 NextCategoryId() const;
    qint64 NextCommentId() const;

    // ---- Category commands ----
    // A new top-level category, selected and current, with an empty comment tree.
    RichTreeNode *AddCategory();
    // A new subcategory under `parent`, selected and current.
    RichTreeNode *AddSubcategory(RichTreeNode *parent);
    // The text a label edit leaves on a category (capitals at the top level,
    // what the file cannot carry removed); updates its row and the flag.
    void RenameCategory(RichTreeNode *node, QString &text);
    void SetCategoryColor(RichTreeNode *node, const QColor &color);
    enum class DropPlace { OnNode, OnIndent, Nowhere };
    // Drag and drop within the category tree: on a node's label or icon the
    // node becomes its last child, on its indent it goes just before it,
    // elsewhere it becomes the last top-level node. False when nothing moved.
    bool MoveCategory(RichTreeNode *node, RichTreeNode *target, DropPlace place);
    // Deletes a category without children with its comments and ratings; the
    // node that takes its place becomes current. False (nothing done) while it
    // has children.
    bool DeleteCategory(RichTreeNode *node);
    // The category tree's selection changed: the current entries are stored,
    // the node's category becomes current and its entries are shown.
    void CategorySelected(RichTreeNode *node);

    // ---- Comment commands (they act on the current category) ----
    RichTreeNode *AddComment();
    // A new rating of the selected comment (of the comment of a selected rating).
    RichTreeNode *AddRating(RichTreeNode *selected);
    void RenameComment(RichTreeNode *node, QString &text);
    void SetCommentColor(RichTreeNode *node, const QColor &color);
    void ToggleCommentBold(RichTreeNode *node);
    // An icon of the palette (11 to 55) as the node's image and selected image.
    void SetCommentIcon(RichTreeNode *node, int imageIndex);
    // Deletes a comment (its ratings go with it) or a rating.
    void DeleteComment(RichTreeNode *node);
    // The comment tree's selection changed: the table's current row follows.
    void CommentSelected(RichTreeNode *node);

    // ---- Insert mode ----
    // The comment tree's state images for a text to insert: 4 an entry no
    // line of the text holds, 6 one a line holds, 5 a comment one of whose
    // ratings a line holds. Only in insert mode with a comment tree.
    void MarkUsedComments(const QString &text);
    // An entry taken into the text: 6, and 5 for its comment when it is a rating.
    static void MarkUsed(RichTreeNode *node);
    // What appending an entry adds to the text: its text and ". ", or " "
    // when it already ends with a full stop.
    static QString AppendedPiece(const QString &entryText);

    // Images, weight and capitals of a category node at its level.
    static void StyleCategoryNode(RichTreeNode *node);

signals:
    // One of the two flags changed.
    void ModifiedChanged();
    // The comment tree was filled again (its marks are to be set).
    void CommentTreeBuilt();

private:
    // Selects a node of a tree without the window's change handler running.
    void SelectQuietly(RichTreeModel *tree, RichTreeNode *node);
    void ShowEmptyCommentTree();
    // A new comment (no comment given) or rating of the comment, selected.
    RichTreeNode *AddEntry(RichTreeNode *comment);
    RichTreeNode *AddCategoryNode(RichTreeNode *parent, const QString &name, qint64 id);
    int CategoryRow(qint64 id) const;
    int CommentRow(qint64 id) const;
    int AppendRecord(TextTable &table, const QStringList &cells);
    // Gives every comment-table id met a second time a number of its own.
    void MakeCommentIdsUnique();

    RichTreeModel *m_categories;
    RichTreeModel *m_comments;
    bool m_panelModified = false;
    bool m_commentsModified = false;
};
