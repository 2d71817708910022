#include "platform/dynamic_module.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

namespace quiltmark {

bool DynamicModule::open(const QString& path)
{
    close();
    // An absolute path keeps the loader from searching for the file; the
    // libraries it needs come from its own folder and the system's only.
    const std::wstring absolute = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdWString();
    // A file that is no library, or one whose dependencies are missing, must not
    // stop the program with the system's error box.
    DWORD previous_mode = 0;
    const bool quiet = SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous_mode) != 0;
    HMODULE module =
        LoadLibraryExW(absolute.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module && GetLastError() == ERROR_INVALID_PARAMETER) // a system without those search flags
        module = LoadLibraryExW(absolute.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (quiet)
        SetThreadErrorMode(previous_mode, nullptr);
    handle_ = module;
    return handle_ != nullptr;
}

void DynamicModule::close()
{
    if (handle_) {
        FreeLibrary(static_cast<HMODULE>(handle_));
        handle_ = nullptr;
    }
}

void* DynamicModule::symbol(const char* name) const
{
    return handle_ ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name)) : nullptr;
}

} // namespace quiltmark
