/*
 * Holds a small settings text in memory as a list of lines and saves it as a whole. Load replaces
 * the list, the getters read it without failing on a missing line, and WriteSettingsLine refreshes
 * the program's description and writes every line back. Because a save writes whatever is in
 * memory, Load has to come first if the file's other lines are to be kept.
 */
#include "app/SettingsFile.h"

#include "platform/Cp1252.h"
#include "platform/FileWrites.h"
#include "platform/ProgramFolder.h"
#include "app/AppInfo.h"

#include <QFile>
#include <QFileInfo>

SettingsFile::SettingsFile()
    : m_path(DefaultPath())
{
    // Without a file the in-memory copy starts with nine empty lines.
    for (int i = 0; i < 9; ++i)
        m_lines << QString();
}

QString SettingsFile::DefaultPath()
{
    return ProgramFolder() + FileName();
}

bool SettingsFile::Exists() const
{
    return QFileInfo::exists(m_path);
}

bool SettingsFile::Load(QString *error)
{
    QFile f(m_path);
    // A failed open returns before m_lines is touched, so the earlier copy stays.
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    m_lines = SplitLines(FromCp1252(f.readAll()));
    return true;
}

int SettingsFile::StartLanguage(QString *error)
{
    if (!Exists())
        return 0;
    if (!Load(error))
        return 1;
    // A file of three lines or fewer, or a line 4 that names no table, falls
    // back to Spanish, as everywhere else.
    const int n = Count() > 3 ? Number(LanguageLine) : 0;
    // Number gives 0 for text that is not a number, so that case lands on 1 together with values
    // such as 7.
    return n < 1 || n > 3 ? 1 : n;
}

QString SettingsFile::Text(int line) const
{
    return line >= 0 && line < m_lines.size() ? m_lines.at(line) : QString();
}

int SettingsFile::Number(int line) const
{
    bool ok = false;
    const int v = Text(line).toInt(&ok);
    return ok ? v : 0;
}

void SettingsFile::SetText(int line, const QString &text)
{
    if (line >= 0 && line < m_lines.size())
        m_lines[line] = text;
}

QString SettingsFile::ProgramFileDate()
{
    return QFileInfo(ProgramFilePath()).lastModified().toString(QStringLiteral("dd/MM/yyyy"));
}

QString SettingsFile::ProgramFileTime()
{
    return QFileInfo(ProgramFilePath()).lastModified().toString(QStringLiteral("HH:mm:ss"));
}

bool SettingsFile::WriteSettingsLine(int line, const QString &text, QString *error, WriteFault *fault)
{
    // Nine starting lines grow to 21, while a copy of exactly 20 is left at 20. Either way the
    // four fixed lines assigned below exist.
    if (m_lines.size() < 20)
        while (m_lines.size() < 21)
            m_lines << QString();
    m_lines[FolderLine] = ProgramFolder();
    m_lines[DateLine] = ProgramFileDate();
    m_lines[TimeLine] = ProgramFileTime();
    m_lines[TitleLine] = ProductTitle();
    SetText(line, text);

    // The settings file lies in the program folder, never written through a link.
    const WriteResult written = WriteFileInside(m_path, JoinCrLf(m_lines), ProgramFolder());
    // The lines in memory keep their new values even when the save fails.
    if (!written) {
        if (error)
            *error = written.error;
        if (fault)
            *fault = written.fault;
        return false;
    }
    return true;
}
