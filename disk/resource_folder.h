#pragma once
// The resource folder: a fresh folder in the system's temporary folder that holds
// the unpacked archive for one run, named "QTX" + 3 to 6 upper-case hex digits.
#include <QString>
#include <cstdint>

namespace quiltmark {

// Name of the folder for the random number `n` (below 16777215) under `temp_folder`:
// add_backslash(temp_folder) + "QTX" + n in upper-case hex, at least 3 digits.
QString resource_folder_name(const QString& temp_folder, std::uint32_t n);

// Creates a new resource folder under `temp_folder` (the system's when empty), with
// any missing parents. The folder is made exclusively (a name that exists already
// is never reused: another is drawn) and readable only by the user (0700; on
// Windows, its access list grants the user alone), so nobody else can plant files
// in it. Before anything else goes in, the folder gets its marker, held locked for as long as this process runs or until the folder is
// deleted (disk/folder_marker.h), so a later start knows it from a folder that a
// killed player left. Returns its path without trailing separator; the path is
// returned even when it could not be created (later steps then fail on it).
QString create_resource_folder(const QString& temp_folder = QString());

// Deletes every file and sub-folder of `folder`, then the folder itself, and
// lets go of its marker's lock when this process made it. The marker is deleted
// last. Symbolic links are removed, never followed. Failures are ignored silently.
void delete_folder_tree(const QString& folder);

} // namespace quiltmark
