// The preparation call beyond the 23 entry points: C linkage, forwards to the
// engine. A library built without it loads every module on its caller's thread.
#include "musiclib/bassmod.h"

#include "musiclib/engine.h"

// The entry points keep their C names; what they call is the program's own.
using namespace quiltmark;

extern "C" {

BASSMOD_API int BASSMOD_MusicPrepare(const char* file) { return Engine::instance().music_prepare(file); }

} // extern "C"
