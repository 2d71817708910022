#pragma once
// JPEG decoding for skin pictures, through libjpeg-turbo's libjpeg API.
//
// Errors: every error libjpeg reports is raised as QuiltError("JPEG error #<n>"),
// n being libjpeg's message code (JERR_NO_SOI for data that is not JPEG at all,
// an empty file included). Data that ends before the picture is complete is
// an error as well, with the code of libjpeg's warning about it (JWRN_JPEG_EOF or
// JWRN_HIT_MARKER), instead of a picture padded with grey; a missing end marker
// alone is no error. Other warnings are ignored. A picture of more than
// kMaxPicturePixels pixels fails with "Out of memory".
//
// Result: a QImage of Format_RGB32. Greyscale, colour (YCbCr/RGB) and CMYK/YCCK
// pictures are accepted.
// Thread rules: reentrant, no shared state.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace quiltmark {

QImage decode_jpeg(const QByteArray& data);

// Reads the file at `path` and decodes it. Throws QuiltError("Cannot open file
// <path>") when the file cannot be opened or read, else as decode_jpeg.
QImage load_jpeg_file(const QString& path);

} // namespace quiltmark
