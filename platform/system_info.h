#pragma once
// Facts about the system the program runs on.
#include <QByteArray>
#include <QString>
#include <functional>

namespace quiltmark {

// The system's temporary folder: $TMPDIR, else /tmp (no trailing separator).
QString system_temp_folder();

// Whether this is a Wayland session: WAYLAND_DISPLAY set, or XDG_SESSION_TYPE
// "wayland", as `environment` answers (an empty value for an unset variable).
bool is_wayland_session(const std::function<QByteArray(const char*)>& environment);
bool is_wayland_session(); // this process's environment

// Whether windows can be made translucent here (xcb and Windows: yes). Tests can
// force the answer with set_translucency_available_override.
bool translucency_available();
void set_translucency_available_override(int value); // -1 = ask the platform, 0 = no, 1 = yes

} // namespace quiltmark
