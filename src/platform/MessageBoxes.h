#pragma once
#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>

// The program's one way to tell the user something: a beep, then a modal
// application message box with the given text and title. Every window goes
// through ShowMessage so that tests can answer the boxes (SetMessageResponder)
// instead of blocking on them.
enum class MsgIcon { None, Information, Warning, Error, Question };

struct MessageRecord {
    MsgIcon icon;
    QString text;
    QString title;
    QMessageBox::StandardButtons buttons;
};

QMessageBox::StandardButton ShowMessage(MsgIcon icon, const QString &text, const QString &title,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// The window the user works in: the active one. A window just hidden may
// still be reported active until the window system says otherwise (on a
// loaded machine, a while): then it is the modal window on top, if any. A
// box coming from the hidden window would give the keyboard back to no one.
QWidget *WindowWorkedIn();

// A notice that leaves the keyboard where it is (a field's refusal of what
// was typed into it): a beep, then a box beside `near` that neither takes
// the focus nor blocks the window, so that typing goes on in the field while
// it shows. It stands clear of the field and, where it can, of the window's
// other controls; where it cannot, it takes no click (a press where it shows
// reaches the control under it). The user's next press anywhere ends it, and
// so do the window's next notice and the window going (hidden, minimised,
// closed).
// Tests and unattended sessions get it as they get every box.
void ShowNotice(MsgIcon icon, const QString &text, const QString &title, QWidget *near);

// The box ShowMessage shows, before it is shown. A word too long for any line
// (a long name) may break inside, so that the box keeps to the screen and
// shows the whole text; what a user copies from it is the text as given.
std::unique_ptr<QMessageBox> MakeMessageBox(const MessageRecord &record, QWidget *parent);

// Tests: every box is handed to the responder and never shown; its answer is
// the box's result. An empty function restores real boxes.
using MessageResponder = std::function<QMessageBox::StandardButton(const MessageRecord &)>;
void SetMessageResponder(MessageResponder responder);
