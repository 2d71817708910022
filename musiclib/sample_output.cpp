#include "musiclib/sample_output.h"

#include <cmath>
#include <cstring>

namespace {

inline std::int16_t to_s16(float v)
{
    const float scaled = std::nearbyint(v * 32768.0f);
    if (scaled >= 32767.0f)
        return 32767;
    if (scaled <= -32768.0f)
        return -32768;
    return static_cast<std::int16_t>(scaled);
}

inline std::uint8_t to_u8(float v)
{
    const float scaled = std::nearbyint(v * 128.0f);
    if (scaled >= 127.0f)
        return 255;
    if (scaled <= -128.0f)
        return 0;
    return static_cast<std::uint8_t>(static_cast<int>(scaled) + 128);
}

template <typename Store>
void convert(const float* in, std::size_t frames, float gain, Surround surround, bool mono, Store store)
{
    for (std::size_t i = 0; i < frames; ++i) {
        float left = in[2 * i] * gain;
        float right = in[2 * i + 1] * gain;
        if (mono) {
            store(i, 0, (left + right) * 0.5f);
            continue;
        }
        switch (surround) {
        case Surround::none:
            break;
        case Surround::invert_right:
            right = -right;
            break;
        case Surround::inverted_crossfeed: {
            const float l = left - 0.5f * right;
            const float r = right - 0.5f * left;
            left = l;
            right = r;
            break;
        }
        }
        store(i, 0, left);
        store(i, 1, right);
    }
}

} // namespace

std::size_t bytes_per_frame(const OutputFormat& format)
{
    return (format.eight_bit ? 1u : 2u) * (format.mono ? 1u : 2u);
}

void convert_frames(const float* stereo, std::size_t frames, float gain, Surround surround,
                    const OutputFormat& format, std::uint8_t* out)
{
    const std::size_t channels = format.mono ? 1 : 2;
    if (format.eight_bit) {
        convert(stereo, frames, gain, surround, format.mono,
                [out, channels](std::size_t i, std::size_t c, float v) { out[i * channels + c] = to_u8(v); });
    } else {
        auto* samples = reinterpret_cast<std::int16_t*>(out);
        convert(stereo, frames, gain, surround, format.mono,
                [samples, channels](std::size_t i, std::size_t c, float v) {
                    const std::int16_t s = to_s16(v);
                    std::memcpy(samples + i * channels + c, &s, sizeof s);
                });
    }
}

void fill_silence(std::uint8_t* out, std::size_t frames, const OutputFormat& format)
{
    std::memset(out, format.eight_bit ? 0x80 : 0, frames * bytes_per_frame(format));
}
