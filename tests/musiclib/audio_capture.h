#pragma once
// Helpers for tests that play through the real library into SDL's disk driver
// and analyse what it wrote: a temporary folder, the environment that routes
// SDL audio into a file, and sample analysis (silence, loudness, pitch).
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything
// in it by the destructor.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Routes SDL audio opened from now on into `file` (raw samples in the format
// opened), written quickly: SDL_AUDIODRIVER=disk, SDL_DISKAUDIODELAY=1 ms.
void use_disk_output(const std::string& file);

std::vector<std::uint8_t> read_file(const std::string& path);

// Samples of a capture as floats in -1..1 (16-bit signed native order, or
// 8-bit unsigned), interleaved as written.
std::vector<float> decode_samples(const std::vector<std::uint8_t>& bytes, bool eight_bit);

// One channel (0 = left) of interleaved samples.
std::vector<float> channel_of(const std::vector<float>& interleaved, int channels, int channel);

// Frame ranges [begin, end) that are not silent, split where at least
// `min_gap` silent frames lie between them. A frame is silent when all its
// samples are within `threshold` of 0.
struct Segment {
    std::size_t begin;
    std::size_t end;
    std::size_t length() const { return end - begin; }
};
std::vector<Segment> sound_segments(
    const std::vector<float>& interleaved, int channels, std::size_t min_gap, float threshold = 0.0f);

// Frames from the first to the last non-silent frame (empty when all silent).
std::vector<float> trim_silence(const std::vector<float>& interleaved, int channels);

double rms(const std::vector<float>& samples);
double peak(const std::vector<float>& samples);

// Average frames per cycle of a tone in mono samples, from rising zero
// crossings; 0 when there are fewer than two crossings.
double frames_per_cycle(const std::vector<float>& mono);

// Polls `done` every millisecond until it is true or `timeout` passes.
bool wait_until(
    const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
