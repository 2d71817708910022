// While nobody can see the main window nothing on it moves: the scroller and
// Timer1 (hover poll, pending minimise, position bar) stop, and take up again
// when it shows. The music and the end-of-song advance go on.
#include "controls/flat_list_box.h"
#include "controls/position_bar.h"
#include "controls/scrolling_text.h"
#include "mainwindow/playback.h"
#include "mainwindow/unseen_pause.h"
#include "musicbinding/bassmod_dynamic.h"
#include "playback_fixture.h"

#include <QTest>
#include <QTimer>
#include <functional>

using namespace quiltmark;

namespace {

// A way the window goes out of sight, and back.
struct OutOfSight {
    const char* what;
    std::function<void(TForm1&)> away;
    std::function<void(TForm1&)> back;
};

void PrintTo(const OutOfSight& c, std::ostream* out) { *out << c.what; }

const OutOfSight kOutOfSight[] = {
    {"minimised", [](TForm1& f) { f.showMinimized(); }, [](TForm1& f) { f.showNormal(); }},
    {"hidden", [](TForm1& f) { f.hide(); }, [](TForm1& f) { f.show(); }},
};

class UnseenPause : public Playback, public ::testing::WithParamInterface<OutOfSight> {
protected:
    // The window on the screen, watched, playing a song of 4 orders (25 s).
    void show_playing()
    {
        add_module("long.xm", module_bytes(4, 64));
        load_songs({QStringLiteral("Long|Ann|long.xm|Scrolling along")});
        play_first_song(*form);
        pause_while_unseen(*form);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    bool scroller_moves()
    {
        const int from = form->scrl->scrollOffset();
        return wait_until([&] { return form->scrl->scrollOffset() != from; });
    }
};

} // namespace

TEST_P(UnseenPause, NothingMovesOutOfSightAndBackTheScrollerGoesOnAndTheBarIsCurrentAtOnce)
{
    show_playing();
    form->Timer1->start(); // as the window's show handler does
    Timer1Timer(*form);
    ASSERT_EQ(form->ProgressBar1->position(), 0);
    ASSERT_TRUE(scroller_moves());

    GetParam().away(*form);
    ASSERT_TRUE(wait_until([&] { return !form->scrl->running(); }));
    EXPECT_FALSE(form->Timer1->isActive());
    const int stopped_at = form->scrl->scrollOffset();
    BASSMOD_MusicSetPosition(3);
    QTest::qWait(100); // five of the scroller's moves
    EXPECT_EQ(form->scrl->scrollOffset(), stopped_at);
    EXPECT_EQ(form->ProgressBar1->position(), 0);
    EXPECT_NE(BASSMOD_MusicIsActive(), 0u) << "the music plays on";

    GetParam().back(*form);
    ASSERT_TRUE(wait_until([&] { return form->scrl->running(); }));
    // Timer1 ticks once a second; the bar shows the music's place before that.
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->ProgressBar1->position(), 3);
    // The scroller takes up where it stopped.
    EXPECT_LE(std::abs(form->scrl->scrollOffset() - stopped_at), 1);
    EXPECT_TRUE(scroller_moves());
}

TEST_P(UnseenPause, Timer1ThatWasOffStaysOffWhenTheWindowShowsAgain)
{
    show_playing();
    GetParam().away(*form);
    ASSERT_TRUE(wait_until([&] { return !form->scrl->running(); }));
    GetParam().back(*form);
    ASSERT_TRUE(wait_until([&] { return form->scrl->running(); }));
    EXPECT_FALSE(form->Timer1->isActive());
}

INSTANTIATE_TEST_SUITE_P(Window, UnseenPause, ::testing::ValuesIn(kOutOfSight));

TEST_F(Playback, OutOfSightTheSongStillAdvancesAtItsEnd)
{
    add_module("short.xm", module_bytes(1, 10)); // 1 s
    add_module("long.xm", module_bytes(2, 64));
    load_songs({QStringLiteral("Short|Ann|short.xm|"), QStringLiteral("Long|Bob|long.xm|")});
    pause_while_unseen(*form);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->Timer1->start();
    play_first_song(*form);
    form->showMinimized();
    ASSERT_TRUE(wait_until([&] { return !form->scrl->running(); }));
    EXPECT_TRUE(wait_until([&] { return form->ListBox1->tag() == 1; }));
    EXPECT_EQ(playing_length(), 2);
    EXPECT_NE(BASSMOD_MusicIsActive(), 0u);
    EXPECT_FALSE(form->scrl->running()) << "still out of sight";
}
