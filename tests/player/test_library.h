#pragma once
// The music library of this build (bassmod.so, QM_BASSMOD_PATH) for tests that play
// through it: loaded with the binding and initialised (-1, 44100, InitFlags 32) once
// per process, then freed and unloaded after all tests have run, as the program
// does at its end.

// True when the library is loaded and initialised.
bool test_library_started();
