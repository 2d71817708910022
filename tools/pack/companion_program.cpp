#include "companion_program.h"

#include <QDir>
#include <QFileInfo>

namespace quiltmark {

namespace {

// The installed layout: the private folder, relative to the commands' folder.
QString installed(const QDir& packer_folder, const QString& name)
{
    return QDir::cleanPath(packer_folder.filePath(QStringLiteral(QUILTMARK_PRIVATE_FROM_BIN "/") + name));
}

// The first of `places` that holds a file, else the first place.
QString first_file(const QStringList& places)
{
    for (const QString& place : places)
        if (QFileInfo(place).isFile())
            return place;
    return places.first();
}

} // namespace

QString companion_program(const QString& packer_folder, const QString& name)
{
    const QDir folder(packer_folder);
    return first_file({folder.filePath(name), installed(folder, name)});
}

QString windows_companion(const QString& packer_folder, const QString& name)
{
    const QDir folder(packer_folder);
    return first_file({QDir::cleanPath(folder.filePath(QStringLiteral("../windows/") + name)),
        installed(folder, QStringLiteral("windows/") + name)});
}

QString linux_music_library(const QString& packer_folder)
{
    const QDir folder(packer_folder);
    const QString found = first_file({QDir::cleanPath(folder.filePath(QStringLiteral("../lib/bassmod.so"))),
        installed(folder, QStringLiteral("bassmod.so"))});
    return QFileInfo(found).isFile() ? found : QString();
}

} // namespace quiltmark
