#pragma once
// The icon the window system shows for the player's windows (_NET_WM_ICON on X11:
// the taskbar, the window switcher). A disk may bring its own as icon.png in its
// resource folder; otherwise the windows carry Quiltmark's own.
#include <QImage>
#include <QString>

namespace quiltmark {

// Quiltmark's own icon, drawn at `size` x `size` pixels (ARGB32): a small quilt.
QImage quiltmark_icon(int size);

// Sets the application's window icon: the PNG picture `disk_icon` when it is a
// readable picture, else Quiltmark's own, and names it the disk's own picture
// (process_state().disk_icon: `disk_icon`, or empty) for the desktop's media
// controls. A missing or broken file is no error: the disk still starts. Call
// before the first window is shown; the GUI thread only.
void set_window_icon(const QString& disk_icon);

} // namespace quiltmark
