#pragma once
// Writer for Windows bitmap font files: a raster font resource in the FNT
// format, version 2.0, packed into a 16-bit Windows (NE) executable with a
// FONTDIR and one FONT resource, which is what a ".fon" file is.
//
// Only fixed-pitch fonts are written: every glyph has the cell width (1..64
// pixels); the FNT stores each glyph column by column, one byte per 8 pixels of
// width. Units: pixels unless named otherwise. All numbers are little-endian.
// Errors: std::invalid_argument when the description is inconsistent (wrong
// glyph count or bitmap sizes, a face name that does not fit). No global
// state; safe from any thread.
#include <cstdint>
#include <string>
#include <vector>

namespace quiltmark {

struct BitmapFontDescription {
    std::string face_name;    // e.g. "Dos_font"; at most 31 characters
    std::string copyright;    // at most 60 characters
    std::uint8_t charset = 0; // Windows character set byte, 255 = OEM
    int width = 8;            // cell width
    int height = 16;          // cell height
    int ascent = 12;          // rows from the top of the cell to the baseline
    int points = 12;          // nominal size in points
    int resolution = 96;      // pixels per inch, both directions
    int weight = 400;         // 400 normal, 700 bold
    std::uint8_t first_char = 0;
    std::uint8_t last_char = 255;
    std::uint8_t default_char = 0; // absolute character code shown for missing ones
    std::uint8_t break_char = 32;  // absolute character code of the word break
    // One entry per character from first_char to last_char; each holds `height`
    // rows of (width + 7) / 8 bytes, leftmost pixel in the highest bit.
    std::vector<std::vector<std::uint8_t>> glyphs;
};

// The FNT resource alone (what a ".fnt" file holds).
std::vector<std::uint8_t> make_fnt(const BitmapFontDescription& font);

// The complete ".fon" file: DOS stub, NE header, resource table with FONTDIR
// and FONT, resident and non-resident name tables, then the two resources.
// `module_name` is the module's name (upper case, at most 8 characters is usual).
std::vector<std::uint8_t> make_fon(const BitmapFontDescription& font, const std::string& module_name);

} // namespace quiltmark
