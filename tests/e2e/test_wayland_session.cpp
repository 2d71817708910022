// The player in a Wayland session (weston, headless): with XWayland at hand it
// runs on xcb, else natively on Wayland; in both the skin's cut-out corners show
// what lies behind the window (weston ignores the X shape: the translucent
// background makes them transparent), and SIGTERM ends it cleanly. (Weston's headless
// backend has no pointer: the pointer's behaviour is tested under Xvfb.)
#include "harness.h"
#include "tests/support/module_writer.h"
#include "weston_session.h"

#include <QRegularExpression>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The test skin (harness.cpp): 240 x 160, panel colour (30, 40, 90), the mask
// cutting 8 x 8 pixels away at the top-left and bottom-right corners.
constexpr QRgb kPanel = 0xFF1E285A;
constexpr QSize kSkin(240, 160);

// Where the skin shows in `shot`: the bounding box of its panel colour.
QRect skin_on(const QImage& shot)
{
    QRect box;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == kPanel)
                box |= QRect(x, y, 1, 1);
    return box;
}

// How the backdrop may show through a transparent pixel: as it is (a native
// Wayland window), or under the drop shadow that weston's X window manager draws
// beneath every XWayland window, which darkens it without changing its hue.
enum class Backdrop { Plain, Shadowed };

bool shows_backdrop(QRgb pixel, Backdrop how)
{
    if (how == Backdrop::Plain)
        return pixel == kBackdrop;
    // kBackdrop is magenta: darkened, red stays equal to blue and green stays 0.
    // A window's own pixel (black, or the panel colour) is no such colour.
    return qRed(pixel) == qBlue(pixel) && qGreen(pixel) == 0 && qRed(pixel) >= 0x60;
}

// Pixels of the `size` x `size` corner at `corner` (screen pixels) that do not
// show the backdrop.
int hidden_backdrop(const QImage& shot, QPoint corner, Backdrop how, int size = 8)
{
    int hidden = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            hidden += shows_backdrop(shot.pixel(corner + QPoint(x, y)), how) ? 0 : 1;
    return hidden;
}

class WaylandSession : public ::testing::Test {
protected:
    // The scale of weston's output.
    virtual int output_scale() const { return 1; }

    void SetUp() override
    {
        if (!weston_available())
            GTEST_SKIP() << "needs weston, Xwayland and weston-screenshooter";
        weston_ = std::make_unique<WestonSession>(output_scale());
        ASSERT_TRUE(weston_->ready()) << weston_->log().toStdString();
        const QString res = resources_.filePath("res");
        write_test_resources(res, TestDiskSpec{});
        disk_ = std::make_unique<Disk>(res);
        save_file((disk_->files() + "/one.xm").toStdString(), write_xm(tone_module(64, 49, 100)));
        save_file((disk_->files() + "/two.mod").toStdString(), write_mod(tone_module(64, 61, 100)));
    }

    // Starts the disk in the session with Qt's plugin log on.
    void start(bool with_xwayland)
    {
        QProcessEnvironment env = weston_->environment(with_xwayland);
        env.insert("QT_DEBUG_PLUGINS", "1");
        disk_->start(env);
    }

    // Waits until the skin shows whole on the screen; its place, or an empty rect.
    QRect wait_for_skin(QImage& shot)
    {
        QRect where;
        wait_until(
            [&] {
                shot = weston_->screenshot();
                where = shot.isNull() ? QRect() : skin_on(shot);
                return where.size() == kSkin * output_scale();
            },
            15000);
        return where;
    }

    // The corners the mask cuts away show the backdrop; the rest of the skin shows.
    void expect_transparent_corners(const char* how, Backdrop backdrop)
    {
        QImage shot;
        const QRect skin = wait_for_skin(shot);
        const int scale = output_scale();
        ASSERT_EQ(skin.size(), kSkin * scale) << how << ": the skin does not show\n" << output_.toStdString();
        EXPECT_EQ(hidden_backdrop(shot, skin.topLeft(), backdrop, 8 * scale), 0) << how << ": top-left corner";
        EXPECT_EQ(hidden_backdrop(shot, skin.topLeft() + QPoint(232, 152) * scale, backdrop, 8 * scale), 0)
            << how << ": bottom-right corner";
        EXPECT_EQ(shot.pixel(skin.topLeft() + QPoint(9, 9) * scale), kPanel) << how;
        EXPECT_EQ(shot.pixel(skin.topLeft() + QPoint(230, 150) * scale), kPanel) << how;
        if (HasFailure())
            shot.save(QStringLiteral("/tmp/e2e-wayland-%1.png").arg(QLatin1String(how)));
    }

    // SIGTERM ends the player with its clean-up: status 128 + 15, no folder left.
    void expect_clean_end_on_sigterm()
    {
        disk_->terminate(SIGTERM);
        EXPECT_EQ(disk_->wait_for_exit(), 128 + SIGTERM);
        output_ += disk_->output();
        EXPECT_TRUE(disk_->resource_folders().isEmpty());
    }

    bool plugin_loaded(const QString& plugin)
    {
        output_ += disk_->output();
        // Qt's plugin log: "<path>/platforms/libqxcb.so" loaded library
        return QRegularExpression(QStringLiteral("/platforms/lib%1[^\"]*\" loaded library").arg(plugin))
            .match(output_)
            .hasMatch();
    }

    std::unique_ptr<WestonSession> weston_;
    QTemporaryDir resources_;
    std::unique_ptr<Disk> disk_;
    QString output_;
};

// An output of scale 2: a Wayland output's own scale, which Qt takes as its
// windows' scale.
class WaylandOutputAtTwo : public WaylandSession {
protected:
    int output_scale() const override { return 2; }
};

} // namespace

TEST_F(WaylandSession, WithXWaylandRunsOnXcbViewableWithTransparentCorners)
{
    start(true);
    EXPECT_TRUE(wait_until([&] { return plugin_loaded("qxcb"); }, 10000)) << output_.toStdString();
    EXPECT_FALSE(plugin_loaded("qwayland"));
    // The window is viewable on XWayland's display.
    EXPECT_TRUE(wait_until(
        [&] {
            QProcess xdotool;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("DISPLAY", weston_->x_display());
            xdotool.setProcessEnvironment(env);
            xdotool.start("xdotool",
                {"search", "--all", "--onlyvisible", "--pid", QString::number(disk_->pid()), "--name",
                    "Quiltmark Test Disk"});
            return xdotool.waitForFinished(5000) && xdotool.exitCode() == 0
                && !xdotool.readAllStandardOutput().trimmed().isEmpty();
        },
        15000));
    expect_transparent_corners("xwayland", Backdrop::Shadowed);
    expect_clean_end_on_sigterm();
}

TEST_F(WaylandSession, WithoutXWaylandRunsNativelyWithTransparentCorners)
{
    start(false);
    EXPECT_TRUE(wait_until([&] { return plugin_loaded("qwayland"); }, 10000)) << output_.toStdString();
    expect_transparent_corners("native", Backdrop::Plain);
    expect_clean_end_on_sigterm();
}

// Natively on an output of scale 2 the skin is drawn at 2: its panel shows at
// twice its size, the corners its mask cuts away twice as large and transparent,
// and each pixel of its picture a sharp 2 x 2 square (where no text lies over
// it: the hot areas' row and the panel right of the list).
TEST_F(WaylandOutputAtTwo, TheSkinIsDrawnAtTheOutputsScale)
{
    start(false);
    EXPECT_TRUE(wait_until([&] { return plugin_loaded("qwayland"); }, 10000)) << output_.toStdString();
    expect_transparent_corners("native at 2", Backdrop::Plain);
    QImage shot;
    const QRect skin = wait_for_skin(shot);
    int not_square = 0;
    for (const QRect& picture : {QRect(0, 112, 240, 32), QRect(165, 36, 75, 116)})
        for (int y = picture.top(); y <= picture.bottom(); ++y)
            for (int x = picture.left(); x <= picture.right(); ++x) {
                const QPoint at = skin.topLeft() + QPoint(x, y) * 2;
                const QRgb pixel = shot.pixel(at);
                not_square += shot.pixel(at + QPoint(1, 0)) != pixel || shot.pixel(at + QPoint(0, 1)) != pixel
                    || shot.pixel(at + QPoint(1, 1)) != pixel;
            }
    EXPECT_EQ(not_square, 0);
    expect_clean_end_on_sigterm();
}
