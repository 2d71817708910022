/*
 * Tells Linux files from Windows files by looking at the file itself, and uses that to choose
 * which music library a disk gets. The name cannot decide this, since a library of either kind may
 * be called bassmod.dll.
 */
#include "disk_target.h"

#include "musicbinding/bassmod_dynamic.h"
#include "platform/file_lookup.h"
#include "player_strip.h"
#include "windows_image.h"

#include <QFileInfo>

namespace quiltmark {

BinaryKind binary_kind(const QString& path)
{
    if (is_elf_file(path))
        return BinaryKind::Linux;
    return read_windows_image_file(path) ? BinaryKind::Windows : BinaryKind::Other;
}

QString target_name(DiskTarget target)
{
    return target == DiskTarget::Windows ? QStringLiteral("Windows") : QStringLiteral("Linux");
}

MusicLibraryChoice choose_music_library(const QString& resources, DiskTarget target, const QString& replacement)
{
    MusicLibraryChoice choice;
    const QString own = resolve_nocase(resources, QString::fromLatin1(kMusicLibraryFileName));
    if (!QFileInfo(own).isFile())
        return choice;
    choice.own = QFileInfo(own).absoluteFilePath();
    choice.packed = choice.own;
    const BinaryKind kind = binary_kind(own);
    const BinaryKind wanted = target == DiskTarget::Windows ? BinaryKind::Windows : BinaryKind::Linux;
    // A swap needs a library recognised as the other system's and a replacement to put in. An ELF
    // library gives way on a Windows disk, while an unrecognised file stays packed, as does a
    // mismatched one when `replacement` is empty.
    if (kind != BinaryKind::Other && kind != wanted && !replacement.isEmpty()) {
        choice.packed = QFileInfo(replacement).absoluteFilePath();
        choice.replaced = true;
    }
    return choice;
}

} // namespace quiltmark
