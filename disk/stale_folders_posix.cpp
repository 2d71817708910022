/*
 * Sweeps a temporary folder for resource folders whose marker lock can be taken, and removes them.
 * The names are collected first; then each folder is opened relative to the temporary folder's
 * descriptor, checked for owner and mode, claimed through its marker, emptied and unlinked.
 * Holding descriptors keeps the checks and the emptying on one folder even if its name is moved
 * meanwhile.
 */
#include "disk/stale_folders.h"

#include "disk/folder_marker.h"
#include "disk/folder_marker_posix.h"
#include "disk/folder_removal_posix.h"
#include "disk/stale_folders_posix.h"

#include <QFile>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quiltmark {

namespace {

// The names in the open folder that begin with "QTX".
std::vector<std::string> candidate_names(int temp_fd)
{
    std::vector<std::string> names;
    // closedir also closes the descriptor given to fdopendir, so the listing gets a duplicate and
    // `temp_fd` stays open for the removals.
    const int listing_fd = ::dup(temp_fd);
    DIR* dir = listing_fd >= 0 ? ::fdopendir(listing_fd) : nullptr;
    if (!dir) {
        if (listing_fd >= 0)
            ::close(listing_fd);
        return names;
    }
    while (const dirent* entry = ::readdir(dir))
        if (std::strncmp(entry->d_name, "QTX", 3) == 0)
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

// Removes the folder `name` of the temporary folder when it is a stale resource
// folder of `owner`; true when it did.
bool remove_if_stale(int temp_fd, const char* name, uid_t owner)
{
    // O_NOFOLLOW makes the open fail on a link and O_DIRECTORY on anything else that is not a
    // folder.
    const int folder_fd = ::openat(temp_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (folder_fd < 0)
        return false;
    struct stat folder { };
    bool removed = false;
    // All three owner bits must be set: 0755 passes, 0600 does not.
    if (::fstat(folder_fd, &folder) == 0 && folder.st_uid == owner && (folder.st_mode & S_IRWXU) == S_IRWXU) {
        // A negative result means the marker was not obtained, and the folder is left untouched.
        const int marker_fd = lock_abandoned_marker(folder_fd, owner);
        if (marker_fd >= 0) {
            remove_folder_contents(folder_fd, kFolderMarkerName);
            ::unlinkat(folder_fd, kFolderMarkerName, 0);
            // The folder itself, when the name still leads to the one emptied.
            struct stat named { };
            // Device and inode together identify the folder, so another one that has taken over
            // the name is not removed. The marker's descriptor stays open until after this step.
            if (::fstatat(temp_fd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == folder.st_dev
                && named.st_ino == folder.st_ino)
                removed = ::unlinkat(temp_fd, name, AT_REMOVEDIR) == 0;
            ::close(marker_fd);
        }
    }
    ::close(folder_fd);
    return removed;
}

} // namespace

QStringList remove_stale_resource_folders(const QString& temp_folder, uid_t owner)
{
    QStringList removed;
    // Without O_NOFOLLOW the temporary folder itself may be reached through a link, unlike the
    // folders in it.
    const int temp_fd = ::open(QFile::encodeName(temp_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (temp_fd < 0)
        return removed;
    for (const std::string& name : candidate_names(temp_fd))
        if (remove_if_stale(temp_fd, name.c_str(), owner))
            removed << QFile::decodeName(name.c_str());
    ::close(temp_fd);
    return removed;
}

QStringList remove_stale_resource_folders(const QString& temp_folder)
{
    // The effective user is the one that owns the files this process creates.
    return remove_stale_resource_folders(temp_folder, ::geteuid());
}

} // namespace quiltmark
