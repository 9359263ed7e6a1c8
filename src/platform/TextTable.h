#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

// A table of text cells addressed as (column, row), as every hidden grid of
// the program holds its data. Rows are kept as string lists of exactly
// ColCount() cells, so scanning a column is a plain walk over the rows.
// The current row is the grid cursor the windows move; it always lies inside
// the table (0 when the table has rows, -1 when it has none).
class TextTable : public QObject
{
    Q_OBJECT
public:
    explicit TextTable(int columns = 1, int rows = 1, QObject *parent = nullptr);

    int ColCount() const { return m_cols; }
    int RowCount() const { return m_rows.size(); }
    // New cells are empty; cells beyond the new size are dropped.
    void SetColCount(int columns);
    void SetRowCount(int rows);

    // Empty for a cell outside the table.
    const QString &Cell(int col, int row) const;
    // A row beyond the last one grows the table to reach it; a negative row
    // or a column outside the table changes nothing and gives false.
    bool SetCell(int col, int row, const QString &text);

    // The cells of a row (ColCount() of them; empty list outside the table).
    const QStringList &Row(int row) const;
    // Replaces a row's cells: missing cells become empty, extra ones are
    // dropped. Grows the table like SetCell.
    bool SetRow(int row, const QStringList &cells);
    // The same, taking the cells' list itself (a row read from a file is
    // kept without a copy).
    bool SetRow(int row, QStringList &&cells);

    // Adds an empty row at the end and returns its index.
    int AppendRow();
    // Inserts an empty row before `row` (at the end when row >= RowCount()).
    void InsertRow(int row);
    // Removes a row; the rows below move up. Out of range: nothing.
    void DeleteRow(int row);
    // Empties every cell and sets the row count (the grids' "clear to the
    // start size"); the current row goes back to 0.
    void Clear(int rows);
    // Empties every cell, keeping the row count.
    void ClearCells();

    // First row at or after `from` whose cell in `col` equals text; -1 when none.
    int FindRow(int col, const QString &text, int from = 0) const;
    // First row at or after `from` whose two cells are both empty; -1 when none.
    int FindEmptyRow(int colA, int colB, int from = 0) const;

    // The whole table (cells and current row) as a value, and back: a window
    // that changes a shared table keeps a copy to put back on a cancel.
    struct Contents {
        int columns = 1;
        QVector<QStringList> rows;
        int current = -1;
    };
    Contents Save() const { return {m_cols, m_rows, m_current}; }
    void Restore(const Contents &contents);

    int CurrentRow() const { return m_current; }
    // Clamped into the table; emits CurrentRowChanged when the row changes.
    void SetCurrentRow(int row);

    // A number that changes with every change of the cells or of their
    // number (never with the current row), and that no other table's change
    // ever takes: what was made from the table while it had this number is
    // still what the table would make.
    quint64 Revision() const { return m_revision; }

    // The grid's free integer (the competitions table keeps its change mark here).
    int Tag = 0;

    // Column titles: documentation for people reading the tables, never looked up.
    QStringList ColumnTitles;

signals:
    void CurrentRowChanged(int row);

private:
    void GrowTo(int rows);
    void KeepCurrentInside();
    void Changed();

    int m_cols = 1;
    QVector<QStringList> m_rows;
    int m_current = 0;
    quint64 m_revision = 0;
};
