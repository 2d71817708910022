#pragma once
// Turns libopenmpt's 16-bit stereo frames into the output device's samples:
// volume and amplification (one linear gain), surround, mono, 8 or 16 bits.
// Plain functions without allocation, safe to call from the audio thread.
#include "musiclib/playback_settings.h"

#include <cstddef>
#include <cstdint>

namespace quiltmark {

struct OutputFormat {
    std::uint32_t rate = 44100; // frames per second
    bool eight_bit = false;     // unsigned 8-bit samples (silence 0x80), else signed 16-bit native order
    bool mono = false;          // one channel, else interleaved left, right

    bool operator==(const OutputFormat&) const = default;
};

// Bytes of one frame: 1, 2 or 4.
std::size_t bytes_per_frame(const OutputFormat& format);

// The gain for `volume` (0..100) and `amplify` (0..100, 50 = unchanged):
// volume / 100 * amplify / 50, in units of 1/65536.
std::uint32_t output_gain(std::uint32_t volume, std::uint32_t amplify);
constexpr std::uint32_t unity_gain = 65536;

// Writes `frames` frames to `out` from `stereo` (interleaved left, right).
// Each sample is multiplied by a gain in units of 1/65536 (rounded to
// nearest): `gain_to`, or, when `gain_from` differs, a gain moving in a
// straight line from `gain_from` at the first frame to `gain_to` after the
// last (so a volume change does not click). Then `surround` is applied
// (stereo output only); mono takes (left + right) / 2; 8-bit output keeps the
// high byte (rounded). Values are clipped to the sample range. With unity
// gain, no surround and 16-bit stereo it is a copy.
void convert_frames(const std::int16_t* stereo, std::size_t frames, std::uint32_t gain_from, std::uint32_t gain_to,
    Surround surround, const OutputFormat& format, std::uint8_t* out);

// Writes `frames` frames of silence.
void fill_silence(std::uint8_t* out, std::size_t frames, const OutputFormat& format);

} // namespace quiltmark
