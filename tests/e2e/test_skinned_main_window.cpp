// The demo disk's skinned main window under a real X server: its outline follows
// the mask picture, hot areas light up under the real pointer from their second
// column and row on, a press runs the area's command, and a press anywhere else
// drags the borderless window.
#include "demo_fixture.h"

#include <QThread>

namespace {

class SkinnedMainWindow : public DemoDiskTest { };

} // namespace

TEST_F(SkinnedMainWindow, OutlineFollowsTheMaskPicture)
{
    const QRegion expected = region_of_mask(mask_picture());
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_NE(expected, QRegion(mask_picture().rect())) << "the demo mask cuts nothing away";
    const auto shape = window_shape(main_window_);
    ASSERT_TRUE(shape);
    EXPECT_TRUE((*shape ^ expected).isEmpty())
        << "pixels where shape and mask disagree: " << (*shape ^ expected).boundingRect().x() << ","
        << (*shape ^ expected).boundingRect().y();

    // On screen: the background wherever the mask cuts away, the window elsewhere.
    const QImage screen = shown();
    ASSERT_EQ(screen.size(), mask_picture().size());
    int wrong_outside = 0, wrong_inside = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            const bool background = (screen.pixel(x, y) & 0xFFFFFF) == (kBackground & 0xFFFFFF);
            if (expected.contains(QPoint(x, y)))
                wrong_inside += background ? 1 : 0;
            else
                wrong_outside += background ? 0 : 1;
        }
    EXPECT_EQ(wrong_outside, 0);
    if (wrong_outside)
        screen.save("/tmp/e2e-outline.png");
    EXPECT_EQ(wrong_inside, 0);

    // The picture is drawn unscaled from the window's corner: every button shows
    // its MouseUp look pixel for pixel.
    for (const char* id : {"BUTTON_QUIT", "BUTTON_NFO", "BUTTON_UP", "BUTTON_PREV", "BUTTON_NEXT"})
        EXPECT_TRUE(shows(up_picture(), area(id).rect)) << id;
}

TEST_F(SkinnedMainWindow, AreaLightsUpFromItsSecondColumnAndRowOn)
{
    const QRect r = area("BUTTON_NEXT").rect;
    ASSERT_TRUE(differing_pixels(up_picture().copy(r), on_picture().copy(r)) > 0);
    const int cx = r.left() + r.width() / 2, cy = r.top() + r.height() / 2;
    // Inside means left < X < left + width and top < Y < top + height. The steps
    // alternate between inside and outside, so every one of them must show as a
    // change of the area's look.
    struct Step {
        const char* where;
        QPoint at;
        bool lit;
    };
    const Step steps[] = {
        {"second column", {r.left() + 1, cy}, true},
        {"left column", {r.left(), cy}, false},
        {"last column", {r.left() + r.width() - 1, cy}, true},
        {"just right of it", {r.left() + r.width(), cy}, false},
        {"second row", {cx, r.top() + 1}, true},
        {"top row", {cx, r.top()}, false},
        {"last row", {cx, r.top() + r.height() - 1}, true},
        {"just below it", {cx, r.top() + r.height()}, false},
    };
    for (const Step& s : steps) {
        const QPoint p = to_screen(s.at);
        move_pointer(p.x(), p.y());
        const QImage& look = s.lit ? on_picture() : up_picture();
        EXPECT_TRUE(wait_until([&] { return shows(look, r); }, 3000))
            << s.where << ": expected the " << (s.lit ? "MouseOn" : "MouseUp") << " look";
    }
    // The neighbouring area stayed as it was all along.
    EXPECT_TRUE(shows(up_picture(), area("BUTTON_MUSIC").rect));
}

TEST_F(SkinnedMainWindow, LeftPressRunsTheCommandRightPressOpensTheMenuInstead)
{
    ASSERT_EQ(title(), title_of_song(0));
    // A right press on the picture opens the main window's popup menu, and runs
    // no command.
    press("BUTTON_NEXT", 3);
    const auto menu_open = [&] { return shown_windows(disk().pid()).size() > 1; };
    EXPECT_TRUE(wait_until(menu_open, 3000)) << describe_windows(disk().pid());
    QThread::msleep(300);
    EXPECT_EQ(title(), title_of_song(0)) << "a right press ran the command";
    press_key("Escape");
    ASSERT_TRUE(wait_until([&] { return !menu_open(); }, 3000)) << describe_windows(disk().pid());

    press("BUTTON_NEXT");
    EXPECT_TRUE(wait_for_title(title_of_song(1))) << title().toStdString();
    // After the press the area comes back to its hover look while the pointer stays.
    EXPECT_TRUE(wait_until([&] { return shows(on_picture(), area("BUTTON_NEXT").rect); }, 3000));
}

TEST_F(SkinnedMainWindow, PressOutsideTheAreasDragsTheWindow)
{
    const QRect before = geometry();
    // A place of the picture that is inside the outline, in no hot area and under
    // no control: the strip between the buttons and the "MUSIC DISK" label.
    const QPoint grip(300, 212);
    ASSERT_TRUE(region_of_mask(mask_picture()).contains(grip));
    for (const SkinArea& a : std::vector<SkinArea>{area("BUTTON_NEXT"), area("BUTTON_UP"), area("BUTTON_QUIT")})
        ASSERT_FALSE(a.rect.contains(grip));
    const QPoint way(-120, -70);
    drag_pointer(to_screen(grip), to_screen(grip) + way);
    EXPECT_TRUE(wait_until([&] { return geometry().topLeft() == before.topLeft() + way; }, 3000))
        << "the window is at " << geometry().x() << "," << geometry().y() << ", was at " << before.x() << ","
        << before.y();
    EXPECT_EQ(title(), title_of_song(0)) << "the press ran a command";

    // Moved, it still knows where its areas are.
    const QRect r = area("BUTTON_PREV").rect;
    const QPoint p = to_screen(r.center());
    move_pointer(p.x(), p.y());
    EXPECT_TRUE(wait_until([&] { return shows(on_picture(), r); }, 3000));
    // The pointer moving on after the release no longer moves the window.
    const QRect after = geometry();
    move_pointer(p.x() + 40, p.y() + 40);
    QThread::msleep(300);
    EXPECT_EQ(geometry().topLeft(), after.topLeft());
}

// The volume hint goes as soon as the pointer has left the volume area, whichever
// way it leaves: straight onto another button, onto the bare picture, or out of
// the window; and it stays away until the pointer is over a volume area again.
TEST_F(SkinnedMainWindow, VolumeHintGoesAsSoonAsThePointerLeavesTheVolumeArea)
{
    const QRect bare(300, 212, 1, 1);
    const QRect outside(-40, 100, 1, 1);
    const struct {
        const char* where;
        QRect to;
    } jumps[] = {
        {"another button", area("BUTTON_NEXT").rect}, {"the bare picture", bare}, {"outside the window", outside}};
    for (const auto& jump : jumps) {
        const QPoint up = to_screen(area("BUTTON_UP").rect.center());
        move_pointer(up.x() + 3, up.y());
        QThread::msleep(50);
        move_pointer(up.x(), up.y());
        ASSERT_TRUE(wait_until([&] { return other_window().has_value(); }, 5000))
            << "no volume hint before the jump onto " << jump.where;
        const QPoint to = to_screen(jump.to.center());
        move_pointer(to.x(), to.y());
        EXPECT_TRUE(wait_until([&] { return !other_window().has_value(); }, 1500))
            << "the hint stayed after a jump onto " << jump.where;
        // Nor does it come back where the pointer goes on, outside the volume areas.
        move_pointer(to.x() + 2, to.y() + 1);
        QThread::msleep(700);
        EXPECT_FALSE(other_window().has_value()) << "the volume hint came back over " << jump.where;
    }
}
