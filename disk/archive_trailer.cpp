/*
 * Converts the trailer between its eight bytes and its two numbers, and fetches it from the end of
 * an open file. Reading and writing share one layout, offset in bytes 0 to 3 and length in bytes 4
 * to 7, so a change to either direction needs the same change in the other.
 */
#include "disk/archive_trailer.h"

#include <QFile>

namespace quiltmark {

namespace {
std::uint32_t read_be32(const unsigned char* p)
{
    // Widened before shifting, since a byte of 0x80 or more shifted by 24 would not fit a signed
    // int.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}
void write_be32(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}
} // namespace

ArchiveTrailer decode_archive_trailer(const std::array<unsigned char, ArchiveTrailer::kSize>& bytes)
{
    return ArchiveTrailer{read_be32(bytes.data()), read_be32(bytes.data() + 4)};
}

std::array<unsigned char, ArchiveTrailer::kSize> encode_archive_trailer(const ArchiveTrailer& trailer)
{
    std::array<unsigned char, ArchiveTrailer::kSize> bytes{};
    write_be32(bytes.data(), trailer.offset);
    write_be32(bytes.data() + 4, trailer.length);
    return bytes;
}

std::optional<ArchiveTrailer> read_archive_trailer(QFile& file)
{
    const qint64 size = file.size();
    std::array<unsigned char, ArchiveTrailer::kSize> bytes{};
    // The size test comes first so that the seek position cannot be negative.
    if (size < static_cast<qint64>(ArchiveTrailer::kSize) || !file.seek(size - ArchiveTrailer::kSize)
        || file.read(reinterpret_cast<char*>(bytes.data()), ArchiveTrailer::kSize)
            != static_cast<qint64>(ArchiveTrailer::kSize))
        return std::nullopt;
    return decode_archive_trailer(bytes);
}

} // namespace quiltmark
