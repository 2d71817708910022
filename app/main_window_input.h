#pragma once
// The main window's keys and mouse wheel (the table is skin/main_input.h). Each
// key runs what the matching skin button runs (run_main_command), and Return what
// a click on the song list runs, so the skin, the hints and the desktop's media
// controls follow as after a press; Page Up, Page Down, Home and End move the
// list's highlight without playing. The keys act the same whichever part of the
// window has the keyboard focus. The wheel over the two volume areas steps the
// volume as their buttons do, one step a notch.
//
// A key held down repeats only for the volume, at the key-repeat rate: repeats
// that pile up while the program was busy (the fade-in runs no events) are
// dropped, so the volume stops when the key is let go. Nothing acts while the
// window is hidden or closing (the goodbye window).
// Thread rules: user-interface thread only.

namespace quiltmark {

class TForm1;

// Installs the key and wheel handling on `form` and lists the keys in the hint
// of its disk title.
void connect_main_window_input(TForm1& form);

} // namespace quiltmark
