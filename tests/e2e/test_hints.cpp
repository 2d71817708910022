// The main window's hints under the real pointer, on a bare X server and under a
// window manager (openbox): a single jump of the pointer (one motion event) onto
// a hinted place shows its hint, every time; a hint stays true while the pointer
// rests (the time goes on, the volume follows the wheel and the buttons) and goes
// as soon as the pointer leaves.
#include "demo_fixture.h"
#include "desktop_helper.h"

#include <QRegularExpression>
#include <QThread>

namespace {

struct Desktop {
    const char* name;
    bool with_window_manager;
};

void PrintTo(const Desktop& d, std::ostream* out) { *out << d.name; }

class MainWindowHints : public DemoDiskTest, public ::testing::WithParamInterface<Desktop> {
protected:
    void SetUp() override
    {
        if (!x_available())
            GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
        if (GetParam().with_window_manager) {
            window_manager_ = DesktopHelper::openbox();
            ASSERT_TRUE(window_manager_->ready()) << window_manager_->output().toStdString();
        }
        DemoDiskTest::SetUp();
    }

    void TearDown() override
    {
        DemoDiskTest::TearDown();
        window_manager_.reset();
    }

    // The text of the disk's hint on screen, or nullopt when none shows (the hint
    // window carries its text as its name).
    std::optional<QString> hint() const
    {
        const std::optional<ShownWindow> w = other_window();
        if (!w)
            return std::nullopt;
        return w->name;
    }

    // Waits for a hint whose text `fits`; its text, or nullopt.
    std::optional<QString> wait_for_hint(const std::function<bool(const QString&)>& fits, int timeout_ms = 3000) const
    {
        std::optional<QString> seen;
        wait_until(
            [&] {
                seen = hint();
                return seen && fits(*seen);
            },
            timeout_ms);
        if (seen && fits(*seen))
            return seen;
        return std::nullopt;
    }

    // One jump of the pointer: a single motion event to `window_pixel`.
    void jump_to(QPoint window_pixel) const
    {
        const QPoint p = to_screen(window_pixel);
        move_pointer(p.x(), p.y());
    }

    // A place of the window's general settings ([Posi] of generell.ini), in the
    // middle of the control's rectangle.
    static QPoint middle_of(const QString& control)
    {
        const QMap<QString, QString> posi = read_ini_section(demo_folder() + "/resources/generell.ini", "Posi");
        const QRect r(posi.value(control + ".left").toInt(), posi.value(control + ".top").toInt(),
                      posi.value(control + ".width").toInt(), posi.value(control + ".height").toInt());
        return r.center();
    }

    std::unique_ptr<DesktopHelper> window_manager_;
};

const QRegularExpression kVolume(QStringLiteral("^(\\d+)%$"));
const QRegularExpression kTime(QStringLiteral("^\\d+:\\d\\d / \\d+:\\d\\d$"));

int volume_of(const QString& text) { return kVolume.match(text).captured(1).toInt(); }

} // namespace

// Every hinted place of the main window, reached by one jump from outside the
// window or from another hinted place, 20 rounds.
TEST_P(MainWindowHints, ASingleJumpShowsTheHintOfEveryHintedPlace)
{
    const QMap<QString, QString> posi = read_ini_section(demo_folder() + "/resources/generell.ini", "Posi");
    const QPoint title_middle(posi.value("title.left").toInt(), posi.value("title.top").toInt() + 6);
    const struct Place {
        const char* name;
        QPoint at;
        std::function<bool(const QString&)> fits;
    } places[] = {
        {"the volume up button", area("BUTTON_UP").rect.center(),
         [](const QString& t) { return kVolume.match(t).hasMatch(); }},
        {"the position bar", middle_of("progressbar"), [](const QString& t) { return kTime.match(t).hasMatch(); }},
        {"the title", title_middle, [](const QString& t) { return t.startsWith("Keys:"); }},
        {"the song list", middle_of("listbox1"), [](const QString& t) { return t.startsWith("playing \""); }},
        {"the volume down button", area("BUTTON_DOWN").rect.center(),
         [](const QString& t) { return kVolume.match(t).hasMatch(); }},
    };
    const QPoint outside = to_screen(QPoint(-60, 40));
    for (int round = 1; round <= 20; ++round) {
        move_pointer(outside.x(), outside.y());
        ASSERT_TRUE(wait_until([&] { return !hint(); }, 3000)) << "round " << round << ": a hint stayed outside";
        for (const Place& place : places) {
            jump_to(place.at);
            const std::optional<QString> shown = wait_for_hint(place.fits);
            ASSERT_TRUE(shown) << "round " << round << ": no hint after one jump onto " << place.name << " (showing "
                               << hint().value_or("nothing").toStdString() << ")";
        }
    }
}

TEST_P(MainWindowHints, TheTimeHintFollowsTheSongWhileThePointerRests)
{
    jump_to(middle_of("progressbar"));
    const std::optional<QString> first = wait_for_hint([](const QString& t) { return kTime.match(t).hasMatch(); });
    ASSERT_TRUE(first);
    // Within the hint's five seconds the time played moves on, with no move of the pointer.
    const std::optional<QString> later
        = wait_for_hint([&](const QString& t) { return kTime.match(t).hasMatch() && t != *first; }, 3500);
    EXPECT_TRUE(later) << "the hint stayed at " << first->toStdString();
}

// The wheel and the buttons change the volume under the resting pointer: the hint
// shows the new value, also after it had timed out.
TEST_P(MainWindowHints, TheVolumeHintFollowsTheWheelAndTheButtons)
{
    const QPoint down = to_screen(area("BUTTON_DOWN").rect.center());
    move_pointer(down.x(), down.y());
    const std::optional<QString> first = wait_for_hint([](const QString& t) { return kVolume.match(t).hasMatch(); });
    ASSERT_TRUE(first);
    int volume = volume_of(*first);
    ASSERT_GE(volume, 30) << "the test needs room to turn the volume down";

    const auto shows_volume = [&](int expected) {
        return wait_for_hint([&](const QString& t) { return t == QString::number(expected) + "%"; });
    };
    run_command("xdotool", {"click", "5"}); // one notch of the wheel, down
    volume -= 7;
    EXPECT_TRUE(shows_volume(volume)) << "after a notch of the wheel: " << hint().value_or("no hint").toStdString();

    run_command("xdotool", {"click", "1"}); // a click on the button
    volume -= 7;
    EXPECT_TRUE(shows_volume(volume)) << "after a click: " << hint().value_or("no hint").toStdString();

    // The hint closes after its time; a notch brings it back with the new value.
    ASSERT_TRUE(wait_until([&] { return !hint(); }, 8000)) << "the hint did not time out";
    run_command("xdotool", {"click", "5"});
    volume -= 7;
    EXPECT_TRUE(shows_volume(volume)) << "after a notch, the hint timed out: "
                                      << hint().value_or("no hint").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Desktops, MainWindowHints,
                         ::testing::Values(Desktop{"bare_x_server", false}, Desktop{"openbox", true}),
                         [](const ::testing::TestParamInfo<Desktop>& info) { return std::string(info.param.name); });
