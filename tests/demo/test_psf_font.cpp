// Reading console fonts: both PSF versions, their Unicode tables, bad files.
#include "tools/make_font/psf_font.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace quiltmark;

namespace {

void put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A PSF2 font of `count` glyphs, 8x4 pixels; glyph i is filled with byte i+1.
// `table` is appended after the glyphs (the flag says a table is present when non-empty).
std::vector<std::uint8_t> psf2(int count, const std::vector<std::uint8_t>& table)
{
    std::vector<std::uint8_t> b;
    put32(b, 0x864AB572u);
    put32(b, 0);  // version
    put32(b, 32); // header size
    put32(b, table.empty() ? 0 : 1);
    put32(b, static_cast<std::uint32_t>(count));
    put32(b, 4); // bytes per glyph
    put32(b, 4); // height
    put32(b, 8); // width
    for (int i = 0; i < count; ++i)
        b.insert(b.end(), 4, static_cast<std::uint8_t>(i + 1));
    b.insert(b.end(), table.begin(), table.end());
    return b;
}

} // namespace

TEST(PsfFont, Psf2UnicodeTableWithSequencesSkipped)
{
    // glyph 0: 'A' and U+2554 (UTF-8 E2 95 94); glyph 1: a sequence only (e + combining
    // acute), then U+00E9; glyph 2: 'A' again (the first glyph keeps it).
    const std::vector<std::uint8_t> table = {
        'A',
        0xE2,
        0x95,
        0x94,
        0xFF,
        0xFE,
        'e',
        0xCC,
        0x81,
        0xFE,
        0xC3,
        0xA9,
        0xFF,
        'A',
        0xFF,
    };
    // The sequence marker applies to everything after it in the glyph's entry,
    // so U+00E9 (written after a second 0xFE) is a sequence too and not listed.
    const PsfFont font = PsfFont::parse(psf2(3, table));
    EXPECT_EQ(font.width(), 8);
    EXPECT_EQ(font.height(), 4);
    EXPECT_EQ(font.glyph_count(), 3);
    EXPECT_EQ(font.glyph_for(U'A'), 0);
    EXPECT_EQ(font.glyph_for(0x2554), 0);
    EXPECT_FALSE(font.glyph_for(U'e').has_value());
    EXPECT_FALSE(font.glyph_for(0x00E9).has_value());
    EXPECT_EQ(font.glyph(2), std::vector<std::uint8_t>(4, 3));
}

TEST(PsfFont, Psf1With512GlyphsAndTable)
{
    std::vector<std::uint8_t> b = {0x36, 0x04, 0x03, 2}; // 512 glyphs + table, 2 rows
    for (int i = 0; i < 512; ++i) {
        b.push_back(static_cast<std::uint8_t>(i));
        b.push_back(0x81);
    }
    for (int i = 0; i < 512; ++i) {
        const std::uint16_t u = i == 300 ? 0x263A : 0xE000 + i;
        b.push_back(u & 0xFF);
        b.push_back(u >> 8);
        b.push_back(0xFF);
        b.push_back(0xFF);
    }
    const PsfFont font = PsfFont::parse(b);
    EXPECT_EQ(font.glyph_count(), 512);
    EXPECT_EQ(font.glyph_for(0x263A), 300);
    EXPECT_EQ(font.glyph(300), (std::vector<std::uint8_t>{300 & 0xFF, 0x81}));
    EXPECT_EQ(font.glyph_for(0xE000 + 511), 511);
}

TEST(PsfFont, BadFilesAreRefused)
{
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},                              // empty
        {'M', 'Z', 0, 0, 0, 0},          // not a console font
        {0x36, 0x04, 0x00, 16, 1, 2, 3}, // PSF1 with its glyphs cut off
        {0x36, 0x04, 0x02, 1},           // PSF1 that promises a table but has no glyphs
    };
    for (const auto& bytes : bad)
        EXPECT_THROW(PsfFont::parse(bytes), std::runtime_error);
    std::vector<std::uint8_t> cut = psf2(3, {'A', 0xFF});
    cut.resize(cut.size() - 6); // the table and part of the glyphs gone
    EXPECT_THROW(PsfFont::parse(cut), std::runtime_error);
    EXPECT_THROW(PsfFont::load("/nonexistent/font.psf.gz"), std::runtime_error);
}

TEST(PsfFont, ReadsTheDebianConsoleFontCompressed)
{
    const PsfFont font = PsfFont::load(QUILTMARK_CONSOLE_FONT_FILE);
    EXPECT_EQ(font.width(), 8);
    EXPECT_EQ(font.height(), 16);
    EXPECT_TRUE(font.has_unicode_table());
    EXPECT_TRUE(font.glyph_for(0x2554).has_value()); // a double-line corner
}
