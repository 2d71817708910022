// A disk says nothing of its own accord: started from a terminal outside a
// desktop session (no XDG_RUNTIME_DIR, as root over ssh), played and ended, it
// prints no library's notes.
#include "harness.h"

#include <QThread>

#include <csignal>
#include <gtest/gtest.h>

namespace {

TEST(QuietOutput, ADiskStartedWithoutADesktopSessionPrintsNothing)
{
    if (!x_available())
        GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
    QTemporaryDir resources;
    const QString res = resources.filePath("res");
    write_test_resources(res, {});
    Disk disk(res);
    save_test_songs(disk);
    QProcessEnvironment without_session = QProcessEnvironment::systemEnvironment();
    without_session.remove("XDG_RUNTIME_DIR");
    // A real output rather than the tests' capture, whose driver announces itself.
    QProcessEnvironment sound;
    sound.insert("SDL_AUDIODRIVER", "dummy");
    disk.start(Disk::StartOptions{sound, {}, {}, without_session});
    ASSERT_TRUE(disk.wait_for_window("Quiltmark"));
    QThread::msleep(1000); // a second of playing, for anything said late
    disk.terminate(SIGTERM);
    disk.wait_for_exit();
    const QString said = disk.output();
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();
}

} // namespace
