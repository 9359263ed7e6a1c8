/*
 * Scans the grid from the top for the event of one match that spans a frame; where events overlap,
 * the upper row wins.
 */
#include "analysis/Workspace.h"

#include "analysis/EventRegister.h"
#include "platform/TextTable.h"

int EventRowHoldingFrame(const TextTable &grid, qint64 frame, const QString &matchRef)
{
    for (int row = 1; row < grid.RowCount(); ++row) {
        bool number = false;
        grid.Cell(EventCol::Number, row).toLongLong(&number);
        if (!number)
            break;
        if (grid.Cell(EventCol::Match, row) != matchRef)
            continue;
        // Both ends count: events 10-20 and 20-30 both hold frame 20.
        if (CellNumber(grid, EventCol::Start, row) <= frame && frame <= CellNumber(grid, EventCol::End, row))
            return row;
    }
    return -1;
}
