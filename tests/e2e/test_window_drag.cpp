// Dragging the player's borderless windows under a real window manager (openbox),
// whose own move of a window lasts until it sees the button's release. A tap (a
// press and release with no time between, as `xdotool click` or a touchpad gives)
// on a window's draggable part must never leave the window following the pointer;
// a real drag (press, move, release) still moves it by the pointer's way.
#include "demo_fixture.h"
#include "desktop_helper.h"

#include <QThread>

namespace {

class DragUnderWindowManager : public DemoDiskTest {
protected:
    void SetUp() override
    {
        if (!x_available())
            GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
        window_manager_ = DesktopHelper::openbox();
        ASSERT_TRUE(window_manager_->ready()) << "openbox did not start: " << window_manager_->output().toStdString();
        DemoDiskTest::SetUp();
    }

    void TearDown() override
    {
        DemoDiskTest::TearDown();
        window_manager_.reset();
    }

    // Taps at `at` (screen pixels), each time then sweeping the pointer away and
    // back in steps with no button held: true when `place` stayed the same
    // throughout. (Whether a window manager's move catches a tap depends on the
    // moment; three taps give it three chances.)
    bool stays_after_taps(QPoint at, const std::function<QRect()>& place) const
    {
        const QRect before = place();
        for (int tap = 0; tap < 3; ++tap) {
            click_at(at.x() + tap, at.y());
            QThread::msleep(100);
            for (const QPoint step : {QPoint(30, 20), QPoint(60, 45), QPoint(-40, 30), QPoint(0, 0)}) {
                move_pointer(at.x() + step.x(), at.y() + step.y());
                QThread::msleep(60);
            }
            QThread::msleep(200);
            if (place() != before)
                return false;
        }
        return true;
    }

    // Drags from `from` by `way` (screen pixels): true when `place` moved by `way`
    // and no further once the button is up.
    bool drags(QPoint from, QPoint way, const std::function<QRect()>& place) const
    {
        const QRect before = place();
        drag_pointer(from, from + way);
        if (!wait_until([&] { return place().topLeft() == before.topLeft() + way; }, 3000))
            return false;
        move_pointer(from.x() + way.x() + 50, from.y() + way.y() + 50);
        QThread::msleep(300);
        return place().topLeft() == before.topLeft() + way;
    }

    QRect window_place(unsigned long id) const
    {
        for (const ShownWindow& w : shown_windows(disk().pid()))
            if (w.id == id)
                return w.geometry;
        return {};
    }

    std::unique_ptr<DesktopHelper> window_manager_;
};

// A bare place of the main picture: in its outline, in no hot area, under no control.
const QPoint kMainGrip(300, 212);
// The middle of the main window's title (its centre as the demo settings place it).
const QPoint kTitle(188, 18);

} // namespace

TEST_F(DragUnderWindowManager, TapsOnTheMainPictureOrTitleLeaveTheWindowInPlace)
{
    ASSERT_TRUE(region_of_mask(mask_picture()).contains(kMainGrip));
    const auto place = [&] { return geometry(); };
    EXPECT_TRUE(stays_after_taps(to_screen(kMainGrip), place)) << "after a tap on the bare picture";
    EXPECT_TRUE(stays_after_taps(to_screen(kTitle), place)) << "after a tap on the title";
    EXPECT_EQ(title(), title_of_song(0)) << "a tap ran a command";
    EXPECT_TRUE(drags(to_screen(kMainGrip), QPoint(-90, -60), place));
    EXPECT_TRUE(drags(to_screen(kTitle), QPoint(70, 40), place));
}

TEST_F(DragUnderWindowManager, TapOnTheNfoPictureLeavesItInPlaceADragMovesIt)
{
    const std::optional<ShownWindow> nfo = open_nfo_window();
    ASSERT_TRUE(nfo) << describe_windows(disk().pid());
    const QImage nfo_mask(demo_folder() + "/resources/nfo_mask.bmp");
    const QPoint grip(200, 15); // above the text, in no hot area
    ASSERT_TRUE(region_of_mask(nfo_mask).contains(grip));
    const auto place = [&] { return window_place(nfo->id); };
    EXPECT_TRUE(stays_after_taps(place().topLeft() + grip, place));
    EXPECT_TRUE(drags(place().topLeft() + grip, QPoint(-50, 40), place));
    press_key("Escape");
    EXPECT_TRUE(wait_until([&] { return !other_window().has_value(); }, 5000));
}

TEST_F(DragUnderWindowManager, TapOnTheSoundSettingsListLeavesItInPlaceADragMovesIt)
{
    const std::optional<ShownWindow> dialog = open_sound_settings();
    ASSERT_TRUE(dialog) << describe_windows(disk().pid());
    const QPoint grip(150, 6 + 20 * 11 + 10); // the last option's text
    const auto place = [&] { return window_place(dialog->id); };
    EXPECT_TRUE(stays_after_taps(place().topLeft() + grip, place));
    EXPECT_TRUE(drags(place().topLeft() + grip, QPoint(60, -50), place));
    press_key("Escape");
    EXPECT_TRUE(wait_until([&] { return !other_window().has_value(); }, 5000));
}
