#include "platform/TextTable.h"

#include <QSignalSpy>
#include <functional>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

TEST(TextTable, CellsRowsAndGrowth)
{
    TextTable t(3, 2);
    EXPECT_EQ(t.ColCount(), 3);
    EXPECT_EQ(t.RowCount(), 2);
    EXPECT_TRUE(t.SetCell(2, 1, "x"));
    EXPECT_EQ(t.Cell(2, 1), "x");
    EXPECT_EQ(t.Cell(5, 1), "");   // outside: empty, no crash
    EXPECT_EQ(t.Cell(0, 99), "");
    EXPECT_FALSE(t.SetCell(3, 0, "no such column"));
    EXPECT_FALSE(t.SetCell(0, -1, "no such row"));
    EXPECT_TRUE(t.SetCell(0, 4, "grows"));
    EXPECT_EQ(t.RowCount(), 5);
    EXPECT_EQ(t.Row(3).size(), 3);

    t.InsertRow(1);
    EXPECT_EQ(t.Cell(2, 2), "x");
    t.DeleteRow(2);
    EXPECT_EQ(t.FindRow(2, "x"), -1);
    EXPECT_EQ(t.FindRow(0, "grows"), 4);
    EXPECT_EQ(t.FindEmptyRow(0, 1, 1), 1);
    t.SetRow(0, {"a", "b", "c", "extra"});
    EXPECT_EQ(t.Row(0), QStringList({"a", "b", "c"}));
    t.Clear(3);
    EXPECT_EQ(t.RowCount(), 3);
    EXPECT_EQ(t.Cell(0, 0), "");
}

TEST(TextTable, CurrentRowStaysInsideAndSignals)
{
    TextTable t(2, 3);
    QSignalSpy spy(&t, &TextTable::CurrentRowChanged);
    t.SetCurrentRow(2);
    t.SetCurrentRow(2);
    t.SetCurrentRow(10);   // clamped to the last row: no change
    EXPECT_EQ(t.CurrentRow(), 2);
    EXPECT_EQ(spy.count(), 1);
    t.DeleteRow(2);
    EXPECT_EQ(t.CurrentRow(), 1);
    t.SetRowCount(0);
    EXPECT_EQ(t.CurrentRow(), -1);
    EXPECT_EQ(t.AppendRow(), 0);
    EXPECT_EQ(t.CurrentRow(), 0);
}

// What is made from a table is made again only when its revision moved:
// every change of cells or rows moves it, the cursor does not, and no
// two tables ever stand at the same revision.
TEST(TextTable, EveryChangeMovesTheRevisionAndNoOtherTableTakesIt)
{
    const std::vector<std::pair<const char *, std::function<void(TextTable &)>>> changes = {
        {"SetCell", [](TextTable &t) { t.SetCell(1, 1, "x"); }},
        {"SetCell past the end", [](TextTable &t) { t.SetCell(0, 9, "x"); }},
        {"SetRow", [](TextTable &t) { t.SetRow(1, QStringList{"a", "b"}); }},
        {"SetRow taken", [](TextTable &t) { t.SetRow(2, QStringList{"a", "b"}); }},
        {"SetRowCount", [](TextTable &t) { t.SetRowCount(1); }},
        {"SetColCount", [](TextTable &t) { t.SetColCount(5); }},
        {"AppendRow", [](TextTable &t) { t.AppendRow(); }},
        {"InsertRow", [](TextTable &t) { t.InsertRow(0); }},
        {"DeleteRow", [](TextTable &t) { t.DeleteRow(0); }},
        {"Clear", [](TextTable &t) { t.Clear(3); }},
        {"ClearCells", [](TextTable &t) { t.ClearCells(); }},
        {"Restore", [](TextTable &t) { t.Restore(TextTable(2, 2).Save()); }},
    };
    for (const auto &[name, change] : changes) {
        TextTable t(3, 3);
        t.SetCell(0, 0, "y");
        const quint64 before = t.Revision();
        change(t);
        EXPECT_NE(t.Revision(), before) << name;
    }
    TextTable t(3, 3);
    t.SetCell(1, 1, "x");
    const quint64 before = t.Revision();
    t.SetCurrentRow(2);
    t.SetCell(1, 1, "x"); // the text it holds
    EXPECT_EQ(t.Revision(), before);
    // A table made later, or another one changed, never stands where this one stood.
    TextTable other(3, 3);
    EXPECT_NE(other.Revision(), before);
    other.SetCell(0, 0, "z");
    EXPECT_NE(other.Revision(), before);
}
