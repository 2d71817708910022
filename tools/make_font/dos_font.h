#pragma once
// Builds the player's DOS font ("Dos_font": code page 437, OEM character set,
// 8 by 16 pixels) from a Linux console font with a Unicode table.
//
// Errors: std::runtime_error naming the bytes of code page 437 that the console
// font has no glyph for, or a console font of the wrong cell size.
// No global state; safe from any thread.
#include "tools/make_font/fon_writer.h"
#include "tools/make_font/psf_font.h"

namespace quiltmark {

inline constexpr const char* kDosFontFace = "Dos_font";
inline constexpr std::uint8_t kOemCharset = 255;

// The font description: glyph i is the console font's glyph for the Unicode
// character that byte i of code page 437 stands for (byte 0 is blank).
BitmapFontDescription dos_font_from_console_font(const PsfFont& console, const std::string& source_name);

} // namespace quiltmark
