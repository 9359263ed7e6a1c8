/*
 * Keeps rows of exactly m_cols text cells, a cursor clamped to them and a revision number. Methods
 * that alter the cells draw a new revision through Changed; those that alter the number of rows
 * also put the cursor back inside, which can emit CurrentRowChanged. When SetCell grows an empty
 * table, that signal comes before the new text is stored.
 */
#include "platform/TextTable.h"

#include <algorithm>
#include <atomic>

namespace {
// Revisions are drawn from one count for every table.
std::atomic<quint64> lastRevision{0};

// Cell and Row return references, so the empty answers must outlive the call.
const QString kEmptyCell;
const QStringList kEmptyRow;

QStringList EmptyRow(int columns)
{
    QStringList row;
    row.reserve(columns);
    for (int c = 0; c < columns; ++c)
        row.append(QString());
    return row;
}
} // namespace

TextTable::TextTable(int columns, int rows, QObject *parent)
    : QObject(parent), m_cols(qMax(1, columns))
{
    Changed();
    m_rows.fill(EmptyRow(m_cols), qMax(0, rows));
    m_current = m_rows.isEmpty() ? -1 : 0;
}

void TextTable::SetColCount(int columns)
{
    Changed();
    columns = qMax(1, columns);
    if (columns == m_cols)
        return;
    // Rows are padded or cut at their right end: going from 3 to 5 columns keeps cells 0 to 2 and
    // adds two empty ones.
    for (QStringList &row : m_rows) {
        while (row.size() < columns)
            row.append(QString());
        if (row.size() > columns)
            row.erase(row.begin() + columns, row.end());
    }
    m_cols = columns;
}

void TextTable::SetRowCount(int rows)
{
    Changed();
    rows = qMax(0, rows);
    if (rows > m_rows.size())
        GrowTo(rows);
    else
        m_rows.resize(rows);
    KeepCurrentInside();
}

const QString &TextTable::Cell(int col, int row) const
{
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_cols)
        return kEmptyCell;
    // Checking col against m_cols is enough, because no row is ever shorter than that.
    return m_rows[row][col];
}

bool TextTable::SetCell(int col, int row, const QString &text)
{
    if (row < 0 || col < 0 || col >= m_cols)
        return false;
    if (row >= m_rows.size())
        SetRowCount(row + 1);
    // Taken after the growth above, which may move the rows in memory.
    QString &cell = m_rows[row][col];
    // A cell given the text it holds changes nothing made from the table.
    if (cell != text)
        Changed();
    cell = text;
    return true;
}

const QStringList &TextTable::Row(int row) const
{
    return row < 0 || row >= m_rows.size() ? kEmptyRow : m_rows[row];
}

bool TextTable::SetRow(int row, const QStringList &cells)
{
    Changed();
    if (row < 0)
        return false;
    if (row >= m_rows.size())
        SetRowCount(row + 1);
    QStringList &target = m_rows[row];
    for (int c = 0; c < m_cols; ++c)
        target[c] = c < cells.size() ? cells[c] : QString();
    return true;
}

bool TextTable::SetRow(int row, QStringList &&cells)
{
    Changed();
    if (row < 0)
        return false;
    if (cells.size() > m_cols)
        cells.resize(m_cols);
    while (cells.size() < m_cols)
        cells.append(QString());
    // A row just past the end is the row itself, not an empty row replaced.
    GrowTo(row);
    // With 3 rows and row 5, GrowTo has added rows 3 and 4, so the size is now 5 and the list is
    // appended as row 5. For an existing row GrowTo did nothing, and the row is replaced.
    if (row == m_rows.size()) {
        m_rows.append(std::move(cells));
        KeepCurrentInside();
    } else {
        m_rows[row] = std::move(cells);
    }
    return true;
}

int TextTable::AppendRow()
{
    Changed();
    m_rows.append(EmptyRow(m_cols));
    // Matters for a table that was empty: its cursor goes from -1 to 0.
    KeepCurrentInside();
    return m_rows.size() - 1;
}

void TextTable::InsertRow(int row)
{
    Changed();
    row = qBound(0, row, int(m_rows.size()));
    m_rows.insert(row, EmptyRow(m_cols));
    KeepCurrentInside();
}

void TextTable::DeleteRow(int row)
{
    Changed();
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows.removeAt(row);
    // The cursor keeps its number, not its row: with row 1 current, deleting row 1 leaves the
    // cursor on the row that moved up, without a signal. It moves when the last row was current
    // and is deleted.
    KeepCurrentInside();
}

void TextTable::Clear(int rows)
{
    Changed();
    m_rows.clear();
    GrowTo(qMax(0, rows));
    SetCurrentRow(0);
}

void TextTable::ClearCells()
{
    Changed();
    for (QStringList &row : m_rows)
        for (QString &cell : row)
            cell.clear();
}

int TextTable::FindRow(int col, const QString &text, int from) const
{
    if (col < 0 || col >= m_cols)
        return -1;
    for (int r = qMax(0, from); r < m_rows.size(); ++r)
        if (m_rows[r][col] == text)
            return r;
    return -1;
}

int TextTable::FindEmptyRow(int colA, int colB, int from) const
{
    if (colA < 0 || colA >= m_cols || colB < 0 || colB >= m_cols)
        return -1;
    for (int r = qMax(0, from); r < m_rows.size(); ++r)
        if (m_rows[r][colA].isEmpty() && m_rows[r][colB].isEmpty())
            return r;
    return -1;
}

void TextTable::SetCurrentRow(int row)
{
    // With 4 rows, 9 becomes 3 and -2 becomes 0.
    row = m_rows.isEmpty() ? -1 : qBound(0, row, int(m_rows.size()) - 1);
    if (row == m_current)
        return;
    m_current = row;
    emit CurrentRowChanged(row);
}

void TextTable::GrowTo(int rows)
{
    if (rows <= m_rows.size())
        return;
    // Appending this one list shares its data between the new rows until one is written to.
    const QStringList empty = EmptyRow(m_cols);
    // Room grows by half again at least, so that rows added one at a time
    // (SetCell or SetRow past the end) cost the same at any size.
    if (rows > m_rows.capacity())
        m_rows.reserve(std::max<qsizetype>(rows, m_rows.capacity() + m_rows.capacity() / 2));
    while (m_rows.size() < rows)
        m_rows.append(empty);
}

void TextTable::KeepCurrentInside()
{
    SetCurrentRow(m_current < 0 ? 0 : m_current);
}

void TextTable::Restore(const Contents &contents)
{
    Changed();
    m_cols = qMax(1, contents.columns);
    m_rows = contents.rows;
    for (QStringList &row : m_rows) {
        while (row.size() < m_cols)
            row.append(QString());
        if (row.size() > m_cols)
            row.erase(row.begin() + m_cols, row.end());
    }
    // With -1 as the old value, a restored table that has rows emits CurrentRowChanged even when
    // the row number is the same as before, since the cells under it may differ.
    m_current = -1;
    SetCurrentRow(contents.current);
}

void TextTable::Changed()
{
    // The first number given out is 1. Relaxed order is enough: the numbers need only be distinct,
    // and they guard no other data.
    m_revision = lastRevision.fetch_add(1, std::memory_order_relaxed) + 1;
}
