#pragma once
// The desktop's media controls for the main window. On Linux: the player on the
// session bus as an MPRIS media player (desktop/mpris_service.h), whose Raise
// shows and raises the window (show_and_raise) and whose Quit closes it as the quit button does
// (both do nothing once the window has been closed). Windows has no such
// service: there the keyboard's media keys reach the main window while it has
// the focus, as every key does (skin/main_input.h).
#include <QObject>
#include <memory>

namespace quiltmark {

class TForm1;

// The controls, alive as long as the object; nullptr where there are none (no
// session bus, or Windows).
std::unique_ptr<QObject> start_media_controls(TForm1& form);

} // namespace quiltmark
