// The time calls beyond the 23 entry points: C linkage, each forwards to the
// engine. A library built without this file has exactly the 23, and the player
// then goes without a time hint and without seeking by time.
#include "musiclib/bassmod.h"

#include "musiclib/engine.h"

// The entry points keep their C names; what they call is the program's own.
using namespace quiltmark;

extern "C" {

BASSMOD_API uint32_t BASSMOD_MusicGetTime(void) { return Engine::instance().music_get_time(); }

BASSMOD_API int BASSMOD_MusicSetTime(uint32_t ms) { return Engine::instance().music_set_time(ms); }

BASSMOD_API uint32_t BASSMOD_MusicGetOrderRows(uint32_t order)
{
    return Engine::instance().music_get_order_rows(order);
}

} // extern "C"
