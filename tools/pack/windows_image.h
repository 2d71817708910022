#pragma once
// What a Windows program or library file is, read from its headers (the PE
// format): the processor it is made for, program or library, and the names a
// library exports. The Windows disk is headed by a 64-bit Windows program and
// carries a 64-bit Windows library as bassmod.dll.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace quiltmark {

struct WindowsImage {
    bool x86_64 = false;  // made for 64-bit x86 (AMD64); else another machine (32-bit x86, ARM ...)
    bool library = false; // a DLL; else a program
    QStringList exports;  // the exported names (by name only), in the file's order
};

// The headers of the PE file `bytes`; nullopt when the bytes are no PE file (no
// "MZ" header pointing at a "PE\0\0" one) or its headers are cut short. An
// export table that points outside the file gives no exports.
std::optional<WindowsImage> read_windows_image(const QByteArray& bytes);

// The same for the file at `path`; nullopt also when it cannot be read.
std::optional<WindowsImage> read_windows_image_file(const QString& path);

} // namespace quiltmark
