/*
 * Converts names from the ANSI code page to UTF-16 and opens files by wide path.
 */
#include "musiclib/native_file.h"

#include <windows.h>

namespace quiltmark {

std::filesystem::path native_file_path(const std::string& name)
{
    // MultiByteToWideChar treats a zero length as an error.
    if (name.empty())
        return {};
    const int size = static_cast<int>(name.size());
    // Without a buffer, this call only measures.
    const int wide_size = MultiByteToWideChar(CP_ACP, 0, name.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.data(), size, wide.data(), wide_size);
    return wide;
}

std::FILE* open_file_for_reading(const std::filesystem::path& path) { return _wfopen(path.c_str(), L"rb"); }

} // namespace quiltmark
