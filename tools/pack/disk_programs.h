#pragma once
// The programs and libraries a disk is made from, for each kind of disk: found
// beside the packer (companion_program.h) or named on its command line.
#include "disk_target.h"

#include <QString>

namespace quiltmark {

struct DiskPrograms {
    QString player;        // heads the disk
    QString starter;       // heads a portable (Linux) disk
    QString library;       // the build's music library for the disk; empty: none found
    QString linux_library; // the build's Linux music library, which tries a Windows disk's songs; empty: none
    QString problem;       // Windows disk: the Windows player is missing or is none, for the user; empty: it is there
};

// The programs for a disk of `target` made by the packer in `packer_folder`.
// `player` and `starter` are those named with --player and --starter (empty: the
// packer's own). The Windows disk's library is the bassmod.dll beside its
// player; the Linux disk's the build's bassmod.so.
DiskPrograms find_disk_programs(
    DiskTarget target, const QString& packer_folder, const QString& player, const QString& starter);

// Why a Windows disk of a folder whose music library is `library` cannot be
// made with `programs` (no Windows library to put in place of a Linux one), for
// the user; empty when it can.
QString windows_library_problem(const DiskPrograms& programs, const MusicLibraryChoice& library);

} // namespace quiltmark
