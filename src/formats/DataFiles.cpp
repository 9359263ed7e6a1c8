#include "formats/DataFiles.h"

#include "platform/Cp1252.h"
#include "formats/AES.h"
#include "formats/RichText.h"
#include "platform/ProgramIni.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <optional>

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
} // namespace

QString DataFilePassword()
{
    const QSettings ini(ProgramIniPath(), QSettings::IniFormat);
    return ini.value(QStringLiteral("Data/FilePassword"), QStringLiteral("315068")).toString();
}

bool ReadEncryptedTextFile(const QString &path, QStringList *lines, QString *error, const QString &plainTextTag,
                           ReadFault *fault)
{
    QByteArray bytes;
    if (!ReadWholeFile(path, &bytes, error, fault))
        return false;
    if (!plainTextTag.isEmpty() && bytes.contains(ToCp1252(plainTextTag))) {
        *lines = SplitLines(FromCp1252(bytes));
        return true;
    }
    QString why;
    const std::optional<QByteArray> plain =
        DecryptBytes(bytes, DataFilePassword(), &why, fault ? &fault->cipher : nullptr);
    if (!plain) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    }
    *lines = SplitLines(FromCp1252(*plain));
    return true;
}

qsizetype FirstGarbledLine(const QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        for (const QChar c : lines.at(i))
            if (c.category() == QChar::Other_Control && c != u'\t')
                return i;
    return -1;
}

namespace {
// A line of a text to be written that holds a line break (a value that
// would cut its line, and its record, in two) or another control character
// (which its reader takes for damage): the text would not read back as it
// was meant, so it is not written and the file stays as it was.
std::optional<WriteResult> BrokenLine(const QString &path, const QStringList &lines)
{
    const qsizetype broken = FirstGarbledLine(lines);
    if (broken < 0)
        return std::nullopt;
    return NotWritten(QStringLiteral("%1: line %2 (\"%3\") holds a line break or a control character: it would not "
                                     "read back as it was written")
                          .arg(path, QString::number(broken + 1), lines.at(broken).left(60)));
}
} // namespace

WriteResult WriteEncryptedTextFile(const QString &path, const QStringList &lines, QString *error)
{
    if (const std::optional<WriteResult> refused = BrokenLine(path, lines))
        return Written(*refused, error);
    return Written(WriteDataFile(path, EncryptBytes(JoinCrLf(lines), DataFilePassword())), error);
}

bool ReadEncryptedRichTextFile(const QString &path, QStringList *lines, QString *error, ReadFault *fault)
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
    *lines = SplitLines(FromCp1252(*plain));
    return true;
}

WriteResult WriteEncryptedRichTextFile(const QString &path, const QStringList &lines, QString *error,
                                       bool chosenByUser)
{
    if (const std::optional<WriteResult> refused = BrokenLine(path, lines))
        return Written(*refused, error);
    const QByteArray base64 = EncryptBytes(JoinCrLf(lines), DataFilePassword());
    const QByteArray rtf = PlainTextToRtf(SplitLines(QString::fromLatin1(base64)));
    return Written(chosenByUser ? WriteFileInside(path, rtf, QString()) : WriteDataFile(path, rtf), error);
}
