#pragma once
// Open matches for the analysis tests: match rows as the set-up and the
// loader leave them, an empty event grid and match sheet.
#include "analysis/EventRegister.h"
#include "platform/RichTree.h"
#include "teams/TableStore.h"

#include <QStringList>

#include <ostream>

// A match row: reference, teams, score, date, competition, record path and
// the football periods at 25 frames per second.
inline void SetMatchRow(TextTable &matches, int row, const QString &home, const QString &away,
                        const QString &recordPath = QString())
{
    matches.SetColCount(48);
    auto set = [&](int col, const QString &text) { matches.SetCell(col, row, text); };
    set(0, QString::number(row));
    set(1, home);
    set(2, away);
    set(3, QStringLiteral("2-1"));
    set(4, QStringLiteral("12/09/2026"));
    set(5, QStringLiteral("Liga"));
    set(8, recordPath);
    set(10, QStringLiteral("25,00000000000"));
    set(21, QStringLiteral("100;2350;2500;4800;0;0;0;0;0;0;0;0;0;0;0;0;0;0;"));
    set(25, home.left(3).toUpper());
    set(26, away.left(3).toUpper());
}

// Event requests as the tagging paths make them.
inline EventRegister::Request PlainRequest(qint64 frame, int matchRow = 0)
{
    EventRegister::Request q;
    q.type = PlainEvent;
    q.kind = 1;
    q.frame = frame;
    q.image = 12;
    q.selectedImage = 11;
    q.matchRow = matchRow;
    q.frameRate = 25;
    return q;
}

inline EventRegister::Request VariableRequest(qint64 frame, int before, int after, const QString &text,
                                              int matchRow = 0)
{
    EventRegister::Request q;
    q.type = PlainEvent;
    q.kind = 2;
    q.frame = frame;
    q.secondsBefore = before;
    q.secondsAfter = after;
    q.image = 40;
    q.selectedImage = 41;
    q.subject = QStringLiteral("SUR");
    q.description = text;
    q.matchRow = matchRow;
    q.frameRate = 25;
    return q;
}

// One line per node in tree order: level, caption, data, image, selected
// image, state, colour, bold. Two trees are the same when their dumps are.
inline QStringList DumpTree(const RichTreeModel &tree)
{
    QStringList out;
    for (const RichTreeNode *n : tree.Nodes())
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                   .arg(n->Level())
                   .arg(n->Text())
                   .arg(n->Data())
                   .arg(n->ImageIndex())
                   .arg(n->SelectedIndex())
                   .arg(n->StateIndex())
                   .arg(n->FontColor().name())
                   .arg(n->Bold());
    return out;
}

struct RegisterFixture {
    RegisterFixture(int matchCount = 1)
    {
        ResetEventGrid(grid);
        for (int m = 0; m < matchCount; ++m)
            SetMatchRow(store.HG_ListaMultiPartidos, m, m == 0 ? QStringLiteral("Atletico Sur") : QStringLiteral("Norte"),
                        m == 0 ? QStringLiteral("Rival Norte") : QStringLiteral("Sur"));
        ResetMatchSheet(store.HG_ActaDigital, store.HG_ListaMultiPartidos);
        reg.BuildTree(tree);
    }
    // A rebuilt copy of the live tree.
    QStringList Rebuilt() const
    {
        RichTreeModel rebuilt;
        reg.BuildTree(rebuilt);
        return DumpTree(rebuilt);
    }
    QString Cell(int col, int row) const { return grid.Cell(col, row); }

    TableStore store;
    TextTable grid{EventCol::Count, 1};
    RichTreeModel tree;
    EventRegister reg{grid, store.HG_ListaMultiPartidos};
};

// Readable texts in test failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// The cells of an event row for the search tests: a top-level event when
// `parent` is empty, else a sub-event of the event numbered `parent`.
inline QStringList SearchEventCells(int match, int number, const QString &parent, const QString &subject,
                                    const QString &path, int start, qint64 key, const QString &mark = {},
                                    const QString &comment = {})
{
    using namespace EventCol;
    QStringList cells(Count);
    cells[Number] = QString::number(number);
    cells[Parent] = parent;
    cells[Level] = parent.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
    cells[Type] = QStringLiteral("2");
    cells[Start] = QString::number(start);
    cells[End] = QString::number(start + 10);
    cells[Subject] = subject;
    cells[Text] = path;
    cells[Comment] = comment;
    cells[Mark] = mark;
    cells[Image] = cells[SelectedImage] = QStringLiteral("41");
    cells[Match] = QString::number(match);
    cells[Key] = QString::number(key);
    return cells;
}
