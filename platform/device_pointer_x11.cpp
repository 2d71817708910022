/*
 * Sends one pointer query to the X server and blocks for the reply, so each call costs a round
 * trip.
 */
#include "platform/device_pointer.h"

#include "platform/display_connection.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace quiltmark {

std::optional<QPoint> pointer_device_position(QWidget& window)
{
    auto* x11 = x11_application();
    // winId() would create a missing native window, so that case is ruled out first.
    if (!x11 || !x11->connection() || !window.isWindow() || !window.testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const xcb_query_pointer_cookie_t cookie = xcb_query_pointer(connection, static_cast<xcb_window_t>(window.winId()));
    // xcb allocates the reply with malloc and leaves freeing it to the caller.
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, cookie, nullptr), &std::free);
    if (!reply || !reply->same_screen)
        return std::nullopt;
    return QPoint(reply->win_x, reply->win_y);
}

} // namespace quiltmark
