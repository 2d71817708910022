#pragma once
// Connects the main window's hooks: its show and close handlers, the command
// routine of its hot areas, the volume hint, the popup menu and playback.
class TForm1;
class QString;

void connect_main_window(TForm1& form);

// The main window's command routine: runs the command named by a hot area's id.
void main_do_button_command(TForm1& form, const QString& id);
