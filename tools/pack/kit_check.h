#pragma once
// Checking a resource folder before it is packed, with the player's own readers
// and rules: the skin description files and their pictures, the hot-area lines,
// the general settings and the song catalogue, the music library, the DOS font
// and the NFO text, and the names Windows cannot hold. A folder that passes
// without errors loads in the player of the disk it is checked for.
//
// Needs a QGuiApplication (the font is tried in the application's font table).
// A Linux music library is loaded into this process and started on SDL's silent
// "dummy" output to try the songs; it is unloaded again.
#include "disk_target.h"
#include "kit_report.h"

#include <QString>

namespace quiltmark {

struct KitCheckInput {
    QString resource_folder;
    QString files_folder; // the disk's Files folder; empty: the songs' files are not looked for
    QString nfo_file;     // the disk's NFO text; empty: not checked
    // A disk none of whose songs plays: an error for --check; a warning when
    // packing, as the songs lie beside the disk, not in it, and the group may lay
    // them out after packing.
    Severity silent_disk = Severity::Error;
    // The disk checked for. Names that Windows cannot hold are errors for the
    // Windows disk and warnings for the Linux disk (whose folder also makes the
    // Windows one).
    DiskTarget target = DiskTarget::Linux;
    // What the disk carries as bassmod.dll; empty `library.packed`: the
    // folder's own, as found.
    MusicLibraryChoice library;
    // The build's Linux music library, which tries the songs of a Windows disk
    // whose folder holds no Linux one; empty: none.
    QString linux_library;
    // The disk file being written, whose name is checked; empty: none (--check).
    QString output;
};

KitReport check_kit(const KitCheckInput& input);

} // namespace quiltmark
