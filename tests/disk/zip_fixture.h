#pragma once
// Builds ZIP archives for the tests with libzip, including hostile ones.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

struct ZipEntry {
    QString name;
    QByteArray data;
    bool folder = false;
    bool symlink = false; // stored as a Unix symbolic link whose target is `data`
};

// Writes the archive to `path`; every file entry is stored uncompressed so tests
// can find and corrupt its bytes.
void write_zip(const QString& path, const std::vector<ZipEntry>& entries);

QByteArray read_file(const QString& path);
void write_file(const QString& path, const QByteArray& data);

// The bytes of an archive of `entries` (made in `folder`, then removed there).
QByteArray zip_bytes(const QString& folder, const std::vector<ZipEntry>& entries);

// A disk in `folder`/disk: some image bytes, the archive, the trailer (whose
// offset is `offset_override` when `override_offset`). Returns its path.
QString make_disk(
    const QString& folder, const QByteArray& archive, std::uint32_t offset_override = 0, bool override_offset = false);
