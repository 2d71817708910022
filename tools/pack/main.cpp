// quiltmark-pack: makes a music disk from the player and a resource folder, checks
// a resource folder, writes a starter one, or lists what a disk carries.
#include "companion_program.h"
#include "disk_programs.h"
#include "disk_reader.h"
#include "disk_writer.h"
#include "kit_commands.h"
#include "platform/qt_notes.h"
#include "platform/version.h"
#include "player_strip.h"
#include "preview_command.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <utility>

namespace quiltmark {

namespace {

// Goes to stdout for --help and is appended to the error text when the number of operands is wrong
// or an option is unknown. The error paths convert it with fromLatin1 while --help writes its
// bytes as they are, so plain ASCII text reads the same on both ways. QUILTMARK_PRIVATE_FROM_BIN
// is joined in by the compiler and has to be a string literal.
const char* const kUsage =
    "Usage:\n"
    "  quiltmark-pack RESOURCE_FOLDER OUTPUT [--player PATH] [--keep-symbols]\n"
    "                [--files DIR] [--nfo FILE] [--no-check]\n"
    "      Packs every file and folder of RESOURCE_FOLDER into a ZIP archive and writes\n"
    "      the disk OUTPUT: the player program, the archive, and an 8-byte trailer\n"
    "      holding the archive's offset and length. The player defaults to the\n"
    "      'quiltmark' beside this program. The player is written stripped of its\n"
    "      symbols and debug information (with binutils' strip); --keep-symbols\n"
    "      writes it as it is, for debugging a disk. The folder is checked first (as\n"
    "      --check, with Files/ and Quiltmark.nfo beside OUTPUT); an error stops the\n"
    "      packing with exit status 2 and nothing written, but for a disk none of whose\n"
    "      songs plays: the songs lie beside the disk, so that is only a warning here.\n"
    "      --no-check skips the check.\n"
    "  quiltmark-pack --windows RESOURCE_FOLDER OUTPUT.exe [--player PATH] [--files DIR]\n"
    "                [--nfo FILE] [--no-check]\n"
    "      Writes the 64-bit Windows disk of the same folder, which needs nothing\n"
    "      installed on Windows 10 or 11: the Windows player, the archive and the\n"
    "      trailer as above. The player defaults to the build's\n"
    "      windows/quiltmark.exe (scripts/build-windows.sh makes it), else the one in\n"
    "      windows/ of the folder the Debian package installs the player in. Each\n"
    "      disk carries the music library made for it as bassmod.dll: where the\n"
    "      folder holds the Linux library (as --init writes it), the Windows disk\n"
    "      gets the bassmod.dll beside the Windows player in its place, and the\n"
    "      Linux disk of a folder holding the Windows library gets the build's\n"
    "      bassmod.so; so one folder makes both disks. Without a Windows player (or\n"
    "      its library, where it is needed) nothing is written: exit status 2.\n"
    "  quiltmark-pack --portable RESOURCE_FOLDER OUTPUT [--player PATH] [--starter PATH]\n"
    "                [--files DIR] [--nfo FILE] [--no-check]\n"
    "      Writes a portable disk, which also starts where Qt 6, libopenmpt, SDL2,\n"
    "      libzip and libjpeg are not installed (x86-64 Linux, glibc 2.36 or newer,\n"
    "      X11 or XWayland). It adds about 20 MB: a small starter program (the\n"
    "      'quiltmark-starter' beside this program) heads the disk, followed by an\n"
    "      xz-compressed runtime of the player, the libraries it and bassmod.dll need\n"
    "      and Qt's xcb platform plugin, all stripped of debug information. Libraries\n"
    "      every desktop has (C library, X11/xcb core, OpenGL, fontconfig/freetype,\n"
    "      sound servers) are left to the system. At each start the starter unpacks\n"
    "      the runtime into a private temporary folder and deletes it at the end.\n"
    "  quiltmark-pack --check RESOURCE_FOLDER [--windows] [--files DIR] [--nfo FILE]\n"
    "      Checks the folder with the player's own readers and prints every error\n"
    "      and warning. The songs are looked for in DIR (default: Files/ beside the\n"
    "      folder), the NFO text is FILE (default: Quiltmark.nfo beside the folder).\n"
    "      Exit status 2 when there is an error. Names Windows cannot hold (with\n"
    "      : ? * \" < > | \\ or a control character, ending in a dot or a space, or a\n"
    "      device name such as CON, PRN, AUX, NUL, COM1 or LPT1, also with an\n"
    "      extension) and names that differ only in letter case, which are one file\n"
    "      on Windows, are warnings; with --windows (and when packing the Windows\n"
    "      disk) they are errors in the resource folder and among the songs of\n"
    "      [MODs], as they stop the Windows disk or silence a song there. Other files\n"
    "      in Files/ stay warnings. --windows also checks the Windows music library.\n"
    "  quiltmark-pack --init FOLDER\n"
    "      Writes a complete starter resource folder FOLDER (the demo's default skin,\n"
    "      a commented generell.ini, dos_font.fon, bassmod.dll) and beside it a Files/\n"
    "      folder with a note and an example Quiltmark.nfo.\n"
    "  quiltmark-pack --preview RESOURCE_FOLDER [--player PATH]\n"
    "      Plays the folder as its disk would, without packing: the songs from Files/\n"
    "      in the current folder or beside the folder, the NFO text from\n"
    "      Quiltmark.nfo beside it. While it plays, every change saved in the folder\n"
    "      (a picture, a skin description, generell.ini) shows within two seconds and\n"
    "      the song plays on; the song list stays as read at the start. A folder that\n"
    "      fails to load shows its error and keeps the last good look. The folder is\n"
    "      only read: the player works on a private copy, deleted at every ending. The\n"
    "      preview remembers no volume or skin; it ends when the player is closed.\n"
    "  quiltmark-pack --list DISK\n"
    "      Shows whether a disk is ordinary, portable or a Windows disk and lists\n"
    "      what it carries.\n"
    "  quiltmark-pack --help\n"
    "  quiltmark-pack --version\n"
    "\n"
    "A resource folder holds mainskin.ini, nfoskin.ini, exitskin.ini, generell.ini, the\n"
    "pictures they name, dos_font.fon, bassmod.dll, and one sub-folder per further skin.\n"
    "Ship the disk with a folder Files/ holding the modules and Quiltmark.nfo beside it;\n"
    "the Linux disk (quiltmark) and the Windows disk (quiltmark.exe) share them.\n"
    "The player and the starter are looked for beside this program, else in\n"
    "its folder's " QUILTMARK_PRIVATE_FROM_BIN "/ (where the Debian package installs them).\n";

// Returns the exit status 1, so that a caller can print and leave in one statement. Callers that
// need kCheckFailed ignore the result and return that themselves.
int fail(const QString& message)
{
    std::fprintf(stderr, "quiltmark-pack: %s\n", qPrintable(message));
    return 1;
}

// Removes `flag` from `args`; true when it was there.
bool take_flag(QStringList& args, const QString& flag) { return args.removeAll(flag) > 0; }

// Removes `option` and its value from `args` into `value`; false when the value
// is missing.
bool take_path(QStringList& args, const QString& option, QString& value)
{
    // An absent option counts as success and leaves `value` as it was, so the caller's empty
    // string goes on to mean "not given".
    const qsizetype at = args.indexOf(option);
    if (at < 0)
        return true;
    if (at + 1 >= args.size())
        return false;
    // The value is copied before the removal shifts the list: "--player P F O" gives P and leaves
    // "F O". Only the first occurrence is taken; a second --player stays in the list, and packing
    // then refuses it as an unknown option.
    value = args.at(at + 1);
    args.remove(at, 2);
    return true;
}

} // namespace

} // namespace quiltmark

using namespace quiltmark;

// Modes are tried in a fixed order: --version and --preview before Qt exists, then --help, --list
// and --init, then the options shared by checking and packing, then --check, and last packing.
// Each step removes the options it knows from `args`, so what remains can be judged by its count.
// The exit status is 0 for success, kCheckFailed when a check or the Windows programs stop the
// work, and 1 for other failures.
int main(int argc, char** argv)
{
    // Answered before Qt starts, which would say things of its own.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            // Found at any position, so it wins over every other option on the line.
            std::printf("quiltmark-pack %s\n", kQuiltmarkVersion);
            return 0;
        }
    // The preview becomes the player: it starts before anything of the packer's own.
    if (argc >= 2 && std::strcmp(argv[1], "--preview") == 0) {
        // No application object exists yet to supply the arguments, so they are decoded by hand,
        // from index 2 to leave out the program and "--preview".
        QStringList args;
        for (int i = 2; i < argc; ++i)
            args << QFile::decodeName(argv[i]);
        // On success this does not return, as the process has become the player. It has to stay
        // ahead of the QT_QPA_PLATFORM setting below: the player would inherit "offscreen" and
        // show no window.
        return run_preview(args);
    }
    // The check tries the DOS font in a font table: a GUI application, on no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Comes before the application object is constructed, like the platform setting above it.
    hide_session_notes();
    // Qt chooses its platform plugin in this constructor, so a QT_QPA_PLATFORM set after it would
    // have no effect.
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);

    // Asked-for help goes to stdout with status 0; the same text after a mistake goes to stderr
    // with status 1.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Recognised only as the first argument. The expected size of 2 is the word itself and the
    // disk.
    if (!args.isEmpty() && args.first() == QStringLiteral("--list")) {
        if (args.size() != 2)
            return fail(QStringLiteral("--list takes one disk\n") + QString::fromLatin1(kUsage));
        const DiskListing listing = list_disk(args.at(1));
        if (!listing.ok)
            return fail(listing.error);
        // The Windows flag is looked at only when the disk is not portable. Runtime lines get the
        // prefix "runtime" to tell them from the archive's lines, which follow for every kind of
        // disk.
        if (listing.portable) {
            std::printf(
                "portable disk: runtime at offset %u, %u bytes\n", listing.runtime_offset, listing.runtime_length);
            for (const QString& line : listing.runtime_lines)
                std::printf("runtime %s\n", qPrintable(line));
        } else {
            std::printf(listing.windows ? "Windows disk\n" : "ordinary disk\n");
        }
        std::printf("archive at offset %u, %u bytes\n", listing.offset, listing.length);
        for (const QString& line : listing.lines)
            std::printf("%s\n", qPrintable(line));
        return 0;
    }
    // Handled before any shared option is taken out, so "--init F --windows" still counts three
    // arguments and is refused.
    if (!args.isEmpty() && args.first() == QStringLiteral("--init")) {
        if (args.size() != 2)
            return fail(QStringLiteral("--init takes one folder\n") + QString::fromLatin1(kUsage));
        return init_kit(args.at(1));
    }
    // The flag is removed wherever it stands: "--windows --check F" and "--check F --windows" both
    // become "--check F", which lets the test for --check below look at the first argument alone.
    const DiskTarget target = take_flag(args, QStringLiteral("--windows")) ? DiskTarget::Windows : DiskTarget::Linux;
    CheckOptions check = CheckOptions::take(args);
    if (!check.error.isEmpty())
        return fail(check.error);
    // Both stay empty when their option is absent. The loop's pairs hold pointers because the
    // elements of an initializer list are const; take_path writes through them into these two
    // strings.
    QString player_option, starter_option;
    for (const auto& [option, value] : {std::pair{QStringLiteral("--player"), &player_option},
             std::pair{QStringLiteral("--starter"), &starter_option}})
        if (!take_path(args, option, *value))
            return fail(QStringLiteral("%1 needs a path").arg(option));
    // The outcome is not tested here: programs.problem is read only when a Windows disk is packed,
    // so a check goes on without looking at it.
    const DiskPrograms programs =
        find_disk_programs(target, QCoreApplication::applicationDirPath(), player_option, starter_option);
    // --portable and --keep-symbols have not been taken out yet, so giving either with --check
    // makes the count wrong and is refused.
    if (!args.isEmpty() && args.first() == QStringLiteral("--check")) {
        if (args.size() != 2)
            return fail(QStringLiteral("--check takes one resource folder\n") + QString::fromLatin1(kUsage));
        // The default places for the songs and the NFO text are beside the resource folder here;
        // packing passes OUTPUT instead, because a finished disk finds them beside itself.
        KitCheckInput input = check.input(args.at(1), folder_beside(args.at(1)));
        input.target = target;
        input.library = choose_music_library(args.at(1), target, programs.library);
        input.linux_library = programs.linux_library;
        // A status apart from 1 lets a script tell a folder with errors from a mistyped command.
        return run_check(input) ? 0 : kCheckFailed;
    }

    const bool portable = take_flag(args, QStringLiteral("--portable"));
    const bool keep_symbols = take_flag(args, QStringLiteral("--keep-symbols"));
    // Known options are gone by now, so anything still starting with "--" is unknown. A folder or
    // output whose name really starts that way can be given as "./--name".
    for (const QString& arg : args)
        if (arg.startsWith(QStringLiteral("--")))
            return fail(QStringLiteral("unknown option %1\n").arg(arg) + QString::fromLatin1(kUsage));
    // From here args.at(0) is the resource folder and args.at(1) the output.
    if (args.size() != 2)
        return fail(QStringLiteral("expected RESOURCE_FOLDER and OUTPUT\n") + QString::fromLatin1(kUsage));
    if (portable && target == DiskTarget::Windows)
        return fail(
            QStringLiteral("--portable makes a Linux disk; the Windows disk (--windows) needs nothing "
                           "installed on Windows as it is"));

    // Chosen once and handed to both the check and the packing, so the library that was checked is
    // the one that gets packed.
    const MusicLibraryChoice library = choose_music_library(args.at(0), target, programs.library);
    if (target == DiskTarget::Windows) {
        // The library is asked about only when the programs themselves raised no problem, so the
        // user sees one cause at a time. This runs before the check and also with --no-check.
        const QString problem =
            programs.problem.isEmpty() ? windows_library_problem(programs, library) : programs.problem;
        if (!problem.isEmpty()) {
            // Called for its message only; its status 1 is dropped in favour of kCheckFailed.
            fail(problem + QStringLiteral("; nothing written"));
            return kCheckFailed;
        }
    }
    if (!check.skip) {
        KitCheckInput input = check.input(args.at(0), folder_beside(args.at(1)));
        // The songs are not packed, so a disk without a playable one can still be written and
        // given its songs afterwards.
        input.silent_disk = Severity::Warning;
        input.target = target;
        input.library = library;
        input.linux_library = programs.linux_library;
        input.output = args.at(1);
        if (!run_check(input))
            return kCheckFailed;
    }
    QString player = programs.player;
    // Declared outside the block below because the stripped copy lies in this folder and is read
    // by the packing. The folder is deleted when main returns; inside the block it would be gone
    // before the player is packed.
    QTemporaryDir strip_work;
    if (!keep_symbols) {
        // Runs for Windows disks too: a player that is no ELF program comes back with its own
        // path. A failure here ends the run before the output is written.
        const StrippedPlayer stripped = strip_player(player, strip_work.path());
        if (!stripped.ok)
            return fail(stripped.error);
        player = stripped.path;
    }
    // Only the portable form takes the starter; both take the player path settled above and the
    // same library choice.
    const PackResult result = portable ? pack_portable_disk(args.at(0), player, programs.starter, args.at(1), library)
                                       : pack_disk(args.at(0), player, args.at(1), library);
    if (!result.ok)
        return fail(result.error);
    // Reported after the packing succeeded, since the disk then differs from the folder: it holds
    // library.packed where the folder has library.own.
    if (library.replaced)
        std::printf("%s: packed %s, the %s music library, in place of the folder's own\n",
            qPrintable(QFileInfo(library.own).fileName()), qPrintable(QDir::toNativeSeparators(library.packed)),
            qPrintable(target_name(target)));
    // A portable disk gets two lines: this one for the whole disk and its runtime, and the general
    // one below for the archive.
    if (portable)
        std::printf("wrote the portable disk %s (%lld bytes): runtime of %d files in %lld bytes\n",
            qPrintable(args.at(1)), static_cast<long long>(result.disk_size), result.runtime_files,
            static_cast<long long>(result.runtime_size));
    std::printf("wrote %s%s: %d files, archive of %lld bytes\n",
        target == DiskTarget::Windows ? "the Windows disk " : "", qPrintable(args.at(1)), result.files,
        static_cast<long long>(result.archive_size));
    return 0;
}
