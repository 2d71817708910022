#include "tools/make_font/dos_font.h"

#include "platform/cp437.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace quiltmark {

namespace {

// Further code points that console fonts commonly give the same picture as
// cp437_to_unicode()[byte] (for example U+03B2 for 0xE1 besides U+00DF).
// Empty for most bytes.
std::vector<char32_t> cp437_alternatives(std::uint8_t byte)
{
    switch (byte) {
    case 0x07:
        return {0x25CF}; // bullet drawn as a black circle
    case 0x0F:
        return {0x2600}; // sun
    case 0x10:
        return {0x25B6}; // right-pointing triangle
    case 0x11:
        return {0x25C0}; // left-pointing triangle
    case 0x7F:
        return {0x0394}; // house drawn like a Delta
    case 0xE1:
        return {0x03B2}; // sharp s / beta
    case 0xE4:
        return {0x2211}; // Sigma / n-ary sum
    case 0xE6:
        return {0x03BC}; // micro / mu
    case 0xEA:
        return {0x2126}; // Omega / ohm
    case 0xED:
        return {0x03D5, 0x2205, 0x00F8}; // phi variants
    case 0xEE:
        return {0x2208}; // epsilon / element of
    case 0xF9:
        return {0x00B7}; // bullet operator / middle dot
    case 0xFA:
        return {0x2219};
    case 0xFE:
        return {0x25AA}; // black square
    case 0xFF:
        return {0x0020}; // no-break space drawn as a space
    default:
        return {};
    }
}

} // namespace

BitmapFontDescription dos_font_from_console_font(const PsfFont& console, const std::string& source_name)
{
    if (console.width() != 8 || console.height() != 16)
        throw std::runtime_error("console font " + source_name + " is not 8 by 16 pixels");
    if (!console.has_unicode_table())
        throw std::runtime_error("console font " + source_name + " has no Unicode table");

    BitmapFontDescription font;
    font.face_name = kDosFontFace;
    font.copyright = ("Glyphs: Linux console font " + source_name + ", GPL-2").substr(0, 60);
    font.charset = kOemCharset;
    font.width = 8;
    font.height = 16;
    font.ascent = 12; // the VGA glyphs sit on row 12; descenders use rows 12..15
    font.points = 12; // 16 pixels at 96 pixels per inch
    font.resolution = 96;
    font.first_char = 0;
    font.last_char = 255;
    font.default_char = 0;
    font.break_char = 32;

    std::string missing;
    const auto& table = cp437_to_unicode();
    for (int byte = 0; byte < 256; ++byte) {
        if (byte == 0) {
            font.glyphs.emplace_back(16, 0);
            continue;
        }
        std::optional<int> glyph = console.glyph_for(table[byte]);
        for (char32_t alt : cp437_alternatives(static_cast<std::uint8_t>(byte)))
            if (!glyph)
                glyph = console.glyph_for(alt);
        if (!glyph) {
            char hex[8];
            std::snprintf(hex, sizeof hex, " 0x%02X", byte);
            missing += hex;
            font.glyphs.emplace_back(16, 0);
            continue;
        }
        font.glyphs.push_back(console.glyph(*glyph));
    }
    if (!missing.empty())
        throw std::runtime_error("console font " + source_name + " lacks code page 437 bytes" + missing);
    return font;
}

} // namespace quiltmark
