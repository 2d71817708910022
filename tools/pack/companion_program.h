#pragma once
// Where the packer finds the programs a disk is made from: the player
// "quiltmark", a portable disk's starter "quiltmark-starter" and the music
// library of each kind of disk. Beside itself, as in the build folder
// (build/bin), else in the private folder of an installed copy
// (/usr/bin/quiltmark-pack finds /usr/lib/quiltmark/quiltmark). The Windows
// player and its library are in the build's windows/ folder (build/windows,
// made by scripts/build-windows.sh), installed in the private folder's windows/.
#include <QString>

namespace quiltmark {

// The program `name` for the packer in `packer_folder`: the first of the two
// places that holds it, or the place beside the packer when neither does (so
// that packing names that file as missing).
QString companion_program(const QString& packer_folder, const QString& name);

// The Windows build's file `name` ("quiltmark.exe", "bassmod.dll") for the
// packer in `packer_folder`: ../windows/ of the build, else windows/ of the
// private folder; the build's place when neither holds it.
QString windows_companion(const QString& packer_folder, const QString& name);

// The Linux music library of the build (../lib/bassmod.so) or of the installed
// copy (bassmod.so of the private folder); empty when neither holds it.
QString linux_music_library(const QString& packer_folder);

// The file that makes the Windows player and its library.
inline constexpr char kWindowsBuildCommand[] = "scripts/build-windows.sh";

} // namespace quiltmark
