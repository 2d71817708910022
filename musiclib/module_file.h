#pragma once
// Reads and parses a module for BASSMOD_MusicLoad. Plain functions; any thread.
#include <cstdint>
#include <memory>
#include <vector>

namespace openmpt {
class module_ext;
}

namespace quiltmark {

// Files larger than this are refused (BASSMOD_ERROR_MEMORY): no module is.
inline constexpr std::uint64_t max_module_bytes = 256ull << 20;

// Reads `length` bytes (0 = to the end) from `offset` of the regular file at
// `path` (bytes as the file system takes them). When no file has that name
// and it holds backslashes, they are read as folder separators (Files\song.xm).
// Returns BASSMOD_OK, or BASSMOD_ERROR_FILE_OPEN (missing, not a regular file,
// unreadable, shorter than offset + length) or BASSMOD_ERROR_MEMORY.
int read_module_file(const char* path, std::uint32_t offset, std::uint32_t length, std::vector<std::uint8_t>& data);

// Reads a module, the `length` bytes at `file` + `offset` when `mem` is set, else
// as read_module_file does from the file named `file`, and parses it into
// `module` (left as it was on failure). Returns BASSMOD_OK, or
// BASSMOD_ERROR_PARAMETER (no bytes in memory), BASSMOD_ERROR_MEMORY,
// BASSMOD_ERROR_FILE_OPEN or BASSMOD_ERROR_FORMAT (no module libopenmpt takes).
int read_and_parse_module(int mem, const void* file, std::uint32_t offset, std::uint32_t length,
    std::unique_ptr<openmpt::module_ext>& module);

} // namespace quiltmark
