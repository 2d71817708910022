#pragma once
// SIGINT, SIGTERM and SIGHUP end the program through the normal clean-up: the
// signal is handed to the event loop (through a pipe), which leaves every running
// event loop; the code after the main loop then frees the library, removes the
// font and deletes the resource folder.
#include <atomic>

// Installs the handlers; call once, after the application object exists.
void install_termination_handlers();

// The signal that asked the program to end, or 0.
int termination_signal();
