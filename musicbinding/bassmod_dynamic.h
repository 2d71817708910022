#pragma once
// BASSMOD_Dynamic: the tracker-music library, bound at run time.
//
// The library arrives as "bassmod.dll" in the resource folder and is loaded
// from there by name (found without regard to letter case). Its 23 entry
// points are bound by name; all of them must be present, also those the
// program never calls. The program never includes the library's own header:
// the signatures below are the call contract as the program uses it.
//
// Values: every entry point takes and returns 32-bit values; Boolean results
// are true when non-zero. Volume 0..100; positions are order | row << 16;
// the length is the number of orders.
//
// The time calls beyond the 23 (BASSMOD_MusicGetTime, BASSMOD_MusicSetTime,
// BASSMOD_MusicGetOrderRows) are optional: bound when the library has all of
// them (music_library_has_time), else left out; a library without them loads
// and plays as before.
//
// No call is made into the library while it is not loaded, nor into a time
// call it lacks: the wrapper then returns false, 0 or nullptr at once (a
// skipped call counts as failed).
//
// Every call that may change what plays (the entry points marked Reported in
// bassmod_entry_points.h: loading or freeing music, playing, pausing, stopping,
// Init, Free, setting the volume) and unload_music_library are reported through
// playback_changes.h right after they return, also when the call was skipped.
//
// Threads: load, unload, start and every wrapper belong to the user-interface
// thread. song_end_relay is the one exception: the library calls it on its
// audio thread, and it hands the work to the user-interface thread (below).
#include "musicbinding/bassmod_entry_points.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace quiltmark {

class DynamicModule;

// The start-up failure message (shown by the application, not here).
// Kept on purpose: docs/NAMES.md, "Texts with their spelling".
inline constexpr char kUnableToInitSound[] = "Unabale to init Sound. Aborting!";
// The library's file name in the resource folder.
inline constexpr char kMusicLibraryFileName[] = "bassmod.dll";
// The version word the program requires: high 16 bits 3, low 16 bits 1.
inline constexpr std::uint32_t kMusicLibraryVersion = 0x00030001;
// The flags the program starts with: init_flags for BASSMOD_Init, music_flags for
// BASSMOD_MusicLoad (the sound settings dialog changes both later).
inline constexpr std::uint32_t kStartInitFlags = 32;
inline constexpr std::uint32_t kStartMusicFlags = 258;
// Sync type of the end-of-music sync (BASSMOD_MusicSetSync).
inline constexpr std::uint32_t kSyncEnd = 2;
// BASSMOD_MusicGetPosition's (and BASSMOD_MusicGetLength's) failure value.
inline constexpr std::uint32_t kNoPosition = 0xFFFFFFFFu;

// Loads and binds the library `folder` + separator + `file_name` (each path
// component matched without regard to case). True when the library is loaded,
// also when it already was (then nothing is loaded again). A missing file, a
// file that is no loadable library, or one that lacks any of the 23 entry
// points: false, and nothing stays loaded. No dialog is shown.
bool load_music_library(const QString& folder, const QString& file_name);

// Calls BASSMOD_MusicFree (if bound), then unloads the library. Harmless when
// nothing is loaded (no call is made).
void unload_music_library();

bool is_music_library_loaded();

// True while a library is loaded that has the time calls.
bool music_library_has_time();

// The music library's part of the start-up: loads `kMusicLibraryFileName` from
// `resource_folder`, checks BASSMOD_GetVersion against kMusicLibraryVersion,
// calls BASSMOD_Init(-1, 44100, init_flags); then `start_volume` takes
// BASSMOD_GetVolume, and BASSMOD_SetVolume(0), BASSMOD_MusicPlay (nothing is
// loaded yet; its result is not used), BASSMOD_SetVolume(0) follow.
// False when loading, the version or the initialisation fails (a later step is
// made only when the ones before it succeeded); the caller then shows
// kUnableToInitSound. A library refused for its version stays loaded, as does
// one whose initialisation failed: the usual clean-up (BASSMOD_Free,
// unload_music_library) releases it.
bool start_music_library(const QString& resource_folder, std::uint32_t init_flags, std::int32_t& start_volume);

// The library's optional preparation call (BASSMOD_MusicPrepare, beyond the 23),
// through a hold of the library's own (`library`, as the early start has one):
// the library begins reading and parsing the module file at `path` on a thread
// of its own, and the start-up's BASSMOD_MusicLoad of the same file takes it
// ready. Nothing happens when the library lacks the call or is not held. Any
// thread; the caller keeps `library` open meanwhile.
void prepare_music_ahead(const DynamicModule& library, const QString& path);

// ---- The entry points, in binding order ----
// BASSMOD_GetVersion() ... BASSMOD_MusicRemoveSync(sync): one wrapper for each
// line of bassmod_entry_points.h, with its result type and parameters.
#define BASSMOD_DECLARE_WRAPPER(name, result, parameters, arguments, changes, reports) result BASSMOD_##name parameters;
BASSMOD_ENTRY_POINTS(BASSMOD_DECLARE_WRAPPER)
// BASSMOD_MusicGetTime(), BASSMOD_MusicSetTime(ms), BASSMOD_MusicGetOrderRows(order):
// the optional time calls (bassmod_entry_points.h).
BASSMOD_TIME_ENTRY_POINTS(BASSMOD_DECLARE_WRAPPER)
#undef BASSMOD_DECLARE_WRAPPER

// ---- The end of a song, on the user-interface thread ----
//
// Pass song_end_relay to BASSMOD_MusicSetSync(kSyncEnd, 0, song_end_relay, 0).
// When the library calls it (on its audio thread), it queues a call of the
// handler to the Qt event loop of the application object; the handler then
// runs on the user-interface thread. A relayed end is dropped when, before the
// event loop delivers it, the music or its syncs changed through this binding
// (BASSMOD_MusicFree, BASSMOD_MusicLoad, BASSMOD_MusicRemoveSync, BASSMOD_Init,
// BASSMOD_Free, unload_music_library): it belonged to music that is gone.
// Without an application object, or without a handler, nothing happens.

// Sets the handler (user-interface thread); an empty function removes it.
void set_song_end_handler(std::function<void()> handler);

// The sync procedure. Any thread.
void song_end_relay(std::uint32_t handle, std::uint32_t data, std::uint32_t user);

} // namespace quiltmark
