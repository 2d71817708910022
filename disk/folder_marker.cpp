/*
 * Makes and probes the lock file that tells a running player's folder from an abandoned one. Both
 * functions return the open descriptor that carries the lock, so the caller must keep it open for
 * as long as the claim should last.
 */
#include "disk/folder_marker.h"

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quiltmark {

namespace {

constexpr char kPassingName[] = ".quiltmark-lock.new";

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

int create_folder_marker(int folder_fd)
{
    const int fd = ::openat(folder_fd, kPassingName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    // Locking before the rename matters: the other way round, lock_abandoned_marker could take the
    // lock in between.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::renameat(folder_fd, kPassingName, folder_fd, kFolderMarkerName) != 0) {
        ::unlinkat(folder_fd, kPassingName, 0);
        ::close(fd);
        return -1;
    }
    const std::string pid = std::to_string(::getpid()) + '\n';
    // A failed write is ignored because the lock, not the text, is the claim.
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
    // The name is looked up again after locking, as the file may have been removed or replaced
    // since it was opened.
    if (counts && ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && ::fstatat(folder_fd, kFolderMarkerName, &named, AT_SYMLINK_NOFOLLOW) == 0 && same_file(opened, named))
        return fd;
    ::close(fd);
    return -1;
}

} // namespace quiltmark
