#pragma once
// The NFO window: shown without blocking by the main window's "BUTTON_NFO" area;
// Enter, Escape and its "BUTTON_EXIT" area close it. Its first showing (and the
// first after each skin switch, which clears TForm2::NfoLoaded) reads
// "Quiltmark.nfo" beside the program into the memo, in the NFO colours and font,
// with the highlight list's words coloured; later showings only re-apply the NFO
// font.

namespace quiltmark {

class TForm2;

// Creation: clears NfoLoaded, switches the animations on, connects the window's
// handlers and loads "nfoskin.ini" when the resource folder has it (a skin error
// is raised to the caller's error display).
void nfo_window_create(TForm2& form);

// The show handler (connected by nfo_window_create). An input/output error while
// reading the file is raised (QuiltError) after the lines read so far are shown.
void nfo_form_show(TForm2& form);

} // namespace quiltmark
