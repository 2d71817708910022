#pragma once
// The last 8 bytes of a disk: where its resource archive lies. Two 32-bit unsigned
// big-endian numbers: the archive's offset from the start of the file, and its
// length (not counting the trailer).
#include <array>
#include <cstdint>
#include <optional>

class QFile;

namespace quiltmark {

struct ArchiveTrailer {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;

    static constexpr std::size_t kSize = 8;
    // Both numbers are used as signed file positions and must stay below 2^31.
    static constexpr std::uint32_t kLimit = 0x80000000u;
};

// Reads the last 8 bytes of an open file; nullopt when the file is shorter or
// cannot be read there. The file's position is left after the trailer.
std::optional<ArchiveTrailer> read_archive_trailer(QFile& file);

ArchiveTrailer decode_archive_trailer(const std::array<unsigned char, ArchiveTrailer::kSize>& bytes);
std::array<unsigned char, ArchiveTrailer::kSize> encode_archive_trailer(const ArchiveTrailer& trailer);

} // namespace quiltmark
