// The object model: identity, lists, selection, change notification, class
// conversion, hooking, and the clipboard with its ID renumbering.
#include "CanvasTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {
// Attaches itself to a graph's OnGraphChange and counts the calls, so a test can tell one
// collected notification from several. The lambda keeps the counter's own address: a copy would
// stay at its old count while the first object went on counting, so use it in place. It also takes
// over the graph's single handler.
struct ChangeCounter
{
    explicit ChangeCounter(TDiagramGraph &g)
    {
        g.OnGraphChange = [this](TDiagramGraph &) { ++changes; };
    }
    int changes = 0;
};
} // namespace

// IDs start at 1 and follow insertion order. A deleted object's ID stops resolving, and a later
// insertion must not take an ID that a living object still holds.
TEST(GraphModel, IdsAreUniqueAndGivenInOrder)
{
    TDiagramGraph g;
    TGraphNode *a = g.InsertNode({0, 0, 20, 20});
    TGraphNode *b = g.InsertNode({30, 0, 50, 20});
    TGraphNode *c = g.InsertNode({60, 0, 80, 20});
    EXPECT_EQ(a->ID(), 1u);
    EXPECT_EQ(b->ID(), 2u);
    EXPECT_EQ(c->ID(), 3u);
    EXPECT_EQ(g.FindObjectByID(2), b);
    b->Delete();
    EXPECT_EQ(g.FindObjectByID(2), nullptr);
    // Count + 1 = 3 is taken: the next free value above it.
    EXPECT_EQ(g.InsertNode({0, 40, 20, 60})->ID(), 4u);
}

TEST(GraphModel, DefaultsAndRegistry)
{
    // Fatal on purpose: the loop below indexes NodeClasses from 0 to 6, which makes no sense with
    // another count.
    ASSERT_EQ(NodeClassCount(), 7);
    const char *names[] = {"TRectangularNode", "TRoundRectangularNode", "TEllipticNode", "TTriangularNode",
                           "TRhomboidalNode", "TPentagonalNode", "THexagonalNode"};
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(NodeClasses(i)->name, names[i]);
    // Class records are compared by address, so the registry must hand out the very object
    // StaticClass refers to, not an equal copy.
    EXPECT_EQ(LinkClasses(0), &TGraphLink::StaticClass());
    EXPECT_EQ(FindGraphClass("TEllipticNode"), &TEllipticNode::StaticClass());
    EXPECT_EQ(FindGraphClass("TGraphNode"), nullptr); // abstract: not registered

    TDiagramGraph g;
    EXPECT_EQ(g.DefaultNodeClass(), &TRectangularNode::StaticClass());
    EXPECT_EQ(g.CommandMode(), 2);
    EXPECT_FALSE(g.Modified());
    // Asks for 5 by 5, below the default minimum, to show that insertion already applies the size
    // rule instead of leaving it to later resizes.
    TGraphNode *n = g.InsertNode({0, 0, 5, 5});
    EXPECT_EQ(n->Width(), 16); // MinNodeSize
    EXPECT_EQ(n->Margin(), 8);
    EXPECT_TRUE(n->ParentFont());
    EXPECT_EQ(n->Options(), AllGraphObjectOptions);
    EXPECT_TRUE(g.Modified());
    // The two setters meet an unusable value differently: after a grid size of 200 the graph still
    // reports 8, while a zoom of 1 is raised to 5.
    g.SetGridSize(200);
    EXPECT_EQ(g.GridSize(), 8);
    g.SetZoom(1);
    EXPECT_EQ(g.Zoom(), 5);
}

// Walks the object list while its callback deletes entries and starts a second walk. The outer
// walk must neither skip an entry nor lose its place.
TEST(GraphModel, EnumerationSurvivesDeletion)
{
    TDiagramGraph g;
    for (int i = 0; i < 5; ++i)
        g.InsertNode({i * 30, 0, i * 30 + 20, 20});
    // Collects IDs and not pointers, because two of the visited objects no longer exist when the
    // list is compared.
    QList<quint32> seen;
    g.ForEachObject(
        [&](TGraphObject *o, int tag) {
            EXPECT_EQ(tag, 7);
            seen << o->ID();
            // Two neighbours in a row are removed while being visited. A walk that simply stepped
            // an index would miss the entry after a deleted one, and 3 or 4 would be absent from
            // the list.
            if (o->ID() == 2 || o->ID() == 3)
                o->Delete();
            // A nested walk of the same list does not disturb the outer one.
            int count = 0;
            // There are at most five objects, so the count stays far below 100 and the inner
            // callback returns true at each visit.
            g.ForEachObject([&](TGraphObject *, int) { return ++count < 100; }, 0, false);
            return true;
        },
        7, false);
    EXPECT_EQ(seen, (QList<quint32>{1, 2, 3, 4, 5}));
    // Five objects less the two deleted in the walk: 1, 4 and 5 remain.
    EXPECT_EQ(g.Objects().Count(), 3);
    // Deleting each entry as it is visited, the first one too, visits all.
    int visited = 0;
    // The counter goes up before Delete, since the object is gone afterwards. Delete's own result
    // serves as the callback's answer.
    g.ForEachObject([&](TGraphObject *o, int) { ++visited; return o->Delete(); }, 0, false);
    EXPECT_EQ(visited, 3);
    EXPECT_TRUE(g.Objects().IsEmpty());

    TGraphObjectList list;
    // Next needs a walk begun by First. Without one it throws, but after First has returned null
    // on the empty list it just returns null, so the order of these four checks matters.
    EXPECT_THROW(list.Next(), EGraphListError);
    EXPECT_THROW(list.Items(0), EGraphListError);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Next(), nullptr);
}

// Follows one graph through reordering, selection and change counting. The later counts build on
// the earlier ones, so a step added in the middle shifts the numbers after it.
TEST(GraphModel, ZOrderSelectionAndChangeNotification)
{
    TDiagramGraph g;
    TGraphNode *a = g.InsertNode({0, 0, 20, 20});
    TGraphNode *b = g.InsertNode({30, 0, 50, 20});
    TGraphNode *c = g.InsertNode({60, 0, 80, 20});
    // A position of -1 means the top of the order, the end of the list: a, b, c becomes b, c, a.
    a->SetZOrder(-1);
    EXPECT_EQ(g.Objects().Last(), a);
    // A position past the end is brought back to the last place, giving c, a, b.
    b->SetZOrder(99);
    EXPECT_EQ(g.Objects().Last(), b);
    b->SendToBack();
    EXPECT_EQ(b->ZOrder(), 0);

    QList<TGraphObject *> selected;
    g.OnObjectSelect = [&](TDiagramGraph &, TGraphObject *o) { selected << o; };
    // Without goSelectable the request to select c is ignored, and it raises no event either: c
    // does not occur in the list checked below.
    c->SetOptions({TGraphObjectOption::goLinkable});
    c->SetSelected(true);
    EXPECT_FALSE(c->Selected());
    a->SetSelected(true);
    b->SetSelected(true);
    EXPECT_EQ(g.SelectedObjectsCount(), 2);
    // The class filter takes derived classes too: both selected nodes are rectangles, yet they
    // count as TPolygonalNode.
    EXPECT_EQ(g.SelectedObjectsCount(&TPolygonalNode::StaticClass()), 2);
    EXPECT_EQ(g.SelectedObjectsCount(&TGraphLink::StaticClass()), 0);
    g.ClearSelection();
    // The event is raised for selecting and for deselecting. ClearSelection works from the last
    // selected object to the first, hence b before a in the second half.
    EXPECT_EQ(selected, (QList<TGraphObject *>{a, b, b, a}));

    // The insertions above have set the flag, so it is cleared here to let the next checks see
    // just what follows.
    g.SetModified(false);
    ChangeCounter counter(g);
    a->SetText(a->Text()); // unchanged: nothing
    a->SetLeft(a->Left());
    EXPECT_EQ(counter.changes, 0);
    EXPECT_FALSE(g.Modified());
    // Between BeginUpdate and EndUpdate changes are collected: three edits on three objects come
    // out as one notification.
    g.BeginUpdate();
    a->SetText(QStringLiteral("x"));
    b->SetBrush({clGray, TBrushStyle::bsClear});
    c->MoveBy(5, 5);
    g.EndUpdate();
    EXPECT_EQ(counter.changes, 1);
    EXPECT_TRUE(g.Modified());
    // Outside such a bracket an edit is reported at once, taking the count from 1 to 2.
    a->SetHint(QStringLiteral("h"));
    EXPECT_EQ(counter.changes, 2);

    TDiagramGraph empty;
    ChangeCounter none(empty);
    empty.SetCommandMode(0);
    // Clearing a graph that holds no objects changes nothing and raises no event. Clearing the
    // filled one below does raise one, and leaves it unmodified.
    empty.Clear();
    EXPECT_EQ(none.changes, 0);
    EXPECT_EQ(empty.CommandMode(), 2);
    g.Clear();
    EXPECT_EQ(counter.changes, 3);
    EXPECT_FALSE(g.Modified());
}

// A link is hooked to two nodes, follows one of them, outlives its target and finally lets go of
// its source. Pointers to deleted objects are not used again.
TEST(GraphModel, HookedLinksFollowAndAreReleased)
{
    TDiagramGraph g;
    TGraphNode *a = g.InsertNode({0, 0, 100, 60});
    TGraphNode *b = g.InsertNode({300, 0, 400, 60});
    TGraphLink *l = g.InsertLink(a, b);
    ASSERT_TRUE(l);
    // Each end on its rectangle's outline, on the line between the centres.
    EXPECT_EQ(l->PointList(), (QVector<QPoint>{{100, 30}, {300, 30}}));
    b->MoveBy(0, 100);
    // The centres are now (50, 30) and (350, 130), a slope of 1/3. From the first centre, 50 to
    // the right gives y = 30 + 16.7, so 47. At the other end y = 130 - 16.7, so 113.
    EXPECT_EQ(l->PointList(), (QVector<QPoint>{{100, 47}, {300, 113}}));
    EXPECT_THROW(l->Points(2), EPointListError);

    bool allow = false;
    // The handler reads allow by reference, so changing the variable turns the veto into consent
    // without setting the handler again.
    g.OnCanRemoveObject = [&](TDiagramGraph &, TGraphObject *, bool &allowed) { allowed = allow; };
    EXPECT_FALSE(b->Delete());
    allow = true;
    // The end is saved before its node goes, since a link that loses its target must keep the
    // point where it was.
    const QPoint end = l->Points(1);
    EXPECT_TRUE(b->Delete());
    EXPECT_EQ(l->Target(), nullptr);
    EXPECT_EQ(l->Points(1), end);
    // Losing the target does not delete the link, so it remains listed with its source until it is
    // deleted itself.
    EXPECT_FALSE(a->LinkOutputs().IsEmpty());
    l->Delete();
    EXPECT_TRUE(a->LinkOutputs().IsEmpty());
    EXPECT_TRUE(a->Dependents().IsEmpty());

    // A node that is not linkable refuses a hook.
    TGraphNode *c = g.InsertNode({500, 0, 540, 40});
    c->SetOptions({TGraphObjectOption::goSelectable});
    EXPECT_EQ(g.InsertLink(a, c), nullptr);
    // A refused link leaves nothing behind: a and c are the two objects, and a has no output entry
    // for the failed attempt.
    EXPECT_EQ(g.Objects().Count(), 2);
    EXPECT_TRUE(a->LinkOutputs().IsEmpty());
}

// ConvertTo gives back a different object that takes over the old one's ID, text, place in the
// order, selection and links. After the call go on with the result, not with the old pointer.
TEST(GraphModel, ConvertToKeepsPlaceIdentityAndHooks)
{
    TDiagramGraph g;
    TGraphNode *a = g.InsertNode({0, 0, 100, 60});
    a->SetText(QStringLiteral("portero"));
    TGraphNode *b = g.InsertNode({300, 0, 400, 60});
    TGraphLink *l = g.InsertLink(a, b);
    a->SetSelected(true);
    a->SendToBack();

    TGraphObject *e = a->ConvertTo(&TEllipticNode::StaticClass());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(&e->Class(), &TEllipticNode::StaticClass());
    EXPECT_EQ(e->ID(), 1u);
    EXPECT_EQ(e->Text(), QStringLiteral("portero"));
    EXPECT_EQ(e->ZOrder(), 0);
    EXPECT_TRUE(e->Selected());
    EXPECT_EQ(g.SelectedObjects()[0], e);
    EXPECT_EQ(l->Source(), e);
    EXPECT_TRUE(e->LinkOutputs().Contains(l));
    // The new object replaces the old one and is not added beside it: still two nodes and a link.
    EXPECT_EQ(g.Objects().Count(), 3);
    // Another kind, the same class or none: nothing changes.
    EXPECT_EQ(e->ConvertTo(&TGraphLink::StaticClass()), e);
    EXPECT_EQ(e->ConvertTo(&TEllipticNode::StaticClass()), e);
    EXPECT_EQ(e->ConvertTo(nullptr), e);
    // The converted node still works as a hook target.
    e->MoveBy(0, 200);
    EXPECT_GT(l->Points(0).y(), 60);
}

TEST(GraphModel, PastedObjectsAreRenumberedAndJoinTheirCopies)
{
    TDiagramGraph g;
    TGraphNode *a = g.InsertNode({0, 0, 100, 60});
    TGraphNode *b = g.InsertNode({300, 0, 400, 60});
    TGraphLink *l = g.InsertLink(a, b);
    const QByteArray copied = g.CopyToBytes(false);
    // The argument limits the copy to selected objects. Nothing is selected yet, so the result is
    // empty, not a record of zero objects.
    EXPECT_TRUE(g.CopyToBytes(true).isEmpty());

    g.SetModified(false);
    ChangeCounter counter(g);
    // Three objects arrive but one change is reported. They are appended behind the originals in
    // stored order, which the indexes 3 to 5 below rely on.
    g.PasteFromBytes(copied);
    ASSERT_EQ(g.Objects().Count(), 6);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_TRUE(g.Modified());
    auto *a2 = g.Objects()[3], *b2 = g.Objects()[4];
    auto *l2 = static_cast<TGraphLink *>(g.Objects()[5]);
    EXPECT_EQ(a2->ID(), 4u);
    EXPECT_EQ(b2->ID(), 5u);
    EXPECT_EQ(l2->ID(), 6u);
    // The stored link names its ends by the old IDs 1 and 2. Because both nodes came along and
    // became 4 and 5, the ends must be translated as well, or the copy would hang on the
    // originals.
    EXPECT_EQ(l2->Source(), a2);
    EXPECT_EQ(l2->Target(), b2);
    EXPECT_EQ(l->Source(), a); // the originals keep theirs
    EXPECT_EQ(l->Target(), b);
    // The selection passes to the pasted objects, and the originals are not part of it.
    EXPECT_EQ(g.SelectedObjectsCount(), 3);
    EXPECT_FALSE(a->Selected());

    // A second paste renumbers again; pasting a lone link keeps its ends on
    // the objects with the stored IDs.
    g.PasteFromBytes(copied);
    EXPECT_EQ(g.Objects().Last()->ID(), 9u);
    // The last paste left its own objects selected. Without this they would be copied with the
    // link, and its ends would join their copies instead of a and b.
    g.ClearSelection();
    l->SetSelected(true);
    g.PasteFromBytes(g.CopyToBytes(true));
    auto *lone = static_cast<TGraphLink *>(g.Objects().Last());
    EXPECT_EQ(lone->Source(), a);
    EXPECT_EQ(lone->Target(), b);
}

TEST(GraphModel, SystemClipboardCarriesTheRecords)
{
    TDiagramGraph g;
    g.InsertNode({0, 0, 40, 40})->SetText(QStringLiteral("balón"));
    // The clipboard is shared with the whole system, so it is emptied first. With no records on
    // it, pasting reports false.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(g.PasteFromClipboard());
    g.CopyToClipboard(false);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    // The clipboard data are the same bytes as CopyToBytes gives, so both ways of pasting read one
    // format.
    EXPECT_EQ(mime->data(QString::fromLatin1(GraphClipboardMimeType)), g.CopyToBytes(false));

    // A second graph takes the data, so nothing may depend on objects of the graph that copied
    // them.
    TDiagramGraph h;
    EXPECT_TRUE(h.PasteFromClipboard());
    ASSERT_EQ(h.Objects().Count(), 1);
    EXPECT_EQ(h.Objects()[0]->Text(), QStringLiteral("balón"));
    EXPECT_TRUE(h.Objects()[0]->Selected());
}

// Four drags in one graph: cancelled, accepted, broken off by deleting the source, and cancelled
// in an insert mode. Each one starts from the state the one before left.
TEST(GraphModel, CancelledDragPutsEverythingBack)
{
    TDiagramGraph g;
    TGraphNode *a = g.InsertNode({0, 0, 100, 60});
    TGraphNode *b = g.InsertNode({300, 0, 400, 60});
    TGraphNode *c = g.InsertNode({0, 200, 100, 260});
    TGraphLink *l = g.InsertLink(a, b);
    // The saved bytes stand for the whole drawing, so one comparison after the cancel covers
    // bounds, points and hooks together.
    const QByteArray before = g.SaveToBytes();
    a->SetSelected(true);
    b->SetSelected(true);
    l->SetSelected(true);
    ChangeCounter counter(g);
    QList<bool> ended;
    g.OnObjectEndDrag = [&](TDiagramGraph &, TGraphObject *, unsigned, bool cancelled) { ended << cancelled; };

    ASSERT_TRUE(g.BeginDragObject(a, {50, 30}, 0x200));
    EXPECT_EQ(g.DraggingObjects().Count(), 3); // the link follows a body drag
    EXPECT_TRUE(b->HasState(osDragging));
    a->MoveBy(40, 70);
    b->MoveBy(40, 70);
    // Index PointCount - 1 is the target end. Unhooking it makes the cancel restore a connection
    // as well as positions.
    l->UnhookPoint(l->PointCount() - 1);
    EXPECT_EQ(counter.changes, 0); // changes during a drag are held back
    g.EndDragObject(false);
    EXPECT_EQ(g.SaveToBytes(), before);
    EXPECT_EQ(l->Target(), b);
    EXPECT_FALSE(b->HasState(osDragging));
    // Three objects were dragged, but the end is reported once, with the cancelled flag set.
    EXPECT_EQ(ended, QList<bool>{true});
    EXPECT_EQ(counter.changes, 0);
    EXPECT_FALSE(g.Modified());
    EXPECT_TRUE(g.DragState().isEmpty());

    // Accepted: one change at the end.
    g.BeginDragObject(c, {50, 230}, 0x100);
    EXPECT_EQ(g.SelectedObjectsCount(), 1); // an unselected source is selected alone
    c->SetBounds(0, 200, 150, 90);
    g.EndDragObject(true);
    EXPECT_EQ(counter.changes, 1);
    EXPECT_TRUE(g.Modified());

    // The source removed during its drag ends it; the others are restored.
    a->SetSelected(true);
    g.BeginDragObject(c, {50, 230}, 0x200);
    a->MoveBy(10, 10);
    c->Delete();
    EXPECT_EQ(g.DragSource(), nullptr);
    EXPECT_EQ(a->GetBoundsRect(), (GraphRect{0, 0, 100, 60}));

    // In an insert mode a cancelled drag frees the new object.
    g.SetCommandMode(3);
    TGraphNode *made = g.InsertNode({500, 500, 520, 520});
    // Counted after the insertion, so one less after the cancel means that the new node is gone.
    // The pointer made must not be used from there on.
    const int count = g.Objects().Count();
    g.BeginDragObject(made, {520, 520}, 0x100);
    g.EndDragObject(false);
    EXPECT_EQ(g.Objects().Count(), count - 1);
    EXPECT_EQ(g.CommandMode(), 2);
}
