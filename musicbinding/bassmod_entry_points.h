#pragma once
// The music library's 23 entry points, listed once. The binding
// (bassmod_dynamic.h) makes its declarations, its table of bound addresses,
// the binding by name and its wrappers from this list.
//
// BASSMOD_ENTRY_POINTS(X) calls X(name, result, parameters, arguments, changes)
// for each entry point in binding order:
//   name        the exported name without its "BASSMOD_" prefix;
//   result      the wrapper's result type; the library returns bool as a 32-bit
//               value (true when non-zero), every other type as it is;
//   parameters  the wrapper's parameter list; a bool travels to the library as
//               a 32-bit 0 or 1;
//   arguments   the parameters' names, to pass them on;
//   changes     what a call changes besides its result (MusicChanges).
//
// Three calls in particular: BASSMOD_MusicLoad with mem false takes `file` as a
// zero-terminated path (bytes as the file system takes them);
// BASSMOD_MusicIsActive is non-zero exactly while the music plays (0 when
// paused or stopped); BASSMOD_MusicSetSync returns the sync's handle, 0 on
// failure.
#include <cstdint>

// A sync procedure: the library passes the sync's handle, a value that
// depends on the sync type, and the user value given to BASSMOD_MusicSetSync.
using BassmodSyncProc = void (*)(std::uint32_t handle, std::uint32_t data, std::uint32_t user);

// Whether a call replaces the music or its syncs: a song end relayed before
// such a call belongs to music that is gone (bassmod_dynamic.h).
enum class MusicChanges { None, Replaced };

// clang-format off
#define BASSMOD_ENTRY_POINTS(X)                                                                         \
    X(GetVersion,             std::uint32_t, (),                                     (),        None)     \
    X(GetDeviceDescription,   const char*,   (std::int32_t device),                  (device),  None)     \
    X(ErrorGetCode,           std::int32_t,  (),                                     (),        None)     \
    X(Init,                   bool,          (std::int32_t device, std::uint32_t freq, std::uint32_t flags), \
                                             (device, freq, flags),                             Replaced) \
    X(Free,                   void,          (),                                     (),        Replaced) \
    X(GetCPU,                 float,         (),                                     (),        None)     \
    X(GetVolume,              std::uint32_t, (),                                     (),        None)     \
    X(SetVolume,              bool,          (std::uint32_t volume),                 (volume),  None)     \
    X(MusicLoad,              bool,          (bool mem, const void* file, std::uint32_t offset,          \
                                              std::uint32_t length, std::uint32_t flags),                \
                                             (mem, file, offset, length, flags),                Replaced) \
    X(MusicFree,              void,          (),                                     (),        Replaced) \
    X(MusicPlay,              bool,          (),                                     (),        None)     \
    X(MusicPlayEx,            bool,          (std::uint32_t pos, std::int32_t flags, bool reset),        \
                                             (pos, flags, reset),                               None)     \
    X(MusicSetAmplify,        bool,          (std::uint32_t amp),                    (amp),     None)     \
    X(MusicSetPanSep,         bool,          (std::uint32_t pan),                    (pan),     None)     \
    X(MusicSetPositionScaler, bool,          (std::uint32_t scale),                  (scale),   None)     \
    X(MusicIsActive,          std::uint32_t, (),                                     (),        None)     \
    X(MusicStop,              bool,          (),                                     (),        None)     \
    X(MusicPause,             bool,          (),                                     (),        None)     \
    X(MusicGetLength,         std::uint32_t, (bool playlen),                         (playlen), None)     \
    X(MusicSetPosition,       bool,          (std::uint32_t pos),                    (pos),     None)     \
    X(MusicGetPosition,       std::uint32_t, (),                                     (),        None)     \
    X(MusicSetSync,           std::uint32_t, (std::uint32_t type, std::uint32_t param,                   \
                                              BassmodSyncProc proc, std::uint32_t user),                 \
                                             (type, param, proc, user),                         None)     \
    X(MusicRemoveSync,        bool,          (std::uint32_t sync),                   (sync),    Replaced)
// clang-format on

#define BASSMOD_COUNT_ENTRY_POINT(name, result, parameters, arguments, changes) +1
inline constexpr int kMusicLibraryEntryPointCount = 0 BASSMOD_ENTRY_POINTS(BASSMOD_COUNT_ENTRY_POINT);
#undef BASSMOD_COUNT_ENTRY_POINT
static_assert(kMusicLibraryEntryPointCount == 23, "the library has 23 entry points");
