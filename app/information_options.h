#pragma once
// The two options a disk answers on the command line, --version and --help: the
// answer goes to standard output before anything else starts (no window, no
// display, no resource folder). Every other argument is ignored, as a disk
// takes none (Qt still reads its own, such as -platform).
#include <optional>

namespace quiltmark {

// The exit status when an argument is one of the two (the first of them counts),
// after printing the answer; nullopt otherwise.
std::optional<int> answer_information_option(int argc, const char* const* argv);

} // namespace quiltmark
