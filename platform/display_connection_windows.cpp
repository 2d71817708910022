#include "platform/display_connection.h"

namespace quiltmark {

// Qt's Windows platform has no X11 connection, and the window manager is the
// system itself: it cuts every window to its region and never goes away.
QNativeInterface::QX11Application* x11_application() { return nullptr; }

bool display_connection_lost() { return false; }

bool display_honours_window_shapes() { return true; }

void flush_display_connection() { }

} // namespace quiltmark
