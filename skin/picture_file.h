#pragma once
// Whole-file reading for the picture readers.
#include <QByteArray>
#include <QString>

// The bytes of the regular file at `path`. Throws QuiltError("Cannot open file
// <path>") when it cannot be opened or read, or is not a regular file.
QByteArray read_picture_file(const QString& path);
