#pragma once
// A resource folder played as it is, for a skin maker's preview: the folder named
// in QUILTMARK_PREVIEW (quiltmark-pack --preview sets it) takes the place of the
// disk's archive. The player copies it into its own resource folder, as it unpacks
// an archive, and never writes into it.
// Thread rules: reentrant; nothing here needs an application object.
#include "disk/resource_archive.h"

#include <QByteArray>
#include <QString>

namespace quiltmark {

inline constexpr const char* kPreviewVariable = "QUILTMARK_PREVIEW";

// The folder named in QUILTMARK_PREVIEW (an absolute path, cleaned), or empty for
// an ordinary start from the disk's archive.
QString previewed_folder();

// A fingerprint of every file and folder under `folder`: it changes when one is
// added, removed, renamed, replaced or written (size, modification time to the
// nanosecond, inode; on Windows size and time to the millisecond). Files are seen
// through symbolic links, as the packer reads them. Empty for a folder that cannot
// be read.
QByteArray folder_fingerprint(const QString& folder);

// Copies the files and folders under `from` into the existing folder `to`, as the
// packer would pack them: a symbolic link to a file is copied as the file, one to
// a folder becomes an empty folder. ErrorReading when something of `from` cannot
// be read, ErrorWriting when something cannot be written under `to`; what was
// copied so far stays then (the caller deletes the folder).
UnpackResult copy_folder_tree(const QString& from, const QString& to);

} // namespace quiltmark
