#pragma once
// A raster font as a BDF font (the X11 bitmap font text format) whose glyphs
// are mapped to Unicode code points. FreeType maps a Windows raster font's
// glyphs only by byte, which Unicode text never reaches; the BDF twin carries
// the same bitmaps under the code points their bytes stand for, so Qt draws
// Unicode text with them, pixel for pixel at the font's own size.
// No global state; safe from any thread.
#include "platform/raster_font.h"

#include <QByteArray>
#include <array>

namespace quiltmark {

// The BDF text of `font`, its family name the font's face name. Byte b of the
// font is given the code point code_points[b]; bytes mapped to 0 are left out.
QByteArray bdf_from_raster_font(const RasterFont& font, const std::array<char32_t, 256>& code_points);

// The code points a raster font's bytes stand for: code page 437 for an OEM
// font (character set 255), otherwise the Latin-1 meaning of each byte.
std::array<char32_t, 256> code_points_for_charset(std::uint8_t charset);

} // namespace quiltmark
