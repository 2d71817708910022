#include "tools/make_font/fon_writer.h"

#include <stdexcept>

namespace quiltmark {

namespace {

// Offsets of the FNT 2.0 header fields (the header is 118 bytes long; the
// character table follows it).
constexpr std::size_t kFntHeaderSize = 118;
constexpr std::size_t kFontDirEntrySize = 113; // header up to dfBitsPointer
constexpr std::size_t kFntVersion = 0, kFntSize = 2, kFntCopyright = 6, kFntType = 66, kFntPoints = 68,
                      kFntVertRes = 70, kFntHorizRes = 72, kFntAscent = 74, kFntInternalLeading = 76,
                      kFntExternalLeading = 78, kFntItalic = 80, kFntUnderline = 81, kFntStrikeOut = 82,
                      kFntWeight = 83, kFntCharSet = 85, kFntPixWidth = 86, kFntPixHeight = 88, kFntPitchAndFamily = 90,
                      kFntAvgWidth = 91, kFntMaxWidth = 93, kFntFirstChar = 95, kFntLastChar = 96, kFntDefaultChar = 97,
                      kFntBreakChar = 98, kFntWidthBytes = 99, kFntDevice = 101, kFntFace = 105, kFntBitsPointer = 109,
                      kFntBitsOffset = 113, kFntReserved = 117;

constexpr std::uint8_t kFamilyModern = 0x30; // FF_MODERN; bit 0 clear = fixed pitch

class Bytes {
public:
    std::vector<std::uint8_t> data;

    std::size_t size() const { return data.size(); }
    void u8(std::uint8_t v) { data.push_back(v); }
    void u16(std::uint32_t v)
    {
        if (v > 0xFFFF)
            throw std::invalid_argument("font file: a 16-bit field overflows");
        u8(v & 0xFF);
        u8(v >> 8 & 0xFF);
    }
    void u32(std::uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void text(const std::string& s) { data.insert(data.end(), s.begin(), s.end()); }
    void zeros(std::size_t n) { data.insert(data.end(), n, 0); }
    void pad_to(std::size_t size) { zeros(size > data.size() ? size - data.size() : 0); }
    void align(std::size_t unit) { pad_to((data.size() + unit - 1) / unit * unit); }
    // A length-prefixed ("Pascal") string as the NE name tables hold them.
    void pascal(const std::string& s)
    {
        if (s.size() > 255)
            throw std::invalid_argument("font file: name longer than 255 characters");
        u8(static_cast<std::uint8_t>(s.size()));
        text(s);
    }
    void put16(std::size_t at, std::uint32_t v)
    {
        if (v > 0xFFFF)
            throw std::invalid_argument("font file: a 16-bit field overflows");
        data.at(at) = v & 0xFF;
        data.at(at + 1) = v >> 8 & 0xFF;
    }
    void put32(std::size_t at, std::uint32_t v)
    {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    }
};

void check(const BitmapFontDescription& font)
{
    if (font.width < 1 || font.width > 64 || font.height < 1 || font.height > 255)
        throw std::invalid_argument("font file: cell size out of range");
    if (font.ascent < 0 || font.ascent > font.height)
        throw std::invalid_argument("font file: ascent outside the cell");
    if (font.last_char < font.first_char)
        throw std::invalid_argument("font file: last character before the first");
    if (font.glyphs.size() != std::size_t(font.last_char - font.first_char + 1))
        throw std::invalid_argument("font file: one glyph per character is needed");
    const std::size_t glyph_size = std::size_t((font.width + 7) / 8) * font.height;
    for (const auto& g : font.glyphs)
        if (g.size() != glyph_size)
            throw std::invalid_argument("font file: a glyph has the wrong number of bytes");
    if (font.face_name.empty() || font.face_name.size() > 31)
        throw std::invalid_argument("font file: face name must have 1 to 31 characters");
    if (font.copyright.size() > 60)
        throw std::invalid_argument("font file: copyright longer than 60 characters");
    if (font.default_char < font.first_char || font.default_char > font.last_char || font.break_char < font.first_char
        || font.break_char > font.last_char)
        throw std::invalid_argument("font file: default or break character not in the font");
}

// The MS-DOS part in front of the NE header: a 64-byte header and a program
// that says what the file is and exits.
void write_dos_stub(Bytes& out, std::size_t ne_offset)
{
    const std::string message = "This is a Windows font file.\r\n$";
    // push cs; pop ds; mov dx, message; mov ah, 9; int 21h; mov ax, 4C01h; int 21h
    const std::uint8_t code[] = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09, 0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
    const std::size_t image = 64 + sizeof code + message.size();
    out.text("MZ");
    out.u16(image % 512);         // bytes on the last page
    out.u16((image + 511) / 512); // pages
    out.u16(0);                   // relocations
    out.u16(4);                   // header size in paragraphs
    out.u16(0);                   // minimum extra paragraphs
    out.u16(0xFFFF);              // maximum extra paragraphs
    out.u16(0);                   // initial SS
    out.u16(0xB8);                // initial SP
    out.u16(0);                   // checksum
    out.u16(0);                   // initial IP
    out.u16(0);                   // initial CS
    out.u16(0x40);                // relocation table offset
    out.u16(0);                   // overlay number
    out.pad_to(0x3C);
    out.u32(static_cast<std::uint32_t>(ne_offset));
    out.data.insert(out.data.end(), std::begin(code), std::end(code));
    out.text(message);
    out.pad_to(ne_offset);
}

} // namespace

std::vector<std::uint8_t> make_fnt(const BitmapFontDescription& font)
{
    check(font);
    const std::size_t count = font.glyphs.size();
    const std::size_t columns = (font.width + 7) / 8;
    const std::size_t glyph_size = columns * font.height;
    // One entry more than there are characters: the last one describes the
    // blank "absolute space" glyph.
    const std::size_t table_size = (count + 1) * 4;
    const std::size_t bits_offset = kFntHeaderSize + table_size;
    const std::size_t face_offset = bits_offset + (count + 1) * glyph_size;

    Bytes out;
    out.zeros(kFntHeaderSize);
    out.put16(kFntVersion, 0x0200);
    for (std::size_t i = 0; i < font.copyright.size(); ++i)
        out.data[kFntCopyright + i] = static_cast<std::uint8_t>(font.copyright[i]);
    out.put16(kFntType, 0); // raster font, bitmaps in the file
    out.put16(kFntPoints, font.points);
    out.put16(kFntVertRes, font.resolution);
    out.put16(kFntHorizRes, font.resolution);
    out.put16(kFntAscent, font.ascent);
    out.put16(kFntInternalLeading, 0);
    out.put16(kFntExternalLeading, 0);
    out.data[kFntItalic] = 0;
    out.data[kFntUnderline] = 0;
    out.data[kFntStrikeOut] = 0;
    out.put16(kFntWeight, font.weight);
    out.data[kFntCharSet] = font.charset;
    out.put16(kFntPixWidth, font.width);
    out.put16(kFntPixHeight, font.height);
    out.data[kFntPitchAndFamily] = kFamilyModern;
    out.put16(kFntAvgWidth, font.width);
    out.put16(kFntMaxWidth, font.width);
    out.data[kFntFirstChar] = font.first_char;
    out.data[kFntLastChar] = font.last_char;
    out.data[kFntDefaultChar] = font.default_char - font.first_char; // relative to the first
    out.data[kFntBreakChar] = font.break_char - font.first_char;
    out.put16(kFntWidthBytes, static_cast<std::uint32_t>((count * columns + 1) / 2 * 2));
    out.put32(kFntDevice, 0); // no device name: a generic font
    out.put32(kFntFace, static_cast<std::uint32_t>(face_offset));
    out.put32(kFntBitsPointer, 0);
    out.put32(kFntBitsOffset, static_cast<std::uint32_t>(bits_offset));
    out.data[kFntReserved] = 0;

    // Character table: width and offset of each glyph (offsets from the start
    // of the resource; version 2.0 keeps them in 16 bits).
    for (std::size_t i = 0; i <= count; ++i) {
        out.u16(static_cast<std::uint32_t>(font.width));
        out.u16(static_cast<std::uint32_t>(bits_offset + i * glyph_size));
    }
    // Glyph bitmaps, column by column: all rows of the leftmost 8 pixels, then
    // all rows of the next 8, ...
    for (std::size_t i = 0; i <= count; ++i) {
        for (std::size_t c = 0; c < columns; ++c)
            for (int r = 0; r < font.height; ++r)
                out.u8(i < count ? font.glyphs[i][r * columns + c] : 0);
    }
    out.text(font.face_name);
    out.u8(0);
    out.put32(kFntSize, static_cast<std::uint32_t>(out.size()));
    return std::move(out.data);
}

std::vector<std::uint8_t> make_fon(const BitmapFontDescription& font, const std::string& module_name)
{
    const std::vector<std::uint8_t> fnt = make_fnt(font);
    constexpr std::size_t kNeOffset = 0x80;
    constexpr unsigned kShift = 4; // resources are placed on 16-byte boundaries
    constexpr std::uint16_t kTypeFontDir = 0x8007, kTypeFont = 0x8008;
    constexpr std::uint16_t kFontId = 1;

    // FONTDIR resource: the number of fonts, then per font its resource number,
    // the first 113 bytes of its header, its device name and its face name.
    Bytes dir;
    dir.u16(1);
    dir.u16(kFontId);
    dir.data.insert(dir.data.end(), fnt.begin(), fnt.begin() + kFontDirEntrySize);
    dir.u8(0); // empty device name
    dir.text(font.face_name);
    dir.u8(0);

    Bytes out;
    write_dos_stub(out, kNeOffset);

    // NE header; table offsets are relative to its start and patched below.
    const std::size_t ne = out.size();
    out.text("NE");
    out.u8(5);       // linker version
    out.u8(10);      // linker revision
    out.u16(0);      // entry table offset (patched)
    out.u16(0);      // entry table length (patched)
    out.u32(0);      // file CRC, unused
    out.u16(0x8300); // library module, Windows application type, no data segment
    out.u16(0);      // automatic data segment
    out.u16(0);      // initial heap
    out.u16(0);      // initial stack
    out.u32(0);      // CS:IP
    out.u32(0);      // SS:SP
    out.u16(0);      // segment count
    out.u16(0);      // module references
    out.u16(0);      // non-resident name table size (patched)
    out.u16(0);      // segment table offset (patched)
    out.u16(0);      // resource table offset (patched)
    out.u16(0);      // resident name table offset (patched)
    out.u16(0);      // module reference table offset (patched)
    out.u16(0);      // imported names table offset (patched)
    out.u32(0);      // non-resident name table, from the start of the file (patched)
    out.u16(0);      // movable entry points
    out.u16(kShift); // segment alignment shift
    out.u16(0);      // resource segments
    out.u8(2);       // target operating system: Windows
    out.u8(0);       // other flags
    out.u16(0);      // return thunks
    out.u16(0);      // segment reference thunks
    out.u16(0);      // minimum code swap area
    out.u16(0x0300); // expected Windows version 3.0

    // Segment table: empty. Resource table follows.
    out.put16(ne + 0x22, static_cast<std::uint32_t>(out.size() - ne));
    const std::size_t resources = out.size();
    out.put16(ne + 0x24, static_cast<std::uint32_t>(resources - ne));
    out.u16(kShift);
    out.u16(kTypeFontDir);
    out.u16(1);
    out.u32(0);
    const std::size_t dir_info = out.size();
    out.zeros(12); // offset, length, flags, id, reserved (patched)
    out.u16(kTypeFont);
    out.u16(1);
    out.u32(0);
    const std::size_t font_info = out.size();
    out.zeros(12);
    out.u16(0); // end of the resource types
    const std::size_t dir_name = out.size();
    out.pascal("FONTDIR");
    out.u8(0); // end of the resource names

    // Resident names: the module name with ordinal 0.
    out.put16(ne + 0x26, static_cast<std::uint32_t>(out.size() - ne));
    out.pascal(module_name);
    out.u16(0);
    out.u8(0);
    // No module references; the imported names table holds only its empty first entry.
    out.put16(ne + 0x28, static_cast<std::uint32_t>(out.size() - ne));
    out.put16(ne + 0x2A, static_cast<std::uint32_t>(out.size() - ne));
    out.u8(0);
    // Entry table: no entry points.
    out.put16(ne + 0x04, static_cast<std::uint32_t>(out.size() - ne));
    out.u16(0);
    out.put16(ne + 0x06, 2);
    // Non-resident names: the module description, which marks a font resource file.
    const std::size_t nonresident = out.size();
    out.put32(ne + 0x2C, static_cast<std::uint32_t>(nonresident));
    out.pascal("FONTRES 100," + std::to_string(font.resolution) + "," + std::to_string(font.resolution) + " : "
        + font.face_name + " " + std::to_string(font.points));
    out.u16(0);
    out.u8(0);
    out.put16(ne + 0x20, static_cast<std::uint32_t>(out.size() - nonresident));

    // The two resources, each on an alignment boundary.
    auto place = [&](std::size_t info, const std::vector<std::uint8_t>& data, std::uint16_t flags, std::uint16_t id) {
        out.align(std::size_t(1) << kShift);
        const std::size_t at = out.size();
        out.data.insert(out.data.end(), data.begin(), data.end());
        out.align(std::size_t(1) << kShift);
        out.put16(info, static_cast<std::uint32_t>(at >> kShift));
        out.put16(info + 2, static_cast<std::uint32_t>((out.size() - at) >> kShift));
        out.put16(info + 4, flags);
        out.put16(info + 6, id);
    };
    // FONTDIR is named (the id is the name's offset in the resource table);
    // FONT is numbered (high bit set). Flags: moveable, preload / moveable, pure, discardable.
    place(dir_info, dir.data, 0x0050, static_cast<std::uint16_t>(dir_name - resources));
    place(font_info, fnt, 0x1030, static_cast<std::uint16_t>(0x8000 | kFontId));
    return std::move(out.data);
}

} // namespace quiltmark
