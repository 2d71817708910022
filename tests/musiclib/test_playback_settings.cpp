// The mapping of music flags onto libopenmpt's settings.
#include "musiclib/bassmod.h"
#include "musiclib/playback_settings.h"
#include "tests/support/module_writer.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>

#include <sstream>

using namespace quiltmark;

namespace {

// Turns flag words into PlaybackSettings and checks them in three ways. Single flags and pairs are
// compared with the flagless defaults plus the expected changes, one combined flag word is checked
// on its own, and finally settings are applied to a real libopenmpt module and read back through
// its own getters. The first two tests need no module, so a failure there lies in the mapping,
// while one in the last test alone points to how the settings are applied.
TEST(PlaybackSettings, EachFlagSetsItsOwnSetting)
{
    const PlaybackSettings none = playback_settings(0);
    EXPECT_EQ(none.ramping_strength, 0);
    EXPECT_EQ(none.interpolation_filter_length, 8);
    EXPECT_FALSE(none.emulate_amiga);
    EXPECT_FALSE(none.loop);
    EXPECT_FALSE(none.stop_notes_on_seek);
    EXPECT_TRUE(none.sync_samples_on_seek);
    EXPECT_EQ(none.surround, Surround::none);
    EXPECT_FALSE(none.stop_on_backjump);

    struct Case {
        std::uint32_t flags;
        // Edits a copy of the defaults into the expected result. A plain function pointer is
        // enough because none of the lambdas below captures anything.
        void (*expect)(PlaybackSettings&);
    };
    const Case cases[] = {
        {BASSMOD_MUSIC_RAMP, [](PlaybackSettings& s) { s.ramping_strength = -1; }},
        {BASSMOD_MUSIC_RAMP_SOFT, [](PlaybackSettings& s) { s.ramping_strength = 5; }},
        {BASSMOD_MUSIC_RAMP | BASSMOD_MUSIC_RAMP_SOFT, [](PlaybackSettings& s) { s.ramping_strength = 5; }},
        {BASSMOD_MUSIC_LOOP, [](PlaybackSettings& s) { s.loop = true; }},
        {BASSMOD_MUSIC_FT2, [](PlaybackSettings& s) { s.interpolation_filter_length = 2; }},
        {BASSMOD_MUSIC_PT1,
            [](PlaybackSettings& s) {
                s.emulate_amiga = true;
                s.amiga_a500 = true;
                s.interpolation_filter_length = 1;
            }},
        {BASSMOD_MUSIC_FT2 | BASSMOD_MUSIC_PT1,
            [](PlaybackSettings& s) {
                // With both flags the filter length is 1, not the 2 that BASSMOD_MUSIC_FT2 gives
                // alone, so BASSMOD_MUSIC_PT1 must win whatever order the mapping tests the bits
                // in.
                s.emulate_amiga = true;
                s.amiga_a500 = true;
                s.interpolation_filter_length = 1;
            }},
        {BASSMOD_MUSIC_STOP_NOTES_ON_SEEK,
            [](PlaybackSettings& s) {
                s.stop_notes_on_seek = true;
                // The one flag that also turns a default off: sample syncing is true without it.
                s.sync_samples_on_seek = false;
            }},
        {BASSMOD_MUSIC_SURROUND1, [](PlaybackSettings& s) { s.surround = Surround::invert_right; }},
        {BASSMOD_MUSIC_SURROUND2, [](PlaybackSettings& s) { s.surround = Surround::inverted_crossfeed; }},
        {BASSMOD_MUSIC_SURROUND1 | BASSMOD_MUSIC_SURROUND2,
            [](PlaybackSettings& s) { s.surround = Surround::inverted_crossfeed; }},
        {BASSMOD_MUSIC_STOP_ON_BACKJUMP, [](PlaybackSettings& s) { s.stop_on_backjump = true; }},
        {8 | 64 | 128 | 4096 | 0x80000000u, [](PlaybackSettings&) {}}, // unknown bits: no effect
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        PlaybackSettings expected = none;
        c.expect(expected);
        // Comparing whole structs also catches a flag that disturbs a setting it does not own.
        EXPECT_EQ(playback_settings(c.flags), expected);
    }
}

TEST(PlaybackSettings, TheProgramsDefaultFlags)
{
    const PlaybackSettings s = playback_settings(258); // sensitive ramping, stop notes on seek
    EXPECT_EQ(s.ramping_strength, 5);
    EXPECT_TRUE(s.stop_notes_on_seek);
    EXPECT_FALSE(s.loop);
}

TEST(PlaybackSettings, AppliedToAModuleTheyAreWhatLibopenmptReports)
{
    std::ostringstream log;
    // The same module takes every flag word in turn, so applying settings must also undo the
    // previous ones: ramping has to fall from 5 back to 0 for the last word.
    openmpt::module_ext module(write_mod(tone_module(10)), log);
    for (const std::uint32_t flags :
        {0u, 258u, 0xFFFFu, static_cast<std::uint32_t>(BASSMOD_MUSIC_PT1 | BASSMOD_MUSIC_LOOP)}) {
        SCOPED_TRACE(flags);
        const PlaybackSettings s = playback_settings(flags);
        apply_playback_settings(module, s);
        EXPECT_EQ(module.get_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH), s.ramping_strength);
        EXPECT_EQ(
            module.get_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH), s.interpolation_filter_length);
        EXPECT_EQ(module.ctl_get_boolean("render.resampler.emulate_amiga"), s.emulate_amiga);
        EXPECT_EQ(module.ctl_get_text("render.resampler.emulate_amiga_type"), s.amiga_a500 ? "a500" : "auto");
        EXPECT_EQ(module.ctl_get_text("play.at_end"), s.loop ? "continue" : "stop");
        EXPECT_EQ(module.ctl_get_boolean("seek.sync_samples"), s.sync_samples_on_seek);
        // Looping goes through play.at_end alone. The repeat count stays 0 even with the loop
        // flag, so libopenmpt still reports each end of the song instead of repeating inside a
        // read.
        EXPECT_EQ(module.get_repeat_count(), 0);
    }
}

} // namespace
