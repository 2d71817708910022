/*
 * Measures captured stereo sound: its level, where it begins, where a passage recurs and by what
 * factor its level changed. Positions come in as frames and are turned into indexes of the
 * interleaved samples inside. The passage search compares left + right sums, first coarsely over
 * the whole range, then frame by frame around the best hit, which keeps the costly full comparison
 * to a few offsets.
 */
#include "sound_probe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

std::size_t frame_count(const std::vector<std::int16_t>& s) { return s.size() / kChannels; }

// Left + right of each frame in [from, from + count), averaged over `step` frames.
std::vector<double> mono(const std::vector<std::int16_t>& s, std::size_t from, std::size_t count, std::size_t step)
{
    std::vector<double> out;
    const std::size_t end = std::min(from + count, frame_count(s));
    // A remainder shorter than `step` is dropped: 20 frames in steps of 8 give two values.
    for (std::size_t f = from; f + step <= end; f += step) {
        double sum = 0;
        for (std::size_t k = f; k < f + step; ++k)
            sum += static_cast<double>(s[k * 2]) + s[k * 2 + 1];
        out.push_back(sum / static_cast<double>(step));
    }
    return out;
}

// Normalised correlation of x with y from `offset` on, over x's length.
double correlation(const std::vector<double>& x, const std::vector<double>& y, std::size_t offset)
{
    double xy = 0, xx = 0, yy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        xy += x[i] * y[offset + i];
        xx += x[i] * x[i];
        yy += y[offset + i] * y[offset + i];
    }
    // Dividing by both energies makes the result independent of volume; silence on either side
    // gives 0 instead of a division by zero.
    return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
}

} // namespace

double rms_frames(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count)
{
    const std::size_t end = std::min(from + count, frame_count(samples));
    // Also catches a zero count, and keeps the unsigned `end - from` below from wrapping.
    if (from >= end)
        return 0;
    double sum = 0;
    for (std::size_t i = from * kChannels; i < end * kChannels; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>((end - from) * kChannels));
}

int peak_frames(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count)
{
    const std::size_t end = std::min(from + count, frame_count(samples));
    int peak = 0;
    // Widened to int because the absolute value of -32768 does not fit 16 bits.
    for (std::size_t i = from * kChannels; i < end * kChannels; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    return peak;
}

std::optional<std::size_t> first_sound(const std::vector<std::int16_t>& samples, std::size_t from)
{
    // Either channel counts: a first non-zero sample at index 7 is frame 3.
    for (std::size_t i = from * kChannels; i < samples.size(); ++i)
        if (samples[i] != 0)
            return i / kChannels;
    return std::nullopt;
}

std::optional<Match> find_passage(const std::vector<std::int16_t>& a, std::size_t a_from, std::size_t length,
    const std::vector<std::int16_t>& b, std::size_t b_from, std::size_t b_to)
{
    if (a_from + length > frame_count(a) || b_to < b_from || b_to + length > frame_count(b))
        return std::nullopt;
    // Coarse: every 8th frame, on averages of 8 frames.
    constexpr std::size_t step = 8;
    const std::vector<double> x = mono(a, a_from, length, step);
    const std::vector<double> y = mono(b, b_from, b_to - b_from + length, step);
    if (x.empty() || y.size() < x.size())
        return std::nullopt;
    std::size_t best = 0;
    // Below any correlation, so the first offset is always taken.
    double best_c = -2;
    for (std::size_t off = 0; off + x.size() <= y.size(); ++off) {
        const double c = correlation(x, y, off);
        if (c > best_c) {
            best_c = c;
            best = off;
        }
    }
    // Fine: every frame around the coarse answer.
    const std::vector<double> xf = mono(a, a_from, length, 1);
    // Back to frames: with b_from 1000 and best 5, the centre is 1040 and starts 1032 to 1048 are
    // tried.
    const std::size_t centre = b_from + best * step;
    // Compared before subtracting, since the unsigned difference could wrap below zero.
    const std::size_t lo = centre > b_from + step ? centre - step : b_from;
    const std::size_t hi = std::min(centre + step, b_to);
    const std::vector<double> yf = mono(b, lo, hi - lo + length, 1);
    Match m{centre, -2};
    for (std::size_t off = 0; lo + off <= hi && off + xf.size() <= yf.size(); ++off) {
        const double c = correlation(xf, yf, off);
        if (c > m.correlation) {
            m.correlation = c;
            m.b_from = lo + off;
        }
    }
    return m;
}

double gain_between(const std::vector<std::int16_t>& a, std::size_t a_from, const std::vector<std::int16_t>& b,
    std::size_t b_from, std::size_t length)
{
    // The inner minimums turn a start beyond the end into zero frames left, and so a gain of 0.
    const std::size_t n = std::min(
        {length, frame_count(a) - std::min(a_from, frame_count(a)), frame_count(b) - std::min(b_from, frame_count(b))});
    double ab = 0, aa = 0;
    for (std::size_t i = 0; i < n * kChannels; ++i) {
        const double x = a[a_from * kChannels + i];
        ab += x * b[b_from * kChannels + i];
        aa += x * x;
    }
    // If b is a at half volume, this gives 0.5; an inverted copy gives a negative factor.
    return aa > 0 ? ab / aa : 0;
}
