#pragma once
// Builds ZIP archives for the tests with libzip, including hostile ones.
#include <QByteArray>
#include <QString>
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
