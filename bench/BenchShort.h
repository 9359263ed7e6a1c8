#pragma once
// The short form every bench has: given "--short" a bench runs its smallest
// size and each timing once, so that the test suite runs every bench within
// seconds and a change that stops one fails there (its figures then say
// little). A bench takes the switch out of its arguments first thing
// (TakeShortRun) and asks ShortRun() where it chooses its sizes; the shared
// timings (BenchTiming.h) follow it by themselves.
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstring>
#include <initializer_list>
#include <vector>

inline bool &ShortRunSwitch()
{
    static bool on = false;
    return on;
}

inline bool ShortRun()
{
    return ShortRunSwitch();
}

// Takes "--short" out of the arguments, wherever it stands, and sets the
// switch; the rest keep their order.
inline bool TakeShortRun(int &argc, char **argv)
{
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--short") == 0)
            ShortRunSwitch() = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return ShortRun();
}

// The sizes a bench grows through: the smallest alone in the short form.
template <class T>
std::vector<T> BenchSizes(std::initializer_list<T> sizes)
{
    if (ShortRun() && sizes.size() > 0)
        return {*sizes.begin()};
    return std::vector<T>(sizes);
}

// How many times a timing runs: once in the short form.
inline int BenchRuns(int runs)
{
    return ShortRun() ? 1 : runs;
}

// A program folder of the bench's own, as the program's tests have one:
// LUMORA_HOME names a temporary folder whose DATA folder is the data folder,
// so that the data files the bench writes go through the one write path as
// the program's do. Made before the application object, which reads it.
class BenchHome
{
public:
    BenchHome()
    {
        qputenv("LUMORA_HOME", m_dir.path().toLocal8Bit());
        QDir().mkpath(Data());
    }
    bool IsValid() const { return m_dir.isValid(); }
    // The program folder, without a closing "/".
    QString Path() const { return m_dir.path(); }
    // The data folder, with its closing "/".
    QString Data() const { return m_dir.path() + QStringLiteral("/DATA/"); }

private:
    QTemporaryDir m_dir;
};
