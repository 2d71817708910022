/*
 * Answers questions about the X11 connection through the xcb connection and Xlib display that Qt
 * already has open. Each query goes through x11_application(), and its null result turns into
 * false or no action in the callers. The handles are borrowed from Qt and are not closed here.
 */
#include "platform/display_connection.h"

#include "platform/system_info.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

// Xlib last: its macros (None, Bool, Status ...) clash with Qt's names.
#include <X11/Xlib.h>

namespace quiltmark {

namespace {

xcb_connection_t* qt_connection()
{
    auto* x11 = x11_application();
    return x11 ? x11->connection() : nullptr;
}

} // namespace

QNativeInterface::QX11Application* x11_application()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return app->nativeInterface<QNativeInterface::QX11Application>();
}

bool display_connection_lost()
{
    xcb_connection_t* connection = qt_connection();
    return connection && xcb_connection_has_error(connection) != 0;
}

bool display_honours_window_shapes()
{
    xcb_connection_t* connection = qt_connection();
    // Ruled out before the extension query, which needs a server that can still reply.
    if (!connection || xcb_connection_has_error(connection) != 0)
        return false;
    if (is_wayland_session())
        return false;
    // Newer Xwayland servers make themselves known by an extension of that name.
    static const char kXwayland[] = "XWAYLAND";
    const xcb_query_extension_cookie_t cookie = xcb_query_extension(connection, sizeof kXwayland - 1, kXwayland);
    // xcb allocates the reply with malloc and leaves it to the caller, hence std::free. A failed
    // query gives null, which counts as false below.
    const std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
        xcb_query_extension_reply(connection, cookie, nullptr), &std::free);
    return reply && !reply->present;
}

void flush_display_connection()
{
    if (auto* x11 = x11_application())
        if (Display* display = x11->display())
            XFlush(display);
}

} // namespace quiltmark
