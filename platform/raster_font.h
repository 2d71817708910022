#pragma once
// Reader for Windows bitmap font files (".fon"): a 16-bit Windows (NE)
// executable whose FONT resources are raster fonts in the FNT format, version
// 2.0 or 3.0. Vector fonts and the 1.0 format are refused.
//
// Units: pixels. Errors: read_raster_fonts throws QuiltError with a message
// naming the problem (not an NE file, no font resource, a resource or glyph
// outside the file, a glyph larger than kMaxGlyphSize). No global state; safe
// from any thread.
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

namespace quiltmark {

struct RasterGlyph {
    int width = 0; // pixels; the advance of the character
    // `height` rows of (width + 7) / 8 bytes, the leftmost pixel in the highest bit.
    std::vector<std::uint8_t> rows;
};

struct RasterFont {
    QString face_name;
    std::uint8_t charset = 0; // Windows character set byte; 255 = OEM
    int height = 0;           // cell height
    int ascent = 0;           // rows from the top of the cell to the baseline
    int points = 0;           // nominal size in points
    int resolution = 96;      // vertical pixels per inch
    int weight = 400;         // 400 normal, 700 bold
    bool italic = false;
    bool fixed_pitch = true;
    std::uint8_t first_char = 0;
    // One glyph per character code from first_char on (the last is first_char + size - 1).
    std::vector<RasterGlyph> glyphs;
};

// Glyphs wider or higher than this are refused (no real bitmap font comes near).
inline constexpr int kMaxGlyphSize = 256;

// Every raster font of the file, in the order of its resource table.
std::vector<RasterFont> read_raster_fonts(QByteArrayView file);

} // namespace quiltmark
