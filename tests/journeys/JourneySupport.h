#pragma once
// What the user journeys share: the match video with its frame number burnt
// in, the hands on the controls (found by their names, clicked, typed into)
// and the answer to a modal dialog that the step opens.
#include "TestSupport.h"
#include "platform/VideoSamples.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QLockFile>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Readable texts in the journeys' failures.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace journey {

// The match video: 40 seconds at 25 frames a second, each picture carrying
// its frame number (1 for the first) as a strip of 12 black or white
// squares of 16 pixels along its top edge, least significant first, and in
// large digits in the middle for a person looking at it. Made once per build.
constexpr int kVideoFrames = 1000;
constexpr int kVideoRate = 25;

inline QString NumberedMatchVideo()
{
    QDir().mkpath(SampleFolder());
    const QString path = SampleFolder() + "journey_match.mp4";
    QLockFile lock(path + ".lock");
    lock.setStaleLockTime(120000);
    lock.lock();
    if (QFileInfo(path).size() > 0)
        return path;
    const QString temp = SampleFolder() + "making_journey_match.mp4";
    const QString strip =
        "geq=lum='if(lt(Y\\,16)*lt(X\\,192)\\,255*mod(floor((N+1)/pow(2\\,floor(X/16)))\\,2)\\,96)':cb=128:cr=128";
    const QString digits = "drawtext=text='%{eif\\:n+1\\:d}':fontsize=64:fontcolor=white:x=(w-tw)/2:y=(h-th)/2";
    if (!RunFfmpeg({"-f", "lavfi", "-i", "color=c=0x606060:size=320x240:rate=25", "-t", "40", "-vf",
                    strip + "," + digits, "-c:v", "libx264", "-g", "25", "-bf", "2", "-pix_fmt", "yuv420p", "-preset",
                    "ultrafast", temp}))
        return {};
    QFile::remove(path);
    return QFile::rename(temp, path) ? path : QString();
}

// The frame number burnt into a picture of that video as a player shows it
// (scaled to fit, centred); -1 when the picture carries none.
inline int BurntFrameNumber(const QImage &picture)
{
    if (picture.isNull())
        return -1;
    const QImage p = picture.convertToFormat(QImage::Format_RGB32);
    const double scale = qMin(p.width() / 320.0, p.height() / 240.0);
    const double left = (p.width() - 320 * scale) / 2, top = (p.height() - 240 * scale) / 2;
    int number = 0;
    for (int bit = 0; bit < 12; ++bit) {
        const QColor c = p.pixelColor(int(left + (bit * 16 + 8) * scale), int(top + 8 * scale));
        const int level = qGray(c.rgb());
        if (level > 200)
            number |= 1 << bit;
        else if (level > 55)
            return -1; // neither black nor white: no strip there
    }
    return number;
}

// The frame number a player control shows.
inline int ShownFrame(QWidget *player)
{
    QCoreApplication::processEvents();
    return player ? BurntFrameNumber(player->grab().toImage()) : -1;
}

// The control named `name` under `root`; a failure of the test when there is none.
template <class W = QWidget>
W *Control(const QObject *root, const char *name)
{
    W *w = root ? root->findChild<W *>(QLatin1String(name)) : nullptr;
    if (!w)
        ADD_FAILURE() << "no control " << name;
    return w;
}

// Where a point of a control lies in its window, for the pointer.
inline QPoint InWindow(const QWidget *w, const QPoint &at)
{
    return w->mapTo(w->window(), at);
}

// A click on a control as the pointer gives it: through its window, so
// that whatever lies over the control at that point takes it, as on a
// screen. `at` defaults to the control's middle.
inline void Click(QWidget *w, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {},
                  QPoint at = QPoint(-1, -1))
{
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString() << " is not shown";
    if (at == QPoint(-1, -1))
        at = w->rect().center();
    QWindow *window = w->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::mouseMove(window, InWindow(w, at));
    QTest::mouseClick(window, button, keys, InWindow(w, at));
}

inline void DoubleClick(QWidget *w, QPoint at = QPoint(-1, -1))
{
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString() << " is not shown";
    if (at == QPoint(-1, -1))
        at = w->rect().center();
    QWindow *window = w->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::mouseMove(window, InWindow(w, at));
    QTest::mouseDClick(window, Qt::LeftButton, {}, InWindow(w, at));
}

// A drag with the left button from a point of one control to a point of
// another in the same window, as the pointer makes it: pressed, moved past
// the drag distance (which starts the drag; a drag of the desktop's runs its
// own event loop), moved over the target and released there.
inline void Drag(QWidget *from, QPoint fromAt, QWidget *to, QPoint toAt)
{
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    QWindow *window = from->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint start = InWindow(from, fromAt), end = InWindow(to, toAt);
    QTest::mouseMove(window, start);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    bool released = false;
    QTimer::singleShot(100, window, [&] {
        QTest::mouseMove(window, (start + end) / 2);
        QTest::mouseMove(window, end);
        QTest::mouseRelease(window, Qt::LeftButton, {}, end);
        released = true;
    });
    QTest::mouseMove(window, start + QPoint(QApplication::startDragDistance() + 4, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return released; }, 5000));
    QCoreApplication::processEvents();
}

// The pointer brought over a control (or a point of it).
inline void Hover(QWidget *w, QPoint at = QPoint(-1, -1))
{
    ASSERT_NE(w, nullptr);
    if (at == QPoint(-1, -1))
        at = w->rect().center();
    QWindow *window = w->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::mouseMove(window, InWindow(w, at));
    QCoreApplication::processEvents();
}

// Text typed into a field the user has put the cursor in.
inline void Type(QWidget *field, const QString &text)
{
    ASSERT_NE(field, nullptr);
    // A person types into the window that has the keyboard. On a loaded X
    // server a window just shown may not have it yet; a field of a window
    // without it takes the keys but is never left (no focus-out comes at
    // the next click), so its text would never be committed.
    QWidget *top = field->window();
    if (!top->isActiveWindow()) {
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top, 30000))
            << "the window of " << field->objectName().toStdString() << " never got the keyboard to type into";
    }
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field, text);
}

// An item picked from a box's list with the keyboard: the list opened,
// the item made current, Enter.
inline void Choose(QComboBox *box, const QString &text)
{
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << box->objectName().toStdString() << " offers no " << text.toStdString();
    box->setFocus(Qt::MouseFocusReason);
    box->showPopup();
    QAbstractItemView *list = box->view();
    list->setCurrentIndex(list->model()->index(index, box->modelColumn(), box->rootModelIndex()));
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(box->currentText(), text);
    // The closed list hands the keyboard back to the box's window (the
    // offscreen platform leaves no window active after a popup).
    QWidget *window = box->window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
}

// Saves what a window shows, for a person reading a failure.
inline void Snapshot(QWidget *w, const QString &name)
{
    w->grab().save(QDir::tempPath() + "/journey_" + name + ".png");
}

// The mouse wheel turned by `notches` (up when positive) over a control's middle.
inline void Wheel(QWidget *w, int notches)
{
    ASSERT_NE(w, nullptr);
    const QPoint at = w->rect().center();
    QWidget *under = w->childAt(at) ? w->childAt(at) : w;
    const QPoint local = under->mapFrom(w, at);
    for (int i = 0; i < qAbs(notches); ++i) {
        QWheelEvent e(local, under->mapToGlobal(local), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(under, &e);
        QCoreApplication::processEvents();
    }
}

inline void Key(QWidget *w, Qt::Key key, Qt::KeyboardModifiers keys = {})
{
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, key, keys);
}

// A key typed as the window system delivers it: to whatever has the focus.
inline void Key(QWindow *window, Qt::Key key, Qt::KeyboardModifiers keys = {})
{
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window, key, keys);
}

// Waits for a window just shown to be the one the keyboard works in, as a
// person waits for it to come up (the dimming overlay shown with a dialog
// hands the focus back to the dialog a moment later).
inline bool WaitInFront(QWidget *window)
{
    // Under a window manager on a loaded X server the keyboard may come and
    // go once more as the window before it closes: in front means it has
    // stayed with this window over a few rounds of events.
    QElapsedTimer waited;
    waited.start();
    int steady = 0;
    while (waited.elapsed() < 30000) {
        if (!window->isActiveWindow()) {
            // Brought in front and asked again until it is; the rounds it
            // must stay there count from then.
            steady = 0;
            window->raise();
            window->activateWindow();
            if (!QTest::qWaitFor([&] { return window->isActiveWindow(); }, 2000))
                continue;
        }
        if (++steady >= 3)
            return true;
        QTest::qWait(20);
    }
    return window->isActiveWindow();
}

// Runs `steps` on the modal dialog of type `Dialog` that `open` shows (at
// once or soon after), as the user working in it; the dialog is closed
// afterwards if the steps left it open (a failure). False when no such
// dialog came.
template <class Dialog>
bool InModal(const std::function<void()> &open, const std::function<void(Dialog *)> &steps, int waitMs = 10000)
{
    bool came = false, done = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!d || came)
            return;
        poll.stop();
        came = true;
        QPointer<Dialog> dialog(d);
        EXPECT_TRUE(WaitInFront(d)) << d->metaObject()->className() << " never came in front";
        steps(d);
        if (dialog && dialog->isVisible()) {
            ADD_FAILURE() << "the steps left " << d->metaObject()->className() << " open";
            dialog->reject();
        }
        done = true;
    });
    poll.start();
    open();
    return QTest::qWaitFor([&] { return done; }, waitMs) && came;
}

} // namespace journey
