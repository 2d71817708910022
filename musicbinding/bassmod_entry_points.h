#pragma once
// The music library's 23 entry points, listed once, and the time calls beyond
// them (BASSMOD_TIME_ENTRY_POINTS, below). The binding
// (bassmod_dynamic.h) makes its declarations, its table of bound addresses,
// the binding by name and its wrappers from this list.
//
// BASSMOD_ENTRY_POINTS(X) calls X(name, result, parameters, arguments, changes,
// reports) for each entry point in binding order:
//   name        the exported name without its "BASSMOD_" prefix;
//   result      the wrapper's result type; the library returns bool as a 32-bit
//               value (true when non-zero), every other type as it is;
//   parameters  the wrapper's parameter list; a bool travels to the library as
//               a 32-bit 0 or 1;
//   arguments   the parameters' names, to pass them on;
//   changes     what a call changes besides its result (MusicChanges);
//   reports     whether a call may change what plays (the song, playing or
//               paused, the volume) and is reported to observers (PlaybackReport).
//
// Three calls in particular: BASSMOD_MusicLoad with mem false takes `file` as a
// zero-terminated path (bytes as the file system takes them);
// BASSMOD_MusicIsActive is non-zero exactly while the music plays (0 when
// paused or stopped); BASSMOD_MusicSetSync returns the sync's handle, 0 on
// failure.
#include <cstdint>

namespace quiltmark {

// A sync procedure: the library passes the sync's handle, a value that
// depends on the sync type, and the user value given to BASSMOD_MusicSetSync.
using BassmodSyncProc = void (*)(std::uint32_t handle, std::uint32_t data, std::uint32_t user);

// Whether a call replaces the music or its syncs: a song end relayed before
// such a call belongs to music that is gone (bassmod_dynamic.h).
enum class MusicChanges { None, Replaced };

// Whether a call is reported through playback_changes.h right after it returns.
enum class PlaybackReport { Quiet, Reported };

// clang-format off
#define BASSMOD_ENTRY_POINTS(X)                                                                                   \
    X(GetVersion,             std::uint32_t, (),                                     (),        None,     Quiet)    \
    X(GetDeviceDescription,   const char*,   (std::int32_t device),                  (device),  None,     Quiet)    \
    X(ErrorGetCode,           std::int32_t,  (),                                     (),        None,     Quiet)    \
    X(Init,                   bool,          (std::int32_t device, std::uint32_t freq, std::uint32_t flags),        \
                                             (device, freq, flags),                             Replaced, Reported) \
    X(Free,                   void,          (),                                     (),        Replaced, Reported) \
    X(GetCPU,                 float,         (),                                     (),        None,     Quiet)    \
    X(GetVolume,              std::uint32_t, (),                                     (),        None,     Quiet)    \
    X(SetVolume,              bool,          (std::uint32_t volume),                 (volume),  None,     Reported) \
    X(MusicLoad,              bool,          (bool mem, const void* file, std::uint32_t offset,                     \
                                              std::uint32_t length, std::uint32_t flags),                           \
                                             (mem, file, offset, length, flags),                Replaced, Reported) \
    X(MusicFree,              void,          (),                                     (),        Replaced, Reported) \
    X(MusicPlay,              bool,          (),                                     (),        None,     Reported) \
    X(MusicPlayEx,            bool,          (std::uint32_t pos, std::int32_t flags, bool reset),                   \
                                             (pos, flags, reset),                               None,     Reported) \
    X(MusicSetAmplify,        bool,          (std::uint32_t amp),                    (amp),     None,     Quiet)    \
    X(MusicSetPanSep,         bool,          (std::uint32_t pan),                    (pan),     None,     Quiet)    \
    X(MusicSetPositionScaler, bool,          (std::uint32_t scale),                  (scale),   None,     Quiet)    \
    X(MusicIsActive,          std::uint32_t, (),                                     (),        None,     Quiet)    \
    X(MusicStop,              bool,          (),                                     (),        None,     Reported) \
    X(MusicPause,             bool,          (),                                     (),        None,     Reported) \
    X(MusicGetLength,         std::uint32_t, (bool playlen),                         (playlen), None,     Quiet)    \
    X(MusicSetPosition,       bool,          (std::uint32_t pos),                    (pos),     None,     Quiet)    \
    X(MusicGetPosition,       std::uint32_t, (),                                     (),        None,     Quiet)    \
    X(MusicSetSync,           std::uint32_t, (std::uint32_t type, std::uint32_t param,                              \
                                              BassmodSyncProc proc, std::uint32_t user),                            \
                                             (type, param, proc, user),                         None,     Quiet)    \
    X(MusicRemoveSync,        bool,          (std::uint32_t sync),                   (sync),    Replaced, Quiet)
// clang-format on

#define BASSMOD_COUNT_ENTRY_POINT(name, result, parameters, arguments, changes, reports) +1
inline constexpr int kMusicLibraryEntryPointCount = 0 BASSMOD_ENTRY_POINTS(BASSMOD_COUNT_ENTRY_POINT);
#undef BASSMOD_COUNT_ENTRY_POINT
static_assert(kMusicLibraryEntryPointCount == 23, "the library has 23 entry points");

// The time calls: optional. A library counts as loaded with the 23 alone; these
// are bound when it has all three (music_library_has_time(), bassmod_dynamic.h),
// and their wrappers make no call otherwise. Same form as above.
//   MusicGetTime       milliseconds played, 0xFFFFFFFF on failure;
//   MusicSetTime       moves to the row nearest `ms` milliseconds; Boolean;
//   MusicGetOrderRows  the rows of order `order`, 0xFFFFFFFF on failure.
// clang-format off
#define BASSMOD_TIME_ENTRY_POINTS(X)                                                                              \
    X(MusicGetTime,           std::uint32_t, (),                                     (),        None,     Quiet)    \
    X(MusicSetTime,           bool,          (std::uint32_t ms),                     (ms),      None,     Quiet)    \
    X(MusicGetOrderRows,      std::uint32_t, (std::uint32_t order),                  (order),   None,     Quiet)
// clang-format on

} // namespace quiltmark
