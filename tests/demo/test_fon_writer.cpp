// The .fon writer: refusals, the NE container's tables, and the console-font conversion.
#include "tools/make_font/dos_font.h"
#include "tools/make_font/fon_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace quiltmark;

namespace {

// The valid starting point that the tests spoil or adapt. The numbers must agree with each other:
// characters 32 to 35 need four glyphs, and 8 pixels by 4 rows make one byte per row, so four
// bytes per glyph. The last byte is the index, which keeps the glyphs distinct.
BitmapFontDescription small_font()
{
    BitmapFontDescription f;
    f.face_name = "Tiny";
    f.charset = 255;
    f.width = 8;
    f.height = 4;
    f.ascent = 3;
    f.first_char = 32;
    f.last_char = 35;
    f.default_char = 32;
    f.break_char = 32;
    for (int i = 0; i < 4; ++i)
        f.glyphs.push_back({0x80, 0x40, 0x20, static_cast<std::uint8_t>(i)});
    return f;
}

// Little-endian read. at() checks the range, so output that is too short throws and fails the test
// instead of reading past the end.
unsigned u16(const std::vector<std::uint8_t>& b, std::size_t at) { return b.at(at) | b.at(at + 1) << 8; }

unsigned u32(const std::vector<std::uint8_t>& b, std::size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

} // namespace

// Each case starts from a fresh small_font(), so no damage carries over to the next. The limits
// follow from its values: ascent 5 exceeds height 4, default character 40 lies outside 32 to 35,
// and last character 31 comes before first character 32.
TEST(FonWriter, RefusesInconsistentDescriptions)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*spoil)(BitmapFontDescription&);
    };
    const Case cases[] = {
        {"a glyph missing", [](BitmapFontDescription& f) { f.glyphs.pop_back(); }},
        {"a glyph too short", [](BitmapFontDescription& f) { f.glyphs[1].pop_back(); }},
        {"no face name", [](BitmapFontDescription& f) { f.face_name.clear(); }},
        {"face name too long", [](BitmapFontDescription& f) { f.face_name = std::string(32, 'x'); }},
        {"copyright too long", [](BitmapFontDescription& f) { f.copyright = std::string(61, 'c'); }},
        {"ascent below the cell", [](BitmapFontDescription& f) { f.ascent = 5; }},
        {"default character outside", [](BitmapFontDescription& f) { f.default_char = 40; }},
        {"last before first", [](BitmapFontDescription& f) { f.last_char = 31; }},
    };
    for (const Case& c : cases) {
        BitmapFontDescription f = small_font();
        c.spoil(f);
        EXPECT_THROW(make_fon(f, "TINY"), std::invalid_argument) << c.what;
    }
}

TEST(FonWriter, FntStoresGlyphsColumnByColumnWithOffsetsFromItsStart)
{
    BitmapFontDescription f = small_font();
    // 12 pixels round up to two bytes per row, so a glyph is 4 rows * 2 = 8 bytes. In the values
    // below the high digit is the row and the low digit the byte column, which makes the
    // reordering visible: all of column 1 must come out before column 2.
    f.width = 12; // two byte columns
    for (auto& g : f.glyphs)
        g = {0x11, 0x12, 0x21, 0x22, 0x31, 0x32, 0x41, 0x42}; // rows of two bytes
    const auto fnt = make_fnt(f);
    EXPECT_EQ(u16(fnt, 0), 0x0200u);
    EXPECT_EQ(u32(fnt, 2), fnt.size());
    EXPECT_EQ(fnt[85], 255); // character set
    // Character table after the 118-byte header: width, offset; one sentinel entry more.
    const unsigned offset = u16(fnt, 118 + 2);
    EXPECT_EQ(u16(fnt, 118), 12u);
    EXPECT_EQ(u32(fnt, 113), offset); // dfBitsOffset: the first glyph
    const std::vector<std::uint8_t> expected = {0x11, 0x21, 0x31, 0x41, 0x12, 0x22, 0x32, 0x42};
    EXPECT_EQ(std::vector<std::uint8_t>(fnt.begin() + offset, fnt.begin() + offset + 8), expected);
    // Entries are 4 bytes long, so the sentinel after characters 0 to 3 starts at 118 + 16 = 134
    // and its offset field is at 136. Four glyphs of 8 bytes put it 32 past the first glyph.
    EXPECT_EQ(u16(fnt, 118 + 4 * 4 + 2), offset + 4 * 8); // the sentinel follows the last glyph
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fnt.data()) + u32(fnt, 105)), "Tiny");
}

// What Windows looks for beyond the FONT resource: the FONTDIR with the face name,
// and the module description starting with "FONTRES".
TEST(FonWriter, NeContainerHoldsFontDirFontAndFontres)
{
    const auto fon = make_fon(small_font(), "TINY");
    ASSERT_EQ(u16(fon, 0), 0x5A4Du); // "MZ"
    const unsigned ne = u32(fon, 0x3C);
    ASSERT_EQ(u16(fon, ne), 0x454Eu); // "NE"
    // The resource table's offset counts from the NE header, not from the start of the file. The
    // table opens with the alignment shift, and type blocks follow until a type of 0.
    const unsigned table = ne + u16(fon, ne + 0x24);
    const unsigned shift = u16(fon, table);
    unsigned at = table + 2;
    std::vector<std::uint8_t> font_dir, font;
    while (unsigned type = u16(fon, at)) {
        const unsigned count = u16(fon, at + 2);
        // The code below reads only the first entry of a block, so a second resource of the same
        // type would go unchecked.
        ASSERT_EQ(count, 1u);
        // Offset and length are stored in units of 1 << shift: with a shift of 4, a stored 0x10
        // means byte 256.
        const unsigned offset = u16(fon, at + 8) << shift;
        const unsigned length = u16(fon, at + 10) << shift;
        ASSERT_LE(offset + length, fon.size());
        std::vector<std::uint8_t> data(fon.begin() + offset, fon.begin() + offset + length);
        if (type == 0x8007)
            font_dir = data;
        else if (type == 0x8008)
            font = data;
        // A block is 8 bytes of type header plus 12 per resource, so 20 here.
        at += 8 + 12 * count;
    }
    ASSERT_FALSE(font_dir.empty());
    ASSERT_FALSE(font.empty());
    EXPECT_EQ(u16(font_dir, 0), 1u);                                                 // one font
    EXPECT_TRUE(std::equal(font.begin(), font.begin() + 113, font_dir.begin() + 4)); // its header
    EXPECT_EQ(font_dir[4 + 113], 0);                                                 // no device name
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(font_dir.data()) + 4 + 114), "Tiny");
    // Unlike the resource table's, this offset counts from the start of the file. The first byte
    // there is the length of the description, and the text follows it.
    const unsigned names = u32(fon, ne + 0x2C);
    const std::string description(reinterpret_cast<const char*>(fon.data()) + names + 1, fon[names]);
    EXPECT_EQ(description.rfind("FONTRES ", 0), 0u) << description;
}

TEST(DosFont, NamesTheCodePageBytesAConsoleFontLacks)
{
    // A console font that knows only 'A': every other byte of code page 437 is missing.
    std::vector<std::uint8_t> b = {0x36, 0x04, 0x02, 16};
    b.insert(b.end(), 256 * 16, 0);
    for (int i = 0; i < 256; ++i) {
        // Glyph 0 stands for 'A'; the others get private-use code points such as U+E001, which
        // code page 437 does not contain. 0xFFFF ends each glyph's list.
        const std::uint16_t u = i == 0 ? 'A' : 0xE000 + i;
        b.insert(b.end(), {static_cast<std::uint8_t>(u & 0xFF), static_cast<std::uint8_t>(u >> 8), 0xFF, 0xFF});
    }
    try {
        dos_font_from_console_font(PsfFont::parse(b), "tiny");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        // The message has to name missing bytes from both the line-drawing and the control range,
        // but not 0x41, the one byte the font covers.
        EXPECT_NE(message.find("0xC9"), std::string::npos) << message;
        EXPECT_NE(message.find("0x01"), std::string::npos) << message;
        EXPECT_EQ(message.find("0x41"), std::string::npos) << message;
    }
}
