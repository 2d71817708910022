/*
 * Streams one file into a new one through a 64 KiB buffer, so memory use does not grow with the
 * file's size.
 */
#include "disk/file_copy.h"

#include <QFile>

namespace quiltmark {

UnpackResult copy_into_new_file(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return UnpackResult::ErrorReading;
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return UnpackResult::ErrorWriting;
    char buffer[65536];
    for (;;) {
        const qint64 n = source.read(buffer, sizeof buffer);
        if (n < 0)
            return UnpackResult::ErrorReading;
        if (n == 0)
            break;
        if (target.write(buffer, n) != n)
            return UnpackResult::ErrorWriting;
    }
    // Written bytes may still sit in QFile's buffer, and the destructor could not report their
    // failure.
    return target.flush() ? UnpackResult::Done : UnpackResult::ErrorWriting;
}

} // namespace quiltmark
