/*
 * Converts notes and favourites to and from their record lines, and keeps tiles within their
 * scroll box. Reading accepts short or damaged lines: a missing field becomes empty text, and a
 * number that does not parse takes its fallback.
 */
#include "teams/DeskRecords.h"

#include "formats/RecordCodecs.h"

#include <QStringList>

#include <algorithm>

namespace {
int NumberOr(const QString &text, int fallback)
{
    bool ok = false;
    const int n = TrimBlanks(text).toInt(&ok);
    return ok ? n : fallback;
}
} // namespace

QString NoteRecordLine(const NoteRecord &note)
{
    // A note without text is written as "$" and so reads back as "$", not as empty.
    return JoinRecord({note.name, note.colour, QString::number(note.left), QString::number(note.top), note.date,
                       note.text.isEmpty() ? QStringLiteral("$") : note.text});
}

NoteRecord ReadNoteRecord(const QString &line)
{
    const QStringList f = SplitRecord(line);
    // Fields count from 1. One past the end of the line is empty, which NumberOr then turns into
    // the fallback.
    const auto field = [&f](int k) { return k <= f.size() ? f[k - 1] : QString(); };
    NoteRecord note;
    note.name = field(1);
    note.colour = field(2);
    note.left = NumberOr(field(3), 3);
    note.top = NumberOr(field(4), 3);
    note.date = field(5);
    note.text = field(6);
    return note;
}

QString FavouriteRecordLine(const FavouriteRecord &favourite)
{
    return JoinRecord({favourite.name, QString::number(favourite.kind), favourite.identifier, favourite.description,
                       favourite.target, QString::number(favourite.left), QString::number(favourite.top),
                       QStringLiteral("Icono"), QString(), QString()});
}

FavouriteRecord ReadFavouriteRecord(const QString &line)
{
    const QStringList f = SplitRecord(line);
    const auto field = [&f](int k) { return k <= f.size() ? f[k - 1] : QString(); };
    FavouriteRecord favourite;
    favourite.name = field(1);
    favourite.kind = NumberOr(field(2), 0);
    favourite.identifier = field(3);
    favourite.description = field(4);
    favourite.target = field(5);
    favourite.left = NumberOr(field(6), 10);
    favourite.top = NumberOr(field(7), 10);
    return favourite;
}

int NoteLeftInside(int left, int boxWidth, int tileWidth)
{
    // The lower bound is applied last, so it wins in a narrow box. With a box of 300 and a tile of
    // 100, 250 becomes 198; with a box of 50 the limit is -52 and the result is 2.
    return std::max(2, std::min(left, boxWidth - (tileWidth + 2)));
}

int FavouriteLeftInside(int left, int boxWidth, int tileWidth)
{
    if (left > boxWidth - tileWidth - 3)
        left = boxWidth - tileWidth - 2;
    return std::max(2, left);
}

QString DeskTileName(const QString &prefix, int number)
{
    // Numbers above 99999 keep all their digits, making the name longer. The prefix is joined
    // after arg() has run, so a "%1" in it stays as it is.
    return prefix + QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}
