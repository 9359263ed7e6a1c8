// Minimising where something can minimise: on X only while a window manager
// runs. Each case starts an X server of its own.
#include "TestSupport.h"
#include "platform/WindowMinimise.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// A client on `display`, with the redirect of the root window when
// `redirect` is set: what a window manager takes to manage the windows.
class Client
{
public:
    explicit Client(const QByteArray &display, bool redirect = false) : m_c(xcb_connect(display.constData(), nullptr))
    {
        if (xcb_connection_has_error(m_c) || !redirect)
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_generic_error_t *error =
            xcb_request_check(m_c, xcb_change_window_attributes_checked(m_c, screen->root, XCB_CW_EVENT_MASK, &mask));
        m_holds = !error;
        std::free(error);
    }
    ~Client() { xcb_disconnect(m_c); }
    bool Connected() const { return !xcb_connection_has_error(m_c); }
    bool Holds() const { return m_holds; }

private:
    xcb_connection_t *m_c;
    bool m_holds = false;
};

// Waits until the answer on `display` is `runs`, while `wm` is at work.
bool AnswerBecomes(const QByteArray &display, bool runs, QProcess &wm)
{
    for (int i = 0; i < 600; ++i) {
        if (WindowManagerRunsOn(display) == runs)
            return true;
        if (wm.state() == QProcess::NotRunning && runs)
            return false;
        QTest::qWait(50);
    }
    return false;
}

} // namespace

TEST(WindowMinimise, AWindowManagerIsSeenOnlyWhileOneHoldsTheRootWindow)
{
    if (!OwnXServer::Available())
        GTEST_SKIP() << "no Xvfb to run an X server";
    OwnXServer server;
    ASSERT_FALSE(server.Display().isEmpty());
    const QByteArray display = server.Display().toLocal8Bit();
    // A client for the whole case: an X server starts afresh when its last
    // client leaves.
    const Client keeper(display);
    ASSERT_TRUE(keeper.Connected());

    // None runs, and asking takes nothing: asked again, or by a window
    // manager starting after it, the redirect is free.
    EXPECT_FALSE(WindowManagerRunsOn(display));
    EXPECT_FALSE(WindowManagerRunsOn(display));
    {
        const Client manager(display, true);
        ASSERT_TRUE(manager.Holds()) << "the question kept the redirect";
        EXPECT_TRUE(WindowManagerRunsOn(display));
        EXPECT_TRUE(WindowManagerRunsOn(display));
    }
    EXPECT_FALSE(WindowManagerRunsOn(display)) << "the window manager has gone";

    // A real window manager, where one is installed.
    if (!QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
        QProcess openbox;
        openbox.setProcessEnvironment(server.Environment());
        openbox.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(openbox.waitForStarted(10000));
        EXPECT_TRUE(AnswerBecomes(display, true, openbox)) << qPrintable(openbox.readAllStandardError());
        openbox.terminate();
        openbox.waitForFinished(10000);
        EXPECT_TRUE(AnswerBecomes(display, false, openbox));
    }

    // A display that cannot be reached has no window manager to minimise.
    EXPECT_FALSE(WindowManagerRunsOn(":65000"));
}

TEST(WindowMinimise, WindowsOnXGoDownOnlyWhereAWindowManagerRuns)
{
    RUN_CHILD_ON_OWN_X_SERVER("DISABLED_WindowMinimiseChild.OnX");
}

TEST(DISABLED_WindowMinimiseChild, OnX)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWidget a, b;
    a.show();
    b.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&a) && QTest::qWaitForWindowExposed(&b));

    // Nothing could minimise them: they stay as they are, not held minimised.
    EXPECT_FALSE(WindowsCanMinimise());
    EXPECT_FALSE(MinimiseWindows({&a, &b}));
    EXPECT_FALSE(a.isMinimized() || b.isMinimized());
    EXPECT_TRUE(a.isVisible() && b.isVisible());

    // A window manager takes them down.
    const Client manager(qgetenv("DISPLAY"), true);
    ASSERT_TRUE(manager.Holds());
    EXPECT_TRUE(WindowsCanMinimise());
    EXPECT_TRUE(MinimiseWindows({&a, &b}));
    EXPECT_TRUE(a.isMinimized() && b.isMinimized());
}

TEST(WindowMinimise, OtherPlatformsMinimiseAsBefore)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        GTEST_SKIP() << "a case of the other platforms";
    QWidget w;
    w.show();
    EXPECT_TRUE(WindowsCanMinimise());
    EXPECT_TRUE(MinimiseWindows({&w}));
    EXPECT_TRUE(w.isMinimized());
}
