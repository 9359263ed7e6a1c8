#pragma once
#include <QStringList>

#include <functional>

class QWidget;

// The desktop session can end under an open window (a logout, a shutdown):
// nobody is there to press its "Aceptar", and its message loop ends as
// after a cancel. So each window that holds edits registers, for as long
// as it lives, what its own "Aceptar" does; the session's end runs it for
// every such window on the screen, without asking. The keep answers whether
// the window's work is now in the files: false when it could only be kept
// with an answer (a question, a refused value), and it is left as stored.
void KeepAtSessionEnd(QWidget *window, std::function<bool()> keep);

// Runs the keep of every registered window that shows, the last made first
// (a window opened over another is kept before the one under it). Returns
// the names of the windows whose work was left as stored, for the log.
QStringList KeepOpenWindows();
