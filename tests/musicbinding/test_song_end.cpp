// The end of a song reaches the user-interface thread through the Qt event loop.
#include "musicbinding/bassmod_dynamic.h"
#include "tests/musicbinding/fake_library.h"
#include "tests/support/module_writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <thread>

using namespace quiltmark;

namespace {

// Runs the event loop until `done` or 10 seconds have passed.
bool process_events_until(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the first round, so one that already holds returns without
    // processing events. The short sleep below keeps the loop from using a whole processor.
    while (!done() && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    // Asked once more, so a condition that came true in the last round before the time limit still
    // counts.
    return done();
}

class SongEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handler outlives a single test and captures the fixture, so TearDown has to replace
        // it with an empty one before the fixture is destroyed.
        set_song_end_handler([this] {
            ++calls;
            on_main_thread = QThread::currentThread() == QCoreApplication::instance()->thread();
        });
    }
    void TearDown() override
    {
        set_song_end_handler({});
        if (is_music_library_loaded())
            BASSMOD_Free();
        unload_music_library();
    }
    int calls = 0;
    bool on_main_thread = false;
};

TEST_F(SongEnd, ARelayFromAnotherThreadRunsTheHandlerOnTheMainThread)
{
    // After the join the relay has returned, so the count of 0 below shows that it queues the end
    // and does not call the handler itself.
    std::thread([] { song_end_relay(1, 0, 0); }).join();
    EXPECT_EQ(calls, 0); // not before the event loop runs
    ASSERT_TRUE(process_events_until([this] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(on_main_thread);
}

TEST_F(SongEnd, TheEndOfMusicReplacedMeanwhileIsDropped)
{
    LibraryFolder folder;
    const QString file = folder.put(fake_library("good"), QStringLiteral("bassmod.dll"));
    ASSERT_TRUE(load_music_library(folder.path(), QStringLiteral("bassmod.dll")));
    const CallLog log(file);
    ASSERT_NE(BASSMOD_MusicSetSync(kSyncEnd, 0, song_end_relay, 0), 0u);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Each change makes an end that is already queued out of date. The fake keeps its sync
    // procedure through all of them, so one MusicSetSync serves every round.
    const Case cases[] = {
        {"music freed", [] { BASSMOD_MusicFree(); }},
        {"music loaded", [] { BASSMOD_MusicLoad(false, "Files/next.xm", 0, 0, 258); }},
        {"sync removed", [] { BASSMOD_MusicRemoveSync(0x1234); }},
        {"output reopened", [] { BASSMOD_Init(-1, 44100, 32); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls = 0;
        log.fire_sync(); // the library's thread relays the end ...
        c.change();      // ... but the user-interface thread moves on first
        // fire_sync has returned, so the end is already queued and no waiting is needed. The
        // second pass takes up whatever the first one may have queued.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, 0);
    }
    // Nothing changed in between: delivered.
    log.fire_sync();
    // Guards against a binding that simply drops every end after the first change: this one has to
    // arrive.
    ASSERT_TRUE(process_events_until([this] { return calls > 0; }));
    EXPECT_TRUE(on_main_thread);
}

TEST_F(SongEnd, TheRealLibrarysEndOfSongArrivesOnTheMainThread)
{
    LibraryFolder folder;
    folder.put(real_library(), QStringLiteral("bassmod.dll"));
    // SDL's disk driver writes the sound to a file instead of a device, and the delay of 1 ms
    // between writes keeps the run short. All three variables must be set before the output is
    // opened.
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(QDir(folder.path()).filePath("out.raw")));
    qputenv("SDL_DISKAUDIODELAY", "1");
    std::int32_t start_volume = 0;
    ASSERT_TRUE(start_music_library(folder.path(), 32, start_volume));
    const QString module = QDir(folder.path()).filePath("short.xm");
    save_file(module.toStdString(), write_xm(tone_module(3)));
    // Held in a variable because constData points into it, and the pointer must stay good during
    // the load.
    const QByteArray path = QFile::encodeName(module);
    ASSERT_TRUE(BASSMOD_MusicLoad(false, path.constData(), 0, 0, 258));
    // Set before playing, so that even a very short song cannot end unnoticed.
    ASSERT_NE(BASSMOD_MusicSetSync(kSyncEnd, 0, song_end_relay, 0), 0u);
    ASSERT_TRUE(BASSMOD_MusicPlay());
    ASSERT_TRUE(process_events_until([this] { return calls > 0; }));
    EXPECT_TRUE(on_main_thread);
    EXPECT_EQ(BASSMOD_MusicIsActive(), 0u);
    EXPECT_EQ(calls, 1);
}

} // namespace
