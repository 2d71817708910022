#pragma once
// A shared library loaded at run time (dlopen on Linux, LoadLibrary on Windows),
// released by the destructor.
#include <QString>

namespace quiltmark {

class DynamicModule {
public:
    DynamicModule() = default;
    ~DynamicModule();
    DynamicModule(const DynamicModule&) = delete;
    DynamicModule& operator=(const DynamicModule&) = delete;
    DynamicModule(DynamicModule&& other) noexcept;
    DynamicModule& operator=(DynamicModule&& other) noexcept;

    // Loads the file at `path` (no search path is used: a name without a folder is
    // taken relative to the current directory). False when it is no loadable
    // library (or one whose own libraries are missing); nothing is shown to the
    // user, also where the system would show an error box.
    bool open(const QString& path);
    // Releases the library; harmless when none is loaded.
    void close();
    bool is_open() const { return handle_ != nullptr; }
    // The address of an exported symbol, or nullptr.
    void* symbol(const char* name) const;

private:
    void* handle_ = nullptr;
};

} // namespace quiltmark
