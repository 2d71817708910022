// A player killed outright (SIGKILL) cannot clean up: its resource folder stays
// in the temporary folder until the next start removes it. That start leaves a
// running player's folder and a folder without the player's marker alone.
#include "harness.h"
#include "x11_probe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<Disk> test_disk(const QString& resources)
{
    auto disk = std::make_unique<Disk>(resources);
    save_test_songs(*disk);
    return disk;
}

// The disk's own main window is on the screen (xdotool's search by process and
// name would also take the other disk's window by its name).
bool main_window_up(const Disk& disk)
{
    return wait_until(
        [&] {
            for (const ShownWindow& w : shown_windows(disk.pid()))
                if (w.name.startsWith("Quiltmark Test Disk"))
                    return true;
            return false;
        },
        30000);
}

} // namespace

TEST(StaleResourceFolders, TheNextStartRemovesAKilledPlayersFolderAndNoOther)
{
    if (!x_available())
        GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
    QTemporaryDir resources;
    write_test_resources(resources.filePath("res"), {});
    const auto living = test_disk(resources.filePath("res"));
    const auto killed = test_disk(resources.filePath("res"));
    const QString temp = living->temp_folder();

    living->start();
    ASSERT_TRUE(main_window_up(*living)) << living->output().toStdString();
    const QStringList living_folder = living->resource_folders();
    ASSERT_EQ(living_folder.size(), 1);

    // Killed where it plays, it leaves its folder behind.
    killed->start_in(temp);
    ASSERT_TRUE(main_window_up(*killed)) << killed->output().toStdString();
    killed->terminate(SIGKILL);
    killed->wait_for_exit();
    QStringList left = living->resource_folders();
    left.removeAll(living_folder.first());
    ASSERT_EQ(left.size(), 1) << "the killed player's folder";
    const QString stale = left.first();
    ASSERT_TRUE(QFileInfo::exists(temp + "/" + stale + "/mainskin.ini"));

    // A folder of the same kind of name that no player marked.
    QDir(temp).mkpath("QTXDECOY");
    QFile decoy_file(temp + "/QTXDECOY/keep.txt");
    ASSERT_TRUE(decoy_file.open(QIODevice::WriteOnly));
    decoy_file.close();

    // The next start removes the killed player's folder only.
    killed->start_in(temp);
    ASSERT_TRUE(main_window_up(*killed)) << killed->output().toStdString();
    EXPECT_TRUE(wait_until([&] { return !QFileInfo::exists(temp + "/" + stale); }, 20000))
        << living->resource_folders().join(' ').toStdString();
    const QStringList now = living->resource_folders();
    EXPECT_TRUE(now.contains(living_folder.first())) << "the running player's folder stays";
    EXPECT_TRUE(QFileInfo::exists(temp + "/" + living_folder.first() + "/mainskin.ini"));
    EXPECT_TRUE(QFileInfo::exists(temp + "/QTXDECOY/keep.txt")) << "a folder without the marker stays";
    EXPECT_EQ(now.size(), 3) << now.join(' ').toStdString();

    // Both end with their clean-up: only the decoy is left.
    living->terminate(SIGTERM);
    killed->terminate(SIGTERM);
    EXPECT_EQ(living->wait_for_exit(), 128 + SIGTERM);
    EXPECT_EQ(killed->wait_for_exit(), 128 + SIGTERM);
    EXPECT_EQ(living->resource_folders(), QStringList{"QTXDECOY"});
}
