/*
 * Adds up, from the counts and lengths in a module's own headers, how many bytes its parts must
 * span, and compares the sum with the size given. The XM id text at the start selects the XM walk;
 * other data long enough to hold a MOD tag goes to the MOD sum. The u16 and u32 readers check no
 * bounds, so a size test has to come before the reads it covers. False can mean complete or not
 * judged, while true means that bytes are missing.
 */
#include "musiclib/module_check.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t u16le(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t u16be(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }
std::uint32_t u32le(const std::uint8_t* p)
{
    // The top byte is widened to unsigned first: as an int, a value of 0x80 or more would be
    // shifted into the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool is_digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// Channel count named by a MOD tag, or 0 for no known tag.
int mod_channels(const std::uint8_t* tag)
{
    auto is = [tag](const char* text) { return std::memcmp(tag, text, 4) == 0; };
    if (is("M.K.") || is("M!K!") || is("M&K!") || is("N.T.") || is("FLT4") || is("4CHN"))
        return 4;
    if (is("FLT8") || is("8CHN") || is("CD81") || is("OKTA") || is("OCTA"))
        return 8;
    if (is_digit(tag[0]) && std::memcmp(tag + 1, "CHN", 3) == 0)
        return tag[0] - '0';
    // "12CH" gives 1 * 10 + 2 = 12. "00CH" gives 0, which the caller takes as no tag.
    if (is_digit(tag[0]) && is_digit(tag[1]) && (std::memcmp(tag + 2, "CH", 2) == 0 || std::memcmp(tag + 2, "CN", 2) == 0))
        return (tag[0] - '0') * 10 + (tag[1] - '0');
    if (std::memcmp(tag, "TDZ", 3) == 0 && is_digit(tag[3]))
        return tag[3] - '0';
    return 0;
}

bool mod_truncated(const std::uint8_t* data, std::size_t size)
{
    const int channels = mod_channels(data + 1080);
    if (channels <= 0)
        return false;
    // Clamped so that the scan stays within the 128 order bytes from 952 to 1079; a length of 0
    // counts as 1.
    const int song_length = std::clamp<int>(data[950], 1, 128);
    int patterns = 0;
    for (int i = 0; i < song_length; ++i)
        patterns = std::max(patterns, data[952 + i] + 1);
    // A pattern takes 64 rows of 4 bytes for each channel, hence 256. With "M.K." and 1 as the
    // highest pattern number, that is 1084 + 2 * 4 * 256 = 3132 bytes before any samples.
    std::uint64_t needed = 1084 + static_cast<std::uint64_t>(patterns) * channels * 256;
    // Sample lengths are stored as big-endian counts of 16-bit words, so each is doubled to get
    // bytes.
    for (int s = 0; s < 31; ++s)
        needed += 2ull * u16be(data + 20 + s * 30 + 22);
    return size < needed;
}

constexpr char xm_id[] = "Extended Module: ";

// Walks the XM's patterns and instruments. Values beyond what trackers write
// stop the walk without a verdict.
bool xm_truncated(const std::uint8_t* data, std::size_t size)
{
    if (size < 64)
        return true;
    if (u16le(data + 58) < 0x0104)
        return false;
    const std::uint32_t header_size = u32le(data + 60);
    if (header_size < 20 || header_size > 4096)
        return false;
    if (size < 60 + 20)
        return true;
    const std::uint32_t patterns = u16le(data + 70);
    const std::uint32_t instruments = u16le(data + 72);
    std::uint64_t pos = 60 + std::uint64_t(header_size);
    for (std::uint32_t p = 0; p < patterns; ++p) {
        if (pos + 9 > size)
            return true;
        const std::uint32_t length = u32le(data + pos);
        if (length < 7 || length > 4096)
            return false;
        pos += length + u16le(data + pos + 7);
    }
    for (std::uint32_t i = 0; i < instruments; ++i) {
        if (pos + 29 > size)
            return true;
        const std::uint32_t length = u32le(data + pos);
        const std::uint32_t samples = u16le(data + pos + 27);
        if (length < 29 || length > 4096 || samples > 128)
            return false;
        std::uint32_t sample_header = 40;
        if (samples > 0) {
            if (length < 33)
                return false;
            // The 29 bytes tested above are enough for an instrument without samples. The sample
            // header size lies in the four bytes after them.
            if (pos + 33 > size)
                return true;
            sample_header = u32le(data + pos + 29);
            if (sample_header < 4 || sample_header > 4096)
                return false;
        }
        pos += length;
        // An instrument's sample headers all come first and their data follows, so the lengths are
        // summed here and skipped together after the loop.
        std::uint64_t sample_bytes = 0;
        for (std::uint32_t s = 0; s < samples; ++s) {
            if (pos + sample_header > size)
                return true;
            sample_bytes += u32le(data + pos);
            pos += sample_header;
        }
        pos += sample_bytes;
    }
    return size < pos;
}

} // namespace

bool module_is_truncated(const std::uint8_t* data, std::size_t size)
{
    if (data == nullptr)
        return false;
    const std::size_t id_length = sizeof(xm_id) - 1;
    if (size >= id_length && std::memcmp(data, xm_id, id_length) == 0)
        return xm_truncated(data, size);
    if (size >= 1084)
        return mod_truncated(data, size);
    return false;
}
