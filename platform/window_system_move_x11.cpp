#include "platform/window_system_move.h"

#include "platform/display_connection.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

// Xlib last: its macros (None, Bool, Status ...) clash with Qt's names.
#include <X11/Xlib.h>

namespace quiltmark {

namespace {

// The action of a _NET_WM_MOVERESIZE request that cancels the move running.
constexpr long kMoveResizeCancel = 11;
// The request comes from a normal application.
constexpr long kSourceApplication = 1;

} // namespace

void cancel_window_system_move(QWidget& window)
{
    auto* x11 = x11_application();
    Display* display = x11 ? x11->display() : nullptr;
    const QWindow* native = window.window()->windowHandle();
    if (!display || !native)
        return;
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = static_cast<Window>(native->winId());
    request.xclient.message_type = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
    request.xclient.format = 32;
    request.xclient.data.l[2] = kMoveResizeCancel;
    request.xclient.data.l[4] = kSourceApplication;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
}

} // namespace quiltmark
