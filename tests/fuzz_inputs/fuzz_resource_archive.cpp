// Any bytes as a disk: its trailer read, the archive copied out and unpacked
// into a resource folder inside a scratch folder. After every input nothing
// lies outside the scratch folder, the archive copy is gone, and no file whose
// CRC check failed is left. A name may come back: a later entry of the same name
// that unpacks cleanly, or a folder that a later entry's path needs, may stand
// where a failed file was; only a failed name's last word counts. The music
// library's entry is unpacked first, as the early start asks: it is handed on
// whole, before any other entry is unpacked.
#include "disk/archive_trailer.h"
#include "disk/resource_archive.h"
#include "platform/error.h"
#include "scratch_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace quiltmark;

namespace {

ScratchFolder* scratch = nullptr;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    new QCoreApplication(*argc, *argv); // lives as long as the process
    scratch = new ScratchFolder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size >= ArchiveTrailer::kSize) {
        std::array<unsigned char, ArchiveTrailer::kSize> bytes;
        std::memcpy(bytes.data(), data + size - bytes.size(), bytes.size());
        const ArchiveTrailer trailer = decode_archive_trailer(bytes);
        check(encode_archive_trailer(trailer) == bytes);
    }

    scratch->write(QStringLiteral("disk"), reinterpret_cast<const char*>(data), size);
    const QString resources = scratch->file(QStringLiteral("QTX1A2"));
    check(QDir().mkdir(resources));
    QHash<QString, bool> last_crc_ok;
    int files_ended = 0;
    UnpackOrder order;
    order.first = {{QStringLiteral("bassmod.dll"), [&](const QString& path) {
                        check(files_ended == 1);
                        check(QFileInfo(path).isFile());
                        check(QFileInfo(path).absolutePath() == QFileInfo(resources).absoluteFilePath());
                    }}};
    // Pictures and files in folders come last; their folders are there before.
    bool later_begun = false;
    order.later = [&](const QString& name) {
        check(!later_begun);
        check(!name.startsWith(QLatin1Char('/')) && !name.split(QLatin1Char('/')).contains(QStringLiteral("..")));
        return name.contains(QLatin1Char('/')) || name.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive);
    };
    order.before_later = [&] {
        later_begun = true;
        return true;
    };
    try {
        const UnpackResult result = unpack_resources(
            scratch->file(QStringLiteral("disk")), resources,
            [&](const QString& name, bool crc_ok) {
                ++files_ended;
                last_crc_ok.insert(name, crc_ok);
            },
            nullptr, &order);
        check(result == UnpackResult::Done);
    } catch (const QuiltError&) {
    }
    scratch->assert_only_inside();
    check(!QFile::exists(resources + QStringLiteral("/Quiltmark.zip")));
    for (auto it = last_crc_ok.cbegin(); it != last_crc_ok.cend(); ++it)
        if (!it.value())
            check(!QFileInfo(resources + QLatin1Char('/') + it.key()).isFile());
    scratch->clear();
    return 0;
}
