#include "teams/UserOptions.h"

#include "platform/Cp1252.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeNames.h"
#include "formats/DataFiles.h"
#include "formats/LineRules.h"
#include "app/ErrorLog.h"
#include "app/LanguageTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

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

namespace {
// Options files whose reading failed in this run, by path: they hold what
// the defaults in memory must not replace unasked.
QSet<QString> &UnreadableFiles()
{
    static QSet<QString> files;
    return files;
}
QSet<QString> &ReportedFiles()
{
    static QSet<QString> files;
    return files;
}

// Why an options text read from a file is not one, for the log; empty when
// it is (or it is a new profile's empty text). Its lines are its options:
// line 0 "0", and nothing past the 500 options (an option moved out of its
// place, which read, the file would lose).
QString OptionsTextProblem(const QStringList &lines)
{
    if (lines.isEmpty() || (lines.size() == 1 && lines[0].isEmpty()))
        return QString();
    if (lines[UserOptionLine::ValidMark] != u"0")
        return QStringLiteral("not an options text");
    // The lines the format gives a shape (every line that holds no name or
    // folder holds a number, "0" when unset; line 1 "kk" while the options
    // are those made at start-up; the two labels, on their lines): a block
    // damaged inside the cipher runs lines together into one that is none
    // of these, and moves the lines after it.
    for (qsizetype i = 1; i < std::min<qsizetype>(lines.size(), kUserOptionLines); ++i) {
        const QString &line = lines.at(i);
        bool fits = true;
        switch (i) {
        case UserOptionLine::StorageLabel:
            fits = line == u"#DIRECTORIOS_ALMACENAMIENTO#" || IsNumberOrEmpty(line);
            break;
        case UserOptionLine::LayoutLabel:
            fits = line == u"#REDIMENSIONADO PANTALLAS#" || IsNumberOrEmpty(line);
            break;
        case UserOptionLine::LastTeam:
        case UserOptionLine::LastSeason:
        case UserOptionLine::LaserWidth: // not a number: its default
            break;
        case UserOptionLine::CreatedMark:
            fits = line == u"kk" || IsNumberOrEmpty(line);
            break;
        default:
            fits = (i >= UserOptionLine::DataChoice1 && i <= UserOptionLine::ReportChosen) || IsNumberOrEmpty(line);
        }
        if (!fits)
            return QStringLiteral("line %1 \"%2\" is not what the options hold there").arg(i + 1).arg(line.left(40));
    }
    const auto past = std::find_if(lines.cbegin() + std::min<qsizetype>(lines.size(), kUserOptionLines), lines.cend(),
                                   [](const QString &line) { return !line.isEmpty(); });
    if (past != lines.cend())
        return QStringLiteral("line %1 \"%2\" stands past the %3 options")
            .arg(past - lines.cbegin())
            .arg(past->left(40))
            .arg(kUserOptionLines);
    return QString();
}

// The options reader as a save hands it to the write: the text it writes
// must be one the sign-in reads again.
ReadBackFault OptionsReadBack(const QStringList &read)
{
    ReadBackFault fault;
    if (const QString problem = OptionsTextProblem(read); !problem.isEmpty()) {
        fault.refusal = LangText[9952];
        fault.log = problem;
    }
    return fault;
}
} // namespace

WriteResult SaveUserOptions(const QStringList &options, const QString &dataRoot, const QString &user, QString *error,
                            bool replaceUnreadable, bool *kept)
{
    if (kept)
        *kept = false;
    if (user.isEmpty())
        return {};
    const QString path = UserOptionsPath(dataRoot, user);
    const auto refused = [error](const QString &why) {
        if (error)
            *error = why;
        return NotWritten(why);
    };
    if (path.isEmpty())
        return refused(QStringLiteral("invalid user name"));
    const bool folderThere = QDir(dataRoot + QStringLiteral("Users/") + user).exists();
    if (folderThere && UnreadableFiles().contains(path) && (QFile::exists(path) || QFileInfo(path).isSymLink())) {
        if (!replaceUnreadable) {
            if (kept)
                *kept = true;
            return refused(path + QStringLiteral(": kept as it was, since it could not be read"));
        }
        const QString backup = path + QStringLiteral(".bak");
        if (QFileInfo(path).isSymLink()) {
            // A link in the file's place is the copy kept, as it stands:
            // moved aside, never read or written through.
            const QByteArray from = QFile::encodeName(path), to = QFile::encodeName(backup);
            if (::rename(from.constData(), to.constData()) != 0)
                return refused(path + QStringLiteral(": no copy could be kept as ") + backup + QStringLiteral(": ")
                               + QString::fromLocal8Bit(std::strerror(errno)));
        } else {
            QFile file(path);
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            if (file.error() != QFileDevice::NoError)
                return refused(path + QStringLiteral(": no copy could be kept as ") + backup + QStringLiteral(": ")
                               + file.errorString());
            if (const WriteResult copied = WriteDataFile(backup, bytes); !copied) {
                if (error)
                    *error = path + QStringLiteral(": no copy could be kept: ") + copied.error;
                return copied;
            }
        }
        UnreadableFiles().remove(path);
    }
    return WriteEncryptedTextFile(folderThere ? path : dataRoot + QStringLiteral("Users/Config.usr"), options,
                                  OptionsReadBack, error);
}

WriteResult WriteNewProfileOptions(const QString &path, QString *error)
{
    return WriteEncryptedTextFile(path, QStringList(), OptionsReadBack, error);
}

void ForgetUserOptionsFile(const QString &dataRoot, const QString &user)
{
    const QString path = UserOptionsPath(dataRoot, user);
    UnreadableFiles().remove(path);
    ReportedFiles().remove(path);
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
    if (bytes.trimmed().isEmpty()) {
        // Never written so (a new profile's file holds an enciphered empty
        // text): the file was cut to nothing, and its options are lost.
        *error = path + QStringLiteral(": the file is empty");
        return false;
    }
    const qsizetype eol = bytes.indexOf('\n');
    if (bytes.left(eol < 0 ? bytes.size() : eol).trimmed() == "0") {
        *lines = SplitLines(FromCp1252(bytes));
        return true;
    }
    // Deciphered as every enciphered file is: a text garbled inside its
    // cipher (a control character, a line end other than CR LF) is refused
    // with its line.
    return DecipherTextFile(path, bytes, lines, error);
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
    QStringList defaults;
    ResetUserOptions(defaults, languageIndex);
    if (path.isEmpty()) {
        result.error = QStringLiteral("invalid user name");
    } else if (QFileInfo(path).isSymLink()) {
        // A link in the file's place (leading anywhere, or nowhere): the
        // options are not read through it, and no save replaces it.
        result.error = path + QStringLiteral(": is a symbolic link; the options are not read through it");
        result.unreadable = true;
    } else if (!QFile::exists(path)) {
        ForgetUserOptionsFile(dataRoot, user);   // nothing left to keep
    } else {
        if (!ReadOptionLines(path, &lines, &result.error)) {
            result.unreadable = true;
        } else if (lines.isEmpty() || (lines.size() == 1 && lines[0].isEmpty())) {
            // A new profile's file holds an empty text: defaults, quietly,
            // and nothing in it for a save to keep.
            ForgetUserOptionsFile(dataRoot, user);
        } else if (const qsizetype garbled = FirstGarbledLine(lines); garbled >= 0) {
            // Garbled options, and lines moved (an enciphered text with
            // such a line is refused as it is deciphered; this is a text in
            // clear).
            result.error = path + QStringLiteral(": line %1 holds a control character: the file is damaged").arg(garbled);
            result.unreadable = true;
        } else if (const QString problem = OptionsTextProblem(lines); !problem.isEmpty()) {
            result.error = path + QStringLiteral(": ") + problem;
            result.unreadable = true;
        } else {
            // Empty lines past the options (an extra line end) carry
            // nothing; lines missing at the end keep their defaults.
            if (lines.size() > kUserOptionLines)
                lines.resize(kUserOptionLines);
            for (qsizetype i = lines.size(); i < kUserOptionLines; ++i)
                lines.append(defaults[i]);
            options = std::move(lines);
            result.fromFile = true;
            result.lastTeam = NameLine(options, UserOptionLine::LastTeam);
            result.lastSeason = NameLine(options, UserOptionLine::LastSeason);
            ForgetUserOptionsFile(dataRoot, user);
            return result;
        }
    }
    if (result.unreadable) {
        WriteLog(QStringLiteral("Exception: SELU8472 ") + result.error);
        UnreadableFiles().insert(path);
        result.firstReport = !ReportedFiles().contains(path);
        ReportedFiles().insert(path);
    }
    options = std::move(defaults);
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
        // A link in the options file's place still makes a profile: signed
        // in, it is refused with a box (ReadUserOptions).
        if (!QDir(users.filePath(name)).entryList({QStringLiteral("*.usr")}, QDir::Files | QDir::System).isEmpty())
            profiles.append(name);
    }
    profiles.sort();
    return profiles;
}
