#include "formats/DataFiles.h"

#include "platform/Cp1252.h"
#include "formats/AES.h"
#include "formats/RichText.h"
#include "platform/ProgramIni.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>

#include <algorithm>
#include <cstring>
#include <optional>

#include <sys/stat.h>

namespace {

bool ReadWholeFile(const QString &path, QByteArray *bytes, QString *error, ReadFault *fault)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        *bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
    if (fault) {
        const QFileInfo info(path);
        fault->file = !info.exists()                        ? ReadFault::File::Missing
                      : info.isFile() && !info.isReadable() ? ReadFault::File::NoPermission
                                                            : ReadFault::File::Unreadable;
    }
    return false;
}

WriteResult Written(const WriteResult &result, QString *error)
{
    if (!result.Ok() && error)
        *error = result.error;
    return result;
}

// The first line of a text whose end is no CR LF (a lone CR, or a lone LF),
// from 0; -1 when every line ends as the writer ends it. Looked for over the
// line feeds first, each of which must follow a CR, then by counting the
// CRs: only a text that has a stray one is walked byte by byte.
qsizetype StrayLineEnd(QByteArrayView text)
{
    const char *const begin = text.data(), *const end = begin + text.size();
    qsizetype feeds = 0;
    bool stray = false;
    for (const char *p = begin; p < end && !stray; ++p) {
        p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!p)
            break;
        stray = p == begin || p[-1] != '\r';
        ++feeds;
    }
    if (!stray && std::count(begin, end, '\r') == feeds)
        return -1;
    qsizetype line = 0;
    for (const char *p = begin; p < end; ++p) {
        if (*p != '\r' && *p != '\n')
            continue;
        if (*p == '\n' || p + 1 == end || p[1] != '\n')
            return line;
        ++p;
        ++line;
    }
    return -1;
}

// The deciphered lines of a file taken, unless a stretch of them is garbled:
// the cipher's blocks stand alone, so a block damaged inside the file
// deciphers to bytes no text the program writes holds, and taken, they
// would be saved back as if they were the user's.
// `text`, when given, gets the lines' characters, which the lines view
// (SplitCp1252LineViews); otherwise each line owns its own.
bool TakeDeciphered(const QString &path, const QByteArray &plain, QStringList *lines, QString *error, ReadFault *fault,
                    const LineCheck &check, QString *text = nullptr)
{
    QStringList read = text ? SplitCp1252LineViews(plain, text) : SplitCp1252Lines(plain);
    // The bytes looked at once; the lines only when a byte is one.
    if (const qsizetype garbled = HoldsCp1252Control(plain) ? FirstGarbledLine(read) : -1; garbled >= 0) {
        if (error)
            *error = QStringLiteral("%1: line %2 holds a control character: the file is damaged").arg(path).arg(garbled + 1);
        if (fault)
            fault->garbledLine = garbled;
        return false;
    }
    // Every writer ends each line with CR LF: a lone CR or LF is a line's
    // end garbled (a last CR LF turned into CR CR reads one line more).
    if (const qsizetype stray = StrayLineEnd(plain); stray >= 0) {
        if (error)
            *error = QStringLiteral("%1: line %2 \"%3\" ends with a lone CR or LF: the file is damaged")
                         .arg(path)
                         .arg(stray + 1)
                         .arg(read.value(stray).left(60));
        if (fault) {
            fault->garbledLine = stray;
            // A copy of its own, as below.
            const QString garbled = read.value(stray);
            fault->garbledText = QString(garbled.constData(), garbled.size());
            fault->formatLine = true;
        }
        return false;
    }
    if (check)
        if (const LineFault wrong = check(read); wrong.Any()) {
            if (error)
                *error = QStringLiteral("%1: line %2 \"%3\" %4: the file is damaged")
                             .arg(path)
                             .arg(wrong.line + 1)
                             .arg(read.value(wrong.line).left(60), wrong.why);
            if (fault) {
                fault->garbledLine = wrong.line;
                // A copy of its own: the line may be a view of a text
                // that goes with the lines.
                const QString garbled = read.value(wrong.line);
                fault->garbledText = QString(garbled.constData(), garbled.size());
                fault->formatLine = true;
            }
            return false;
        }
    *lines = std::move(read);
    return true;
}

QByteArray RichTextBytes(const QStringList &lines)
{
    const QByteArray base64 = EncryptBytes(JoinCrLf(lines), DataFilePassword());
    return PlainTextToRtf(SplitLines(QString::fromLatin1(base64)));
}
} // namespace

QString DataFilePassword()
{
    // Read again only when the settings file changed: every data file read
    // asks for it, and reading the settings holds a lock every other reader
    // (on other threads) waits on.
    // The file's status read as it stands, its times as the system keeps
    // them: a local time would ask the time zone, under a lock every thread
    // shares, for each file read.
    struct Stamp {
        bool exists = false;
        dev_t device = 0;
        ino_t file = 0;
        off_t size = -1;
        timespec modified{}, changed{};
        bool operator==(const Stamp &o) const
        {
            return exists == o.exists && device == o.device && file == o.file && size == o.size
                   && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
                   && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
        }
    };
    struct Kept {
        QString path;
        Stamp stamp;
        QString password;
        bool read = false;
    };
    static QMutex mutex;
    static Kept kept;
    const QString path = ProgramIniPath();
    Stamp stamp;
    if (struct stat st {}; ::stat(QFile::encodeName(path).constData(), &st) == 0)
        stamp = {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    {
        const QMutexLocker lock(&mutex);
        if (kept.read && kept.path == path && kept.stamp == stamp)
            return kept.password;
    }
    const QSettings ini(path, QSettings::IniFormat);
    const QString password = ini.value(QStringLiteral("Data/FilePassword"), QStringLiteral("315068")).toString();
    const QMutexLocker lock(&mutex);
    kept = {path, stamp, password, true};
    return password;
}

bool ReadEncryptedTextFile(const QString &path, QStringList *lines, QString *error, const QString &plainTextTag,
                           ReadFault *fault, const LineCheck &check)
{
    QByteArray bytes;
    if (!ReadWholeFile(path, &bytes, error, fault))
        return false;
    if (!plainTextTag.isEmpty() && bytes.contains(ToCp1252(plainTextTag))) {
        *lines = SplitLines(FromCp1252(bytes));
        return true;
    }
    return DecipherTextFile(path, bytes, lines, error, fault, check);
}

bool DecipherTextFile(const QString &path, const QByteArray &bytes, QStringList *lines, QString *error,
                      ReadFault *fault, const LineCheck &check)
{
    QString why;
    const std::optional<QByteArray> plain =
        DecryptBytes(bytes, DataFilePassword(), &why, fault ? &fault->cipher : nullptr);
    if (!plain) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    }
    return TakeDeciphered(path, *plain, lines, error, fault, check);
}

bool ReadEncryptedTextFileViews(const QString &path, const QString &password, QString *text, QStringList *lines,
                                QString *error, ReadFault *fault, const LineCheck &check)
{
    QByteArray bytes;
    if (!ReadWholeFile(path, &bytes, error, fault))
        return false;
    QString why;
    std::optional<QByteArray> plain = DecryptBytes(bytes, password, &why, fault ? &fault->cipher : nullptr);
    bytes = QByteArray();
    if (!plain) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    }
    return TakeDeciphered(path, *plain, lines, error, fault, check, text);
}

qsizetype FirstGarbledLine(const QStringList &lines)
{
    // The control characters are U+0000 to U+001F and U+007F to U+009F: two
    // ranges, tested on the text's code units without asking each one's
    // category of the Unicode tables.
    for (qsizetype i = 0; i < lines.size(); ++i)
        for (const QChar ch : lines.at(i))
            if (const char16_t c = ch.unicode(); (c < 0x20 && c != u'\t') || (c >= 0x7F && c <= 0x9F))
                return i;
    return -1;
}

ReadBackFault LinesFollowFormat(const QStringList &lines, const LineCheck &check)
{
    ReadBackFault fault;
    if (const LineFault wrong = check(lines); wrong.Any()) {
        fault.line = int(wrong.line + 1);
        fault.value = lines.value(wrong.line);
        fault.log = QStringLiteral("line %1 \"%2\" %3: the file would not open again")
                        .arg(fault.line)
                        .arg(fault.value.left(60), wrong.why);
    }
    return fault;
}

ReadBackFault FirstLineReadBackDifferent(const QStringList &meant, const QStringList &read)
{
    const qsizetype lines = qMax(meant.size(), read.size());
    for (qsizetype i = 0; i < lines; ++i) {
        if (i < meant.size() && i < read.size() && meant.at(i) == read.at(i))
            continue;
        ReadBackFault fault;
        fault.line = int(qMin(i, meant.size() - 1) + 1);
        fault.value = meant.value(fault.line - 1);
        fault.log = QStringLiteral("line %1 \"%2\" would read back as \"%3\"")
                        .arg(fault.line)
                        .arg(fault.value.left(60), read.value(i).left(60));
        return fault;
    }
    return {};
}

ReadBackFault ReadBackLines(const QByteArray &bytes, const QStringList &meant, const LinesReadBack &reader,
                            bool richText)
{
    QString why;
    const std::optional<QByteArray> plain =
        DecryptBytes(richText ? DocumentPlainText(bytes).toLatin1() : bytes, DataFilePassword(), &why);
    if (!plain) {
        ReadBackFault fault;
        fault.log = QStringLiteral("the bytes written do not decipher: ") + why;
        return fault;
    }
    const QStringList read = SplitCp1252Lines(*plain);
    // The reader of every enciphered file refuses a text with a control
    // character in it: such a file would not open again.
    // The line meant where the reader would stop, and why.
    const auto refused = [&](qsizetype line, const QString &why) {
        ReadBackFault fault;
        fault.line = int(qMin(line, meant.size() - 1) + 1);
        fault.value = meant.value(fault.line - 1);
        fault.log = QStringLiteral("line %1 \"%2\" %3: the file would not open again")
                        .arg(fault.line)
                        .arg(fault.value.left(60), why);
        return fault;
    };
    if (const qsizetype garbled = HoldsCp1252Control(*plain) ? FirstGarbledLine(read) : -1; garbled >= 0)
        return refused(garbled, QStringLiteral("holds a control character"));
    if (reader)
        if (ReadBackFault fault = reader(read); fault.Any())
            return fault;
    if (ReadBackFault fault = FirstLineReadBackDifferent(meant, read); fault.Any())
        return fault;
    // Lines that read back as meant, and still a line end the reader
    // refuses: such a file would not open again.
    if (const qsizetype stray = StrayLineEnd(*plain); stray >= 0)
        return refused(stray, QStringLiteral("ends with a lone CR or LF"));
    return {};
}

WriteResult WriteEncryptedTextFile(const QString &path, const QStringList &lines, const LinesReadBack &reader,
                                   QString *error)
{
    const ReadBack readBack = [&](const QByteArray &bytes) { return ReadBackLines(bytes, lines, reader); };
    return Written(WriteDataFile(path, EncryptBytes(JoinCrLf(lines), DataFilePassword()), readBack), error);
}

bool ReadEncryptedRichTextFile(const QString &path, QStringList *lines, QString *error, ReadFault *fault,
                               const LineCheck &check)
{
    QByteArray bytes;
    if (!ReadWholeFile(path, &bytes, error, fault))
        return false;
    QString why;
    // Base64 is ASCII: any other character fails as damage, as it should.
    const std::optional<QByteArray> plain = DecryptBytes(DocumentPlainText(bytes).toLatin1(), DataFilePassword(), &why,
                                                         fault ? &fault->cipher : nullptr);
    if (!plain) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    }
    return TakeDeciphered(path, *plain, lines, error, fault, check);
}

WriteResult WriteEncryptedRichTextFile(const QString &path, const QStringList &lines, const LinesReadBack &reader,
                                       QString *error, bool chosenByUser)
{
    const QByteArray rtf = RichTextBytes(lines);
    const ReadBack readBack = [&](const QByteArray &bytes) { return ReadBackLines(bytes, lines, reader, true); };
    return Written(chosenByUser ? WriteFileInside(path, rtf, QString(), readBack) : WriteDataFile(path, rtf, readBack),
                   error);
}
