// The player's windows under a compositing manager that draws shadows (xcompmgr
// -c, picom --shadow), alone and with a window manager (openbox): a window that
// closes leaves the desktop as it was, shadow and all.
#include "demo_fixture.h"
#include "desktop_helper.h"

#include <QThread>

namespace {

struct Compositor {
    const char* name;
    std::unique_ptr<DesktopHelper> (*start)();
    bool with_window_manager; // openbox runs too
};

void PrintTo(const Compositor& c, std::ostream* out) { *out << c.name; }

class UnderCompositor : public DemoDiskTest, public ::testing::WithParamInterface<Compositor> {
protected:
    void SetUp() override
    {
        if (!x_available())
            GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
        if (GetParam().with_window_manager) {
            window_manager_ = DesktopHelper::openbox();
            ASSERT_TRUE(window_manager_->ready()) << window_manager_->output().toStdString();
        }
        compositor_ = GetParam().start();
        ASSERT_TRUE(compositor_->ready())
            << GetParam().name << " did not start: " << compositor_->output().toStdString();
        DemoDiskTest::SetUp();
    }

    void TearDown() override
    {
        DemoDiskTest::TearDown();
        compositor_.reset();
        window_manager_.reset();
    }

    std::unique_ptr<DesktopHelper> window_manager_;
    std::unique_ptr<DesktopHelper> compositor_;
};

} // namespace

TEST_P(UnderCompositor, ClosingTheNfoWindowLeavesTheDesktopAsItWas)
{
    // The NFO window comes up centred over the main window; its shadow reaches
    // beyond it on every side.
    const QSize nfo_size = QImage(demo_folder() + "/resources/nfo_up.bmp").size();
    QRect nfo_place(QPoint(), nfo_size);
    nfo_place.moveCenter(geometry().center());
    const QRect watched = (nfo_place.adjusted(-40, -40, 40, 40) | geometry().adjusted(-40, -40, 40, 40))
                              .intersected(QRect(0, 0, 1280, 1024));
    // The main window's own pixels change as its song plays on: only the desktop
    // around it is compared.
    const QRect main_window = geometry().translated(-watched.topLeft());
    const QImage before = grab_screen(watched);
    ASSERT_FALSE(before.isNull());
    // The NFO skin's exit button, in window pixels.
    QPoint exit_button;
    for (const SkinArea& area : read_hot_areas(demo_folder() + "/resources/nfoskin.ini"))
        if (area.id == "BUTTON_EXIT")
            exit_button = area.rect.center();
    ASSERT_FALSE(exit_button.isNull());

    // Closed with its key and with its exit button, twice each way.
    for (int round = 0; round < 4; ++round) {
        const bool by_key = round % 2 == 0;
        // (Under a window manager a press that comes while it still deals with the
        // window closed before may go astray: one more try.)
        std::optional<ShownWindow> nfo = open_nfo_window();
        if (!nfo && GetParam().with_window_manager)
            nfo = open_nfo_window();
        ASSERT_TRUE(nfo) << describe_windows(disk().pid());
        ASSERT_TRUE(wait_until([&] { return differing_pixels(grab_screen(watched), before) > 0; }, 3000));
        if (by_key) {
            press_key("Escape");
        } else {
            const QPoint exit = nfo->geometry.topLeft() + exit_button;
            move_pointer(exit.x() + 2, exit.y());
            QThread::msleep(30);
            click_at(exit.x(), exit.y());
        }
        ASSERT_TRUE(wait_until([&] { return !other_window().has_value(); }, 5000));
        move_pointer(2, 2); // off the NFO button, which goes back to its normal look
        QImage after;
        const bool same =
            wait_until([&] { return differing_pixels(after = grab_screen(watched), before, main_window) == 0; }, 5000);
        EXPECT_TRUE(same) << differing_pixels(after, before, main_window)
                          << " pixels of the desktop differ after the NFO window closed by "
                          << (by_key ? "its key" : "its exit button");
        if (!same) {
            before.save(QStringLiteral("/tmp/quiltmark-compositor-%1-before.png").arg(GetParam().name));
            after.save(QStringLiteral("/tmp/quiltmark-compositor-%1-after.png").arg(GetParam().name));
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shadows, UnderCompositor,
    ::testing::Values(Compositor{"xcompmgr", DesktopHelper::xcompmgr_with_shadows, false},
        Compositor{"picom", DesktopHelper::picom_with_shadows, false},
        Compositor{"openbox_picom", DesktopHelper::picom_with_shadows, true}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(ShadowsUnderWindowManager, UnderCompositor,
    ::testing::Values(Compositor{"openbox_xcompmgr", DesktopHelper::xcompmgr_with_shadows, true}),
    [](const auto& info) { return std::string(info.param.name); });
