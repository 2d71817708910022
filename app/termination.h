#pragma once
// SIGINT, SIGTERM and SIGHUP end the program through the normal clean-up: the
// signal is handed to the event loop (through a pipe), which leaves every running
// event loop; the code after the main loop then frees the library, removes the
// font and deletes the resource folder. On Windows the console's control events
// stand for the signals (Ctrl+C and Ctrl+Break for SIGINT, closing the console
// for SIGHUP, log-off and shutdown for SIGTERM) and take the same way.
#include <atomic>

namespace quiltmark {

// Catches the signals from here on (they are remembered, and handed to the event
// loop once install_termination_handlers has run). Safe before the application
// object exists.
void catch_termination_signals();
// Installs the handlers (catching the signals if that has not begun yet); call
// once, after the application object exists.
void install_termination_handlers();

// The signal that asked the program to end, or 0 (on Windows the number of the
// signal that the control event stands for).
int termination_signal();

// When the desktop session ends (log-off, shutdown), Windows ends the process as
// soon as its windows have been told (WM_ENDSESSION), before the event loop can
// return: this runs `clean_up` on that message, while everything is still alive.
// Where a session's end comes as a signal (SIGHUP, SIGTERM: Linux), the signals
// above take care of it and this does nothing. Call once, after the application
// object exists.
void install_session_end_handler(void (*clean_up)());

// When the connection to the display is lost (the X server ended or crashed
// under the running program), Qt and Xlib warn and end the process with
// exit(1) from inside the event loop, past the program's own clean-up. This
// catches that warning while everything is still alive, runs `clean_up` and
// ends the process with the status kDisplayLostStatus. Call once, after the
// application object exists.
inline constexpr int kDisplayLostStatus = 1;
void install_display_loss_handler(void (*clean_up)());

} // namespace quiltmark
