// A disk with a very long song list starts as a short one does, its list scrolls
// with the wheel and the arrow strip, and its songs play, the last one too.
#include "harness.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>

namespace {

constexpr int kSongs = 10000;

// The song list of the test disk with this many songs: placed at (10, 40), 150
// wide, shrunk to two rows of 19 px under the top arrow strip (12 px).
constexpr int kListLeft = 10;
constexpr int kListTop = 40;
constexpr int kFirstRowMiddle = kListTop + 12 + 9;

QString playing(int song) { return QStringLiteral("Quiltmark Test Disk - \"Song %1\" by Tester").arg(song); }

} // namespace

TEST(LongSongList, TenThousandSongsStartScrollAndPlay)
{
    if (!x_available())
        GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
    QTemporaryDir resources;
    TestDiskSpec songs;
    songs.song_files.clear();
    for (int n = 0; n < kSongs; ++n)
        songs.song_files << (n % 2 == 0 ? QStringLiteral("one.xm") : QStringLiteral("two.mod"));
    write_test_resources(resources.filePath("res"), songs);
    // The packer's check would try each of the songs in the music library.
    Disk disk(resources.filePath("res"), {"--no-check"});
    save_test_songs(disk);

    QElapsedTimer clock;
    clock.start();
    disk.start();
    const auto window = disk.wait_for_window(QRegularExpression::escape(playing(1)), 30000);
    ASSERT_TRUE(window) << disk.output().toStdString();
    ASSERT_TRUE(disk.wait_for_frames(4410, 30000)) << "no sound";
    RecordProperty("seconds_to_window_and_sound", QString::number(clock.elapsed() / 1000.0).toStdString());
    const QRect main = disk.geometry(*window);
    const auto title = [&] { return run_command("xdotool", {"getwindowname", *window}).value_or(QString()); };
    const auto title_becomes = [&](const QString& expected) { return wait_until([&] { return title() == expected; }); };

    // Previous from the first song wraps to the last: the list scrolls to its end.
    click_at(main.x() + 10 + 15, main.y() + 120 + 10);
    EXPECT_TRUE(title_becomes(playing(kSongs))) << title().toStdString();
    // The first of the two rows shown now is the song before the last.
    click_at(main.x() + kListLeft + 40, main.y() + kFirstRowMiddle);
    EXPECT_TRUE(title_becomes(playing(kSongs - 1))) << title().toStdString();

    // Three notches of the wheel up and a press on the top arrow strip: four rows up.
    for (int i = 0; i < 3; ++i)
        click_at(main.x() + kListLeft + 40, main.y() + kFirstRowMiddle, 4);
    click_at(main.x() + kListLeft + 75, main.y() + kListTop + 5);
    click_at(main.x() + kListLeft + 40, main.y() + kFirstRowMiddle);
    EXPECT_TRUE(title_becomes(playing(kSongs - 5))) << title().toStdString();

    // The second row, the song after it.
    click_at(main.x() + kListLeft + 40, main.y() + kFirstRowMiddle + 19);
    EXPECT_TRUE(title_becomes(playing(kSongs - 4))) << title().toStdString();
    const std::size_t frames = disk.frames_written();
    EXPECT_TRUE(disk.wait_for_frames(frames + 4410)) << "the chosen song is silent";
    disk.terminate(SIGTERM);
    EXPECT_EQ(disk.wait_for_exit(), 128 + SIGTERM);
}
