/*
 * Chooses between the bitmap and JPEG readers by file name alone, without looking at the contents.
 * One rule reads unknown names as bitmaps, the other rejects them.
 */
#include "skin/picture_loader.h"

#include "platform/error.h"
#include "skin/bmp_reader.h"
#include "skin/jpeg_reader.h"

#include <algorithm>

namespace quiltmark {

bool is_jpeg_name(const QString& path)
{
    const QString upper = path.toUpper();
    return upper.endsWith(QLatin1String(".JPG")) || upper.endsWith(QLatin1String("JPEG"));
}

QImage load_skin_picture(const QString& path)
{
    return is_jpeg_name(path) ? load_jpeg_file(path) : load_bmp_file(path);
}

QImage load_picture_by_extension(const QString& path, const QString& written)
{
    // The extension is what follows the last dot of the last path component.
    QString name = written;
    // Folders are cut off first so that a dot in a folder name is not taken for an extension:
    // "my.skin/mask" leaves "mask" and an empty extension. Without a separator the index is -1,
    // and the whole name is kept.
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    name = name.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot >= 0 ? name.mid(dot + 1) : QString();
    const QString lower = extension.toLower();
    if (lower == QLatin1String("bmp"))
        return load_bmp_file(path);
    if (lower == QLatin1String("jpg") || lower == QLatin1String("jpeg"))
        return load_jpeg_file(path);
    throw QuiltError(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
}

} // namespace quiltmark
