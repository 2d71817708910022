#pragma once
// The disk file the player reads its archive from, and the folder it lies in.
//
// Normally that is the running executable itself. A portable disk's starter runs
// the player from a private runtime folder and names the disk file in
// QUILTMARK_DISK; an absolute path there is used instead, so the archive, the NFO
// file beside the disk and every message stay as on an ordinary disk.
#include <QString>

namespace quiltmark {

inline constexpr const char* kDiskFileVariable = "QUILTMARK_DISK";

// The disk file's full path.
QString disk_file_path();
// The same before the application object exists: the file QUILTMARK_DISK names,
// else the running executable as the system names it (links resolved). Empty
// when neither can be told.
QString early_disk_file_path();
// The disk file named in QUILTMARK_DISK (an absolute path, cleaned), or empty
// when the running executable is the disk. Needs no application object.
QString named_disk_file();
// Its folder, without trailing separator. A preview (disk/preview_folder.h) has
// no disk file: its disk folder is the one the previewed folder lies in, where
// Files/ and Quiltmark.nfo are beside it as the packer's check expects them.
QString disk_folder();

} // namespace quiltmark
