#include "setup/SetupRules.h"

#include "platform/TextTable.h"

#include <QFileInfo>

#include <cmath>

std::optional<qint64> SeekFrameForBarClick(int x, int thumbWidth, int barWidth, qint64 frameCount)
{
    const int span = barWidth - thumbWidth - 4;
    if (span <= 0 || frameCount < 1)
        return std::nullopt;
    const double p = double(x - thumbWidth / 2 - 2) * 100.0 / span;
    if (p < 0)
        return 1;
    if (p > 0 && p < 100)
        return qint64(std::nearbyint(double(frameCount) * p / 100.0));
    if (p > 99)
        return frameCount - 1;
    return std::nullopt;
}

void FillOpenMatchesFromSelection(TextTable &open, const TextTable &selected, const QVector<int> &selectedRows)
{
    open.SetColCount(qMax(open.ColCount(), selected.ColCount()));
    open.Clear(qMax(1, int(selectedRows.size())));
    for (int i = 0; i < selectedRows.size(); ++i) {
        const QString key = QString::number(selectedRows[i]);
        for (int row = 0; row < selected.RowCount() && !selected.Cell(0, row).isEmpty(); ++row) {
            if (selected.Cell(0, row) != key)
                continue;
            const QString record = selected.Cell(8, row);
            if (!record.isEmpty() && QFileInfo(record).isFile())
                open.SetRow(i, selected.Row(row));
            break;
        }
    }
    open.SetCurrentRow(0);
}
