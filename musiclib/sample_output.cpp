/*
 * Converts 16-bit stereo frames to the output format one frame at a time: gain first, then either
 * the mono mix or the surround effect, then storing. Mono output skips surround. A gain is fixed
 * point with 16 fraction bits, and it may slide from one value to another across a block.
 */
#include "musiclib/sample_output.h"

#include <algorithm>
#include <cstring>

namespace quiltmark {

namespace {

inline std::int32_t clip16(std::int32_t v) { return std::clamp<std::int32_t>(v, -32768, 32767); }

// With gain 32768 (one half), 3 gives (98304 + 32768) >> 16 = 2 and -3 gives -1, so halves round
// upwards. For a 16-bit v the shifted product fits 32 bits whatever the gain.
inline std::int32_t scaled(std::int32_t v, std::uint32_t gain)
{
    const std::int64_t product = static_cast<std::int64_t>(v) * gain + 32768; // round to nearest
    return clip16(static_cast<std::int32_t>(product >> 16));
}

// Rounding takes 32767 to 128, one too many, hence the min; -32768 gives 0 and silence gives 128.
inline std::uint8_t to_u8(std::int32_t v) { return static_cast<std::uint8_t>(std::min((v + 128) >> 8, 127) + 128); }

inline void store(std::uint8_t* out, std::size_t index, std::int32_t v, bool eight_bit)
{
    if (eight_bit) {
        out[index] = to_u8(v);
    } else {
        const auto s = static_cast<std::int16_t>(v);
        std::memcpy(out + 2 * index, &s, sizeof s);
    }
}

} // namespace

std::size_t bytes_per_frame(const OutputFormat& format)
{
    return (format.eight_bit ? 1u : 2u) * (format.mono ? 1u : 2u);
}

std::uint32_t output_gain(std::uint32_t volume, std::uint32_t amplify)
{
    // Volume 100 with amplify 50 gives exactly unity_gain. Multiplying in 64 bits before dividing
    // keeps the fraction.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(volume) * amplify * unity_gain / 5000);
}

void convert_frames(const std::int16_t* in, std::size_t frames, std::uint32_t gain_from, std::uint32_t gain_to,
    Surround surround, const OutputFormat& format, std::uint8_t* out)
{
    const bool ramp = gain_from != gain_to && frames > 0;
    if (!ramp && !format.mono && !format.eight_bit && gain_to == unity_gain && surround == Surround::none) {
        std::memcpy(out, in, frames * 4);
        return;
    }
    // This is the whole change, not a step per frame; dividing last avoids a build-up of rounding.
    // From 0 to 65536 over 4 frames the gains are 0, 16384, 32768 and 49152: gain_to itself is
    // left for the next block to start from.
    const std::int64_t step = ramp ? (static_cast<std::int64_t>(gain_to) - gain_from) : 0;
    for (std::size_t i = 0; i < frames; ++i) {
        std::int32_t left = in[2 * i];
        std::int32_t right = in[2 * i + 1];
        const std::uint32_t gain = ramp ? static_cast<std::uint32_t>(gain_from
                                       + step * static_cast<std::int64_t>(i) / static_cast<std::int64_t>(frames))
                                        : gain_to;
        if (gain != unity_gain) {
            left = scaled(left, gain);
            right = scaled(right, gain);
        }
        if (format.mono) {
            store(out, i, (left + right) >> 1, format.eight_bit);
            continue;
        }
        switch (surround) {
        case Surround::none:
            break;
        case Surround::invert_right:
            // Negating -32768 gives 32768, which needs the clip.
            right = clip16(-right);
            break;
        case Surround::inverted_crossfeed: {
            // Both results come from the old pair before either is replaced: 1000 and 400 become
            // 800 and -100.
            const std::int32_t l = clip16(left - right / 2);
            const std::int32_t r = clip16(right - left / 2);
            left = l;
            right = r;
            break;
        }
        }
        store(out, 2 * i, left, format.eight_bit);
        store(out, 2 * i + 1, right, format.eight_bit);
    }
}

void fill_silence(std::uint8_t* out, std::size_t frames, const OutputFormat& format)
{
    // Unsigned 8-bit samples have their midpoint at 0x80, so zero bytes would be full negative
    // level.
    std::memset(out, format.eight_bit ? 0x80 : 0, frames * bytes_per_frame(format));
}

} // namespace quiltmark
