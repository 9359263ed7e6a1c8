#include "platform/TextTable.h"

#include <QSignalSpy>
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
