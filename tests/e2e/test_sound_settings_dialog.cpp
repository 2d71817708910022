// The sound settings window of the demo disk with real pointer and key input: its
// title names it, a click on an option's text toggles the option as a click on its
// box does, Space toggles the current option, Escape closes the window with no
// change, Return presses OK (which, with a change, opens the sound output again).
#include "demo_fixture.h"

#include <QThread>

namespace {

class SoundSettingsDialog : public DemoDiskTest {
protected:
    // Rows are 20 pixels high below the window's border (3), the panel's bevel (1)
    // and its border (2); the check box is at the row's left, the text beyond it.
    static QRect box_of(int row) { return QRect(6, 6 + 20 * row, 22, 20); }
    static QPoint text_of(int row) { return QPoint(150, 6 + 20 * row + 10); }

    // Whether the check box of `row` shows a check mark: dark pixels in it (the
    // box itself is drawn light, also on the selected row).
    bool check_shown(const ShownWindow& dialog, int row) const
    {
        const QImage box = grab_screen(box_of(row).translated(dialog.geometry.topLeft()));
        int dark = 0;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                dark += qGray(box.pixel(x, y)) < 80 ? 1 : 0;
        return dark >= 6;
    }
    bool shows_checked(const ShownWindow& dialog, int row, bool checked) const
    {
        return wait_until([&] { return check_shown(dialog, row) == checked; }, 3000);
    }
    void click_text(const ShownWindow& dialog, int row) const
    {
        const QPoint at = dialog.geometry.topLeft() + text_of(row);
        click_at(at.x(), at.y());
    }
    bool closed() const
    {
        return wait_until([&] { return !other_window().has_value(); }, 5000);
    }
};

} // namespace

TEST_F(SoundSettingsDialog, TextClicksAndSpaceToggleEscapeKeepsReturnApplies)
{
    std::optional<ShownWindow> dialog = open_sound_settings();
    ASSERT_TRUE(dialog) << describe_windows(disk().pid());
    // Option 4 ("Normal Ramping") is off at the start; option 5 is on.
    ASSERT_TRUE(shows_checked(*dialog, 3, false));
    ASSERT_TRUE(shows_checked(*dialog, 4, true)) << "the check marks do not show";

    click_text(*dialog, 3);
    EXPECT_TRUE(shows_checked(*dialog, 3, true)) << "a click on the text toggles the option";
    press_key("space");
    EXPECT_TRUE(shows_checked(*dialog, 3, false)) << "Space toggles the current option";
    click_text(*dialog, 3);
    ASSERT_TRUE(shows_checked(*dialog, 3, true));

    // Escape: closed, and nothing taken: the sound output goes on as it was.
    std::size_t written = disk().frames_written();
    press_key("Escape");
    ASSERT_TRUE(closed()) << describe_windows(disk().pid());
    ASSERT_TRUE(disk().wait_for_frames(written + 22050));
    for (int i = 0; i < 10; ++i) {
        const std::size_t now = disk().frames_written();
        EXPECT_GE(now, written) << "the output was opened again";
        written = now;
        QThread::msleep(50);
    }

    // Shown again, the marks are the flags': option 4 is off.
    dialog = open_sound_settings();
    ASSERT_TRUE(dialog) << describe_windows(disk().pid());
    EXPECT_TRUE(shows_checked(*dialog, 3, false));
    click_text(*dialog, 3);
    ASSERT_TRUE(shows_checked(*dialog, 3, true));
    // Return: OK with a change opens the output again, which begins its file anew.
    written = disk().frames_written();
    press_key("Return");
    EXPECT_TRUE(closed()) << describe_windows(disk().pid());
    EXPECT_TRUE(wait_until([&] { return disk().frames_written() < written; }, 5000))
        << "the output was not opened again";
    EXPECT_TRUE(disk().wait_for_frames(22050)) << "the restarted song plays";

    // The new flags show at the next showing.
    dialog = open_sound_settings();
    ASSERT_TRUE(dialog) << describe_windows(disk().pid());
    EXPECT_TRUE(shows_checked(*dialog, 3, true));
    press_key("Escape");
    EXPECT_TRUE(closed());
}
