#pragma once
// Turns libopenmpt's float stereo frames into the output device's samples:
// volume and amplification (one linear gain), surround, mono, 8 or 16 bits.
// Plain functions without allocation, safe to call from the audio thread.
#include "musiclib/playback_settings.h"

#include <cstddef>
#include <cstdint>

struct OutputFormat {
    std::uint32_t rate = 44100; // frames per second
    bool eight_bit = false;     // unsigned 8-bit samples (silence 0x80), else signed 16-bit native order
    bool mono = false;          // one channel, else interleaved left, right

    bool operator==(const OutputFormat&) const = default;
};

// Bytes of one frame: 1, 2 or 4.
std::size_t bytes_per_frame(const OutputFormat& format);

// Writes `frames` frames to `out` from `stereo` (interleaved left, right;
// nominal range -1..1). Each sample is multiplied by `gain`, then `surround`
// is applied (stereo output only), mono takes (left + right) / 2; values are
// rounded and clipped to the sample range.
void convert_frames(const float* stereo, std::size_t frames, float gain, Surround surround,
                    const OutputFormat& format, std::uint8_t* out);

// Writes `frames` frames of silence.
void fill_silence(std::uint8_t* out, std::size_t frames, const OutputFormat& format);
