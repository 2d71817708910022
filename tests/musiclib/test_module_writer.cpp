// The test module writer makes modules that libopenmpt reads as described.
#include "tests/support/module_writer.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace {

// Writes modules from descriptions and lets libopenmpt, a reader independent of the writer, report
// what they hold: length, orders, channels, commands and pitch. open parses the bytes and throws
// when libopenmpt refuses them, which fails the test; measured_cycle renders a stretch of sound
// and measures its pitch. The last test turns to descriptions that the writer has to reject with
// an exception.
std::unique_ptr<openmpt::module> open(const std::vector<std::uint8_t>& bytes)
{
    std::ostringstream log;
    return std::make_unique<openmpt::module>(bytes, log);
}

// Frames per cycle of the left channel over the first `seconds`.
double measured_cycle(openmpt::module& m, double seconds)
{
    std::vector<float> buffer(static_cast<std::size_t>(seconds * 44100) * 2);
    const std::size_t frames = m.read_interleaved_stereo(44100, buffer.size() / 2, buffer.data());
    std::size_t first = 0, last = 0, crossings = 0;
    for (std::size_t i = 1; i < frames; ++i) {
        // A cycle starts where the signal goes from below zero to zero or above; even indexes are
        // the left channel.
        if (buffer[2 * (i - 1)] < 0 && buffer[2 * i] >= 0) {
            if (crossings++ == 0)
                first = i;
            last = i;
        }
    }
    // n crossings enclose n - 1 cycles: crossings at frames 100, 268 and 436 give 336 / 2 = 168.
    // Fewer than two enclose none and give 0.
    return crossings > 1 ? double(last - first) / double(crossings - 1) : 0.0;
}

TEST(ModuleWriter, ToneModuleLastsOneSecondInBothFormats)
{
    for (const auto& [format, bytes] :
        {std::pair{"mod", write_mod(tone_module(10))}, std::pair{"xm", write_xm(tone_module(10))}}) {
        SCOPED_TRACE(format);
        const auto m = open(bytes);
        EXPECT_EQ(m->get_metadata("type"), format);
        // A tick lasts 2.5 / 150 s and a row has 6 of them, which makes 0.1 s; ten rows take
        // exactly 1 s.
        EXPECT_DOUBLE_EQ(m->get_duration_seconds(), 1.0);
        EXPECT_EQ(m->get_num_orders(), 1);
        EXPECT_EQ(m->get_num_channels(), 4);
        // 2205 frames are 0.05 s, half of row 0, so its commands have run when speed and tempo are
        // read.
        std::vector<float> buffer(2 * 2205);
        m->read_interleaved_stereo(44100, 2205, buffer.data()); // MOD sets the tempo in row 0
        EXPECT_EQ(m->get_current_speed(), 6);
        EXPECT_EQ(m->get_current_tempo(), 150);
        // The pattern break in row 9 is what ends a 64-row MOD pattern after ten rows.
        EXPECT_EQ(m->format_pattern_row_channel_command(0, 9, 1, openmpt::module::command_effect), "D");
    }
}

TEST(ModuleWriter, NotesPlayAtTheirPitch)
{
    // XM: C-4 plays the sample at 8363 Hz; a 32-sample square wave: 261.3 Hz.
    const auto xm = open(write_xm(tone_module(10, 61)));
    // 8363 / 32 = 261.3 cycles a second make about 168.7 frames each, so 1 % allows about 1.7
    // frames.
    const double xm_expected = 44100.0 / (xm_note_rate(61) / 32.0);
    EXPECT_NEAR(measured_cycle(*xm, 0.5), xm_expected, xm_expected * 0.01);
    // MOD: C-2 is Amiga period 428, close to the same rate.
    const auto mod = open(write_mod(tone_module(10, 49)));
    const double mod_expected = 44100.0 / (xm_note_rate(49) / 32.0);
    // Twice the XM tolerance, since Amiga periods are whole numbers and only come near the rate.
    EXPECT_NEAR(measured_cycle(*mod, 0.5), mod_expected, mod_expected * 0.02);
}

TEST(ModuleWriter, BackwardJumpModulePlaysThreeParts)
{
    for (const auto& bytes : {write_mod(backward_jump_module()), write_xm(backward_jump_module())}) {
        const auto m = open(bytes);
        // 0.1 s for the short part and 1 s for each of the other two, so the jump back is followed
        // just once.
        EXPECT_NEAR(m->get_duration_seconds(), 2.1, 1e-9);
        EXPECT_EQ(m->get_num_orders(), 3);
        EXPECT_EQ(m->format_pattern_row_channel_command(2, 9, 1, openmpt::module::command_effect), "B");
    }
}

TEST(ModuleWriter, XmPatternsMayHaveAnyRowCountAndChannels)
{
    TestModule m;
    m.channels = 6;
    m.samples.push_back(TestSample{Waveform::sine, 64, 6400, 127, 64, true, 255, 12});
    TestPattern& p = m.add_pattern(16);
    // Channel 5 is the last of the six, beyond the four that the other modules here use.
    p.at(0, 5) = TestCell{49, 1, 32};
    p.at(8, 5).note = 97; // key-off
    m.orders = {0, 0};
    const auto module = open(write_xm(m));
    EXPECT_EQ(module->get_num_channels(), 6);
    EXPECT_EQ(module->get_pattern_num_rows(0), 16);
    EXPECT_EQ(module->get_num_orders(), 2);
    EXPECT_EQ(module->format_pattern_row_channel_command(0, 8, 5, openmpt::module::command_note), "===");
}

TEST(ModuleWriter, DescriptionsAFormatCannotHoldAreRefused)
{
    TestModule six = tone_module(10);
    six.channels = 6;
    EXPECT_THROW(write_mod(six), std::invalid_argument);

    TestModule low = tone_module(10, 20);
    EXPECT_THROW(write_mod(low), std::invalid_argument); // below ProTracker's notes
    EXPECT_NO_THROW(write_xm(low));

    TestModule missing = tone_module(10);
    // Order 1 names a pattern that the module does not have.
    missing.orders = {0, 1};
    EXPECT_THROW(write_xm(missing), std::invalid_argument);

    TestModule short_rows = tone_module(10);
    // A MOD pattern has a fixed 64 rows, so 32 cannot be stored.
    short_rows.patterns[0] = TestPattern(32, 4);
    EXPECT_THROW(write_mod(short_rows), std::invalid_argument);

    TestModule busy = tone_module(10);
    busy.patterns[0].at(0, 3).effect = 'C';
    EXPECT_THROW(write_mod(busy), std::invalid_argument); // no room for the tempo
    // Rows run from 0 to 9, so row 10 is the first one outside.
    EXPECT_THROW(TestPattern(10, 4).at(10, 0), std::out_of_range);
}

} // namespace
