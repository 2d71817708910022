#pragma once
// The exit window: the skinned goodbye picture shown modally while the player
// shuts down. It closes on the first key that produces a character, on any left
// press (after the press has been handled: a press outside the lit hot area drags
// the window with the pointer, and the window closes at the button's release), or
// on its "BUTTON_EXIT" area. Closing fades the window out together with the music
// when exit_layered, then pauses the music and puts back the volume found at start.

namespace quiltmark {

class TForm4;

// Creation: switches the animations on, wires the window's handlers, and when the
// resource folder has "exitskin.ini": makes the window 90 % opaque if exit_layered,
// loads the skin (a skin error is raised to the caller's error display) and leaves
// the hide animation on only without exit_layered (the fade-out takes its place).
void exit_window_create(TForm4& form);

// Shows the window modally and returns when it has closed (or the program is
// asked to end).
void show_exit_window_modally(TForm4& form);

// The fade-out of the close, 23 steps of about one display frame: opacity 88, 84,
// ... 0 percent, and while sound_ready and music_active the library volume 4 lower at
// each step as long as it stays at 0 or more. Nothing without exit_layered.
void exit_fade_out(TForm4& form);

} // namespace quiltmark
