// Portable disks on a desktop without our libraries: Qt, libopenmpt, SDL2, libzip
// and libjpeg are hidden from the loader (in a private mount namespace, their
// files covered by an empty one, Qt's plugin folder by an empty folder). The
// ordinary demo disk cannot start there; the portable one plays, and leaves
// nothing behind however it ends.
#include "demo_fixture.h"
#include "sound_probe.h"

#include <QDir>
#include <QRegularExpression>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Covers the libraries, then runs the rest of its arguments.
const char* const kHideLibraries = R"(set -e
empty=$1; empty_folder=$2; shift 2
for f in /usr/lib/x86_64-linux-gnu/libQt6* /usr/lib/x86_64-linux-gnu/libopenmpt* \
         /usr/lib/x86_64-linux-gnu/libSDL2* /usr/lib/x86_64-linux-gnu/libzip* \
         /usr/lib/x86_64-linux-gnu/libjpeg*; do
  if [ -f "$f" ] && [ ! -L "$f" ]; then mount --bind "$empty" "$f"; fi
done
if [ -d /usr/lib/x86_64-linux-gnu/qt6 ]; then mount --bind "$empty_folder" /usr/lib/x86_64-linux-gnu/qt6; fi
exec "$@"
)";

// Hiding needs root (mount namespaces, bind mounts) and unshare.
bool can_hide_libraries() { return ::geteuid() == 0 && run_command("unshare", {"--mount", "true"}).has_value(); }

// The wrapper that starts a disk with the libraries hidden.
QStringList hiding_wrapper()
{
    static QTemporaryDir place;
    const QString empty = place.filePath("empty");
    const QString empty_folder = place.filePath("empty-folder");
    QDir().mkpath(empty_folder);
    QFile f(empty);
    f.open(QIODevice::WriteOnly);
    return {"unshare", "--mount", "--propagation", "private", "sh", "-c", kHideLibraries, "sh", empty, empty_folder};
}

// Everything in the disk's temporary folder.
QStringList left_in(const Disk& disk)
{
    return QDir(disk.temp_folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

class PortableDemoDisk : public DemoDiskTest {
protected:
    void SetUp() override
    {
        if (x_available() && !can_hide_libraries())
            GTEST_SKIP() << "needs root and unshare to hide the libraries";
        DemoDiskTest::SetUp();
    }
    bool portable() const override { return true; }
    QStringList wrapper() const override { return hiding_wrapper(); }
};

} // namespace

TEST(DiskWithoutLibraries, OrdinaryDemoDiskCannotStart)
{
    if (!x_available() || !can_hide_libraries())
        GTEST_SKIP() << "needs an X server, root and unshare";
    auto disk = make_demo_disk();
    disk->set_wrapper(hiding_wrapper());
    disk->start();
    EXPECT_EQ(disk->wait_for_exit(), 127);
    EXPECT_TRUE(disk->output().contains("error while loading shared libraries"));
    EXPECT_TRUE(left_in(*disk).isEmpty());
}

TEST_F(PortableDemoDisk, PlaysInAPrivateFolderAndQuitsLeavingNothing)
{
    // The starter's folder, private, with the player's resource folder inside.
    const QStringList folders = left_in(disk());
    ASSERT_EQ(folders.size(), 1) << folders.join(' ').toStdString();
    EXPECT_TRUE(QRegularExpression("^quiltmark-.{6}$").match(folders.first()).hasMatch());
    const QString folder = disk().temp_folder() + "/" + folders.first();
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(QDir(folder + "/tmp").entryList({"QTX*"}, QDir::Dirs).size(), 1);
    EXPECT_NE(disk().pid(), disk().started_pid()) << "the player runs as the starter's child";

    // The first song is heard.
    ASSERT_TRUE(wait_until([&] { return first_sound(disk().samples()).has_value(); }, 10000)) << "no sound";
    const std::size_t from = first_sound(disk().samples()).value_or(0) + frames_in(0.5);
    ASSERT_TRUE(disk().wait_for_frames(from + frames_in(1.0)));
    EXPECT_GT(rms_frames(disk().samples(), from, frames_in(1.0)), 300);

    const auto goodbye = quit_to_goodbye_window();
    ASSERT_TRUE(goodbye) << describe_windows(disk().pid());
    press_key("space");
    EXPECT_EQ(disk().wait_for_exit(20000), 0) << disk().output().toStdString();
    EXPECT_TRUE(left_in(disk()).isEmpty()) << left_in(disk()).join(' ').toStdString();
}

TEST_F(PortableDemoDisk, SignalsAndACrashingPlayerLeaveNothing)
{
    // The starter passes the three signals on; a crash of the player ends it too.
    const int endings[] = {SIGTERM, SIGINT, SIGHUP, SIGSEGV};
    // The crash is made on purpose: a sanitizer build's player is to crash like
    // any other, not report it (nothing changes without a sanitizer).
    qputenv("ASAN_OPTIONS", qgetenv("ASAN_OPTIONS") + ":handle_segv=0");
    bool first = true;
    for (const int sig : endings) {
        if (!first) {
            disk().start();
            ASSERT_TRUE(disk().wait_for_window_sized(up_picture().size(), 60000)) << "signal " << sig;
        }
        first = false;
        if (sig == SIGSEGV)
            ::kill(static_cast<pid_t>(disk().pid()), SIGSEGV);
        else
            disk().terminate(sig);
        EXPECT_EQ(disk().wait_for_exit(20000), 128 + sig) << "signal " << sig << disk().output().toStdString();
        EXPECT_TRUE(left_in(disk()).isEmpty()) << "signal " << sig << ": " << left_in(disk()).join(' ').toStdString();
    }
}

TEST_F(PortableDemoDisk, TwoAtOnceUseTheirOwnFolders)
{
    auto second = std::make_unique<Disk>(Disk::Made{QStringLiteral(QUILTMARK_PORTABLE_DEMO)});
    second->set_wrapper(hiding_wrapper());
    // Both in one temporary folder: point the second at the first's.
    second->start_in(disk().temp_folder());
    // Its own folder beside the first one's, then its window.
    EXPECT_TRUE(wait_until([&] { return left_in(disk()).size() == 2; }, 60000))
        << left_in(disk()).join(' ').toStdString() << second->output().toStdString();
    ASSERT_TRUE(second->wait_for_window_sized(up_picture().size(), 60000)) << second->output().toStdString();
    second->terminate(SIGTERM);
    EXPECT_EQ(second->wait_for_exit(20000), 128 + SIGTERM);
    EXPECT_EQ(left_in(disk()).size(), 1) << "the first disk's folder stays while it runs";
}
