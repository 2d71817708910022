// Renders the same module through the music library (SDL's disk driver into
// /dev/null, as fast as it goes) and through libopenmpt directly, and prints
// the ratio of CPU time per second of audio. Goal: at most 1.10.
//
//   musiclib_bench [module]   (default: a real XM from heroes-sound-tracks,
//                              else a generated one)
#include "musiclib/bassmod.h"
#include "tests/support/module_writer.h"

#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

double process_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::vector<std::uint8_t> read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A busy generated module: 8 channels of notes for 64 rows x 8 orders.
std::vector<std::uint8_t> generated_module()
{
    TestModule m;
    m.channels = 8;
    m.samples.push_back(TestSample{Waveform::sine, 50, 5000, 120, 48, true, 64, 0});
    m.samples.push_back(TestSample{Waveform::saw, 37, 3700, 100, 48, true, 192, 0});
    TestPattern& p = m.add_pattern();
    for (int row = 0; row < 64; ++row)
        for (int ch = 0; ch < 8; ++ch)
            if ((row + ch) % 4 == 0)
                p.at(row, ch) = TestCell{37 + (row * 7 + ch * 5) % 36, 1 + ch % 2};
    m.orders.assign(8, 0);
    return write_xm(m);
}

// CPU seconds per second of audio, rendering with libopenmpt alone.
double direct_cost(const std::vector<std::uint8_t>& bytes)
{
    std::ostringstream log;
    openmpt::module module(bytes, log);
    module.ctl_set_text("play.at_end", "stop");
    std::vector<std::int16_t> buffer(2 * 1024);
    std::size_t frames = 0;
    const double start = process_cpu_seconds();
    for (;;) {
        const std::size_t got = module.read_interleaved_stereo(44100, 1024, buffer.data());
        if (got == 0)
            break;
        frames += got;
    }
    const double spent = process_cpu_seconds() - start;
    return spent / (static_cast<double>(frames) / 44100.0);
}

std::mutex end_mutex;
std::condition_variable end_signal;
bool ended = false;
double cpu_at_end = 0;

void on_end(std::uint32_t, std::uint32_t, std::uint32_t)
{
    const double now = process_cpu_seconds();
    std::lock_guard lock(end_mutex);
    cpu_at_end = now;
    ended = true;
    end_signal.notify_all();
}

// CPU seconds per second of audio, playing through the library.
double library_cost(const std::vector<std::uint8_t>& bytes)
{
    if (!BASSMOD_Init(-1, 44100, 32)) {
        std::fprintf(stderr, "BASSMOD_Init failed: %d\n", BASSMOD_ErrorGetCode());
        std::exit(1);
    }
    // Normal ramping and libopenmpt's default interpolation: the same work as above.
    if (!BASSMOD_MusicLoad(1, bytes.data(), 0, static_cast<std::uint32_t>(bytes.size()), 1)) {
        std::fprintf(stderr, "BASSMOD_MusicLoad failed: %d\n", BASSMOD_ErrorGetCode());
        std::exit(1);
    }
    const double seconds = BASSMOD_MusicGetLength(1) / 1000.0;
    BASSMOD_MusicSetSync(BASSMOD_SYNC_END, 0, on_end, 0);
    ended = false;
    const double start = process_cpu_seconds();
    BASSMOD_MusicPlay();
    {
        std::unique_lock lock(end_mutex);
        end_signal.wait(lock, [] { return ended; });
    }
    const double spent = cpu_at_end - start;
    BASSMOD_Free();
    return spent / seconds;
}

} // namespace

int main(int argc, char** argv)
{
    std::string path = argc > 1 ? argv[1] : "/usr/share/games/heroes/mod/heroes01.xm";
    std::vector<std::uint8_t> bytes = read_all(path);
    if (bytes.empty()) {
        path = "(generated 8-channel XM)";
        bytes = generated_module();
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);

    // The machine may be shared with other work: alternate the two many times
    // and take the median of the ratios of neighbouring runs, which saw
    // about the same load.
    constexpr int rounds = 11;
    std::vector<double> direct;
    std::vector<double> library;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        const double d = direct_cost(bytes);
        const double l = library_cost(bytes);
        direct.push_back(d);
        library.push_back(l);
        ratios.push_back(l / d);
    }
    std::sort(direct.begin(), direct.end());
    std::sort(library.begin(), library.end());
    std::sort(ratios.begin(), ratios.end());
    std::printf("module: %s\n", path.c_str());
    std::printf("libopenmpt directly: %.4f ms CPU per second of audio (best of %d; median %.4f)\n",
                direct.front() * 1000.0, rounds, direct[rounds / 2] * 1000.0);
    std::printf("through the library: %.4f ms CPU per second of audio (best of %d; median %.4f)\n",
                library.front() * 1000.0, rounds, library[rounds / 2] * 1000.0);
    std::printf("best against best: %.3f\n", library.front() / direct.front());
    std::printf("ratio (median of paired runs; goal <= 1.10): %.3f\n", ratios[rounds / 2]);
    return 0;
}
