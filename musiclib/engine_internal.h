#pragma once
// What the engine's source files share: the per-thread flags and the error
// helpers. Internal to the library.
#include "musiclib/bassmod.h"

#include <cstdint>

namespace quiltmark {

// Error code of the last call on this thread (BASSMOD_ErrorGetCode).
inline thread_local int t_error = BASSMOD_OK;
// True on SDL's audio thread (set by the audio callback).
inline thread_local bool t_on_audio_thread = false;
// True while this thread runs a sync procedure (it holds the call lock).
inline thread_local bool t_in_sync = false;

template <typename T>
T fail(int error, T result)
{
    t_error = error;
    return result;
}

inline int ok()
{
    t_error = BASSMOD_OK;
    return 1;
}

inline constexpr std::uint32_t no_position = 0xFFFFFFFFu;

} // namespace quiltmark
