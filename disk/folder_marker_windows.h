#pragma once
// The marker of a resource folder (disk/folder_marker.h) on Windows: its lock is a
// LockFileEx over the whole marker file, held through an open handle. Paths are
// the system's own (wide, '\' separators); handles are the system's HANDLE.
#include <string>

namespace quiltmark {

// The system's name of `path` (a Qt path with '/' separators).
std::wstring native_file_name(const class QString& path);

// Locks the marker of the folder `folder` when nobody holds it. Only a regular
// file counts (not a folder, not a link). Returns the handle that holds the lock
// (it may delete the marker: delete_locked_marker), or null: no marker, not one
// that counts, or held by a running player (this process included).
void* lock_abandoned_marker(const std::wstring& folder);

// Deletes the marker whose lock `marker` holds, and lets go of the lock: the
// file goes as the handle closes, so it is never seen unlocked.
void delete_locked_marker(void* marker);

} // namespace quiltmark
