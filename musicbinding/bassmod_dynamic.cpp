#include "musicbinding/bassmod_dynamic.h"

#include "musicbinding/playback_changes.h"
#include "platform/dynamic_module.h"
#include "platform/file_lookup.h"
#include "platform/text.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>

#include <atomic>
#include <cstring>
#include <type_traits>

namespace quiltmark {

namespace {

// How a value of the wrappers' types travels to and from the library: bool as
// a 32-bit 0 or 1, everything else as it is.
template <typename T>
struct Exported {
    using type = T;
};
template <>
struct Exported<bool> {
    using type = std::int32_t;
};

template <typename Function>
struct ExportedPointer;
template <typename Result, typename... Parameters>
struct ExportedPointer<Result(Parameters...)> {
    using type = typename Exported<Result>::type (*)(typename Exported<Parameters>::type...);
};

// The library's entry points with the C signatures it exports.
struct EntryPoints {
#define BASSMOD_ADDRESS(name, result, parameters, arguments, changes, reports)                                         \
    ExportedPointer<result parameters>::type name = nullptr;
    BASSMOD_ENTRY_POINTS(BASSMOD_ADDRESS)
    BASSMOD_TIME_ENTRY_POINTS(BASSMOD_ADDRESS)
#undef BASSMOD_ADDRESS
};

struct MusicLibrary {
    DynamicModule module;
    EntryPoints entry{};
    bool loaded = false;
    bool has_time = false; // all time calls bound
};

MusicLibrary& library()
{
    static MusicLibrary instance;
    return instance;
}

// Looks `name` up and stores it in `slot`; false when it is missing.
template <typename Function>
bool bind(const DynamicModule& module, Function& slot, const char* name)
{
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
#define BASSMOD_BIND(name, result, parameters, arguments, changes, reports) &&bind(m, e.name, "BASSMOD_" #name)
    return true BASSMOD_ENTRY_POINTS(BASSMOD_BIND);
#undef BASSMOD_BIND
}

// The optional time calls: all of them or none.
bool bind_time(const DynamicModule& m, EntryPoints& e)
{
#define BASSMOD_BIND(name, result, parameters, arguments, changes, reports) &&bind(m, e.name, "BASSMOD_" #name)
    if (true BASSMOD_TIME_ENTRY_POINTS(BASSMOD_BIND))
        return true;
#undef BASSMOD_BIND
#define BASSMOD_UNBIND(name, result, parameters, arguments, changes, reports) e.name = nullptr;
    BASSMOD_TIME_ENTRY_POINTS(BASSMOD_UNBIND)
#undef BASSMOD_UNBIND
    return false;
}

// The entry points while the library is loaded and has `slot` bound, else nullptr.
template <typename Slot>
const EntryPoints* bound(Slot EntryPoints::*slot)
{
    const MusicLibrary& lib = library();
    return lib.loaded && lib.entry.*slot ? &lib.entry : nullptr;
}

// Changes whenever the music or its syncs change through the binding; a
// relayed song end carries the value it saw and is dropped if it changed.
std::atomic<std::uint64_t> music_generation{0};

void music_changed() { music_generation.fetch_add(1, std::memory_order_acq_rel); }

std::function<void()>& song_end_handler()
{
    static std::function<void()> handler; // user-interface thread only
    return handler;
}

// What follows a call, made or skipped: the music's change recorded, then the
// observers told.
void after_call(MusicChanges changes, PlaybackReport report)
{
    if (changes == MusicChanges::Replaced)
        music_changed();
    if (report == PlaybackReport::Reported)
        report_playback_change();
}

// A wrapper's body: `call` on the bound entry points `e`, or `Result{}` (false,
// 0, nullptr) without making a call when `e` is null (the library is not loaded,
// or lacks the entry point); then after_call, whether or not the call was made.
template <typename Result, typename Call>
Result call_entry_point(const EntryPoints* e, MusicChanges changes, PlaybackReport report, Call call)
{
    if constexpr (std::is_void_v<Result>) {
        if (e)
            call(*e);
        after_call(changes, report);
    } else {
        const Result result = e ? static_cast<Result>(call(*e)) : Result{};
        after_call(changes, report);
        return result;
    }
}

} // namespace

bool load_music_library(const QString& folder, const QString& file_name)
{
    MusicLibrary& lib = library();
    if (lib.loaded)
        return true;
    // No system dialog can appear here: dlopen only reports through its result.
    if (!lib.module.open(resolve_nocase(folder, file_name)))
        return false;
    EntryPoints entry{};
    if (!bind_all(lib.module, entry)) {
        lib.module.close();
        return false;
    }
    lib.has_time = bind_time(lib.module, entry);
    lib.entry = entry;
    lib.loaded = true;
    return true;
}

void unload_music_library()
{
    MusicLibrary& lib = library();
    if (lib.loaded) {
        if (lib.entry.MusicFree)
            lib.entry.MusicFree();
        lib.module.close();
    }
    lib.entry = EntryPoints{};
    lib.loaded = false;
    lib.has_time = false;
    after_call(MusicChanges::Replaced, PlaybackReport::Reported);
}

bool is_music_library_loaded() { return library().loaded; }

bool music_library_has_time()
{
    const MusicLibrary& lib = library();
    return lib.loaded && lib.has_time;
}

void prepare_music_ahead(const DynamicModule& library, const QString& path)
{
    using Prepare = int (*)(const char*);
    if (!library.is_open())
        return;
    if (const auto prepare = reinterpret_cast<Prepare>(library.symbol("BASSMOD_MusicPrepare")))
        prepare(QFile::encodeName(path).constData());
}

bool start_music_library(const QString& resource_folder, std::uint32_t init_flags, std::int32_t& start_volume)
{
    if (!load_music_library(add_backslash(resource_folder), QString::fromLatin1(kMusicLibraryFileName)))
        return false;
    if (BASSMOD_GetVersion() != kMusicLibraryVersion)
        return false;
    if (!BASSMOD_Init(-1, 44100, init_flags))
        return false;
    start_volume = static_cast<std::int32_t>(BASSMOD_GetVolume());
    // Kept on purpose: docs/NAMES.md, "A volume set twice around a start".
    BASSMOD_SetVolume(0);
    BASSMOD_MusicPlay();
    BASSMOD_SetVolume(0);
    return true;
}

// ---- Wrappers ----

#define BASSMOD_WRAPPER(name, result, parameters, arguments, changes, reports)                                         \
    result BASSMOD_##name parameters                                                                                   \
    {                                                                                                                  \
        return call_entry_point<result>(bound(&EntryPoints::name), MusicChanges::changes, PlaybackReport::reports,     \
            [&](const EntryPoints& e) { return e.name arguments; });                                                   \
    }
BASSMOD_ENTRY_POINTS(BASSMOD_WRAPPER)
BASSMOD_TIME_ENTRY_POINTS(BASSMOD_WRAPPER)
#undef BASSMOD_WRAPPER

// ---- The end of a song ----

void set_song_end_handler(std::function<void()> handler) { song_end_handler() = std::move(handler); }

void song_end_relay(std::uint32_t, std::uint32_t, std::uint32_t)
{
    QCoreApplication* const app = QCoreApplication::instance();
    if (!app)
        return;
    const std::uint64_t generation = music_generation.load(std::memory_order_acquire);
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

} // namespace quiltmark
