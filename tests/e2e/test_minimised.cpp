// Minimised under a real window manager (openbox), the player plays on and
// moves to the next song at the end of one, while nothing on its window moves:
// its main thread hardly wakes. Shown again, the scroller moves again.
#include "desktop_helper.h"
#include "harness.h"
#include "tests/support/module_writer.h"
#include "x11_probe.h"

#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The test disk's main window, by the name it takes while a song plays.
std::optional<ShownWindow> main_window(const Disk& disk)
{
    for (const ShownWindow& w : shown_windows(disk.pid()))
        if (w.name.startsWith("Quiltmark Test Disk"))
            return w;
    return std::nullopt;
}

// Whether the scroller's pixels change within a few seconds.
bool scroller_moves(const QRect& scroller)
{
    const QImage first = grab_screen(scroller);
    return !first.isNull() && wait_until([&] { return grab_screen(scroller) != first; }, 5000);
}

// How often the player's main thread has gone to sleep and woken up so far.
long main_thread_wakeups(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/task/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    long total = 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
            total += line.mid(line.indexOf(':') + 1).trimmed().toLong();
    return total;
}

// The wake-ups of the main thread during two seconds.
long wakeups_in_two_seconds(qint64 pid)
{
    const long before = main_thread_wakeups(pid);
    QThread::msleep(2000);
    return main_thread_wakeups(pid) - before;
}

QString window_name_of(unsigned long id)
{
    return run_command("xdotool", {"getwindowname", QString::number(id)}).value_or("");
}

} // namespace

TEST(MinimisedPlayer, PlaysOnAndAdvancesWhileItsWindowRestsAndMovesAgainWhenShown)
{
    if (!x_available())
        GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
    if (QStandardPaths::findExecutable("openbox").isEmpty())
        GTEST_SKIP() << "needs openbox";
    const auto window_manager = DesktopHelper::openbox();
    ASSERT_TRUE(window_manager->ready()) << "openbox did not start: " << window_manager->output().toStdString();
    QTemporaryDir resources;
    write_test_resources(resources.filePath("res"), {});
    Disk disk(resources.filePath("res"));
    save_file((disk.files() + "/one.xm").toStdString(), write_xm(tone_module(40, 49, 120)));   // 4 s
    save_file((disk.files() + "/two.mod").toStdString(), write_mod(tone_module(64, 61, 120))); // 6.4 s
    disk.start();

    std::optional<ShownWindow> window;
    ASSERT_TRUE(wait_until([&] { return (window = main_window(disk)).has_value(); }, 30000))
        << disk.output().toStdString();
    ASSERT_TRUE(window->name.contains("Song 1")) << window->name.toStdString();
    // The test skin's scroller: 150 x 12 at 10,145 in the window.
    const QRect scroller(window->geometry.topLeft() + QPoint(10, 145), QSize(150, 12));
    ASSERT_TRUE(scroller_moves(scroller));
    const long shown = wakeups_in_two_seconds(disk.pid());

    const QString id = QString::number(window->id);
    ASSERT_TRUE(run_command("xdotool", {"windowminimize", "--sync", id}));
    ASSERT_TRUE(wait_until([&] { return window_iconic(window->id); }));
    // The first song ends while the window is minimised: the next one plays.
    EXPECT_TRUE(wait_until([&] { return window_name_of(window->id).contains("Song 2"); }, 15000))
        << window_name_of(window->id).toStdString();
    const long minimised = wakeups_in_two_seconds(disk.pid());
    EXPECT_TRUE(window_iconic(window->id));
    EXPECT_LT(minimised * 4, shown) << "minimised " << minimised << ", shown " << shown;
    EXPECT_GT(disk.frames_written(), std::size_t{44100 * 4}) << "the sound plays on";

    ASSERT_TRUE(run_command("xdotool", {"windowactivate", "--sync", id}));
    ASSERT_TRUE(wait_until([&] { return main_window(disk).has_value(); }));
    window = main_window(disk);
    const QRect shown_again(window->geometry.topLeft() + QPoint(10, 145), QSize(150, 12));
    EXPECT_TRUE(scroller_moves(shown_again));
    EXPECT_GT(wakeups_in_two_seconds(disk.pid()), minimised * 4);

    disk.terminate(SIGTERM);
    EXPECT_EQ(disk.wait_for_exit(), 128 + SIGTERM);
}
