#pragma once
#include "platform/FileWrites.h"
#include <QString>
#include <QStringList>

// "Lumo_Actual.ver" in the program folder: a small line-indexed text that
// keeps the interface language (line 4) and whether the news panel was
// acknowledged (line 10), with a description of the installed program in
// lines 0 to 3 (folder, program file date and time, title). Lines count from
// 0; the file is CP1252 with CR LF and is rewritten whole, atomically, on
// every change.
class SettingsFile
{
public:
    enum Line { FolderLine = 0, DateLine = 1, TimeLine = 2, TitleLine = 3, LanguageLine = 4, NewsLine = 10 };

    SettingsFile();

    static QString DefaultPath();
    static QString FileName() { return QStringLiteral("Lumo_Actual.ver"); }
    QString Path() const { return m_path; }

    bool Exists() const;
    // Loads the lines from the file; false (and the reason) when it cannot be read.
    bool Load(QString *error = nullptr);
    // Loads the file and gives the interface language it names for a start:
    // line 4 when it names a table (1 Spanish, 2 English, 3 Portuguese),
    // else Spanish; 0 (the user's own language) when there is no file. A file
    // that cannot be read gives Spanish and its reason in *error.
    int StartLanguage(QString *error = nullptr);

    int Count() const { return m_lines.size(); }
    const QStringList &Lines() const { return m_lines; }
    QString Text(int line) const;
    // A missing or non-numeric line reads as 0.
    int Number(int line) const;
    // Sets a line in memory only (the update check refreshes line 1 this way);
    // a line the copy does not hold is ignored.
    void SetText(int line, const QString &text);

    // Sets one line and saves the whole file: pads to 21 lines when the copy
    // holds fewer than 20, refreshes lines 0 to 3, writes line n when the copy
    // holds it, through the program's one write path (never through a link).
    // The caller handles a failed save as a failure of its action; *fault
    // says why.
    bool WriteSettingsLine(int line, const QString &text, QString *error = nullptr, WriteFault *fault = nullptr);

    // Program file date and time as the settings file and update check write them.
    static QString ProgramFileDate();
    static QString ProgramFileTime();

private:
    QString m_path;
    QStringList m_lines;
};
