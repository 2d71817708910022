// quiltmark-pack: makes a music disk from the player and a resource folder, or
// lists what a disk carries.
#include "disk_reader.h"
#include "disk_writer.h"
#include "player_strip.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const char* const kUsage =
    "Usage:\n"
    "  quiltmark-pack RESOURCE_FOLDER OUTPUT [--player PATH] [--keep-symbols]\n"
    "      Packs every file and folder of RESOURCE_FOLDER into a ZIP archive and writes\n"
    "      the disk OUTPUT: the player program, the archive, and an 8-byte trailer\n"
    "      holding the archive's offset and length. The player defaults to the\n"
    "      'quiltmark' beside this program. The player is written stripped of its\n"
    "      symbols and debug information (with binutils' strip); --keep-symbols\n"
    "      writes it as it is, for debugging a disk.\n"
    "  quiltmark-pack --list DISK\n"
    "      Lists the archive a disk carries.\n"
    "  quiltmark-pack --help\n"
    "\n"
    "A resource folder holds mainskin.ini, nfoskin.ini, exitskin.ini, generell.ini, the\n"
    "pictures they name, dos_font.fon, bassmod.dll, and one sub-folder per further skin.\n"
    "Ship the disk with a folder Files/ holding the modules and Quiltmark.nfo beside it.\n";

int fail(const QString& message)
{
    std::fprintf(stderr, "quiltmark-pack: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!args.isEmpty() && args.first() == QStringLiteral("--list")) {
        if (args.size() != 2)
            return fail(QStringLiteral("--list takes one disk\n") + QString::fromLatin1(kUsage));
        const DiskListing listing = list_disk(args.at(1));
        if (!listing.ok)
            return fail(listing.error);
        std::printf("archive at offset %u, %u bytes\n", listing.offset, listing.length);
        for (const QString& line : listing.lines)
            std::printf("%s\n", qPrintable(line));
        return 0;
    }

    QString player = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quiltmark"));
    const qsizetype at = args.indexOf(QStringLiteral("--player"));
    if (at >= 0) {
        if (at + 1 >= args.size())
            return fail(QStringLiteral("--player needs a path"));
        player = args.at(at + 1);
        args.remove(at, 2);
    }
    const bool keep_symbols = args.removeAll(QStringLiteral("--keep-symbols")) > 0;
    for (const QString& arg : args)
        if (arg.startsWith(QStringLiteral("--")))
            return fail(QStringLiteral("unknown option %1\n").arg(arg) + QString::fromLatin1(kUsage));
    if (args.size() != 2)
        return fail(QStringLiteral("expected RESOURCE_FOLDER and OUTPUT\n") + QString::fromLatin1(kUsage));

    QTemporaryDir strip_work;
    if (!keep_symbols) {
        const StrippedPlayer stripped = strip_player(player, strip_work.path());
        if (!stripped.ok)
            return fail(stripped.error);
        player = stripped.path;
    }
    const PackResult result = pack_disk(args.at(0), player, args.at(1));
    if (!result.ok)
        return fail(result.error);
    std::printf("wrote %s: %d files, archive of %lld bytes\n", qPrintable(args.at(1)), result.files,
                static_cast<long long>(result.archive_size));
    return 0;
}
