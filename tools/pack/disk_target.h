#pragma once
// The two kinds of disk one resource folder makes: the Linux disk (an ELF
// player, the music library as an ELF shared library) and the Windows disk (a
// 64-bit Windows player, the music library as a Windows DLL). Both carry the
// library as the folder's "bassmod.dll"; the packer puts in the one that fits
// the disk, so that a group keeps one folder for both.
#include <QString>

namespace quiltmark {

enum class DiskTarget { Linux, Windows };

// What a program or library file is made for: Linux (an ELF file), Windows (a
// PE file), or neither (anything else, or a file that cannot be read).
enum class BinaryKind { Linux, Windows, Other };

BinaryKind binary_kind(const QString& path);

// "Linux" or "Windows".
QString target_name(DiskTarget target);

// The music library a disk carries.
struct MusicLibraryChoice {
    QString own;           // the folder's bassmod.dll (found without regard to case); empty: it has none
    QString packed;        // the file packed under the own's name: the own, or `replacement`
    bool replaced = false; // packed is the build's library in place of an own of the other kind
};

// The library a disk of `target` carries: the folder's own bassmod.dll when it
// is made for the target (or for neither: the check then names it), else
// `replacement` (the build's library for the target) when there is one.
MusicLibraryChoice choose_music_library(const QString& resources, DiskTarget target, const QString& replacement);

} // namespace quiltmark
