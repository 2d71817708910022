#pragma once
// The skins' two ways of choosing a picture reader.
//
// Skin picture rule (the three pictures, and the mask when it is a JPEG): the path
// in upper case ending in ".JPG" or "JPEG" is a JPEG picture; anything else is
// read as a Windows bitmap. So "x.jpeg" is JPEG and "x.jpe" a bitmap.
//
// General picture reader (the mask otherwise): chooses by the file's extension,
// in any letter case: ".bmp" is a bitmap, ".jpg" and ".jpeg" are JPEG; any other
// extension fails with QuiltError("Unknown picture file extension (.<ext>)"),
// <ext> as written in `path`, without its dot.
//
// Both find nothing themselves: `path` names the file as it is opened (callers
// resolve letter case first). Errors: those of load_bmp_file and load_jpeg_file.
// Result: Format_RGB32. Thread rules: reentrant.
#include <QImage>
#include <QString>

namespace quiltmark {

bool is_jpeg_name(const QString& path);

QImage load_skin_picture(const QString& path);

// `path` is opened; `written` is the name as the skin file wrote it (for the
// extension test and its message). Both may be the same.
QImage load_picture_by_extension(const QString& path, const QString& written);

} // namespace quiltmark
