#include "setup/AnalysedMatches.h"
#include "setup/AnalysisHandover.h"
#include "platform/SafeNames.h"

#include "analysis/AnalysisRecord.h"
#include "app/ErrorLog.h"
#include "formats/DataFiles.h"
#include "formats/Formats.h"
#include "platform/TextTable.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <optional>
#include <thread>
#include <vector>

namespace {
constexpr int kColumns = 48;
// The scan's threads at most. Eight finish a first scan of 300 records in
// about 19 ms on a quiet machine where four take about 32; beside 25 busy
// programs' threads, where each thread gets its share of the processors,
// eight took about 87 ms and four about 95. Eight spend about a third more
// processor time (each waits on the others in the file system and the
// allocator): the user waits for the wall clock.
constexpr int kMostScanThreads = 8;
const QString kExtension = QStringLiteral(".lumos");

QString StoredPath(QString path)
{
    return path.replace(u'\\', u'/');
}

// The "]" positions of a record name and the parts between them.
struct NamePositions {
    qsizetype p1 = -1, p2 = -1, p3 = -1, s = -1;
};
NamePositions Positions(const QString &name)
{
    NamePositions at;
    at.p1 = name.indexOf(u']');
    at.p2 = at.p1 < 0 ? -1 : name.indexOf(u']', at.p1 + 1);
    at.p3 = at.p2 < 0 ? -1 : name.indexOf(u']', at.p2 + 1);
    at.s = name.indexOf(QLatin1String(") ["));
    return at;
}

QString Between(const QString &text, qsizetype from, qsizetype to)
{
    return from < 0 || to < from ? QString() : text.mid(from, to - from);
}

// The entries of a folder a walk takes, in name order: its folders and its
// files, no link (to a folder or to a file) nor any other kind of entry.
// Each entry's kind as the folder's listing gives it: its status is read
// only where the file system does not say.
struct FolderEntry {
    QString name;
    bool folder = false;
};
std::vector<FolderEntry> FolderEntries(const QString &folder)
{
    std::vector<FolderEntry> entries;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return entries;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (type == DT_DIR || type == DT_REG)
            entries.push_back({QFile::decodeName(name), type == DT_DIR});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry &a, const FolderEntry &b) { return a.name < b.name; });
    return entries;
}

// Each record file under `folder` (an absolute path, cleaned), in name
// order, subfolders where they fall: visit(path, name). Links are not
// followed, to folders or to files, as the report lister does: a link to a
// folder above would walk the same records again, without end.
template<typename Visit>
void WalkFolder(const QString &folder, Visit &visit, bool &stop)
{
    for (const FolderEntry &entry : FolderEntries(folder)) {
        if (stop)
            return;
        if (entry.folder)
            WalkFolder(folder + u'/' + entry.name, visit, stop);
        else if (entry.name.endsWith(kExtension) && entry.name.size() > kExtension.size())
            visit(folder + u'/' + entry.name, entry.name);
    }
}

template<typename Visit>
void WalkRecords(const QString &folder, Visit &&visit, bool &stop)
{
    QString root = QDir(folder).absolutePath();
    if (root.endsWith(u'/'))
        root.chop(1);
    WalkFolder(root, visit, stop);
}

// The head sections a record reader knows, with the number of lines each
// holds after its tag.
enum class HeadSection { Version, Kind, Lock, General, Competition, Category, Video, SavedAt, References,
                         Layout, LayoutDate, Teams, None };
struct HeadTag {
    QLatin1String tag;
    HeadSection section;
    int lines;
};
constexpr HeadTag kHeadTags[] = {
    {QLatin1String("#VER#"), HeadSection::Version, 1},
    {QLatin1String("#TIPO ANALISIS#"), HeadSection::Kind, 1},
    {QLatin1String("#INFORMACION GENERAL#"), HeadSection::General, 6},
    {QLatin1String("#COMPETICION#"), HeadSection::Competition, 3},
    {QLatin1String("#CATEGORIA#"), HeadSection::Category, 1},
    {QLatin1String("#ARCHIVO DE VIDEO#"), HeadSection::Video, 2},
    {QLatin1String("#FECHA Y HORA#"), HeadSection::SavedAt, 2},
    {QLatin1String("#REF. TEMPORALES#"), HeadSection::References, 2},
    {QLatin1String("#CONFIGURACION#"), HeadSection::Layout, 6},
    {QLatin1String("#ARCHIVO DE FC#"), HeadSection::LayoutDate, 2},
    {QLatin1String("#EQUIPOS/DEPORTISTAS#"), HeadSection::Teams, 0},
};
const QLatin1String kLockTag("#LUMOS#");

// The head section a tag line opens; None for any other line.
HeadSection HeadSectionOf(const QString &line, int *lines)
{
    *lines = 0;
    if (line.startsWith(kLockTag))
        return HeadSection::Lock;
    for (const HeadTag &t : kHeadTags)
        if (line == t.tag) {
            *lines = t.lines;
            return t.section;
        }
    return HeadSection::None;
}

// A line a save writes as a date: read whole when it is one (or empty).
bool DateOrEmpty(const QString &line)
{
    return line.isEmpty() || ParseDate(line).isValid();
}

// Appends a team's player lines of [from, end) (`end`: the next line that
// begins with "::" or "#") to `cell`: "$" after each, "side;$" after a line
// of fewer than six fields. The last line is the team's closing line and is
// not read. Lines read whole (no "$" inside, which would cut the line in
// two when it is written) and an empty closing line go to `take`.
template<typename Take>
void PlayerLines(const QStringList &lines, qsizetype from, qsizetype end, const QString &side, QString &cell,
                 Take &&take)
{
    for (qsizetype m = from; m + 1 < end; ++m) {
        const QString &line = lines.at(m);
        cell += line;
        // A line short of its sixth field gets the side there: fields it
        // lacks before it stay empty, so that the line is whole once read.
        if (const qsizetype fields = line.count(u';'); fields < 6)
            cell += QString(5 - fields, u';') + side + u';';
        cell += u'$';
        if (!line.contains(u'$'))
            take(m);
    }
    if (end > from && lines.at(end - 1).isEmpty())
        take(end - 1);
}

// The fields of a "::EQUIPOn::" line: colour, short name, crest, and the
// team's notes for the match when it has any. Whole when it holds no more
// than these fields.
bool TeamHead(const QString &line, QStringList &row, int colour, int shortName, int crest, int notes)
{
    const QStringList fields = line.mid(11).split(u';');
    row[colour] = fields.value(0);
    row[shortName] = fields.value(1);
    row[crest] = StoredPath(fields.value(2));
    row[notes].clear();
    if (fields.size() <= 3 || (fields.size() == 4 && fields.at(3).isEmpty()))
        return true;
    if (fields.size() != 5 || !fields.at(4).isEmpty() || !HoldsTeamNotes(fields.at(3)))
        return false;
    row[notes] = fields.at(3);
    return true;
}
} // namespace

std::optional<RecordNameParts> ParseRecordName(const QString &fileName)
{
    const NamePositions at = Positions(fileName);
    if (at.p3 < 0)
        return std::nullopt;
    RecordNameParts parts;
    parts.home = Between(fileName, at.p1 + 3, at.p2);
    parts.hasScore = at.s >= 0;
    if (parts.hasScore) {
        parts.away = Between(fileName, at.s + 3, at.p3);
        const qsizetype q = fileName.indexOf(QLatin1String("] ("));
        parts.score = q < 0 ? QString() : Between(fileName, q + 3, at.s);
    }
    return parts;
}

bool ReadRecordHead(const QStringList &lines, QStringList &row, const QDateTime &now, RecordLinesTaken *taken)
{
    while (row.size() < kColumns)
        row.append(QString());
    const QString today = FormatDate(now.date());
    const auto take = [taken](qsizetype i) {
        if (taken)
            taken->Take(i);
    };
    QStringList head = row;
    unsigned read = 0; // the sections read, one bit each
    for (qsizetype j = 0; j < lines.size(); ++j) {
        const QString &tag = lines.at(j);
        // Asked of every line of the record: the first character looked
        // at as it stands.
        if (tag.isEmpty() || tag.front() != u'#')
            continue;
        int count = 0;
        const HeadSection section = HeadSectionOf(tag, &count);
        const unsigned bit = 1u << unsigned(section);
        if (section == HeadSection::None || (read & bit))
            continue;
        read |= bit;
        take(j);
        if (section == HeadSection::Lock) {
            head[17] = tag.mid(kLockTag.size());
            continue;
        }
        // The section's lines: up to the next tag, at most `count` of them
        // (the teams run to the next tag). None: the section is empty.
        qsizetype end = j + 1;
        while (end < lines.size() && (count == 0 || end <= j + count) && !lines.at(end).startsWith(u'#'))
            ++end;
        const qsizetype size = end - j - 1;
        if (size == 0)
            continue;
        const auto has = [&](int i) { return i <= size; };
        const auto at = [&](int i) -> const QString & { return lines.at(j + i); };
        const auto takeIf = [&](int i, bool whole) {
            if (has(i) && whole)
                take(j + i);
        };
        switch (section) {
        case HeadSection::Version: {
            bool number = false;
            const int sport = at(1).trimmed().toInt(&number);
            if (!number || sport != 13)
                return false;
            take(j + 1);
            break;
        }
        case HeadSection::Kind:
            takeIf(1, at(1) == QLatin1String("1"));
            break;
        case HeadSection::General: {
            // j + 1 names the record's file: the record's path is its place,
            // and a save writes its name again. A name that is none of a
            // record is a garbled line.
            takeIf(1, has(1) && (at(1).isEmpty() || at(1).endsWith(kExtension, Qt::CaseInsensitive)));
            const QDate made = has(2) ? ParseDate(at(2)) : QDate();
            head[6] = made.isValid() && made != QDate(1900, 1, 15) ? at(2) : today;
            takeIf(2, has(2) && DateOrEmpty(at(2)));
            head[13] = has(3) && !at(3).isEmpty() ? at(3) : now.time().toString(QStringLiteral("hh:mm"));
            takeIf(3, true);
            if (has(4) && !at(4).isEmpty())
                head[7] = at(4);
            takeIf(4, true);
            if (has(5))
                head[14] = at(5);
            takeIf(5, true);
            head[15] = has(6) && at(6).startsWith(u'$') ? at(6) : QStringLiteral("$");
            takeIf(6, has(6) && (at(6).isEmpty() || at(6).startsWith(u'$')));
            break;
        }
        case HeadSection::Competition:
            head[5] = at(1);
            take(j + 1);
            if (has(2)) {
                const QDate played = ParseDate(at(2));
                head[4] = played.isValid() && played > QDate(1900, 9, 1) ? at(2) : today;
                takeIf(2, DateOrEmpty(at(2)));
            }
            if (has(3))
                head[16] = at(3);
            takeIf(3, true);
            break;
        case HeadSection::Category: {
            // Read back, so that a save after the load keeps it.
            head[18] = at(1);
            bool number = false;
            at(1).trimmed().toInt(&number);
            takeIf(1, number || at(1).trimmed().isEmpty());
            break;
        }
        case HeadSection::Video: {
            head[9] = StoredPath(at(1));
            take(j + 1);
            QString rate = has(2) ? at(2) : QString();
            if (const qsizetype dot = rate.lastIndexOf(u'.'); dot >= 0)
                rate[dot] = u',';
            head[10] = rate;
            takeIf(2, true);
            break;
        }
        case HeadSection::References:
            head[21] = at(1);
            head[22] = has(2) ? at(2) : QString();
            take(j + 1);
            takeIf(2, true);
            break;
        case HeadSection::SavedAt:
            // The moment of the last save, which the next save writes anew.
            takeIf(1, DateOrEmpty(at(1)));
            takeIf(2, has(2) && (at(2).isEmpty() || QTime::fromString(at(2), QStringLiteral("hh:mm")).isValid()));
            break;
        case HeadSection::Layout: {
            // What every save writes here.
            static const QLatin1String fixed[] = {QLatin1String("::CAMPO::"), QLatin1String("1"),
                                                  QLatin1String("clSilver"), QLatin1String("clWhite"),
                                                  QLatin1String("clWhite"), QLatin1String("clWhite")};
            for (int i = 1; i <= 6; ++i)
                takeIf(i, has(i) && at(i) == fixed[i - 1]);
            break;
        }
        case HeadSection::LayoutDate:
            // The analysis date again, and an empty line.
            takeIf(1, DateOrEmpty(at(1)));
            takeIf(2, has(2) && at(2).isEmpty());
            break;
        case HeadSection::Teams: {
            bool first = false, second = false;
            for (qsizetype k = j + 1; k < end; ++k) {
                const QString &team = lines.at(k);
                const bool one = !first && team.startsWith(QLatin1String("::EQUIPO1::"));
                const bool two = !one && !second && team.startsWith(QLatin1String("::EQUIPO2::"));
                if (!one && !two) {
                    // Between the teams nothing but empty lines.
                    if (team.isEmpty())
                        take(k);
                    continue;
                }
                (one ? first : second) = true;
                if (one ? TeamHead(team, head, 23, 25, 36, 46) : TeamHead(team, head, 24, 26, 37, 47))
                    take(k);
                qsizetype block = k + 1;
                while (block < end && !lines.at(block).startsWith(QLatin1String("::")))
                    ++block;
                QString &cell = head[one ? 27 : 28];
                cell.clear();
                PlayerLines(lines, k + 1, block, one ? QStringLiteral("154") : QStringLiteral("155"), cell, take);
                k = block - 1;
            }
            break;
        }
        case HeadSection::Lock:
        case HeadSection::None:
            break;
        }
    }
    // What a section left unsaid reads as it would were the section there
    // with a line that is no date, time or "$" text: a record saved and read
    // again holds the same values.
    const QDate made = ParseDate(head[6]);
    if (!made.isValid() || made == QDate(1900, 1, 15))
        head[6] = today;
    if (head[13].isEmpty())
        head[13] = now.time().toString(QStringLiteral("hh:mm"));
    if (!head[15].startsWith(u'$'))
        head[15] = QStringLiteral("$");
    const QDate played = ParseDate(head[4]);
    if (!played.isValid() || played <= QDate(1900, 9, 1))
        head[4] = today;
    // The category as a save writes it: a number, 0 when it is none.
    bool numeric = false;
    const int category = head[18].trimmed().toInt(&numeric);
    head[18] = QString::number(numeric ? category : 0);
    row = head;
    return true;
}

namespace {
// Which file a path names, and as it stood: the same device, file, size
// and times of change. A save writes a new file in its place (another file
// number); any write in place, or a change of its rights, moves the time
// its status changed, which no one can set back.
struct FileStamp {
    dev_t device = 0;
    ino_t file = 0;
    off_t size = -1;
    timespec modified{}, changed{};
    bool operator==(const FileStamp &o) const
    {
        return device == o.device && file == o.file && size == o.size && modified.tv_sec == o.modified.tv_sec
               && modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec
               && changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<FileStamp> StampOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

bool Before(const timespec &a, const timespec &b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// What a scan found of a record: why it would not open, or its row. Kept
// while the file is the one read, so that listing the team's matches again
// reads only the records that changed since.
struct KeptRecord {
    FileStamp stamp;
    QString password;
    ReadFault fault;
    RecordProblem problem;
    QString log;
    QStringList row;
    bool headRead = false;
};
using KeptRecords = QHash<QString, KeptRecord>;

// A record as the scan takes it: read and examined whole as the loader
// opens it, its lines let go once its head row is read; or, unchanged since
// a scan read it, as that scan found it.
struct ScannedRecord {
    QString path;
    RecordNameParts name;
    RecordToOpen record;
    QStringList row;
    bool headRead = false;
    std::optional<KeptRecord> keep; // what a later scan may take as it stands
    timespec began{};                // the file clock before its status was read
    std::optional<FileStamp> stamp;  // its status then
};

// The time of the file system's clock, at the step with which it stamps the
// files it changes: a file stamped before it was changed before the read
// that follows began.
timespec FileClock()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME_COARSE, &t);
    return t;
}

// Takes the record as a scan found it, when the file stands as that scan
// read it; otherwise notes how it stands now, before it is read.
bool TakeKept(ScannedRecord &scanned, const QString &password, const KeptRecords &kept)
{
    scanned.began = FileClock();
    scanned.stamp = StampOf(scanned.path);
    const auto it = kept.constFind(scanned.path);
    if (!scanned.stamp || it == kept.cend() || !(it->stamp == *scanned.stamp) || it->password != password)
        return false;
    scanned.record.fault = it->fault;
    scanned.record.problem = it->problem;
    scanned.record.log = it->log;
    scanned.row = it->row;
    scanned.headRead = it->headRead;
    scanned.keep = *it;
    return true;
}

// `text`: where the record's lines stand, a view of it each (one thread's,
// written over by each record it reads): a record's thousand lines are not
// made one by one only to be let go once its row is read.
void ReadScannedRecord(ScannedRecord &scanned, const QDateTime &now, const QString &password, QString &text)
{
    scanned.record = ReadRecordToOpen(scanned.path, password, &text);
    bool ofNow = false;
    if (scanned.record.Ok()) {
        QStringList &row = scanned.row;
        row = QStringList(kColumns);
        row[1] = scanned.name.home;
        if (scanned.name.hasScore) {
            row[2] = scanned.name.away;
            row[3] = scanned.name.score;
        }
        row[8] = scanned.path;
        QStringList other = row;
        scanned.headRead = ReadRecordHead(scanned.record.lines, row, now);
        // A head without its dates takes the scan's moment: such a row is
        // made anew by every scan.
        static const QDateTime another(QDate(2001, 2, 3), QTime(4, 5), Qt::UTC);
        ofNow = scanned.headRead && (!ReadRecordHead(scanned.record.lines, other, another) || other != row);
        // The row outlives the lines: its cells taken from them become
        // copies of their own.
        for (QString &cell : row)
            if (!cell.isEmpty())
                cell = QString(cell.constData(), cell.size());
    }
    scanned.record.lines = QStringList();
    // Kept only when what was read is the file as stamped: changed in the
    // clock's step in which the read began, it may have changed again
    // after the read within that step, keeping its stamp.
    const std::optional<FileStamp> &stamp = scanned.stamp;
    if (stamp && scanned.record.fault.file == ReadFault::File::None && !ofNow
        && Before(stamp->changed, scanned.began) && Before(stamp->modified, scanned.began))
        scanned.keep = KeptRecord{*stamp, password, scanned.record.fault, scanned.record.problem,
                                  scanned.record.log, scanned.row, scanned.headRead};
}

bool EndsScan(const ScannedRecord &scanned)
{
    return scanned.record.problem.kind == RecordProblem::Kind::OtherSport
           || (scanned.record.Ok() && !scanned.headRead);
}



// Every record taken as the last scan found it, or read and examined whole,
// each on its own: they are many, and each is deciphered and checked line
// by line, so those read are shared among threads, each taking the next one
// not yet taken. Nothing here is logged or shown: the scan does that
// afterwards, in the records' order. Records after one of another sport,
// which ends the scan, are left unread.
void ReadScannedRecords(std::vector<ScannedRecord> &records, const QDateTime &now, const QString &password,
                        const KeptRecords &kept)
{
    std::vector<qsizetype> toRead;
    std::atomic<qsizetype> endsAt{qsizetype(records.size())};
    for (qsizetype i = 0; i < qsizetype(records.size()); ++i) {
        if (!TakeKept(records[size_t(i)], password, kept))
            toRead.push_back(i);
        else if (EndsScan(records[size_t(i)])) {
            endsAt = i;
            break;
        }
    }
    const qsizetype count = qsizetype(toRead.size());
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        QString text;
        for (qsizetype n = next++; n < count; n = next++) {
            const qsizetype i = toRead[size_t(n)];
            if (i > endsAt.load())
                continue;
            ReadScannedRecord(records[size_t(i)], now, password, text);
            if (EndsScan(records[size_t(i)]))
                for (qsizetype at = endsAt.load(); i < at && !endsAt.compare_exchange_weak(at, i);) {
                }
        }
    };
    const int threads = int(std::min<qsizetype>(count, RecordScanThreads()));
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread &helper : helpers)
        helper.join();
}

// What the scans found, by the folder and team scanned: each scan keeps
// what it found of its own records only.
QMutex keptMutex;
QHash<QPair<QString, QString>, KeptRecords> keptByScan;

} // namespace

RecordScan ScanAnalysisRecords(const QString &folder, const QString &team, TextTable &table, int &foundCount,
                               const QDateTime &now)
{
    RecordScan scan;
    if (team.isEmpty())
        return scan;
    MakeFolderPath(folder);
    if (table.ColCount() < kColumns)
        table.SetColCount(kColumns);
    std::vector<ScannedRecord> records;
    bool stop = false;
    WalkRecords(
        folder,
        [&](const QString &path, const QString &fileName) {
            const std::optional<RecordNameParts> name = ParseRecordName(fileName);
            // The team's own records only: a name that merely contains the
            // team ("Club Norte" for "Norte") is another team's.
            if (name && (name->home == team || name->away == team))
                records.push_back({path, *name, {}, {}, false});
        },
        stop);
    // Read and examined whole, as the loader opens it: a record the load
    // would refuse is named here, never listed as sound. The moment as the
    // clock on the wall shows it, of no time zone: the same day and time
    // for every record, without asking the system's time zone for each.
    const QDateTime wall(now.date(), now.time(), Qt::UTC);
    const QPair<QString, QString> scanKey(QFileInfo(folder).absoluteFilePath(), team);
    KeptRecords kept;
    {
        const QMutexLocker lock(&keptMutex);
        kept = keptByScan.value(scanKey);
    }
    ReadScannedRecords(records, wall, DataFilePassword(), kept);
    KeptRecords keeping;
    for (const ScannedRecord &scanned : records)
        if (scanned.keep)
            keeping.insert(scanned.path, *scanned.keep);
    kept = KeptRecords();
    {
        const QMutexLocker lock(&keptMutex);
        keptByScan.insert(scanKey, std::move(keeping));
    }
    for (ScannedRecord &scanned : records) {
        const RecordToOpen &record = scanned.record;
        // A record of another sport ends the scan where it stands.
        if (EndsScan(scanned)) {
            scan.otherSport = scanned.path;
            break;
        }
        if (!record.Ok()) {
            WriteLog(QStringLiteral("Exception: record skipped by the scan: ") + record.log);
            scan.skipped.append(scanned.path);
            scan.skippedFaults.append(record.fault);
            scan.skippedReasons.append(record.Reason());
            continue;
        }
        scanned.row[0] = QString::number(++foundCount);
        table.SetRow(foundCount - 1, scanned.row);
        ++scan.found;
    }
    scan.competitions = ScannedCompetitions(table);
    return scan;
}

int RecordScanThreads()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    const int usable = sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0
                           ? CPU_COUNT(&set)
                           : QThread::idealThreadCount();
    return std::clamp(usable, 1, kMostScanThreads);
}

QStringList ScannedCompetitions(const TextTable &table)
{
    QSet<QString> seen;
    QStringList names;
    for (int r = 0; r < table.RowCount() && !table.Cell(0, r).isEmpty(); ++r) {
        const QString &name = table.Cell(5, r);
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    names.sort();
    return names;
}

QStringList ListAnalysedTeams(const QString &folder, const QString &ownTeam)
{
    QSet<QString> teams;
    bool stop = false;
    WalkRecords(
        folder,
        [&](const QString &, const QString &name) {
            if (!name.contains(QLatin1String(") [")))
                return;
            const std::optional<RecordNameParts> parts = ParseRecordName(name);
            if (!parts)
                return;
            for (const QString &team : {parts->home, parts->away})
                if (!team.isEmpty() && team != ownTeam)
                    teams.insert(team);
        },
        stop);
    QStringList sorted(teams.begin(), teams.end());
    sorted.sort();
    return sorted;
}

QVector<int> MatchListRows(const TextTable &table, const MatchFilter &filter, const QString &team, const QDate &today)
{
    // Keys "[yyyy/mm/dd]#Ref" sorted as text, duplicates kept.
    QMultiMap<QString, int> keys;
    for (int r = 0; r < table.RowCount() && !table.Cell(0, r).isEmpty(); ++r) {
        QDate played = ParseDate(table.Cell(4, r));
        if (!played.isValid())
            played = today;
        keys.insert(u'[' + played.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("]#") + table.Cell(0, r), r);
    }
    const bool filtering =
        filter.on && (filter.sideActive || filter.resultActive || filter.periodActive || filter.competitionActive);
    const auto passes = [&](int r) {
        const QString &home = table.Cell(1, r);
        const QString &away = table.Cell(2, r);
        if (filter.sideActive) {
            if (filter.home && home != team)
                return false;
            if (filter.away && away != team)
                return false;
        }
        if (filter.resultActive) {
            const QString &score = table.Cell(3, r);
            const qsizetype dash = score.indexOf(u'-');
            bool okHome = false, okAway = false;
            const int h = dash < 0 ? -1 : score.left(dash).trimmed().toInt(&okHome);
            const int a = dash < 0 ? -1 : score.mid(dash + 1).trimmed().toInt(&okAway);
            if (okHome && okAway && h >= 0 && a >= 0) {
                if (h == a && !filter.drawn)
                    return false;
                const bool won = (home == team && h > a) || (away == team && a > h);
                const bool lost = (home == team && h < a) || (away == team && a < h);
                if (won && !filter.won)
                    return false;
                if (lost && !filter.lost)
                    return false;
            }
        }
        if (filter.periodActive) {
            QDate played = ParseDate(table.Cell(4, r));
            if (!played.isValid())
                played = today;
            if (filter.from.isValid() && played < filter.from)
                return false;
            if (filter.to.isValid() && played > filter.to)
                return false;
        }
        if (filter.competitionActive && !filter.competitions.contains(table.Cell(5, r)))
            return false;
        return true;
    };
    QVector<int> rows;
    for (auto it = keys.constEnd(); it != keys.constBegin();) {
        --it;
        if (!filtering || passes(it.value()))
            rows.append(it.value());
    }
    return rows;
}

QString MatchEntryText(const TextTable &table, int row)
{
    return u'[' + table.Cell(4, row) + QStringLiteral("] [") + table.Cell(1, row) + QStringLiteral("] (") +
           table.Cell(3, row) + QStringLiteral(") [") + table.Cell(2, row) + u']';
}
