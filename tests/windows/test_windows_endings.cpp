// How the Windows disk ends under Wine: closed by its quit button and the
// goodbye window it ends with status 0 and its resource folder gone from Wine's
// temporary folder; killed (the process with SIGKILL, or all of Wine with
// wineserver -k) it cannot clean up, and its next start sweeps the folder it left.
#include "tests/e2e/sound_probe.h"
#include "tests/e2e/wine_run.h"

#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace {

class WindowsEndings : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString missing = wine_missing(); !missing.isEmpty())
            GTEST_SKIP() << "needs the Windows disk under Wine: " << missing.toStdString();
        write_test_resources(resources_.filePath("res"), {});
        disk_ = make_windows_disk(resources_.filePath("res"));
        save_test_songs(*disk_);
    }
    void TearDown() override
    {
        if (disk_ && disk_->running()) {
            disk_->terminate(SIGKILL);
            disk_->wait_for_exit();
        }
    }

    bool main_window_up() const { return disk_->wait_for_window("Quiltmark Test Disk", 30000).has_value(); }

    QTemporaryDir resources_;
    std::unique_ptr<Disk> disk_;
};

} // namespace

TEST_F(WindowsEndings, ClosedItShowsTheGoodbyeWindowAndEndsWithItsFolderGone)
{
    disk_->start();
    ASSERT_TRUE(main_window_up()) << disk_->output().toStdString();
    ASSERT_EQ(disk_->resource_folders().size(), 1);
    const QString folder = disk_->temp_folder() + "/" + disk_->resource_folders().first();
    EXPECT_TRUE(QFileInfo(folder + "/mainskin.ini").isFile()) << "the archive is unpacked into it";
    EXPECT_TRUE(disk_->wait_for_frames(frames_in(0.5))) << "the first song plays";

    ASSERT_TRUE(close_test_disk(*disk_)) << "the goodbye window did not show";
    EXPECT_EQ(disk_->wait_for_exit(), 0) << disk_->output().toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(disk_->resource_folders().isEmpty()) << disk_->resource_folders().join(' ').toStdString();
}

TEST_F(WindowsEndings, KilledItLeavesItsFolderAndTheNextStartSweepsIt)
{
    const struct Kill {
        const char* how;
        std::function<void(Disk&)> kill;
    } kills[] = {
        {"the process killed (SIGKILL)", [](Disk& d) { d.terminate(SIGKILL); }},
        {"all of Wine ended (wineserver -k)",
            [](Disk&) {
                ASSERT_TRUE(kill_wine_server());
                ASSERT_TRUE(keep_wine_server());
            }},
    };
    for (const Kill& k : kills) {
        SCOPED_TRACE(k.how);
        disk_->start();
        ASSERT_TRUE(main_window_up()) << disk_->output().toStdString();
        ASSERT_EQ(disk_->resource_folders().size(), 1);
        const QString left = disk_->resource_folders().first();
        k.kill(*disk_);
        EXPECT_EQ(disk_->wait_for_exit(), -1) << "it was killed";
        ASSERT_FALSE(disk_->running()) << "it was killed";
        ASSERT_TRUE(QFileInfo(disk_->temp_folder() + "/" + left + "/mainskin.ini").isFile())
            << "a killed disk cannot clean up";

        // The next start, in the same temporary folder, removes it once it plays.
        disk_->start_in(disk_->temp_folder());
        ASSERT_TRUE(main_window_up()) << disk_->output().toStdString();
        EXPECT_TRUE(wait_until([&] { return !QFileInfo::exists(disk_->temp_folder() + "/" + left); }, 20000))
            << disk_->resource_folders().join(' ').toStdString();
        EXPECT_EQ(disk_->resource_folders().size(), 1) << "its own folder stays while it runs";
        ASSERT_TRUE(close_test_disk(*disk_));
        EXPECT_EQ(disk_->wait_for_exit(), 0);
        EXPECT_TRUE(disk_->resource_folders().isEmpty());
    }
}
