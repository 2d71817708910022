/*
 * Gets a module's bytes into a vector, from the caller's memory or from a file, and has libopenmpt
 * parse them. A file name is settled first, then its size and the requested range are checked
 * before the file is opened or the buffer grown. Both sources obey the same size limit, and
 * failures return as error codes.
 */
#include "musiclib/module_file.h"

#include "musiclib/bassmod.h"
#include "musiclib/native_file.h"
#include "musiclib/null_log.h"
#include "musiclib/vector_state.h"

#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace quiltmark {

namespace {

class StdFile {
public:
    // Takes over the handle; null is accepted, so the caller tests get() after construction.
    explicit StdFile(std::FILE* file) : file_(file) { }
    ~StdFile()
    {
        if (file_)
            std::fclose(file_);
    }
    // A copy would close the same handle twice.
    StdFile(const StdFile&) = delete;
    StdFile& operator=(const StdFile&) = delete;
    std::FILE* get() const { return file_; }

private:
    std::FILE* file_;
};

// Reads `length` bytes (0 = to the end) from `offset` of a regular file into
// `data`. Returns BASSMOD_OK or an error code.
int read_regular_file(
    const std::filesystem::path& path, std::uint64_t offset, std::uint64_t length, std::vector<std::uint8_t>& data)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || ec)
        return BASSMOD_ERROR_FILE_OPEN;
    const std::uint64_t size = std::filesystem::file_size(path, ec);
    if (ec || offset > size)
        return BASSMOD_ERROR_FILE_OPEN;
    // Cannot wrap below zero, since an offset past the end has already returned. With size 100 and
    // offset 40, 60 bytes are available: length 0 wants all 60, length 61 is refused.
    const std::uint64_t available = size - offset;
    const std::uint64_t wanted = length == 0 ? available : length;
    if (wanted > available)
        return BASSMOD_ERROR_FILE_OPEN;
    // Limits the part asked for, not the whole file, and comes before the buffer is allocated.
    if (wanted > max_module_bytes)
        return BASSMOD_ERROR_MEMORY;
    StdFile file(open_file_for_reading(path));
    if (!file.get())
        return BASSMOD_ERROR_FILE_OPEN;
    if (offset > 0 && std::fseek(file.get(), static_cast<long>(offset), SEEK_SET) != 0)
        return BASSMOD_ERROR_FILE_OPEN;
    try {
        data.resize(static_cast<std::size_t>(wanted));
    } catch (const std::bad_alloc&) {
        return BASSMOD_ERROR_MEMORY;
    }
    // A short read is an error, so data never passes for complete when the file shrank after it
    // was measured.
    if (wanted > 0 && std::fread(data.data(), 1, data.size(), file.get()) != data.size())
        return BASSMOD_ERROR_FILE_OPEN;
    return BASSMOD_OK;
}

} // namespace

int read_module_file(const char* path, std::uint32_t offset, std::uint32_t length, std::vector<std::uint8_t>& data)
{
    const std::string given(path);
    if (given.empty())
        return BASSMOD_ERROR_FILE_OPEN;
    std::error_code ec;
    std::string name = given;
    // The name as given wins, because a backslash is an ordinary character in a Linux file name.
    if (!std::filesystem::exists(native_file_path(name), ec) && given.find('\\') != std::string::npos) {
        std::replace(name.begin(), name.end(), '\\', '/');
        if (!std::filesystem::exists(native_file_path(name), ec))
            name = given;
    }
    return read_regular_file(native_file_path(name), offset, length, data);
}

int read_and_parse_module(
    int mem, const void* file, std::uint32_t offset, std::uint32_t length, std::unique_ptr<openmpt::module_ext>& module)
{
    std::vector<std::uint8_t> data;
    if (mem) {
        if (length == 0)
            return BASSMOD_ERROR_PARAMETER;
        if (length > max_module_bytes)
            return BASSMOD_ERROR_MEMORY;
        // The caller guarantees that offset + length bytes are readable here.
        const auto* begin = static_cast<const std::uint8_t*>(file) + offset;
        try {
            data.assign(begin, begin + length);
        } catch (const std::bad_alloc&) {
            return BASSMOD_ERROR_MEMORY;
        }
    } else {
        const int error = read_module_file(static_cast<const char*>(file), offset, length, data);
        if (error != BASSMOD_OK)
            return error;
    }
    // A module cut short is libopenmpt's to judge: it plays what is there and
    // missing sample data as silence, as other players do.
    if (data.empty())
        return BASSMOD_ERROR_FORMAT;
    try {
        NullLog null_log;
        clear_upper_vector_state(); // as the calling thread left it
        // The assignment happens only once the constructor has succeeded, so an exception leaves
        // the caller's module alone.
        module = std::make_unique<openmpt::module_ext>(data.data(), data.size(), null_log);
    } catch (const std::bad_alloc&) {
        return BASSMOD_ERROR_MEMORY;
    } catch (...) {
        return BASSMOD_ERROR_FORMAT;
    }
    return BASSMOD_OK;
}

} // namespace quiltmark
