// A stand-in music library for the binding's tests. It exports the 23 entry
// points (or all but one) and writes every call into a log that the tests read
// through fake_bassmod_log. Compile definitions make the variants:
//   FAKE_VERSION=0x...       the version word (default 0x00030001)
//   FAKE_OMIT_MUSIC_STOP     BASSMOD_MusicStop is missing
//   FAKE_INIT_RESULT=0       BASSMOD_Init fails
//   FAKE_WITH_TIME           also the time calls (BASSMOD_MusicGetTime, ...)
//   FAKE_WITH_SOME_TIME      only BASSMOD_MusicGetTime of them
#include <cstdint>
#include <string>
#include <thread>

#ifndef FAKE_VERSION
#define FAKE_VERSION 0x00030001u
#endif
#ifndef FAKE_INIT_RESULT
#define FAKE_INIT_RESULT 1
#endif

// C linkage keeps the exported names unmangled, so dlsym finds them by their plain spelling. The
// visibility attribute exports them even when the build hides symbols by default.
#define FAKE_API extern "C" __attribute__((visibility("default")))

namespace {

using SyncProc = void (*)(std::uint32_t, std::uint32_t, std::uint32_t);

std::string call_log;
// 77 is neither 0 nor the real library's 100, so a test can tell that the start volume was read
// from here, and read before the start-up sets it to 0.
std::uint32_t volume = 77;
SyncProc sync_proc = nullptr;
std::uint32_t sync_user = 0;

// Every entry ends with a semicolon, so a test can compare a whole sequence at once, such as
// "GetVersion;GetVolume;", and an extra, missing or reordered call shows up.
void log(const std::string& call) { call_log += call + ";"; }
std::string num(std::int64_t v) { return std::to_string(v); }

} // namespace

// The pointer leads into call_log itself. It holds until the next logged call or clear, so the
// reader has to copy the text at once.
FAKE_API const char* fake_bassmod_log() { return call_log.c_str(); }
FAKE_API void fake_bassmod_clear_log() { call_log.clear(); }
// Calls the last sync procedure set, from a thread of its own, as a library's
// audio thread would; returns when it has run.
FAKE_API void fake_bassmod_fire_sync()
{
    // With no procedure set this does nothing. The join makes the call complete before returning,
    // so a test may look at its effects straight away. The first argument is the handle that
    // BASSMOD_MusicSetSync returns.
    if (sync_proc)
        std::thread([] { sync_proc(0x1234, 0, sync_user); }).join();
}

FAKE_API std::uint32_t BASSMOD_GetVersion()
{
    log("GetVersion");
    return FAKE_VERSION;
}
FAKE_API const char* BASSMOD_GetDeviceDescription(std::int32_t d)
{
    log("GetDeviceDescription(" + num(d) + ")");
    return "fake device";
}
FAKE_API std::int32_t BASSMOD_ErrorGetCode()
{
    log("ErrorGetCode");
    // Any value but 0 will do: 0 is what the binding's wrapper returns with nothing loaded.
    return 42;
}
FAKE_API std::int32_t BASSMOD_Init(std::int32_t device, std::uint32_t freq, std::uint32_t flags)
{
    log("Init(" + num(device) + "," + num(freq) + "," + num(flags) + ")");
    return FAKE_INIT_RESULT;
}
FAKE_API void BASSMOD_Free() { log("Free"); }
FAKE_API float BASSMOD_GetCPU()
{
    log("GetCPU");
    return 1.5f;
}
FAKE_API std::uint32_t BASSMOD_GetVolume()
{
    log("GetVolume");
    return volume;
}
FAKE_API std::int32_t BASSMOD_SetVolume(std::uint32_t v)
{
    log("SetVolume(" + num(v) + ")");
    volume = v;
    return 1;
}
FAKE_API std::int32_t BASSMOD_MusicLoad(
    std::int32_t mem, const void* file, std::uint32_t offset, std::uint32_t length, std::uint32_t flags)
{
    // The log takes `file` as text whatever `mem` says, so callers must pass a string that ends in
    // a zero byte.
    log("MusicLoad(" + num(mem) + "," + std::string(static_cast<const char*>(file)) + "," + num(offset) + ","
        + num(length) + "," + num(flags) + ")");
    return 1;
}
FAKE_API void BASSMOD_MusicFree() { log("MusicFree"); }
FAKE_API std::int32_t BASSMOD_MusicPlay()
{
    log("MusicPlay");
    // Reports failure, unlike the calls around it, so that a test can see a false result come
    // through from a loaded library.
    return 0;
}
FAKE_API std::int32_t BASSMOD_MusicPlayEx(std::uint32_t pos, std::int32_t flags, std::int32_t reset)
{
    log("MusicPlayEx(" + num(pos) + "," + num(flags) + "," + num(reset) + ")");
    return 1;
}
FAKE_API std::int32_t BASSMOD_MusicSetAmplify(std::uint32_t a)
{
    log("MusicSetAmplify(" + num(a) + ")");
    return 1;
}
FAKE_API std::int32_t BASSMOD_MusicSetPanSep(std::uint32_t p)
{
    log("MusicSetPanSep(" + num(p) + ")");
    return 1;
}
FAKE_API std::int32_t BASSMOD_MusicSetPositionScaler(std::uint32_t s)
{
    log("MusicSetPositionScaler(" + num(s) + ")");
    return 1;
}
FAKE_API std::uint32_t BASSMOD_MusicIsActive()
{
    log("MusicIsActive");
    return 3;
}
#ifndef FAKE_OMIT_MUSIC_STOP
FAKE_API std::int32_t BASSMOD_MusicStop()
{
    log("MusicStop");
    return 1;
}
#endif
FAKE_API std::int32_t BASSMOD_MusicPause()
{
    log("MusicPause");
    return 1;
}
FAKE_API std::uint32_t BASSMOD_MusicGetLength(std::int32_t playlen)
{
    log("MusicGetLength(" + num(playlen) + ")");
    return 40;
}
FAKE_API std::int32_t BASSMOD_MusicSetPosition(std::uint32_t pos)
{
    log("MusicSetPosition(" + num(pos) + ")");
    return 1;
}
FAKE_API std::uint32_t BASSMOD_MusicGetPosition()
{
    log("MusicGetPosition");
    // All bits set, which the binding's tests compare with kNoPosition.
    return 0xFFFFFFFFu;
}
FAKE_API std::uint32_t BASSMOD_MusicSetSync(std::uint32_t type, std::uint32_t param, SyncProc proc, std::uint32_t user)
{
    log("MusicSetSync(" + num(type) + "," + num(param) + "," + num(user) + ")");
    // One slot: a new sync replaces the previous one. It is kept until then, whatever else is
    // called.
    sync_proc = proc;
    sync_user = user;
    return 0x1234;
}
FAKE_API std::int32_t BASSMOD_MusicRemoveSync(std::uint32_t sync)
{
    // Logs the call and leaves sync_proc in place. The song-end test relies on this, since it
    // fires the sync again after the case that removes it.
    log("MusicRemoveSync(" + num(sync) + ")");
    return 1;
}
#if defined(FAKE_WITH_TIME) || defined(FAKE_WITH_SOME_TIME)
// Also built for FAKE_WITH_SOME_TIME, which gives a library with an incomplete set of time calls.
FAKE_API std::uint32_t BASSMOD_MusicGetTime()
{
    log("MusicGetTime");
    return 83000;
}
#endif
#ifdef FAKE_WITH_TIME
FAKE_API std::int32_t BASSMOD_MusicSetTime(std::uint32_t ms)
{
    log("MusicSetTime(" + num(ms) + ")");
    return 1;
}
FAKE_API std::uint32_t BASSMOD_MusicGetOrderRows(std::uint32_t order)
{
    log("MusicGetOrderRows(" + num(order) + ")");
    return 64;
}
#endif
