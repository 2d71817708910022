/*
 * Loads a whole file into memory and recognises some picture formats from their leading bytes. The
 * two functions are independent: the second looks only at bytes it is given, never at the file.
 */
#include "skin/picture_file.h"

#include "platform/error.h"
#include "platform/heap_policy.h"

#include <QFile>
#include <QFileInfo>

namespace quiltmark {

QByteArray read_picture_file(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw QuiltError(QStringLiteral("Cannot open file %1").arg(path));
    // Read in one go into a buffer whose pages are mapped at once (see
    // prefault_for_writing); a file that changes meanwhile is read as it now is.
    const qint64 size = file.size();
    QByteArray data(static_cast<qsizetype>(size), Qt::Uninitialized);
    prefault_for_writing(data.data(), static_cast<std::size_t>(data.size()));
    const qint64 read = size > 0 ? file.read(data.data(), size) : 0;
    if (read < 0 || file.error() != QFileDevice::NoError)
        throw QuiltError(QStringLiteral("Cannot open file %1").arg(path));
    // A short read leaves uninitialised bytes at the end of the buffer, which this cut removes. A
    // file that has grown is not at its end yet, so the rest is appended.
    data.truncate(static_cast<qsizetype>(read));
    if (!file.atEnd())
        data += file.readAll();
    // readAll has no error result of its own, so a failure there shows only in error().
    if (file.error() != QFileDevice::NoError)
        throw QuiltError(QStringLiteral("Cannot open file %1").arg(path));
    return data;
}

QString foreign_picture_format(const QByteArray& data)
{
    if (data.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1A\n")))
        return QStringLiteral("PNG");
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return QStringLiteral("GIF");
    // The literal macro keeps the zero byte in the signature; a plain C string would stop at it
    // and match on "MM" alone.
    if (data.startsWith(QByteArrayLiteral("II*\0")) || data.startsWith(QByteArrayLiteral("MM\0*")))
        return QStringLiteral("TIFF");
    if (data.startsWith("RIFF") && data.mid(8, 4) == "WEBP")
        return QStringLiteral("WebP");
    return QString();
}

} // namespace quiltmark
