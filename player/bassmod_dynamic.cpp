/*
 * Binds the BASSMOD music library at run time and puts a wrapper in front of each of its
 * functions. Loading fills a single shared table of entry points, and the wrappers reach it
 * through one accessor that gives null while nothing is loaded, so they then return zero, false or
 * null instead of crashing. Wrappers that change playback also report it, and those that replace
 * or free music advance a generation counter. The song-end relay uses that counter to drop
 * notifications queued for music that is gone.
 */
#include "player/bassmod_dynamic.h"

#include "platform/dynamic_module.h"
#include "platform/file_lookup.h"
#include "platform/text.h"
#include "player/playback_changes.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>
#include <cstring>

namespace {

// The library's entry points with the C signatures it exports.
struct EntryPoints {
    // These signatures must match the library's exactly, because binding copies raw addresses and
    // the compiler cannot check them. Flags travel as 32-bit integers here; the wrappers convert
    // them to and from bool.
    std::uint32_t (*GetVersion)();
    const char* (*GetDeviceDescription)(std::int32_t);
    std::int32_t (*ErrorGetCode)();
    std::int32_t (*Init)(std::int32_t, std::uint32_t, std::uint32_t);
    void (*Free)();
    float (*GetCPU)();
    std::uint32_t (*GetVolume)();
    std::int32_t (*SetVolume)(std::uint32_t);
    std::int32_t (*MusicLoad)(std::int32_t, const void*, std::uint32_t, std::uint32_t, std::uint32_t);
    void (*MusicFree)();
    std::int32_t (*MusicPlay)();
    std::int32_t (*MusicPlayEx)(std::uint32_t, std::int32_t, std::int32_t);
    std::int32_t (*MusicSetAmplify)(std::uint32_t);
    std::int32_t (*MusicSetPanSep)(std::uint32_t);
    std::int32_t (*MusicSetPositionScaler)(std::uint32_t);
    std::uint32_t (*MusicIsActive)();
    std::int32_t (*MusicStop)();
    std::int32_t (*MusicPause)();
    std::uint32_t (*MusicGetLength)(std::int32_t);
    std::int32_t (*MusicSetPosition)(std::uint32_t);
    std::uint32_t (*MusicGetPosition)();
    std::uint32_t (*MusicSetSync)(std::uint32_t, std::uint32_t, BassmodSyncProc, std::uint32_t);
    std::int32_t (*MusicRemoveSync)(std::uint32_t);
};

// The table is meaningful only while loaded is true. The flag is set after every entry point has
// been found and cleared when the module is closed.
struct MusicLibrary {
    DynamicModule module;
    EntryPoints entry{};
    bool loaded = false;
};

MusicLibrary& library()
{
    // Created on first use, so code running during static initialisation can call the wrappers
    // too.
    static MusicLibrary instance;
    return instance;
}

// Looks `name` up and stores it in `slot`; false when it is missing.
template <typename Function>
bool bind(const DynamicModule& module, Function& slot, const char* name)
{
    // The address is copied bytewise because standard C++ does not guarantee a cast from an object
    // pointer to a function pointer. The slot is left untouched when the symbol is missing.
    void* const address = module.symbol(name);
    if (!address)
        return false;
    static_assert(sizeof(slot) == sizeof(address));
    std::memcpy(&slot, &address, sizeof slot);
    return true;
}

// In the order of the entry-point table; stops at the first missing one.
bool bind_all(const DynamicModule& m, EntryPoints& e)
{
    // Each name must stand beside its own slot: a mismatch would still compile and bind, then call
    // the wrong function with the wrong arguments.
    return bind(m, e.GetVersion, "BASSMOD_GetVersion") &&
           bind(m, e.GetDeviceDescription, "BASSMOD_GetDeviceDescription") &&
           bind(m, e.ErrorGetCode, "BASSMOD_ErrorGetCode") && bind(m, e.Init, "BASSMOD_Init") &&
           bind(m, e.Free, "BASSMOD_Free") && bind(m, e.GetCPU, "BASSMOD_GetCPU") &&
           bind(m, e.GetVolume, "BASSMOD_GetVolume") && bind(m, e.SetVolume, "BASSMOD_SetVolume") &&
           bind(m, e.MusicLoad, "BASSMOD_MusicLoad") && bind(m, e.MusicFree, "BASSMOD_MusicFree") &&
           bind(m, e.MusicPlay, "BASSMOD_MusicPlay") && bind(m, e.MusicPlayEx, "BASSMOD_MusicPlayEx") &&
           bind(m, e.MusicSetAmplify, "BASSMOD_MusicSetAmplify") &&
           bind(m, e.MusicSetPanSep, "BASSMOD_MusicSetPanSep") &&
           bind(m, e.MusicSetPositionScaler, "BASSMOD_MusicSetPositionScaler") &&
           bind(m, e.MusicIsActive, "BASSMOD_MusicIsActive") && bind(m, e.MusicStop, "BASSMOD_MusicStop") &&
           bind(m, e.MusicPause, "BASSMOD_MusicPause") && bind(m, e.MusicGetLength, "BASSMOD_MusicGetLength") &&
           bind(m, e.MusicSetPosition, "BASSMOD_MusicSetPosition") &&
           bind(m, e.MusicGetPosition, "BASSMOD_MusicGetPosition") &&
           bind(m, e.MusicSetSync, "BASSMOD_MusicSetSync") && bind(m, e.MusicRemoveSync, "BASSMOD_MusicRemoveSync");
}

// The entry points while the library is loaded, else nullptr.
const EntryPoints* bound()
{
    const MusicLibrary& lib = library();
    // Asked anew on every call rather than kept, since unloading clears the table behind this
    // pointer.
    return lib.loaded ? &lib.entry : nullptr;
}

// Changes whenever the music or its syncs change through the binding; a
// relayed song end carries the value it saw and is dropped if it changed.
std::atomic<std::uint64_t> music_generation{0};

// An atomic step, so the relay may read the counter from a different thread than the one that
// changes the music.
void music_changed() { music_generation.fetch_add(1, std::memory_order_acq_rel); }

std::function<void()>& song_end_handler()
{
    static std::function<void()> handler; // user-interface thread only
    return handler;
}

} // namespace

// Loading again while loaded succeeds at once and ignores the arguments, so a different folder or
// file name takes effect only after an unload.
bool load_music_library(const QString& folder, const QString& file_name)
{
    MusicLibrary& lib = library();
    if (lib.loaded)
        return true;
    // No system dialog can appear here: dlopen only reports through its result.
    if (!lib.module.open(resolve_nocase(folder, file_name)))
        return false;
    // Bound into a local table first, so a library lacking one function never leaves a half-filled
    // shared table. The module is closed again in that case, and a later call can try another
    // file.
    EntryPoints entry{};
    if (!bind_all(lib.module, entry)) {
        lib.module.close();
        return false;
    }
    lib.entry = entry;
    lib.loaded = true;
    return true;
}

void unload_music_library()
{
    MusicLibrary& lib = library();
    if (lib.loaded) {
        // The music is freed while the library's code is still mapped; after the close this
        // pointer would lead nowhere.
        if (lib.entry.MusicFree)
            lib.entry.MusicFree();
        lib.module.close();
    }
    lib.entry = EntryPoints{};
    lib.loaded = false;
    // Done even when nothing was loaded. The new generation makes any song end still in the queue
    // stale.
    music_changed();
    report_playback_change();
}

bool is_music_library_loaded() { return library().loaded; }

// Steps run in a fixed order: load, compare the version, initialise, then read the volume. A false
// result leaves start_volume unwritten, and a failure after the load step leaves the library
// loaded.
bool start_music_library(const QString& resource_folder, std::uint32_t init_flags, std::int32_t& start_volume)
{
    if (!load_music_library(add_backslash(resource_folder), QString::fromLatin1(kMusicLibraryFileName)))
        return false;
    // The comparison is exact, so a newer version is refused as well.
    if (BASSMOD_GetVersion() != kMusicLibraryVersion)
        return false;
    if (!BASSMOD_Init(-1, 44100, init_flags))
        return false;
    // Read before the volume is set to 0, since this is the caller's only record of the level
    // found at the start.
    start_volume = static_cast<std::int32_t>(BASSMOD_GetVolume());
    BASSMOD_SetVolume(0);
    BASSMOD_MusicPlay();
    BASSMOD_SetVolume(0);
    return true;
}

// ---- Wrappers ----

std::uint32_t BASSMOD_GetVersion()
{
    const EntryPoints* e = bound();
    return e ? e->GetVersion() : 0;
}

const char* BASSMOD_GetDeviceDescription(std::int32_t device)
{
    const EntryPoints* e = bound();
    return e ? e->GetDeviceDescription(device) : nullptr;
}

std::int32_t BASSMOD_ErrorGetCode()
{
    const EntryPoints* e = bound();
    // Without a library this is 0, so callers cannot use it to tell that nothing is loaded.
    return e ? e->ErrorGetCode() : 0;
}

bool BASSMOD_Init(std::int32_t device, std::uint32_t freq, std::uint32_t flags)
{
    const EntryPoints* e = bound();
    // The null test comes first and short-circuits, so a missing library counts as a failed call.
    // The other wrappers returning bool work the same way.
    const bool ok = e && e->Init(device, freq, flags) != 0;
    // Advanced whether or not the call succeeded, and before the report, so listeners run with the
    // new generation in place.
    music_changed();
    report_playback_change();
    return ok;
}

void BASSMOD_Free()
{
    if (const EntryPoints* e = bound())
        e->Free();
    music_changed();
    report_playback_change();
}

float BASSMOD_GetCPU()
{
    const EntryPoints* e = bound();
    return e ? e->GetCPU() : 0.0f;
}

std::uint32_t BASSMOD_GetVolume()
{
    const EntryPoints* e = bound();
    return e ? e->GetVolume() : 0;
}

bool BASSMOD_SetVolume(std::uint32_t volume)
{
    const EntryPoints* e = bound();
    const bool ok = e && e->SetVolume(volume) != 0;
    // The change is reported, but the generation stays: volume does not affect which song a queued
    // end belongs to.
    report_playback_change();
    return ok;
}

bool BASSMOD_MusicLoad(bool mem, const void* file, std::uint32_t offset, std::uint32_t length, std::uint32_t flags)
{
    const EntryPoints* e = bound();
    const bool ok = e && e->MusicLoad(mem ? 1 : 0, file, offset, length, flags) != 0;
    // A failed load advances the generation too, so an end queued before the attempt is dropped
    // either way.
    music_changed();
    report_playback_change();
    return ok;
}

void BASSMOD_MusicFree()
{
    if (const EntryPoints* e = bound())
        e->MusicFree();
    music_changed();
    report_playback_change();
}

bool BASSMOD_MusicPlay()
{
    const EntryPoints* e = bound();
    const bool ok = e && e->MusicPlay() != 0;
    // Playing keeps the generation, as do stopping and pausing, so an end already queued is still
    // delivered afterwards.
    report_playback_change();
    return ok;
}

bool BASSMOD_MusicPlayEx(std::uint32_t pos, std::int32_t flags, bool reset)
{
    const EntryPoints* e = bound();
    const bool ok = e && e->MusicPlayEx(pos, flags, reset ? 1 : 0) != 0;
    report_playback_change();
    return ok;
}

bool BASSMOD_MusicSetAmplify(std::uint32_t amp)
{
    const EntryPoints* e = bound();
    return e && e->MusicSetAmplify(amp) != 0;
}

bool BASSMOD_MusicSetPanSep(std::uint32_t pan)
{
    const EntryPoints* e = bound();
    return e && e->MusicSetPanSep(pan) != 0;
}

bool BASSMOD_MusicSetPositionScaler(std::uint32_t scale)
{
    const EntryPoints* e = bound();
    return e && e->MusicSetPositionScaler(scale) != 0;
}

std::uint32_t BASSMOD_MusicIsActive()
{
    const EntryPoints* e = bound();
    return e ? e->MusicIsActive() : 0;
}

bool BASSMOD_MusicStop()
{
    const EntryPoints* e = bound();
    const bool ok = e && e->MusicStop() != 0;
    report_playback_change();
    return ok;
}

bool BASSMOD_MusicPause()
{
    const EntryPoints* e = bound();
    const bool ok = e && e->MusicPause() != 0;
    report_playback_change();
    return ok;
}

std::uint32_t BASSMOD_MusicGetLength(bool playlen)
{
    const EntryPoints* e = bound();
    return e ? e->MusicGetLength(playlen ? 1 : 0) : 0;
}

bool BASSMOD_MusicSetPosition(std::uint32_t pos)
{
    const EntryPoints* e = bound();
    // Unlike play, stop and pause, moving the position sends no playback report.
    return e && e->MusicSetPosition(pos) != 0;
}

std::uint32_t BASSMOD_MusicGetPosition()
{
    const EntryPoints* e = bound();
    return e ? e->MusicGetPosition() : 0;
}

std::uint32_t BASSMOD_MusicSetSync(std::uint32_t type, std::uint32_t param, BassmodSyncProc proc, std::uint32_t user)
{
    const EntryPoints* e = bound();
    return e ? e->MusicSetSync(type, param, proc, user) : 0;
}

bool BASSMOD_MusicRemoveSync(std::uint32_t sync)
{
    const EntryPoints* e = bound();
    const bool ok = e && e->MusicRemoveSync(sync) != 0;
    // Makes an end that was relayed before the removal stale, so the handler is not called for a
    // sync its owner has taken away.
    music_changed();
    return ok;
}

// ---- The end of a song ----

void set_song_end_handler(std::function<void()> handler) { song_end_handler() = std::move(handler); }

// Has the shape of a sync callback and ignores all three arguments. It does no work on the calling
// thread beyond queuing a call, so the handler runs later, from the application's event loop.
void song_end_relay(std::uint32_t, std::uint32_t, std::uint32_t)
{
    QCoreApplication* const app = QCoreApplication::instance();
    if (!app)
        return;
    // Taken now, not when the queued call runs. If it reads 7 here and a load then advances the
    // counter to 8, the queued call sees the difference and drops the end.
    const std::uint64_t generation = music_generation.load(std::memory_order_acquire);
    // The application object is the context: the call runs in its thread and is discarded if the
    // object is destroyed first.
    QMetaObject::invokeMethod(
        app,
        [generation] {
            if (generation != music_generation.load(std::memory_order_acquire))
                return; // the music it belonged to has been replaced
            // A copy: the handler may set another handler while it runs.
            const std::function<void()> handler = song_end_handler();
            if (handler)
                handler();
        },
        Qt::QueuedConnection);
}
