/*
 * Reads the error state xcb keeps for Qt's X11 connection, without a round trip.
 */
#include "platform/display_connection.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

namespace quiltmark {

bool display_connection_lost()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // No GUI application, or another platform, counts as not lost.
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && x11->connection() && xcb_connection_has_error(x11->connection()) != 0;
}

} // namespace quiltmark
