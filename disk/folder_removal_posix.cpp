/*
 * Empties a folder tree depth first, working from open descriptors. remove_contents lists a folder
 * and hands the names to remove_at, which unlinks plain entries and, for a sub-folder, calls back
 * into remove_contents before removing the emptied folder. Each level of sub-folder keeps one
 * descriptor open, so the depth limit bounds both those and the stack.
 */
#include "disk/folder_removal_posix.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quiltmark {

namespace {

constexpr int kMaxDepth = 64;

// The names in the open folder, "." and ".." left out. Read in full before
// anything is removed: removing entries while a listing runs may skip others.
std::vector<std::string> entry_names(int folder_fd)
{
    std::vector<std::string> names;
    // closedir closes the descriptor it was given; the duplicate leaves the caller's open for the
    // removals.
    const int listing_fd = ::dup(folder_fd);
    if (listing_fd < 0)
        return names;
    DIR* dir = ::fdopendir(listing_fd);
    if (!dir) {
        ::close(listing_fd);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

void remove_at(int parent_fd, const char* name, int depth);

void remove_contents(int folder_fd, const char* keep, int depth)
{
    for (const std::string& name : entry_names(folder_fd)) {
        if (keep && name == keep)
            continue;
        remove_at(folder_fd, name.c_str(), depth);
    }
}

void remove_at(int parent_fd, const char* name, int depth)
{
    struct stat st { };
    if (::fstatat(parent_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (!S_ISDIR(st.st_mode)) {
        ::unlinkat(parent_fd, name, 0);
        return;
    }
    // Entries directly in the starting folder have depth 0, so folders at depths 0 to 63 are
    // entered, while one at 64 stays, and with it the folders above it.
    if (depth >= kMaxDepth)
        return;
    const int child = ::openat(parent_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child < 0)
        return;
    remove_contents(child, nullptr, depth + 1);
    ::close(child);
    ::unlinkat(parent_fd, name, AT_REMOVEDIR);
}

} // namespace

void remove_folder_contents(int folder_fd, const char* keep) { remove_contents(folder_fd, keep, 0); }

void remove_entry_at(int parent_fd, const char* name) { remove_at(parent_fd, name, 0); }

} // namespace quiltmark
