#pragma once
// The marker of a resource folder (disk/folder_marker.h) on POSIX systems, through
// descriptors of the open folder: its lock is an flock on the marker file.
#include <sys/types.h>

namespace quiltmark {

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
