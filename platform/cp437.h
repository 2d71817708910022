#pragma once
// The DOS code page 437 as Unicode: which character each byte stands for when a
// DOS text (an NFO) is shown with the glyphs of the IBM PC. The NFO window and
// the demo disk's font maker share this one table.
//
// Bytes 0x01..0x1F and 0x7F are the PC's picture characters (smileys, card
// suits, arrows, the house), not control codes; 0x00 is a blank cell and 0xFF
// the no-break space. Pure data, no state; safe from any thread.
#include <QByteArrayView>
#include <QString>
#include <array>

namespace quiltmark {

// Unicode code point shown for each byte of code page 437 (byte 0 gives 0).
const std::array<char32_t, 256>& cp437_to_unicode();

// A DOS text as Unicode, one UTF-16 unit per byte (so columns stay columns):
// each byte becomes its character of the table, except 0x00, which becomes a
// blank, and 0x09, which stays a tab, as a DOS text viewer shows them.
QString cp437_text(QByteArrayView bytes);

} // namespace quiltmark
