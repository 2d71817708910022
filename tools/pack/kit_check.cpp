/*
 * Runs the checks on a resource folder in a fixed order and gathers their findings in one report.
 * A folder that cannot be packed at all ends the run with a single error; otherwise later checks
 * run whatever the earlier ones found. The music library is settled first, since both the library
 * check and the song trial depend on it.
 */
#include "kit_check.h"

#include "disk_writer.h"
#include "kit_checks.h"

#include <QDir>

namespace quiltmark {

namespace {

// The Linux library that tries the songs, and whether its faults are the disk's.
struct SongTrial {
    QString library;
    LibraryTrial::Faults faults = LibraryTrial::Faults::Reported;
};

SongTrial song_trial(const KitCheckInput& input, const MusicLibraryChoice& library)
{
    if (input.target == DiskTarget::Linux)
        return {library.packed, LibraryTrial::Faults::Reported};
    // The Windows disk's library cannot run here: its songs are tried with the
    // same library built for Linux.
    const bool own_is_linux = !library.own.isEmpty() && binary_kind(library.own) == BinaryKind::Linux;
    // For a Windows disk the folder's own library is preferred when it is an ELF file, even though
    // the disk carries another in its place. The path may be empty when there is neither.
    return {own_is_linux ? library.own : input.linux_library, LibraryTrial::Faults::Quiet};
}

} // namespace

KitReport check_kit(const KitCheckInput& input)
{
    KitReport report;
    const QString problem = resource_folder_problem(input.resource_folder);
    if (!problem.isEmpty()) {
        report.error(QDir::toNativeSeparators(input.resource_folder), QString(), problem);
        return report;
    }
    const QString resources = QDir(input.resource_folder).absolutePath();
    // An empty `packed` means the caller made no choice. Passing no replacement then keeps the
    // folder's own library, even one of the wrong kind.
    const MusicLibraryChoice library =
        input.library.packed.isEmpty() ? choose_music_library(resources, input.target, QString()) : input.library;
    check_skins(resources, report);
    if (input.target == DiskTarget::Windows)
        check_windows_library(resources, library, report);
    const SongTrial trial = song_trial(input, library);
    // `settings` holds a plain pointer to this object, so it must outlive check_settings. Its
    // destructor runs when check_kit returns.
    const LibraryTrial songs(resources, library, trial.library, trial.faults, report);
    SettingsCheck settings;
    settings.files_folder = input.files_folder;
    settings.library = &songs;
    settings.silent_disk = input.silent_disk;
    settings.dos_font_faces = check_dos_font(resources, report);
    check_settings(resources, settings, report);
    if (!input.nfo_file.isEmpty())
        check_nfo(input.nfo_file, report);
    check_windows_names(resources, input.files_folder, input.target, report);
    if (!input.output.isEmpty())
        check_disk_name(input.output, input.target, report);
    check_unused_files(resources, report);
    return report;
}

} // namespace quiltmark
