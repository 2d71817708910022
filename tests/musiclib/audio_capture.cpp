/*
 * Captures the raw audio that SDL's disk driver writes and measures it. use_disk_output picks the
 * file, read_file and decode_samples turn it into floats from -1 to just below 1, and the rest
 * split these by channel, cut them at silence or reduce them to a level or a cycle length. Samples
 * are interleaved: channel c of frame f is at f * channels + c, so `channels` must be at least 1.
 * Segments count frames, not samples.
 */
#include "tests/musiclib/audio_capture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-musiclib-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and `pattern`
    // then holds the real name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    // The form with an error code does not throw when a file cannot be removed, which matters in a
    // destructor.
    std::filesystem::remove_all(path_, ec);
}

void use_disk_output(const std::string& file)
{
    // Has to run before the audio output is opened. The last argument, 1, replaces a value that is
    // already set.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
}

std::vector<std::uint8_t> read_file(const std::string& path)
{
    // A file that cannot be opened gives an empty vector, not an exception.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<float> decode_samples(const std::vector<std::uint8_t>& bytes, bool eight_bit)
{
    std::vector<float> out;
    // 8-bit samples are unsigned with 128 as the zero line: 0 becomes -1, 128 becomes 0 and 255
    // becomes 127/128.
    if (eight_bit) {
        out.reserve(bytes.size());
        for (std::uint8_t b : bytes)
            out.push_back((static_cast<int>(b) - 128) / 128.0f);
    } else {
        out.reserve(bytes.size() / 2);
        // An odd last byte is ignored: 5 bytes give 2 samples.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            std::int16_t s;
            std::memcpy(&s, bytes.data() + i, 2);
            out.push_back(s / 32768.0f);
        }
    }
    return out;
}

std::vector<float> channel_of(const std::vector<float>& interleaved, int channels, int channel)
{
    std::vector<float> out;
    for (std::size_t i = static_cast<std::size_t>(channel); i < interleaved.size();
         i += static_cast<std::size_t>(channels))
        out.push_back(interleaved[i]);
    return out;
}

namespace {

// A frame is silent when no channel exceeds the threshold; a sample exactly at it still counts as
// silent.
bool frame_silent(const std::vector<float>& s, int channels, std::size_t frame, float threshold)
{
    for (int c = 0; c < channels; ++c)
        if (std::fabs(s[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)]) > threshold)
            return false;
    return true;
}

} // namespace

// Finds stretches of sound as frame ranges whose end is exclusive; pauses shorter than min_gap
// stay inside a stretch. With one channel, threshold 0 and min_gap 2, the samples 0 1 0 1 0 0 0 1
// give 1 to 4 and 7 to 8: the single zero is bridged, the second zero in a row ends the first
// segment.
std::vector<Segment> sound_segments(const std::vector<float>& s, int channels, std::size_t min_gap, float threshold)
{
    std::vector<Segment> segments;
    const std::size_t frames = s.size() / static_cast<std::size_t>(channels);
    std::size_t i = 0;
    while (i < frames) {
        while (i < frames && frame_silent(s, channels, i, threshold))
            ++i;
        if (i == frames)
            break;
        Segment seg{i, i};
        std::size_t last_sound = i;
        std::size_t j = i;
        while (j < frames) {
            if (!frame_silent(s, channels, j, threshold))
                last_sound = j;
            else if (j - last_sound >= min_gap)
                break;
            ++j;
        }
        // Ends after the last sounding frame, so the silence that closed the segment is not part
        // of it.
        seg.end = last_sound + 1;
        segments.push_back(seg);
        i = seg.end;
    }
    return segments;
}

// Cuts exact zeros from both ends and keeps pauses in between. An input of nothing but silence
// gives an empty result.
std::vector<float> trim_silence(const std::vector<float>& s, int channels)
{
    const std::size_t frames = s.size() / static_cast<std::size_t>(channels);
    std::size_t begin = 0;
    while (begin < frames && frame_silent(s, channels, begin, 0.0f))
        ++begin;
    std::size_t end = frames;
    while (end > begin && frame_silent(s, channels, end - 1, 0.0f))
        --end;
    return {s.begin() + static_cast<std::ptrdiff_t>(begin * static_cast<std::size_t>(channels)),
        s.begin() + static_cast<std::ptrdiff_t>(end * static_cast<std::size_t>(channels))};
}

double rms(const std::vector<float>& samples)
{
    if (samples.empty())
        return 0.0;
    double sum = 0;
    for (float v : samples)
        sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

double peak(const std::vector<float>& samples)
{
    double p = 0;
    for (float v : samples)
        p = std::max(p, static_cast<double>(std::fabs(v)));
    return p;
}

// Averages the distance between upward zero crossings. n crossings enclose n - 1 cycles: crossings
// at 10, 110 and 210 give 200 / 2 = 100 frames. With fewer than two there is no full cycle and the
// result is 0.
double frames_per_cycle(const std::vector<float>& mono)
{
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t crossings = 0;
    for (std::size_t i = 1; i < mono.size(); ++i) {
        // A sample of exactly 0 belongs to the upper side, so a crossing that lands on zero is
        // counted once.
        if (mono[i - 1] < 0.0f && mono[i] >= 0.0f) {
            if (crossings == 0)
                first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0.0;
    return static_cast<double>(last - first) / static_cast<double>(crossings - 1);
}

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition comes before the deadline check, so it is tested at least once even with a
    // timeout of 0.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
