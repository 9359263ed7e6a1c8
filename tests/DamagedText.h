#pragma once
// Damaged variants of a good text file, for the checks that a reader either
// refuses a text or keeps all of it through a save and a load.

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <string>

// `good` with one to three random edits: a line removed, repeated, moved,
// or a few characters of one replaced by one of `pieces`.
inline QStringList DamagedLines(const QStringList &good, QRandomGenerator &random, const QStringList &pieces)
{
    QStringList lines = good;
    for (int k = 0, edits = 1 + random.bounded(3); k < edits && !lines.isEmpty(); ++k) {
        const int at = random.bounded(int(lines.size()));
        switch (random.bounded(4)) {
        case 0:
            lines.removeAt(at);
            break;
        case 1:
            lines.insert(at, lines[random.bounded(int(lines.size()))]);
            break;
        case 2:
            lines.move(at, random.bounded(int(lines.size())));
            break;
        default: {
            QString &line = lines[at];
            const int pos = line.isEmpty() ? 0 : random.bounded(int(line.size()));
            const int length = random.bounded(3);
            line.replace(pos, length, pieces[random.bounded(int(pieces.size()))]);
        }
        }
    }
    return lines;
}

// Calls `check(lines, what)` on `good` cut after each of its lines, then on
// `rounds` randomly damaged copies (the same ones for a given seed).
template<typename Check>
void ForEachDamagedVariant(const QStringList &good, quint32 seed, int rounds, const QStringList &pieces, Check check)
{
    for (qsizetype n = 0; n <= good.size(); ++n)
        check(good.mid(0, n), "cut after " + std::to_string(n) + " lines");
    QRandomGenerator random(seed);
    for (int round = 0; round < rounds; ++round)
        check(DamagedLines(good, random, pieces), "damage round " + std::to_string(round));
}
