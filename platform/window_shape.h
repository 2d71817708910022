#pragma once
// A top-level window's shape in device pixels, for the scales at which Qt's
// window-pixel mask cannot name every device pixel (a fractional device pixel
// ratio: Qt rounds each edge of its mask to the nearest device pixel).
//
// Thread rules: user-interface thread only. Errors: none reported.
#include <QRegion>

class QWidget;

namespace quiltmark {

// Cuts `window` (a top-level widget whose native window exists) to `device`,
// in its native window's pixels. True where the window system took it (X11);
// false where this program has no such call (the caller's Qt mask stays), and
// for a window not created yet. Qt sets its own mask again only when it creates
// the native window: call this again after that (before the window is shown).
bool set_device_window_shape(QWidget& window, const QRegion& device);

} // namespace quiltmark
