#pragma once
// A window's first frame, there the moment the window is mapped.
//
// A newly mapped window shows nothing of its own until the program has painted
// it: the desktop shows through, or, for a translucent (ARGB) window, a dark
// frame, and a compositor may put that frame on screen before the fade-in has
// begun. set_window_first_frame(window) renders `window` (a top-level widget) as
// it would paint now and hands the picture to the window system as the window's
// background, which the X server fills in itself when it maps the window. Call it
// right before showing the window. It creates the native window if there is none.
//
// Only on X11 (xcb), and for windows of depth 24 or 32; elsewhere (Windows paints a
// window before it shows it) nothing happens.
// Thread rules: user-interface thread only. Errors: none; a failing step leaves the
// window as it was.
class QWidget;

namespace quiltmark {

void set_window_first_frame(QWidget& window);

} // namespace quiltmark
