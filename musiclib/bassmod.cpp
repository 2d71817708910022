// The exported entry points: C linkage, exactly these names; each forwards to
// the engine. Nothing else of the library is visible outside it.
#include "musiclib/bassmod.h"

#include "musiclib/engine.h"
#include "musiclib/openmpt_warm_up.h"

// The entry points keep their C names; what they call is the program's own.
using namespace quiltmark;

namespace {

// Loading the library starts libopenmpt's one-time set-up on a thread of its
// own, so that it overlaps whatever the loading program does next. Only the
// thread is started here: this runs while the program's loader holds its lock,
// which other threads loading libraries (a toolkit's plugins) would wait for.
__attribute__((constructor)) void on_library_load() { begin_openmpt_warm_up(); }

// Unloading waits for the thread: its code is about to go.
__attribute__((destructor)) void on_library_unload() { end_openmpt_warm_up(); }

} // namespace

extern "C" {

BASSMOD_API uint32_t BASSMOD_GetVersion(void)
{
    set_last_error(BASSMOD_OK);
    return BASSMOD_VERSION_WORD;
}

BASSMOD_API const char* BASSMOD_GetDeviceDescription(int32_t device)
{
    return Engine::instance().device_description(device);
}

BASSMOD_API int32_t BASSMOD_ErrorGetCode(void) { return last_error(); }

BASSMOD_API int BASSMOD_Init(int32_t device, uint32_t freq, uint32_t flags)
{
    return Engine::instance().init(device, freq, flags);
}

BASSMOD_API void BASSMOD_Free(void) { Engine::instance().free_all(); }

BASSMOD_API float BASSMOD_GetCPU(void)
{
    set_last_error(BASSMOD_OK);
    return Engine::instance().cpu();
}

BASSMOD_API uint32_t BASSMOD_GetVolume(void) { return Engine::instance().volume(); }

BASSMOD_API int BASSMOD_SetVolume(uint32_t volume) { return Engine::instance().set_volume(volume); }

BASSMOD_API int BASSMOD_MusicLoad(int mem, const void* file, uint32_t offset, uint32_t length, uint32_t flags)
{
    return Engine::instance().music_load(mem, file, offset, length, flags);
}

BASSMOD_API void BASSMOD_MusicFree(void) { Engine::instance().music_free(); }

BASSMOD_API int BASSMOD_MusicPlay(void) { return Engine::instance().music_play(); }

BASSMOD_API int BASSMOD_MusicPlayEx(uint32_t pos, int32_t flags, int reset)
{
    return Engine::instance().music_play_ex(pos, flags, reset);
}

BASSMOD_API int BASSMOD_MusicSetAmplify(uint32_t amp) { return Engine::instance().music_set_amplify(amp); }

BASSMOD_API int BASSMOD_MusicSetPanSep(uint32_t pan) { return Engine::instance().music_set_pan_sep(pan); }

BASSMOD_API int BASSMOD_MusicSetPositionScaler(uint32_t scale)
{
    return Engine::instance().music_set_position_scaler(scale);
}

BASSMOD_API uint32_t BASSMOD_MusicIsActive(void) { return Engine::instance().music_is_active(); }

BASSMOD_API int BASSMOD_MusicStop(void) { return Engine::instance().music_stop(); }

BASSMOD_API int BASSMOD_MusicPause(void) { return Engine::instance().music_pause(); }

BASSMOD_API uint32_t BASSMOD_MusicGetLength(int playlen) { return Engine::instance().music_get_length(playlen); }

BASSMOD_API int BASSMOD_MusicSetPosition(uint32_t pos) { return Engine::instance().music_set_position(pos); }

BASSMOD_API uint32_t BASSMOD_MusicGetPosition(void) { return Engine::instance().music_get_position(); }

BASSMOD_API uint32_t BASSMOD_MusicSetSync(uint32_t type, uint32_t param, BASSMOD_SYNCPROC* proc, uint32_t user)
{
    return Engine::instance().music_set_sync(type, param, proc, user);
}

BASSMOD_API int BASSMOD_MusicRemoveSync(uint32_t sync) { return Engine::instance().music_remove_sync(sync); }

} // extern "C"
