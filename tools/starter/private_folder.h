#ifndef QUILTMARK_PRIVATE_FOLDER_H
#define QUILTMARK_PRIVATE_FOLDER_H
/* A folder only this user can use, created exclusively, and its removal. */
#include <stddef.h>

/* Creates "<temporary folder>/quiltmark-XXXXXX" with mode 0700 (a fresh random
 * name; never an existing folder). The temporary folder is $TMPDIR when it is an
 * absolute path, else /tmp. Writes the path to `path`; returns 0, or -1 with errno. */
int make_private_folder(char* path, size_t size);

/* Deletes the folder and everything in it. Symbolic links are removed, never
 * followed; nothing outside the folder is touched. Failures are ignored. */
void remove_folder_tree(const char* path);

#endif
