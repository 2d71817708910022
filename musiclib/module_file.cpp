#include "musiclib/module_file.h"

#include "musiclib/bassmod.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

namespace quiltmark {

namespace {

class StdFile {
public:
    explicit StdFile(std::FILE* file) : file_(file) { }
    ~StdFile()
    {
        if (file_)
            std::fclose(file_);
    }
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
    const std::uint64_t available = size - offset;
    const std::uint64_t wanted = length == 0 ? available : length;
    if (wanted > available)
        return BASSMOD_ERROR_FILE_OPEN;
    if (wanted > max_module_bytes)
        return BASSMOD_ERROR_MEMORY;
    StdFile file(std::fopen(path.c_str(), "rb"));
    if (!file.get())
        return BASSMOD_ERROR_FILE_OPEN;
    if (offset > 0 && std::fseek(file.get(), static_cast<long>(offset), SEEK_SET) != 0)
        return BASSMOD_ERROR_FILE_OPEN;
    try {
        data.resize(static_cast<std::size_t>(wanted));
    } catch (const std::bad_alloc&) {
        return BASSMOD_ERROR_MEMORY;
    }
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
    if (!std::filesystem::exists(name, ec) && given.find('\\') != std::string::npos) {
        std::replace(name.begin(), name.end(), '\\', '/');
        if (!std::filesystem::exists(name, ec))
            name = given;
    }
    return read_regular_file(name, offset, length, data);
}

} // namespace quiltmark
