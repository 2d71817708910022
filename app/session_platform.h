#pragma once
// Which of Qt's window-system platforms the player asks for. In a Wayland session
// the skinned windows look and behave best through XWayland (the window shape,
// the pointer's global position for the hover look, placement and dragging all
// work there), so the player asks for "xcb;wayland": XWayland first, native
// Wayland where there is no XWayland. On Windows it asks for the Windows platform
// with Qt's FreeType font engine, which takes the disk's DOS font as the program's
// own font from its data (platform/font_table.h), as on Linux; the system's own
// engine takes only TrueType and OpenType fonts that way. A QT_QPA_PLATFORM the
// user set is kept. Call before the application object is made. Any thread;
// nothing throws.
#include <QByteArray>
#include <functional>
#include <optional>

namespace quiltmark {

// The platform to ask for, given the environment (a getter that answers an empty
// value for an unset variable), when QT_QPA_PLATFORM is unset or empty: on Linux
// "xcb;wayland" when WAYLAND_DISPLAY is set or XDG_SESSION_TYPE is "wayland"; on
// Windows "windows:fontengine=freetype". Else nullopt (leave Qt's choice alone).
std::optional<QByteArray> platform_for_session(const std::function<QByteArray(const char*)>& environment);

// Sets QT_QPA_PLATFORM in this process's environment when platform_for_session
// says so.
void choose_session_platform();

} // namespace quiltmark
