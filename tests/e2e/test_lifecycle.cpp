// The life of a disk: it unpacks into a fresh private folder, plays, and leaves
// nothing behind after a close (every other ending: test_endings.cpp).
#include "demo_fixture.h"
#include "harness.h"
#include "x11_probe.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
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
        // A disk without its library on purpose: the packer's check would refuse it.
        auto disk = std::make_unique<Disk>(res, spec.with_library ? QStringList{} : QStringList{"--no-check"});
        save_test_songs(*disk);
        return disk;
    }

    QTemporaryDir resources_;
};

constexpr unsigned long kOpaque = 0xFFFFFFFFul;

std::optional<ShownWindow> shown_sized(const Disk& disk, QSize size)
{
    for (const ShownWindow& w : shown_windows(disk.pid()))
        if (w.geometry.size() == size)
            return w;
    return std::nullopt;
}

// What the X server showed of the main window's fade-in: the opacities it had, in
// order without repeats, and how long it was on screen before it became opaque.
struct FadeSeen {
    std::vector<unsigned long> opacities;
    double seconds = 0;
};

// Watches from the start until the main window is opaque (or 15 s have passed).
FadeSeen watch_fade_in(const Disk& disk)
{
    FadeSeen seen;
    QElapsedTimer clock;
    clock.start();
    qint64 shown_at = -1;
    while (clock.elapsed() < 15000) {
        const auto main = shown_sized(disk, kTestMainSize);
        const auto opacity = main ? window_opacity(main->id) : std::nullopt;
        if (opacity) {
            if (shown_at < 0)
                shown_at = clock.elapsed();
            if (seen.opacities.empty() || seen.opacities.back() != *opacity)
                seen.opacities.push_back(*opacity);
            if (*opacity == kOpaque) {
                seen.seconds = static_cast<double>(clock.elapsed() - shown_at) / 1000.0;
                break;
            }
        }
        QThread::msleep(1);
    }
    return seen;
}

// Presses the main window's quit button and waits for the goodbye window.
std::optional<ShownWindow> quit_to_goodbye(const Disk& disk)
{
    const auto main = shown_sized(disk, kTestMainSize);
    if (!main)
        return std::nullopt;
    click_at(main->geometry.x() + 215, main->geometry.y() + 20);
    std::optional<ShownWindow> goodbye;
    wait_until([&] { return (goodbye = shown_sized(disk, kTestGoodbyeSize)).has_value(); }, 10000);
    return goodbye;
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
    EXPECT_TRUE(QRegularExpression("^QTX[0-9A-F]{3,6}$").match(folders.first()).hasMatch())
        << folders.first().toStdString();
    const QString folder = disk->temp_folder() + "/" + folders.first();
    struct stat st { };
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

// Under X11 the windows' translucency is their _NET_WM_WINDOW_OPACITY (set also
// where no compositor shows it): the main window fades in from invisible to opaque
// in about half a second, the goodbye window stands at 90 percent, and every key
// that types something closes it; a right click does not.
TEST_F(DiskLife, FadesInThenEveryTypedKeyClosesTheTranslucentGoodbyeWindow)
{
    auto disk = make_disk();
    for (const QString key : {"Escape", "Return", "space", "q"}) {
        SCOPED_TRACE(key.toStdString());
        disk->start();
        const FadeSeen fade = watch_fade_in(*disk);
        ASSERT_FALSE(fade.opacities.empty()) << describe_windows(disk->pid());
        EXPECT_EQ(fade.opacities.back(), kOpaque);
        EXPECT_TRUE(std::is_sorted(fade.opacities.begin(), fade.opacities.end()));
        for (const unsigned long opacity : fade.opacities)
            EXPECT_EQ(opacity % 0x01010101ul, 0u) << std::hex << opacity; // an 8-bit alpha
        // Measured loosely: a fade that shows, not a jump and not a crawl.
        EXPECT_GT(fade.seconds, 0.3);
        EXPECT_LT(fade.seconds, 1.5);

        const auto goodbye = quit_to_goodbye(*disk);
        ASSERT_TRUE(goodbye) << describe_windows(disk->pid());
        EXPECT_EQ(window_opacity(goodbye->id), 0xE5E5E5E5ul);
        if (key == "Escape") {
            const QPoint c = goodbye->geometry.center();
            click_at(c.x(), c.y(), 3);
            QThread::msleep(300);
            EXPECT_TRUE(shown_sized(*disk, kTestGoodbyeSize)) << "a right click closed the goodbye window";
        }
        QThread::msleep(200);
        press_key(key);
        EXPECT_EQ(disk->wait_for_exit(), 0) << disk->output().toStdString();
        EXPECT_TRUE(disk->resource_folders().isEmpty());
    }
}

// A press outside the goodbye window's exit area (its outermost column) drags the
// window with the pointer; the release closes it, and the program ends.
TEST_F(DiskLife, GoodbyeWindowDragsWithThePointerAndClosesAtTheRelease)
{
    auto disk = make_disk();
    disk->start();
    ASSERT_TRUE(disk->wait_for_window("Quiltmark Test Disk")) << disk->output().toStdString();
    const auto goodbye = quit_to_goodbye(*disk);
    ASSERT_TRUE(goodbye) << describe_windows(disk->pid());
    const QPoint grip = goodbye->geometry.topLeft() + QPoint(kTestGoodbyeSize.width() - 1, 40);
    const QPoint way(-60, 50);
    bool moved = false;
    drag_pointer(grip, grip + way, 8, [&] {
        moved = wait_until([&] {
            const auto now = shown_sized(*disk, kTestGoodbyeSize);
            return now && now->geometry.topLeft() == goodbye->geometry.topLeft() + way;
        });
        EXPECT_TRUE(disk->running()) << "the goodbye window closed before the release";
    });
    EXPECT_TRUE(moved) << describe_windows(disk->pid());
    EXPECT_EQ(disk->wait_for_exit(), 0) << disk->output().toStdString();
    EXPECT_TRUE(disk->resource_folders().isEmpty());
}
