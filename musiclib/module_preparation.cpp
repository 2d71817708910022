/*
 * Passes one parsed module from a worker thread to a later load. The mutex orders the calls among
 * themselves, but the worker writes module_ without holding it. Only the join makes that result
 * visible, so module_ may be touched only after joining.
 */
#include "musiclib/module_preparation.h"

#include "musiclib/module_file.h"

#include <libopenmpt/libopenmpt_ext.hpp>

namespace quiltmark {

ModulePreparation::~ModulePreparation() { end(); }

bool ModulePreparation::stamp_of(const std::string& path, FileStamp& stamp)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    stamp.size = std::filesystem::file_size(path, error);
    if (error)
        return false;
    stamp.time = std::filesystem::last_write_time(path, error);
    return !error;
}

void ModulePreparation::begin(const std::string& path)
{
    std::lock_guard lock(mutex_);
    // The old worker must be joined first: assigning to a std::thread that is still joinable ends
    // the program.
    end_locked();
    FileStamp stamp;
    // Stamped before the worker reads, so a change made during the read also shows as a mismatch
    // in take.
    if (!stamp_of(path, stamp))
        return;
    path_ = path;
    stamp_ = stamp;
    try {
        // A file it cannot read or parse leaves nothing: the load reads it again
        // and reports the error itself.
        thread_ = std::thread([this, path] { read_and_parse_module(0, path.c_str(), 0, 0, module_); });
    } catch (...) {
        path_.clear(); // no thread to be had: the load does it all
    }
}

std::unique_ptr<openmpt::module_ext> ModulePreparation::take(const std::string& path)
{
    std::lock_guard lock(mutex_);
    if (thread_.joinable())
        thread_.join();
    std::unique_ptr<openmpt::module_ext> module = std::move(module_);
    const bool same_path = path == path_;
    path_.clear();
    FileStamp stamp;
    if (!module || !same_path || !stamp_of(path, stamp) || !(stamp == stamp_))
        return nullptr;
    return module;
}

void ModulePreparation::end()
{
    std::lock_guard lock(mutex_);
    end_locked();
}

// The caller holds mutex_.
void ModulePreparation::end_locked()
{
    if (thread_.joinable())
        thread_.join();
    module_.reset();
    path_.clear();
}

} // namespace quiltmark
