#ifndef QUILTMARK_RUNTIME_FORMAT_H
#define QUILTMARK_RUNTIME_FORMAT_H
/* The runtime a portable disk carries, shared by the packer and the starter.
 *
 * A portable disk is laid out as
 *   starter program | runtime archive | runtime trailer | resource archive | archive trailer
 * The archive trailer stays the file's last 8 bytes, so the player reads the
 * resource archive from the disk exactly as from an ordinary disk.
 *
 * Runtime trailer (16 bytes, just before the resource archive): the runtime
 * archive's offset and length as 32-bit unsigned big-endian numbers, then the
 * 8-byte marker kRuntimeTrailerMarker.
 *
 * Runtime archive: the 8-byte kRuntimeArchiveMagic, the entry count (32-bit
 * big-endian), per entry its name length (16-bit big-endian), its name ('/'
 * separated, relative), its kind (one byte, see below) and its size (64-bit
 * big-endian); then one xz stream holding the entries' contents one after the
 * other, in index order. The xz stream's own check guards the contents. */

#define QM_RUNTIME_TRAILER_SIZE 16
#define QM_RUNTIME_TRAILER_MARKER "QMRUNTM1"
#define QM_RUNTIME_ARCHIVE_MAGIC "QMRTARC1"
#define QM_RUNTIME_MAGIC_SIZE 8

#define QM_ENTRY_FILE 0       /* a library, plugin or settings file: mode 0600 */
#define QM_ENTRY_EXECUTABLE 1 /* the player: mode 0700 */

/* Limits the starter enforces on what it unpacks. */
#define QM_RUNTIME_MAX_ENTRIES 4096
#define QM_RUNTIME_MAX_NAME 255
#define QM_RUNTIME_MAX_TOTAL (2ULL * 1024 * 1024 * 1024)

/* The player's path inside the runtime folder, and the folders the loader and
 * Qt are pointed at. */
#define QM_RUNTIME_PLAYER "quiltmark"
#define QM_RUNTIME_LIBS "lib"
#define QM_RUNTIME_PLUGINS "plugins"
#define QM_RUNTIME_PLATFORMS "plugins/platforms"

/* The variable that tells the player which disk file to read (disk/disk_file.h). */
#define QM_DISK_VARIABLE "QUILTMARK_DISK"

#endif
