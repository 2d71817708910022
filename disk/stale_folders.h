#pragma once
// Resource folders that players which ended without their clean-up (killed, out
// of memory, a power cut) left in the temporary folder, and their removal.
#include <QStringList>

namespace quiltmark {

// Removes from `temp_folder` every folder whose name begins with "QTX" that
// belongs to the user this process runs as, is the user's to change (on POSIX
// systems mode 0700 at least) and holds a marker that nobody holds locked
// (disk/folder_marker.h). Folders without a marker, other users' folders,
// running players' folders and links are left alone; nothing is followed out of
// the temporary folder. A folder is emptied while its marker is held and the
// marker goes last, so a removal that is cut short is finished by the next.
// Returns the names of the folders removed.
QStringList remove_stale_resource_folders(const QString& temp_folder);

} // namespace quiltmark
