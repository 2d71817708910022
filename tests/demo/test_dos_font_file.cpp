// The demo disk's dos_font.fon as FreeType and Qt see it.
//
// Finding this test rests on: FreeType's Windows-font driver gives a font with
// character set 255 (OEM) one character map of encoding "none" and selects no
// map, so Qt maps no code point to any of its glyphs; Qt lists the family but
// draws ordinary text with other fonts. FreeType numbers the glyphs of a font
// whose first character is 0 as byte + 1 (0 is the missing-glyph glyph), and
// drawing by glyph number works: QRawFont + QGlyphRun with index byte + 1.
#include "gui_test.h"
#include "platform/cp437.h"
#include "tools/make_font/psf_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_WINFONTS_H

#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <gtest/gtest.h>

using namespace quiltmark;

namespace {


class DosFontFile : public GuiTest { };

} // namespace

TEST_F(DosFontFile, FreeTypeReadsAnOemBitmapFontOfEightBySixteen)
{
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, kFontFile, 0, &face), 0) << kFontFile;
    EXPECT_STREQ(face->family_name, "Dos_font");
    EXPECT_STREQ(face->style_name, "Regular");
    EXPECT_EQ(face->num_fixed_sizes, 1);
    EXPECT_TRUE(face->face_flags & FT_FACE_FLAG_FIXED_WIDTH);
    EXPECT_FALSE(face->face_flags & FT_FACE_FLAG_SCALABLE);
    FT_WinFNT_HeaderRec header{};
    ASSERT_EQ(FT_Get_WinFNT_Header(face, &header), 0);
    EXPECT_EQ(header.version, 0x200);
    EXPECT_EQ(header.charset, FT_WinFNT_ID_OEM);
    EXPECT_EQ(header.pixel_height, 16);
    EXPECT_EQ(header.avg_width, 8);
    EXPECT_EQ(header.max_width, 8);
    EXPECT_EQ(header.first_char, 0);
    EXPECT_EQ(header.last_char, 255);
    EXPECT_EQ(header.ascent, 12);
    EXPECT_EQ(header.nominal_point_size, 12); // 16 pixels at 96 per inch
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST_F(DosFontFile, QtLoadsItAndListsTheFamily)
{
    const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(kFontFile));
    ASSERT_NE(id, -1);
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(id), QStringList{QStringLiteral("Dos_font")});
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Dos_font")));
    EXPECT_TRUE(QFontDatabase::pointSizes(QStringLiteral("Dos_font")).contains(12));
    EXPECT_TRUE(QFontDatabase::removeApplicationFont(id));
}

// Every byte, drawn by Qt through its glyph number, gives exactly the console
// font's glyph for the character code page 437 has at that byte.
TEST_F(DosFontFile, EveryByteDrawsItsCodePage437Glyph)
{
    const QRawFont font(QString::fromUtf8(kFontFile), 16);
    ASSERT_TRUE(font.isValid());
    EXPECT_EQ(font.familyName(), QStringLiteral("Dos_font"));
    const PsfFont console = PsfFont::load(QUILTMARK_CONSOLE_FONT_FILE);
    int lit_bytes = 0;
    for (int byte = 0; byte < 256; ++byte) {
        QImage cell(8, 16, QImage::Format_RGB32);
        cell.fill(Qt::black);
        {
            QPainter p(&cell);
            p.setPen(Qt::white);
            QGlyphRun run;
            run.setRawFont(font);
            run.setGlyphIndexes({static_cast<quint32>(byte + 1)});
            run.setPositions({QPointF(0, 0)});
            p.drawGlyphRun(QPointF(0, font.ascent()), run);
        }
        std::vector<std::uint8_t> expected(16, 0);
        if (byte != 0) {
            const auto glyph = console.glyph_for(cp437_to_unicode()[byte]);
            ASSERT_TRUE(glyph.has_value()) << byte;
            expected = console.glyph(*glyph);
        }
        bool any = false;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool want = expected[y] & (0x80 >> x);
                const bool got = qGray(cell.pixel(x, y)) > 127;
                any = any || got;
                ASSERT_EQ(got, want) << "byte " << byte << " at " << x << "," << y;
            }
        lit_bytes += any;
    }
    // Blank cells are byte 0, the space (0x20) and the no-break space (0xFF).
    EXPECT_EQ(lit_bytes, 253);
}
