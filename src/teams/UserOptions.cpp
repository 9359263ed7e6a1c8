#include "teams/UserOptions.h"

#include "platform/Cp1252.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeNames.h"
#include "formats/AES.h"
#include "formats/DataFiles.h"
#include "app/ErrorLog.h"

#include <QDir>
#include <QFile>

void ResetUserOptions(QStringList &options, int languageIndex)
{
    options.clear();
    options.reserve(kUserOptionLines);
    const QString zero = QStringLiteral("0");
    for (int i = 0; i < kUserOptionLines; ++i)
        options.append(zero);
    options[UserOptionLine::Language] = QString::number(languageIndex);
    options[UserOptionLine::StorageLabel] = QStringLiteral("#DIRECTORIOS_ALMACENAMIENTO#");
    options[UserOptionLine::DataChoice1] = ProgramFolder() + QStringLiteral("DATA");
    options[UserOptionLine::LayoutLabel] = QStringLiteral("#REDIMENSIONADO PANTALLAS#");
}

QString UserOptionsPath(const QString &dataRoot, const QString &user)
{
    if (!IsValidPathName(user))
        return QString();
    return dataRoot + QStringLiteral("Users/") + user + u'/' + user + QStringLiteral(".usr");
}

bool SaveUserOptions(const QStringList &options, const QString &dataRoot, const QString &user, QString *error)
{
    if (user.isEmpty())
        return true;
    const QString path = UserOptionsPath(dataRoot, user);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("invalid user name");
        return false;
    }
    const bool folderThere = QDir(dataRoot + QStringLiteral("Users/") + user).exists();
    return WriteEncryptedTextFile(folderThere ? path : dataRoot + QStringLiteral("Users/Config.usr"), options, error);
}

namespace {
// The options file's lines: in clear when its first line is "0", else deciphered.
bool ReadOptionLines(const QString &path, QStringList *lines, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    const qsizetype eol = bytes.indexOf('\n');
    if (bytes.left(eol < 0 ? bytes.size() : eol).trimmed() == "0") {
        *lines = SplitLines(FromCp1252(bytes));
        return true;
    }
    QString why;
    const std::optional<QByteArray> plain = DecryptBytes(bytes, DataFilePassword(), &why);
    if (!plain) {
        *error = path + QStringLiteral(": ") + why;
        return false;
    }
    *lines = SplitLines(FromCp1252(*plain));
    return true;
}

QString NameLine(const QStringList &options, int line)
{
    const QString &value = options[line];
    return value != u"0" && IsValidPathName(value) ? value : QString();
}
} // namespace

UserOptionsRead ReadUserOptions(QStringList &options, const QString &dataRoot, const QString &user,
                                int languageIndex)
{
    UserOptionsRead result;
    const QString path = UserOptionsPath(dataRoot, user);
    QStringList lines;
    if (path.isEmpty()) {
        result.error = QStringLiteral("invalid user name");
    } else if (QFile::exists(path)) {
        if (!ReadOptionLines(path, &lines, &result.error)) {
            WriteLog(QStringLiteral("Exception: SELU8472 ") + result.error);
        } else if (lines.size() != kUserOptionLines || lines[UserOptionLine::ValidMark] != u"0") {
            // A new profile's file holds an empty text: defaults, quietly.
            if (!lines.isEmpty())
                result.error = path + QStringLiteral(": not an options text");
        } else {
            options = std::move(lines);
            result.fromFile = true;
            result.lastTeam = NameLine(options, UserOptionLine::LastTeam);
            result.lastSeason = NameLine(options, UserOptionLine::LastSeason);
            return result;
        }
    }
    ResetUserOptions(options, languageIndex);
    return result;
}

QStringList ListUserProfiles(const QString &dataRoot)
{
    static const QStringList kShared = {QStringLiteral("Var"), QStringLiteral("TechComments"),
                                        QStringLiteral("Templates"), QStringLiteral("Tmp_REC")};
    QStringList profiles;
    if (dataRoot.isEmpty())
        return profiles;
    const QDir users(dataRoot + QStringLiteral("Users"));
    for (const QString &name : users.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (kShared.contains(name) || !IsValidPathName(name) || profiles.contains(name))
            continue;
        if (!QDir(users.filePath(name)).entryList({QStringLiteral("*.usr")}, QDir::Files).isEmpty())
            profiles.append(name);
    }
    profiles.sort();
    return profiles;
}
