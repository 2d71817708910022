#pragma once
// Connects the main window's hooks: its show and close handlers, the command
// routine of its hot areas, the volume hint, the popup menu, playback, the keys
// and the wheel.
#include "skin/commands.h"

class QString;

namespace quiltmark {

class TForm1;

void connect_main_window(TForm1& form);

// The main window's command routine: runs the command named by a hot area's id.
void main_do_button_command(TForm1& form, const QString& id);
// Runs one command of the main window's buttons (what a press on its area runs).
void run_main_command(TForm1& form, MainCommand command);

// Brings the main window to the listener: un-minimised, raised and the active
// window. Nothing while it is hidden (the goodbye window shows).
void show_and_raise(TForm1& form);

} // namespace quiltmark
