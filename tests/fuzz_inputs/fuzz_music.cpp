// Any bytes as a module for the music library: the first two bytes choose the
// music flags, the rest is loaded from memory. What loads is played for three
// seconds (rendered here, faster than real time), moved to its second order
// and played on; position, length, time and the end-of-song sync are read on the
// way, and it is moved half-way by time.
// Never a crash; positions stay inside the music.
#include "musiclib/engine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace quiltmark;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void on_end(std::uint32_t, std::uint32_t, std::uint32_t) { }

// Renders `seconds` of 16-bit stereo at 44100 Hz in SDL-sized buffers.
void render(Engine& engine, double seconds)
{
    static std::vector<std::uint8_t> buffer(4096 * 4);
    const int buffers = static_cast<int>(seconds * 44100 / 4096) + 1;
    for (int i = 0; i < buffers; ++i)
        engine.render_callback(buffer.data(), static_cast<int>(buffer.size()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A real output that discards the sound; its own thread renders alongside.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    check(Engine::instance().init(-1, 44100, 32) != 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    Engine& engine = Engine::instance();
    const std::uint32_t flags = data[0] | (static_cast<std::uint32_t>(data[1]) << 8);
    if (!engine.music_load(1, data + 2, 0, static_cast<std::uint32_t>(size - 2), flags))
        return 0;
    const std::uint32_t orders = engine.music_get_length(0);
    check(orders != 0xFFFFFFFFu);
    engine.music_get_length(1);
    check(engine.music_set_sync(BASSMOD_SYNC_END, 0, on_end, 0) != 0);
    check(engine.music_play() != 0);
    render(engine, 3.0);
    const std::uint32_t position = engine.music_get_position();
    check(position == 0xFFFFFFFFu || (position & 0xFFFF) < orders || orders == 0);
    // The time calls: half-way by time, and the rows of where that is.
    engine.music_get_time();
    const std::uint32_t length_ms = engine.music_get_length(1);
    if (length_ms != 0xFFFFFFFFu && engine.music_set_time(length_ms / 2)) {
        const std::uint32_t there = engine.music_get_position();
        check(there != 0xFFFFFFFFu && (there & 0xFFFF) < orders);
        engine.music_get_order_rows(there & 0xFFFF);
    }
    check(engine.music_get_order_rows(orders) == 0xFFFFFFFFu);
    if (orders > 1 && engine.music_set_position(1)) {
        engine.music_set_position_scaler(16);
        render(engine, 0.5);
        engine.music_get_position();
    }
    engine.music_pause();
    engine.music_free();
    return 0;
}
