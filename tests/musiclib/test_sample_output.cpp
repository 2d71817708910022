// Conversion of rendered frames into the output format.
#include "musiclib/sample_output.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace quiltmark;

namespace {

// Pushes small hand-made stereo blocks through the conversion and compares every output sample
// with a value worked out by hand. The convert helper sizes the buffer from bytes_per_frame and
// returns raw bytes, which 8-bit tests compare directly and 16-bit tests first pass through
// as_s16. Gain, rounding, clipping, mono mixing and surround are thus each tested on exact
// numbers.
std::vector<std::int16_t> as_s16(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

// Leaving out gain_from keeps the gain constant over the block: 0xFFFFFFFF stands for "same as
// gain". Passing another value makes the gain slide from it to gain.
std::vector<std::uint8_t> convert(const std::vector<std::int16_t>& stereo, std::uint32_t gain, Surround surround,
    const OutputFormat& format, std::uint32_t gain_from = 0xFFFFFFFF)
{
    const std::size_t frames = stereo.size() / 2;
    std::vector<std::uint8_t> out(frames * bytes_per_frame(format));
    convert_frames(
        stereo.data(), frames, gain_from == 0xFFFFFFFF ? gain : gain_from, gain, surround, format, out.data());
    return out;
}

TEST(SampleOutput, BytesPerFrame)
{
    EXPECT_EQ(bytes_per_frame({44100, false, false}), 4u);
    EXPECT_EQ(bytes_per_frame({44100, true, false}), 2u);
    EXPECT_EQ(bytes_per_frame({44100, false, true}), 2u);
    EXPECT_EQ(bytes_per_frame({44100, true, true}), 1u);
}

TEST(SampleOutput, GainIsVolumeTimesAmplification)
{
    // Amplification 50 is neutral, so the factor is volume * amplification / 5000: 50 * 50 gives
    // one half, 100 * 100 gives two.
    EXPECT_EQ(output_gain(100, 50), unity_gain);
    EXPECT_EQ(output_gain(50, 50), unity_gain / 2);
    EXPECT_EQ(output_gain(0, 50), 0u);
    EXPECT_EQ(output_gain(100, 100), 2 * unity_gain);
    EXPECT_EQ(output_gain(100, 0), 0u);
}

TEST(SampleOutput, SixteenBitStereoScalesLinearlyAndClips)
{
    const std::vector<std::int16_t> in{16384, -8192, 32767, -32768, 0, 1000};
    EXPECT_EQ(as_s16(convert(in, unity_gain, Surround::none, {})), in);
    // Half of 32767 is 16383.5 and rounds up to 16384.
    EXPECT_EQ(as_s16(convert(in, unity_gain / 2, Surround::none, {})),
        (std::vector<std::int16_t>{8192, -4096, 16384, -16384, 0, 500}));
    EXPECT_EQ(as_s16(convert(in, 0, Surround::none, {})), (std::vector<std::int16_t>(6, 0)));
    EXPECT_EQ(as_s16(convert(in, 2 * unity_gain, Surround::none, {})),
        (std::vector<std::int16_t>{32767, -16384, 32767, -32768, 0, 2000}));
}

TEST(SampleOutput, AChangedGainMovesInAStraightLine)
{
    const std::vector<std::int16_t> in(8, 10000); // four frames
    // Frame i of n gets from + (to - from) * i / n, here 0, 1/4, 1/2 and 3/4. The target itself is
    // left to the next block's first frame, so no gain step is repeated at the seam. Both channels
    // of a frame share one gain.
    EXPECT_EQ(as_s16(convert(in, unity_gain, Surround::none, {}, 0)),
        (std::vector<std::int16_t>{0, 0, 2500, 2500, 5000, 5000, 7500, 7500}));
    EXPECT_EQ(as_s16(convert(in, 0, Surround::none, {}, unity_gain)),
        (std::vector<std::int16_t>{10000, 10000, 7500, 7500, 5000, 5000, 2500, 2500}));
}

TEST(SampleOutput, EightBitIsUnsignedAndRounded)
{
    // The values around 128 pin the rounding: 127 / 256 rounds to 0 and gives 128, 128 / 256
    // rounds up to 129, and -129 / 256 rounds to -1, giving 127. 32767 would round to 256 and must
    // clip to 255.
    const std::vector<std::int16_t> in{0, 16384, -32768, 32767, 127, 128, -129, -32768};
    EXPECT_EQ(convert(in, unity_gain, Surround::none, {44100, true, false}),
        (std::vector<std::uint8_t>{128, 192, 0, 255, 128, 129, 127, 0}));
}

TEST(SampleOutput, MonoIsTheAverage)
{
    // The second pair exposes surround leaking into mono: with the right side inverted it would
    // average 8192 instead of 0. The last pair sums to -65536, which does not fit 16 bits before
    // halving.
    const std::vector<std::int16_t> in{16384, 0, 8192, -8192, -32768, -32768};
    EXPECT_EQ(as_s16(convert(in, unity_gain, Surround::none, {44100, false, true})),
        (std::vector<std::int16_t>{8192, 0, -32768}));
    // Surround has no effect in mono.
    EXPECT_EQ(as_s16(convert(in, unity_gain, Surround::invert_right, {44100, false, true})),
        (std::vector<std::int16_t>{8192, 0, -32768}));
    EXPECT_EQ(convert(in, unity_gain, Surround::none, {44100, true, true}), (std::vector<std::uint8_t>{160, 128, 0}));
}

TEST(SampleOutput, SurroundKinds)
{
    // Both kinds leave the 16-bit range in the second frame: inverting -32768 gives 32768, clipped
    // to 32767, and the crossfeed gives -32768 - 50, clipped to -32768.
    const std::vector<std::int16_t> in{16384, 8192, 100, -32768};
    EXPECT_EQ(as_s16(convert(in, unity_gain, Surround::invert_right, {})),
        (std::vector<std::int16_t>{16384, -8192, 100, 32767}));
    // L - R/2 and R - L/2, clipped.
    EXPECT_EQ(as_s16(convert(in, unity_gain, Surround::inverted_crossfeed, {})),
        (std::vector<std::int16_t>{12288, 0, 16484, -32768}));
}

TEST(SampleOutput, Silence)
{
    // A filler that is neither kind of silence shows bytes left unwritten. Unsigned 8-bit samples
    // rest at 0x80, signed 16-bit ones at 0; four 2-byte frames and two 4-byte frames both fill
    // the 8 bytes.
    std::vector<std::uint8_t> out(8, 0x55);
    fill_silence(out.data(), 4, {44100, true, false});
    EXPECT_EQ(out, (std::vector<std::uint8_t>(8, 0x80)));
    fill_silence(out.data(), 2, {44100, false, false});
    EXPECT_EQ(out, (std::vector<std::uint8_t>(8, 0)));
}

} // namespace
