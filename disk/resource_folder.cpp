#include "disk/resource_folder.h"

#include "disk/folder_marker.h"
#include "disk/folder_removal.h"
#include "platform/system_info.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace quiltmark {

QString resource_folder_name(const QString& temp_folder, std::uint32_t n)
{
    return add_backslash(temp_folder) + QStringLiteral("QTX")
        + QStringLiteral("%1").arg(n, 3, 16, QLatin1Char('0')).toUpper();
}

namespace {

// The markers this process made and holds, by their folder's path.
std::mutex held_mutex;
std::map<QByteArray, int>& held_markers()
{
    static std::map<QByteArray, int> markers;
    return markers;
}

QByteArray native_path(const QString& folder)
{
    QByteArray path = QFile::encodeName(folder);
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

// Marks the new folder as this running player's, before anything else is put in it.
void hold_marker(const QByteArray& folder)
{
    const int folder_fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder_fd < 0)
        return;
    const int marker_fd = create_folder_marker(folder_fd);
    ::close(folder_fd);
    if (marker_fd < 0)
        return;
    std::lock_guard lock(held_mutex);
    held_markers()[folder] = marker_fd;
}

void let_go_of_marker(const QByteArray& folder)
{
    std::lock_guard lock(held_mutex);
    const auto held = held_markers().find(folder);
    if (held == held_markers().end())
        return;
    ::close(held->second);
    held_markers().erase(held);
}

} // namespace

QString create_resource_folder(const QString& temp_folder)
{
    const QString base = temp_folder.isEmpty() ? system_temp_folder() : temp_folder;
    QDir().mkpath(base);
    QString path;
    // Draw names until one can be created anew; give up after many collisions or
    // on any other failure (the unpack step reports it as "Error writing file").
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const auto n = QRandomGenerator::system()->bounded(16777215u);
        path = resource_folder_name(base, n);
        const QByteArray native = QFile::encodeName(path);
        if (::mkdir(native.constData(), 0700) == 0) {
            hold_marker(native);
            return path;
        }
        if (errno != EEXIST)
            break;
    }
    return path;
}

void delete_folder_tree(const QString& folder)
{
    if (folder.isEmpty())
        return;
    const QByteArray path = native_path(folder);
    const int slash = path.lastIndexOf('/');
    const QByteArray parent = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const QByteArray name = slash < 0 ? path : path.mid(slash + 1);
    const int parent_fd = ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent_fd >= 0) {
        struct stat st { };
        const int folder_fd = ::openat(parent_fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder_fd >= 0) {
            // The marker goes last: a clean-up cut short leaves a folder that the
            // next start removes.
            remove_folder_contents(folder_fd, kFolderMarkerName);
            ::unlinkat(folder_fd, kFolderMarkerName, 0);
            ::close(folder_fd);
            ::unlinkat(parent_fd, name.constData(), AT_REMOVEDIR);
        } else if (::fstatat(parent_fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            remove_entry_at(parent_fd, name.constData()); // not a folder (a link): removed, not followed
        }
        ::close(parent_fd);
    }
    let_go_of_marker(path);
}

} // namespace quiltmark
