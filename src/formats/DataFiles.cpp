#include "formats/DataFiles.h"

#include "platform/Cp1252.h"
#include "platform/ProgramFolder.h"
#include "formats/AES.h"
#include "platform/ProgramIni.h"

#include <QFile>
#include <QSaveFile>
#include <QSettings>

QString DataFilePassword()
{
    const QSettings ini(ProgramIniPath(), QSettings::IniFormat);
    return ini.value(QStringLiteral("Data/FilePassword"), QStringLiteral("315068")).toString();
}

bool ReadEncryptedTextFile(const QString &path, QStringList *lines, QString *error, const QString &plainTextTag)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    if (!plainTextTag.isEmpty() && bytes.contains(ToCp1252(plainTextTag))) {
        *lines = SplitLines(FromCp1252(bytes));
        return true;
    }
    QString why;
    const std::optional<QByteArray> plain = DecryptBytes(bytes, DataFilePassword(), &why);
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
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        const QByteArray data = EncryptBytes(JoinCrLf(lines), DataFilePassword());
        if (file.write(data) == data.size() && file.commit())
            return true;
    }
    if (error)
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
    return false;
}
