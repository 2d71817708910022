// Renders the same module through the music library (SDL's disk driver into
// /dev/null, as fast as it goes) and through libopenmpt directly, and prints
// the ratio of CPU time per second of audio. Goal: at most 1.10.
// A second ratio compares with libopenmpt played through the same SDL output
// by a bare callback: it leaves out what the output itself costs (SDL's
// thread waking, sleeping and writing once per buffer) and shows the
// library's own overhead.
//
//   musiclib_bench [module]   (default: a real XM from heroes-sound-tracks,
//                              else a generated one)
#include "musiclib/bassmod.h"
#include "tests/support/module_writer.h"

#include <SDL.h>
#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// CPU seconds per second of audio, libopenmpt played through SDL's output by
// the simplest callback (same buffer size and format as the library's).
struct BarePlayer {
    openmpt::module* module = nullptr;
    std::size_t frames = 0;
    bool done = false;
    double cpu_at_end = 0;
    std::mutex mutex;
    std::condition_variable finished;
};

void SDLCALL bare_callback(void* userdata, Uint8* stream, int length)
{
    auto& p = *static_cast<BarePlayer*>(userdata);
    const std::size_t wanted = static_cast<std::size_t>(length) / 4;
    std::size_t got = 0;
    if (!p.done)
        got = p.module->read_interleaved_stereo(44100, wanted, reinterpret_cast<std::int16_t*>(stream));
    std::memset(stream + got * 4, 0, (wanted - got) * 4);
    p.frames += got;
    if (got < wanted && !p.done) {
        const double now = process_cpu_seconds();
        std::lock_guard lock(p.mutex);
        p.done = true;
        p.cpu_at_end = now;
        p.finished.notify_all();
    }
}

double bare_sdl_cost(const std::vector<std::uint8_t>& bytes)
{
    std::ostringstream log;
    openmpt::module module(bytes, log);
    module.ctl_set_text("play.at_end", "stop");
    module.ctl_set_integer("dither", 0);
    BarePlayer player;
    player.module = &module;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 4096;
    wanted.callback = bare_callback;
    wanted.userdata = &player;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        std::fprintf(stderr, "SDL_OpenAudioDevice failed: %s\n", SDL_GetError());
        std::exit(1);
    }
    const double start = process_cpu_seconds();
    SDL_PauseAudioDevice(device, 0);
    {
        std::unique_lock lock(player.mutex);
        player.finished.wait(lock, [&] { return player.done; });
    }
    const double spent = player.cpu_at_end - start;
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return spent / (static_cast<double>(player.frames) / 44100.0);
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

    // The machine may be shared with other work: alternate the runs many
    // times and take the median of the ratios of neighbouring runs, which saw
    // about the same load.
    constexpr int rounds = 11;
    std::vector<double> direct, bare, library, ratios, own_ratios;
    for (int round = 0; round < rounds; ++round) {
        const double d = direct_cost(bytes);
        const double b = bare_sdl_cost(bytes);
        const double l = library_cost(bytes);
        direct.push_back(d);
        bare.push_back(b);
        library.push_back(l);
        ratios.push_back(l / d);
        own_ratios.push_back(l / b);
    }
    for (auto* v : {&direct, &bare, &library, &ratios, &own_ratios})
        std::sort(v->begin(), v->end());
    auto report = [](const char* what, const std::vector<double>& v) {
        std::printf("%-40s %.4f ms CPU per second of audio (best of %d; median %.4f)\n", what, v.front() * 1000.0,
            rounds, v[rounds / 2] * 1000.0);
    };
    std::printf("module: %s\n", path.c_str());
    report("libopenmpt directly:", direct);
    report("libopenmpt through a bare SDL callback:", bare);
    report("through the library:", library);
    std::printf("library against bare SDL playback (its own overhead): %.3f\n", own_ratios[rounds / 2]);
    std::printf("ratio (median of paired runs; goal <= 1.10): %.3f\n", ratios[rounds / 2]);
    return 0;
}
