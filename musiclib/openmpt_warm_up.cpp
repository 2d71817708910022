#include "musiclib/openmpt_warm_up.h"

#include "musiclib/null_log.h"
#include "musiclib/vector_state.h"

#include <libopenmpt/libopenmpt.hpp>

#include <array>
#include <new>
#include <system_error>
#include <thread>

namespace quiltmark {

namespace {

// A four-channel ProTracker module with one empty pattern: title and 31
// sample headers (all zero), song length 1, the order list, "M.K." and the
// pattern's 64 rows of four empty notes.
constexpr std::size_t kOrderCount = 950;
constexpr std::size_t kSignature = 1080;
constexpr std::size_t kPatternBytes = 64 * 4 * 4;

std::array<char, kSignature + 4 + kPatternBytes> tiny_module()
{
    std::array<char, kSignature + 4 + kPatternBytes> bytes{};
    bytes[kOrderCount] = 1;
    bytes[kSignature] = 'M';
    bytes[kSignature + 1] = '.';
    bytes[kSignature + 2] = 'K';
    bytes[kSignature + 3] = '.';
    return bytes;
}

// Not a static object: it must outlive any order of destruction at unload.
std::thread* warm_up_thread = nullptr;

} // namespace

bool warm_up_openmpt()
{
    const auto bytes = tiny_module();
    NullLog null_log;
    try {
        const openmpt::module module(bytes.data(), bytes.size(), null_log);
        return module.get_num_orders() == 1;
    } catch (...) {
        return false;
    }
}

void begin_openmpt_warm_up()
{
    if (warm_up_thread)
        return;
    try {
        warm_up_thread = new std::thread([] {
            clear_upper_vector_state(); // as the thread that loads the library left it
            warm_up_openmpt();
        });
    } catch (const std::system_error&) {
        // No thread to spare: the first load does the work itself.
    } catch (const std::bad_alloc&) {
    }
}

void end_openmpt_warm_up()
{
    if (!warm_up_thread)
        return;
    warm_up_thread->join();
    delete warm_up_thread;
    warm_up_thread = nullptr;
}

} // namespace quiltmark
