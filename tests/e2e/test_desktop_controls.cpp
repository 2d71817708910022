// The desktop's media controls on a real session bus of the test's own
// (dbus-run-session), with playerctl as the real client: what it shows of the
// playing song, and that its commands act as the skin's buttons do, judged from
// the window's title and the sound captured through SDL's disk driver.
#include "demo_fixture.h" // describe_windows
#include "harness.h"
#include "sound_probe.h"
#include "tests/support/module_writer.h"
#include "tests/support/session_bus.h"
#include "x11_probe.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>
#include <csignal>
#include <gtest/gtest.h>

namespace {

QString title_of(int song) { return QStringLiteral("Quiltmark Test Disk - \"Song %1\" by Tester").arg(song); }

class DesktopControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!x_available())
            GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
        if (!run_command("playerctl", {"--version"}))
            GTEST_SKIP() << "needs playerctl";
        if (bus_.address().isEmpty())
            GTEST_SKIP() << "needs dbus-run-session";
    }

    // Three songs of steady tones (the first lasting `first_song_rows` / 10 seconds,
    // the others 19.2 s), started on the test's bus. Returns once the player is on
    // the bus and its window shows.
    // `library`: the music library packed (empty: the one of this build);
    // `icon`: a picture the disk carries as its icon.png (none when null).
    void start_disk(int first_song_rows = 192, const QString& library = {}, const QImage& icon = {})
    {
        const QString res = resources_.filePath("res");
        TestDiskSpec spec;
        spec.song_files = {"one.xm", "two.xm", "three.mod"};
        spec.library = library;
        write_test_resources(res, spec);
        if (!icon.isNull()) {
            ASSERT_TRUE(icon.save(res + "/icon.png", "PNG"));
        }
        disk_ = std::make_unique<Disk>(res);
        TestModule first = tone_module(std::min(first_song_rows, 64), 49, 100);
        first.orders.assign(static_cast<std::size_t>((first_song_rows + 63) / 64), 0);
        save_file((disk_->files() + "/one.xm").toStdString(), write_xm(first));
        TestModule others = tone_module(64, 61, 100);
        others.orders = {0, 0, 0};
        save_file((disk_->files() + "/two.xm").toStdString(), write_xm(others));
        save_file((disk_->files() + "/three.mod").toStdString(), write_mod(others));
        // The pointer rests outside the window: a hint would be a window of its own.
        move_pointer(2, 2);
        disk_->start(bus_.environment());
        const auto window = disk_->wait_for_window("Quiltmark Test Disk");
        ASSERT_TRUE(window) << disk_->output().toStdString();
        window_ = *window;
        ASSERT_TRUE(wait_until([&] { return playerctl({"status"}) == "Playing"; }, 10000))
            << "playerctl does not see the player: " << playerctl({"-l"}).value_or("(failed)").toStdString();
    }

    // playerctl on the test's bus, aimed at the player; its output, trimmed.
    std::optional<QString> playerctl(const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(bus_.environment());
        p.start("playerctl", QStringList{"-p", "quiltmark"} + args);
        if (!p.waitForFinished(10000) || p.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    QString title() const { return run_command("xdotool", {"getwindowname", window_}).value_or(QString()); }
    bool wait_for_title(const QString& expected) const
    {
        return wait_until([&] { return title() == expected; }, 5000);
    }

    // Calls a method of the player's root interface ("Raise"), or of its Player
    // interface ("Player.Seek"), with dbus-send (Debian package dbus-bin, which
    // dbus brings) and dbus-send's typed arguments; true when the player answered.
    bool call_root(const QString& method, const QStringList& args = {}) const
    {
        QProcess p;
        p.setProcessEnvironment(bus_.environment());
        p.start("dbus-send",
            QStringList{"--session", "--print-reply",
                QStringLiteral("--dest=org.mpris.MediaPlayer2.quiltmark.instance%1").arg(disk_->pid()),
                "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2." + method}
                + args);
        return p.waitForFinished(10000) && p.exitCode() == 0;
    }

    // A property of the player's Player interface as dbus-send prints its value
    // ("true", "false", a number); empty when the player did not answer.
    QString player_property(const QString& property) const
    {
        QProcess p;
        p.setProcessEnvironment(bus_.environment());
        p.start("dbus-send",
            {"--session", "--print-reply",
                QStringLiteral("--dest=org.mpris.MediaPlayer2.quiltmark.instance%1").arg(disk_->pid()),
                "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties.Get",
                "string:org.mpris.MediaPlayer2.Player", "string:" + property});
        if (!p.waitForFinished(10000) || p.exitCode() != 0)
            return {};
        return QString::fromUtf8(p.readAllStandardOutput()).simplified().split(' ').last();
    }

    // Where the player is, in seconds, as playerctl reads it; -1 when it cannot.
    double position() const
    {
        bool ok = false;
        const double seconds = playerctl({"position"}).value_or("").toDouble(&ok);
        return ok ? seconds : -1;
    }

    // Runs a playerctl command and returns how many frames were written before it.
    std::size_t command_at_mark(const QStringList& args) const
    {
        const std::size_t mark = disk_->frames_written();
        EXPECT_TRUE(playerctl(args)) << args.join(' ').toStdString();
        return mark;
    }

    // RMS of the 0.5 s of sound that follows a mark by kSettled.
    double level_after(std::size_t mark) const
    {
        EXPECT_TRUE(disk_->wait_for_frames(mark + frames_in(kSettled + 0.5)));
        return rms_frames(disk_->samples(), mark + frames_in(kSettled), frames_in(0.5));
    }

    PrivateSessionBus bus_;
    QTemporaryDir resources_;
    std::unique_ptr<Disk> disk_;
    QString window_;
};

// playerctl metadata: "<player> <key> <value>" per line; the value of `key`.
QString metadata_value(const QString& listing, const QString& key)
{
    for (const QString& line : listing.split('\n')) {
        const QStringList parts = line.simplified().split(' ');
        if (parts.size() >= 3 && parts.at(1) == key)
            return parts.mid(2).join(' ');
    }
    return {};
}

// Lines printed by a running `playerctl --follow`.
class Follower {
public:
    Follower(const QProcessEnvironment& environment, const QStringList& args)
    {
        process_.setProcessEnvironment(environment);
        process_.start("playerctl", QStringList{"-p", "quiltmark", "--follow"} + args);
        process_.waitForStarted(5000);
    }
    ~Follower()
    {
        process_.kill();
        process_.waitForFinished(2000);
    }
    bool wait_for_line(const QString& expected, int timeout_ms = 10000)
    {
        return wait_until(
            [&] {
                process_.waitForReadyRead(20);
                lines_ += QString::fromUtf8(process_.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
                return lines_.contains(expected);
            },
            timeout_ms);
    }
    QStringList lines() const { return lines_; }

private:
    QProcess process_;
    QStringList lines_;
};

} // namespace

TEST_F(DesktopControls, MetadataNamesThePlayingSongWithItsLength)
{
    start_disk();
    const auto listing = playerctl({"metadata"});
    ASSERT_TRUE(listing);
    EXPECT_EQ(metadata_value(*listing, "xesam:title"), "Song 1") << listing->toStdString();
    EXPECT_EQ(metadata_value(*listing, "xesam:artist"), "Tester") << listing->toStdString();
    // Three orders of 64 rows at 10 rows a second.
    EXPECT_NEAR(metadata_value(*listing, "mpris:length").toDouble(), 19.2e6, 0.1e6) << listing->toStdString();
    EXPECT_EQ(playerctl({"metadata", "--format", "{{playerName}}"}), "quiltmark");
    // The disk is the album; without an icon of its own it shows no picture.
    EXPECT_EQ(metadata_value(*listing, "xesam:album"), "Quiltmark Test Disk") << listing->toStdString();
    EXPECT_EQ(metadata_value(*listing, "mpris:artUrl"), "") << listing->toStdString();
}

TEST_F(DesktopControls, TheDisksIconIsTheAlbumsPictureWhileThePlayerRuns)
{
    QImage icon(48, 48, QImage::Format_ARGB32);
    icon.fill(QColor(200, 40, 90));
    start_disk(192, {}, icon);
    const auto art = playerctl({"metadata", "mpris:artUrl"});
    ASSERT_TRUE(art && art->startsWith("file:///")) << art.value_or("(failed)").toStdString();
    // A file of the player's resource folder, the disk's own picture.
    const QString file = QUrl(*art).toLocalFile();
    const QStringList folders = disk_->resource_folders();
    ASSERT_EQ(folders.size(), 1);
    EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(disk_->temp_folder()).filePath(folders.first()));
    EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_ARGB32), icon);
    // It stays as the songs change, and goes with the player.
    playerctl({"next"});
    EXPECT_TRUE(wait_for_title(title_of(2)));
    EXPECT_EQ(playerctl({"metadata", "mpris:artUrl"}), *art);
    disk_->terminate(SIGTERM);
    disk_->wait_for_exit();
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(DesktopControls, NextPreviousAndPlayPauseActAsTheButtons)
{
    start_disk();
    std::size_t mark = command_at_mark({"next"});
    EXPECT_TRUE(wait_for_title(title_of(2))) << title().toStdString();
    EXPECT_GT(level_after(mark), kAudible) << "no sound after next";
    EXPECT_EQ(playerctl({"metadata", "xesam:title"}), "Song 2");

    command_at_mark({"previous"});
    EXPECT_TRUE(wait_for_title(title_of(1))) << title().toStdString();
    // From the first song, previous wraps to the last.
    mark = command_at_mark({"previous"});
    EXPECT_TRUE(wait_for_title(title_of(3))) << title().toStdString();
    EXPECT_GT(level_after(mark), kAudible) << "no sound after previous";

    mark = command_at_mark({"play-pause"});
    EXPECT_EQ(playerctl({"status"}), "Paused");
    ASSERT_TRUE(disk_->wait_for_frames(mark + frames_in(kSettled + 0.5)));
    EXPECT_EQ(peak_frames(disk_->samples(), mark + frames_in(kSettled), frames_in(0.5)), 0) << "sound while paused";
    EXPECT_EQ(title(), title_of(3) + " (paused)");

    mark = command_at_mark({"play-pause"});
    EXPECT_EQ(playerctl({"status"}), "Playing");
    EXPECT_GT(level_after(mark), kAudible) << "no sound after resuming";

    // Stop pauses; play resumes.
    command_at_mark({"stop"});
    EXPECT_EQ(playerctl({"status"}), "Paused");
    command_at_mark({"play"});
    EXPECT_EQ(playerctl({"status"}), "Playing");
}

TEST_F(DesktopControls, VolumeHalfHalvesTheLevel)
{
    start_disk();
    // The start-up ramp ends at full volume.
    ASSERT_TRUE(wait_until([&] { return playerctl({"volume"}).value_or("").toDouble() == 1.0; }, 5000))
        << playerctl({"volume"}).value_or("(failed)").toStdString();
    const double full = level_after(disk_->frames_written());
    ASSERT_GT(full, kAudible);

    const double half = level_after(command_at_mark({"volume", "0.5"}));
    EXPECT_NEAR(half / full, 0.5, 0.03);
    EXPECT_EQ(playerctl({"volume"}).value_or("").toDouble(), 0.5);
}

TEST_F(DesktopControls, SongEndAndListClickArePrintedByAFollower)
{
    start_disk(30); // the first song ends by itself after 3 s
    Follower follower(bus_.environment(), {"metadata", "--format", "{{xesam:title}}"});
    EXPECT_TRUE(follower.wait_for_line("Song 1")) << follower.lines().join('|').toStdString();
    EXPECT_TRUE(follower.wait_for_line("Song 2"))
        << "no change at the song's end: " << follower.lines().join('|').toStdString();
    ASSERT_TRUE(wait_for_title(title_of(2)));

    // A click on the third entry of the song list. The list (10,40, 70 high) moves
    // down by half of what three rows of 17 leave unused; rows are 19 px apart.
    const QRect g = disk_->geometry(window_);
    const int list_top = 40 + (70 - 3 * 17) / 2;
    click_at(g.x() + 60, g.y() + list_top + 2 * 19 + 9);
    EXPECT_TRUE(wait_for_title(title_of(3))) << title().toStdString();
    EXPECT_TRUE(follower.wait_for_line("Song 3")) << follower.lines().join('|').toStdString();
    if (HasFailure())
        grab_screen(g).save("/tmp/e2e-song-list.png");
}

TEST_F(DesktopControls, RaiseKeepsThePlayerAndQuitGoesThroughTheGoodbyeWindow)
{
    start_disk();
    EXPECT_TRUE(call_root("Raise"));
    EXPECT_EQ(shown_windows(disk_->pid()).size(), 1u) << describe_windows(disk_->pid());
    EXPECT_EQ(title(), title_of(1));

    // Quit closes the main window as the quit button does: the goodbye window
    // (the test disk's exit skin, 120 x 80) shows, and a click on it ends the program.
    ASSERT_TRUE(call_root("Quit"));
    std::optional<ShownWindow> goodbye;
    ASSERT_TRUE(wait_until(
        [&] {
            const std::vector<ShownWindow> shown = shown_windows(disk_->pid());
            goodbye.reset();
            if (shown.size() == 1 && shown.front().geometry.size() == QSize(120, 80))
                goodbye = shown.front();
            return goodbye.has_value();
        },
        10000))
        << describe_windows(disk_->pid());
    click_at(goodbye->geometry.center().x(), goodbye->geometry.center().y());
    EXPECT_EQ(disk_->wait_for_exit(10000), 0);
    EXPECT_TRUE(disk_->resource_folders().isEmpty());
}

TEST_F(DesktopControls, WithoutAReachableBusThePlayerRunsAsBeforeAndSaysNothing)
{
    const QString res = resources_.filePath("res");
    write_test_resources(res, TestDiskSpec{});
    Disk disk(res);
    save_file((disk.files() + "/one.xm").toStdString(), write_xm(tone_module(64, 49, 100)));
    save_file((disk.files() + "/two.mod").toStdString(), write_mod(tone_module(64, 61, 100)));
    QTemporaryDir runtime;
    for (const bool with_address : {false, true}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        if (with_address)
            env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtime.filePath("no-bus"));
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        move_pointer(2, 2);
        disk.start(env);
        const auto window = disk.wait_for_window("Quiltmark Test Disk");
        ASSERT_TRUE(window) << disk.output().toStdString();
        EXPECT_TRUE(wait_until([&] { return run_command("xdotool", {"getwindowname", *window}) == title_of(1); }));
        ASSERT_TRUE(wait_until([&] { return first_sound(disk.samples()).has_value(); }, 5000));
        const std::size_t start = *first_sound(disk.samples());
        ASSERT_TRUE(disk.wait_for_frames(start + frames_in(1.5)));
        EXPECT_GT(rms_frames(disk.samples(), start + frames_in(1.0), frames_in(0.5)), kAudible);
        EXPECT_EQ(shown_windows(disk.pid()).size(), 1u) << describe_windows(disk.pid());
        disk.terminate(SIGTERM);
        EXPECT_EQ(disk.wait_for_exit(), 128 + SIGTERM);
        // Nothing said about the bus (SDL's disk driver tells of itself), and no
        // window beside the main window.
        const QString said = disk.output();
        EXPECT_FALSE(
            said.contains(QRegularExpression("d-?bus|mpris|session", QRegularExpression::CaseInsensitiveOption)))
            << "with address " << with_address << ": " << said.toStdString();
    }
}

TEST_F(DesktopControls, PositionMovesWithinAnOrderAndSeekingMovesPlayback)
{
    start_disk(); // the first song: 3 orders of 6.4 s
    EXPECT_EQ(player_property("CanSeek"), "true");
    // Well inside the first order the position has moved on from its start.
    ASSERT_TRUE(wait_until([&] { return position() >= 1.0; }, 8000)) << position();
    EXPECT_LT(position(), 6.4);

    // To a time: the row there (10 rows a second), and on from it.
    ASSERT_TRUE(playerctl({"position", "12.3"}));
    double now = position();
    EXPECT_GE(now, 12.3);
    EXPECT_LT(now, 13.5);
    EXPECT_EQ(title(), title_of(1));

    // Back by 5 s from where it is.
    now = position();
    ASSERT_TRUE(playerctl({"position", "5-"}));
    const double back = position();
    EXPECT_GE(back, now - 5.1);
    EXPECT_LT(back, now - 3.5);

    // Back past the start: the start.
    ASSERT_TRUE(playerctl({"position", "100-"}));
    EXPECT_LT(position(), 1.0);

    // Past the end: the next song, as MPRIS has it.
    ASSERT_TRUE(playerctl({"position", "30+"}));
    EXPECT_TRUE(wait_for_title(title_of(2))) << title().toStdString();
    EXPECT_LT(position(), 3.0);
    // A position for a song that no longer plays, or past the end, is ignored.
    ASSERT_TRUE(call_root("Player.SetPosition", {"objpath:/org/quiltmark/song/1", "int64:10000000"}));
    ASSERT_TRUE(call_root("Player.SetPosition", {"objpath:/org/quiltmark/song/2", "int64:99000000"}));
    EXPECT_LT(position(), 3.0);
    ASSERT_TRUE(call_root("Player.SetPosition", {"objpath:/org/quiltmark/song/2", "int64:10000000"}));
    EXPECT_GE(position(), 10.0);
}

TEST_F(DesktopControls, WithALibraryOfTheTwentyThreeCallsTheresNoSeekingAndThePositionStepsByOrders)
{
    start_disk(192, QStringLiteral(QUILTMARK_MUSICLIB_CLASSIC));
    EXPECT_EQ(player_property("CanSeek"), "false");
    ASSERT_TRUE(wait_until([&] { return first_sound(disk_->samples()).has_value(); }, 5000));
    ASSERT_TRUE(disk_->wait_for_frames(*first_sound(disk_->samples()) + frames_in(2.0)));
    // 2 s in, still at the first order's start (playerctl adds the microseconds
    // between reading the position and printing it).
    EXPECT_LT(position(), 0.1);

    playerctl({"position", "12.3"}); // refused or ignored: either way nothing moves
    EXPECT_LT(position(), 0.1);
    EXPECT_EQ(title(), title_of(1));
}
