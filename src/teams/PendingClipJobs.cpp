/*
 * Builds the list of clip jobs waiting in a user's folder. ScanClipJobFolder sorts each job file
 * into the readable or the damaged ones, so one bad file does not stop the rest from being listed.
 */
#include "teams/PendingClipJobs.h"

#include "app/ErrorLog.h"
#include "app/LanguageTable.h"
#include "app/ReadFaultText.h"
#include "formats/DataFiles.h"
#include "options/ClipJobRecord.h"
#include "platform/SafeNames.h"

#include <QDir>
#include <QFileInfo>

QString ClipJobFolder(const QString &dataRoot, const QString &user)
{
    if (dataRoot.isEmpty() || !IsValidPathName(user))
        return QString();
    // No separator is added after dataRoot, so it must already end in one.
    return dataRoot + QStringLiteral("Users/") + user + QStringLiteral("/Tmp_REC");
}

int ClipJobNumber(const QString &fileName)
{
    bool ok = false;
    const int n = fileName.mid(5, 4).toInt(&ok);
    // "Clip_0042.tmp_rec" gives 42. The size check refuses names too short for four digits:
    // "Clip_42" would otherwise also give 42.
    return ok && fileName.size() >= 9 ? n : -1;
}

PendingClipScan ScanClipJobFolder(const QString &folder)
{
    PendingClipScan scan;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.suffix().compare(QLatin1String("tmp_rec"), Qt::CaseInsensitive) != 0)
            continue;
        QStringList lines;
        QString why;
        ReadFault fault;
        bool checkFailed = false;
        // A file that deciphers but whose lines do not read back as a job
        // (damaged inside the cipher): exported, it would make a clip of
        // whatever the garbled lines say, and the job would be gone.
        if (!ReadClipJob(entry.filePath(), &lines, &why, &fault, &checkFailed)) {
            WriteLog(QStringLiteral("Exception: CLCE8332 ") + why);
            // The three damaged lists grow together, so one index means the same file in each.
            scan.damaged.append(entry.filePath());
            scan.damagedFaults.append(fault);
            scan.damagedReasons.append(checkFailed ? LangText[9947] : RefusedFileText(fault));
            continue;
        }
        PendingClipJob job;
        job.filePath = entry.filePath();
        job.number = ClipJobNumber(entry.fileName());
        job.video = NormalizeStoredPath(lines.at(0));
        job.group = NormalizeStoredPath(lines.at(1));
        job.name = lines.at(2);
        // A folder at that path does not count as a video. The job is still added, with its
        // reason.
        job.videoExists = !job.video.isEmpty() && QFileInfo(job.video).isFile();
        if (!job.videoExists)
            job.reason = LangText[9948].arg(QDir::toNativeSeparators(job.video));
        job.record = lines;
        scan.jobs.append(job);
    }
    return scan;
}
