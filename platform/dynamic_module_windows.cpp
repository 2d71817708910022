#include "platform/dynamic_module.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <windows.h>

namespace quiltmark {

namespace {

// Whether `path` starts as a Windows image does: "MZ", and "PE\0\0" where its
// header says. A file that is none is not handed to the loader: under Wine such a
// load sometimes left the process unable to end after its own clean-up.
bool looks_like_image(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // the loader gives its own error
    const QByteArray head = file.read(64);
    if (head.size() < 64 || !head.startsWith("MZ"))
        return false;
    const quint32 at = quint32(quint8(head[60])) | quint32(quint8(head[61])) << 8 | quint32(quint8(head[62])) << 16
        | quint32(quint8(head[63])) << 24;
    return file.seek(at) && file.read(4) == QByteArray("PE\0\0", 4);
}

} // namespace

bool DynamicModule::open(const QString& path)
{
    close();
    if (!looks_like_image(path)) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return false;
    }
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
