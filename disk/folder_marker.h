#pragma once
// The marker of a resource folder: a file in it that the player which made the
// folder holds locked for as long as it runs (flock on Linux, LockFileEx on
// Windows). The system lets go of the lock when the process ends, however it
// ends, so a marker that nobody holds marks a folder whose player ended without
// its clean-up (killed, out of memory, a power cut). A folder without the marker
// is nobody's to remove.
//
// This is the platform's part of the resource folder (disk/resource_folder.h):
// making a folder with its marker held, and deleting it again.
// Thread rules: any thread.
#include <QString>

namespace quiltmark {

// A hidden file: the skin menu lists only folders, and nothing the player reads
// has this name.
inline constexpr char kFolderMarkerName[] = ".quiltmark-lock";

enum class MarkedFolder {
    Made,      // made, its marker held
    NameTaken, // something of that name exists already: nothing was changed
    Failed,    // anything else: the folder could not be made
};

// Creates the folder `path` anew (never one that exists), readable only by the
// user, and before anything else goes in, its marker, held locked by this
// process until delete_marked_folder(path) or the process's end. A folder made
// whose marker could not be made stays without one (Made all the same).
MarkedFolder create_marked_folder(const QString& path);

// Deletes every file and sub-folder of `path`, then the marker, then the folder
// itself, and lets go of the marker's lock when this process holds it. Links
// are removed, never followed; failures are ignored (what cannot be removed
// stays, the marker too when anything else stays).
void delete_marked_folder(const QString& path);

} // namespace quiltmark
