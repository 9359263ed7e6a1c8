// The event row the events area picks for the playback frame.
#include "analysis/EventRegister.h"
#include "analysis/Workspace.h"
#include "platform/TextTable.h"

#include <gtest/gtest.h>

TEST(Workspace, EventRowHoldingTheFrame)
{
    TextTable grid(EventCol::Count, 1);
    ResetEventGrid(grid);
    // Number, match, start, end; match "1" is another open match.
    const struct {
        const char *number, *match;
        int start, end;
    } rows[] = {{"1", "1", 100, 400}, {"1", "0", 300, 500}, {"2", "0", 600, 700}, {"", "0", 800, 900},
                {"3", "0", 800, 900}};
    for (int i = 0; i < 5; ++i) {
        const int row = i + 1;
        grid.SetCell(EventCol::Number, row, rows[i].number);
        grid.SetCell(EventCol::Match, row, rows[i].match);
        grid.SetCell(EventCol::Start, row, QString::number(rows[i].start));
        grid.SetCell(EventCol::End, row, QString::number(rows[i].end));
    }
    const struct {
        qint64 frame;
        int row;
    } cases[] = {
        {150, -1},   // only the other match's event holds it
        {350, 2},    // the current match's event, not the other match's earlier row
        {500, 2},    // its last frame
        {650, 3},
        {550, -1},   // between events
        {850, -1},   // past the first row without a number
    };
    for (const auto &c : cases)
        EXPECT_EQ(EventRowHoldingFrame(grid, c.frame, "0"), c.row) << c.frame;
    EXPECT_EQ(EventRowHoldingFrame(grid, 150, "1"), 1);
}
