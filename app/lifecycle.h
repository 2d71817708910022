#pragma once
// The main window's life: the start-up sequence (FormCreate), its show, close and
// destroy handlers, and the whole run of the program (run_player).

namespace quiltmark {

class TForm1;

enum class StartUp {
    Running, // the main window is set up (as far as the start-up got) and shown
    Fatal,   // a fatal failure was shown; the program ends after the clean-up
};

// The start-up sequence. Fatal failures ("Error reading file", "Error writing
// file", "Unabale to init Sound. Aborting!") show their message and return Fatal;
// any other error raised by a step is shown and abandons the remaining steps.
StartUp FormCreate(TForm1& form);
void FormShow(TForm1& form);
// Runs when the main window is closed: shows the exit window modally, then frees
// the song catalogue and ends the program.
void FormClose(TForm1& form);
// The clean-up, on every way the program ends: library freed and unloaded, font
// removed, resource folder deleted. Safe to call more than once.
void FormDestroy();
// The desktop session ends under the running program (app/termination.h): what
// the disk remembers is kept, as after a signal, then FormDestroy runs.
void end_with_session();

// Creates the four windows in the order main, NFO, exit, sound settings, runs the
// message loop and cleans up. Returns the process exit status: 0 after a normal
// close, 1 after a fatal start-up failure, 128 + signal after SIGINT, SIGTERM or
// SIGHUP.
int run_player();

} // namespace quiltmark
