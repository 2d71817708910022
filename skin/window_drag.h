#pragma once
// Dragging a borderless window with the pointer (what a caption would do).
//
// start_window_drag arms a drag from a press of `button` on `window`: the window
// follows the pointer only once the pointer has moved kDragStartDistance pixels
// (on either axis) from `press_at` (screen pixels; nullopt: where the pointer is
// now) with the button still held. A press and release without that movement (a
// tap, a click) moves nothing; `on_click` then runs at the release. Call it from
// the press handler of `button`.
//
// Once the drag starts, the window is put where the pointer's way so far takes
// it, and the window system moves it from there (QWindow::startSystemMove). Where
// the window system cannot (no native window yet, or a platform without it, such
// as offscreen), a follower does: while `button` is held, every pointer movement
// the application receives moves the window by the pointer's way since the press
// (the event's global position). The follower ends at the button's release, at a
// movement without the button, or when the window goes away.
//
// A release that still reaches the program after the window system's move began
// came before the window system took the pointer over (a fast drag, a tap racing
// the move): the window system's move is cancelled then, as it would wait for a
// release that has already happened, and the window is put where the release was.
//
// follow_pointer_drag starts the follower straight away, without asking the window
// system: the button's release then stays with the program (the window system's
// move would take it). `on_end` runs once when the follower ends, unless the
// window has gone away.
// Thread rules: user-interface thread only.
#include <QPoint>
#include <Qt>
#include <functional>
#include <optional>

class QWidget;

namespace quiltmark {

inline constexpr int kDragStartDistance = 4;

void start_window_drag(QWidget& window, Qt::MouseButton button = Qt::LeftButton, std::function<void()> on_click = {},
    std::optional<QPoint> press_at = std::nullopt);
void follow_pointer_drag(QWidget& window, Qt::MouseButton button, std::function<void()> on_end);

} // namespace quiltmark
