#pragma once
// Small helpers shared by the tests.
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "shell/Startup.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

// Points the program folder at a fresh temporary folder for one test and
// restores the previous one afterwards.
class TempProgramFolder
{
public:
    TempProgramFolder() : m_old(qgetenv("LUMORA_HOME")) { qputenv("LUMORA_HOME", m_dir.path().toLocal8Bit()); }
    ~TempProgramFolder() { qputenv("LUMORA_HOME", m_old); }
    QString Path() const { return m_dir.path() + QLatin1Char('/'); }
    QString File(const QString &name) const { return Path() + name; }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

// Answers every message box with the given button and records what was asked.
class ScriptedMessages
{
public:
    explicit ScriptedMessages(QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        SetMessageResponder([this, answer](const MessageRecord &r) {
            asked.append(r);
            return answers.isEmpty() ? answer : answers.takeFirst();
        });
    }
    ~ScriptedMessages() { SetMessageResponder({}); }

    QVector<MessageRecord> asked;
    QVector<QMessageBox::StandardButton> answers; // used first, in order
};

// Answers every common dialog (file, picture, colour) from a queue and records
// what was asked; with the queue empty a dialog is cancelled.
class ScriptedDialogs
{
public:
    ScriptedDialogs()
    {
        SetDialogResponder([this](const DialogRecord &r) {
            asked.append(r);
            return answers.isEmpty() ? DialogAnswer{} : answers.takeFirst();
        });
    }
    ~ScriptedDialogs() { SetDialogResponder({}); }

    static DialogAnswer File(const QString &path) { return DialogAnswer{true, path, QColor(), 0}; }
    static DialogAnswer Colour(const QColor &color) { return DialogAnswer{true, QString(), color, 0}; }

    QVector<DialogRecord> asked;
    QVector<DialogAnswer> answers; // used in order
};

inline QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The long-lived windows of one start, freed again at the end of the scope.
struct Started {
    Started() { ok = CreateLongLivedWindows(); }
    ~Started()
    {
        if (ok)
            FreeLongLivedWindows();
    }
    bool ok = false;
};
