#ifndef QUILTMARK_RUNTIME_UNPACK_H
#define QUILTMARK_RUNTIME_UNPACK_H
/* Finding the runtime archive in a portable disk and unpacking it. */
#include <signal.h>
#include <stdint.h>

struct runtime_location {
    uint64_t offset;
    uint64_t length;
};

/* Finds the runtime archive through the disk's two trailers. Returns 0, or -1
 * with a message for the listener in `error`. */
int find_runtime(int disk, struct runtime_location* where, char* error, int error_size);

/* Unpacks the runtime archive into the folder open as `folder`: every entry is a
 * new file (never an existing one, never through a link), in sub-folders made
 * with mode 0700. Stops early when `*stop` becomes non-zero (a signal arrived).
 * Returns 0, or -1 with a message in `error`. */
int unpack_runtime(int disk, const struct runtime_location* where, int folder, volatile sig_atomic_t* stop, char* error,
    int error_size);

#endif
