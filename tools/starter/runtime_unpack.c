/*
 * Locates a compressed archive inside a larger file and writes its entries out as new files.
 * find_runtime works backwards from the end of the file through two trailers and yields the offset
 * and length that unpack_runtime takes. There, read_index checks the whole index before a single
 * file is created; then one decoding loop cuts the continuous xz output into files by the sizes in
 * the index. Reads name their own offset, so the descriptor's file position plays no part. After a
 * failure, the files written so far stay in the folder.
 */
#define _GNU_SOURCE
#include "runtime_unpack.h"

#include "runtime_format.h"

#include <errno.h>
#include <fcntl.h>
#include <lzma.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#define READ_BLOCK 65536

/* Returns -1 so that a caller can report and leave in one statement. A message longer than `size`
   is cut, still with its final zero byte. */
static int fail(char* error, int size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(error, (size_t)size, format, args);
    va_end(args);
    return -1;
}

/* Reads a big-endian number of at most 8 bytes: 00 00 01 02 gives 1 * 256 + 2 = 258. */
static uint64_t be(const unsigned char* p, int bytes)
{
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

/* Reads exactly `size` bytes at `offset`; 0 on success. */
static int read_at(int fd, void* buffer, size_t size, uint64_t offset)
{
    unsigned char* p = buffer;
    while (size > 0) {
        const ssize_t n = pread(fd, p, size, (off_t)offset);
        if (n < 0 && errno == EINTR)
            continue;
        /* pread may deliver less than asked, hence the loop. Zero means the file ended before
           `size` bytes were read, which counts as failure here. */
        if (n <= 0)
            return -1;
        p += n;
        size -= (size_t)n;
        offset += (uint64_t)n;
    }
    return 0;
}

static int write_all(int fd, const unsigned char* p, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return -1;
        p += n;
        size -= (size_t)n;
    }
    return 0;
}

int find_runtime(int disk, struct runtime_location* where, char* error, int error_size)
{
    struct stat st;
    if (fstat(disk, &st) != 0 || !S_ISREG(st.st_mode))
        return fail(error, error_size, "cannot read the disk file");
    const uint64_t size = (uint64_t)st.st_size;
    unsigned char trailer[8];
    /* The size test must come first: for a file under 8 bytes, size - 8 would wrap to a huge
       unsigned offset. */
    if (size < 8 + QM_RUNTIME_TRAILER_SIZE || read_at(disk, trailer, 8, size - 8) != 0)
        return fail(error, error_size, "the disk file is too short to carry a runtime");
    const uint64_t archive = be(trailer, 4);
    /* The two 32-bit values are added in 64 bits, so the sum cannot wrap. In a file of 1000 bytes,
       offset 700 and length 292 fit, as 700 + 292 + 8 = 1000. The runtime trailer then starts at
       700 - 16 = 684, and the runtime's own offset and length must add up to 684. The lower bound
       on `archive` keeps that subtraction from wrapping. */
    if (archive + be(trailer + 4, 4) + 8 != size || archive < QM_RUNTIME_TRAILER_SIZE)
        return fail(error, error_size, "the disk's last 8 bytes do not point at its archive");
    unsigned char runtime[QM_RUNTIME_TRAILER_SIZE];
    if (read_at(disk, runtime, sizeof runtime, archive - QM_RUNTIME_TRAILER_SIZE) != 0
        || memcmp(runtime + 8, QM_RUNTIME_TRAILER_MARKER, QM_RUNTIME_MAGIC_SIZE) != 0)
        return fail(error, error_size, "the disk carries no runtime");
    where->offset = be(runtime, 4);
    where->length = be(runtime + 4, 4);
    if (where->offset + where->length != archive - QM_RUNTIME_TRAILER_SIZE)
        return fail(error, error_size, "the disk's runtime trailer does not point at its runtime");
    return 0;
}

/* A name the runtime may hold: relative, '/' separated, no empty, "." or ".."
 * component, only letters, digits and "._+-". */
static int name_is_safe(const char* name)
{
    if (name[0] == '\0' || name[0] == '/')
        return 0;
    const char* component = name;
    for (const char* p = name;; ++p) {
        /* A component ends at a slash or at the end of the name, so "lib//x" and "lib/" both fail
           with an empty one. "..a" passes, because only the exact names "." and ".." are refused. */
        if (*p == '/' || *p == '\0') {
            const size_t len = (size_t)(p - component);
            if (len == 0 || (len == 1 && component[0] == '.')
                || (len == 2 && component[0] == '.' && component[1] == '.'))
                return 0;
            if (*p == '\0')
                return 1;
            component = p + 1;
            continue;
        }
        const char c = *p;
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
                || c == '+' || c == '-'))
            return 0;
    }
}

/* Creates the file `name` below `folder` with its missing parent folders. */
static int create_entry(int folder, char* name, mode_t mode)
{
    /* The walk closes each folder as it steps into the next one. Starting from a duplicate keeps
       the caller's `folder` open for the following entries. */
    int dir = dup(folder);
    char* component = name;
    for (char* slash; dir >= 0 && (slash = strchr(component, '/')) != NULL; component = slash + 1) {
        *slash = '\0';
        if (mkdirat(dir, component, 0700) != 0 && errno != EEXIST) {
            close(dir);
            return -1;
        }
        /* EEXIST was accepted above, so the name may belong to something other than a folder. This
           open fails on a file or a symbolic link, and the resulting -1 ends the walk. */
        const int sub = openat(dir, component, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        *slash = '/';
        close(dir);
        dir = sub;
    }
    if (dir < 0)
        return -1;
    /* O_EXCL makes a name that occurs twice in the index fail at its second creation instead of
       overwriting the first file. */
    const int fd = openat(dir, component, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    close(dir);
    return fd;
}

struct entry {
    char name[QM_RUNTIME_MAX_NAME + 1];
    int kind;
    uint64_t size;
};

/* Reads and checks the index; returns the entries (free them) or NULL. */
static struct entry* read_index(
    int disk, const struct runtime_location* where, uint32_t* count, uint64_t* data_at, char* error, int error_size)
{
    unsigned char head[QM_RUNTIME_MAGIC_SIZE + 4];
    if (where->length < sizeof head || read_at(disk, head, sizeof head, where->offset) != 0
        || memcmp(head, QM_RUNTIME_ARCHIVE_MAGIC, QM_RUNTIME_MAGIC_SIZE) != 0) {
        fail(error, error_size, "the disk's runtime is damaged (no runtime archive)");
        return NULL;
    }
    *count = (uint32_t)be(head + QM_RUNTIME_MAGIC_SIZE, 4);
    if (*count == 0 || *count > QM_RUNTIME_MAX_ENTRIES) {
        fail(error, error_size, "the disk's runtime is damaged (%u entries)", *count);
        return NULL;
    }
    struct entry* entries = calloc(*count, sizeof *entries);
    if (!entries) {
        fail(error, error_size, "out of memory");
        return NULL;
    }
    uint64_t at = where->offset + sizeof head;
    const uint64_t end = where->offset + where->length;
    uint64_t total = 0;
    for (uint32_t i = 0; i < *count; ++i) {
        unsigned char len[2];
        if (at + 2 > end || read_at(disk, len, 2, at) != 0)
            goto damaged;
        const uint64_t name_len = be(len, 2);
        at += 2;
        unsigned char tail[9];
        /* After the name come 9 bytes: one for the kind and eight for the size. The length is
           checked before the read because it decides how much goes into the fixed name buffer,
           which has one extra byte for the final zero. */
        if (name_len == 0 || name_len > QM_RUNTIME_MAX_NAME || at + name_len + 9 > end
            || read_at(disk, entries[i].name, name_len, at) != 0 || read_at(disk, tail, 9, at + name_len) != 0)
            goto damaged;
        entries[i].name[name_len] = '\0';
        at += name_len + 9;
        entries[i].kind = tail[0];
        entries[i].size = be(tail + 1, 8);
        total += entries[i].size;
        /* The strlen comparison refuses a name with a zero byte inside, which would otherwise be
           cut silently. Checking the single size as well as the total matters: a huge size could
           wrap `total` back to a small number, but it fails its own limit first. */
        if (strlen(entries[i].name) != name_len || !name_is_safe(entries[i].name)
            || (entries[i].kind != QM_ENTRY_FILE && entries[i].kind != QM_ENTRY_EXECUTABLE)
            || entries[i].size > QM_RUNTIME_MAX_TOTAL || total > QM_RUNTIME_MAX_TOTAL)
            goto damaged;
    }
    *data_at = at;
    return entries;
damaged:
    free(entries);
    fail(error, error_size, "the disk's runtime is damaged (its index)");
    return NULL;
}

/* Creates the entries from `*current` on up to the next one that holds data and
 * returns its descriptor, with `*left` its size; empty entries are created in
 * passing. -1 when no entry is left, -2 on failure (message in `error`). */
static int open_next(int folder, const struct entry* entries, uint32_t count, uint32_t* current, uint64_t* left,
    char* error, int error_size)
{
    for (; *current < count; ++*current) {
        char name[QM_RUNTIME_MAX_NAME + 1];
        /* create_entry writes into the name while it splits it at the slashes, so it gets a copy
           and the index stays unchanged. */
        memcpy(name, entries[*current].name, sizeof name);
        const int fd = create_entry(folder, name, entries[*current].kind == QM_ENTRY_EXECUTABLE ? 0700 : 0600);
        if (fd < 0) {
            fail(error, error_size, "cannot write %s: %s", entries[*current].name, strerror(errno));
            return -2;
        }
        *left = entries[*current].size;
        if (*left > 0)
            return fd;
        close(fd);
    }
    return -1;
}

int unpack_runtime(int disk, const struct runtime_location* where, int folder, volatile sig_atomic_t* stop, char* error,
    int error_size)
{
    uint32_t count = 0;
    uint64_t at = 0;
    struct entry* entries = read_index(disk, where, &count, &at, error, error_size);
    if (!entries)
        return -1;
    const uint64_t end = where->offset + where->length;

    lzma_stream xz = LZMA_STREAM_INIT;
    unsigned char* in = malloc(READ_BLOCK);
    unsigned char* out = malloc(READ_BLOCK);
    int result = -1;
    int fd = -1;
    if (!in || !out || lzma_stream_decoder(&xz, UINT64_MAX, 0) != LZMA_OK) {
        fail(error, error_size, "out of memory");
        goto done;
    }
    uint32_t current = 0;
    uint64_t left = 0; /* bytes still to write into the current entry */
    for (;;) {
        /* -1 from open_next is no error here: the entries are all made, and the stream only has to
           reach its end. Only -2 stops the work. */
        if (fd < 0 && current < count
            && (fd = open_next(folder, entries, count, &current, &left, error, error_size)) == -2)
            goto done;
        /* Looked at once per round, so a stop request waits for at most one block of input and one
           block of output. */
        if (*stop)
            goto done;
        if (xz.avail_in == 0 && at < end) {
            const size_t n = end - at < READ_BLOCK ? (size_t)(end - at) : READ_BLOCK;
            if (read_at(disk, in, n, at) != 0) {
                fail(error, error_size, "cannot read the disk's runtime");
                goto done;
            }
            at += n;
            xz.next_in = in;
            xz.avail_in = n;
        }
        xz.next_out = out;
        xz.avail_out = READ_BLOCK;
        /* LZMA_FINISH tells the decoder that no input follows what it holds now. It is passed from
           the round in which the last block was read. */
        const lzma_ret ret = lzma_code(&xz, at < end ? LZMA_RUN : LZMA_FINISH);
        const size_t produced = READ_BLOCK - xz.avail_out;
        size_t used = 0;
        while (used < produced) {
            if (fd < 0) {
                fail(error, error_size, "the disk's runtime is damaged (more data than its index says)");
                goto done;
            }
            /* A block of output may span several entries. With sizes 100000, 0 and 10, a full
               first block of 65536 leaves 34464. If the next block holds 34474 bytes, 34464
               complete the first file, open_next creates the empty one in passing, and the last 10
               go into the third. */
            const size_t take = produced - used < left ? produced - used : (size_t)left;
            if (write_all(fd, out + used, take) != 0) {
                fail(error, error_size, "cannot write %s: %s", entries[current].name, strerror(errno));
                goto done;
            }
            used += take;
            left -= take;
            if (left == 0) {
                close(fd);
                fd = -1;
                ++current;
                /* With output left over, the next file is needed at once. Otherwise the top of the
                   loop opens it, unless the stream has ended, which has its own call below. */
                if (used < produced
                    && (fd = open_next(folder, entries, count, &current, &left, error, error_size)) == -2)
                    goto done;
            }
        }
        if (ret == LZMA_STREAM_END) {
            /* Empty entries at the end of the index are still to be made. */
            if (fd < 0 && current < count
                && (fd = open_next(folder, entries, count, &current, &left, error, error_size)) == -2)
                goto done;
            /* Success needs both: the index used up and no file still waiting for bytes. */
            if (current != count || fd >= 0) {
                fail(error, error_size, "the disk's runtime is damaged (it ends early)");
                goto done;
            }
            result = 0;
            goto done;
        }
        if (ret != LZMA_OK) {
            fail(error, error_size, "the disk's runtime is damaged (xz error %d)", (int)ret);
            goto done;
        }
        /* Input is used up and the decoder gave nothing, yet it did not report the end of the
           stream: the archive is cut short. Without this test the loop would call the decoder
           again with nothing to offer. */
        if (at >= end && xz.avail_in == 0 && produced == 0) {
            fail(error, error_size, "the disk's runtime is damaged (it ends early)");
            goto done;
        }
    }
/* Success and failure both end here. The cleanup works from any point after the declarations, as
   lzma_end accepts a stream that is only initialised and free accepts NULL. */
done:
    if (fd >= 0)
        close(fd);
    lzma_end(&xz);
    free(in);
    free(out);
    free(entries);
    return result;
}
