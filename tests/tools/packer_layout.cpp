/*
 * Builds a folder tree around a copy of the packer, so that a test decides which companions the
 * packer can find from its own place. The constructor puts the packer in bin/; the add methods lay
 * players and libraries around it.
 */
#include "packer_layout.h"

#include "tools/pack/kit_checks.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

PackerLayout::PackerLayout()
{
    QDir().mkpath(path("bin"));
    if (!QFile::copy(QStringLiteral(QUILTMARK_PACK), packer()))
        throw std::runtime_error("cannot copy the packer");
}

QByteArray PackerLayout::add_windows_build(bool installed, const WindowsImageSpec& library)
{
    const QString folder = installed ? path("lib/quiltmark/windows/") : path("windows/");
    const QByteArray bytes = write_windows_image(library);
    write_file(folder + "quiltmark.exe", windows_player());
    write_file(folder + "bassmod.dll", bytes);
    return bytes;
}

void PackerLayout::add_linux_library()
{
    QDir().mkpath(path("lib"));
    if (!QFile::copy(QStringLiteral(QUILTMARK_MUSICLIB), path("lib/bassmod.so")))
        throw std::runtime_error("cannot copy the music library");
}

// The entry points come from the packer's own list, so this library follows when that list
// changes.
WindowsImageSpec PackerLayout::default_library() { return {true, true, quiltmark::music_library_entry_points(), 3000}; }

const QByteArray& PackerLayout::windows_player()
{
    // Built once per process, on first use.
    static const QByteArray player = write_windows_image({false, true, {}, 7000});
    return player;
}
