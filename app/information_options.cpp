/*
 * Compares the arguments from left to right with two exact spellings and answers the first match,
 * so the caller can leave before any start-up work.
 */
#include "app/information_options.h"

#include "platform/version.h"

#include <cstdio>
#include <cstring>

namespace quiltmark {

namespace {

const char* const kHelp =
    "Usage: quiltmark\n"
    "A Quiltmark music disk. Started with no arguments, it plays the modules of the\n"
    "folder Files/ (in the folder it is started from, else beside the program) and\n"
    "shows Quiltmark.nfo from beside the program in its NFO window.\n"
    "\n"
    "  --help     shows this text\n"
    "  --version  shows the player's version\n";

} // namespace

std::optional<int> answer_information_option(int argc, const char* const* argv)
{
    // Index 0 is skipped because it holds the program's name. Given --help --version, the help is
    // printed and the loop ends there.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quiltmark %s\n", kQuiltmarkVersion);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace quiltmark
