#pragma once
// The window system's own move of a top-level window (what dragging a caption
// does), which QWindow::startSystemMove begins.
//
// cancel_window_system_move(window) ends such a move of `window` that the window
// system may still be running: on X11 it asks the window manager to cancel its
// move (_NET_WM_MOVERESIZE_CANCEL), which also ends the manager's hold on the
// pointer. A manager that runs no move for the window ignores it. Elsewhere (the
// Windows move ends with the button's release by itself), and for a window
// without a native window, nothing happens.
//
// Thread rules: user-interface thread only. Errors: none; nothing is checked.
class QWidget;

namespace quiltmark {

void cancel_window_system_move(QWidget& window);

} // namespace quiltmark
