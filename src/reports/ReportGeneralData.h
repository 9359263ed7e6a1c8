#pragma once
// The report's general data without a window: the clip counters and the
// estimated length of the show, the analysed matches the clips come from,
// renaming the outline file, the score steps and the club row a new crest
// goes to.
#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>

class TextTable;

// The seconds an item row lasts: ("Fin" - "Inicio") / its frame rate (25
// when unreadable or not above 0), to the nearest whole second, halves to
// even. A frame cell that is not a number counts 0.
int ClipRowSeconds(const QString &in, const QString &out, const QString &rate);

// What the clip information block shows.
struct ReportClipCounts {
    int preselected = 0, preselectedSeconds = 0;
    int inserted = 0, insertedSeconds = 0;
    int baseSeconds = 0;
    // The analysis-record files the clips come from, sorted, each once.
    QStringList analysisFiles;

    // Playlists: the base and the inserted clips; presentations also 3 s per
    // inserted clip.
    int EstimatedSeconds(int kind) const
    {
        return baseSeconds + insertedSeconds + (kind == 2 ? 3 * inserted : 0);
    }
};

// Walks the item rows against the outline rows. A playlist's base is the
// length of every "D"/"DP" row whose outline row is shown; a presentation's
// is 10 s per root node and 50 s per level-1 node of the outline.
ReportClipCounts CountReportClips(const TextTable &slides, const TextTable &clips, int kind, int rootNodes,
                                  int levelOneNodes);

// The size a crest or logo of `picture` pixels is drawn at in a control of
// `room`: made smaller to fit, aspect kept; never larger than it is.
QSize FittedPictureSize(QSize picture, QSize room);

// "dd/mm/yyyy  (hh:nn)" of a file time.
QString ReportFileTimeText(const QDateTime &time);

// The outline file's extension: ".pl1"-".pl4" for a playlist, ".im1"-".im4"
// for a presentation.
QString ReportFileExtension(int kind, int subtype);

// Renaming the outline file to a typed name.
enum class ReportRename { Same, Invalid, Exists, Ready };
// The new path is the current file's folder + the name + the extension of
// the kind and subtype. A name that is no valid path part is refused before
// anything is looked at.
ReportRename CheckReportRename(const QString &currentPath, const QString &typed, int kind, int subtype,
                               QString *newPath);

// A score panel's caption after a click: one more or one less, a caption
// that is not a number counting 0, never below "0".
QString StepScore(const QString &caption, int step);

