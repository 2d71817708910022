/*
 * Picks the disk's path and folder afresh on each call, with the environment variable taking
 * precedence over the executable.
 */
#include "disk/disk_file.h"

#include "disk/preview_folder.h"
#include "platform/own_executable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quiltmark {

QString named_disk_file()
{
    const QString named = qEnvironmentVariable(kDiskFileVariable);
    // Only a full path counts: a relative one would depend on the current folder.
    if (!named.isEmpty() && QDir::isAbsolutePath(named))
        return QDir::cleanPath(named);
    return {};
}

QString disk_file_path()
{
    const QString named = named_disk_file();
    return named.isEmpty() ? QCoreApplication::applicationFilePath() : named;
}

QString early_disk_file_path()
{
    const QString named = named_disk_file();
    if (!named.isEmpty())
        return named;
    // applicationFilePath needs the application object, so the path comes from the platform code
    // here.
    return own_executable_path();
}

QString disk_folder()
{
    // A preview wins even over a named disk file. absolutePath drops the last component:
    // /work/disk gives /work.
    const QString previewed = previewed_folder();
    if (!previewed.isEmpty())
        return QFileInfo(previewed).absolutePath();
    return QFileInfo(disk_file_path()).absolutePath();
}

} // namespace quiltmark
