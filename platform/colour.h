#pragma once
// Colour numbers as the settings and skin files write them: a signed 32-bit value.
// Non-negative: 0x00BBGGRR (red in the low byte). Negative: 0x80000000 plus a
// system colour index, mapped here to the matching QPalette role.
#include <QColor>
#include <cstdint>

namespace quiltmark {

using ColourNumber = std::int32_t;

namespace colours {
constexpr ColourNumber black = 0;
constexpr ColourNumber white = 16777215;
constexpr ColourNumber red = 255;
constexpr ColourNumber green = 32768;
constexpr ColourNumber yellow = 65535;
constexpr ColourNumber button_face = static_cast<ColourNumber>(0x80000000u | 15);      // -2147483633
constexpr ColourNumber button_shadow = static_cast<ColourNumber>(0x80000000u | 16);    // -2147483632
constexpr ColourNumber button_highlight = static_cast<ColourNumber>(0x80000000u | 20); // -2147483628
constexpr ColourNumber window_text = static_cast<ColourNumber>(0x80000000u | 8);       // -2147483640
} // namespace colours

// The colour a number stands for now. System colours follow the application palette;
// an unknown system index gives black.
QColor colour_from_number(ColourNumber number);

// The number of a plain colour (alpha ignored): 0x00BBGGRR.
ColourNumber colour_number_of(const QColor& colour);

} // namespace quiltmark
