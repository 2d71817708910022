#pragma once
// Whole-file reading for the picture readers, and telling pictures of other
// formats by their first bytes.
#include <QByteArray>
#include <QString>

namespace quiltmark {

// The bytes of the regular file at `path`. Throws QuiltError("Cannot open file
// <path>") when it cannot be opened or read, or is not a regular file.
QByteArray read_picture_file(const QString& path);

// The format of a picture the skins do not read, recognised by its first bytes:
// "PNG", "GIF", "TIFF" or "WebP"; empty for anything else (a bitmap and a JPEG
// included). Lets a picture saved in one of them under a bitmap's name be named.
QString foreign_picture_format(const QByteArray& data);

} // namespace quiltmark
