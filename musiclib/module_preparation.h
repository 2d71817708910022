#pragma once
// A module file read and parsed ahead, on a thread of its own. The player names
// its first song while its window is still being made; the load that follows
// takes the module ready instead of reading and parsing it on its caller's
// thread. Thread rules: any thread; the calls serialise.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace openmpt {
class module_ext;
}

namespace quiltmark {

class ModulePreparation {
public:
    ModulePreparation() = default;
    ~ModulePreparation(); // waits for the thread
    ModulePreparation(const ModulePreparation&) = delete;
    ModulePreparation& operator=(const ModulePreparation&) = delete;

    // Begins reading and parsing the module file at `path`; what an earlier call
    // prepared is dropped. Nothing begins for a path that names no regular file.
    void begin(const std::string& path);
    // The module prepared from `path`, once the thread has ended; null when none
    // was begun for that path, when it could not be read or parsed, or when the
    // file has changed since (its size or time). Whatever was prepared is dropped.
    std::unique_ptr<openmpt::module_ext> take(const std::string& path);
    // Waits for the thread and drops what it prepared.
    void end();

private:
    struct FileStamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type time;
        bool operator==(const FileStamp&) const = default;
    };
    static bool stamp_of(const std::string& path, FileStamp& stamp);
    void end_locked();

    std::mutex mutex_;
    std::thread thread_;
    std::string path_;
    FileStamp stamp_;
    std::unique_ptr<openmpt::module_ext> module_; // the thread's result, read once it has ended
};

} // namespace quiltmark
