#pragma once
// Disks carry no debug information: the player is written into a disk without
// its symbols and debug sections, stripped by binutils' `strip` into a copy.
#include <QString>

namespace quiltmark {

struct StrippedPlayer {
    bool ok = false;
    QString path;  // the program to pack: the stripped copy, or the player as it is
    QString error; // what went wrong, for the user
};

// Whether the file starts like an ELF program (the only kind `strip` is asked to
// handle here; anything else is packed as it is).
bool is_elf_file(const QString& path);

// Strips `player` into `work_folder` and returns the copy's path. A player that
// cannot be read or is no ELF program is returned unchanged (packing reports an
// unreadable one). Fails when `strip` is missing or refuses the program.
StrippedPlayer strip_player(const QString& player, const QString& work_folder);

} // namespace quiltmark
