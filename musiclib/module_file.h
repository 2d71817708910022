#pragma once
// Reads a module file for BASSMOD_MusicLoad. Plain function; any thread.
#include <cstdint>
#include <vector>

namespace quiltmark {

// Files larger than this are refused (BASSMOD_ERROR_MEMORY): no module is.
inline constexpr std::uint64_t max_module_bytes = 256ull << 20;

// Reads `length` bytes (0 = to the end) from `offset` of the regular file at
// `path` (bytes as the file system takes them). When no file has that name
// and it holds backslashes, they are read as folder separators (Files\song.xm).
// Returns BASSMOD_OK, or BASSMOD_ERROR_FILE_OPEN (missing, not a regular file,
// unreadable, shorter than offset + length) or BASSMOD_ERROR_MEMORY.
int read_module_file(const char* path, std::uint32_t offset, std::uint32_t length, std::vector<std::uint8_t>& data);

} // namespace quiltmark
