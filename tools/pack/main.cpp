// quiltmark-pack: makes a music disk from the player and a resource folder, checks
// a resource folder, writes a starter one, or lists what a disk carries.
#include "disk_reader.h"
#include "disk_writer.h"
#include "kit_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {

const char* const kUsage =
    "Usage:\n"
    "  quiltmark-pack RESOURCE_FOLDER OUTPUT [--player PATH] [--files DIR] [--nfo FILE]\n"
    "                [--no-check]\n"
    "      Packs every file and folder of RESOURCE_FOLDER into a ZIP archive and writes\n"
    "      the disk OUTPUT: the player program, the archive, and an 8-byte trailer\n"
    "      holding the archive's offset and length. The player defaults to the\n"
    "      'quiltmark' beside this program. The folder is checked first (as --check,\n"
    "      with Files/ and Quiltmark.nfo beside OUTPUT); an error stops the packing\n"
    "      with exit status 2 and nothing written. --no-check skips the check.\n"
    "  quiltmark-pack --check RESOURCE_FOLDER [--files DIR] [--nfo FILE]\n"
    "      Checks the folder with the player's own readers and prints every error\n"
    "      and warning. The songs are looked for in DIR (default: Files/ beside the\n"
    "      folder), the NFO text is FILE (default: Quiltmark.nfo beside the folder).\n"
    "      Exit status 2 when there is an error.\n"
    "  quiltmark-pack --init FOLDER\n"
    "      Writes a complete starter resource folder FOLDER (the demo's default skin,\n"
    "      a commented generell.ini, dos_font.fon, bassmod.dll) and beside it a Files/\n"
    "      folder with a note and an example Quiltmark.nfo.\n"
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
    // The check tries the DOS font in a font table: a GUI application, on no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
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
    if (!args.isEmpty() && args.first() == QStringLiteral("--init")) {
        if (args.size() != 2)
            return fail(QStringLiteral("--init takes one folder\n") + QString::fromLatin1(kUsage));
        return init_kit(args.at(1));
    }
    CheckOptions check = CheckOptions::take(args);
    if (!check.error.isEmpty())
        return fail(check.error);
    if (!args.isEmpty() && args.first() == QStringLiteral("--check")) {
        if (args.size() != 2)
            return fail(QStringLiteral("--check takes one resource folder\n") + QString::fromLatin1(kUsage));
        return run_check(check.input(args.at(1), folder_beside(args.at(1)))) ? 0 : kCheckFailed;
    }

    QString player = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quiltmark"));
    const qsizetype at = args.indexOf(QStringLiteral("--player"));
    if (at >= 0) {
        if (at + 1 >= args.size())
            return fail(QStringLiteral("--player needs a path"));
        player = args.at(at + 1);
        args.remove(at, 2);
    }
    for (const QString& arg : args)
        if (arg.startsWith(QStringLiteral("--")))
            return fail(QStringLiteral("unknown option %1\n").arg(arg) + QString::fromLatin1(kUsage));
    if (args.size() != 2)
        return fail(QStringLiteral("expected RESOURCE_FOLDER and OUTPUT\n") + QString::fromLatin1(kUsage));

    if (!check.skip && !run_check(check.input(args.at(0), folder_beside(args.at(1)))))
        return kCheckFailed;
    const PackResult result = pack_disk(args.at(0), player, args.at(1));
    if (!result.ok)
        return fail(result.error);
    std::printf("wrote %s: %d files, archive of %lld bytes\n", qPrintable(args.at(1)), result.files,
                static_cast<long long>(result.archive_size));
    return 0;
}
