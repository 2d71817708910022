// Every way the player ends cleans up: the exit status each way gives, and no
// resource folder left behind. One table: a normal close, each start-up
// failure, the three signals, no display at all, the display connection lost under the running
// player, and an error shown from a handler after which the program goes on.
#include "harness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// An X server of the test's own, which it can end under the player.
class PrivateDisplay {
public:
    PrivateDisplay()
    {
        for (int n = 70; n < 100 && number_ < 0; ++n) {
            if (display_in_use(n))
                continue;
            server_.start(QStringLiteral("Xvfb"),
                {QStringLiteral(":%1").arg(n), "-screen", "0", "640x480x24", "-nolisten", "tcp"});
            if (!server_.waitForStarted(5000))
                return;
            const QString socket = socket_path(n);
            if (wait_until([&] { return QFileInfo::exists(socket) || server_.state() == QProcess::NotRunning; }, 10000)
                && server_.state() == QProcess::Running)
                number_ = n;
        }
    }
    ~PrivateDisplay() { end(SIGKILL); }

    // ":N", or empty when no server could be started.
    QString name() const { return number_ < 0 ? QString() : QStringLiteral(":%1").arg(number_); }
    void end(int sig)
    {
        if (server_.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(server_.processId()), sig);
            server_.waitForFinished(10000);
        }
        // A killed server leaves its lock and socket behind: remove them, or every
        // run would take one more display number for good.
        if (number_ >= 0 && server_.state() == QProcess::NotRunning) {
            QFile::remove(lock_path(number_));
            QFile::remove(socket_path(number_));
        }
    }

private:
    static QString lock_path(int n) { return QStringLiteral("/tmp/.X%1-lock").arg(n); }
    static QString socket_path(int n) { return QStringLiteral("/tmp/.X11-unix/X%1").arg(n); }

    // A display number is taken while its lock names a running process; a stale
    // lock the server replaces by itself.
    static bool display_in_use(int n)
    {
        QFile lock(lock_path(n));
        if (!lock.open(QIODevice::ReadOnly))
            return QFileInfo::exists(lock.fileName()); // unreadable: leave it alone
        const pid_t pid = static_cast<pid_t>(lock.readAll().trimmed().toLong());
        return pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH;
    }

    QProcess server_;
    int number_ = -1; // the display's number once its server runs
};

bool main_window_up(Disk& disk) { return disk.wait_for_window("Quiltmark Test Disk").has_value(); }

struct Ending {
    const char* what;
    std::function<void(const QString& resources)> change_resources;
    std::function<void(Disk&, Disk::StartOptions&)> prepare;
    // Brings the running player to its end; false when it did not behave on the way.
    std::function<bool(Disk&)> end;
    int status;
};

void PrintTo(const Ending& e, std::ostream* out) { *out << e.what; }

const auto kNoChange = [](const QString&) {};
const auto kNoPreparation = [](Disk&, Disk::StartOptions&) {};

std::function<bool(Disk&)> after_start_up(std::function<bool(Disk&)> ready, int sig)
{
    return [ready, sig](Disk& disk) {
        if (!ready(disk))
            return false;
        disk.terminate(sig);
        return true;
    };
}

std::function<bool(Disk&)> box_then(std::function<bool(Disk&)> then)
{
    return [then](Disk& disk) { return dismiss_message_box(disk) && then(disk); };
}

const auto kNothingMore = [](Disk&) { return true; };
const auto kWindowOrBoxUp = [](Disk& disk) { return disk.wait_for_window("Form1|Quiltmark", 10000).has_value(); };

// The player playing on a display of its own, which then ends with `sig`.
Ending display_lost(const char* what, int sig)
{
    // Made when the case runs (not when the table is), ended with it.
    auto display = std::make_shared<std::unique_ptr<PrivateDisplay>>();
    return Ending{what, kNoChange,
        [display](Disk&, Disk::StartOptions& options) {
            *display = std::make_unique<PrivateDisplay>();
            options.environment.insert("DISPLAY", (*display)->name());
            options.environment.remove("XAUTHORITY");
        },
        [display, sig](Disk& disk) {
            // The first song sounds: the start-up is over and the loop runs.
            const bool playing = !(*display)->name().isEmpty() && disk.wait_for_frames(44100, 20000);
            (*display)->end(playing ? sig : SIGKILL);
            display->reset();
            return playing;
        },
        1};
}

const Ending kEndings[] = {
    {"normal close", kNoChange, kNoPreparation, close_test_disk, 0},
    {"no archive: the skin error is shown, the program goes on", kNoChange,
        [](Disk& disk, Disk::StartOptions&) {
            QFile::remove(disk.folder() + "/quiltmark");
            QFile::copy(QStringLiteral(QUILTMARK_PLAYER), disk.folder() + "/quiltmark");
        },
        box_then(after_start_up(kWindowOrBoxUp, SIGTERM)), 128 + SIGTERM},
    {"unreadable executable", kNoChange,
        [](Disk& disk, Disk::StartOptions& options) {
            QFile(disk.folder() + "/quiltmark").setPermissions(QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
            // Root reads any file; without these capabilities it obeys the file's mode.
            if (::geteuid() == 0)
                options.wrapper = {"setpriv", "--bounding-set=-dac_override,-dac_read_search"};
        },
        box_then(kNothingMore), 1},
    {"unwritable temporary folder", kNoChange,
        [](Disk& disk, Disk::StartOptions& options) {
            const QString not_a_folder = disk.temp_folder() + "/file";
            write_text(not_a_folder, "x");
            options.environment.insert("TMPDIR", not_a_folder);
        },
        box_then(kNothingMore), 1},
    {"bad main skin: the error is shown, the program goes on",
        [](const QString& resources) { QFile::remove(resources + "/down.bmp"); }, kNoPreparation,
        box_then(after_start_up(kWindowOrBoxUp, SIGTERM)), 128 + SIGTERM},
    {"bad NFO skin: the error is shown, the program goes on and closes normally",
        [](const QString& resources) {
            write_text(resources + "/nfoskin.ini", "[BITMAPINFO]\r\nMouseUpBitmap=missing.bmp\r\n");
        },
        kNoPreparation, box_then(close_test_disk), 0},
    {"missing library", [](const QString& resources) { QFile::remove(resources + "/bassmod.dll"); }, kNoPreparation,
        box_then(kNothingMore), 1},
    {"broken library",
        [](const QString& resources) { write_text(resources + "/bassmod.dll", QByteArray(4096, '\x7f')); },
        kNoPreparation, box_then(kNothingMore), 1},
    {"SIGINT", kNoChange, kNoPreparation, after_start_up(main_window_up, SIGINT), 128 + SIGINT},
    {"SIGTERM", kNoChange, kNoPreparation, after_start_up(main_window_up, SIGTERM), 128 + SIGTERM},
    {"SIGHUP", kNoChange, kNoPreparation, after_start_up(main_window_up, SIGHUP), 128 + SIGHUP},
    // Qt says it cannot connect and aborts the process (no exit status), while
    // the archive may already be unpacking beside it.
    {"no display to connect to", kNoChange,
        [](Disk&, Disk::StartOptions& options) {
            options.environment.insert("DISPLAY", ":4711");
            options.environment.insert("QT_QPA_PLATFORM", "xcb");
        },
        kNothingMore, -1},
    display_lost("the X server ends", SIGTERM),
    display_lost("the X server crashes", SIGKILL),
};

class Endings : public ::testing::TestWithParam<Ending> {
protected:
    void SetUp() override
    {
        if (!x_available())
            GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
    }
};

TEST_P(Endings, GiveTheirStatusAndLeaveNoResourceFolder)
{
    const Ending& ending = GetParam();
    QTemporaryDir resources;
    const QString res = resources.filePath("res");
    write_test_resources(res, {});
    ending.change_resources(res);
    // Some rows pack a broken folder on purpose: the packer's check would refuse it.
    Disk disk(res, {"--no-check"});
    save_test_songs(disk);
    Disk::StartOptions options;
    ending.prepare(disk, options);
    disk.start(options);

    ASSERT_TRUE(ending.end(disk)) << disk.output().toStdString();
    EXPECT_EQ(disk.wait_for_exit(), ending.status) << disk.output().toStdString();
    // Nothing of the run is left in the temporary folder (nor beside the disk).
    EXPECT_TRUE(disk.resource_folders().isEmpty());
    EXPECT_TRUE(QDir(disk.folder()).entryList({"QTX*"}).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Player, Endings, ::testing::ValuesIn(kEndings));

} // namespace
