/*
 * Reads the path from the /proc/self/exe link; a failed or empty read gives an empty string.
 */
#include "platform/own_executable.h"

#include <QFile>
#include <unistd.h>

namespace quiltmark {

QString own_executable_path()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? QFile::decodeName(QByteArray(buffer, static_cast<int>(n))) : QString();
}

} // namespace quiltmark
