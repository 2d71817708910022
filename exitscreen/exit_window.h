#pragma once
// The exit window: the skinned goodbye picture shown modally while the player
// shuts down. It closes on the first key that produces a character, on a left
// press, or on its "BUTTON_EXIT" area; closing pauses the music and puts the
// library volume back to what it was at start.
class TForm4;

// Creation: switches the animations on and loads "exitskin.ini" when the resource
// folder has it (a skin error is raised to the caller's error display).
void exit_window_create(TForm4& form);
// Shows the window modally and returns when it has closed (or the program is
// asked to end).
void show_exit_window_modally(TForm4& form);
