#pragma once
// libopenmpt computes its resampling tables (windowed sinc filters, tens of
// thousands of values) the first time a module is created in a process: about
// 13 ms, which the first BASSMOD_MusicLoad would otherwise spend on its caller's
// thread, in the player's start-up just before the first song. The library
// therefore creates one tiny module on a thread of its own as soon as it is
// loaded; a load that comes first simply waits for libopenmpt's initialisation
// to end, as it would have done anyway.

namespace quiltmark {

// Creates and drops a minimal module. True when libopenmpt accepted it (and so
// has set up what every later module shares). Any thread.
bool warm_up_openmpt();

// Runs warm_up_openmpt() on a new thread (once; later calls do nothing).
void begin_openmpt_warm_up();

// Waits for that thread, if one was begun. Call before the library is unloaded.
void end_openmpt_warm_up();

} // namespace quiltmark
