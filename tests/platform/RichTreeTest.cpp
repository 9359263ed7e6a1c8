// The rich tree: its window-free node model (structure, tree order, absolute
// index, moves, deletes, selection, update brackets) and the view that shows
// it (selection colours, images, hit tests, in-place editing, collapse veto).
#include "platform/ImageList.h"
#include "platform/RichTree.h"
#include "platform/TrcTreeView.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {
// Captions of the whole tree in tree order, each prefixed by its level in dots.
QStringList Outline(const RichTreeModel &m)
{
    QStringList out;
    // Nodes() already runs in tree order, so one pass is enough. A node at level 2 such as a11
    // becomes "..a11", which lets one string list check order and depth together.
    for (const RichTreeNode *n : m.Nodes())
        out << QString(n->Level(), QLatin1Char('.')) + n->Text();
    return out;
}

// a(a1(a11) a2) b(b1)
struct SmallTree {
    // The tester is attached while the tree is still empty, so it also watches the insertions
    // below. In Fatal mode a breach of Qt's model rules aborts the run instead of failing one
    // expectation.
    SmallTree() : tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
        // The nodes are made in the order a, b, a1, a2, a11, b1, which differs from the tree order
        // a, a1, a11, a2, b, b1. A model that numbered nodes by creation would not pass the index
        // checks.
        a = m.AddChild(nullptr, "a");
        b = m.AddChild(nullptr, "b");
        a1 = m.AddChild(a, "a1");
        a2 = m.AddChild(a, "a2");
        a11 = m.AddChild(a1, "a11");
        b1 = m.AddChild(b, "b1");
    }
    RichTreeModel m;
    // Must stay declared after m: members are built in this order and destroyed in reverse, so the
    // tester never outlives the model it watches.
    QAbstractItemModelTester tester;
    // Plain pointers, which the tests go on comparing after moves: MoveTo has to relocate the same
    // node objects, not replace them with copies.
    RichTreeNode *a, *b, *a1, *a2, *a11, *b1;
};
} // namespace

TEST(RichTreeModel, TreeOrderLevelsAndAbsoluteIndexes)
{
    SmallTree t;
    EXPECT_EQ(Outline(t.m), QStringList({"a", ".a1", "..a11", ".a2", "b", ".b1"}));
    EXPECT_EQ(t.m.Count(), 6);
    // The size counts the node itself: a, a1, a11 and a2 make 4.
    EXPECT_EQ(t.a->SubtreeSize(), 4);
    const QVector<RichTreeNode *> nodes = t.m.Nodes();
    for (int i = 0; i < nodes.size(); ++i) {
        // AbsoluteIndex and NodeAt must be inverses of each other, whichever of them a caller
        // starts from.
        EXPECT_EQ(nodes[i]->AbsoluteIndex(), i);
        EXPECT_EQ(t.m.NodeAt(i), nodes[i]);
    }
    // The index just past the end (6, the count) and a negative one both give null instead of
    // reading out of range.
    EXPECT_EQ(t.m.NodeAt(6), nullptr);
    EXPECT_EQ(t.m.NodeAt(-1), nullptr);
    EXPECT_EQ(t.a11->Level(), 2);
    EXPECT_EQ(t.a2->GetPrevSibling(), t.a1);
    // GetNext walks in tree order, not among siblings: a11 has no child and no sibling, so the
    // walk climbs to a1 and goes on to its sibling a2. From the last node, b1, it gives null.
    EXPECT_EQ(t.a11->GetNext(), t.a2);
    EXPECT_EQ(t.b1->GetNext(), nullptr);

    // First children and insertions keep sibling positions right.
    RichTreeNode *a0 = t.m.AddChildFirst(t.a, "a0");
    // Insert puts the new node before the given one, at the same level. With a null target there
    // is nothing to stand before, so z below becomes the last root.
    RichTreeNode *ab = t.m.Insert(t.b, "ab");
    RichTreeNode *z = t.m.Insert(nullptr, "z");
    EXPECT_EQ(Outline(t.m), QStringList({"a", ".a0", ".a1", "..a11", ".a2", "ab", "b", ".b1", "z"}));
    EXPECT_EQ(a0->Index(), 0);
    // Index counts among siblings: a2 was 1 and a0 now stands before a1, so it is 2.
    EXPECT_EQ(t.a2->Index(), 2);
    EXPECT_EQ(ab->Index(), 1);
    EXPECT_EQ(z->AbsoluteIndex(), 8);
    // b1 stood at 5; a0 and ab were put ahead of it, so it is now 7.
    EXPECT_EQ(t.b1->AbsoluteIndex(), 7);
}

TEST(RichTreeModel, MovesByEveryAttachMode)
{
    using A = RichTreeModel::Attach;
    struct Case {
        const char *what;
        // Add, AddFirst and Insert make the moved node a sibling of the target; AddChild and
        // AddChildFirst make it a child. As b1 is b's only child and has none of its own, AddFirst
        // and Insert give the same outline here, and so do the two child modes.
        A mode;
        QStringList outline;
    };
    // Each case moves a1 (with a11) relative to b1.
    const Case cases[] = {
        {"last sibling", A::Add, {"a", ".a2", "b", ".b1", ".a1", "..a11"}},
        {"first sibling", A::AddFirst, {"a", ".a2", "b", ".a1", "..a11", ".b1"}},
        {"last child", A::AddChild, {"a", ".a2", "b", ".b1", "..a1", "...a11"}},
        {"first child", A::AddChildFirst, {"a", ".a2", "b", ".b1", "..a1", "...a11"}},
        {"before", A::Insert, {"a", ".a2", "b", ".a1", "..a11", ".b1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh tree for each case, because the move changes the shape that the expected
        // outlines start from.
        SmallTree t;
        t.m.SetSelected(t.a11);
        // Made after SetSelected, so that the signal of that call is not counted. A move that
        // dropped the selection and put it back would show up here as a change.
        QSignalSpy changed(&t.m, &RichTreeModel::SelectionChanged);
        t.m.MoveTo(t.a1, t.b1, c.mode);
        EXPECT_EQ(Outline(t.m), c.outline);
        EXPECT_EQ(t.m.Selected(), t.a11);
        EXPECT_EQ(changed.count(), 0);
        // A move shifts the positions of nodes outside the branch as well, so the whole tree is
        // checked for stale indexes.
        for (RichTreeNode *n : t.m.Nodes())
            EXPECT_EQ(t.m.NodeAt(n->AbsoluteIndex()), n);
    }
    // A node put under its own descendant would form a loop cut off from the roots, so such a
    // move, and one relative to the node itself, must leave the tree as it was.
    SmallTree t;
    t.m.MoveTo(t.a, t.a11, A::AddChild);   // into its own branch: nothing
    t.m.MoveTo(t.a, t.a, A::Insert);
    EXPECT_EQ(Outline(t.m), QStringList({"a", ".a1", "..a11", ".a2", "b", ".b1"}));
}

TEST(RichTreeModel, DeleteTakesTheBranchAndItsSelection)
{
    SmallTree t;
    QStringList reported;
    // The handler reads the caption, so a node has to be intact while its deletion is being told.
    QObject::connect(&t.m, &RichTreeModel::NodeDeleting, [&](RichTreeNode *n) { reported << n->Text(); });
    // Made before the first SetSelected, so two signals are due in all: one for choosing b1 and
    // one when deleting b takes b1 with it. Deleting a1 adds none, as b1 lies outside that branch.
    QSignalSpy changed(&t.m, &RichTreeModel::SelectionChanged);

    t.m.SetSelected(t.b1);
    t.m.Delete(t.a1);
    // The branch is reported parent first, in tree order.
    EXPECT_EQ(reported, QStringList({"a1", "a11"}));
    EXPECT_EQ(Outline(t.m), QStringList({"a", ".a2", "b", ".b1"}));
    EXPECT_EQ(t.m.Selected(), t.b1);
    EXPECT_EQ(t.m.Count(), 4);
    EXPECT_EQ(t.a->SubtreeSize(), 2);

    t.m.Delete(t.b);
    EXPECT_EQ(t.m.Selected(), nullptr);
    // An ASSERT, because the next line takes the last entry, which an empty spy does not have.
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.last().at(0).value<RichTreeNode *>(), nullptr);

    t.m.Clear();
    EXPECT_EQ(t.m.Count(), 0);
    // Clear reports the nodes it removes too: a and a2 were left, and a2 comes last in tree order.
    EXPECT_EQ(reported.last(), "a2");
}

TEST(RichTreeModel, FindByDataWithinLevels)
{
    RichTreeModel m;
    RichTreeNode *root0 = m.AddChild(nullptr, "match 0");
    RichTreeNode *root1 = m.AddChild(nullptr, "match 1");
    root0->SetData(0);
    root1->SetData(1);
    RichTreeNode *event1 = m.AddChild(root0, "event 1");
    event1->SetData(1);
    // Both event1 and root1 hold the value 1; the first in tree order wins.
    EXPECT_EQ(m.FindByData(1), event1);         // tree order: root0, event1, root1
    // The further arguments bound the levels searched. With 0 and 0, event1 at level 1 is passed
    // over and root1 is found.
    EXPECT_EQ(m.FindByData(1, 0, 0), root1);    // roots only
    EXPECT_EQ(m.FindByData(1, 1), event1);      // events only
    EXPECT_EQ(m.FindByData(7), nullptr);
}

TEST(RichTreeModel, CopiesKeepEveryAttribute)
{
    SmallTree t;
    t.a1->SetData(42);
    t.a1->SetImageIndex(18);
    t.a1->SetSelectedIndex(17);
    t.a1->SetStateIndex(2);
    t.a1->SetFontColor(Qt::red);
    SetTreeNodeBold(t.a1, true);
    // A null node is accepted, so callers need not check before calling.
    SetTreeNodeBold(nullptr, true);
    RichTreeModel copy;
    // The tester inside SmallTree watches only the source, so the copy needs one of its own while
    // Assign fills it.
    QAbstractItemModelTester tester(&copy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    copy.Assign(t.m);
    EXPECT_EQ(Outline(copy), Outline(t.m));
    // Tree order is a, a1 and so on, so index 1 is the copy of a1, the node that was given the
    // attributes.
    const RichTreeNode *c = copy.NodeAt(1);
    EXPECT_EQ(c->Data(), 42);
    EXPECT_EQ(c->ImageIndex(), 18);
    EXPECT_EQ(c->SelectedIndex(), 17);
    EXPECT_EQ(c->StateIndex(), 2);
    EXPECT_EQ(c->FontColor(), QColor(Qt::red));
    EXPECT_TRUE(c->Bold());
    // The copy of a was never made bold, which shows that attributes stay with their own node.
    EXPECT_FALSE(copy.NodeAt(0)->Bold());
}

// A tree kept as a copy of what was built is trusted only while its
// revision stands: every change of a node or of the tree's shape moves it,
// a selection does not.
TEST(RichTreeModel, EveryChangeOfTheNodesMovesTheRevision)
{
    // Each entry is one way to change the tree, run on a tree of its own. A new method that
    // changes nodes or shape needs an entry here, or nothing checks that it moves the revision.
    const std::vector<std::pair<const char *, std::function<void(SmallTree &)>>> changes = {
        {"AddChild", [](SmallTree &t) { t.m.AddChild(t.b, "b2"); }},
        {"AddChildFirst", [](SmallTree &t) { t.m.AddChildFirst(t.b, "b0"); }},
        {"Insert", [](SmallTree &t) { t.m.Insert(t.a2, "a1b"); }},
        {"MoveTo", [](SmallTree &t) { t.m.MoveTo(t.a2, t.b, RichTreeModel::Attach::AddChild); }},
        {"Delete", [](SmallTree &t) { t.m.Delete(t.a11); }},
        {"Clear", [](SmallTree &t) { t.m.Clear(); }},
        {"Assign", [](SmallTree &t) { t.m.Assign(RichTreeModel()); }},
        {"SetText", [](SmallTree &t) { t.a1->SetText("other"); }},
        {"SetData", [](SmallTree &t) { t.a1->SetData(7); }},
        {"SetImageIndex", [](SmallTree &t) { t.a1->SetImageIndex(3); }},
        {"SetSelectedIndex", [](SmallTree &t) { t.a1->SetSelectedIndex(3); }},
        {"SetStateIndex", [](SmallTree &t) { t.a1->SetStateIndex(6); }},
        {"SetFontColor", [](SmallTree &t) { t.a1->SetFontColor(Qt::red); }},
        {"SetBold", [](SmallTree &t) { t.a1->SetBold(true); }},
    };
    for (const auto &[name, change] : changes) {
        SmallTree t;
        // Read after the tree is built, since building it moves the revision as well.
        const quint64 before = t.m.Revision();
        change(t);
        // Only a difference is asked for, not a larger number: users of the revision compare it
        // for equality.
        EXPECT_NE(t.m.Revision(), before) << name;
    }
    SmallTree t;
    const quint64 before = t.m.Revision();
    t.m.SetSelected(t.a2);
    t.m.SetSelected(nullptr);
    EXPECT_EQ(t.m.Revision(), before);
}

TEST(RichTreeModel, ClearedInsideABracketTellsViewsOnce)
{
    SmallTree t;
    QSignalSpy resets(&t.m, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&t.m, &QAbstractItemModel::rowsInserted);
    QSignalSpy restored(&t.m, &RichTreeModel::SelectionRestored);
    t.m.BeginUpdate();
    // Clearing inside the bracket leaves a reset pending, and from then on additions are not told
    // row by row.
    t.m.Clear();
    for (int i = 0; i < 50; ++i)
        t.m.AddChild(t.m.AddChild(nullptr, QString::number(i)), "child");
    // The order is "0", child, "1", child, so index 3 is the child of the second root.
    t.m.SetSelected(t.m.NodeAt(3));
    EXPECT_TRUE(t.m.ResetPending());
    t.m.EndUpdate();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    // A model reset makes Qt's views drop their selection, so the model's choice is announced once
    // after it.
    EXPECT_EQ(restored.count(), 1);
    // rowCount() without a parent counts the roots only: 50 of the 100 nodes.
    EXPECT_EQ(t.m.rowCount(), 50);
    // Outside a cleared bracket every change is told as it happens.
    t.m.AddChild(nullptr, "late");
    EXPECT_EQ(inserts.count(), 1);
}

// ---------------------------------------------------------------- the view

namespace {
QPixmap Swatch(const QColor &c)
{
    // One solid colour, so a single pixel tells which image was painted.
    QPixmap p(16, 16);
    p.fill(c);
    return p;
}

struct ShownTree {
    ShownTree()
    {
        images.Add(Swatch(Qt::yellow));   // 0
        images.Add(Swatch(Qt::magenta));  // 1
        states.Add(Swatch(Qt::cyan));     // 0
        view.SetImages(&images);
        view.SetStateImages(&states);
        view.resize(300, 200);
        RichTreeModel *m = view.Items();
        root = m->AddChild(nullptr, "Partido");
        red = m->AddChild(root, "rojo");
        plain = m->AddChild(root, "normal");
        red->SetFontColor(Qt::red);
        plain->SetFontColor(Qt::black);
        // All rows share the same indexes: yellow normally, magenta while selected, cyan for the
        // state. A pixel therefore shows the selection and not the row.
        for (RichTreeNode *n : {root, red, plain}) {
            n->SetImageIndex(0);
            n->SetSelectedIndex(1);
            n->SetStateIndex(0);
        }
        // The children need open parents, or visualRect has no rectangle to give for them.
        view.FullExpand();
        view.show();
        // Clicks and grabs need a window that is really on screen. A constructor cannot use
        // ASSERT, which returns from the function, hence EXPECT.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    QPoint LabelPoint(RichTreeNode *n) const
    {
        const QRect r = view.visualRect(view.Items()->IndexOf(n));
        // The state image and the node image take 18 pixels each, so the caption starts about 36
        // from the row's left; 6 more lands inside it, at 42.
        return QPoint(r.left() + 2 * 18 + 6, r.center().y());
    }
    QColor PixelAt(const QPoint &p)
    {
        // Grabs anew on each call, so it shows the view as it is now. Points are in viewport
        // coordinates, as visualRect gives them.
        return view.viewport()->grab().toImage().pixelColor(p);
    }
    // Declared before the view, which is given their addresses, so that they are destroyed after
    // it.
    ImageList images, states;
    TrcTreeView view;
    RichTreeNode *root, *red, *plain;
};
} // namespace

TEST(TrcTreeView, SelectionFollowsTheModelBothWaysAndIsPaintedInTheNodeColour)
{
    ShownTree t;
    QSignalSpy selected(&t.view, &TrcTreeView::NodeSelected);
    QTest::mouseClick(t.view.viewport(), Qt::LeftButton, {}, t.LabelPoint(t.red));
    EXPECT_EQ(t.view.Selected(), t.red);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(t.view.SelectionColor(t.red), QColor(Qt::red));
    // The offset leads to 38 pixels from the row's left, just past both image columns, so the bar
    // is read and not an image.
    EXPECT_EQ(t.PixelAt(t.LabelPoint(t.red) + QPoint(-4, -6)), QColor(Qt::red));
    // The selected image is shown while selected; the state image always.
    const QRect row = t.view.visualRect(t.view.Items()->IndexOf(t.red));
    // 18 + 8 is about the middle of the second column, the node's image; 8 alone, on the next
    // line, is in the state column.
    EXPECT_EQ(t.PixelAt(QPoint(row.left() + 18 + 8, row.center().y())), QColor(Qt::magenta));
    EXPECT_EQ(t.PixelAt(QPoint(row.left() + 8, row.center().y())), QColor(Qt::cyan));
    // The indent left of a selected child stays plain.
    ASSERT_GT(row.left(), 4);
    EXPECT_EQ(t.PixelAt(QPoint(2, row.center().y())), t.view.palette().color(QPalette::Base));

    // Unfocused the bar keeps the node's colour; black text uses the highlight.
    t.view.clearFocus();
    EXPECT_EQ(t.PixelAt(t.LabelPoint(t.red) + QPoint(-4, -6)), QColor(Qt::red));
    t.view.SetSelected(t.plain);
    EXPECT_EQ(t.view.currentIndex(), t.view.Items()->IndexOf(t.plain));
    EXPECT_EQ(t.view.SelectionColor(t.plain), t.view.palette().color(QPalette::Active, QPalette::Highlight));
    // The rectangle is still that of the red row, which has lost the selection, so its normal
    // image is back.
    EXPECT_EQ(t.PixelAt(QPoint(row.left() + 18 + 8, row.center().y())), QColor(Qt::yellow));

    // Deleting the selected node leaves nothing selected.
    t.view.Items()->Delete(t.plain);
    EXPECT_EQ(t.view.Selected(), nullptr);
    // Qt's own selection has to be emptied along with the model's, or a neighbouring row could
    // stay highlighted.
    EXPECT_FALSE(t.view.selectionModel()->hasSelection());
}

TEST(TrcTreeView, MultiSelectListKeepsEveryPickAndShowsIt)
{
    ShownTree t;
    t.view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    QTest::mouseClick(t.view.viewport(), Qt::LeftButton, {}, t.LabelPoint(t.red));
    QTest::mouseClick(t.view.viewport(), Qt::LeftButton, Qt::ControlModifier, t.LabelPoint(t.plain));
    // The last pick is the current node; the first stays picked and painted.
    EXPECT_EQ(t.view.Selected(), t.plain);
    // The model holds one selected node, so the other picks live in the view's selection model and
    // are checked there.
    EXPECT_TRUE(t.view.selectionModel()->isSelected(t.view.Items()->IndexOf(t.red)));
    EXPECT_TRUE(t.view.selectionModel()->isSelected(t.view.Items()->IndexOf(t.plain)));
    EXPECT_EQ(t.PixelAt(t.LabelPoint(t.red) + QPoint(-4, -6)), QColor(Qt::red));
    // The model choosing a node still makes it the only one.
    t.view.SetSelected(t.root);
    EXPECT_EQ(t.view.selectionModel()->selectedIndexes().size(), 1);
    // Items can be dragged where the view allows it.
    EXPECT_TRUE(t.view.Items()->flags(t.view.Items()->IndexOf(t.red)) & Qt::ItemIsDragEnabled);
}

TEST(TrcTreeView, HitTestsNameThePartsOfARow)
{
    ShownTree t;
    const QRect row = t.view.visualRect(t.view.Items()->IndexOf(t.root));
    const int y = row.center().y();
    struct Case {
        QPoint at;
        TrcTreeView::HitTests expected;
    };
    // Offsets follow the row's layout: state image up to 18, node image up to 36, then the
    // caption, with the expand button left of the row. In a view 300 by 200, x = 290 is past the
    // caption and y = 190 is below the three rows.
    const Case cases[] = {
        {QPoint(row.left() + 4, y), TrcTreeView::htOnStateIcon},
        {QPoint(row.left() + 18 + 4, y), TrcTreeView::htOnIcon},
        {QPoint(row.left() + 2 * 18 + 6, y), TrcTreeView::htOnLabel},
        {QPoint(row.left() - 4, y), TrcTreeView::htOnButton},
        {QPoint(290, y), TrcTreeView::htOnRight},
        {QPoint(20, 190), TrcTreeView::htBelow},
    };
    for (const Case &c : cases)
        EXPECT_EQ(t.view.GetHitTestInfoAt(c.at), c.expected) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(t.view.GetNodeAt(QPoint(row.left() + 40, y)), t.root);
    EXPECT_EQ(t.view.GetNodeAt(QPoint(20, 190)), nullptr);
}

TEST(TrcTreeView, EditingInPlaceCanBeRefusedOrChanged)
{
    ShownTree t;
    EXPECT_FALSE(t.view.EditText(t.red));   // read-only by default
    t.view.SetReadOnly(false);
    // Returning false refuses the edit, so the root stays closed to editing although the view is
    // no longer read-only.
    t.view.OnEditing = [&](RichTreeNode *n) { return n != t.root; };
    EXPECT_FALSE(t.view.EditText(t.root));
    // The text comes by reference, and what the handler leaves in it is stored: "  corner  " is
    // trimmed and becomes "CORNER".
    t.view.OnEdited = [](RichTreeNode *, QString &text) { text = text.trimmed().toUpper(); };
    ASSERT_TRUE(t.view.EditText(t.red));
    // Qt's item views make their editors children of the viewport, which is why it is searched
    // there.
    auto *editor = t.view.viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText("  corner  ");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();   // the editor commits on a queued call
    EXPECT_EQ(t.red->Text(), "CORNER");
    EXPECT_FALSE(t.view.IsEditing());
}

TEST(TrcTreeView, CollapseVetoKeepsNodesOpen)
{
    ShownTree t;
    // A second root that the veto does not cover. It gets a child so that it can be open in the
    // first place.
    RichTreeNode *other = t.view.Items()->AddChild(nullptr, "otro");
    t.view.Items()->AddChild(other, "hijo");
    t.view.FullExpand();
    t.view.OnCollapsing = [&](RichTreeNode *n) { return n != t.root; };
    t.view.Collapse(t.root);
    EXPECT_TRUE(t.view.IsExpanded(t.root));
    // FullCollapse asks for each node separately: the refused root stays open while the other one
    // closes.
    t.view.FullCollapse();
    EXPECT_TRUE(t.view.IsExpanded(t.root));
    EXPECT_FALSE(t.view.IsExpanded(other));
    // With no handler set nothing is refused, so the same call now closes the root too.
    t.view.OnCollapsing = nullptr;
    t.view.FullCollapse();
    EXPECT_FALSE(t.view.IsExpanded(t.root));
}

// A moved branch keeps which of its nodes are open, whether it moves among
// its siblings (up or down) or to another parent.
TEST(TrcTreeView, AMovedBranchStaysAsOpenAsItWas)
{
    using A = RichTreeModel::Attach;
    TrcTreeView view;
    RichTreeModel *m = view.Items();
    // Watches the view's own model, so the move signals are checked for consistency while a view
    // is listening.
    QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    RichTreeNode *a = m->AddChild(nullptr, "a");
    RichTreeNode *a1 = m->AddChild(a, "a1");
    m->AddChild(a1, "a11");
    RichTreeNode *b = m->AddChild(nullptr, "b");
    m->AddChild(b, "b1");
    RichTreeNode *c = m->AddChild(nullptr, "c");
    // Only a and a1 are opened; b stays closed, so the checks can tell a kept state from one where
    // everything is open.
    view.Expand(a);
    view.Expand(a1);
    m->SetSelected(a1);
    // The moves run one after another on the same tree, so each outline builds on the one before
    // and the order of the entries matters. "up", for example, takes a back from where "down" left
    // it.
    const struct {
        const char *what;
        RichTreeNode *node, *target;
        A mode;
        QStringList outline;
    } moves[] = {
        {"down", a, c, A::Insert, {"b", ".b1", "a", ".a1", "..a11", "c"}},
        {"up", a, b, A::Insert, {"a", ".a1", "..a11", "b", ".b1", "c"}},
        {"last", a, c, A::Add, {"b", ".b1", "c", "a", ".a1", "..a11"}},
        {"into another", a1, b, A::AddChild, {"b", ".b1", ".a1", "..a11", "c", "a"}},
    };
    for (const auto &move : moves) {
        SCOPED_TRACE(move.what);
        m->MoveTo(move.node, move.target, move.mode);
        EXPECT_EQ(Outline(*m), move.outline);
        // The last move takes away a's only child, and a node without children need not count as
        // expanded.
        EXPECT_TRUE(view.IsExpanded(a) || !a->HasChildren());
        // After the last move a1 lies under the closed b: its open state is kept even while it is
        // out of sight.
        EXPECT_TRUE(view.IsExpanded(a1));
        // Receiving a branch must not open the new parent.
        EXPECT_FALSE(view.IsExpanded(b));
        EXPECT_EQ(m->Selected(), a1);
        // The view's current row has to follow the node to its new place, not stay at the old
        // position.
        EXPECT_EQ(view.currentIndex(), m->IndexOf(a1));
    }
}
