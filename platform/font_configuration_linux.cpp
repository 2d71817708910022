#include "platform/font_configuration.h"

#include <fontconfig/fontconfig.h>
#include <new>
#include <system_error>
#include <thread>

namespace quiltmark {

namespace {

// Not a static object: joined by wait_for_font_configuration, never destroyed
// while it runs, whatever the order of destruction at exit.
std::thread* loader = nullptr;

} // namespace

void begin_loading_font_configuration()
{
    if (loader)
        return;
    try {
        loader = new std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
}

void wait_for_font_configuration()
{
    if (loader && loader->joinable())
        loader->join();
}

} // namespace quiltmark
