#pragma once
// Writing a disk: the player image, then a ZIP archive of the resource folder,
// then the 8-byte trailer with the archive's offset and length.
#include "disk_target.h"

#include <QString>

namespace quiltmark {

struct PackResult {
    bool ok = false;
    QString error; // what went wrong, for the user
    int files = 0;
    qint64 archive_size = 0;
    int runtime_files = 0;   // portable disks only
    qint64 runtime_size = 0; // portable disks only
    qint64 disk_size = 0;
};

// Why `resource_folder` cannot be packed: it is missing, cannot be read, or is
// empty. Empty when it can.
QString resource_folder_problem(const QString& resource_folder);

// Packs every file and folder under `resource_folder` (names relative to it, '/'
// separated) and writes the disk to `output` atomically with mode 0755. The
// music library's entry holds `library.packed` where that replaces the folder's
// own (a Windows disk made from a Linux kit, or the other way round). Nothing is
// left behind on failure.
PackResult pack_disk(const QString& resource_folder, const QString& player, const QString& output,
    const MusicLibraryChoice& library = {});

// Writes a portable disk: `starter`, the runtime archive (the player, the
// libraries it and the resource folder's music library need beyond what every
// desktop has, Qt's xcb platform plugin; stripped, xz-compressed), the runtime
// trailer, then the resource archive and its trailer as on an ordinary disk.
PackResult pack_portable_disk(const QString& resource_folder, const QString& player, const QString& starter,
    const QString& output, const MusicLibraryChoice& library = {});

} // namespace quiltmark
