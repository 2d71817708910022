#pragma once
// Dragging a borderless window with the pointer (what a caption would do).
//
// start_window_drag asks the window system to move `window` with the pointer
// (QWindow::startSystemMove). Where it cannot (no native window yet, or a platform
// without it, such as offscreen), a follower takes over: from then on, while
// `button` is held, every pointer movement the application receives moves the
// window by the pointer's way since the drag began (QCursor::pos() at the start,
// the event's global position after). The follower ends at the button's release,
// at a movement without the button, or when the window goes away. Call it from
// the press handler of `button`.
//
// Returns true when the window system does the move, false when the follower does.
//
// follow_pointer_drag starts the follower straight away, without asking the window
// system: the button's release then stays with the program (the window system's
// move would take it). `on_end` runs once when the follower ends, unless the
// window has gone away.
// Thread rules: user-interface thread only.
#include <Qt>
#include <functional>

class QWidget;

bool start_window_drag(QWidget& window, Qt::MouseButton button = Qt::LeftButton);
void follow_pointer_drag(QWidget& window, Qt::MouseButton button, std::function<void()> on_end);
