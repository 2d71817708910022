// Loading, refusing and unloading the music library; the start-up sequence;
// the wrappers with nothing loaded.
#include "musicbinding/bassmod_dynamic.h"
#include "musicbinding/playback_changes.h"
#include "tests/musicbinding/fake_library.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

class Binding : public ::testing::Test {
protected:
    // Also runs after a failed ASSERT, so a library left loaded cannot leak into the next test. It
    // runs before `folder` is destroyed, which means the library is unloaded before its file is
    // deleted.
    void TearDown() override
    {
        if (is_music_library_loaded())
            BASSMOD_Free();
        unload_music_library();
    }
    LibraryFolder folder;
};

TEST_F(Binding, StartsAGoodLibraryWithTheStartUpCalls)
{
    const QString file = folder.put(fake_library("good"), QStringLiteral("bassmod.dll"));
    std::int32_t start_volume = -1;
    ASSERT_TRUE(start_music_library(folder.path(), 32, start_volume));
    EXPECT_TRUE(is_music_library_loaded());
    EXPECT_EQ(start_volume, 77);
    const CallLog log(file);
    // The log is opened after the start and still holds these calls, because the handle shares the
    // library already loaded. The volume is read before it is set to 0, which is how start_volume
    // can be 77. The fake's MusicPlay returns 0 and the start succeeds all the same, so that
    // result does not decide it.
    EXPECT_EQ(log.text(), "GetVersion;Init(-1,44100,32);GetVolume;SetVolume(0);MusicPlay;SetVolume(0);");
}

TEST_F(Binding, RefusesWhatIsNoUsableLibrary)
{
    struct Case {
        const char* what;
        std::function<void(const LibraryFolder&)> make; // puts "bassmod.dll" (or nothing) into the folder
        bool stays_loaded;
        const char* calls; // made into the library by the start-up, when it stays loaded
    };
    // The first five cases fail while loading and leave nothing loaded. The last two load, then
    // fail at a later step and stay loaded, and their logs show where the start stopped: after the
    // version word, or after Init with the flags 48 passed in below.
    const Case cases[] = {
        {"missing file", [](const LibraryFolder&) {}, false, ""},
        {"not a shared object", [](const LibraryFolder& f) { f.put_bytes("MZ this is no library\n", "bassmod.dll"); },
            false, ""},
        {"empty file", [](const LibraryFolder& f) { f.put_bytes("", "bassmod.dll"); }, false, ""},
        {"a folder", [](const LibraryFolder& f) { QDir(f.path()).mkdir("bassmod.dll"); }, false, ""},
        {"lacks BASSMOD_MusicStop", [](const LibraryFolder& f) { f.put(fake_library("no_stop"), "bassmod.dll"); },
            false, ""},
        {"another version word", [](const LibraryFolder& f) { f.put(fake_library("other_version"), "bassmod.dll"); },
            true, "GetVersion;"},
        {"initialisation fails", [](const LibraryFolder& f) { f.put(fake_library("init_fails"), "bassmod.dll"); }, true,
            "GetVersion;Init(-1,44100,48);"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a folder of its own, since they all use the name "bassmod.dll" and put
        // throws when the name is taken.
        const LibraryFolder f;
        c.make(f);
        // 5 is a marker: a start that fails must leave the caller's volume as it was.
        std::int32_t start_volume = 5;
        EXPECT_FALSE(start_music_library(f.path(), 48, start_volume));
        EXPECT_EQ(start_volume, 5);
        EXPECT_EQ(is_music_library_loaded(), c.stays_loaded);
        // CallLog opens the file itself, so it would throw for the cases that have no loadable
        // library. Hence it is made just where the binding has kept one.
        if (c.stays_loaded) {
            const CallLog log(QDir(f.path()).filePath("bassmod.dll"));
            EXPECT_EQ(log.text(), c.calls);
        }
        // Needed between cases: a load attempted while a library is loaded succeeds at once and
        // would hide the next case's failure.
        unload_music_library();
        EXPECT_FALSE(is_music_library_loaded());
    }
}

TEST_F(Binding, ASecondLoadWhileLoadedKeepsTheFirstLibrary)
{
    folder.put(fake_library("good"), QStringLiteral("bassmod.dll"));
    ASSERT_TRUE(load_music_library(folder.path(), QStringLiteral("bassmod.dll")));
    const LibraryFolder other;
    other.put(fake_library("other_version"), QStringLiteral("bassmod.dll"));
    EXPECT_TRUE(load_music_library(other.path(), QStringLiteral("bassmod.dll")));
    // Even a file that does not exist gives true, so the answer means that some library is loaded,
    // not that the named one is.
    EXPECT_TRUE(load_music_library(other.path(), QStringLiteral("missing.dll")));
    EXPECT_EQ(BASSMOD_GetVersion(), kMusicLibraryVersion); // still the first one
}

TEST_F(Binding, UnloadCallsMusicFreeThenUnloads)
{
    const QString file = folder.put(fake_library("good"), QStringLiteral("bassmod.dll"));
    ASSERT_TRUE(load_music_library(folder.path(), QStringLiteral("bassmod.dll")));
    // Must be opened before the unload. This handle keeps the library mapped afterwards, so its
    // log can still be read.
    const CallLog log(file);
    log.clear();
    unload_music_library();
    EXPECT_FALSE(is_music_library_loaded());
    EXPECT_EQ(log.text(), "MusicFree;");
    // The fake is still mapped through `log`, so a call made through a stale pointer would add
    // "MusicPlay;" to the text instead of crashing.
    BASSMOD_MusicPlay(); // no longer reaches the library
    EXPECT_EQ(log.text(), "MusicFree;");
}

TEST_F(Binding, WithNothingLoadedNoCallIsMadeAndEachCallFails)
{
    unload_music_library(); // nothing loaded: harmless
    unload_music_library();
    EXPECT_FALSE(is_music_library_loaded());
    // From here on each wrapper is called once with nothing behind it. The expected answer is the
    // zero of its return type: 0, 0.0f, false or a null pointer.
    EXPECT_EQ(BASSMOD_GetVersion(), 0u);
    EXPECT_EQ(BASSMOD_GetDeviceDescription(0), nullptr);
    EXPECT_EQ(BASSMOD_ErrorGetCode(), 0);
    EXPECT_FALSE(BASSMOD_Init(-1, 44100, 32));
    BASSMOD_Free();
    EXPECT_EQ(BASSMOD_GetCPU(), 0.0f);
    EXPECT_EQ(BASSMOD_GetVolume(), 0u);
    EXPECT_FALSE(BASSMOD_SetVolume(50));
    EXPECT_FALSE(BASSMOD_MusicLoad(false, "Files/x.mod", 0, 0, 258));
    BASSMOD_MusicFree();
    EXPECT_FALSE(BASSMOD_MusicPlay());
    EXPECT_FALSE(BASSMOD_MusicPlayEx(0, -1, false));
    EXPECT_FALSE(BASSMOD_MusicSetAmplify(50));
    EXPECT_FALSE(BASSMOD_MusicSetPanSep(50));
    EXPECT_FALSE(BASSMOD_MusicSetPositionScaler(1));
    EXPECT_EQ(BASSMOD_MusicIsActive(), 0u);
    EXPECT_FALSE(BASSMOD_MusicStop());
    EXPECT_FALSE(BASSMOD_MusicPause());
    EXPECT_EQ(BASSMOD_MusicGetLength(false), 0u);
    EXPECT_FALSE(BASSMOD_MusicSetPosition(1));
    EXPECT_EQ(BASSMOD_MusicGetPosition(), 0u);
    EXPECT_EQ(BASSMOD_MusicSetSync(kSyncEnd, 0, song_end_relay, 0), 0u);
    EXPECT_FALSE(BASSMOD_MusicRemoveSync(1));
    EXPECT_FALSE(music_library_has_time());
    EXPECT_EQ(BASSMOD_MusicGetTime(), 0u);
    EXPECT_FALSE(BASSMOD_MusicSetTime(1000));
    EXPECT_EQ(BASSMOD_MusicGetOrderRows(0), 0u);
}

TEST_F(Binding, TimeCallsAreBoundOnlyWhenTheLibraryHasAllOfThem)
{
    struct Case {
        const char* variant;
        bool has_time;
        const char* calls; // made into the library by the three time wrappers
    };
    // The time calls are bound all or none. "with_some_time" does export BASSMOD_MusicGetTime, yet
    // its wrapper must return 0 and leave the log empty, just as for "good".
    const Case cases[] = {
        {"good", false, ""}, // the 23 alone
        {"with_some_time", false, ""},
        {"with_time", true, "MusicGetTime;MusicSetTime(30500);MusicGetOrderRows(3);"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        const LibraryFolder f;
        const QString file = f.put(fake_library(c.variant), QStringLiteral("bassmod.dll"));
        std::int32_t start_volume = -1;
        ASSERT_TRUE(start_music_library(f.path(), 32, start_volume)); // loads with or without them
        EXPECT_EQ(music_library_has_time(), c.has_time);
        const CallLog log(file);
        // Drops the start-up calls, so the log holds what the three time wrappers add.
        log.clear();
        // 83000 and 64 are the fake's fixed answers; 0 and false come from the wrapper when the
        // call is not bound.
        EXPECT_EQ(BASSMOD_MusicGetTime(), c.has_time ? 83000u : 0u);
        EXPECT_EQ(BASSMOD_MusicSetTime(30500), c.has_time);
        EXPECT_EQ(BASSMOD_MusicGetOrderRows(3), c.has_time ? 64u : 0u);
        EXPECT_EQ(log.text(), c.calls);
        BASSMOD_Free();
        unload_music_library();
        // The flag must fall with the library, or the wrappers could go on using pointers into an
        // unloaded one.
        EXPECT_FALSE(music_library_has_time());
    }
}

TEST_F(Binding, WrappersPassArgumentsAndResultsThrough)
{
    const QString file = folder.put(fake_library("good"), QStringLiteral("bassmod.dll"));
    ASSERT_TRUE(load_music_library(folder.path(), QStringLiteral("bassmod.dll")));
    const CallLog log(file);
    log.clear();
    EXPECT_STREQ(BASSMOD_GetDeviceDescription(2), "fake device");
    EXPECT_EQ(BASSMOD_ErrorGetCode(), 42);
    EXPECT_EQ(BASSMOD_GetCPU(), 1.5f);
    EXPECT_TRUE(BASSMOD_MusicLoad(false, "Files/song.xm", 0, 0, 258));
    EXPECT_FALSE(BASSMOD_MusicPlay()); // the fake reports 0
    // The position reaches the library unchanged: 0x00050003 is 5 * 65536 + 3, logged in decimal
    // as 327683.
    EXPECT_TRUE(BASSMOD_MusicPlayEx(0x00050003, -1, true));
    EXPECT_TRUE(BASSMOD_MusicSetAmplify(60));
    EXPECT_TRUE(BASSMOD_MusicSetPanSep(70));
    EXPECT_TRUE(BASSMOD_MusicSetPositionScaler(8));
    EXPECT_EQ(BASSMOD_MusicIsActive(), 3u);
    EXPECT_TRUE(BASSMOD_MusicStop());
    EXPECT_TRUE(BASSMOD_MusicPause());
    EXPECT_EQ(BASSMOD_MusicGetLength(false), 40u);
    EXPECT_TRUE(BASSMOD_MusicSetPosition(20));
    EXPECT_EQ(BASSMOD_MusicGetPosition(), kNoPosition);
    // The fake returns 0x1234 as the handle. Passing it to the remove call below logs it as 4660,
    // which checks the value in both directions.
    EXPECT_EQ(BASSMOD_MusicSetSync(kSyncEnd, 0, song_end_relay, 9), 0x1234u);
    EXPECT_TRUE(BASSMOD_MusicRemoveSync(0x1234));
    // Bool arguments arrive as integers: false is logged as 0 for MusicLoad and MusicGetLength,
    // true as 1 for the last argument of MusicPlayEx.
    EXPECT_EQ(log.text(),
        "GetDeviceDescription(2);ErrorGetCode;GetCPU;MusicLoad(0,Files/song.xm,0,0,258);MusicPlay;"
        "MusicPlayEx(327683,-1,1);MusicSetAmplify(60);MusicSetPanSep(70);"
        "MusicSetPositionScaler(8);MusicIsActive;MusicStop;MusicPause;MusicGetLength(0);"
        "MusicSetPosition(20);MusicGetPosition;MusicSetSync(2,0,9);MusicRemoveSync(4660);");
}

TEST_F(Binding, CallsThatMayChangeWhatPlaysAreReportedAfterTheyReturn)
{
    const QString file = folder.put(fake_library("good"), QStringLiteral("bassmod.dll"));
    ASSERT_TRUE(load_music_library(folder.path(), QStringLiteral("bassmod.dll")));
    const CallLog log(file);
    struct Case {
        const char* call;
        std::function<void()> make;
        bool reported;
    };
    // The order matters at the end: "unload" must come after the rows that need the library, and
    // the last row depends on it having run. That row shows that a call is reported even when no
    // library receives it. The unload counts as one report although it makes a MusicFree call on
    // the way.
    const Case cases[] = {
        {"Init", [] { BASSMOD_Init(-1, 44100, 32); }, true},
        {"SetVolume", [] { BASSMOD_SetVolume(40); }, true},
        {"MusicLoad", [] { BASSMOD_MusicLoad(false, "Files/song.xm", 0, 0, 258); }, true},
        {"MusicPlay", [] { BASSMOD_MusicPlay(); }, true},
        {"MusicPlayEx", [] { BASSMOD_MusicPlayEx(0, -1, false); }, true},
        {"MusicPause", [] { BASSMOD_MusicPause(); }, true},
        {"MusicStop", [] { BASSMOD_MusicStop(); }, true},
        {"MusicFree", [] { BASSMOD_MusicFree(); }, true},
        {"Free", [] { BASSMOD_Free(); }, true},
        {"GetVolume", [] { BASSMOD_GetVolume(); }, false},
        {"MusicIsActive", [] { BASSMOD_MusicIsActive(); }, false},
        {"MusicGetLength", [] { BASSMOD_MusicGetLength(true); }, false},
        {"MusicGetPosition", [] { BASSMOD_MusicGetPosition(); }, false},
        {"MusicSetPosition", [] { BASSMOD_MusicSetPosition(1); }, false},
        {"MusicSetAmplify", [] { BASSMOD_MusicSetAmplify(50); }, false},
        {"MusicSetSync", [] { BASSMOD_MusicSetSync(kSyncEnd, 0, song_end_relay, 0); }, false},
        {"MusicRemoveSync", [] { BASSMOD_MusicRemoveSync(1); }, false},
        {"unload", [] { unload_music_library(); }, true},
        {"SetVolume with nothing loaded", [] { BASSMOD_SetVolume(40); }, true},
    };
    for (const Case& c : cases) {
        log.clear();
        int reports = 0;
        // The call has reached the library by the time it is reported.
        std::string seen_by_the_library;
        // A lambda connected without a context object runs directly inside the emit, so the log is
        // read at the moment of the report and not after the call has finished.
        const auto connection = QObject::connect(&PlaybackChanges::instance(), &PlaybackChanges::changed, [&] {
            ++reports;
            seen_by_the_library = log.text();
        });
        c.make();
        // The lambda refers to this round's `reports` and `seen_by_the_library`, so it must be
        // disconnected before they go out of scope.
        QObject::disconnect(connection);
        EXPECT_EQ(reports, c.reported ? 1 : 0) << c.call;
        // After the unload row nothing is loaded and no call reaches the fake, so there is no log
        // entry to look for.
        if (c.reported && is_music_library_loaded()) {
            // rfind with position 0 matches at the start of the text and nowhere else:
            // "SetVolume(40);" passes for "SetVolume". An empty log fails, which would mean that
            // the report came before the call.
            EXPECT_EQ(seen_by_the_library.rfind(c.call, 0), 0u) << c.call << ": " << seen_by_the_library;
        }
    }
}

TEST_F(Binding, FindsTheRealLibraryWhateverTheCaseOfItsName)
{
    // The disk may carry the library as "BASSMOD.DLL"; the real one must start.
    folder.put(real_library(), QStringLiteral("BASSMOD.DLL"));
    // SDL's dummy driver needs no sound device, so the test also runs on machines without one. It
    // has to be chosen before the start opens the output.
    qputenv("SDL_AUDIODRIVER", "dummy");
    std::int32_t start_volume = -1;
    ASSERT_TRUE(start_music_library(folder.path(), 32, start_volume));
    EXPECT_EQ(BASSMOD_GetVersion(), 0x00030001u);
    EXPECT_EQ(start_volume, 100);
    // The real library started at 100; the start-up has read that value and then set the volume to
    // 0.
    EXPECT_EQ(BASSMOD_GetVolume(), 0u);
    EXPECT_EQ(BASSMOD_MusicIsActive(), 0u); // MusicPlay with nothing loaded did nothing
    BASSMOD_Free();
    unload_music_library();
    EXPECT_FALSE(is_music_library_loaded());
}

} // namespace
