#include "formats/DataFiles.h"

#include "platform/Cp1252.h"
#include "formats/AES.h"
#include "formats/RichText.h"
#include "platform/ProgramIni.h"
#include "platform/SafeNames.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#include <unistd.h>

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

// QSaveFile writes beside the file under its name and seven characters more.
// For a name within seven bytes of the system's limit that temporary name
// cannot exist: the file could be made once but never replaced. Such a file is
// written under a short temporary name in the same folder and renamed over
// the old one, which replaces it whole or not at all, as QSaveFile does.
bool WriteThroughShortName(const QString &path, const QByteArray &data, QString *error)
{
    const QFileInfo target(path);
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.lumora-XXXXXX"));
    QString why;
    if (!file.open() || file.write(data) != data.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        why = file.errorString();
    } else {
        // The file keeps its permissions, as through QSaveFile; a new one
        // gets those of a file made the ordinary way.
        const QFileDevice::Permissions kept =
            target.exists() ? target.permissions()
                            : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                  | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        file.setPermissions(kept);
        std::error_code renamed;
        std::filesystem::rename(QFile::encodeName(file.fileName()).toStdString(),
                                QFile::encodeName(target.absoluteFilePath()).toStdString(), renamed);
        if (!renamed) {
            file.setAutoRemove(false);
            return true;
        }
        why = QString::fromLocal8Bit(renamed.message());
    }
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, why);
    return false;
}

bool WriteWholeFile(const QString &path, const QByteArray &data, QString *error)
{
    // A data file that is a symbolic link is refused, whichever way it would
    // be written: QSaveFile would replace the file the link points to,
    // wherever that lies, and the short-name rename would put a file in the
    // link's place. Nothing is written through a link, nor is one lost.
    if (QFileInfo(path).isSymLink()) {
        if (error)
            *error = QStringLiteral("%1: is a symbolic link; the file is not written through it").arg(path);
        return false;
    }
    constexpr int kSaveFileSuffix = 7;
    if (QFile::encodeName(QFileInfo(path).fileName()).size() > kMaxNameBytes - kSaveFileSuffix)
        return WriteThroughShortName(path, data, error);
    QSaveFile file(path);
    // Unbuffered, a write cut short (a full disk, a size limit) shows in its
    // count; buffered, the rest is lost in the final flush and the commit
    // still replaces the old file with the truncated one.
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(data) == data.size() && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
    return false;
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

bool WriteEncryptedTextFile(const QString &path, const QStringList &lines, QString *error)
{
    return WriteWholeFile(path, EncryptBytes(JoinCrLf(lines), DataFilePassword()), error);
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

bool WriteEncryptedRichTextFile(const QString &path, const QStringList &lines, QString *error)
{
    const QByteArray base64 = EncryptBytes(JoinCrLf(lines), DataFilePassword());
    return WriteWholeFile(path, PlainTextToRtf(SplitLines(QString::fromLatin1(base64))), error);
}
