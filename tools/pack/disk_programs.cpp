/*
 * Settles which player, starter and music library go into a disk, and words the reason when a
 * Windows disk cannot be made. Paths named by the user win over the packer's own. The choice is
 * made first and returned as plain data with any problem as text; the second function then takes
 * that result together with the folder's library. Nothing is thrown or printed here, so the caller
 * has to look at the problem texts.
 */
#include "disk_programs.h"

#include "companion_program.h"
#include "musicbinding/bassmod_dynamic.h"
#include "platform/file_lookup.h"
#include "windows_image.h"

#include <QDir>
#include <QFileInfo>

namespace quiltmark {

namespace {

QString build_advice()
{
    return QStringLiteral(
        "%1 makes the Windows player and its music library (build/windows/quiltmark.exe and "
        "bassmod.dll), or name a Windows player with --player PATH (its bassmod.dll beside it)")
        .arg(QLatin1String(kWindowsBuildCommand));
}

} // namespace

DiskPrograms find_disk_programs(
    DiskTarget target, const QString& packer_folder, const QString& player, const QString& starter)
{
    DiskPrograms programs;
    programs.starter =
        starter.isEmpty() ? companion_program(packer_folder, QStringLiteral("quiltmark-starter")) : starter;
    // Looked up for both targets, because a Windows disk's songs are tried with it as well.
    programs.linux_library = linux_music_library(packer_folder);
    if (target == DiskTarget::Linux) {
        programs.player = player.isEmpty() ? companion_program(packer_folder, QStringLiteral("quiltmark")) : player;
        programs.library = programs.linux_library;
        return programs;
    }
    programs.player = player.isEmpty() ? windows_companion(packer_folder, QStringLiteral("quiltmark.exe")) : player;
    // Sought beside the chosen player, so a player named by the user brings its own library and
    // not the build's.
    const QString library =
        resolve_nocase(QFileInfo(programs.player).absolutePath(), QString::fromLatin1(kMusicLibraryFileName));
    // An absent library is no problem yet: it matters only if the folder holds a Linux one.
    if (QFileInfo(library).isFile())
        programs.library = library;
    const QString shown = QDir::toNativeSeparators(programs.player);
    if (!QFileInfo(programs.player).isFile()) {
        programs.problem = QStringLiteral("no Windows player at %1: %2").arg(shown, build_advice());
        return programs;
    }
    const std::optional<WindowsImage> image = read_windows_image_file(programs.player);
    // The order matters: `image` may be read only once it is known to hold a value.
    if (!image || image->library || !image->x86_64)
        programs.problem = QStringLiteral("%1 is no 64-bit Windows program: %2").arg(shown, build_advice());
    return programs;
}

QString windows_library_problem(const DiskPrograms& programs, const MusicLibraryChoice& library)
{
    // Only an unreplaced Linux library is a problem here; a missing one or one of another kind
    // gives an empty text.
    if (library.own.isEmpty() || library.replaced || binary_kind(library.own) != BinaryKind::Linux)
        return QString();
    return QStringLiteral(
        "the Windows player has no music library beside it (%1) to put in place of the "
        "folder's Linux bassmod.dll: %2")
        .arg(QDir::toNativeSeparators(
                 QFileInfo(programs.player).absoluteDir().filePath(QString::fromLatin1(kMusicLibraryFileName))),
            build_advice());
}

} // namespace quiltmark
