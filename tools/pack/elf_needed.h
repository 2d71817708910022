#pragma once
// The libraries an x86-64 ELF file names as needed (its DT_NEEDED entries).
#include <QString>
#include <QStringList>
#include <optional>

namespace quiltmark {

// The needed library names in file order; nullopt with `error` set when the file
// cannot be read or is no 64-bit little-endian x86-64 ELF file. A static program
// gives an empty list.
std::optional<QStringList> elf_needed(const QString& path, QString& error);

} // namespace quiltmark
