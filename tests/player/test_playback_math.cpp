// Playback arithmetic: wrap-around, volume steps, the ramp, the position shown, seeking.
#include "player/playback_math.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <climits>

using namespace quiltmark;

TEST(SongIndex, NextAndPreviousWrap)
{
    struct Case {
        int selected, count, next, previous;
    };
    // With -1 selected, next gives the first song and previous the last. An index past the end, 7
    // of 3, is treated the same way: 0 and 2.
    for (const Case c : {Case{0, 3, 1, 2}, Case{1, 3, 2, 0}, Case{2, 3, 0, 1}, Case{-1, 3, 0, 2}, Case{0, 1, 0, 0},
             Case{-1, 1, 0, 0}, Case{7, 3, 0, 2}}) {
        EXPECT_EQ(next_song_index(c.selected, c.count), c.next) << c.selected << "/" << c.count;
        EXPECT_EQ(previous_song_index(c.selected, c.count), c.previous) << c.selected << "/" << c.count;
    }
}

TEST(SongIndex, EmptyListGivesNone)
{
    EXPECT_EQ(next_song_index(-1, 0), -1);
    EXPECT_EQ(next_song_index(0, 0), -1);
    EXPECT_EQ(previous_song_index(-1, 0), -1);
}

TEST(Volume, StepsStayWithinRange)
{
    EXPECT_EQ(stepped_volume(98, 7), 100);
    EXPECT_EQ(stepped_volume(3, -7), 0);
    EXPECT_EQ(stepped_volume(50, 7), 57);
    EXPECT_EQ(stepped_volume(50, -7), 43);
    // INT_MAX + 7 and INT_MIN - 7 do not fit in an int, so the limits must hold without relying on
    // a plain int sum.
    EXPECT_EQ(stepped_volume(INT_MAX, 7), 100);
    EXPECT_EQ(stepped_volume(INT_MIN, -7), 0);
}

TEST(Volume, RampReaches100In50TicksAndNeverLowers)
{
    int volume = 0;
    int ticks = 0;
    // ramp_volume returns the next volume, or nullopt when the ramp is over. Steps of 2 take 0 to
    // 100 in 50 ticks.
    while (const auto next = ramp_volume(volume)) {
        volume = *next;
        ++ticks;
    }
    EXPECT_EQ(volume, 100);
    EXPECT_EQ(ticks, 50);
    // A step of 2 from 99 would pass 100, so without a ceiling argument the ramp ends at 99.
    EXPECT_EQ(ramp_volume(99), std::nullopt);
    EXPECT_EQ(ramp_volume(98), 100);
    EXPECT_EQ(ramp_volume(100), std::nullopt);
    EXPECT_EQ(ramp_volume(INT_MAX), std::nullopt);
}

TEST(Volume, RampToARememberedVolumeEndsExactlyThere)
{
    struct Case {
        int from, ceiling, end, ticks;
    };
    // From 0 to 57 takes 28 steps of 2 to reach 56, then one step of 1, so 29 ticks. A start above
    // the ceiling, 80 against 57, stays where it is, and ceilings of 1000 and -5 act as 100 and 0.
    for (const Case c : {Case{0, 57, 57, 29}, Case{0, 56, 56, 28}, Case{57, 57, 57, 0}, Case{80, 57, 80, 0},
             Case{0, 0, 0, 0}, Case{55, 56, 56, 1}, Case{0, 1000, 100, 50}, Case{0, -5, 0, 0}}) {
        int volume = c.from;
        int ticks = 0;
        while (const auto next = ramp_volume(volume, c.ceiling)) {
            volume = *next;
            ++ticks;
            // Stops a ramp that never returns nullopt from hanging the test run; the longest row
            // needs 50 ticks.
            ASSERT_LE(ticks, 100) << "the ramp never ends";
        }
        EXPECT_EQ(volume, c.end) << c.from << " to " << c.ceiling;
        EXPECT_EQ(ticks, c.ticks) << c.from << " to " << c.ceiling;
    }
    // The ceiling 100 keeps the ramp as it always was.
    EXPECT_EQ(ramp_volume(99, 100), std::nullopt);
}

TEST(Volume, FadeRisesToTheStartUpVolume)
{
    // The first argument is the percentage of the fade that is done, the second the volume to
    // reach: 52 * 57 / 100 gives 29. A target above 100 counts as 100, and negative progress as 0.
    EXPECT_EQ(faded_volume(0, 100), 0);
    EXPECT_EQ(faded_volume(48, 100), 48);
    EXPECT_EQ(faded_volume(100, 100), 100);
    EXPECT_EQ(faded_volume(100, 57), 57);
    EXPECT_EQ(faded_volume(52, 57), 29); // 29.64, rounded down
    EXPECT_EQ(faded_volume(100, 0), 0);
    EXPECT_EQ(faded_volume(100, 1000000000), 100);
    EXPECT_EQ(faded_volume(-4, 57), 0);
}

TEST(Texts, PausedApplicationTitleEndsWithTheMark)
{
    const QString title =
        playing_application_title(QStringLiteral("Disk"), QStringLiteral("Tune"), QStringLiteral("Ann"));
    EXPECT_EQ(shown_application_title(title, false), title);
    EXPECT_EQ(shown_application_title(title, true), QStringLiteral("Disk - \"Tune\" by Ann (paused)"));
}

TEST(Position, FailureShowsZeroElseLow16Bits)
{
    // Only the full 32-bit value with all bits set means failure. 0xFFFF0003 has the same high
    // half but is a real position, 3.
    EXPECT_EQ(shown_position(0xFFFFFFFFu), 0);
    EXPECT_EQ(shown_position(0x00050016u), 22);
    EXPECT_EQ(shown_position(0xFFFF0003u), 3);
    EXPECT_EQ(shown_position(0), 0);
}

TEST(Position, FinerValueAddsThePartOfTheOrderPlayed)
{
    struct Case {
        std::uint32_t word, rows;
        double shown;
    };
    // The low 16 bits hold the order and the high 16 bits the row, so order 3 at row 32 of 64 is 3
    // + 32/64 = 3.5. Row 70 of 64 is held at 63, which keeps the result below the next order. A
    // row count with all bits set is a failure and counts as unknown.
    for (const Case c : {Case{3 | (32u << 16), 64, 3.5}, Case{3, 64, 3.0}, Case{0 | (63u << 16), 64, 63.0 / 64},
             Case{2 | (70u << 16), 64, 2 + 63.0 / 64}, // a row past the pattern stays within the order
             Case{3 | (32u << 16), 0, 3.0},            // no rows known: the order alone
             Case{3 | (32u << 16), 0xFFFFFFFFu, 3.0}, Case{0xFFFFFFFFu, 64, 0.0}}) {
        EXPECT_DOUBLE_EQ(shown_fine_position(c.word, c.rows), c.shown) << std::hex << c.word << " " << c.rows;
    }
}

TEST(Position, TimeHintInMinutesAndSeconds)
{
    // Milliseconds are cut, not rounded: 83,999 is still 83 seconds, 1:23. Minutes run on past 60
    // without an hours part, and a negative time on either side gives an empty hint.
    EXPECT_EQ(time_hint(83'999, 172'000), QStringLiteral("1:23 / 2:52"));
    EXPECT_EQ(time_hint(0, 5'000), QStringLiteral("0:00 / 0:05"));
    EXPECT_EQ(time_hint(3'725'000, 3'725'000), QStringLiteral("62:05 / 62:05"));
    EXPECT_EQ(time_hint(-1, 5'000), QString());
    EXPECT_EQ(time_hint(1'000, -1), QString());
}

TEST(Seek, NearestOrderHalvesToEven)
{
    struct Case {
        int max, width, x;
        std::uint32_t order;
    };
    // The order is max * x / width. 10 * 1 / 4 = 2.5 goes to 2 and 10 * 3 / 4 = 7.5 goes to 8, so
    // a half goes to the even neighbour; 40 * 100 / 182 = 21.98 simply goes to 22.
    for (const Case c : {Case{40, 182, 91, 20}, Case{40, 182, 100, 22}, Case{10, 4, 1, 2}, Case{10, 4, 3, 8},
             Case{10, 4, 0, 0}, Case{10, 4, 4, 10}}) {
        EXPECT_EQ(seek_order(c.max, c.width, c.x), c.order) << c.max << " " << c.width << " " << c.x;
    }
}

TEST(Seek, DegenerateBarsDoNotSeekWildly)
{
    // A bar without width gives no order at all, which differs from order 0, the result for a
    // click left of the bar. Orders are capped at 65535, the most that 16 bits hold.
    EXPECT_EQ(seek_order(40, 0, 10), std::nullopt);
    EXPECT_EQ(seek_order(40, -3, 10), std::nullopt);
    EXPECT_EQ(seek_order(40, 10, -5), 0u);
    EXPECT_EQ(seek_order(INT_MAX, 1, INT_MAX), 65535u);
}

TEST(Texts, HintAndApplicationTitle)
{
    EXPECT_EQ(playing_hint(QStringLiteral("Tune"), QStringLiteral("Ann")), QStringLiteral("playing \"Tune\" by Ann"));
    EXPECT_EQ(playing_application_title(QStringLiteral("Disk"), QStringLiteral("Tune"), QStringLiteral("Ann")),
        QStringLiteral("Disk - \"Tune\" by Ann"));
}
