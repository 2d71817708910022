#pragma once
// Reader for Linux console fonts (PC Screen Font, versions 1 and 2), with their
// Unicode tables.
//
// Glyphs are kept as the file stores them: `height` rows, each row
// `bytes_per_row` bytes, the leftmost pixel in the highest bit of the first byte.
// Errors: every function that reads throws std::runtime_error with a message
// naming the problem (not a PSF file, truncated, no Unicode table...).
// No global state; each object is used by one thread at a time.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quiltmark {

class PsfFont {
public:
    // Parses a PSF1 or PSF2 font from its (already decompressed) bytes.
    static PsfFont parse(const std::vector<std::uint8_t>& bytes);
    // Reads a file, decompressing it first when it is gzip-compressed (.psf.gz).
    static PsfFont load(const std::string& path);

    int width() const { return width_; }   // pixels
    int height() const { return height_; } // pixels
    int bytes_per_row() const { return (width_ + 7) / 8; }
    int glyph_count() const { return static_cast<int>(glyphs_.size()); }
    bool has_unicode_table() const { return !unicode_.empty(); }

    // Rows of glyph `index` (height() * bytes_per_row() bytes). Throws
    // std::out_of_range for an index outside 0..glyph_count()-1.
    const std::vector<std::uint8_t>& glyph(int index) const { return glyphs_.at(index); }

    // Glyph that the font's Unicode table gives for a single code point; nullopt
    // when the table does not list it. Sequences (a base letter plus combining
    // marks) in the table are skipped. Of several glyphs listing the same code
    // point, the first one wins.
    std::optional<int> glyph_for(char32_t code_point) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::vector<std::uint8_t>> glyphs_;
    std::map<char32_t, int> unicode_;
};

// The whole file, decompressed when it starts with the gzip signature.
// Throws std::runtime_error when it cannot be read or decompressed.
std::vector<std::uint8_t> read_maybe_gzipped(const std::string& path);

} // namespace quiltmark
