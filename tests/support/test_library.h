#pragma once
// The music library of this build (bassmod.so, QM_BASSMOD_PATH) for tests that play
// through it: loaded with the binding and initialised (-1, 44100, init_flags 32) once
// per process, then freed and unloaded after all tests have run, as the program
// does at its end.
#include <QString>

// True when the library is loaded and initialised.
bool test_library_started();

// Puts the library at `path` in place of the one loaded (freed and unloaded
// first), loaded with the binding and initialised the same way. True when it
// started. Tests that play through another build of the library (one without the
// time calls, say) switch to it and back to QM_BASSMOD_PATH.
bool switch_test_library(const QString& path);
