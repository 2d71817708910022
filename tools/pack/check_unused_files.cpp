// Files of the resource folder that the disk never reads (backups, a drawing
// program's own files, a file manager's notes): packed all the same, they only
// make the disk larger.
#include "kit_checks.h"

#include "musicbinding/bassmod_dynamic.h"
#include "platform/file_lookup.h"
#include "platform/ini_file.h"
#include "skin/skin_loader.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

namespace quiltmark {

namespace {

QString normal_path(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Every file the player opens: per skin its four settings and description files
// and the pictures these name; in the folder itself also the font, the music library
// and the windows' icon.
QSet<QString> files_read(const QString& resources)
{
    QSet<QString> read;
    for (const QString& folder : skin_folders(resources)) {
        const QString base = QDir(resources).filePath(folder);
        read << normal_path(resolve_nocase(base, QStringLiteral("generell.ini")));
        for (const char* name : {"mainskin.ini", "nfoskin.ini", "exitskin.ini"}) {
            const QString path = resolve_nocase(base, QLatin1String(name));
            read << normal_path(path);
            const IniFile ini = IniFile::load(path);
            for (const char* key : {"MouseUpBitmap", "MouseOnBitmap", "MouseDownBitmap", "MaskBitmap"})
                read << normal_path(skin_picture_name(ini, skin_folder_of(path), QLatin1String(key)).resolved);
        }
    }
    read << normal_path(resolve_nocase(resources, QStringLiteral("dos_font.fon")));
    read << normal_path(resolve_nocase(resources, QString::fromLatin1(kMusicLibraryFileName)));
    read << normal_path(resolve_nocase(resources, QStringLiteral("icon.png")));
    return read;
}

// What a file the disk does not read most likely is, by its name; empty for a
// name of no known kind.
QString kind_of(const QString& name)
{
    const QString lower = name.toLower();
    if (lower.endsWith(QLatin1Char('~')) || lower.endsWith(QLatin1String(".bak"))
        || lower.endsWith(QLatin1String(".orig")))
        return QStringLiteral("a backup copy");
    if (lower == QLatin1String("thumbs.db"))
        return QStringLiteral("Windows' cache of picture previews");
    if (lower == QLatin1String(".ds_store"))
        return QStringLiteral("macOS's notes on the folder's view");
    if (lower.endsWith(QLatin1String(".xcf")))
        return QStringLiteral("a GIMP drawing");
    if (lower.endsWith(QLatin1String(".psd")))
        return QStringLiteral("a Photoshop drawing");
    if ((lower.startsWith(QLatin1Char('.'))
            && (lower.endsWith(QLatin1String(".swp")) || lower.endsWith(QLatin1String(".swo"))))
        || (lower.startsWith(QLatin1Char('#')) && lower.endsWith(QLatin1Char('#'))))
        return QStringLiteral("an editor's working file");
    return QString();
}

} // namespace

void check_unused_files(const QString& resources, KitReport& report)
{
    const QSet<QString> read = files_read(resources);
    QDirIterator it(resources, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    QStringList unused;
    while (it.hasNext()) {
        const QString path = it.next();
        if (!read.contains(normal_path(path)))
            unused << path;
    }
    unused.sort();
    // Which files a disk reads is certain only for one that loads: after an error
    // (a skin file missing, a picture misnamed) only the files of a known kind are named.
    const bool disk_loads = report.errors() == 0;
    for (const QString& path : unused) {
        const QString kind = kind_of(QFileInfo(path).fileName());
        if (kind.isEmpty() && !disk_loads)
            continue;
        report.warning(shown_name(resources, path), QString(),
            QStringLiteral("%1 that the disk never reads, packed all the same (%2 bytes). Delete it, "
                           "or keep it outside the resource folder.")
                .arg(kind.isEmpty() ? QStringLiteral("a file") : kind)
                .arg(QFileInfo(path).size()));
    }
}

} // namespace quiltmark
