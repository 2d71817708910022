#pragma once
// Checking a resource folder before it is packed, with the player's own readers
// and rules: the skin description files and their pictures, the hot-area lines,
// the general settings and the song catalogue, the music library, the DOS font
// and the NFO text. A folder that passes without errors loads in the player.
//
// Needs a QGuiApplication (the font is tried in the application's font table).
// The music library of the folder is loaded into this process and started on
// SDL's silent "dummy" output to try the songs; it is unloaded again.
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
};

KitReport check_kit(const KitCheckInput& input);

} // namespace quiltmark
