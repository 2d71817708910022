#pragma once
// Takes the resource archive out of a disk: copies the archive that the trailer
// points at to "Quiltmark.zip" in the resource folder, unpacks it there and
// deletes the copy again.
#include "disk/zip_extract.h"

#include <QString>
#include <cstdint>

namespace quiltmark {

enum class UnpackResult {
    Done,         // copied and unpacked (unpacker errors are dropped silently)
    ErrorReading, // the disk itself cannot be opened: "Error reading file"
    ErrorWriting, // the archive copy cannot be created: "Error writing file"
};

inline constexpr const char* kErrorReadingFile = "Error reading file";
inline constexpr const char* kErrorWritingFile = "Error writing file";
inline constexpr int kCopyBlockSize = 20000;

// What the archive copy did, for tests: its passes and the bytes it wrote.
struct CopyStats {
    int passes = 0;
    std::int64_t bytes = 0;
};

// The whole unpack step for the running disk `disk_path` into `resource_folder`.
// The archive is copied in blocks of 20000 bytes through one buffer; the copy ends
// after the first partial block, after a short read (the file ended early) or a
// short write, and a length that is a multiple of 20000 ends with one more pass
// that requests, reads and writes 0 bytes. An offset beyond the end of the file
// gives an empty copy. Throws QuiltError ("I/O error 131") when the trailer cannot be read or holds a
// position at or above 2^31. `on_end` receives each unpacked file; `order`, if
// given, is the order of the entries (see extract_zip).
UnpackResult unpack_resources(const QString& disk_path, const QString& resource_folder, const UnzipEndHandler& on_end,
    CopyStats* stats = nullptr, const UnpackOrder* order = nullptr);

} // namespace quiltmark
