#pragma once
// Connects the main window's hooks: its show and close handlers, the command
// routine of its hot areas, the volume hint, the popup menu, playback, the keys
// and the wheel; and the desktop's media controls for it.
#include "skin/commands.h"

#include <memory>

class QString;

namespace quiltmark {

class TForm1;
class MprisService;

void connect_main_window(TForm1& form);

// The main window's command routine: runs the command named by a hot area's id.
void main_do_button_command(TForm1& form, const QString& id);
// Runs one command of the main window's buttons (what a press on its area runs).
void run_main_command(TForm1& form, MainCommand command);

// The desktop's media controls (desktop/mpris_service.h) for the main window:
// Raise shows and raises it, Quit closes it as the quit button does. Both do
// nothing once the window has been closed. nullptr without a session bus.
std::unique_ptr<MprisService> start_media_controls(TForm1& form);

} // namespace quiltmark
