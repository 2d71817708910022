#include "platform/own_executable.h"

#include <QDir>
#include <vector>

#include <windows.h>

namespace quiltmark {

QString own_executable_path()
{
    // A long path may not fit the first buffer: the call then fills it to the brim.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size())
            return QDir::fromNativeSeparators(QString::fromWCharArray(buffer.data(), static_cast<int>(n)));
        if (buffer.size() >= 32768)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace quiltmark
