#pragma once
// Measures captured sound: the raw output of SDL's disk driver as the music
// library opens it, 16-bit signed stereo, interleaved, 44100 frames a second.
//
// Positions and lengths are in frames (one left and one right sample) unless a
// name says samples. Plain functions without state; any thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;
// Loud enough to be music (RMS): the demo songs and the test tones play at some
// 2000 and more at full volume.
inline constexpr double kAudible = 300;
// Seconds after a press, key or command until its effect on the sound is certain.
inline constexpr double kSettled = 0.4;

// Frames in `seconds`.
constexpr std::size_t frames_in(double seconds) { return static_cast<std::size_t>(seconds * kSampleRate); }

// Root-mean-square level of the frames [from, from + count) of `samples` (both
// channels), clipped to what there is; 0 for nothing.
double rms_frames(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count);

// The largest absolute sample value of those frames.
int peak_frames(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count);

// The first frame at or after `from` with a non-zero sample; nullopt when none.
std::optional<std::size_t> first_sound(const std::vector<std::int16_t>& samples, std::size_t from = 0);

// Where the passage a[a_from, a_from + length) is heard again in b, searched from
// b_from to b_to (start positions in b): the start in b where the two agree best
// (normalised correlation of the left + right sum), and how well (-1..1).
struct Match {
    std::size_t b_from = 0;
    double correlation = 0;
};
std::optional<Match> find_passage(const std::vector<std::int16_t>& a, std::size_t a_from, std::size_t length,
    const std::vector<std::int16_t>& b, std::size_t b_from, std::size_t b_to);

// The factor g for which g * a fits b best (least squares) over `length` frames
// from a_from in a and b_from in b; 0 when a is silent there.
double gain_between(const std::vector<std::int16_t>& a, std::size_t a_from, const std::vector<std::int16_t>& b,
    std::size_t b_from, std::size_t length);
