#include "platform/MessageBoxes.h"
#include "platform/UnattendedMessages.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QPointer>
#include <QTextBoundaryFinder>

#include <algorithm>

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

QWidget *WindowWorkedIn()
{
    QWidget *active = QApplication::activeWindow();
    if (!active || active->isVisible())
        return active;
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : nullptr;
}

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
    const QPointer<QWidget> from = WindowWorkedIn();
    const auto answer = static_cast<QMessageBox::StandardButton>(MakeMessageBox(record, from)->exec());
    GiveKeyboardBack(from);
    // The session ended while the box was up: its loop ended with no choice.
    return unattended() ? UnattendedAnswer(buttons) : answer;
}

namespace {

QRect GlobalRect(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The controls of a window a notice must leave uncovered: what takes a
// click or typing (buttons, fields, lists), but the field the notice is
// about and what holds it (a list holding the field's editor counts: its
// other items are clicked).
QList<QRect> ControlsBeside(QWidget *window, const QWidget *field)
{
    QList<QRect> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisible() || w == field || field->isAncestorOf(w) || w->isWindow()
            || (w->isAncestorOf(field) && !qobject_cast<QAbstractItemView *>(w)))
            continue;
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)
            || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QAbstractSlider *>(w)
            || qobject_cast<QAbstractScrollArea *>(w))
            controls.append(GlobalRect(w));
    }
    return controls;
}

// Where a notice of `size` goes on `screen`: under the field, over it, right
// of it, left of it, then likewise beside its window, the first that covers
// none of the window's `controls` (`clear`); else the first of those on the
// screen, else under the field. Never over the field itself, whose typing
// goes on while the notice shows.
struct NoticeSpot {
    QPoint at;
    bool clear = false;
};

NoticeSpot NoticePlace(const QRect &field, const QRect &window, const QSize &size, const QRect &screen,
                       const QList<QRect> &controls)
{
    constexpr int kGap = 4;
    const QPoint places[] = {{field.left(), field.bottom() + 1 + kGap},
                             {field.left(), field.top() - kGap - size.height()},
                             {field.right() + 1 + kGap, field.top()},
                             {field.left() - kGap - size.width(), field.top()},
                             {field.left(), window.bottom() + 1 + kGap},
                             {field.left(), window.top() - kGap - size.height()},
                             {window.right() + 1 + kGap, field.top()},
                             {window.left() - kGap - size.width(), field.top()}};
    // Each place moved onto the screen where it passes an edge.
    const auto onScreen = [&](QPoint at) {
        if (screen.isValid()) {
            at.setX(qBound(screen.left(), at.x(), qMax(screen.left(), screen.right() + 1 - size.width())));
            at.setY(qBound(screen.top(), at.y(), qMax(screen.top(), screen.bottom() + 1 - size.height())));
        }
        return at;
    };
    const auto clearOf = [&](const QPoint &at) {
        const QRect r(at, size);
        return std::none_of(controls.begin(), controls.end(), [&](const QRect &c) { return c.intersects(r); });
    };
    for (const QPoint &place : places)
        if (const QPoint at = onScreen(place); !QRect(at, size).intersects(field) && clearOf(at))
            return {at, true};
    for (const QPoint &place : places)
        if (const QPoint at = onScreen(place); !QRect(at, size).intersects(field))
            return {at, false};
    return {onScreen(places[0]), false};
}

// A notice lasts until the user's next press anywhere in the program (which
// goes on to what it was meant for), its window's next notice, or its window
// going (hidden, minimised, closed).
class NoticeEnd : public QObject
{
public:
    NoticeEnd(QMessageBox *box, QWidget *window) : QObject(box), m_box(box), m_window(window)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                           || type == QEvent::TabletPress || type == QEvent::TouchBegin;
        const bool windowGoes = watched == m_window && (type == QEvent::Hide || type == QEvent::Close);
        if ((press || windowGoes) && m_box)
            QMetaObject::invokeMethod(m_box, &QWidget::close, Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<QMessageBox> m_box;
    QPointer<QWidget> m_window;
};

} // namespace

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
    QWidget *window = near ? near->window() : WindowWorkedIn();
    const QString name = QStringLiteral("Notice");
    if (window)
        for (QMessageBox *before : window->findChildren<QMessageBox *>(name, Qt::FindDirectChildrenOnly))
            before->close();
    QMessageBox *box = MakeMessageBox(record, window).release();
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowModality(Qt::NonModal);
    // It never takes the keyboard: typing goes on in the field. Without a
    // frame the window manager adds, it stands exactly where it is put, and
    // a press anywhere ends it: it needs no button.
    box->setWindowFlags(box->windowFlags() | Qt::WindowDoesNotAcceptFocus | Qt::FramelessWindowHint);
    for (QAbstractButton *button : box->buttons())
        button->hide();
    new NoticeEnd(box, window);
    // Beside the field, clear of the window's other controls where it can
    // be; where it cannot, it takes no click either: a press where it shows
    // reaches the control under it.
    if (near && near->isVisible()) {
        box->adjustSize();
        const QRect screen = near->screen() ? near->screen()->availableGeometry() : QRect();
        const NoticeSpot spot = NoticePlace(GlobalRect(near), window->frameGeometry(), box->size(), screen,
                                            ControlsBeside(window, near));
        box->setWindowFlag(Qt::WindowTransparentForInput, !spot.clear);
        box->move(spot.at);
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
