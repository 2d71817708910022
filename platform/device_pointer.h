#pragma once
// Where the pointer is, to the device pixel. Qt reports pointer positions in
// window pixels rounded to whole ones (on X11 it rounds the server's device
// pixels), so on a scaled screen a window pixel stands for several device pixels;
// where the window system tells the position itself, this is that.
//
// Thread rules: user-interface thread only. Errors: none; nullopt when unknown.
#include <QPoint>
#include <optional>

class QWidget;

namespace quiltmark {

// The pointer's position in `window`'s native pixels (from its top-left corner;
// `window` a top-level widget whose native window exists), asked of the window
// system now: X11. Nullopt elsewhere, and when the pointer is on another screen.
std::optional<QPoint> pointer_device_position(QWidget& window);

} // namespace quiltmark
