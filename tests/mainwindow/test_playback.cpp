// Playback through the real music library and real module files (playback_fixture.h).
#include "controls/flat_hint.h"
#include "controls/flat_list_box.h"
#include "controls/position_bar.h"
#include "controls/scrolling_text.h"
#include "controls/text_label.h"
#include "mainwindow/general_settings.h"
#include "mainwindow/now_playing.h"
#include "mainwindow/playback.h"
#include "musicbinding/bassmod_dynamic.h"
#include "musicbinding/playback_changes.h"
#include "platform/message_box.h"
#include "playback_fixture.h"
#include "tests/support/module_writer.h"
#include "tests/support/test_library.h"

#include <QCoreApplication>
#include <QCursor>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <atomic>

using namespace quiltmark;

namespace {

// Atomic, because the library may call the sync from a thread other than the one that waits for
// the count.
std::atomic<int> end_syncs{0};
void count_end_sync(std::uint32_t, std::uint32_t, std::uint32_t) { ++end_syncs; }

} // namespace

TEST_F(Playback, FirstSongPlaysAndIsNamed)
{
    add_module("tune.xm", module_bytes(2, 64));
    load_songs({QStringLiteral("Tune|Ann|tune.xm|Welcome to the disk")});
    // Taken before the song starts, so that sound written earlier is not mistaken for it.
    const qint64 before = sound_size();
    play_first_song(*form);

    EXPECT_EQ(form->ListBox1->itemIndex(), 0);
    EXPECT_EQ(form->ListBox1->tag(), 0);
    EXPECT_TRUE(process_state().music_active);
    EXPECT_NE(BASSMOD_MusicIsActive(), 0u);
    EXPECT_EQ(form->ProgressBar1->min(), 0);
    // The bar counts in orders, so a module of two orders gives the range 0 to 2.
    EXPECT_EQ(form->ProgressBar1->max(), 2);
    // A zero handle would mean that no end sync was set, and the player could not move on at the
    // end of the song.
    EXPECT_NE(process_state().song_end_sync, 0u);
    EXPECT_EQ(form->ListBox1->hint(), QStringLiteral("playing \"Tune\" by Ann"));
    EXPECT_EQ(form->scrl->text(), QStringLiteral("Welcome to the disk"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Test Disk - \"Tune\" by Ann"));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(wait_until([&] { return sound_after(before); })) << "no sound in " << sound_file().toStdString();
}

// The length of 3 orders shows that the file was really found and loaded, not just that the song
// was named.
TEST_F(Playback, ModuleNamesMatchWithoutCase)
{
    add_module("LOUD.XM", module_bytes(3, 64));
    load_songs({QStringLiteral("Loud|Ann|loud.xm|")});
    play_first_song(*form);
    EXPECT_TRUE(process_state().music_active);
    EXPECT_EQ(playing_length(), 3);
}

// The same song is described in three encodings, and each must lead to the same list entry, window
// title and module file.
TEST_F(Playback, SettingsInEitherEncodingListAndPlayTheirSong)
{
    // The file system holds the module's name as UTF-8, whatever the settings use.
    save_file(dir.filePath(QStringLiteral("Files/Zweikraft-\u00dc.xm")).toStdString(), module_bytes(2, 64));
    const struct {
        const char* encoding;
        QByteArray text;
    } cases[] = {
        {"UTF-8 with mark",
            "\xEF\xBB\xBF[NFO]\r\ntitle=Caf\xC3\xA9 Disk\r\n[MODs]\r\nname1=Zweikraft-\xC3\x9C\r\n"
            "author1=J\xC3\xBCrgen\r\nfile1=Zweikraft-\xC3\x9C.xm\r\n"},
        {"UTF-8, CR line ends",
            "[NFO]\rtitle=Caf\xC3\xA9 Disk\r[MODs]\rname1=Zweikraft-\xC3\x9C\r"
            "author1=J\xC3\xBCrgen\rfile1=zweikraft-\xC3\xBC.XM\r"},
        {"Windows-1252",
            "[NFO]\r\ntitle=Caf\xE9 Disk\r\n[MODs]\r\nname1=Zweikraft-\xDC\r\n"
            "author1=J\xFCrgen\r\nfile1=Zweikraft-\xDC.xm\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        BASSMOD_MusicFree();
        // Each case has to begin like a fresh start: no music, no chosen song and no catalogue
        // from the case before.
        form->ListBox1->setTag(-1);
        form->ListBox1->setItemIndex(-1);
        process_state().catalogue.reset();
        read_general_settings(*form, write_file(QStringLiteral("generell.ini"), c.text), true);
        ASSERT_EQ(form->ListBox1->count(), 1);
        EXPECT_TRUE(form->ListBox1->items().first().startsWith(QStringLiteral("Zweikraft-\u00dc..")));
        EXPECT_TRUE(form->ListBox1->items().first().endsWith(QStringLiteral(".J\u00fcrgen")));
        const qint64 before = sound_size();
        play_first_song(*form);
        EXPECT_TRUE(process_state().music_active);
        EXPECT_EQ(playing_length(), 2);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Caf\u00e9 Disk - \"Zweikraft-\u00dc\" by J\u00fcrgen"));
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        EXPECT_TRUE(wait_until([&] { return sound_after(before); }));
    }
}

// The three songs have 1, 2 and 3 orders, so the length tells which module the library really
// holds, independently of what the list claims.
TEST_F(Playback, NextAndPreviousWrapAround)
{
    three_songs();
    play_first_song(*form);
    EXPECT_EQ(playing_length(), 1);
    SpeedButton3Click(*form);
    EXPECT_EQ(form->ListBox1->tag(), 1);
    EXPECT_EQ(playing_length(), 2);
    SpeedButton3Click(*form);
    EXPECT_EQ(playing_length(), 3);
    SpeedButton3Click(*form); // next on the last plays the first
    EXPECT_EQ(form->ListBox1->itemIndex(), 0);
    EXPECT_EQ(form->ListBox1->tag(), 0);
    EXPECT_EQ(playing_length(), 1);
    SpeedButton2Click(*form); // previous on the first plays the last
    EXPECT_EQ(form->ListBox1->itemIndex(), 2);
    EXPECT_EQ(form->ListBox1->tag(), 2);
    EXPECT_EQ(playing_length(), 3);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Test Disk - \"Three\" by Cy"));
    EXPECT_NE(BASSMOD_MusicIsActive(), 0u);
}

// Tag holds the song last started. A click that selects another entry starts it; a click on the
// entry equal to Tag does nothing.
TEST_F(Playback, ClickingTheListPlaysTheChosenSongOnce)
{
    three_songs();
    form->show();
    play_first_song(*form);
    FlatListBox& list = *form->ListBox1;
    // A row is the item height plus 2, below a margin of 2. The clicks go to the middle of the
    // second row: with an item height of 15, y is 2 + 17 + 8 = 27.
    const int row = list.itemHeight() + 2;
    // Entry 1, the second row.
    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(20, 2 + row + row / 2));
    EXPECT_EQ(list.tag(), 1);
    EXPECT_EQ(playing_length(), 2);

    // Clicking the playing song again does not restart it.
    BASSMOD_MusicSetPosition(1);
    // Away from the start, so that a restart would show as order 0.
    ASSERT_EQ(order(), 1);
    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(20, 2 + row + row / 2));
    EXPECT_EQ(list.tag(), 1);
    EXPECT_EQ(order(), 1);
}

// Listens to the output file as well as asking the library, because a stopped position alone would
// not prove silence.
TEST_F(Playback, PauseIsSilentAndResumeContinues)
{
    add_module("tune.xm", module_bytes(1, 64));
    load_songs({QStringLiteral("Tune|Ann|tune.xm|")});
    play_first_song(*form);
    const qint64 start = sound_size();
    // Without sound before the pause, silence after it would mean nothing.
    ASSERT_TRUE(wait_until([&] { return sound_after(start); }));

    SpeedButton4Click(*form);
    EXPECT_FALSE(process_state().music_active);
    EXPECT_EQ(BASSMOD_MusicIsActive(), 0u);
    const std::uint32_t paused_at = BASSMOD_MusicGetPosition();
    // Let what was rendered before the pause pass, then listen.
    const qint64 paused = sound_size();
    ASSERT_TRUE(wait_until([&] { return sound_size() > paused + 65536; }));
    const qint64 quiet_from = sound_size();
    // Waits for another 32768 bytes, because sound_after would also report silence if nothing had
    // been written since quiet_from.
    ASSERT_TRUE(wait_until([&] { return sound_size() > quiet_from + 32768; }));
    EXPECT_FALSE(sound_after(quiet_from));
    EXPECT_EQ(BASSMOD_MusicGetPosition(), paused_at);

    SpeedButton4Click(*form);
    EXPECT_TRUE(process_state().music_active);
    EXPECT_NE(BASSMOD_MusicIsActive(), 0u);
    const qint64 resumed = sound_size();
    EXPECT_TRUE(wait_until([&] { return sound_after(resumed); }));
    // It went on from where it paused, not from the start.
    EXPECT_GE(BASSMOD_MusicGetPosition() >> 16, paused_at >> 16);
}

TEST_F(Playback, PauseShowsInTheTitleAndHoldsTheScroller)
{
    three_songs();
    play_first_song(*form);
    // Kept to compare with later: pausing must only append to this title, and resuming must give
    // back exactly this text.
    const QString playing = form->windowTitle();
    ASSERT_FALSE(playing.endsWith(QStringLiteral(" (paused)"))) << playing.toStdString();
    EXPECT_FALSE(form->scrl->held());

    SpeedButton4Click(*form);
    EXPECT_EQ(form->windowTitle(), playing + QStringLiteral(" (paused)"));
    EXPECT_TRUE(form->scrl->held());
    const int offset = form->scrl->scrollOffset();
    // Long enough for several scroll steps, so an offset that has not moved means the scroller is
    // held.
    QTest::qWait(5 * form->scrl->speed());
    EXPECT_EQ(form->scrl->scrollOffset(), offset) << "the scroller moves while paused";

    SpeedButton4Click(*form);
    EXPECT_EQ(form->windowTitle(), playing);
    EXPECT_FALSE(form->scrl->held());

    // Another song started while paused plays, and nothing says paused.
    SpeedButton4Click(*form);
    ASSERT_TRUE(form->windowTitle().endsWith(QStringLiteral(" (paused)")));
    // The next song starts without resuming the paused one first, so starting a song has to clear
    // the paused state by itself.
    SpeedButton3Click(*form);
    EXPECT_FALSE(form->windowTitle().endsWith(QStringLiteral(" (paused)"))) << form->windowTitle().toStdString();
    EXPECT_FALSE(form->scrl->held());
}

TEST_F(Playback, PauseWithoutMusicShowsNothing)
{
    // A song that does not load: nothing plays, so nothing is paused either.
    load_songs({QStringLiteral("Gone|Ann|missing.xm|")});
    play_first_song(*form);
    const QString title = form->windowTitle();
    SpeedButton4Click(*form);
    EXPECT_EQ(form->windowTitle(), title);
    EXPECT_FALSE(form->scrl->held());
}

// The bar turns a pixel into an order by range / width * x, rounded to the nearest. Positions are
// checked in the library and on the bar, since a seek has to move both.
TEST_F(Playback, SeekGoesToTheNearestOrder)
{
    add_module("long.xm", module_bytes(40, 64));
    load_songs({QStringLiteral("Long|Ann|long.xm|")});
    play_first_song(*form);
    ASSERT_EQ(form->ProgressBar1->max(), 40);
    // A fixed width makes the expected orders independent of the designed one.
    form->ProgressBar1->resize(182, form->ProgressBar1->height());

    ProgressBar1MouseDown(*form, 100); // 40 / 182 * 100 = 21.98
    // Cutting off 21.98 would give 21, so this pixel tells rounding from truncation.
    EXPECT_EQ(order(), 22);
    EXPECT_EQ(form->ProgressBar1->position(), 22);

    // A real press on the bar, through the connected signal.
    form->show();
    // Pixel 91 is half of 182, and half of 40 orders is 20.
    QTest::mousePress(form->ProgressBar1, Qt::LeftButton, {}, QPoint(91, 3)); // 20.0
    EXPECT_EQ(order(), 20);
    EXPECT_EQ(form->ProgressBar1->position(), 20);
    // Let go, as a click does: a button held would stay held for the tests after.
    QTest::mouseRelease(form->ProgressBar1, Qt::LeftButton, {}, QPoint(91, 3));
}

TEST_F(Playback, EndOfSongAdvances)
{
    add_module("short.xm", module_bytes(1, 3)); // 0.3 s
    add_module("long.xm", module_bytes(2, 64));
    load_songs({QStringLiteral("Short|Ann|short.xm|"), QStringLiteral("Long|Bob|long.xm|")});
    play_first_song(*form);
    // Checks that the first song is still the chosen one, so the change awaited below comes from
    // its end.
    ASSERT_EQ(form->ListBox1->tag(), 0);
    EXPECT_TRUE(wait_until([&] { return form->ListBox1->tag() == 1; }));
    EXPECT_EQ(form->ListBox1->itemIndex(), 1);
    EXPECT_EQ(playing_length(), 2);
    EXPECT_NE(BASSMOD_MusicIsActive(), 0u);
}

// With bit 4 among the music flags the library repeats the song, so its end must not move the
// player on to the next one.
TEST_F(Playback, EndOfSongLoopsWithBit4)
{
    add_module("short.xm", module_bytes(1, 3));
    add_module("long.xm", module_bytes(2, 64));
    load_songs({QStringLiteral("Short|Ann|short.xm|"), QStringLiteral("Long|Bob|long.xm|")});
    // 258 | 4 is 262. The bit has to be there before the song is started.
    process_state().music_flags = 258 | 4;
    play_first_song(*form);
    ASSERT_EQ(form->ListBox1->tag(), 0);
    // Our own end sync beside the player's: it tells when the end has passed twice.
    end_syncs = 0;
    // Type 2 is the library's end sync; a result of 0 would mean it was refused.
    ASSERT_NE(BASSMOD_MusicSetSync(2, 0, &count_end_sync, 0), 0u);
    // The second condition ends the wait as soon as the player moves on wrongly, so the test fails
    // at once instead of waiting for ends that no longer come.
    ASSERT_TRUE(wait_until([&] { return end_syncs >= 2 || form->ListBox1->tag() != 0; }));
    // An advance may still be queued at this point. It has to be delivered before Tag is checked,
    // or a wrong one would go unnoticed.
    QCoreApplication::processEvents(); // the player's relayed syncs
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(form->ListBox1->tag(), 0);
    EXPECT_EQ(playing_length(), 1);
    EXPECT_NE(BASSMOD_MusicIsActive(), 0u);
}

TEST_F(Playback, MissingModuleIsSilentButNamed)
{
    load_songs({QStringLiteral("Gone|Ann|gone.mod|")});
    // A value other than 0, so that the 0 at the end is a real change.
    form->ProgressBar1->setPosition(50);
    play_first_song(*form);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(process_state().music_active);
    EXPECT_EQ(BASSMOD_MusicIsActive(), 0u);
    EXPECT_EQ(form->ListBox1->tag(), 0);
    EXPECT_EQ(form->ListBox1->hint(), QStringLiteral("playing \"Gone\" by Ann"));
    // The song has no scroller text, so the scroller shows the same words as the hint.
    EXPECT_EQ(form->scrl->text(), QStringLiteral("playing \"Gone\" by Ann"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Test Disk - \"Gone\" by Ann"));
    Timer1Timer(*form);
    EXPECT_EQ(form->ProgressBar1->position(), 0);
    // Without a playing song the ramp is not switched on.
    start_volume_ramp(*form);
    EXPECT_FALSE(form->sndtimer->isActive());
}

// Here the file exists but its content cannot be loaded. The failure is silent like that of a
// missing file, and the list moves to the new entry all the same.
TEST_F(Playback, NotAModuleIsSilentToo)
{
    write_file(QStringLiteral("Files/junk.mod"), "this is no module at all");
    add_module("tune.xm", module_bytes(2, 64));
    load_songs({QStringLiteral("Tune|Ann|tune.xm|"), QStringLiteral("Junk|Bob|junk.mod|")});
    play_first_song(*form);
    ASSERT_NE(BASSMOD_MusicIsActive(), 0u);
    SpeedButton3Click(*form);
    EXPECT_TRUE(messages.isEmpty());
    // The library and music_active disagree after this: the old song is gone while the flag stays
    // set. To learn whether anything sounds, the library has to be asked.
    EXPECT_EQ(BASSMOD_MusicIsActive(), 0u);    // the previous song has ended
    EXPECT_TRUE(process_state().music_active); // keeps its value
    EXPECT_EQ(form->ListBox1->tag(), 1);
}

// With no songs, next and previous have nothing to wrap around to; the index must stay at -1 and
// no module may be looked for.
TEST_F(Playback, EmptyCatalogueDoesNothing)
{
    load_songs({});
    play_first_song(*form);
    SpeedButton3Click(*form);
    SpeedButton2Click(*form);
    EXPECT_EQ(form->ListBox1->tag(), -1);
    EXPECT_EQ(form->ListBox1->itemIndex(), -1);
    EXPECT_FALSE(process_state().music_active);
    EXPECT_TRUE(form->ListBox1->hint().isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

// Steps are cut at both ends: 98 + 7 would be 105 and becomes 100, 3 - 7 would be -4 and becomes
// 0. From 0 a full step gives 7.
TEST_F(Playback, VolumeStepsStayInRange)
{
    BASSMOD_SetVolume(98);
    change_volume(7);
    EXPECT_EQ(BASSMOD_GetVolume(), 100u);
    BASSMOD_SetVolume(3);
    change_volume(-7);
    EXPECT_EQ(BASSMOD_GetVolume(), 0u);
    change_volume(7);
    EXPECT_EQ(BASSMOD_GetVolume(), 7u);
}

// Each tick adds 2, so tick 50 reaches 100 but leaves the timer running; only tick 51, which finds
// nothing left to add, stops it.
TEST_F(Playback, RampFromZeroTakes50Ticks)
{
    BASSMOD_SetVolume(0);
    for (int tick = 1; tick <= 50; ++tick) {
        sndtimerTimer(*form);
        ASSERT_EQ(BASSMOD_GetVolume(), static_cast<std::uint32_t>(2 * tick));
        ASSERT_TRUE(form->sndtimer->isActive()) << tick;
    }
    sndtimerTimer(*form);
    EXPECT_EQ(BASSMOD_GetVolume(), 100u);
    EXPECT_FALSE(form->sndtimer->isActive());

    // From 99 a step of 2 would pass 100, so the volume stays where it is and the ramp ends.
    BASSMOD_SetVolume(99);
    sndtimerTimer(*form);
    EXPECT_EQ(BASSMOD_GetVolume(), 99u);
    EXPECT_FALSE(form->sndtimer->isActive());
}

// Steps of 2 from 0 pass through 56 and would miss 57, yet the ramp has to end exactly at the
// remembered volume.
TEST_F(Playback, RampEndsAtTheVolumeTheDiskRemembers)
{
    process_state().start_up_volume = 57;
    BASSMOD_SetVolume(0);
    // The first call is made whatever the timer's state; after that the timer decides. The limit
    // of 100 ticks stops the loop should the ramp not end.
    for (int tick = 0; tick < 100 && (tick == 0 || form->sndtimer->isActive()); ++tick)
        sndtimerTimer(*form);
    process_state().start_up_volume = 100;
    EXPECT_EQ(BASSMOD_GetVolume(), 57u);
    EXPECT_FALSE(form->sndtimer->isActive());
}

TEST_F(Playback, StartUpSongRisesFromSilence)
{
    add_module("tune.xm", module_bytes(2, 64));
    load_songs({QStringLiteral("Tune|Ann|tune.xm|")});
    BASSMOD_SetVolume(0);
    play_first_song(*form);
    ASSERT_TRUE(process_state().music_active);
    // Starting the song must not touch the volume; raising it is left to the ramp.
    EXPECT_EQ(BASSMOD_GetVolume(), 0u);
    start_volume_ramp(*form);
    EXPECT_TRUE(form->sndtimer->isActive());
    // This time the real timer drives the ramp, where the tests above call its handler themselves.
    EXPECT_TRUE(wait_until([&] { return !form->sndtimer->isActive(); }));
    EXPECT_EQ(BASSMOD_GetVolume(), 100u);
}

TEST_F(Playback, NoPositionShowsZero)
{
    form->ProgressBar1->setMax(100);
    form->ProgressBar1->setPosition(40);
    // With nothing loaded the library answers 0xFFFFFFFF. Its low 16 bits would read as order
    // 65535, so the timer has to catch this value and show 0.
    ASSERT_EQ(BASSMOD_MusicGetPosition(), 0xFFFFFFFFu);
    Timer1Timer(*form);
    EXPECT_EQ(form->ProgressBar1->position(), 0);
}

// The request is only a flag until the next tick. The tick clears it, so the window is minimised
// once and not again on later ticks.
TEST_F(Playback, Timer1CarriesOutAPendingMinimise)
{
    form->show();
    form->minimize_pending = true;
    Timer1Timer(*form);
    EXPECT_FALSE(form->minimize_pending);
    EXPECT_TRUE(form->isMinimized());
}

TEST_F(Playback, Timer1PollsThePointerForTheHoverLook)
{
    WindowSkin& skin = form->skinned.skin;
    const QImage picture(377, 251, QImage::Format_RGB32);
    skin.mouse_up = skin.mouse_on = skin.mouse_down = picture;
    // Areas are counted from 1, which is why the only one is area(1) and the hovered index below
    // is 1.
    skin.area_count = 1;
    skin.area(1) = HotArea{10, 10, 40, 20, QStringLiteral("BUTTON_NEXT"), false, false};
    QStringList hovered;
    form->skinned.on_area_hovered = [&](const HotArea& area) { hovered.append(area.id); };
    form->move(300, 200);
    form->show();

    QCursor::setPos(form->pos() + QPoint(20, 20));
    // Some platforms ignore setPos; the test is then skipped, since the poll would look at the
    // wrong place.
    if (QCursor::pos() != form->pos() + QPoint(20, 20))
        GTEST_SKIP() << "this platform cannot place the pointer";
    Timer1Timer(*form);
    EXPECT_EQ(skin.hovered_area, 1);
    // The one tick reports the area exactly once.
    EXPECT_EQ(hovered, QStringList{QStringLiteral("BUTTON_NEXT")});

    QCursor::setPos(form->pos() + QPoint(200, 200));
    Timer1Timer(*form);
    // -1 means that the pointer is over no area.
    EXPECT_EQ(skin.hovered_area, -1);
}

// ---- What plays, as observers outside the window see it ----

namespace {

// Counts the changes the binding reports.
class ReportedChanges {
public:
    ReportedChanges()
    {
        connection_ = QObject::connect(&PlaybackChanges::instance(), &PlaybackChanges::changed, [this] { ++count; });
    }
    // The connected lambda holds this object's address while the sender is process-wide, so the
    // connection has to end with the counter.
    ~ReportedChanges() { QObject::disconnect(connection_); }
    int count = 0;

private:
    QMetaObject::Connection connection_;
};

} // namespace

TEST_F(Playback, EveryChangeOfSongStateOrVolumeIsReported)
{
    three_songs();
    play_first_song(*form);
    // The cases run in this order and build on each other. Resume needs the pause before it, and
    // "volume down" leaves 93, so the ramp has room to rise.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"next", [&] { SpeedButton3Click(*form); }},
        {"previous", [&] { SpeedButton2Click(*form); }},
        {"pause", [&] { SpeedButton4Click(*form); }},
        {"resume", [&] { SpeedButton4Click(*form); }},
        {"a click on the list",
            [&] {
                // Next and previous have led back to entry 0, so entry 2 is another song and
                // really starts.
                form->ListBox1->setItemIndex(2);
                ListBox1DblClick(*form);
            }},
        {"replaying after Tag -1",
            [&] {
                // With Tag still at 2 the click would be ignored as one on the playing song; -1
                // lets the same entry start again.
                form->ListBox1->setTag(-1);
                ListBox1DblClick(*form);
            }},
        {"volume down", [&] { change_volume(-7); }},
        {"volume ramp", [&] { sndtimerTimer(*form); }},
        {"volume set", [&] { set_volume(30); }},
    };
    for (const auto& c : changes) {
        // A new counter for each case, so that reports from the one before do not count.
        ReportedChanges reported;
        c.change();
        EXPECT_GT(reported.count, 0) << c.what;
    }
    // Reading what plays changes nothing and reports nothing.
    ReportedChanges reported;
    now_playing(*form);
    Timer1Timer(*form);
    EXPECT_EQ(reported.count, 0);
}

TEST_F(Playback, TheEndOfASongIsReported)
{
    add_module("short.xm", module_bytes(1, 3)); // 0.3 s
    add_module("long.xm", module_bytes(2, 64));
    load_songs({QStringLiteral("Short|Ann|short.xm|"), QStringLiteral("Long|Bob|long.xm|")});
    play_first_song(*form);
    // Created after the start, so that only the end of the song and the change to the next are
    // counted.
    ReportedChanges reported;
    ASSERT_TRUE(wait_until([&] { return form->ListBox1->tag() == 1; }));
    EXPECT_GT(reported.count, 0);
    EXPECT_EQ(now_playing(*form).title, QStringLiteral("Long"));
}

TEST_F(Playback, NowPlayingTellsSongStateLengthAndVolume)
{
    add_module("tune.xm", module_bytes(2, 64)); // 2 orders of 6.4 s
    load_songs({QStringLiteral("Tune|Ann|tune.xm|"), QStringLiteral("Gone|Bob|gone.xm|")});
    // Before anything has played there is no song, but the number of songs and the disk's title
    // are already known from the settings.
    NowPlaying now = now_playing(*form);
    EXPECT_EQ(now.state, PlayingState::Stopped);
    EXPECT_EQ(now.song, -1);
    EXPECT_EQ(now.song_count, 2);
    EXPECT_EQ(now.disk_title, QStringLiteral("Test Disk"));

    play_first_song(*form);
    set_volume(57);
    now = now_playing(*form);
    EXPECT_EQ(now.state, PlayingState::Playing);
    EXPECT_EQ(now.song, 0);
    EXPECT_EQ(now.title, QStringLiteral("Tune"));
    EXPECT_EQ(now.author, QStringLiteral("Ann"));
    // 128 rows at 10 rows per second last 12800 ms; the tolerance of 100 ms is one row.
    EXPECT_NEAR(static_cast<double>(now.length_ms), 12800.0, 100.0);
    EXPECT_EQ(now.volume, 57);

    // The second order starts half-way.
    ASSERT_TRUE(BASSMOD_MusicSetPosition(1));
    EXPECT_TRUE(wait_until([&] { return now_playing(*form).position_ms > 0; }));
    EXPECT_NEAR(static_cast<double>(now_playing(*form).position_ms), 6400.0, 100.0);

    SpeedButton4Click(*form);
    EXPECT_EQ(now_playing(*form).state, PlayingState::Paused);

    // A song that did not load: nothing plays, the list still names it.
    SpeedButton3Click(*form);
    now = now_playing(*form);
    EXPECT_EQ(now.state, PlayingState::Stopped);
    EXPECT_EQ(now.song, 1);
    EXPECT_EQ(now.title, QStringLiteral("Gone"));
    // Without a loaded module the length is unknown and given as -1, not 0.
    EXPECT_EQ(now.length_ms, -1);

    // Values outside 0 to 100 are cut to the nearer end: -5 becomes 0 and 140 becomes 100.
    for (int volume : {-5, 0, 100, 140}) {
        set_volume(volume);
        EXPECT_EQ(now_playing(*form).volume, std::clamp(volume, 0, 100)) << volume;
    }
}

// ---- The time of the song: the bar moves by rows, its hint, seeking to a time ----

namespace {

// The hint on screen once the pointer rests on the position bar, waiting for it at
// most `wait_ms` ("" when none shows): real pointer moves through the window
// system, as a listener's.
QString hint_over_bar(TForm1& form, const QPoint& at, int wait_ms)
{
    // An old hint is hidden and the pointer parked on the list first, so that the next move really
    // enters the bar and the hint's pause starts afresh.
    FlatHint::hide_active_hint();
    QTest::mouseMove(form.ListBox1, QPoint(5, 5));
    QTest::mouseMove(form.ProgressBar1, at);
    (void)QTest::qWaitFor([] { return FlatHint::active_hint_window() != nullptr; }, wait_ms);
    return FlatHint::active_hint_text();
}

// "m:ss / m:ss" as seconds played and length; {-1, -1} for another text.
std::pair<int, int> hint_seconds(const QString& hint)
{
    // The pattern has to match the whole text: "1:05 / 2:10" gives {65, 130}.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral(R"(^(\d+):(\d\d) / (\d+):(\d\d)$)")).match(hint);
    if (!m.hasMatch())
        return {-1, -1};
    return {m.captured(1).toInt() * 60 + m.captured(2).toInt(), m.captured(3).toInt() * 60 + m.captured(4).toInt()};
}

} // namespace

TEST_F(Playback, BarMovesOnWithinAnOrderAndItsHintTellsTheTime)
{
    add_module("tune.xm", module_bytes(4, 64)); // 4 orders of 6.4 s
    load_songs({QStringLiteral("Tune|Ann|tune.xm|")});
    form->show();
    // The pointer moves used for the hint need a window that is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    play_first_song(*form);
    ASSERT_TRUE(music_library_has_time());
    PositionBar& bar = *form->ProgressBar1;
    ASSERT_EQ(bar.max(), 4); // the range stays in orders

    ASSERT_TRUE(BASSMOD_MusicSetPosition(1 | (32u << 16)));
    Timer1Timer(*form);
    // Row 32 of 64 is half an order, hence 1.5. The song keeps playing, so two rows of tolerance
    // are allowed.
    EXPECT_NEAR(bar.finePosition(), 1.5, 2.0 / 64);
    EXPECT_EQ(bar.position(), 1);
    // The bar moves only when the timer's handler runs, so each poll calls it. Four more rows take
    // about 0.4 s.
    ASSERT_TRUE(wait_until([&] {
        Timer1Timer(*form);
        return bar.finePosition() >= 1.5 + 4.0 / 64;
    })) << bar.finePosition();
    EXPECT_LT(bar.finePosition(), 2.0); // still in order 1

    // The hint reads the library's time: 9.6 s and more of 25.6 s.
    const QString hint = hint_over_bar(*form, QPoint(100, 5), 10000);
    const auto [played, length] = hint_seconds(hint);
    const std::uint32_t library_ms = BASSMOD_MusicGetTime();
    // 25.6 s is shown as 25: fractions of a second are cut off, not rounded.
    EXPECT_EQ(length, 25) << hint.toStdString();
    EXPECT_GE(played, 9) << hint.toStdString();
    // Allows for the second cut off in the hint and for the time between showing it and asking the
    // library.
    EXPECT_LE(std::abs(played * 1000 - static_cast<int>(library_ms)), 1500)
        << hint.toStdString() << " at " << library_ms;
}

// A row lasts 100 ms. 9540 ms is row 95.4 of the song and goes to row 95, which is order 1, row
// 31; 9560 ms goes to row 96, which is order 1, row 32. The full length, 12800 ms, is accepted and
// leads to the last row.
TEST_F(Playback, SeekToTimeGoesToTheNearestRow)
{
    add_module("tune.xm", module_bytes(2, 64));
    load_songs({QStringLiteral("Tune|Ann|tune.xm|")});
    play_first_song(*form);
    SpeedButton4Click(*form); // paused: the place stays where the seek put it
    ASSERT_TRUE(now_playing(*form).can_seek);

    const struct {
        std::int64_t ms;
        std::uint32_t position; // order | row << 16
    } seeks[] = {{9540, 1 | (31u << 16)}, {9560, 1 | (32u << 16)}, {0, 0}, {12800, 1 | (63u << 16)}};
    for (const auto& c : seeks) {
        ASSERT_TRUE(seek_to_time(*form, c.ms)) << c.ms;
        EXPECT_EQ(BASSMOD_MusicGetPosition(), c.position) << c.ms;
        // The bar's place is the order plus the row as a fraction: order 1, row 31 gives 1 + 31 /
        // 64 = 1.484375.
        EXPECT_DOUBLE_EQ(form->ProgressBar1->finePosition(), (c.position & 0xFFFF) + (c.position >> 16) / 64.0) << c.ms;
    }
    // The last row is number 127 and starts at 12700 ms.
    EXPECT_EQ(now_playing(*form).position_ms, 12700);
    // Times outside the song are refused, not cut to its ends. 1 << 40 is there because its low 32
    // bits are all 0: shortened to 32 bits it would pass for the start of the song.
    for (const std::int64_t outside : {std::int64_t{-1}, std::int64_t{12900}, std::int64_t{1} << 40})
        EXPECT_FALSE(seek_to_time(*form, outside)) << outside;
    EXPECT_EQ(BASSMOD_MusicGetPosition(), 1 | (63u << 16));

    BASSMOD_MusicFree();
    EXPECT_FALSE(now_playing(*form).can_seek);
    EXPECT_FALSE(seek_to_time(*form, 0));
}

// A library with only its 23 entry points: everything as it always was.
class ClassicLibraryPlayback : public Playback {
protected:
    void SetUp() override
    {
        // The switch has to come before the base set-up, which already starts and uses the
        // library.
        ASSERT_TRUE(switch_test_library(QStringLiteral(QM_BASSMOD_CLASSIC_PATH)));
        Playback::SetUp();
    }
    void TearDown() override
    {
        // The base frees its music through the library that loaded it; only then is the usual one
        // put back for the tests that follow.
        Playback::TearDown();
        EXPECT_TRUE(switch_test_library(QStringLiteral(QM_BASSMOD_PATH)));
    }
};

TEST_F(ClassicLibraryPlayback, BarStepsByOrdersWithoutHintOrSeeking)
{
    add_module("tune.xm", module_bytes(2, 64));
    load_songs({QStringLiteral("Tune|Ann|tune.xm|")});
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    play_first_song(*form);
    ASSERT_TRUE(process_state().music_active);
    EXPECT_FALSE(music_library_has_time());

    ASSERT_TRUE(BASSMOD_MusicSetPosition(1 | (32u << 16)));
    Timer1Timer(*form);
    // The place is order 1, row 32, but this library gives no time, so the row is left out and the
    // bar stands at 1.0 instead of 1.5.
    EXPECT_EQ(form->ProgressBar1->finePosition(), 1.0);
    EXPECT_EQ(form->ProgressBar1->position(), 1);

    // Waits 1500 ms beyond the hint's normal pause, so that an empty text means no hint and not
    // one that was still to come.
    EXPECT_EQ(hint_over_bar(*form, QPoint(100, 5), FlatHint::kHintPauseMs + 1500), QString());

    const NowPlaying now = now_playing(*form);
    EXPECT_FALSE(now.can_seek);
    // Row 32 of order 1 lies at 9600 ms; the answer is the start of the order, 6400 ms.
    EXPECT_NEAR(static_cast<double>(now.position_ms), 6400.0, 100.0); // in steps of an order
    EXPECT_FALSE(seek_to_time(*form, 1000));
    // The refused seek must leave the position alone.
    EXPECT_EQ(order(), 1);

    // Seeking by a click on the bar works as ever.
    form->ProgressBar1->resize(182, form->ProgressBar1->height());
    ProgressBar1MouseDown(*form, 10); // 2 / 182 * 10 = 0.11
    EXPECT_EQ(order(), 0);
}
