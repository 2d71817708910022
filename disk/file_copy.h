#pragma once
// One file copied into a new one, as the archive's entries are unpacked: the
// target must not exist yet.
// Thread rules: reentrant.
#include "disk/resource_archive.h"

#include <QString>

namespace quiltmark {

// Copies the file `from` into the new file `to`. ErrorReading when `from` cannot
// be opened or read, ErrorWriting when `to` exists already or cannot be written;
// a part written stays then (the caller deletes its folder).
UnpackResult copy_into_new_file(const QString& from, const QString& to);

} // namespace quiltmark
