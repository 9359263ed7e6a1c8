/*
 * Builds the list of text lines describing one clip job, chooses file names for the clip and the
 * job, and writes and reads the job as an encrypted text file. A line's index gives its meaning,
 * so the builder, the readers and ClipJobProblem must agree on the numbering. WriteClipJob adds a
 * check line and has the file read back through ClipJobFileProblem, which ReadClipJob uses as
 * well. That function takes the check line off and hands the rest to ClipJobProblem. The naming
 * functions look for a free name but do not reserve it.
 */
#include "options/ClipJobRecord.h"

#include "app/LanguageTable.h"
#include "formats/Colors.h"
#include "formats/DataFiles.h"
#include "formats/Formats.h"
#include "platform/SafeNames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {
// The first limit counts characters of the cleaned text; the second counts UTF-8 bytes of the
// whole file name, the usual limit of Linux file systems. A name can meet the first and still be
// cut by the second.
constexpr int kNameCharacters = 249;
constexpr int kNameBytes = 255;
constexpr int kLastClipNumber = 9999;

QString Four(int n)
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

QString WithSlash(const QString &folder)
{
    // An empty folder stays empty; with a slash added it would become the root folder.
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

// The name's own characters, made safe for a file name.
QString CleanName(const QString &text)
{
    QString name;
    int characters = 0;
    for (int i = 0; i < text.size() && characters < kNameCharacters; ++i, ++characters) {
        const QChar c = text.at(i);
        // A surrogate pair is copied whole and counts as one character. A half without its partner
        // falls through to the default case and becomes "_".
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            name += c;
            name += text.at(++i);
            continue;
        }
        // Dots are replaced as well, so the text cannot bring an extension of its own: "Cup: 1/2
        // v1.2" becomes "Cup- 1_2 v1_2".
        switch (c.unicode()) {
        case u'\\': case u'/': case u';': case u'.': case u'*': case u'?': case u'\u00BF': case u'"':
        case u'<': case u'>':
            name += u'_';
            break;
        case u':':
            name += u'-';
            break;
        case u'|':
            name += u'=';
            break;
        default:
            // Tabs, line breaks and other control characters cannot stand in a name.
            name += c.category() == QChar::Other_Control || c.isSurrogate() ? QChar(u'_') : c;
        }
    }
    return name;
}

// The name cut, on a character boundary, so that it and `tail` fit in 255 bytes.
QString FitName(QString name, const QString &tail)
{
    // The tail is never cut, only the name. "_0001.wmv" takes 9 bytes and leaves 246, so a name of
    // 200 two-byte letters is cut to 123.
    const int room = kNameBytes - int(tail.toUtf8().size());
    while (!name.isEmpty() && name.toUtf8().size() > room) {
        const bool pair = name.size() >= 2 && name.back().isLowSurrogate() && name.at(name.size() - 2).isHighSurrogate();
        name.chop(pair ? 2 : 1);
    }
    return name + tail;
}
} // namespace

QStringList BuildClipRecord(const ClipRecordInputs &in, int lineCount)
{
    // The list reaches the last drawing line even when fewer lines are asked for. Lines not set
    // below stay empty, which ClipJobProblem accepts except for the output name.
    QStringList r(std::max(lineCount, ClipLine::LastDrawing + 1), QString());
    const int W = in.Video.width(), H = in.Video.height();
    const QString zero = QStringLiteral("0");
    r[0] = in.SourceVideo;
    r[1] = WithSlash(in.DestinationFolder);
    r[2] = in.OutputName;
    r[3] = FormatFrameRate(in.FrameRate);
    r[4] = in.InFrame;
    r[5] = in.OutFrame;
    r[6] = QString::number(W);
    r[7] = QString::number(H);
    r[8] = !in.PlayerMuted ? zero : *in.PlayerMuted ? zero : QStringLiteral("1");
    r[9] = in.PlayerMuted ? QString::number(in.PlayerVolume) : zero;
    r[10] = in.Match;
    r[11] = in.Event;
    for (int line = 12; line <= 19; ++line)
        r[line] = zero;
    r[20] = in.Text;
    r[22] = QStringLiteral("2");
    r[23] = QStringLiteral("Arial");
    r[24] = QStringLiteral("clWhite");
    // Text sizes follow the video's height in whole numbers: at 1080 lines this gives 43, and H /
    // 30 further down gives 36.
    r[25] = QString::number(H / 25);
    r[26] = QStringLiteral("clBlack");
    r[27] = QStringLiteral("1");
    // This window covers the whole clip, while the images' windows below start as 0 to 0.
    r[28] = in.InFrame;
    r[29] = in.OutFrame;
    r[30] = r[31] = zero;
    // The two images: none, image 1 at the top left, image 2 centred.
    const QString markWidth = QString::number(in.MarkControl.width());
    const QString markHeight = QString::number(in.MarkControl.height());
    for (int offset : {0, ClipLine::kImage2Offset}) {
        // The loop writes the same block of lines twice. Offset 0 is the first image, so each
        // "offset ?" picks the second image's value first.
        r[32 + offset] = QStringLiteral("-1");
        r[33 + offset] = offset ? QStringLiteral("2") : QStringLiteral("1");
        r[34 + offset] = offset ? QString::number(W / 2 - in.MarkPictureWidth / 2) : QStringLiteral("5");
        r[35 + offset] = QStringLiteral("5");
        r[36 + offset] = markWidth;
        r[37 + offset] = markHeight;
        r[38 + offset] = r[39 + offset] = zero;
        r[40 + offset] = QStringLiteral("255");
        for (int line = 42; line <= 45; ++line)
            r[line + offset] = zero;
    }
    r[60] = zero;
    r[61] = in.Text;
    r[63] = QStringLiteral("2");
    r[64] = r[70] = QStringLiteral("Arial");
    r[65] = QStringLiteral("clSilver");
    r[66] = QString::number(H / 25);
    r[67] = r[73] = zero;
    r[68] = r[74] = QStringLiteral("-1");
    r[71] = QStringLiteral("clGray");
    r[72] = QString::number(H / 30);
    // One and a half seconds of frames: 75 at 50 frames per second.
    r[76] = QString::number(RoundHalfEven(in.FrameRate * 1.5));
    r[77] = QStringLiteral("$00884400");
    r[78] = QStringLiteral("clBlack");
    for (int line = 79; line <= 90; ++line)
        r[line] = zero;
    return r;
}

qint64 ClipRecordInt(const QStringList &record, int line, qint64 fallback)
{
    bool ok = false;
    const qint64 v = record.value(line).trimmed().toLongLong(&ok);
    // A readable number is brought within the bound on either side. One too large for 64 bits does
    // not parse at all, so it gives the fallback, not the bound.
    return ok ? std::clamp(v, -kClipRecordIntBound, kClipRecordIntBound) : fallback;
}

QString ClipRecordPath(const QStringList &record, int line)
{
    return NormalizeStoredPath(record.value(line).trimmed());
}

QString ClipOutputFileName(const QString &folder, const QString &text, const QString &extension)
{
    QString name = CleanName(text);
    // Only an empty text gets the stand-by name; a text of nothing but replaced characters stays
    // as underscores, dashes and equals signs.
    if (name.isEmpty())
        name = QStringLiteral("Clip");
    const QString dir = WithSlash(NormalizeStoredPath(folder));
    const QString plain = FitName(name, extension);
    // A name a link stands in (dangling or not) is taken: nothing is written through it.
    const auto free = [&](const QString &file) { return !QFileInfo::exists(dir + file) && !QFileInfo(dir + file).isSymLink(); };
    if (free(plain))
        return plain;
    for (int n = 1; n <= kLastClipNumber; ++n) {
        // The name is fitted again for each numbered tail, since that tail is longer than the
        // extension alone and may need a shorter name.
        const QString numbered = FitName(name, u'_' + Four(n) + extension);
        if (free(numbered))
            return numbered;
    }
    // With every number taken, the plain name is returned although it is in use.
    // PlanClipReencoding looks for a free name again before an export.
    return plain;
}

QString NextClipJobFileName(const QString &folder, QString *why, WriteFault *fault)
{
    const WriteResult made =
        folder.isEmpty() ? NotWritten(QStringLiteral("no pending-clip folder")) : MakeFolderInside(folder, DataFolder());
    // Asking for a name also makes the folder when it is not there yet. A failure gives an empty
    // name, with the reason and the kind of fault in the optional outputs.
    if (!made) {
        if (why)
            *why = QStringLiteral("the pending-clip folder cannot be made: ") + made.error;
        if (fault)
            *fault = made.fault;
        return {};
    }
    const QString dir = WithSlash(folder);
    for (int n = 1; n <= kLastClipNumber; ++n) {
        // The lowest free number wins, so gaps are filled: with 0001 and 0003 present the answer
        // is Clip_0002.tmp_rec. The name is taken only once the job is written, so a second call
        // before that gives the same one.
        const QString name = QStringLiteral("Clip_") + Four(n) + QStringLiteral(".tmp_rec");
        if (!QFileInfo::exists(dir + name))
            return name;
    }
    if (why)
        *why = QStringLiteral("every pending-clip number is taken in ") + folder;
    if (fault)
        *fault = WriteFault::Other;
    return {};
}

QString ClipJobCheck(const QStringList &record)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &line : record) {
        // The line break after each line makes the division into lines count: "ab", "c" and "a",
        // "bc" give different checks.
        hash.addData(line.toUtf8());
        hash.addData(QByteArrayView("\n"));
    }
    // Only the first 16 hex digits are kept. The "#" and this length are what ClipJobFileProblem
    // recognises the check line by, so the two must change together.
    return u'#' + QString::fromLatin1(hash.result().toHex().left(16));
}

WriteResult WriteClipJob(const QString &folder, const QString &fileName, const QStringList &record, QString *why)
{
    WriteResult written;
    // The folder must already be there: unlike NextClipJobFileName, this function does not make
    // it. Of the three tests, the first that fails gives the error, and nothing is written.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        written = {WriteFault::NoFolder, QStringLiteral("no pending-clip folder: ") + folder};
    else if (!IsValidPathName(fileName))
        written = NotWritten(QStringLiteral("not a job file name: ") + fileName);
    else if (record.value(ClipLine::OutputName).isEmpty())
        written = NotWritten(QStringLiteral("the clip has no output name"));
    if (!written.Ok()) {
        if (why)
            *why = written.error;
        return written;
    }
    // The record as the file holds it: with its check line.
    const QStringList file = record + QStringList{ClipJobCheck(record)};
    // Read back as the export reads a job: it must be the job meant.
    const auto reader = [&record](const QStringList &read) {
        // A copy is needed because ClipJobFileProblem removes the check line from the list it is
        // given. What remains is then compared with the record, which never held that line.
        QStringList lines = read;
        ReadBackFault fault;
        if (const QString problem = ClipJobFileProblem(lines); !problem.isEmpty()) {
            fault.refusal = LangText[9952];
            fault.log = problem;
            return fault;
        }
        return FirstLineReadBackDifferent(record, lines);
    };
    written = WriteEncryptedTextFile(WithSlash(folder) + fileName, file, reader);
    if (!written && why)
        *why = written.error;
    return written;
}

QString ClipJobProblem(const QStringList &record)
{
    constexpr int kLines = ClipLine::LastDrawing + 1;
    // The count is tested first because the output name is read by index at the end, which needs
    // the line to exist.
    if (record.size() < kLines)
        return QStringLiteral("it holds %1 lines, not the %2 of a clip job").arg(record.size()).arg(kLines);
    if (const qsizetype garbled = FirstGarbledLine(record); garbled >= 0)
        return QStringLiteral("line %1 holds a control character: the job is damaged").arg(garbled);
    // What each of lines 0 to 95 holds: a text, a colour or a number.
    enum Form { Text, Colour, Number };
    // Lines from the first drawing on are texts; any other line not listed here must hold a
    // number.
    const auto formOf = [](int line) {
        switch (line) {
        case 0: case 1: case 2: case 10: case 11: case 20: case 21: case 23: case 41: case 55:
        case 61: case 62: case 64: case 69: case 70: case 75:
            return Text;
        case 24: case 26: case 65: case 68: case 71: case 74: case 77: case 78:
            return Colour;
        default:
            return line >= ClipLine::FirstDrawing ? Text : Number;
        }
    };
    for (int line = 0; line < record.size(); ++line) {
        const QString &text = record.at(line);
        const auto refused = [&](const char *what) {
            return QStringLiteral("line %1 \"%2\" %3").arg(line).arg(text.left(40), QLatin1String(what));
        };
        // A longer record is accepted as long as its extra lines are empty, since BuildClipRecord
        // can be asked for more lines than a job needs.
        if (line >= kLines) {
            if (!text.isEmpty())
                return refused("stands after the job's lines, which end at line 95");
            continue;
        }
        const QString value = text.trimmed();
        const Form form = formOf(line);
        // A blank line passes whatever its form; ClipRecordInt gives its fallback for one.
        if (value.isEmpty() || form == Text)
            continue;
        bool integer = false;
        value.toLongLong(&integer);
        if (form == Number && !integer && !ParseNumber(value))
            return refused("is no number, as the line holds");
        if (form == Colour && !integer && !TextToColor(value))
            return refused("is no colour, as the line holds");
    }
    if (record.at(ClipLine::OutputName).isEmpty())
        return QStringLiteral("the clip has no output name (line 2)");
    return QString();
}

QString ClipJobFileProblem(QStringList &lines, bool *checkFailed)
{
    if (checkFailed)
        *checkFailed = false;
    static const QRegularExpression checkLine(QStringLiteral("^#[0-9a-f]{16}$"));
    // Only a line beyond the job's own 96 can be the check, so a drawing line that happens to look
    // like one is left alone. A list without a check line goes straight on to ClipJobProblem.
    if (lines.size() > ClipLine::LastDrawing + 1 && checkLine.match(lines.last()).hasMatch()) {
        // The line is taken off the caller's list, so on return the list holds the bare record. It
        // must go before the comparison, because the check was made over the lines without it.
        const QString check = lines.takeLast();
        if (check != ClipJobCheck(lines)) {
            if (checkFailed)
                *checkFailed = true;
            return QStringLiteral("its check does not match its lines: the job is damaged");
        }
    }
    return ClipJobProblem(lines);
}

bool ReadClipJob(const QString &path, QStringList *record, QString *why, ReadFault *fault, bool *checkFailed)
{
    // Cleared before the file is opened, so a file that cannot be read does not leave an old
    // answer behind.
    if (checkFailed)
        *checkFailed = false;
    QStringList lines;
    if (!ReadEncryptedTextFile(path, &lines, why, QString(), fault))
        return false;
    // A problem in the lines is told through `why` and `checkFailed`; `fault` is only passed to
    // the file reading above. The caller's record is filled only after this test, so a refused job
    // leaves it as it was.
    if (const QString problem = ClipJobFileProblem(lines, checkFailed); !problem.isEmpty()) {
        if (why)
            *why = path + QStringLiteral(": ") + problem;
        return false;
    }
    *record = lines;
    return true;
}
