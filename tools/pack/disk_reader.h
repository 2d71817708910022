#pragma once
// Reading what a disk carries.
#include <QString>
#include <QStringList>

namespace quiltmark {

struct DiskListing {
    bool ok = false;
    QString error;
    quint32 offset = 0;
    quint32 length = 0;
    QStringList lines;    // one per entry: size and name
    bool windows = false; // headed by a Windows player
    bool portable = false;
    quint32 runtime_offset = 0; // portable disks: the runtime archive
    quint32 runtime_length = 0;
    QStringList runtime_lines; // one per runtime entry: size and name
};

DiskListing list_disk(const QString& disk);

} // namespace quiltmark
