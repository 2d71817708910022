// One player per disk, on a listener's desktop (openbox): a second start of a disk
// that plays brings the first player's window up, un-minimised and on top, and
// ends without a trace of its own; another disk plays beside it.
#include "desktop_helper.h"
#include "harness.h"
#include "x11_probe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<Disk> tone_disk(const QString& resources)
{
    auto disk = std::make_unique<Disk>(resources);
    save_test_songs(*disk);
    return disk;
}

// The disk's main window, once it is on the screen.
std::optional<ShownWindow> disk_main_window(const Disk& disk)
{
    std::optional<ShownWindow> found;
    wait_until(
        [&] {
            for (const ShownWindow& w : shown_windows(disk.pid()))
                if (w.name.startsWith(QStringLiteral("Quiltmark Test Disk")))
                    found = w;
            return found.has_value();
        },
        30000);
    return found;
}

QString window_property(unsigned long window, const QString& name)
{
    return run_command("xprop", {"-id", QString::number(window), name}).value_or(QString());
}

// The top-level windows the window manager lists, bottom first.
QString client_stacking() { return run_command("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"}).value_or(QString()); }

// Whether `window` is the last (the top) of the window manager's stacking list.
bool on_top_of_stacking(unsigned long window)
{
    const QString list = client_stacking();
    return list.endsWith(QStringLiteral("0x%1").arg(window, 0, 16));
}

class OnePlayerPerDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!x_available())
            GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
        window_manager_ = DesktopHelper::openbox();
        ASSERT_TRUE(window_manager_->ready()) << window_manager_->output().toStdString();
        write_test_resources(resources_.filePath("res"), {});
    }

    void TearDown() override
    {
        for (Disk* disk : {first_.get(), other_.get()})
            if (disk && disk->running()) {
                disk->terminate(SIGTERM);
                disk->wait_for_exit(10000);
            }
        window_manager_.reset();
    }

    // Starts the disk again beside its running player, with a temporary folder
    // and a sound file of its own; returns once it has ended (its exit code, -1
    // when it did not end or crashed).
    int start_again(const Disk& disk, qint64& took_ms) const
    {
        QProcess again;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.insert("TMPDIR", second_temp_.path());
        env.insert("SDL_AUDIODRIVER", "disk");
        env.insert("SDL_DISKAUDIOFILE", second_sound());
        env.insert("QUILTMARK_NO_STATE", "1");
        again.setProcessEnvironment(env);
        again.setWorkingDirectory(disk.folder());
        again.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer timer;
        timer.start();
        again.start(disk.folder() + "/quiltmark", {});
        const bool ended = again.waitForFinished(20000);
        took_ms = timer.elapsed();
        second_output_ = QString::fromLocal8Bit(again.readAll());
        return ended && again.exitStatus() == QProcess::NormalExit ? again.exitCode() : -1;
    }
    QString second_sound() const { return second_temp_.filePath("sound.raw"); }

    QTemporaryDir resources_;
    QTemporaryDir second_temp_;
    mutable QString second_output_;
    std::unique_ptr<DesktopHelper> window_manager_;
    std::unique_ptr<Disk> first_;
    std::unique_ptr<Disk> other_;
};

} // namespace

TEST_F(OnePlayerPerDisk, ASecondStartBringsUpTheFirstPlayerAndLeavesNothing)
{
    first_ = tone_disk(resources_.filePath("res"));
    first_->start();
    const auto first_window = disk_main_window(*first_);
    ASSERT_TRUE(first_window) << first_->output().toStdString();
    ASSERT_TRUE(wait_for_fade_in(first_window->id));

    // Minimised, with another disk's player over its place: both play side by side.
    run_command("xdotool", {"windowminimize", QString::number(first_window->id)});
    ASSERT_TRUE(wait_until([&] { return window_iconic(first_window->id); }))
        << window_property(first_window->id, "WM_STATE").toStdString();
    other_ = tone_disk(resources_.filePath("res"));
    other_->start();
    const auto other_window = disk_main_window(*other_);
    ASSERT_TRUE(other_window) << other_->output().toStdString();
    ASSERT_TRUE(wait_for_fade_in(other_window->id));
    EXPECT_TRUE(first_->running());

    qint64 took_ms = 0;
    EXPECT_EQ(start_again(*first_, took_ms), 0) << second_output_.toStdString();
    RecordProperty("second_start_ms", static_cast<int>(took_ms));
    // Silent, and nothing of its own: no resource folder, no sound, no window.
    EXPECT_TRUE(second_output_.isEmpty()) << second_output_.toStdString();
    EXPECT_TRUE(QDir(second_temp_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    // The first player is back, on top and active; the other disk plays on.
    EXPECT_TRUE(wait_until([&] { return !window_iconic(first_window->id) && on_top_of_stacking(first_window->id); }))
        << window_property(first_window->id, "WM_STATE").toStdString() << client_stacking().toStdString();
    EXPECT_FALSE(window_property(first_window->id, "_NET_WM_STATE").contains("_NET_WM_STATE_HIDDEN"));
    EXPECT_TRUE(wait_until([&] {
        return run_command("xprop", {"-root", "_NET_ACTIVE_WINDOW"})
            .value_or(QString())
            .endsWith(QStringLiteral("0x%1").arg(first_window->id, 0, 16));
    }));
    EXPECT_TRUE(first_->running());
    EXPECT_TRUE(other_->running());
}

TEST_F(OnePlayerPerDisk, AfterTheFirstPlayerEndedOrWasKilledTheDiskStartsAgain)
{
    first_ = tone_disk(resources_.filePath("res"));
    for (const int ending : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(ending);
        first_->start();
        ASSERT_TRUE(disk_main_window(*first_)) << first_->output().toStdString();
        first_->terminate(ending);
        first_->wait_for_exit();
        first_->start();
        EXPECT_TRUE(disk_main_window(*first_)) << "a player that has ended keeps the disk from starting";
        first_->terminate(SIGTERM);
        EXPECT_EQ(first_->wait_for_exit(), 128 + SIGTERM) << first_->output().toStdString();
    }
}
