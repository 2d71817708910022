// The demo disk as a listener uses it: made by quiltmark-pack from the demo
// content, started beside its Files/ and NFO, played through SDL's disk driver,
// driven with the real pointer and keys on its skin's buttons.
//
// Sound is judged from the captured samples. After an action, the sound written
// from 0.4 s on is certain to follow it: the library renders at most one buffer
// (4096 frames, 93 ms) ahead, and the press takes a little while to arrive.
// A song restarted later at another volume is found again in the capture by
// correlation, which gives the volume factor between the two hearings.
#include "demo_fixture.h"
#include "sound_probe.h"

#include <QThread>

namespace {


class DemoDisk : public DemoDiskTest {
protected:
    // The first hearing of the first song: one second of it, from a second after
    // its first sound (the volume has risen to full by then: the start-up fade
    // takes about half a second). Returns once that passage has been played.
    std::size_t opening_passage() const
    {
        EXPECT_TRUE(wait_until([&] { return first_sound(disk().samples()).has_value(); }, 5000))
            << "no sound after the start";
        const std::size_t passage = first_sound(disk().samples()).value_or(0) + frames_in(1.0);
        EXPECT_TRUE(disk().wait_for_frames(passage + frames_in(1.1)));
        return passage;
    }

    // Presses `id` and returns how many frames were written before the press.
    std::size_t press_at_mark(const QString& id) const
    {
        const std::size_t mark = disk().frames_written();
        press(id);
        return mark;
    }

    // Where, within 2 s after `mark`, the opening passage is heard again.
    std::optional<Match> opening_again(std::size_t opening, std::size_t mark) const
    {
        EXPECT_TRUE(disk().wait_for_frames(mark + frames_in(3.1)));
        const std::vector<std::int16_t> s = disk().samples();
        return find_passage(s, opening, frames_in(1.0), s, mark, mark + frames_in(2.0));
    }

    void hover(const QString& id) const
    {
        const QPoint c = to_screen(area(id).rect.center());
        move_pointer(c.x() - 3, c.y());
        QThread::msleep(50);
        move_pointer(c.x(), c.y());
    }

    // Hovers the "+" button until the volume hint shows; returns its window.
    std::optional<ShownWindow> volume_hint() const
    {
        hover("BUTTON_UP");
        std::optional<ShownWindow> hint;
        wait_until([&] { return (hint = other_window()).has_value(); }, 3000);
        return hint;
    }

    void move_off_the_window() const
    {
        const QRect g = geometry();
        move_pointer(g.right() + 40, g.bottom() + 40);
    }
};

class DemoDiskWithoutSongs : public DemoDiskTest {
protected:
    bool with_songs() const override { return false; }
};

} // namespace

TEST_F(DemoDisk, StartsShapedAndPlaysTheFirstSong)
{
    EXPECT_EQ(title(), title_of_song(0));
    const auto shape = window_shape(main_window_);
    ASSERT_TRUE(shape);
    EXPECT_TRUE((*shape ^ region_of_mask(mask_picture())).isEmpty());

    ASSERT_TRUE(disk().wait_for_frames(frames_at_start_ + frames_in(1.5)));
    const auto s = disk().samples();
    EXPECT_GT(rms_frames(s, frames_at_start_ + frames_in(0.5), frames_in(1.0)), kAudible);
}

TEST_F(DemoDisk, NextAndPreviousChangeTheSongAndWrapAround)
{
    const std::size_t opening = opening_passage();

    const std::size_t next = press_at_mark("BUTTON_NEXT");
    EXPECT_TRUE(wait_for_title(title_of_song(1))) << title().toStdString();
    ASSERT_TRUE(disk().wait_for_frames(next + frames_in(kSettled + 0.6)));
    EXPECT_GT(rms_frames(disk().samples(), next + frames_in(kSettled), frames_in(0.6)), kAudible)
        << "no sound after next";

    // Back to the first song, which starts again from its beginning: its opening
    // is heard again, as loud as the first time.
    const std::size_t previous = press_at_mark("BUTTON_PREV");
    EXPECT_TRUE(wait_for_title(title_of_song(0))) << title().toStdString();
    const auto again = opening_again(opening, previous);
    ASSERT_TRUE(again);
    EXPECT_GT(again->correlation, 0.95);
    const auto s = disk().samples();
    EXPECT_NEAR(gain_between(s, opening, s, again->b_from, frames_in(1.0)), 1.0, 0.05);

    // Previous on the first song plays the last, next on the last the first.
    press("BUTTON_PREV");
    EXPECT_TRUE(wait_for_title(title_of_song(song_count() - 1))) << title().toStdString();
    press("BUTTON_NEXT");
    EXPECT_TRUE(wait_for_title(title_of_song(0))) << title().toStdString();
}

TEST_F(DemoDisk, PauseGivesSilenceAndResumePlaysOn)
{
    ASSERT_TRUE(disk().wait_for_frames(frames_at_start_ + frames_in(0.5)));
    const std::size_t pause = press_at_mark("BUTTON_MUSIC");
    // While paused the output goes on, with silence.
    ASSERT_TRUE(disk().wait_for_frames(pause + frames_in(kSettled + 0.8)));
    EXPECT_EQ(peak_frames(disk().samples(), pause + frames_in(kSettled), frames_in(0.8)), 0);
    EXPECT_EQ(title(), title_of_song(0) + " (paused)");

    const std::size_t resume = press_at_mark("BUTTON_MUSIC");
    EXPECT_TRUE(wait_for_title(title_of_song(0))) << title().toStdString();
    ASSERT_TRUE(disk().wait_for_frames(resume + frames_in(kSettled + 0.6)));
    const auto s = disk().samples();
    EXPECT_GT(rms_frames(s, resume + frames_in(kSettled), frames_in(0.6)), kAudible);
    // Resumed, not started again: what comes back after the silence is not the
    // song's opening (which, at the start, followed at most a buffer of volume 0).
    const auto back = first_sound(s, resume);
    ASSERT_TRUE(back);
    const std::size_t opening = first_sound(s).value_or(0);
    const auto match = find_passage(s, opening, frames_in(0.3), s, *back, *back + frames_in(0.15));
    ASSERT_TRUE(match);
    EXPECT_LT(match->correlation, 0.9) << "the song started again from its beginning";
}

TEST_F(DemoDisk, VolumeButtonsScaleTheSoundAndTheHintTellsTheLevel)
{
    const std::size_t opening = opening_passage();

    // At full volume the hint over "+" reads "100%".
    const auto full = volume_hint();
    ASSERT_TRUE(full) << "no hint over the + button";
    move_off_the_window();
    EXPECT_TRUE(wait_until([&] { return !other_window(); }, 3000)) << "the hint stays after leaving";

    // Five steps down: 100 - 5 x 7 = 65.
    for (int i = 0; i < 5; ++i)
        press("BUTTON_DOWN");
    const auto lower = volume_hint();
    ASSERT_TRUE(lower) << "no hint over the + button";
    // "65%" is a digit shorter than "100%".
    EXPECT_LT(lower->geometry.width(), full->geometry.width());
    EXPECT_EQ(lower->geometry.height(), full->geometry.height());
    move_off_the_window();

    // The first song again, from its beginning, at the lower volume: its opening
    // sounds at 65% of the first hearing.
    press("BUTTON_NEXT");
    ASSERT_TRUE(wait_for_title(title_of_song(1)));
    const std::size_t previous = press_at_mark("BUTTON_PREV");
    ASSERT_TRUE(wait_for_title(title_of_song(0)));
    const auto again = opening_again(opening, previous);
    ASSERT_TRUE(again);
    EXPECT_GT(again->correlation, 0.95);
    const auto s = disk().samples();
    EXPECT_NEAR(gain_between(s, opening, s, again->b_from, frames_in(1.0)), 0.65, 0.03);
}

// Quitting: the goodbye window, then a click on it or a key ends the program
// with status 0 and leaves no unpacked folder.
TEST_F(DemoDisk, QuitThenClickOnTheGoodbyeWindowEndsCleanly)
{
    const auto goodbye = quit_to_goodbye_window();
    ASSERT_TRUE(goodbye) << describe_windows(disk().pid());
    const QPoint c = goodbye->geometry.center();
    click_at(c.x(), c.y());
    EXPECT_EQ(disk().wait_for_exit(10000), 0) << disk().output().toStdString();
    EXPECT_TRUE(disk().resource_folders().isEmpty());
}

TEST_F(DemoDisk, QuitThenKeyOnTheGoodbyeWindowEndsCleanly)
{
    const auto goodbye = quit_to_goodbye_window();
    ASSERT_TRUE(goodbye) << describe_windows(disk().pid());
    QThread::msleep(200);
    press_key("space");
    EXPECT_EQ(disk().wait_for_exit(10000), 0) << disk().output().toStdString();
    EXPECT_TRUE(disk().resource_folders().isEmpty());
}

// The NFO and goodbye windows stand at 90 percent opacity: under X11 their
// _NET_WM_WINDOW_OPACITY, set also where no compositor shows it.
TEST_F(DemoDisk, NfoAndGoodbyeWindowsAreNinetyPercentOpaque)
{
    const std::optional<ShownWindow> nfo = open_nfo_window();
    ASSERT_TRUE(nfo) << describe_windows(disk().pid());
    EXPECT_EQ(window_opacity(nfo->id), 0xE5E5E5E5ul);
    QThread::msleep(200);
    press_key("Escape");
    ASSERT_TRUE(wait_until([&] { return !other_window(); }, 10000)) << describe_windows(disk().pid());

    const auto goodbye = quit_to_goodbye_window();
    ASSERT_TRUE(goodbye) << describe_windows(disk().pid());
    EXPECT_EQ(window_opacity(goodbye->id), 0xE5E5E5E5ul);
    QThread::msleep(200);
    press_key("Return");
    EXPECT_EQ(disk().wait_for_exit(10000), 0) << disk().output().toStdString();
}

TEST_F(DemoDiskWithoutSongs, StaysSilentNamesTheSongsAndEndsCleanly)
{
    EXPECT_EQ(title(), title_of_song(0));
    ASSERT_TRUE(disk().wait_for_frames(frames_at_start_ + frames_in(1.0)))
        << "the output should run (with silence) although no song loads";
    press("BUTTON_NEXT");
    EXPECT_TRUE(wait_for_title(title_of_song(1))) << title().toStdString();
    press("BUTTON_MUSIC");
    const std::size_t mark = disk().frames_written();
    ASSERT_TRUE(disk().wait_for_frames(mark + frames_in(0.5)));
    const auto s = disk().samples();
    EXPECT_EQ(peak_frames(s, 0, s.size() / kChannels), 0);
    EXPECT_TRUE(disk().running());

    const auto goodbye = quit_to_goodbye_window();
    ASSERT_TRUE(goodbye) << describe_windows(disk().pid());
    const QPoint c = goodbye->geometry.center();
    click_at(c.x(), c.y());
    EXPECT_EQ(disk().wait_for_exit(10000), 0) << disk().output().toStdString();
    EXPECT_TRUE(disk().resource_folders().isEmpty());
}
