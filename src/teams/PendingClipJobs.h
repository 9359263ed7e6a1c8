#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

#include "formats/DataFiles.h"

// A clip waiting in a user's "Tmp_REC" folder to be cut and re-encoded. The
// job file "Clip_" + four digits + ".tmp_rec" is an enciphered text whose
// line 0 is the source video, line 1 that video's folder (the job's group in
// the export tree) and line 2 the clip's name.
struct PendingClipJob {
    QString filePath;
    int number = -1;          // the four digits of the file name; -1 when they are no number
    QString video;
    QString group;
    QString name;
    bool videoExists = false; // a job whose video is gone is listed greyed
    QString reason;           // why it is greyed, in the user's words
    QStringList record;       // the whole record as it was written
};

struct PendingClipScan {
    QVector<PendingClipJob> jobs; // in listing (name) order
    QStringList damaged;          // job files that could not be read; not counted
    QList<ReadFault> damagedFaults; // why, for each (none: its lines do not read as a job)
    QStringList damagedReasons;     // why, for each, in the user's words
};

// The user's job folder (DataRoot + "Users/" + user + "/Tmp_REC"); empty when
// no user is signed in or the name is no valid path part.
QString ClipJobFolder(const QString &dataRoot, const QString &user);

// The clip number of a job file name: its characters 6 to 9.
int ClipJobNumber(const QString &fileName);

// Reads every "*.tmp_rec" file of the folder (ReadClipJob). A file that cannot
// be read or deciphered, or whose lines do not read back as a job (its check,
// ClipJobProblem),
// cannot be exported: it is reported in `damaged` with why (and logged) and
// left where it is.
PendingClipScan ScanClipJobFolder(const QString &folder);
