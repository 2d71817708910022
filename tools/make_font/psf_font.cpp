/*
 * Turns a PSF1 or PSF2 console font, gzip-compressed or not, into glyph bitmaps plus a map from
 * code points to glyph numbers. The whole file is read into memory, the header is reduced to a
 * common set of values (start, count, bytes per glyph, table present), and one piece of code then
 * copies the glyphs for both versions. The optional Unicode table follows the bitmaps and is
 * walked in glyph order, which is what ties each entry to its glyph.
 */
#include "tools/make_font/psf_font.h"

#include <zlib.h>

#include <memory>
#include <stdexcept>

namespace quiltmark {

namespace {

// Does no bounds check: the caller must know that four bytes exist at `at`. Each byte is widened
// before the shift, because a byte of 0x80 or more shifted by 24 would not fit a signed int.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16
        | std::uint32_t(b[at + 3]) << 24;
}

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("console font: " + what); }

// Decodes one UTF-8 sequence starting at b[at]; advances `at`. Returns nullopt
// (and skips one byte) on a malformed sequence.
std::optional<char32_t> next_utf8(const std::vector<std::uint8_t>& b, std::size_t& at, std::size_t end)
{
    const std::uint8_t lead = b[at++];
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // Checked before the loop, so the continuation bytes can be read without testing `end` each
    // time.
    if (at + extra > end)
        return std::nullopt;
    for (int i = 0; i < extra; ++i) {
        const std::uint8_t c = b[at];
        // The offending byte is not consumed. If a glyph's 0xFF terminator cuts a sequence short,
        // the parser still finds it on its next turn.
        if ((c & 0xC0) != 0x80)
            return std::nullopt;
        // Six bits are added per byte: E2 96 88 gives 0x2, then 0x96, then 0x2588.
        cp = cp << 6 | (c & 0x3F);
        ++at;
    }
    return cp;
}

} // namespace

std::vector<std::uint8_t> read_maybe_gzipped(const std::string& path)
{
    // gzopen reads plain files unchanged, so one path serves both kinds.
    std::unique_ptr<gzFile_s, int (*)(gzFile)> file(gzopen(path.c_str(), "rb"), gzclose);
    if (!file)
        fail("cannot open " + path);
    std::vector<std::uint8_t> out;
    std::uint8_t buffer[65536];
    for (;;) {
        const int n = gzread(file.get(), buffer, sizeof buffer);
        if (n < 0)
            fail("cannot decompress " + path);
        if (n == 0)
            break;
        out.insert(out.end(), buffer, buffer + n);
    }
    return out;
}

PsfFont PsfFont::load(const std::string& path) { return parse(read_maybe_gzipped(path)); }

PsfFont PsfFont::parse(const std::vector<std::uint8_t>& b)
{
    PsfFont font;
    std::size_t glyph_start = 0;
    std::size_t glyph_bytes = 0;
    std::size_t count = 0;
    bool has_table = false;
    bool psf1 = false;

    if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) {
        // PSF1: magic, mode, character height; always 8 pixels wide.
        psf1 = true;
        const std::uint8_t mode = b[2];
        font.width_ = 8;
        font.height_ = b[3];
        count = (mode & 0x01) ? 512 : 256;
        has_table = (mode & 0x06) != 0;
        glyph_start = 4;
        // At a width of 8 pixels a row is one byte, so the byte count equals the height.
        glyph_bytes = font.height_;
    } else if (b.size() >= 32 && le32(b, 0) == 0x864AB572u) {
        // PSF2: magic, version, header size, flags, count, bytes per glyph, height, width.
        const std::uint32_t header_size = le32(b, 8);
        const std::uint32_t flags = le32(b, 12);
        count = le32(b, 16);
        glyph_bytes = le32(b, 20);
        font.height_ = static_cast<int>(le32(b, 24));
        font.width_ = static_cast<int>(le32(b, 28));
        has_table = (flags & 1) != 0;
        glyph_start = header_size;
        // Header values above the int range turn negative in the casts and are rejected here or by
        // the height check below. The size must match exactly: 12 by 24 pixels needs 2 * 24 = 48
        // bytes per glyph.
        if (font.width_ <= 0 || font.width_ > 64 || count > 65536
            || glyph_bytes != std::size_t(font.bytes_per_row()) * std::size_t(font.height_))
            fail("implausible PSF2 header");
    } else {
        fail("not a PC Screen Font");
    }
    if (font.height_ <= 0 || font.height_ > 64)
        fail("implausible glyph height");
    if (glyph_start + count * glyph_bytes > b.size())
        fail("truncated glyph data");

    font.glyphs_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto* first = b.data() + glyph_start + i * glyph_bytes;
        font.glyphs_.emplace_back(first, first + glyph_bytes);
    }
    if (!has_table)
        return font;

    std::size_t at = glyph_start + count * glyph_bytes;
    const std::size_t end = b.size();
    // A table that stops at a glyph boundary is accepted; the remaining glyphs simply get no code
    // points.
    for (std::size_t glyph = 0; glyph < count && at < end; ++glyph) {
        // Reset for each glyph, and once set it stays set until the terminator, so everything
        // after the first sequence marker is ignored.
        bool in_sequence = false;
        if (psf1) {
            // Little-endian 16-bit code points; 0xFFFE starts sequences, 0xFFFF ends the glyph.
            for (;;) {
                if (at + 2 > end)
                    fail("truncated Unicode table");
                const char32_t u = char32_t(b[at]) | char32_t(b[at + 1]) << 8;
                at += 2;
                if (u == 0xFFFF)
                    break;
                if (u == 0xFFFE) {
                    in_sequence = true;
                    continue;
                }
                // emplace leaves an existing key alone, which is how the earliest glyph keeps a
                // code point listed twice.
                if (!in_sequence)
                    font.unicode_.emplace(u, static_cast<int>(glyph));
            }
        } else {
            // UTF-8; 0xFE starts sequences, 0xFF ends the glyph.
            for (;;) {
                if (at >= end)
                    fail("truncated Unicode table");
                // Neither 0xFF nor 0xFE can occur in UTF-8, so both markers are tested on the raw
                // byte before decoding.
                if (b[at] == 0xFF) {
                    ++at;
                    break;
                }
                if (b[at] == 0xFE) {
                    ++at;
                    in_sequence = true;
                    continue;
                }
                const auto cp = next_utf8(b, at, end);
                if (cp && !in_sequence)
                    font.unicode_.emplace(*cp, static_cast<int>(glyph));
            }
        }
    }
    return font;
}

std::optional<int> PsfFont::glyph_for(char32_t code_point) const
{
    const auto it = unicode_.find(code_point);
    if (it == unicode_.end())
        return std::nullopt;
    return it->second;
}

} // namespace quiltmark
