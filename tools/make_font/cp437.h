#pragma once
// The DOS code page 437 as Unicode: which character each byte stands for when a
// DOS text (an NFO) is shown with the glyphs of the IBM PC.
//
// Bytes 0x01..0x1F and 0x7F are the PC's picture characters (smileys, card
// suits, arrows, the house), not control codes; 0x00 is a blank cell and 0xFF
// the no-break space. Pure data, no state; safe from any thread.
#include <array>
#include <cstdint>
#include <vector>

// Unicode code point shown for each byte of code page 437 (byte 0 gives 0).
const std::array<char32_t, 256>& cp437_to_unicode();

// Further code points that fonts commonly use for the same picture as
// cp437_to_unicode()[byte] (for example U+03B2 for 0xE1 besides U+00DF).
// Empty for most bytes.
std::vector<char32_t> cp437_alternatives(std::uint8_t byte);
