#include "platform/MessageBoxes.h"
#include "platform/UnattendedMessages.h"

#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QPointer>
#include <QTextBoundaryFinder>

namespace {
constexpr QChar kBreakChance(0x200B); // a zero-width space

MessageResponder &responder()
{
    static MessageResponder r;
    return r;
}

UnattendedNote &unattended()
{
    static UnattendedNote n;
    return n;
}

QMessageBox::Icon toQt(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}
// A break chance (a zero-width space) every few characters of a run that
// the line breaker finds no break in and that is longer than a line can hold
// (a long name). A path breaks by itself after each "/": it gets none.
QString BreakableLongWords(const QString &text)
{
    constexpr int kLongWord = 40, kPiece = 20;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    QString out;
    out.reserve(text.size() + text.size() / kPiece);
    for (qsizetype from = 0; from < text.size();) {
        qsizetype to = breaks.toNextBoundary();
        if (to <= from)
            to = text.size();
        const QStringView run = QStringView(text).mid(from, to - from);
        if (run.size() <= kLongWord) {
            out += run;
        } else {
            for (qsizetype i = 0; i < run.size(); ++i) {
                out += run.at(i);
                if ((i + 1) % kPiece == 0 && i + 1 < run.size())
                    out += kBreakChance;
            }
        }
        from = to;
    }
    return out;
}

// What a user copies from a box is its own text: the break chances added
// for the wrapping are taken out of whatever the box puts on the clipboard
// (a copied selection, or the selection X keeps).
void KeepBreakChancesOffTheClipboard(QMessageBox *box)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    QObject::connect(clipboard, &QClipboard::changed, box, [clipboard](QClipboard::Mode mode) {
        const QString text = clipboard->text(mode);
        if (text.contains(kBreakChance))
            clipboard->setText(QString(text).remove(kBreakChance), mode);
    });
}

// A box that closes leaves the keyboard to whatever the window system gives
// it next, and without a window manager that is no window at all: the next
// key would do nothing until the user clicked somewhere. The window the box
// came from takes the keyboard back, with the control that had it, unless it
// went away meanwhile or another modal window now stands over it.
void GiveKeyboardBack(QWidget *from)
{
    if (!from || !from->isVisible() || from->isActiveWindow())
        return;
    const QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != from)
        return;
    from->activateWindow();
}
} // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const MessageRecord &record, QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(toQt(record.icon), record.title, BreakableLongWords(record.text),
                                             record.buttons, parent);
    box->setWindowModality(Qt::ApplicationModal);
    KeepBreakChancesOffTheClipboard(box.get());
    return box;
}

QMessageBox::StandardButton ShowMessage(MsgIcon icon, const QString &text, const QString &title,
                                        QMessageBox::StandardButtons buttons)
{
    const MessageRecord record{icon, text, title, buttons};
    if (unattended()) {
        unattended()(record);
        return UnattendedAnswer(buttons);
    }
    QApplication::beep();
    if (responder())
        return responder()(record);
    const QPointer<QWidget> from = QApplication::activeWindow();
    const auto answer = static_cast<QMessageBox::StandardButton>(MakeMessageBox(record, from)->exec());
    GiveKeyboardBack(from);
    // The session ended while the box was up: its loop ended with no choice.
    return unattended() ? UnattendedAnswer(buttons) : answer;
}

void ShowNotice(MsgIcon icon, const QString &text, const QString &title, QWidget *near)
{
    const MessageRecord record{icon, text, title, QMessageBox::Ok};
    if (unattended()) {
        unattended()(record);
        return;
    }
    QApplication::beep();
    if (responder()) {
        responder()(record);
        return;
    }
    QWidget *window = near ? near->window() : QApplication::activeWindow();
    const QString name = QStringLiteral("Notice");
    if (window)
        for (QMessageBox *before : window->findChildren<QMessageBox *>(name, Qt::FindDirectChildrenOnly))
            before->close();
    QMessageBox *box = MakeMessageBox(record, window).release();
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowModality(Qt::NonModal);
    box->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    // Under the field when it fits there, else over it; on its screen.
    if (near && near->isVisible()) {
        box->adjustSize();
        const QRect field(near->mapToGlobal(QPoint(0, 0)), near->size());
        const QRect screen = near->screen() ? near->screen()->availableGeometry() : QRect();
        QPoint at(field.left(), field.bottom() + 4);
        if (screen.isValid()) {
            if (at.y() + box->height() > screen.bottom())
                at.setY(field.top() - 4 - box->height());
            at.setX(qBound(screen.left(), at.x(), qMax(screen.left(), screen.right() - box->width())));
            at.setY(qMax(screen.top(), at.y()));
        }
        box->move(at);
    }
    box->show();
}

void SetMessageResponder(MessageResponder r)
{
    responder() = std::move(r);
}

void SetUnattendedMessages(UnattendedNote note)
{
    unattended() = std::move(note);
}

QMessageBox::StandardButton UnattendedAnswer(QMessageBox::StandardButtons buttons)
{
    for (const QMessageBox::StandardButton b :
         {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Close, QMessageBox::Abort, QMessageBox::Ignore})
        if (buttons.testFlag(b))
            return b;
    for (int b = QMessageBox::FirstButton; b <= QMessageBox::LastButton; b <<= 1)
        if (buttons.testFlag(QMessageBox::StandardButton(b)))
            return QMessageBox::StandardButton(b);
    return QMessageBox::NoButton;
}
