// The player as the start-up benchmark runs it: the same program as quiltmark,
// whose entry point also writes the moment of each start-up milestone to its
// standard output, one line each: "<name> <CLOCK_MONOTONIC in ns>".
#include "app/player_main.h"
#include "app/startup_trace.h"

#include <cstdio>
#include <ctime>
#include <unistd.h>

using namespace quiltmark;

namespace {

void write_milestone(const char* name)
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    char line[80];
    const int n = std::snprintf(
        line, sizeof line, "%s %lld\n", name, static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
    if (n > 0) [[maybe_unused]]
        const ssize_t written = ::write(STDOUT_FILENO, line, static_cast<size_t>(n));
}

void record(StartupMilestone milestone)
{
    switch (milestone) {
    case StartupMilestone::Application:
        write_milestone("application");
        break;
    case StartupMilestone::WindowBuilt:
        write_milestone("built");
        break;
    case StartupMilestone::Unpacked:
        write_milestone("unpacked");
        break;
    case StartupMilestone::SkinLoaded:
        write_milestone("skin");
        break;
    case StartupMilestone::LibraryReady:
        write_milestone("library");
        break;
    case StartupMilestone::SongPlaying:
        write_milestone("song");
        break;
    case StartupMilestone::WindowShown:
        write_milestone("show");
        break;
    }
}

} // namespace

int main(int argc, char** argv)
{
    set_startup_recorder(record);
    return player_main(argc, argv);
}
