/*
 * Makes folders that carry a file locked through an open descriptor, and takes them down again.
 * Creation makes the folder, then the locked marker, and records the descriptor in a mutex-guarded
 * map under the folder's path. Deletion empties the folder and only then closes that descriptor.
 * Probing a folder left by another process relies on the marker's lock alone and does not touch
 * the map.
 */
#include "disk/folder_marker_posix.h"

#include "disk/folder_marker.h"
#include "disk/folder_removal_posix.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quiltmark {

namespace {

constexpr char kPassingName[] = ".quiltmark-lock.new";

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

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
    // A trailing slash would leave an empty name after the last separator; "/" itself is kept.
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

int create_folder_marker(int folder_fd)
{
    const int fd = ::openat(folder_fd, kPassingName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    // The lock belongs to the open file, not to its name, so the rename carries it along and the
    // marker appears already locked.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::renameat(folder_fd, kPassingName, folder_fd, kFolderMarkerName) != 0) {
        ::unlinkat(folder_fd, kPassingName, 0);
        ::close(fd);
        return -1;
    }
    const std::string pid = std::to_string(::getpid()) + '\n';
    // The text is only informative, so a failed write leaves the marker valid.
    [[maybe_unused]] const ssize_t written = ::write(fd, pid.data(), pid.size());
    return fd;
}

int lock_abandoned_marker(int folder_fd, uid_t owner)
{
    const int fd = ::openat(folder_fd, kFolderMarkerName, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat opened { };
    struct stat named { };
    // The permission is checked here, not left to open(): root opens any file.
    const bool counts = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == owner
        && (opened.st_mode & S_IWUSR) != 0;
    // Between the open and the lock, the holder may have deleted its marker, which would leave
    // this lock on an unlinked file. Comparing device and inode with what the name refers to now
    // rules that out.
    if (counts && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && ::fstatat(folder_fd, kFolderMarkerName, &named, AT_SYMLINK_NOFOLLOW) == 0 && same_file(opened, named))
        return fd;
    ::close(fd);
    return -1;
}

MarkedFolder create_marked_folder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) == 0) {
        hold_marker(native);
        return MarkedFolder::Made;
    }
    return errno == EEXIST ? MarkedFolder::NameTaken : MarkedFolder::Failed;
}

void delete_marked_folder(const QString& folder)
{
    const QByteArray path = native_path(folder);
    const int slash = path.lastIndexOf('/');
    // For "/tmp/a" the parent is "/tmp" and the name "a"; for "/a" the parent is "/"; for a bare
    // "a" it is ".".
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
    // Let go only now, so that no other process can lock the marker while the folder is being
    // emptied. This also runs when the folder was already gone, so the descriptor is still closed.
    let_go_of_marker(path);
}

} // namespace quiltmark
