#include "platform/WindowMinimise.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

bool WindowManagerRunsOn(const QByteArray &display)
{
    xcb_connection_t *c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    bool held = false;
    if (screen) {
        // Grabbed, no other client's request runs between trying the
        // redirect and giving it back: a window mapped meanwhile would
        // otherwise be redirected here and never shown.
        xcb_grab_server(c);
        const uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_generic_error_t *error =
            xcb_request_check(c, xcb_change_window_attributes_checked(c, screen->root, XCB_CW_EVENT_MASK, &redirect));
        held = error && error->error_code == 10; // BadAccess: another client holds it
        std::free(error);
        const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &none);
        xcb_ungrab_server(c);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    xcb_disconnect(c);
    return held;
}

bool WindowsCanMinimise()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    return WindowManagerRunsOn(qgetenv("DISPLAY"));
}

bool MinimiseWindows(const QList<QWidget *> &windows)
{
    if (!WindowsCanMinimise())
        return false;
    for (QWidget *w : windows)
        if (w)
            w->showMinimized();
    return true;
}
