#pragma once
// The marker of a resource folder: a file in it that the player which made the
// folder holds locked (flock) for as long as it runs. The system lets go of the
// lock when the process ends, however it ends, so a marker that nobody holds
// marks a folder whose player ended without its clean-up (killed, out of
// memory, a power cut). A folder without the marker is nobody's to remove.
#include <sys/types.h>

namespace quiltmark {

// A hidden file: the skin menu lists only folders, and nothing the player reads
// has this name.
inline constexpr char kFolderMarkerName[] = ".quiltmark-lock";

// Creates the marker in the open folder `folder_fd` and locks it. It is made and
// locked under a passing name and only then renamed to its own, so it is never
// seen unlocked under its name. Holds the process id as text, for people
// looking. Returns the descriptor that holds the lock (close-on-exec; closing
// it lets go), or -1 when the marker could not be made and locked.
int create_folder_marker(int folder_fd);

// Locks the marker of the open folder `folder_fd` when nobody holds it. Only a
// regular file owned by `owner` with its owner's write permission counts, opened
// without following a link; it must still be the folder's marker once locked.
// Returns the descriptor that holds the lock, or -1: no marker, not one that
// counts, or held by a running player (this process included).
int lock_abandoned_marker(int folder_fd, uid_t owner);

} // namespace quiltmark
