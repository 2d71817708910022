/*
 * Lists what a finished disk file carries without unpacking it. list_disk works from the end of
 * the file: the trailer locates the resource archive, the bytes just before that archive tell
 * whether a runtime archive precedes it, and libzip then opens only the resource archive's range
 * to read its entries. Each failure returns early with the error text set and ok still false, so
 * values found up to then stay in the listing. Only a run that reaches the end sets ok.
 */
#include "disk_reader.h"

#include "disk/archive_trailer.h"
#include "disk_target.h"
#include "runtime_archive.h"
#include "tools/starter/runtime_format.h"

#include <QFile>
#include <QtEndian>
#include <zip.h>

namespace quiltmark {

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
    listing.windows = binary_kind(disk) == BinaryKind::Windows;
    listing.length = trailer.length;
    // The archive must fill the space between its offset and the trailer exactly: offset 1000 and
    // length 200 with an 8-byte trailer fit only a file of 1208 bytes. The sum is taken in 64 bits
    // so that two large 32-bit values cannot wrap.
    if (static_cast<qint64>(trailer.offset) + trailer.length + static_cast<qint64>(ArchiveTrailer::kSize) != size) {
        listing.error = QStringLiteral("%1 is not a disk: its last 8 bytes do not point at an archive").arg(disk);
        return listing;
    }
    // A portable disk: the runtime trailer lies just before the archive.
    if (trailer.offset >= QM_RUNTIME_TRAILER_SIZE && file.seek(trailer.offset - QM_RUNTIME_TRAILER_SIZE)) {
        const QByteArray runtime = file.read(QM_RUNTIME_TRAILER_SIZE);
        if (runtime.size() == QM_RUNTIME_TRAILER_SIZE && runtime.endsWith(QM_RUNTIME_TRAILER_MARKER)) {
            listing.portable = true;
            listing.runtime_offset = qFromBigEndian<quint32>(runtime.constData());
            listing.runtime_length = qFromBigEndian<quint32>(runtime.constData() + 4);
            // The runtime archive must end exactly where its trailer starts: offset 1000 and
            // length 500 need the trailer at 1500. Otherwise the index is not read at all, and
            // both cases end in the same error.
            const auto entries = static_cast<qint64>(listing.runtime_offset) + listing.runtime_length
                    == trailer.offset - QM_RUNTIME_TRAILER_SIZE
                ? read_runtime_index(file, listing.runtime_offset, listing.runtime_length)
                : std::nullopt;
            if (!entries) {
                listing.error = QStringLiteral("%1 is a damaged portable disk: its runtime cannot be read").arg(disk);
                return listing;
            }
            for (const RuntimeEntry& e : *entries)
                listing.runtime_lines << QStringLiteral("%1  %2").arg(e.size, 10).arg(e.name);
        }
    }
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src =
        zip_source_file_create(QFile::encodeName(disk).constData(), trailer.offset, trailer.length, &error);
    zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY, &error) : nullptr;
    // zip_open_from_source takes over the source only when it succeeds, so a failed open leaves it
    // to be freed here. The error text must be fetched before zip_error_fini releases it.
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

} // namespace quiltmark
