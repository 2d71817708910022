#include "tools/make_font/dos_font.h"

#include "tools/make_font/cp437.h"

#include <cstdio>
#include <stdexcept>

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
