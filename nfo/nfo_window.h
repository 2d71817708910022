#pragma once
// The NFO window: shown without blocking by the main window's "BUTTON_NFO" area;
// Enter, Escape and its "BUTTON_EXIT" area close it.
class TForm2;

// Creation: switches the animations on and loads "nfoskin.ini" when the resource
// folder has it (a skin error is raised to the caller's error display).
void nfo_window_create(TForm2& form);
