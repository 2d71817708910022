#pragma once
// File names as the library's callers give them: the system's own 8-bit form
// (on Linux the bytes of the name; on Windows the ANSI code page, as the
// system's own 8-bit calls read them), and opening such a file to read it.
#include <cstdio>
#include <filesystem>
#include <string>

namespace quiltmark {

// The path that `name` (the system's 8-bit form) names.
std::filesystem::path native_file_path(const std::string& name);

// Opens the file at `path` to read its bytes; null when it cannot be opened.
std::FILE* open_file_for_reading(const std::filesystem::path& path);

} // namespace quiltmark
