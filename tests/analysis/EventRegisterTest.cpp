// The event register's rules without a window: numbering, parents, capture
// windows, row and node placement, the rebuilt tree, the match clock, and
// the match-sheet entries.
#include "AnalysisFixture.h"

#include "analysis/MatchClock.h"
#include "formats/Formats.h"

#include <gtest/gtest.h>

using namespace EventCol;

TEST(EventRegister, NumbersCountWithinTheMatchAndKeysOverAll)
{
    // Two matches share one grid. Match 0 takes numbers 1 to 3 and keys 1 to 3; the first event of
    // match 1 then starts again at number 1 but gets key 4, so only the key identifies an event
    // across matches.
    RegisterFixture f(2);
    for (qint64 frame : {500, 1000, 1500})
        f.reg.Insert(f.tree, PlainRequest(frame, 0));
    const auto first = f.reg.Insert(f.tree, PlainRequest(600, 1));
    EXPECT_EQ(f.Cell(Number, first.row), "1");
    EXPECT_EQ(f.Cell(Key, first.row), "4");
    EXPECT_EQ(f.Cell(Match, first.row), "1");
    // Kind 1: "Evento" and the number in three digits.
    EXPECT_EQ(first.subject, "Evento");
    EXPECT_EQ(first.description, "001");
    // It goes under match 1's root although an event with key 1 exists under match 0.
    ASSERT_NE(first.node, nullptr);
    // A root's Data is its match index and an event node's Data is its key, so the two can hold
    // the same value. The Level check is what proves that this parent is a root and not the event
    // with key 1.
    EXPECT_EQ(first.node->Parent()->Data(), 1);
    EXPECT_EQ(first.node->Parent()->Level(), 0);
    EXPECT_EQ(f.tree.Selected(), first.node);
    EXPECT_EQ(f.grid.CurrentRow(), first.row);

    // Deleting the last event frees its numbers.
    f.reg.DeleteEventRows({4});
    // Match 1 has no events again, so its numbering restarts at 1. Keys 1 to 3 of match 0 are
    // still in use, so the next key is 4, the one just freed.
    EXPECT_EQ(NextEventNumbers(f.grid, "1").number, 1);
    EXPECT_EQ(NextEventNumbers(f.grid, "1").key, 4);
    // EventListEnd gives the row after the last event. That row has to stay blank, because code
    // that appends an event writes into it.
    EXPECT_TRUE(f.Cell(Number, EventListEnd(f.grid)).isEmpty());
}

TEST(EventRegister, ParentsHoldTheFrameWithinTheirRange)
{
    RegisterFixture f;
    // At 25 fps the window of 10 s before and 3 s after frame 5000 is 5000 - 250 = 4750 to 5000 +
    // 75 = 5075. The cases below probe both of these edges.
    const auto sequence = f.reg.Insert(f.tree, VariableRequest(5000, 10, 3, "Ataque"));
    EXPECT_EQ(f.Cell(Start, sequence.row), "4750");
    EXPECT_EQ(f.Cell(End, sequence.row), "5075");
    EXPECT_EQ(f.Cell(Adjusted, sequence.row), "1");

    struct Case {
        const char *what;
        int type;
        qint64 frame;
        bool child;
    };
    // The parent's range is half-open: its start frame belongs to it, its end frame does not. A
    // preset stays at the top level even when its frame lies inside the range.
    const Case cases[] = {
        {"inside", PlainEvent, 4800, true},
        {"at the in-frame", PlainEvent, 4750, true},
        {"at the out-frame", PlainEvent, 5075, false},
        {"a preset inside", PresetEvent, 4900, false},
    };
    // The cases share one fixture, so each event is added beside those of the earlier cases. The
    // sequence is looked up by its key because inserts can move rows.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto q = PlainRequest(c.frame);
        q.type = c.type;
        const auto e = f.reg.Insert(f.tree, q);
        const qint64 parentKey = sequence.node->Data();
        EXPECT_EQ(f.Cell(Parent, e.row), c.child ? QString("1") : QString());
        EXPECT_EQ(f.Cell(Level, e.row), c.child ? QString("1") : QString("0"));
        // Node levels run one above the Level cell, since the match roots take level 0 in the
        // tree: a top-level event is at 1 and its child at 2.
        EXPECT_EQ(e.node->Level(), c.child ? 2 : 1);
        if (c.child) {
            EXPECT_EQ(e.node->Parent()->Data(), parentKey);
            // A child takes over its parent's score text, and its node carries state index -1,
            // where a top-level event has 1.
            EXPECT_EQ(f.Cell(Score2, e.row), f.Cell(Score2, FindEventRow(f.grid, parentKey)));
            EXPECT_EQ(e.node->StateIndex(), -1);
        } else {
            EXPECT_EQ(e.node->StateIndex(), 1);
        }
    }
    // Insert updates the tree step by step, while Rebuilt makes one from the grid alone. Equal
    // dumps show that the row holds all that is needed to restore the tree, so a change to one
    // path has to be matched in the other.
    EXPECT_EQ(f.Rebuilt(), DumpTree(f.tree));
}

TEST(EventRegister, CaptureWindowsRoundHalvesToEven)
{
    EXPECT_EQ(CaptureFrames(25, 10), 250);
    EXPECT_EQ(CaptureFrames(25, 3), 75);
    // 29.97 x 50 = 1498.5: the even neighbour, where rounding up gives 1499.
    EXPECT_EQ(CaptureFrames(29.97, 50), 1498);
    EXPECT_EQ(CaptureFrames(29.97, 150), 4496);   // 4495.5
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);

    RegisterFixture f;
    auto q = VariableRequest(10000, 50, 0, "Corner");
    q.frameRate = 29.97;
    const auto e = f.reg.Insert(f.tree, q);
    // The 1498.5 frames before the tag become 1498, so the start is 10000 - 1498 = 8502. Rounding
    // the half up would store 8501.
    EXPECT_EQ(f.Cell(Start, e.row), "8502");
}

TEST(EventRegister, ACaptureWindowBeforeTheVideoStartsAtItsFirstFrame)
{
    const struct {
        qint64 frame;
        int before;
        const char *start;
    } cases[] = {
        {100, 10, "1"},    // 10 s before frame 100 at 25 fps would be -149
        {250, 10, "1"},    // exactly to frame 0
        {251, 10, "1"},
        {300, 10, "50"},   // inside the video: untouched
        {0, 3, "0"},       // a tag at frame 0 stays there
    };
    // A new fixture for each case keeps the events apart. In a shared one, an earlier window could
    // hold the next frame and turn that event into a child.
    for (const auto &c : cases) {
        RegisterFixture f;
        const auto e = f.reg.Insert(f.tree, VariableRequest(c.frame, c.before, 3, "Pase"));
        EXPECT_EQ(f.Cell(Start, e.row), c.start) << c.frame;
        // The returned start has to be the corrected one that was stored, not the raw difference,
        // or a caller would go on with a frame before the video.
        EXPECT_EQ(e.start, f.Cell(Start, e.row).toLongLong()) << c.frame;
        // The end is counted from the tagged frame and not from the corrected start: a tag at 100
        // ends at 100 + 75 = 175 although its start was raised to 1.
        EXPECT_EQ(f.Cell(End, e.row), QString::number(c.frame + 75)) << c.frame;
    }
}

TEST(EventRegister, ASubstitutionInsideASequenceKeepsItsClock)
{
    RegisterFixture f;
    f.reg.ClockPrefix = [](int, qint64 frame) { return QStringLiteral("(%1)  ").arg(frame); };
    const auto sequence = f.reg.Insert(f.tree, VariableRequest(5000, 10, 3, "Ataque"));
    EventRegister::Request q;
    q.type = PlainEvent;
    // The kind sets this request apart from an ordinary plain event. The frame 4900 lies in the
    // sequence's range 4750 to 5075, so the event becomes a child, and children otherwise carry no
    // clock.
    q.kind = 3;
    q.frame = 4900;
    q.image = 168;
    q.selectedImage = 166;
    q.subject = "SUR";
    q.description = "Sustitución: [3] Ana --> [12] Eva";
    q.frameRate = 25;
    const auto change = f.reg.Insert(f.tree, q);
    ASSERT_EQ(change.node->Parent(), sequence.node);
    EXPECT_EQ(change.node->Text(), "(4900)  SUR  |||  Sustitución: [3] Ana --> [12] Eva");
    // A plain event inside it has none; a rebuild keeps both as they are.
    const auto plain = f.reg.Insert(f.tree, VariableRequest(4950, 0, 0, "Pase"));
    ASSERT_EQ(plain.node->Parent(), sequence.node);
    EXPECT_EQ(plain.node->Text(), "SUR  |||  Pase");
    EXPECT_EQ(f.Rebuilt(), DumpTree(f.tree));
}

TEST(EventRegister, TopLevelEventsStandInStartOrderAndEqualStartsKeepTheOlderFirst)
{
    RegisterFixture f;
    const auto late = f.reg.Insert(f.tree, PlainRequest(3000));
    const auto early = f.reg.Insert(f.tree, PlainRequest(1000));
    const auto same = f.reg.Insert(f.tree, PlainRequest(1000));
    EXPECT_EQ(early.row, 1);
    EXPECT_EQ(same.row, 2);
    // The row returned by Insert holds only until a later insert. This event went in at row 1 and
    // was pushed down twice, so it is found again by its key.
    EXPECT_EQ(FindEventRow(f.grid, late.node->Data()), 3);
    const RichTreeNode *root = f.tree.TopLevel(0);
    ASSERT_EQ(root->Count(), 3);
    EXPECT_EQ(root->Item(0), early.node);
    EXPECT_EQ(root->Item(1), same.node);
    EXPECT_EQ(f.Rebuilt(), DumpTree(f.tree));
}

TEST(EventRegister, ChildrenStayBelowTheirParentInOrder)
{
    RegisterFixture f;
    const auto parent = f.reg.Insert(f.tree, VariableRequest(2000, 40, 40, "Ataque"));   // 1000-3000
    f.reg.Insert(f.tree, PlainRequest(4000));                                              // next top level
    // A variable tagged 5 s into the sequence starts 5 s before it: still below it.
    const auto early = f.reg.Insert(f.tree, VariableRequest(1125, 10, 0, "Pase"));
    // The children go in with starts 875, 2500 and 1500, out of order on purpose: the last one has
    // to be placed between the other two, in the grid and in the tree alike.
    const auto later = f.reg.Insert(f.tree, PlainRequest(2500));
    const auto between = f.reg.Insert(f.tree, PlainRequest(1500));
    EXPECT_EQ(parent.row, 1);
    EXPECT_EQ(FindEventRow(f.grid, early.node->Data()), 2);
    // The child's start, 1125 - 250 = 875, is earlier than its parent's 1000, yet it stands below
    // it. Parentage follows the tagged frame, and start order holds among siblings only, not
    // across levels.
    EXPECT_EQ(f.Cell(Start, 2), "875");
    EXPECT_EQ(f.Cell(Start, 3), "1500");
    EXPECT_EQ(f.Cell(Start, 4), "2500");
    // Row 5 is the top-level event at 4000. The three children were put in above it, and its empty
    // Parent cell shows where the sequence's branch ends.
    EXPECT_EQ(f.Cell(Parent, 5), "");
    const RichTreeNode *p = parent.node;
    ASSERT_EQ(p->Count(), 3);
    EXPECT_EQ(p->Item(0), early.node);
    EXPECT_EQ(p->Item(1), between.node);
    EXPECT_EQ(p->Item(2), later.node);
    EXPECT_EQ(f.Rebuilt(), DumpTree(f.tree));
}

TEST(EventRegister, AChildReachingPastItsParentBecomesAParentAtLevelTwo)
{
    RegisterFixture f;
    const auto top = f.reg.Insert(f.tree, VariableRequest(150, 2, 2, "Ataque"));     // 100-200
    // Tagged at 190, the event lies within 100 to 200 and becomes a child, but its own range runs
    // on to 240. Frame 220 is therefore covered by the child and no longer by the top event.
    const auto child = f.reg.Insert(f.tree, VariableRequest(190, 0, 2, "Pase"));     // 190-240
    const auto grandchild = f.reg.Insert(f.tree, PlainRequest(220));                 // in the child only
    EXPECT_EQ(f.Cell(Level, grandchild.row), "2");
    EXPECT_EQ(f.Cell(Parent, grandchild.row), f.Cell(Number, FindEventRow(f.grid, child.node->Data())));
    // A grandchild's row comes directly below its own parent's row, so that each branch stays one
    // unbroken block of rows.
    EXPECT_EQ(grandchild.row, FindEventRow(f.grid, child.node->Data()) + 1);
    EXPECT_EQ(grandchild.node->Parent(), child.node);
    EXPECT_EQ(grandchild.node->Level(), 3);
    EXPECT_EQ(child.node->Parent(), top.node);
    // The rebuilt tree keeps the level-2 event under its parent.
    EXPECT_EQ(f.Rebuilt(), DumpTree(f.tree));
}

TEST(EventRegister, InterleavedMatchesPlaceEachEventUnderItsOwnRoot)
{
    RegisterFixture f(2);
    const auto a = f.reg.Insert(f.tree, PlainRequest(100, 0));
    f.reg.Insert(f.tree, PlainRequest(50, 1));
    const auto c = f.reg.Insert(f.tree, PlainRequest(900, 0));   // after match 1's row
    // The grid mixes the rows of both matches, so a row number does not give a node's place under
    // its root. This event has to become index 1 among match 0's nodes, whatever rows of match 1
    // lie between.
    const auto b = f.reg.Insert(f.tree, PlainRequest(500, 0));   // between a and c
    const RichTreeNode *root0 = f.tree.TopLevel(0);
    ASSERT_EQ(root0->Count(), 3);
    EXPECT_EQ(root0->Item(0), a.node);
    EXPECT_EQ(root0->Item(1), b.node);
    EXPECT_EQ(root0->Item(2), c.node);
    EXPECT_EQ(f.tree.TopLevel(1)->Count(), 1);
    EXPECT_EQ(f.Rebuilt(), DumpTree(f.tree));
}

TEST(EventRegister, RebuiltCaptionsIconsAndColoursFollowTheRow)
{
    RegisterFixture f;
    f.reg.ClockPrefix = [](int, qint64 frame) { return QStringLiteral("(%1)  ").arg(frame); };
    // Writes a row straight into the grid without Insert. Match, key and number are set after
    // SetRow because the cell lists hold blanks for some of these columns, and the free row is
    // restored at the end so that the next call finds the end of the list.
    auto row = [&](const QStringList &cells) {
        const int r = EventListEnd(f.grid);
        f.grid.SetRow(r, cells);
        f.grid.SetCell(Match, r, "0");
        f.grid.SetCell(Key, r, QString::number(r));
        f.grid.SetCell(Number, r, QString::number(r));
        KeepFreeRowAfterEvents(f.grid);
    };
    //        Nº Ref Niv Tipo Ini Fin M1 M2 M3 Suj Ocu Ev02 T01 T02 G1 G2 Obs Foto TA TB Img Sel Select
    row({"", "", "0", "2", "10", "20", "", "", "", "SUR", "2", "Tiro", "", "", "", "", "", "", "", "", "40", "41", "149"});
    row({"", "", "0", "1", "30", "40", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""});
    row({"", "", "0", "6", "50", "60", "", "", "", "", "1", "", "Corner", "", "", "", "", "", "", "", "", "", "147"});
    row({"", "", "0", "4", "70", "80", "", "", "", "", "", "", "", "", "", "", "", "fotos/jugada 1.jpg"});
    row({"", "", "0", "0", "90", "99", "", "", "", "SUR", "1", "Gol", "", "", "", "", "", "", "", "", "114", "113"});
    row({"", "", "0", "3", "95", "99", "", "", "", "", "3", "", "", "", "", "", "", "", "", "", "", "", "148"});
    // The rows bypassed Insert, so the fixture's own tree has no nodes for them. A separate tree
    // is built from the grid.
    RichTreeModel t;
    f.reg.BuildTree(t);
    const RichTreeNode *root = t.TopLevel(0);
    ASSERT_EQ(root->Count(), 6);
    struct Expect {
        QString caption;
        int icon, state;
        QColor colour;
    };
    // The Select cell sets the colour: 149 green, 147 red, 148 orange. Without it, the rows with
    // no subject and no label are grey and the goal is black. Of the two image cells neither wins
    // in both rows: 40 and 41 give 41, while 114 and 113 give 114. The photo row is named after
    // its file without folder and extension.
    const Expect expected[] = {
        {"(10)  SUR  |||  Tiro", 41, 2, QColor(0x00, 0xC6, 0x00)},
        {"(30)  Secuencia de vídeo", 18, 1, QColor(0x93, 0x93, 0x93)},
        {"Corner", 26, 1, QColor(Qt::red)},
        {"jugada 1", 99, 1, QColor(0x93, 0x93, 0x93)},
        {"(90)  SUR  |||  Gol", 114, 1, QColor(Qt::black)},
        {"Secuencia de vídeo", 9, 3, QColor(0xEB, 0x95, 0x14)},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const RichTreeNode *n = root->Item(i);
        EXPECT_EQ(n->Text(), expected[i].caption);
        EXPECT_EQ(n->ImageIndex(), expected[i].icon);
        // Each event node shows the same icon whether it is selected or not; the root below has
        // two different ones.
        EXPECT_EQ(n->SelectedIndex(), expected[i].icon);
        EXPECT_EQ(n->StateIndex(), expected[i].state);
        EXPECT_EQ(n->FontColor(), expected[i].colour);
    }
    EXPECT_EQ(root->Text(), "[12/09/2026]  Atletico Sur [2-1] Rival Norte  [Liga]");
    EXPECT_EQ(root->ImageIndex(), 96);
    EXPECT_EQ(root->SelectedIndex(), 97);
    EXPECT_EQ(root->StateIndex(), 5);
    EXPECT_TRUE(root->Bold());
    EXPECT_EQ(root->FontColor(), QColor(0, 0, 0x80));
}

TEST(EventRegister, ScoreTextsOfANewEvent)
{
    ScoreTexts texts;
    // The two scores are joined in the second text, and the flags choose the third: the first flag
    // gives "1//", the other one "2//". The second call reuses the same object to show that old
    // texts are replaced and not added to.
    UpdateSetScores(texts, "2", "1", true, false);
    EXPECT_EQ(texts, (ScoreTexts{"", "2-1", "1//"}));
    UpdateSetScores(texts, "0", "3", false, true);
    EXPECT_EQ(texts, (ScoreTexts{"", "0-3", "2//"}));
}

// ---------------------------------------------------------------- match clock

TEST(EventLabels, EditTextDropsAnyClockPrefixAndTheSubject)
{
    // Two parts are cut from a caption: a leading clock in parentheses, with two or three digits
    // of minutes, and everything up to the "|||" mark. Parentheses around other text, as in
    // "(Nota) libre", belong to the label and stay.
    const struct {
        const char *caption, *text;
    } cases[] = {
        {"(12:34)  ATS --> [9] Juan  |||  Pase", "Pase"},
        {"(00:15)  Presión alta", "Presión alta"},   // a zero minute is a clock too
        {"(12:00)  Córner", "Córner"},
        {"(105:00)  Penalti", "Penalti"},
        {" Etiqueta", "Etiqueta"},                   // one leading blank only
        {"(Nota) libre", "(Nota) libre"},
        {"Nueva etiqueta", "Nueva etiqueta"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LabelEditText(QString::fromUtf8(c.caption)), QString::fromUtf8(c.text)) << c.caption;

    RegisterFixture f;
    for (qint64 frame : {500, 1000, 1500})
        f.reg.Insert(f.tree, PlainRequest(frame));
    f.grid.SetCell(Label, 1, "Presión");
    f.grid.SetCell(Label, 2, "ATS  |||  Córner");
    f.grid.SetCell(Label, 3, "presión");
    TextTable variables(14, 4);
    variables.SetRow(1, {"1", "1", "Ataque"});
    variables.SetRow(2, {"2", "1", "Pase"});
    // A variable whose first cell is blank is not offered, so "Fuera" must be missing from the
    // choices.
    variables.SetRow(3, {"", "1", "Fuera"});
    // Labels from the grid come first, sorted and without their subject, then the names of the
    // variables. "Presión" and "presión" are both kept, as they differ in case.
    EXPECT_EQ(LabelChoices(f.grid, variables), QStringList({"Córner", "Presión", "presión", "Ataque", "Pase"}));
}

TEST(EventLabels, ALabelGoesAfterTheChildrenBeforeTheFrameWithTheParentsCells)
{
    RegisterFixture f;
    const auto top = f.reg.Insert(f.tree, VariableRequest(1000, 10, 10, "Pase"));   // 750..1250
    f.reg.Insert(f.tree, PlainRequest(900));
    f.reg.Insert(f.tree, PlainRequest(1100));
    f.reg.Insert(f.tree, PlainRequest(2000));
    const int parent = FindEventRow(f.grid, top.node->Data());
    // The parent is given a comment so that the check for an empty Comment cell below means
    // something: the score is copied from the parent, the comment is not.
    f.grid.SetCell(Comment, parent, "$nota$");
    const int row = InsertLabelRow(f.grid, parent, 1000, "Nueva etiqueta");
    EXPECT_EQ(row, parent + 2);   // after the child at 900, before the one at 1100
    EXPECT_EQ(f.grid.CurrentRow(), row);
    // Four events are already in the match, so the label takes number 5 and key 5. It is numbered
    // like any other event although it stands in the middle of the rows.
    EXPECT_EQ(f.Cell(Number, row), "5");
    EXPECT_EQ(f.Cell(Key, row), "5");
    EXPECT_EQ(f.Cell(Parent, row), f.Cell(Number, parent));
    EXPECT_EQ(f.Cell(Level, row), "1");
    EXPECT_EQ(f.Cell(Type, row), "6");
    EXPECT_EQ(f.Cell(Start, row), "1000");
    // A label marks a single frame, so its end equals its start and not the parent's end at 1250.
    EXPECT_EQ(f.Cell(End, row), "1000");
    EXPECT_EQ(f.Cell(Label, row), "Nueva etiqueta");
    EXPECT_EQ(f.Cell(Score2, row), f.Cell(Score2, parent));
    for (int c : {Subject, Text, Adjusted, Registered, Comment})
        EXPECT_TRUE(f.Cell(c, row).isEmpty()) << c;
    EXPECT_EQ(f.Cell(Image, row), "26");
    EXPECT_EQ(f.Cell(SelectedImage, row), "25");
    // Past every child it stops at the next top-level event.
    EXPECT_EQ(InsertLabelRow(f.grid, parent, 1240, "x"), parent + 4);
}

TEST(EventReplays, DropRulesAndTheMoveKeepTheNumber)
{
    RegisterFixture f(2);
    const auto a = f.reg.Insert(f.tree, VariableRequest(1000, 10, 10, "A"));   // 750..1250
    f.reg.Insert(f.tree, PlainRequest(800));                                   // A's children
    f.reg.Insert(f.tree, PlainRequest(1200));
    const auto replay = f.reg.Insert(f.tree, PlainRequest(3000));
    const auto b = f.reg.Insert(f.tree, VariableRequest(5000, 10, 10, "B"));   // 4750..5250
    const auto child = f.reg.Insert(f.tree, PlainRequest(5100));               // B's child
    const auto other = f.reg.Insert(f.tree, PlainRequest(600, 1));
    // Every insert or move can shift rows, so events are looked up again by key each time.
    auto row = [&](const RichTreeNode *n) { return FindEventRow(f.grid, n->Data()); };
    const int r = row(replay.node), target = row(a.node);
    // Type 3 marks a replay. The refusals below each change one condition, and the type is set
    // back to 3 afterwards so that the move itself works on a replay.
    f.grid.SetCell(Type, r, "3");
    f.grid.SetCell(Score2, target, "2-0");
    EXPECT_TRUE(ReplayDropAllowed(f.grid, r, target));
    EXPECT_FALSE(ReplayDropAllowed(f.grid, r, r));
    // The row under the target is its child at 800. A drop is allowed only on a top-level event.
    EXPECT_FALSE(ReplayDropAllowed(f.grid, r, target + 1)) << "on a child";
    EXPECT_FALSE(ReplayDropAllowed(f.grid, r, row(other.node))) << "across matches";
    f.grid.SetCell(Type, row(child.node), "3");
    EXPECT_FALSE(ReplayDropAllowed(f.grid, row(child.node), row(b.node))) << "on its own parent";
    f.grid.SetCell(Type, row(b.node), "3");
    // This event is typed as a replay for the check, but it already has a child at 5100. Moving it
    // would leave that child behind or make a deeper branch, so the drop is refused.
    EXPECT_FALSE(ReplayDropAllowed(f.grid, row(b.node), target)) << "with events of its own";
    f.grid.SetCell(Type, r, "1");
    EXPECT_FALSE(ReplayDropAllowed(f.grid, r, target)) << "no replay";
    f.grid.SetCell(Type, r, "3");

    // It goes past the children that end before it starts.
    f.grid.SetCell(Start, r, "1000");
    const QString number = f.Cell(Number, r);
    const int sameTarget = MoveReplayUnder(f.grid, r, target);
    // The target stands above the replay, so taking out the old row and adding the new one below
    // leaves the target's row number unchanged.
    EXPECT_EQ(sameTarget, target);
    const int moved = row(replay.node);
    // The start was set to 1000, so the replay goes after the child at 800 and before the one at
    // 1200: two rows below the target.
    EXPECT_EQ(moved, target + 2);
    EXPECT_EQ(f.Cell(Number, moved), number);
    EXPECT_EQ(f.Cell(Parent, moved), f.Cell(Number, target));
    EXPECT_EQ(f.Cell(Level, moved), "1");
    EXPECT_EQ(f.Cell(Score2, moved), "2-0");
    EXPECT_EQ(f.Cell(Start, moved), "1000");
    // Seven events were inserted and seven remain, so the list still ends at row 8. The move
    // neither leaves the old row behind nor drops one.
    EXPECT_EQ(EventListEnd(f.grid), 8);
    // A target below the replay moves up with the deleted row.
    f.grid.SetCell(Level, moved, "0");
    f.grid.SetCell(Parent, moved, "");
    // The replay now stands above its target. Taking out its row moves the target up by one, so
    // the row passed in is out of date after the call and the caller has to go on with the
    // returned one.
    const int newTarget = MoveReplayUnder(f.grid, moved, row(b.node));
    EXPECT_EQ(newTarget, row(b.node));
    // With start 1000 the replay comes before the child at 5100, so it is the first row under its
    // new parent.
    EXPECT_EQ(row(replay.node), row(b.node) + 1);
}

TEST(EventSequences, AClosedSequenceAdoptsOnlyWhatLiesInsideItInItsMatch)
{
    RegisterFixture f(2);
    // Match 0: an event from 75 to 125 (inside), a point event at 300 ending
    // exactly at the sequence's end, one at 20 (before); match 1: one inside
    // the range.
    const auto inside = f.reg.Insert(f.tree, VariableRequest(100, 1, 1, "Pase", 0));
    // A point event at 300 touches the end of the sequence 50 to 300. The range is half-open here
    // as well, so it stays at the top level.
    f.reg.Insert(f.tree, PlainRequest(300, 0));
    f.reg.Insert(f.tree, PlainRequest(20, 0));
    const auto other = f.reg.Insert(f.tree, PlainRequest(150, 1));
    // A child under the inside event goes along, one level deeper.
    f.reg.Insert(f.tree, PlainRequest(110, 0));
    // The sequence is closed after its events were registered, so existing rows have to be moved
    // under it. This is the reverse of Insert, which looks for a parent for the new event.
    const ClosedSequence seq = CloseSequenceRow(f.grid, "0", 50, 300, {"a", "b", "c"}, "Secuencia");

    EXPECT_EQ(f.Cell(Type, seq.row), "1");
    // Match 0 already has four events, so the sequence is its fifth. The event of match 1 does not
    // count here.
    EXPECT_EQ(f.Cell(Number, seq.row), "5");
    EXPECT_EQ(f.Cell(Start, seq.row), "50");
    EXPECT_EQ(f.Cell(End, seq.row), "300");
    EXPECT_EQ(f.Cell(Label, seq.row), "Secuencia");
    EXPECT_EQ(f.Cell(Score2, seq.row), "b");
    EXPECT_EQ(f.Cell(Image, seq.row), "18");
    EXPECT_EQ(f.Cell(SelectedImage, seq.row), "17");
    EXPECT_EQ(f.grid.CurrentRow(), seq.row);
    // Only the event adopted directly is listed. Its child at 110 moves along with the branch and
    // is not named.
    EXPECT_EQ(seq.adoptedKeys, (QVector<qint64>{inside.node->Data()}));
    // The sequence follows the event before it; its branch follows it.
    EXPECT_EQ(f.Cell(Start, seq.row - 1), "20");
    EXPECT_EQ(f.Cell(Key, seq.row + 1), QString::number(inside.node->Data()));
    EXPECT_EQ(f.Cell(Parent, seq.row + 1), "5");
    EXPECT_EQ(f.Cell(Level, seq.row + 1), "1");
    // An adopted event takes the sequence's score texts in place of its own.
    EXPECT_EQ(f.Cell(Score3, seq.row + 1), "c");
    EXPECT_EQ(f.Cell(Level, seq.row + 2), "2");
    // The child keeps its Parent number, since its parent kept its own number; only its level
    // rises, from 1 to 2.
    EXPECT_EQ(f.Cell(Parent, seq.row + 2), f.Cell(Number, seq.row + 1));
    // Ending at the sequence's end, or in another match: not adopted.
    for (int r = 1; r < EventListEnd(f.grid); ++r)
        if (f.Cell(Start, r) == "300" || f.Cell(Key, r) == QString::number(other.node->Data()))
            EXPECT_EQ(f.Cell(Level, r), "0");

    // A sequence from frame 0 (or below) is stored from "0".
    const ClosedSequence early = CloseSequenceRow(f.grid, "1", -3, 10, {}, "S");
    // Unlike a capture window, which is raised to frame 1, a sequence start below zero becomes 0.
    EXPECT_EQ(f.Cell(Start, early.row), "0");
    // The only other event of match 1 is at 150, outside 0 to 10, so nothing is adopted.
    EXPECT_TRUE(early.adoptedKeys.isEmpty());
}

TEST(EventSequences, VariablePressDecisionTable)
{
    struct Case {
        qint64 frame, in, out;
        bool modifier, paused;
        int level;
        VariableAction want;
    };
    // The modifier decides first: it gives a sub-event when an event is selected and nothing on a
    // match root (level 0). Without it, a frame outside the current event gives a new event.
    // Inside, only a paused video with an event selected relabels. An in and out of -1 mean that
    // there is no current event, so every frame counts as outside.
    const Case cases[] = {
        {10, 20, 40, false, true, 1, VariableAction::NewEvent},    // before the event
        {10, 20, 40, true, true, 0, VariableAction::None},         // before, Shift, nothing selected
        {50, 20, 40, true, false, 1, VariableAction::SubEvent},    // after, with Shift on an event
        {50, 20, 40, false, false, 1, VariableAction::NewEvent},   // after
        {30, 20, 40, false, false, 1, VariableAction::None},       // inside while playing
        {30, 20, 40, false, true, 1, VariableAction::Relabel},     // inside while paused
        {30, 20, 40, false, true, 0, VariableAction::None},        // paused on a match root
        {30, 20, 40, true, false, 2, VariableAction::SubEvent},    // Shift inside
        {30, -1, -1, false, true, 1, VariableAction::NewEvent},    // no current event
    };
    for (const Case &c : cases) {
        VariablePress p;
        p.frame = c.frame;
        p.in = c.in;
        p.out = c.out;
        p.modifier = c.modifier;
        p.paused = c.paused;
        p.selectedLevel = c.level;
        EXPECT_EQ(ChooseVariableAction(p), c.want) << c.frame << " " << c.modifier << " " << c.paused;
    }
}

TEST(MatchClock, ClockTextsKeepEveryMinuteInStyleTwo)
{
    // 3725 s are 1 h 2 min 5 s. Style 1 pads the hour with a blank to keep the width, and style 2
    // has no hours and counts on to 62 minutes. An unknown style returns the text passed in.
    EXPECT_EQ(MatchClockText(3725, 0), "01:02:05");
    EXPECT_EQ(MatchClockText(3725, 1), " 1:02:05");
    EXPECT_EQ(MatchClockText(3725, 2), "62:05");
    EXPECT_EQ(MatchClockText(3725, 7, "as before"), "as before");
}

TEST(MatchClock, PeriodsCountFromTheirStart)
{
    PeriodFrameArray p{};
    const double fps = 25;
    // Periods count from 1: period n keeps its start at index 2n - 1 and its end at 2n, so index 0
    // is unused. A mark left at 0 is not set.
    auto set = [&](int period, qint64 start, qint64 end) {
        p[size_t(2 * period - 1)] = start;
        p[size_t(2 * period)] = end;
    };
    set(1, 1000, 1000 + 46 * 60 * 25);       // a 46-minute first half
    set(2, 100000, 100000 + 48 * 60 * 25);
    set(3, 200000, 200000 + 15 * 60 * 25);
    set(4, 230000, 230000 + 15 * 60 * 25);
    struct Case {
        qint64 frame;
        const char *clock;
    };
    // Seconds are rounded: 12 frames are 0.48 s and read 00:00, 13 are 0.52 s and read 00:01. The
    // second half begins at 45:00 although the first lasted 46 minutes, as added time does not
    // carry over. The last frame of a period still has a clock, here 120:00, while frame 180000
    // lies between two periods and has none.
    const Case cases[] = {
        {999, ""}, {1000, "00:00"}, {1000 + 25 * 61, "01:01"}, {1012, "00:00"}, {1013, "00:01"},
        {100000, "45:00"}, {100000 + 25 * 72, "46:12"}, {200000, "90:00"}, {230000 + 25 * 900, "120:00"},
        {180000, ""}, {-5, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MatchClock(c.frame, p, fps), QString(c.clock)) << c.frame;
    // A rate of zero gives an empty clock, as no time can be worked out from it.
    EXPECT_EQ(MatchClock(1000, p, 0), "");
    // A first half shorter than 45 minutes carries its real length.
    set(1, 1000, 1000 + 40 * 60 * 25);
    EXPECT_EQ(MatchClock(100000, p, fps), "40:00");
    // Overlapping periods: the later one wins (the first half alone reads 40:00).
    set(2, 60000, 100000);
    // Frame 61000 is the last one of the first half and 1000 frames, or 40 s, into the second. The
    // second half starts from the first half's real 40 minutes, which gives 40:40.
    EXPECT_EQ(MatchClock(61000, p, fps), "40:40");
    // The caption forms: style 1 keeps its parentheses round an empty clock;
    // an event caption's prefix is empty outside the periods.
    struct Form {
        qint64 frame;
        int style;
        const char *caption;
        const char *eventPrefix;
    };
    const Form forms[] = {
        {61000, 1, "(40:40)  ", "(40:40)  "}, {180000, 1, "()  ", ""}, {-5, 1, "()  ", ""},
        {61000, 2, "40:40", "(40:40)  "},     {180000, 2, "", ""},     {61000, 0, "", "(40:40)  "},
    };
    for (const Form &f : forms) {
        EXPECT_EQ(MatchClockCaption(f.frame, p, fps, f.style), QString(f.caption)) << f.frame << " " << f.style;
        // The event prefix is made from the style 2 text whatever style the case names, because
        // that style is empty outside the periods. Style 1 would leave "()" in front of the
        // caption.
        EXPECT_EQ(EventClockPrefix(MatchClockCaption(f.frame, p, fps, 2)), QString(f.eventPrefix)) << f.frame;
    }
    EXPECT_EQ(MatchClockCaption(61000, p, fps, 5, "as before"), "as before");
}

// A period with its end and no start (a record saved before the set-up
// asked for the start first) counts from the video's start, as such records
// always read; the clocks of the other periods follow from it as before.
TEST(MatchClock, APeriodWithoutItsStartCountsFromTheVideosStart)
{
    // Halves at 1000..68500 and 80000..147500 (45 minutes each at 25 fps).
    const PeriodFrameArray halves{0, 1000, 68500, 80000, 147500};
    struct Case {
        const char *what;
        int unsetStart;     // the mark left at 0 (1 first half, 3 second half, 5 extra time 1)
        qint64 end;         // that period's end
        qint64 frame;
        const char *clock;
    };
    // With the start at 0 a period covers the video from its beginning and, being the later one,
    // wins over the periods it overlaps. Frame 1325 is 53 s, so extra time reads 90:53. For the
    // second half the minutes of the first are added only after it: 1325 reads 00:53, but 90000,
    // an hour in, reads 60 + 45 = 105:00.
    const Case cases[] = {
        {"extra time's end alone, in the first half", 5, 250000, 1325, "90:53"},
        {"extra time's end alone, between the halves", 5, 250000, 75000, "140:00"},
        {"the second half's end alone, in the first half", 3, 147500, 1325, "00:53"},
        {"the second half's end alone, after the first half", 3, 147500, 90000, "105:00"},
        {"the first half's end alone, before the second half", 1, 68500, 500, "00:20"},
        {"the first half's end alone, in the second half", 1, 68500, 80250, "45:10"},
        {"the first half's end alone, after it", 1, 68500, 75000, ""},
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh copy of the complete halves and changes one period only,
        // so no mark carries over from the case before.
        PeriodFrameArray p = halves;
        p[size_t(c.unsetStart)] = 0;
        p[size_t(c.unsetStart + 1)] = c.end;
        EXPECT_EQ(MatchClock(c.frame, p, 25), QString(c.clock)) << c.what;
    }
}

TEST(MatchClock, TimeReferencesFollowTheVideoRate)
{
    const QString refs = "100;2350;2500;4800;0;0;0;0;0;0;0;0;0;0;0;0;0;0;";
    // The list's first entry goes to index 1. The stored rate is written with a decimal comma and
    // has to be read as 25; equal rates leave the frames as they are.
    const PeriodFrameArray same = ReadTimeReferences(refs, "25,00000000000", 25);
    EXPECT_EQ(same[1], 100);
    EXPECT_EQ(same[4], 4800);
    EXPECT_EQ(same[18], 0);
    // The marks are scaled by video rate over stored rate, 50 / 25 = 2, so that they point to the
    // same moments in a video with twice the frames.
    const PeriodFrameArray doubled = ReadTimeReferences(refs, "25,00000000000", 50);
    EXPECT_EQ((std::vector<qint64>{doubled[1], doubled[2], doubled[3], doubled[4]}),
              (std::vector<qint64>{200, 4700, 5000, 9600}));
    // A list of 17 entries leaves the last mark at 0, and an empty rate leaves the frames
    // unscaled.
    const PeriodFrameArray shortList = ReadTimeReferences("1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17", "", 25);
    EXPECT_EQ(shortList[17], 17);
    EXPECT_EQ(shortList[18], 0);
    EXPECT_EQ(ReadTimeReferences("5;x;7;", "abc", 50)[2], 0);
    // An entry that cannot be read becomes 0 but keeps its place, so the 7 stays at index 3. It is
    // not doubled either, since "abc" gives no rate to scale from.
    EXPECT_EQ(ReadTimeReferences("5;x;7;", "abc", 50)[3], 7);
    // Halves go to the even frame: 3 and 5 at half the rate.
    const PeriodFrameArray halved = ReadTimeReferences("3;5;", "25,00000000000", 12.5);
    // 3 x 0.5 = 1.5 and 5 x 0.5 = 2.5 both go to 2, the even neighbour, as the capture windows do.
    EXPECT_EQ(halved[1], 2);
    EXPECT_EQ(halved[2], 2);
}

// ---------------------------------------------------------------- match sheet

TEST(MatchSheet, EntriesGoInFrameOrderAndCountForTheNamedTeam)
{
    RegisterFixture f;
    SheetPick pick;
    pick.teams = {"Atletico Sur", "", "Sur", ""};
    pick.selectedA = "[9] Juan";
    // Registers the event first and then its sheet entry, because the entry is made from the
    // event's row in the grid. The result is the sheet row it was placed in.
    auto entry = [&](qint64 frame, const QString &subject, int code) {
        auto q = VariableRequest(frame, 12, 4, "Gol");
        q.type = PresetEvent;
        q.subject = subject;
        q.image = 114;
        q.selectedImage = 113;
        const auto e = f.reg.Insert(f.tree, q);
        return AddMatchSheetEntry(f.store.HG_ActaDigital, f.grid, e.row, code, frame, pick);
    };
    TextTable &sheet = f.store.HG_ActaDigital;
    // The entries arrive as 9000, 5000, 7000 and end in the order 5000, 7000, 9000. Each returned
    // row is the place at that moment: the first entry later moves from row 1 to row 3.
    EXPECT_EQ(entry(9000, "Sur --> [7] Pedro", 113), 1);
    EXPECT_EQ(entry(5000, "Atletico Sur --> [9] Juan", 113), 1);   // earlier: before the later entry
    EXPECT_EQ(entry(7000, "Atletico Sur", 158), 2);
    // The title row and three entries.
    ASSERT_EQ(sheet.RowCount(), 4);
    EXPECT_EQ(sheet.Cell(2, 1), "5000");
    EXPECT_EQ(sheet.Cell(5, 1), "1");   // team A: "Atletico Sur", not "Sur" inside it
    EXPECT_EQ(sheet.Cell(6, 1), "");
    // Row 3 is the entry at 9000 for team B: its count stands in column 6, and team A's column 5
    // stays empty.
    EXPECT_EQ(sheet.Cell(6, 3), "1");
    EXPECT_EQ(sheet.Cell(5, 3), "");
    EXPECT_EQ(sheet.Cell(12, 2), "[9] Juan");
    EXPECT_EQ(sheet.Cell(7, 2), "158");
    EXPECT_EQ(sheet.Cell(8, 1), "113");
    EXPECT_EQ(sheet.CurrentRow(), 2);

    struct Case {
        const char *subject;
        int team;
    };
    const SheetTeams teams{"Atletico Sur", "ATS", "Sur", "SUR"};
    // The whole subject before the arrow has to equal one of the team's two names. A part of a
    // name ("Atletico") or a longer name that contains it ("Real Atletico Sur") counts for nobody.
    const Case cases[] = {
        {"Atletico Sur", 1}, {"ATS --> [1] Luis", 1}, {"SUR", 2}, {"Sur --> x", 2},
        {"Atletico", 0}, {"Real Atletico Sur", 0}, {"", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SheetEntryTeam(c.subject, teams), c.team) << c.subject;

    // The sheet entry of a preset goes with it.
    const int row = FindEventRow(f.grid, 3);
    // Key 3 is the event at 7000, whose entry is in sheet row 2. The entry is found through the
    // event's row, so this has to run while that row is still in the grid. Afterwards the entry at
    // 9000 with code 113 moves up to row 2.
    EXPECT_TRUE(DeleteMatchSheetEntryOfEvent(sheet, f.grid, row));
    EXPECT_EQ(sheet.RowCount(), 3);
    EXPECT_EQ(sheet.Cell(7, 2), "113");
}
