#include "disk_reader.h"

#include "app/archive_trailer.h"

#include <QFile>
#include <zip.h>

DiskListing list_disk(const QString& disk)
{
    DiskListing listing;
    QFile file(disk);
    if (!file.open(QIODevice::ReadOnly)) {
        listing.error = QStringLiteral("cannot read %1").arg(disk);
        return listing;
    }
    const qint64 size = file.size();
    const std::optional<ArchiveTrailer> found = read_archive_trailer(file);
    if (!found) {
        listing.error = QStringLiteral("%1 is not a disk: it is too short to carry an archive").arg(disk);
        return listing;
    }
    const ArchiveTrailer trailer = *found;
    listing.offset = trailer.offset;
    listing.length = trailer.length;
    if (static_cast<qint64>(trailer.offset) + trailer.length + static_cast<qint64>(ArchiveTrailer::kSize) != size) {
        listing.error = QStringLiteral("%1 is not a disk: its last 8 bytes do not point at an archive").arg(disk);
        return listing;
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_file_create(QFile::encodeName(disk).constData(), trailer.offset,
                                               trailer.length, &error);
    zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
    if (!z) {
        if (src)
            zip_source_free(src);
        listing.error = QStringLiteral("%1 is not a disk: its archive cannot be read (%2)")
                            .arg(disk, QString::fromUtf8(zip_error_strerror(&error)));
        zip_error_fini(&error);
        return listing;
    }
    zip_error_fini(&error);
    const zip_int64_t count = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            continue;
        listing.lines << QStringLiteral("%1  %2").arg(st.size, 10).arg(QString::fromUtf8(st.name));
    }
    zip_discard(z);
    listing.ok = true;
    return listing;
}
