#pragma once
// What a portable disk's runtime carries: the player, the libraries it and the
// music library need, and Qt's xcb platform plugin with the libraries it needs.
//
// The list follows the files' needed-library entries when packing. Libraries
// every desktop of the target brings are left to the system, as portable Linux
// programs usually do: the C library family and the compiler's runtime, the core
// X11/xcb client libraries, OpenGL dispatch, fontconfig/freetype and text shaping,
// the sound servers' clients, and a few base libraries (zlib, glib, ...).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace quiltmark {

struct RuntimeFile {
    QString name;   // inside the runtime folder, '/' separated
    QString source; // the file to take, or empty when `content` is the file
    QByteArray content;
    bool executable = false;
    bool strip = false; // an ELF file whose symbols and debug information go
};

struct RuntimeBundle {
    bool ok = false;
    QString error;
    QList<RuntimeFile> files;
    QStringList system_libraries; // needed, left to the system (sorted)
};

// True for a library the system must provide (by its name, e.g. "libc.so.6").
bool is_system_library(const QString& soname);

// The runtime for `player`; `music_library` (may be empty) and `platform_plugin`
// add their needed libraries. Libraries are found where the loader finds them now.
RuntimeBundle collect_runtime(const QString& player, const QString& music_library, const QString& platform_plugin);

// Qt's xcb platform plugin of the Qt this packer runs with.
QString default_platform_plugin();

} // namespace quiltmark
