#include "disk/resource_archive.h"

#include "disk/archive_trailer.h"
#include "platform/error.h"
#include "platform/text.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <vector>

namespace quiltmark {

namespace {

// A position the program cannot seek to (negative as a signed 32-bit number).
// Kept on purpose: docs/NAMES.md, "Texts with their spelling".
[[noreturn]] void seek_error() { throw QuiltError(QStringLiteral("I/O error 131")); }

CopyStats copy_archive(QFile& disk, QFile& copy, std::uint32_t length)
{
    CopyStats stats;
    std::vector<char> buffer(kCopyBlockSize);
    std::int64_t total = 0;
    for (;;) {
        const std::int64_t remaining = static_cast<std::int64_t>(length) - total;
        const std::int64_t request = remaining < kCopyBlockSize ? remaining : kCopyBlockSize;
        std::int64_t got = request > 0 ? disk.read(buffer.data(), request) : 0;
        if (got < 0)
            got = 0;
        total += got;
        std::int64_t written = got > 0 ? copy.write(buffer.data(), got) : 0;
        if (written < 0)
            written = 0;
        ++stats.passes;
        stats.bytes += written;
        if (written != got || got < request || request != kCopyBlockSize)
            break;
    }
    return stats;
}

} // namespace

UnpackResult unpack_resources(const QString& disk_path, const QString& resource_folder, const UnzipEndHandler& on_end,
    CopyStats* stats, const UnpackOrder* order)
{
    QFile disk(disk_path);
    if (!disk.open(QIODevice::ReadOnly))
        return UnpackResult::ErrorReading;

    const qint64 size = disk.size();
    const std::optional<ArchiveTrailer> found = read_archive_trailer(disk);
    if (!found)
        seek_error();
    const ArchiveTrailer trailer = *found;
    if (trailer.offset >= ArchiveTrailer::kLimit || trailer.length >= ArchiveTrailer::kLimit)
        seek_error();
    // Past the end of the file nothing can be read: the copy stays empty.
    if (trailer.offset <= static_cast<std::uint64_t>(size)) {
        if (!disk.seek(trailer.offset))
            seek_error();
    } else {
        disk.seek(size);
    }

    const QString copy_path = add_backslash(resource_folder) + QStringLiteral("Quiltmark.zip");
    QFile copy(copy_path);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        disk.close();
        return UnpackResult::ErrorWriting;
    }
    const CopyStats copied = copy_archive(disk, copy, trailer.length);
    if (stats)
        *stats = copied;
    disk.close();
    copy.close();

    // Extraction runs to its end here; the events it queued are handled before the
    // start-up goes on. Unpacker errors are dropped: missing files fail where used.
    // An order that leaves entries for later hands the start-up's files over before
    // them: the copy goes then, and the later ones are read from the archive that
    // stays open (a file removed while open is read to its end).
    UnpackOrder copy_gone_before_later;
    if (order) {
        copy_gone_before_later = *order;
        copy_gone_before_later.before_later = [&] {
            QFile::remove(copy_path);
            return !order->before_later || order->before_later();
        };
    }
    extract_zip(copy_path, resource_folder, on_end, order ? &copy_gone_before_later : nullptr);
    // (On a worker thread the start-up handles them once it takes the result.)
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents();
    QFile::remove(copy_path);
    return UnpackResult::Done;
}

} // namespace quiltmark
