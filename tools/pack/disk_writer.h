#pragma once
// Writing a disk: the player image, then a ZIP archive of the resource folder,
// then the 8-byte trailer with the archive's offset and length.
#include <QString>

struct PackResult {
    bool ok = false;
    QString error; // what went wrong, for the user
    int files = 0;
    qint64 archive_size = 0;
};

// Why `resource_folder` cannot be packed: it is missing, cannot be read, or is
// empty. Empty when it can.
QString resource_folder_problem(const QString& resource_folder);

// Packs every file and folder under `resource_folder` (names relative to it, '/'
// separated) and writes the disk to `output` atomically with mode 0755. Nothing is
// left behind on failure.
PackResult pack_disk(const QString& resource_folder, const QString& player, const QString& output);
