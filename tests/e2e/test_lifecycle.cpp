// The life of a disk: it unpacks into a fresh private folder, plays, and leaves
// nothing behind however it ends.
#include "harness.h"
#include "tests/support/module_writer.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class DiskLife : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!x_available())
            GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
    }

    std::unique_ptr<Disk> make_disk(const TestDiskSpec& spec = {})
    {
        const QString res = resources_.filePath("res");
        write_test_resources(res, spec);
        auto disk = std::make_unique<Disk>(res);
        save_file((disk->files() + "/one.xm").toStdString(), write_xm(tone_module(64, 49, 120)));
        save_file((disk->files() + "/two.mod").toStdString(), write_mod(tone_module(64, 61, 120)));
        return disk;
    }

    QTemporaryDir resources_;
};

// Closes a message box of the player by focusing it and pressing Return.
bool dismiss_message_box(Disk& disk)
{
    const auto box = disk.wait_for_window("^Quiltmark$", 15000);
    if (!box)
        return false;
    run_command("xdotool", {"windowfocus", "--sync", *box});
    QThread::msleep(200);
    run_command("xdotool", {"key", "Return"});
    return true;
}

} // namespace

TEST_F(DiskLife, UnpacksIntoAFreshPrivateFolderAndCleansUpAfterClose)
{
    auto disk = make_disk();
    disk->start();
    const auto window = disk->wait_for_window("Quiltmark Test Disk");
    ASSERT_TRUE(window) << disk->output().toStdString();

    const QStringList folders = disk->resource_folders();
    ASSERT_EQ(folders.size(), 1);
    EXPECT_TRUE(QRegularExpression("^QTX[0-9A-F]{3,6}$").match(folders.first()).hasMatch()) << folders.first().toStdString();
    const QString folder = disk->temp_folder() + "/" + folders.first();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(QFileInfo::exists(folder + "/mainskin.ini"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/bassmod.dll"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/Quiltmark.zip"));

    // The quit button, then a press on the goodbye window.
    const QRect main = disk->geometry(*window);
    click_at(main.x() + 215, main.y() + 20);
    const auto bye = disk->wait_for_window_sized(QSize(120, 80), 10000);
    ASSERT_TRUE(bye);
    const QRect exit_rect = disk->geometry(*bye);
    click_at(exit_rect.center().x(), exit_rect.center().y());
    EXPECT_EQ(disk->wait_for_exit(), 0) << disk->output().toStdString();
    EXPECT_TRUE(disk->resource_folders().isEmpty());
}

TEST_F(DiskLife, EverySignalThatEndsItCleansUp)
{
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        auto disk = make_disk();
        disk->start();
        ASSERT_TRUE(disk->wait_for_window("Quiltmark Test Disk")) << disk->output().toStdString();
        ASSERT_EQ(disk->resource_folders().size(), 1);
        disk->terminate(sig);
        EXPECT_EQ(disk->wait_for_exit(), 128 + sig) << "signal " << sig;
        EXPECT_TRUE(disk->resource_folders().isEmpty()) << "signal " << sig;
    }
}

TEST_F(DiskLife, MissingLibraryEndsWithTheMessageAndNoFolder)
{
    TestDiskSpec spec;
    spec.with_library = false;
    auto disk = make_disk(spec);
    disk->start();
    ASSERT_TRUE(dismiss_message_box(*disk)) << disk->output().toStdString();
    EXPECT_EQ(disk->wait_for_exit(), 1);
    EXPECT_TRUE(disk->resource_folders().isEmpty());
}

TEST_F(DiskLife, PlayerWithoutArchiveShowsTheSkinErrorAndGoesOn)
{
    // The bare player: its last 8 bytes are no trailer, so nothing unpacks and the
    // main skin cannot be opened; the window still comes up, as far as it was set up.
    auto disk = make_disk();
    QFile::remove(disk->folder() + "/quiltmark");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILTMARK_PLAYER), disk->folder() + "/quiltmark"));
    disk->start();
    ASSERT_TRUE(dismiss_message_box(*disk)) << disk->output().toStdString();
    ASSERT_TRUE(disk->wait_for_window("Form1|Quiltmark", 10000));
    disk->terminate(SIGTERM);
    EXPECT_EQ(disk->wait_for_exit(), 128 + SIGTERM);
    EXPECT_TRUE(disk->resource_folders().isEmpty());
}
