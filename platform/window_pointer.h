#pragma once
// Where the pointer is, seen from a window, for polls that run without a pointer
// event (the main window's hover poll). Where the window system tells the
// pointer's position on the screen (X11, XWayland, Windows), it is that position
// mapped into the window. Native Wayland tells no global position: there it is the
// last position that the window itself saw, and (-1, -1), outside every window
// pixel, before the pointer first moved over it and after it left.
//
// Thread rules: user-interface thread only. Nothing throws.
#include <QPoint>

class QWidget;

namespace quiltmark {

// True where the pointer's global position is known (every platform but Wayland).
bool global_pointer_position_known();

// Starts following the pointer over `window` (a top-level widget), so that
// pointer_in_window has the window's own pointer position where it needs one.
// Call once, early (before the window is shown); calling again does nothing.
void follow_pointer_over(QWidget& window);

// The last pointer position that `window`'s own native window reported (in its
// pixels), (-1, -1) before the pointer first moved over it and after it left.
// Starts following the window when it was not followed yet.
QPoint pointer_seen_by(QWidget& window);

// The pointer's position in `window`'s pixels (from its top-left corner), as above.
QPoint pointer_in_window(QWidget& window);

} // namespace quiltmark
