#pragma once
#include <QObject>

class QSocketNotifier;

// The end of the desktop session: a logout, a shutdown or a session manager
// ends the program while nobody is there to answer a question. SIGTERM and
// SIGHUP, and the session manager's requests, keep what the program's own
// exit keeps — the open analyses, the open report and its slide, the desk's
// notes and favourites — without asking; at the end the log's end marker is
// written and every message loop ends, also from inside a dialog or a
// message box. A save that fails then is said in the log.
//
// The signal handler only writes a byte into a pipe; the GUI thread reads it
// through a socket notifier and does the work there. One watch at a time: it
// lives while the message loop runs and the windows are freed after it, and
// gives the signals their previous handlers back when it goes.
class SessionEndWatch : public QObject
{
    Q_OBJECT
public:
    SessionEndWatch();
    ~SessionEndWatch() override;
    SessionEndWatch(const SessionEndWatch &) = delete;
    SessionEndWatch &operator=(const SessionEndWatch &) = delete;

    // True once the session has ended through the watch.
    static bool Ended();
    // The session's end: once only, however often it is asked for.
    static void End();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SignalArrived();
    QSocketNotifier *m_notifier = nullptr;
};
