// The variables tree editor offscreen: new primary and secondary variables,
// delete, the move buttons, drops inside a tree and onto another group, the
// capture seconds, the icon chooser, and an edited set read back.
#include "TestSupport.h"
#include "VariablesPageFixture.h"

#include "app/LanguageTable.h"
#include "platform/ClickLabel.h"
#include "platform/MessageBoxes.h"
#include "widgets/WindowParts.h"

#include <QComboBox>
#include <QEnterEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

namespace {
using namespace variables_page;

// A variable line of a variables file.
QString VarLine(const QString &name, int level, int icon = 31, const QString &before = "10",
                const QString &after = "3", const QString &description = "$$")
{
    // Field order matters, because the numbered places are filled one after another. VarLine("Pase
    // largo", 1, 32, "8", "2") becomes "Pase largo;0;1;0;32;8;2;$$;;0;;clWhite;". The last three
    // go in through a single arg call, so a percent sign in one of them is not taken for a place;
    // one followed by a digit in `name` would be, so names must not contain that.
    return QStringLiteral("%1;0;%2;0;%3;%4;%5;%6;;0;;clWhite;")
        .arg(name)
        .arg(level)
        .arg(icon)
        .arg(before, after, description);
}

// Group 1 from `lines`, group 2 with one variable.
QStringList SetText(const QStringList &group1)
{
    // Robo comes right after the group 1 lines, so its Ref is their number plus one. Tests that
    // expect a certain Ref or grid row count on this: two lines in `group1` make Robo 3 and the
    // next new variable 4.
    return QStringList{"#VARIABLES/CATEGORIAS#", "::GRUPO1::Ataque;$Jugadas$"} + group1 +
           QStringList{"::GRUPO2::Defensa;", VarLine("Robo", 0, 40), "::GRUPO3::;", "::GRUPO4::;", "::GRUPO5::;"};
}

// Gives the first match in tree order, so names inside one group have to differ for a test to
// reach the node it means. Callers that use the result at once rely on the name being there.
RichTreeNode *Find(TFormConfig *w, int group, const QString &name)
{
    for (RichTreeNode *node : w->GroupTree(group)->Items()->Nodes())
        if (node->Text() == name)
            return node;
    return nullptr;
}

// Each group's nodes in tree order: level, text, icon, state image, bold,
// and the row's seconds, description and short code.
QStringList Dump(TFormConfig *w)
{
    // The Ref is left out on purpose of comparison: two dumps are equal when the trees look the
    // same and their rows hold the same texts, even if the variables were numbered differently.
    QStringList out;
    for (int g = 0; g < kVariableGroups; ++g) {
        out << QStringLiteral("G%1 %2 %3").arg(g + 1).arg(w->GroupName(g), w->GroupDescription(g));
        for (RichTreeNode *node : w->GroupTree(g)->Items()->Nodes()) {
            // The row is looked up through the node, not by position in the tree, so a node that
            // lost the link to its row shows up as wrong seconds or texts in the dump.
            const int row = w->VariableRow(node);
            const auto cell = [&](int col) { return w->HyperGrid_Variables.Cell(col, row); };
            // The state image is reduced to 1 or 0, there or not. The last four values go in
            // together; an empty description leaves two spaces in a row, as in "0 Corner i30 s0 b1
            // 11/3  COR".
            out << QStringLiteral("%1 %2 i%3 s%4 b%5 %6/%7 %8 %9")
                       .arg(node->Level())
                       .arg(node->Text())
                       .arg(node->ImageIndex())
                       .arg(node->StateIndex() >= 0 ? 1 : 0)
                       .arg(node->Bold())
                       .arg(cell(VariableColumn::SecondsBefore), cell(VariableColumn::SecondsAfter),
                            cell(VariableColumn::Description), cell(VariableColumn::ShortName));
        }
    }
    return out;
}

// Each test writes its own set, opens the form on it and calls handlers or clicks widgets
// directly. The helpers turn a kind of hit into a point, so that drops can be tried without a real
// mouse drag.
class VariableTree : public VariablesPage
{
protected:
    std::unique_ptr<TFormConfig> OpenSet(const QStringList &group1)
    {
        // The file must be written before the form opens, since it is the only set OpenSet
        // provides and the form is expected to come up with it in use. With two sets, as in the
        // test without a file in use, none is chosen.
        Write(shared + "Set.var", SetText(group1));
        auto w = Open();
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning the form cannot do.
        EXPECT_EQ(w->CurrentVariablesFile, shared + "Set.var");
        return w;
    }

    // A point of the node's row where the tree's hit test gives `hit`.
    static QPoint PointOn(TrcTreeView *tree, RichTreeNode *node, TrcTreeView::HitTest hit)
    {
        // The rectangle is that of the row as scrolled now, so a node outside the viewport has to
        // be made visible before this is called.
        const QRect row = tree->visualRect(tree->Items()->IndexOf(node));
        // Tries the row's middle line pixel by pixel from the left and takes the first point that
        // fits. This keeps the tests free of fixed offsets for indent, icon and label, which
        // change with level and style.
        for (int x = 0; x < tree->viewport()->width(); ++x) {
            const QPoint at(x, row.center().y());
            if (tree->GetHitTestInfoAt(at) == hit && tree->GetNodeAt(at) == node)
                return at;
        }
        // The test goes on with the point (0, 0) after this, so later failures in the same case
        // may only follow from this one.
        ADD_FAILURE() << "no such point for " << node->Text().toStdString();
        return {};
    }
    // Three pixels above the lower edge. It lies below the nodes only while the rows do not fill
    // the viewport, so the caller has to check the hit first.
    static QPoint Below(TrcTreeView *tree) { return QPoint(20, tree->viewport()->height() - 3); }
};

TEST_F(VariableTree, NewPrimaryVariablesTakeTheNextRefEvenAfterDeletionsAndTheDefaults)
{
    // The Refs run in file order: Pase 1, Pase largo 2, Robo 3 in the other group. The next one is
    // therefore counted over all groups, not within the tree that takes the new node.
    auto w = OpenSet({VarLine("Pase", 0), VarLine("Pase largo", 1, 32, "8", "2")});
    TrcTreeView *tree = w->GroupTree(0);
    ASSERT_FALSE(w->VariablesChanged());

    w->BtnInsertarNodo->click();
    RichTreeNode *added = tree->Items()->TopLevel(1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Text(), LangText[2115]);
    EXPECT_EQ(added->Data(), 4) << "one above the largest Ref (Robo is 3)";
    EXPECT_TRUE(added->Bold());
    EXPECT_EQ(added->ImageIndex(), 30);
    EXPECT_EQ(tree->Selected(), added);
    const int row = w->VariableRow(added);
    EXPECT_EQ(row, 4);
    // The whole row is compared, so a default written to the wrong column is caught as well. The
    // values 30, 10 and 3 are the icon and the seconds of a new primary variable.
    EXPECT_EQ(w->HyperGrid_Variables.Row(row),
              QStringList({"4", "1", LangText[2115], "2", "0", "1", "30", "10", "3", "", "", "0", "", ""}));
    EXPECT_EQ(w->HyperGrid_Variables.CurrentRow(), row);
    EXPECT_EQ(w->EditVariableSeleccionada->text(), LangText[2115]);
    EXPECT_EQ(w->Label_SegAntes->text(), "10");
    EXPECT_EQ(w->Label_SegDespues->text(), "3");
    EXPECT_TRUE(w->PanelVarSelecc->isVisible());
    EXPECT_TRUE(w->BtnInsertarNodoHijo->isEnabled());
    EXPECT_TRUE(w->VariablesChanged());

    // A deleted variable's Ref is never taken again, nor is its row.
    w->BtnEliminarVariable->click();
    w->BtnInsertarNodo->click();
    // After the deletion the largest Ref in the trees is 3 again. Counting from the nodes alone
    // would give 4 and tie the new variable to the deleted one's row, which stays in the grid.
    EXPECT_EQ(tree->Items()->TopLevel(1)->Data(), 5);
    EXPECT_EQ(w->VariableRow(tree->Items()->TopLevel(1)), 5);
}

TEST_F(VariableTree, ASecondaryVariableInheritsIconAndSecondsButNoDescriptionAndStopsUnderLevelEight)
{
    QStringList chain;
    // Nine nodes, each the child of the one before. The icon grows with the level, so L2 has 33 +
    // 2 = 35 and an inherited icon tells which node it came from.
    for (int level = 0; level <= 8; ++level)
        chain << VarLine(QStringLiteral("L%1").arg(level), level, 33 + level, "7", "5", "$Texto$");
    auto w = OpenSet(chain);
    TrcTreeView *tree = w->GroupTree(0);

    Select(w.get(), 0, "L2");
    ASSERT_EQ(w->Memo_Observac_Variable->toPlainText(), "Texto");
    // The command also selects the new node, and the lines below depend on that to get hold of it.
    // L2 already has L3 at index 0, so the new child takes index 1 at level 3.
    w->BtnInsertarNodoHijo->click();
    RichTreeNode *child = tree->Selected();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Parent(), Find(w.get(), 0, "L2"));
    EXPECT_EQ(child->Index(), 1) << "after the parent's last child";
    EXPECT_EQ(child->Text(), LangText[2115]);
    EXPECT_EQ(child->ImageIndex(), 35);
    EXPECT_FALSE(child->Bold());
    const int row = w->VariableRow(child);
    EXPECT_EQ(w->HyperGrid_Variables.Cell(VariableColumn::ImageIndex, row), "35");
    EXPECT_EQ(w->HyperGrid_Variables.Cell(VariableColumn::SecondsBefore, row), "7");
    EXPECT_EQ(w->HyperGrid_Variables.Cell(VariableColumn::SecondsAfter, row), "5");
    EXPECT_EQ(w->HyperGrid_Variables.Cell(VariableColumn::Description, row), "");
    EXPECT_EQ(w->HyperGrid_Variables.Cell(VariableColumn::Level, row), "3");
    EXPECT_EQ(w->Memo_Observac_Variable->toPlainText(), "") << "the box shows the new variable's own description";

    // Level 7 still takes a child, level 8 none.
    const int count = tree->Items()->Count();
    Select(w.get(), 0, "L7");
    w->BtnInsertarNodoHijo->click();
    EXPECT_EQ(tree->Items()->Count(), count + 1);
    Select(w.get(), 0, "L8");
    w->TreeViewVariables_G1KeyUp(Qt::Key_Insert);
    EXPECT_EQ(tree->Items()->Count(), count + 1);
    EXPECT_EQ(tree->Selected(), Find(w.get(), 0, "L8"));
}

TEST_F(VariableTree, WithoutAFileInUseTheNewNameBoxOpensAndNothingIsAdded)
{
    Write(shared + "Uno.var", SetText({VarLine("Pase", 0)}));
    Write(shared + "Dos.var", SetText({VarLine("Tiro", 0)}));
    auto w = Open();
    // The precondition of the test: two sets were written, so the form has no reason to prefer one
    // and leaves the box empty.
    ASSERT_TRUE(w->FCB_File_Var->currentText().isEmpty());
    w->BtnInsertarNodo->click();
    EXPECT_TRUE(w->Edit_Nuevo_ArchivoVar->isVisible());
    EXPECT_EQ(w->GroupTree(0)->Items()->Count(), 0);
    // Ins with nothing selected is the same command.
    w->Edit_Nuevo_ArchivoVar->hide();
    // The box was hidden just before, so its being visible again can only come from the key.
    w->TreeViewVariables_G1KeyUp(Qt::Key_Insert);
    EXPECT_TRUE(w->Edit_Nuevo_ArchivoVar->isVisible());
    EXPECT_EQ(w->GroupTree(0)->Items()->Count(), 0);
    EXPECT_FALSE(w->VariablesChanged());
}

TEST_F(VariableTree, DeleteTakesTheBranchWithoutAQuestionAndAnEmptiedTreeHidesThePanel)
{
    auto w = OpenSet({VarLine("Pase", 0), VarLine("Pase largo", 1), VarLine("Pase corto", 1)});
    int asked = 0;
    // Answers in place of the user, so a question would be counted and not leave the test waiting
    // in a modal box.
    SetMessageResponder([&](const MessageRecord &) {
        ++asked;
        return QMessageBox::Ok;
    });
    Select(w.get(), 0, "Pase");
    w->TreeViewVariables_G1KeyUp(Qt::Key_Delete);
    // The responder holds a reference to the local `asked`, so it has to be taken out before the
    // test returns.
    SetMessageResponder(nullptr);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(w->GroupTree(0)->Items()->Count(), 0);
    // Deleting takes away nodes, not grid rows. Row numbers follow the Refs, and keeping the rows
    // leaves those of the remaining variables as they were.
    EXPECT_EQ(w->HyperGrid_Variables.Cell(VariableColumn::Text, 2), "Pase largo") << "rows stay";
    EXPECT_FALSE(w->PanelVarSelecc->isVisible());
    for (QToolButton *b : {w->BtnInsertarNodoHijo, w->BtnEliminarVariable, w->BtnSubirJug, w->BtnBajarJug})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(w->VariablesChanged());
}

TEST_F(VariableTree, MoveButtonsFollowTheSiblingsAndMovesKeepThePrimaryStyle)
{
    auto w = OpenSet({VarLine("A", 0), VarLine("A1", 1), VarLine("B", 0), VarLine("C", 0)});
    // Only siblings count, not neighbours in the tree: A1 has A above it and B below, yet as an
    // only child it can move neither way.
    const struct {
        int group;
        const char *name;
        bool up, down;
    } cases[] = {
        {1, "Robo", false, false}, // the only root
        {0, "A", false, true},     // the first of three
        {0, "B", true, true},      // the middle one
        {0, "C", true, false},     // the last one
        {0, "A1", false, false},   // an only child
    };
    for (const auto &c : cases) {
        Select(w.get(), c.group, c.name);
        EXPECT_EQ(w->BtnSubirJug->isEnabled(), c.up) << c.name;
        EXPECT_EQ(w->BtnBajarJug->isEnabled(), c.down) << c.name;
    }

    // A moves down with its child, stays bold, and the buttons follow.
    Select(w.get(), 0, "A");
    w->BtnBajarJug->click();
    const RichTreeModel *items = w->GroupTree(0)->Items();
    EXPECT_EQ(items->TopLevel(0)->Text(), "B");
    EXPECT_EQ(items->TopLevel(1)->Text(), "A");
    // The branch moves as a whole; A1 is still under A and has not been left behind at the old
    // place.
    EXPECT_EQ(items->TopLevel(1)->Item(0)->Text(), "A1");
    EXPECT_TRUE(items->TopLevel(1)->Bold());
    EXPECT_TRUE(w->BtnSubirJug->isEnabled());
    EXPECT_TRUE(w->VariablesChanged());
    w->BtnSubirJug->click();
    // A is first after the click before, and a click on a disabled Qt button does nothing, so the
    // order must stay as it is.
    w->BtnSubirJug->click(); // already first: nothing
    EXPECT_EQ(items->TopLevel(0)->Text(), "A");
    EXPECT_FALSE(w->BtnSubirJug->isEnabled());
}

TEST_F(VariableTree, DropsInsideATreeFollowTheHitTestAndRefuseCyclesAndDepthsPastFifteen)
{
    const QStringList small = {VarLine("A", 0), VarLine("A1", 1), VarLine("B", 0), VarLine("B1", 1), VarLine("C", 0)};
    // D0 to D14 form one chain of fifteen levels, with B and B1 as a separate branch. Drops have a
    // limit of their own: new children stop at level 8, but a branch may be dropped as deep as 15,
    // measured at its deepest node and not at the one dragged.
    QStringList deep;
    for (int level = 0; level <= 14; ++level)
        deep << VarLine(QStringLiteral("D%1").arg(level), level);
    deep << VarLine("B", 0) << VarLine("B1", 1);

    const struct {
        const QStringList *set;
        const char *moved;
        const char *on; // null: below the nodes
        TrcTreeView::HitTest where;
        const char *parentAfter; // null: a refused drop; "" the top level
        int indexAfter;
    } cases[] = {
        {&small, "C", "A1", TrcTreeView::htOnLabel, "A1", 0},    // the last child of the node
        {&small, "C", "B", TrcTreeView::htOnIcon, "B", 1},       // after its children
        {&small, "C", "B", TrcTreeView::htOnStateIcon, "B", 1},
        {&small, "A", nullptr, TrcTreeView::htBelow, "", 2},     // the last root
        {&small, "C", "A1", TrcTreeView::htOnIndent, "A", 0},    // in front of it
        {&small, "C", "A1", TrcTreeView::htOnRight, nullptr, 0}, // elsewhere: nothing
        {&small, "B", "B1", TrcTreeView::htOnLabel, nullptr, 0}, // into its own branch
        {&small, "B", "B", TrcTreeView::htOnLabel, nullptr, 0},  // onto itself
        {&deep, "B", "D14", TrcTreeView::htOnLabel, nullptr, 0}, // B1 would stand at level 16
        {&deep, "B", "D13", TrcTreeView::htOnLabel, "D13", 1},   // B1 at 15, the deepest kept
    };
    for (const auto &c : cases) {
        const std::string label = std::string(c.moved) + " on " + (c.on ? c.on : "below");
        // A fresh file and form for each case, so no drop starts from the order the one before it
        // left behind.
        auto w = OpenSet(*c.set);
        TrcTreeView *tree = w->GroupTree(0);
        // The drop handler is given only the tree and the point, so the node to move has to be the
        // selected one.
        RichTreeNode *moved = Select(w.get(), 0, c.moved);
        ASSERT_NE(moved, nullptr);
        const QStringList before = Dump(w.get());
        QPoint at;
        if (c.on) {
            RichTreeNode *on = Find(w.get(), 0, c.on);
            // In the deep set the target may lie outside the viewport. The events are then
            // processed so that the scrolling is done before the point is worked out.
            tree->MakeVisible(on);
            QCoreApplication::processEvents();
            at = PointOn(tree, on, c.where);
        } else {
            at = Below(tree);
            ASSERT_EQ(tree->GetHitTestInfoAt(at), TrcTreeView::htBelow) << label;
        }
        const bool moves = w->TreeViewVariables_G1DragDrop(tree, at);
        EXPECT_EQ(moves, c.parentAfter != nullptr) << label;
        if (!c.parentAfter) {
            // The dump covers all five groups, so a refused drop must leave order, levels, style
            // and rows untouched, not only the node that was dragged.
            EXPECT_EQ(Dump(w.get()), before) << label;
            EXPECT_FALSE(w->VariablesChanged()) << label;
            continue;
        }
        // The old pointer is still used here: a drop inside a tree moves the node itself and does
        // not replace it with a copy. A root has no parent and gives a null string, which compares
        // equal to the "" of the table.
        EXPECT_EQ(moved->Parent() ? moved->Parent()->Text() : QString(), QString::fromLatin1(c.parentAfter)) << label;
        EXPECT_EQ(moved->Index(), c.indexAfter) << label;
        // The style follows the new level. C loses its bold type under A1, while A dropped below
        // the nodes remains a root and keeps it.
        EXPECT_EQ(moved->Bold(), moved->Level() == 0) << label;
        EXPECT_EQ(tree->Selected(), moved) << label;
        EXPECT_TRUE(w->VariablesChanged()) << label;
    }
}

TEST_F(VariableTree, AGroupButtonTakesABranchFromAnotherGroupAsABoldRoot)
{
    auto w = OpenSet({VarLine("P", 0), VarLine("S", 1), VarLine("S1", 2), VarLine("S2", 2)});
    TrcTreeView *g1 = w->GroupTree(0), *g2 = w->GroupTree(1);
    EXPECT_FALSE(w->BtnVariables_G1DragOver(0, g1)) << "its own group's tree";
    EXPECT_TRUE(w->BtnVariables_G1DragOver(1, g1));
    EXPECT_FALSE(w->BtnVariables_G1DragOver(1, w->EditVariableSeleccionada));

    RichTreeNode *s = Select(w.get(), 0, "S");
    // Read before the drop, because group 2 receives a copy and the node `s` points to leaves
    // group 1. The pointer must not be used afterwards.
    const qint64 ref = s->Data();
    w->BtnVariables_G1DragDrop(0, g1); // refused: nothing happens
    EXPECT_EQ(g1->Items()->Count(), 4);
    w->BtnVariables_G1DragDrop(1, g1);
    // Four nodes less S and its two children leaves P alone.
    ASSERT_EQ(g1->Items()->Count(), 1);
    ASSERT_EQ(g2->Items()->TopLevelCount(), 2);
    RichTreeNode *root = g2->Items()->TopLevel(1);
    EXPECT_EQ(root->Text(), "S");
    EXPECT_EQ(root->Data(), ref) << "the copy keeps its Ref and so its row";
    EXPECT_TRUE(root->Bold());
    ASSERT_EQ(root->Count(), 2);
    EXPECT_EQ(root->Item(0)->Text(), "S1");
    EXPECT_EQ(root->Item(1)->Text(), "S2");
    EXPECT_FALSE(root->Item(0)->Bold());
    EXPECT_FALSE(w->PanelVarSelecc->isVisible()) << "the variable shown has left the group";
    EXPECT_TRUE(w->VariablesChanged());

    // Group 2's only variable leaves it empty: the page is refreshed.
    w->BtnVariables[1]->click();
    Select(w.get(), 1, "S");
    // S goes back first so that Robo is the last one in group 2. Group 1 then holds the roots P, S
    // and Robo, which is why Robo is looked for at index 2 below.
    w->BtnVariables_G1DragDrop(0, g2);
    Select(w.get(), 1, "Robo");
    ASSERT_TRUE(w->PanelVarSelecc->isVisible());
    w->BtnVariables_G1DragDrop(0, g2);
    EXPECT_EQ(g2->Items()->Count(), 0);
    EXPECT_EQ(g1->Items()->TopLevel(2)->Text(), "Robo");
    // The group that gave the variable stays open, although it is now empty; the drop does not
    // switch to the one that received it.
    EXPECT_EQ(w->CurrentGroup(), 1);
    EXPECT_FALSE(w->PanelVarSelecc->isVisible());
    EXPECT_FALSE(w->BtnEliminarVariable->isEnabled());
}

TEST_F(VariableTree, CaptureSecondsStopAtZeroHaveNoUpperLimitAndTakeTheWheelOnlyOverTheirLabels)
{
    auto w = OpenSet({VarLine("Pase", 0, 31, "1", "999")});
    Select(w.get(), 0, "Pase");
    const int row = w->HyperGrid_Variables.CurrentRow();
    const auto cell = [&](int col) { return w->HyperGrid_Variables.Cell(col, row); };
    // The value starts at 1, so the first click brings it to 0 and the second has nothing left to
    // take away.
    QTest::mouseClick(w->Label_SegAntes, Qt::RightButton);
    QTest::mouseClick(w->Label_SegAntes, Qt::MiddleButton);
    EXPECT_EQ(w->Label_SegAntes->text(), "0");
    EXPECT_EQ(cell(VariableColumn::SecondsBefore), "0");
    QTest::mouseClick(w->findChild<QLabel *>("Label_SegAntesPost"), Qt::LeftButton);
    EXPECT_EQ(cell(VariableColumn::SecondsBefore), "1") << "the captions count too";
    QTest::mouseClick(w->findChild<QLabel *>("Label_SegDespuesPre"), Qt::LeftButton);
    EXPECT_EQ(cell(VariableColumn::SecondsAfter), "1000");
    EXPECT_TRUE(w->VariablesChanged());

    const auto wheel = [](QWidget *target, int dy) {
        // The event is sent straight to the widget and handled before the call returns. The angle
        // is in eighths of a degree, so 120 is one notch of an ordinary wheel.
        QWheelEvent e(QPointF(2, 2), target->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, dy), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &e);
    };
    // Entering has to come before the wheel: it sets the form's tag to 102, which marks these
    // seconds as the ones to change, and leaving sets it back to 0. No real pointer moves here, so
    // both events are sent by hand.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), w->Label_SegDespues->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(w->Label_SegDespues, &enter);
    EXPECT_EQ(TagOf(w.get()), 102);
    EXPECT_TRUE(w->Label_SegDespues->font().bold());
    // Turning down raises the value and turning up lowers it: 1000 becomes 1001, then two notches
    // up give 999.
    wheel(w->Label_SegDespues, -120); // down
    EXPECT_EQ(cell(VariableColumn::SecondsAfter), "1001");
    wheel(w->Label_SegDespues, 120);
    wheel(w->Label_SegDespues, 120);
    EXPECT_EQ(cell(VariableColumn::SecondsAfter), "999");
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w->Label_SegDespues, &leave);
    EXPECT_EQ(TagOf(w.get()), 0);
    EXPECT_FALSE(w->Label_SegDespues->font().bold());
    w->FormMouseWheel(true);
    EXPECT_EQ(cell(VariableColumn::SecondsAfter), "999") << "the wheel away from the labels";
}

TEST_F(VariableTree, TheIconChooserLaysOutSixtyFourIconsAndPicksGiveEachNodeItsOwnIcon)
{
    auto w = OpenSet({VarLine("Pase", 0, 31), VarLine("Pase largo", 1, 32)});
    // No name: the icon opens nothing.
    w->Image_IconoVariableClick();
    EXPECT_FALSE(w->Panel_ElegirIconoVariable->isVisible());

    // Set to something other than 0, so that the check after opening shows the chooser resets it.
    Program().ShowHotKeysOption = 1;
    Select(w.get(), 0, "Pase largo");
    w->Image_IconoVariableClick();
    QFrame *chooser = w->Panel_ElegirIconoVariable;
    ASSERT_TRUE(chooser->isVisible());
    EXPECT_EQ(Program().ShowHotKeysOption, 0) << "the trees show icons again";
    const QPoint icon = w->Panel_IconoVariable->mapTo(w->PanelConfig_Variables, QPoint(0, 0));
    EXPECT_EQ(chooser->pos(), QPoint(icon.x(), icon.y() + w->Panel_IconoVariable->height() + 1));
    // QRect::bottom() is one less than top plus height, hence the + 1 on both sides. The chooser
    // ends 6 pixels above the lower edge of the panel.
    EXPECT_EQ(chooser->geometry().bottom() + 1,
              w->Panel_GrupoVariables_Mas->geometry().bottom() + 1 - 6);

    QList<ClickLabel *> pictures = chooser->findChildren<ClickLabel *>();
    w->BuildVariableIconPanel(1); // once only
    // The list above was taken before the second build. A build that ran again would give 128
    // pictures here and two for each icon.
    ASSERT_EQ(chooser->findChildren<ClickLabel *>().size(), 64);
    const int step = chooser->width() / 10;
    const auto at = [&](int n) -> ClickLabel * {
        for (ClickLabel *p : pictures)
            if (TagOf(p) == n)
                return p;
        return nullptr;
    };
    // Icons 30 to 93 stand in eight rows of eight. For 86, 86 - 30 = 56 gives row 7 and the first
    // column: left 6 + step, top 18 + 7 * 18 = 144. The table checks the ends of the first and
    // last rows and the step to the second.
    const struct { int icon, left, top; } places[] = {
        {30, 6 + step, 18}, {37, 6 + 8 * step, 18}, {38, 6 + step, 36}, {86, 6 + step, 144}, {93, 6 + 8 * step, 144}};
    for (const auto &p : places) {
        ClickLabel *picture = at(p.icon);
        ASSERT_NE(picture, nullptr) << p.icon;
        EXPECT_EQ(picture->geometry(), QRect(p.left, p.top, 18, 18)) << p.icon;
    }

    // A pick: the node's images and its row's icon; the parent keeps its own.
    w->Btn_GuardarVarAnalisis->setEnabled(false);
    emit at(50)->clicked();
    RichTreeNode *child = Find(w.get(), 0, "Pase largo");
    EXPECT_EQ(child->ImageIndex(), 50);
    EXPECT_EQ(child->SelectedIndex(), 50);
    const int row = w->VariableRow(child);
    EXPECT_EQ(w->HyperGrid_Variables.Cell(VariableColumn::ImageIndex, row), "50");
    // The node's place among its siblings stays 0; the picked number must go to the icon column
    // alone.
    EXPECT_EQ(w->HyperGrid_Variables.Cell(VariableColumn::Index, row), "0");
    EXPECT_TRUE(w->VariablesChanged());
    EXPECT_TRUE(chooser->isVisible()) << "the chooser stays open";
    Select(w.get(), 0, "Pase");
    emit at(60)->clicked();
    EXPECT_EQ(Find(w.get(), 0, "Pase")->ImageIndex(), 60);
    EXPECT_EQ(child->ImageIndex(), 50);

    // No selection: only the mark.
    w->BtnVariables[0]->click();
    EXPECT_FALSE(chooser->isVisible()) << "a group change hides it";
    w->Btn_GuardarVarAnalisis->setEnabled(false);
    const QStringList before = Dump(w.get());
    w->PickVariableIcon(at(70));
    EXPECT_EQ(Dump(w.get()), before);
    EXPECT_TRUE(w->VariablesChanged());
}

TEST_F(VariableTree, AnEditedSetIsReadBackAsItWasLeft)
{
    auto w = OpenSet({VarLine("Pase", 0), VarLine("Pase largo", 1, 32)});
    w->BtnVariables[2]->click();
    QTest::keyClicks(w->EditNombreGrupoN_Variables, "Balon parado");
    w->BtnInsertarNodo->click();
    // Typing replaces the default name the box shows for a new variable; no step to clear it is
    // needed, and the dump below expects exactly "Corner".
    QTest::keyClicks(w->EditVariableSeleccionada, "Corner");
    QTest::keyClicks(w->EditNombreCortoVariable, "cor");
    QTest::mouseClick(w->Label_SegAntes, Qt::LeftButton);
    // Added after the click on the seconds, so the child takes over 11 and not the default 10.
    w->BtnInsertarNodoHijo->click();
    QTest::keyClicks(w->EditVariableSeleccionada, "Corto");
    QTest::keyClicks(w->Memo_Observac_Variable, "Jugado en corto");
    Select(w.get(), 0, "Pase largo");
    w->BtnVariables_G1DragDrop(2, w->GroupTree(0));
    w->Btn_SaveVar->click();
    ASSERT_FALSE(w->VariablesChanged());
    const QStringList edited = Dump(w.get());
    // 11 is the default 10 plus one left click, and the short name typed as "cor" is kept in
    // capitals. Checking one line in full makes sure the edits arrived, since two dumps could also
    // agree on a set without them.
    EXPECT_TRUE(edited.contains("0 Corner i30 s0 b1 11/3  COR")) << edited.join('\n').toStdString();
    w.reset();

    // Open and not OpenSet, which would write Set.var anew and wipe out the edits. The first form
    // is gone by now, so what is compared comes from the saved file.
    auto again = Open();
    EXPECT_EQ(Dump(again.get()), edited);
}
} // namespace
