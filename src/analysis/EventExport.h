#pragma once
#include "platform/FileWrites.h"
// The events of the analysis window's tree as a ";"-separated file for a
// spreadsheet. Window-free: the window hands over its tree's nodes in tree
// order; the grid, the lines and the file are made here.
#include "platform/TextTable.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// One node of the event tree as the export visits it.
struct ExportNode {
    int level = 0;    // 0 a match root, 1 a top-level event, 2 and more a sub-event
    qint64 key = 0;   // the node's data: its event's "RefTV_Evento"
    QString caption;
};

// The parts of a node caption: the clock prefix "(hh:mm) " dropped, then
// the subject before "||| " (its team before " --> ", its player after) and
// the event text after it; a caption without "||| " is all event text.
struct EventCaptionParts {
    QString event, team, player;
};
EventCaptionParts SplitEventCaption(const QString &caption);

// The frame rate of a match by its reference; 0 or less when unknown.
using MatchFrameRate = std::function<double(const QString &matchRef)>;

// The export grid (HyperGrid_Export): 9 columns, row 0 the titles, then one
// row per event node in tree order (match roots skipped): the sequence
// number of each top-level event, the number of the top-level event a
// sub-event follows, a top-level event's duration in seconds ("0,00"; 0
// when it rounds to 0 s or the rate is unknown) and its in-frame as video
// time ("hh:mm:ss", empty for an unknown rate), then event, team and player.
// Durations and times use the frame rate of the event's own match. A node
// whose event row is missing is left out; every later event still follows.
// `grid` must have 9 columns; it is emptied first.
void BuildEventExportGrid(TextTable &grid, const QVector<ExportNode> &nodes, const TextTable &events,
                          const MatchFrameRate &rateOfMatch);

// The file's lines: each grid row's nine cells, each followed by ";".
QStringList EventExportLines(const TextTable &grid);

// The chosen file name with ".csv" appended unless it ends in ".csv"
// exactly (a name ending in ".CSV" gets it too).
QString EventExportFileName(const QString &chosen);

// Writes the lines in CP1252 with CR LF, atomically, through the program's
// one write path (never through a link): a failed write leaves an earlier
// file as it was. The result says why it failed.
WriteResult WriteEventExport(const QString &path, const QStringList &lines, QString *error = nullptr);
