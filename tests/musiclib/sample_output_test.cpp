// Conversion of rendered frames into the output format.
#include "musiclib/sample_output.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs small stereo buffers through convert_frames and compares the output with values worked out
// by hand. convert sizes its buffer from bytes_per_frame, so the conversions depend on that
// function too, and as_s16 reads 16-bit results back in native byte order. The inputs are
// fractions that a float holds exactly, so the comparisons need no tolerance.
std::vector<std::int16_t> as_s16(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

std::vector<std::uint8_t> convert(const std::vector<float>& stereo, float gain, Surround surround,
                                  const OutputFormat& format)
{
    const std::size_t frames = stereo.size() / 2;
    std::vector<std::uint8_t> out(frames * bytes_per_frame(format));
    convert_frames(stereo.data(), frames, gain, surround, format, out.data());
    return out;
}

TEST(SampleOutput, BytesPerFrame)
{
    EXPECT_EQ(bytes_per_frame({44100, false, false}), 4u);
    EXPECT_EQ(bytes_per_frame({44100, true, false}), 2u);
    EXPECT_EQ(bytes_per_frame({44100, false, true}), 2u);
    EXPECT_EQ(bytes_per_frame({44100, true, true}), 1u);
}

TEST(SampleOutput, SixteenBitStereoWithGainAndClipping)
{
    const std::vector<float> in{0.5f, -0.25f, 1.5f, -1.5f, 0.0f, 1.0f};
    // Full scale is 32768: 0.5 gives 16384, while 1.0 would give 32768 and is held at 32767.
    EXPECT_EQ(as_s16(convert(in, 1.0f, Surround::none, {})),
              (std::vector<std::int16_t>{16384, -8192, 32767, -32768, 0, 32767}));
    // Gain comes before clipping: 1.5 x 0.5 = 0.75 gives 24576, not half of the clipped value.
    EXPECT_EQ(as_s16(convert(in, 0.5f, Surround::none, {})),
              (std::vector<std::int16_t>{8192, -4096, 24576, -24576, 0, 16384}));
    EXPECT_EQ(as_s16(convert(in, 0.0f, Surround::none, {})), (std::vector<std::int16_t>(6, 0)));
}

TEST(SampleOutput, EightBitIsUnsigned)
{
    const std::vector<float> in{0.0f, 0.5f, -1.0f, 2.0f};
    // Silence sits at 128: 0.5 gives 128 + 64 = 192, and 2.0 is held at 255.
    EXPECT_EQ(convert(in, 1.0f, Surround::none, {44100, true, false}), (std::vector<std::uint8_t>{128, 192, 0, 255}));
}

TEST(SampleOutput, MonoIsTheAverage)
{
    const std::vector<float> in{0.5f, 0.0f, 0.25f, -0.25f};
    // (0.5 + 0) / 2 = 0.25 gives 8192. The second frame cancels to 0; with its right side inverted
    // first it would give 8192, so it is the frame that tells the two apart below.
    EXPECT_EQ(as_s16(convert(in, 1.0f, Surround::none, {44100, false, true})), (std::vector<std::int16_t>{8192, 0}));
    // Surround has no effect in mono.
    EXPECT_EQ(as_s16(convert(in, 1.0f, Surround::invert_right, {44100, false, true})),
              (std::vector<std::int16_t>{8192, 0}));
}

TEST(SampleOutput, SurroundKinds)
{
    const std::vector<float> in{0.5f, 0.25f};
    EXPECT_EQ(as_s16(convert(in, 1.0f, Surround::invert_right, {})), (std::vector<std::int16_t>{16384, -8192}));
    // L - R/2 = 0.375, R - L/2 = 0
    EXPECT_EQ(as_s16(convert(in, 1.0f, Surround::inverted_crossfeed, {})), (std::vector<std::int16_t>{12288, 0}));
}

TEST(SampleOutput, Silence)
{
    // The filler 0x55 is silence in neither format, so a byte left unwritten shows.
    std::vector<std::uint8_t> out(8, 0x55);
    fill_silence(out.data(), 4, {44100, true, false});
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}));
    fill_silence(out.data(), 2, {44100, false, false});
    EXPECT_EQ(out, (std::vector<std::uint8_t>(8, 0)));
}

} // namespace
