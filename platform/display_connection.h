#pragma once
// Facts about the program's connection to its display. User-interface thread.

namespace QNativeInterface {
struct QX11Application;
}

namespace quiltmark {

// Qt's connection to the X server when the program runs on X11 (xcb): its Xlib
// display and xcb connection. Null on other platforms and without an application.
QNativeInterface::QX11Application* x11_application();

// Whether the connection is gone: the X server ended or crashed under the running
// program. False on other platforms and while the connection is fine.
bool display_connection_lost();

// Whether the program runs on an X server that cuts its windows to their shapes
// on screen: a real X server, not Xwayland (whose Wayland compositor may draw the
// whole window and ignore the shape). Xwayland is taken to be the X server in a
// Wayland session (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE "wayland") and where the
// server names itself so (its XWAYLAND extension). True on Windows, which cuts a
// window to its region itself; false on other platforms.
bool display_honours_window_shapes();

// Hands what Qt has queued for the window system to it now (on X11 Qt writes
// requests into its connection's buffer, which the event loop sends on its next
// round). Nothing to do where requests take effect as they are made (Windows).
void flush_display_connection();

} // namespace quiltmark
