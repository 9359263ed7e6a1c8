#pragma once
// The technical reports stored under a team-season folder, without a window:
// listing their outline files, filtering the list as the reports desk does,
// the kind of report each extension names, and which folder a report may be
// deleted with.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// A file's creation, access and last-write times; false when none can be read.
using FileDatesReader = std::function<bool(const QString &path, QDateTime *created, QDateTime *accessed, QDateTime *written)>;

// A report outline's times as the desk and the general data show them: the
// last write and access of the file, and the creation of the report. Every
// save replaces the outline file with a new one, so the file's own creation
// time is that of the last save; the report's own folder is never replaced,
// and its creation time is kept while it holds no other report's outline
// (the file's own time otherwise, or where the file system keeps none).
bool GetReportFileDates(const QString &path, QDateTime *created, QDateTime *accessed, QDateTime *written);

// Appends to `list` (which is not cleared) one line per report outline file
// in `folder` and every folder below it (symbolic links not followed): the
// creation time (or, with `byCreation` false, the last-write time) as
// "yyyy/mm/dd_hh:nn", a blank and the path; the bare path when no time can
// be read (by `dates`, by default GetReportFileDates). The filter ".***"
// takes every report extension (".plt", ".pl1" to ".pl5", ".im1" to ".im5",
// exactly); another filter its own extension.
void ListReportFiles(const QString &folder, const QString &filter, QStringList &list, bool byCreation = true,
                     const FileDatesReader &dates = {});

// The path of a list line (the whole line when it has no time stamp).
QString ReportPathOf(const QString &line);

// The desk's filters: team "[team]" in the line, text in the file name (both
// folding only a to z), kind (0 all, 1 playlists ".pl…", 2 multimedia
// ".im…"), and at most `maximum` of the newest (0: all).
struct ReportFilter
{
    QString team;
    QString text;
    int kind = 0;
    int maximum = 0;
};
// Sorts (oldest first, duplicates dropped) and filters the lines; returns
// the number found before the cut to the maximum.
int FilterReportList(QStringList &lines, const ReportFilter &filter);

// The kind (1 playlist, 2 multimedia presentation) and subtype of an
// outline file's extension; false for one that names none (".plt").
bool ReportKindOfFile(const QString &path, int *kind, int *subtype);
// The outline extension of a new report: ".pl" (kind 1) or ".im" (kind 2)
// and the subtype 1 to 4; empty for any other kind or subtype.
QString ReportExtension(int kind, int subtype);

// The folder a report outline may be deleted with: the one holding it, when
// that lies strictly inside the team-season's "Report_DataBase" and is
// neither it nor one of its "Report_<n>" folders; empty otherwise.
QString DeletableReportFolder(const QString &outlinePath, const QString &reportDataBase);
