// The icon the window system shows for a disk: the resource folder's icon.png
// when it has one, else Quiltmark's own; a broken icon.png never stops the disk.
#include "app/window_icon.h"
#include "harness.h"
#include "sound_probe.h"
#include "x11_probe.h"

#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

class WindowIcon : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!x_available())
            GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
    }

    // Starts a test disk whose resource folder gets what `add_icon` puts there,
    // and returns the main window's icon once the window shows one.
    QImage icon_of_disk(const std::function<void(const QString& resources)>& add_icon)
    {
        const QString res = resources_.filePath("res");
        write_test_resources(res, {});
        add_icon(res);
        disk_ = std::make_unique<Disk>(res);
        save_test_songs(*disk_);
        disk_->start();
        QImage icon;
        wait_until(
            [&] {
                for (const ShownWindow& w : shown_windows(disk_->pid()))
                    if (w.geometry.size() == kTestMainSize)
                        icon = window_icon(w.id);
                return !icon.isNull();
            },
            15000);
        return icon;
    }

    void TearDown() override
    {
        if (disk_) {
            disk_->terminate(SIGTERM);
            disk_->wait_for_exit();
        }
    }

    QTemporaryDir resources_;
    std::unique_ptr<Disk> disk_;
};

QImage two_colour_picture(int size)
{
    QImage picture(size, size, QImage::Format_ARGB32);
    picture.fill(qRgb(200, 30, 40));
    QPainter(&picture).fillRect(0, 0, size / 2, size, QColor(20, 40, 220));
    return picture;
}

TEST_F(WindowIcon, DiskOwnIconPngIsTheWindowsIcon)
{
    const QImage mine = two_colour_picture(40);
    const QImage shown = icon_of_disk([&](const QString& res) { ASSERT_TRUE(mine.save(res + "/ICON.png", "PNG")); });
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), mine.size());
    EXPECT_EQ(shown.pixel(5, 20), mine.pixel(5, 20));
    EXPECT_EQ(shown.pixel(35, 20), mine.pixel(35, 20));
}

TEST_F(WindowIcon, HugeIconPngIsShownScaledDown)
{
    const QImage huge = two_colour_picture(1000);
    const QImage shown = icon_of_disk([&](const QString& res) { ASSERT_TRUE(huge.save(res + "/icon.png", "PNG")); });
    ASSERT_FALSE(shown.isNull());
    EXPECT_LE(shown.width(), 256);
    EXPECT_EQ(shown.pixel(shown.width() - 3, shown.height() / 2), huge.pixel(997, 500));
}

// No icon.png, or one that is no picture: Quiltmark's own, and the disk plays on.
TEST_F(WindowIcon, WithoutAUsableIconPngTheWindowsCarryQuiltmarksOwn)
{
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "broken icon.png" : "no icon.png");
        const QImage shown = icon_of_disk([&](const QString& res) {
            if (broken) {
                QFile file(res + "/icon.png");
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("\x89PNG\r\n\x1a\n this is cut short");
            }
        });
        ASSERT_FALSE(shown.isNull());
        ASSERT_EQ(shown.size(), QSize(64, 64));
        // Every patch's middle as drawn; the rounded corner is see-through.
        const QImage own = quiltmark_icon(64);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column) {
                const QPoint middle(10 + column * 15, 10 + row * 15);
                EXPECT_EQ(shown.pixel(middle), own.pixel(middle)) << row << ", " << column;
            }
        EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0);
        EXPECT_TRUE(disk_->wait_for_frames(frames_in(0.5)));
        TearDown();
        disk_.reset();
    }
}

} // namespace
