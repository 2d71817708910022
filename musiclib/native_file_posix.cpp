/*
 * Passes names through byte for byte and opens files with plain fopen calls.
 */
#include "musiclib/native_file.h"

namespace quiltmark {

std::filesystem::path native_file_path(const std::string& name) { return name; }

std::FILE* open_file_for_reading(const std::filesystem::path& path) { return std::fopen(path.c_str(), "rb"); }

} // namespace quiltmark
