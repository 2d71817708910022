#pragma once
// A copy of the real packer laid out in a folder of its own, as a build lays it
// out (bin/quiltmark-pack, lib/bassmod.so, windows/quiltmark.exe and
// windows/bassmod.dll) or as the Debian package installs it (lib/quiltmark/...),
// with only the parts a test puts there. The Windows player and library are
// small PE files (windows_image_writer.h): the packer reads their headers and
// copies their bytes, and never runs them.
#include "pack_run.h"
#include "windows_image_writer.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class PackerLayout {
public:
    PackerLayout();

    QString path(const QString& name) const { return root_.filePath(name); }
    QString packer() const { return path("bin/quiltmark-pack"); }

    // The build's Windows player and music library in windows/ (or, `installed`,
    // in lib/quiltmark/windows/); returns the library's bytes.
    QByteArray add_windows_build(bool installed = false, const WindowsImageSpec& library = default_library());
    // The build's Linux music library, lib/bassmod.so: the real one of this build.
    void add_linux_library();

    PackRun run(const QStringList& args, const QString& working_folder = QString()) const
    {
        return pack_with(packer(), args, working_folder);
    }

    static WindowsImageSpec default_library();
    static const QByteArray& windows_player();

private:
    QTemporaryDir root_;
};
