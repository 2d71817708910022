/*
 * Makes a fresh, randomly named folder below the temporary folder and later deletes it with its
 * contents. Removal opens the folder once and works down from that descriptor: names are looked up
 * relative to an open folder, and a sub-folder is emptied by recursion before it is unlinked. An
 * entry that cannot be removed is passed over, and the caller is not told.
 */
#define _GNU_SOURCE
#include "private_folder.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

int make_private_folder(char* path, size_t size)
{
    const char* base = getenv("TMPDIR");
    if (!base || base[0] != '/')
        base = "/tmp";
    const size_t len = strlen(base);
    const char* sep = (len > 0 && base[len - 1] == '/') ? "" : "/";
    const int n = snprintf(path, size, "%s%squiltmark-XXXXXX", base, sep);
    /* snprintf returns the length without the final zero byte, so n equal to size already means a
       cut path. With /tmp the path has 21 characters and needs a size of at least 22. */
    if (n < 0 || (size_t)n >= size) {
        errno = ENAMETOOLONG;
        return -1;
    }
    /* mkdtemp creates the folder exclusively with mode 0700. */
    return mkdtemp(path) ? 0 : -1;
}

/* Empties the folder open as `dir`, depth first, through descriptors only. */
static void remove_entries(int dir)
{
    /* Entries removed while listing may or may not show again: list until a
     * pass removes nothing. */
    for (int pass = 0; pass < 8; ++pass) {
        /* closedir also closes the descriptor given to fdopendir, so the stream gets a duplicate
           and `dir` stays open for the calls below. */
        const int listing = dup(dir);
        if (listing < 0)
            return;
        DIR* d = fdopendir(listing);
        if (!d) {
            close(listing);
            return;
        }
        int removed = 0;
        struct dirent* e;
        while ((e = readdir(d)) != NULL) {
            if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
                continue;
            struct stat st;
            if (fstatat(dir, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISDIR(st.st_mode)) {
                const int sub = openat(dir, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (sub >= 0) {
                    remove_entries(sub);
                    close(sub);
                }
                if (unlinkat(dir, e->d_name, AT_REMOVEDIR) == 0)
                    ++removed;
            } else if (unlinkat(dir, e->d_name, 0) == 0) {
                ++removed;
            }
        }
        closedir(d);
        if (!removed)
            return;
    }
}

void remove_folder_tree(const char* path)
{
    const int dir = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir >= 0) {
        remove_entries(dir);
        close(dir);
    }
    rmdir(path);
}
