#pragma once
// The main window's fade-in at start-up, once the first song plays: the window
// and the first song's volume rise together from 0 to 100 in 26 steps of about
// one display frame each (platform/window_alpha.h), about half a second in all. No event is processed
// between the steps, so no timer or input handler of the program runs mid-fade.

namespace quiltmark {

class TForm1;

// Makes the window invisible, shows it without its show animation (FormShow runs),
// waits until the window system has it on screen, then for p = 0, 4, ... 100: the
// window's opacity p, the song list's own p while p is below 90 (it keeps 88), and
// the library volume p (p percent of the start-up volume, where the disk remembers
// one) while sound_ready and music_active. The window ends opaque;
// its show animation stays off (start-up switches it back on).
void fade_in_main_window(TForm1& form);

} // namespace quiltmark
