// Reading .fon files back (platform/raster_font.h) and their Unicode twins in
// the program's font table (platform/font_table.h).
#include "gui_test.h"
#include "platform/cp437.h"
#include "platform/error.h"
#include "platform/font_table.h"
#include "platform/raster_font.h"
#include "tools/make_font/fon_writer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <QFile>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>

using namespace quiltmark;

namespace {


// A file that cannot be opened gives the same empty array as an empty file, so a caller that loops
// over the content has to check for that first.
QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The constructor copies the data, so the result stays valid after a temporary vector passed in is
// gone.
QByteArray as_bytes(const std::vector<std::uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

class RasterFontFile : public GuiTest { };

// The seed depends only on width and first character (width 5 from 32 gives 5032), and the
// generator's sequence is fixed by the C++ standard, so a failure repeats with the same glyphs on
// every run.
BitmapFontDescription random_font(int width, std::uint8_t first, std::uint8_t last)
{
    BitmapFontDescription font;
    font.face_name = "Test face";
    font.charset = 0;
    font.width = width;
    font.height = 10;
    font.ascent = 8;
    font.points = 7;
    font.weight = 700;
    font.first_char = first;
    font.last_char = last;
    font.default_char = first;
    font.break_char = first;
    std::mt19937 random(width * 1000 + first);
    // Bytes per row, rounded up: 1 for widths 5 and 8, 2 for width 12. The mask below clears the
    // unused low bits of a row's last byte, keeping 0xF8 for width 5 and 0xF0 for width 12; a
    // width of 8 has none to clear.
    const std::size_t columns = (width + 7) / 8;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and never end the loop
    // when last is 255.
    for (int c = first; c <= last; ++c) {
        std::vector<std::uint8_t> glyph(columns * font.height);
        for (auto& byte : glyph)
            byte = static_cast<std::uint8_t>(random());
        // Pixels right of the cell are not part of it.
        for (int row = 0; row < font.height && width % 8; ++row)
            glyph[row * columns + columns - 1] &= static_cast<std::uint8_t>(0xFF << (8 - width % 8));
        font.glyphs.push_back(glyph);
    }
    return font;
}

} // namespace

TEST_F(RasterFontFile, ReadsBackWhatTheWriterWrote)
{
    // A full byte, a partly used byte and two byte columns per row.
    for (int width : {8, 5, 12}) {
        const BitmapFontDescription written = random_font(width, 32, 126);
        const auto fonts = read_raster_fonts(as_bytes(make_fon(written, "TEST")));
        ASSERT_EQ(fonts.size(), 1u);
        const RasterFont& font = fonts[0];
        EXPECT_EQ(font.face_name, QStringLiteral("Test face"));
        EXPECT_EQ(font.charset, 0);
        EXPECT_EQ(font.height, 10);
        EXPECT_EQ(font.ascent, 8);
        EXPECT_EQ(font.points, 7);
        EXPECT_EQ(font.weight, 700);
        EXPECT_TRUE(font.fixed_pitch);
        EXPECT_EQ(font.first_char, 32);
        ASSERT_EQ(font.glyphs.size(), written.glyphs.size());
        for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
            EXPECT_EQ(font.glyphs[i].width, width);
            // The file stores glyphs column by column while both sides here hold rows, so width 12
            // also proves that the reader undoes the writer's reordering.
            EXPECT_EQ(font.glyphs[i].rows, written.glyphs[i]) << "width " << width << " glyph " << i;
        }
    }
}

// The demo font as this reader sees it and as FreeType's Windows-font driver
// does: every glyph, bit for bit.
TEST_F(RasterFontFile, AgreesWithFreeTypeOnTheDemoFont)
{
    const auto fonts = read_raster_fonts(file_bytes(kFontFile));
    ASSERT_EQ(fonts.size(), 1u);
    const RasterFont& font = fonts[0];
    EXPECT_EQ(font.face_name, QStringLiteral("Dos_font"));
    EXPECT_EQ(font.charset, 255);
    EXPECT_EQ(font.height, 16);
    EXPECT_EQ(font.ascent, 12);
    ASSERT_EQ(font.glyphs.size(), 256u);

    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, QUILTMARK_DEMO_FONT, 0, &face), 0);
    // The font has no outlines to scale, so its one bitmap size must be selected before glyphs are
    // loaded.
    ASSERT_EQ(FT_Select_Size(face, 0), 0);
    for (int byte = 0; byte < 256; ++byte) {
        // Glyph 0 is the missing-glyph picture, so byte 0x41 is glyph 66.
        ASSERT_EQ(FT_Load_Glyph(face, static_cast<FT_UInt>(byte + 1), FT_LOAD_MONOCHROME | FT_LOAD_RENDER), 0);
        // This refers to the face's single glyph slot, which the next FT_Load_Glyph overwrites;
        // the comparison has to finish within this pass.
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        ASSERT_EQ(bitmap.width, 8u);
        ASSERT_EQ(bitmap.rows, 16u);
        for (int row = 0; row < 16; ++row)
            ASSERT_EQ(font.glyphs[byte].rows[row], bitmap.buffer[row * bitmap.pitch])
                << "byte " << byte << " row " << row;
    }
    // The face belongs to the library, so it is released first.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

// Cut short anywhere, the file is refused with a message or (when only its
// padding is cut) still read; nothing else happens.
TEST_F(RasterFontFile, EveryTruncationIsRefusedOrRead)
{
    const QByteArray whole = file_bytes(kFontFile);
    // With an empty file the loop below would not run at all and the test would pass without
    // checking anything.
    ASSERT_FALSE(whole.isEmpty());
    for (qsizetype size = 0; size < whole.size(); ++size) {
        try {
            const auto fonts = read_raster_fonts(QByteArrayView(whole).first(size));
            // at(0) turns an empty result into std::out_of_range, which the handler below does not
            // catch, so returning no fonts without an error fails the test.
            EXPECT_EQ(fonts.at(0).glyphs.size(), 256u) << size;
        } catch (const QuiltError& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

// Each case overwrites one field of a good file and expects the message for that field, so a
// refusal for some other reason does not count.
TEST_F(RasterFontFile, BrokenFieldsAreRefusedWithAMessage)
{
    const QByteArray whole = as_bytes(make_fon(random_font(8, 0, 255), "TEST"));
    const auto u16_at = [&](qsizetype at) {
        // The casts matter where char is signed: a byte of 0xFF would otherwise become -1 and set
        // all the higher bits of the result.
        return static_cast<int>(static_cast<unsigned char>(whole[at]) | static_cast<unsigned char>(whole[at + 1]) << 8);
    };
    const qsizetype ne = u16_at(0x3C);
    const qsizetype resources = ne + u16_at(ne + 0x24);
    // The FONT resource: the second type entry (after FONTDIR and its one resource).
    const qsizetype font_info = resources + 2 + 8 + 12 + 8;
    const qsizetype fnt = static_cast<qsizetype>(u16_at(font_info)) << u16_at(resources);
    struct Case {
        const char* name;
        qsizetype at;
        QByteArray bytes;
        const char* message;
    };
    // Values are little-endian: "\x00\x10" is 0x1000 = 4096 and "\x20\x10" sets first character 32
    // and last 16. Byte strings containing zeros carry an explicit length, because otherwise they
    // would end at the first zero.
    const Case cases[] = {
        {"no MZ", 0, "ZM", "not a Windows font file"},
        {"NE header outside", 0x3C, QByteArray("\xFF\xFF\x00\x00", 4), "cut short"},
        {"no NE", ne, "PE", "no NE header"},
        {"alignment shift too big", resources, QByteArray("\x20\x00", 2), "alignment shift"},
        {"resource outside", font_info, QByteArray("\xFF\x7F", 2), "cut short"},
        {"version 1", fnt, QByteArray("\x00\x01", 2), "unsupported version"},
        {"vector font", fnt + 66, QByteArray("\x01\x00", 2), "vector fonts"},
        {"no height", fnt + 88, QByteArray("\x00\x00", 2), "height 0"},
        {"huge height", fnt + 88, QByteArray("\x00\x10", 2), "height 4096"},
        {"last before first", fnt + 95, QByteArray("\x20\x10", 2), "without characters"},
        {"face outside", fnt + 105, QByteArray("\xFF\xFF\x00\x00", 4), "cut short"},
        {"huge glyph", fnt + 118, QByteArray("\x00\x04", 2), "width 1024"},
        {"glyph outside", fnt + 120, QByteArray("\xFF\xFF", 2), "cut short"},
    };
    for (const Case& c : cases) {
        QByteArray broken = whole;
        // The replacement is as long as what it replaces, so all later offsets still hold.
        broken.replace(c.at, c.bytes.size(), c.bytes);
        try {
            read_raster_fonts(broken);
            // ADD_FAILURE, unlike FAIL, lets the remaining cases run.
            ADD_FAILURE() << c.name << ": read";
        } catch (const QuiltError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << c.name << ": " << e.what();
        }
    }
    // A face name without its end.
    QByteArray unterminated = whole;
    // The file now ends right after the "e" of its last "Test face", 9 being the length of the
    // name. The last occurrence is needed because the FONTDIR holds the name as well.
    unterminated.chop(unterminated.size() - unterminated.lastIndexOf("Test face") - 9);
    EXPECT_THROW(read_raster_fonts(unterminated), QuiltError);
}

// The twin carries the file's glyphs under the code points of code page 437:
// Unicode text drawn in the face is the file's own bitmaps.
TEST_F(RasterFontFile, TheFontTableDrawsUnicodeTextWithTheFilesGlyphs)
{
    // The checks after loading prove something only if the family was absent before.
    ASSERT_FALSE(font_family_available(QStringLiteral("DOS_FONT")));
    ASSERT_TRUE(add_font_file(kFontFile));
    ASSERT_TRUE(add_font_file(kFontFile)); // once is enough
    EXPECT_TRUE(font_family_available(QStringLiteral("DOS_FONT")));
    EXPECT_TRUE(font_family_available(QStringLiteral("dos_font")));

    // The literal is split after \x7F because "A" and "b" are hex digits and would be read as part
    // of the escape.
    const QByteArray bytes =
        "\xC9\xCD\xBB\xB0\xB1\xB2\xDB\x01\x03\x7F"
        "Ab\x81\xE1";
    QString text;
    for (char byte : bytes)
        text += QChar(static_cast<char16_t>(cp437_to_unicode()[static_cast<unsigned char>(byte)]));
    const int width = static_cast<int>(bytes.size()) * 8;

    QImage drawn(width, 16, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    {
        QFont font(QStringLiteral("Dos_font"));
        font.setPixelSize(16);
        QPainter p(&drawn);
        p.setFont(font);
        p.setPen(Qt::white);
        // y is the baseline. The ascent is 12, so the 16 pixel rows of the cell fill the image
        // exactly from row 0.
        p.drawText(0, 12, text);
    }
    QImage expected(width, 16, QImage::Format_RGB32);
    expected.fill(Qt::black);
    {
        const QRawFont raw(QString::fromUtf8(kFontFile), 16);
        QPainter p(&expected);
        p.setPen(Qt::white);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            QGlyphRun run;
            run.setRawFont(raw);
            // The expected picture bypasses Unicode: it asks the file itself for glyph byte + 1,
            // so a wrong character mapping in the twin shows up as a difference.
            run.setGlyphIndexes({static_cast<quint32>(static_cast<unsigned char>(bytes[i])) + 1});
            run.setPositions({QPointF(0, 0)});
            p.drawGlyphRun(QPointF(i * 8, 12), run);
        }
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(qGray(drawn.pixel(x, y)) > 127, qGray(expected.pixel(x, y)) > 127)
                << "character " << x / 8 << " at " << x % 8 << "," << y;

    // One removal undoes both additions above. The fonts are shared by the whole program, and the
    // next test expects this family to be absent.
    remove_font_file(kFontFile);
    EXPECT_FALSE(font_family_available(QStringLiteral("DOS_FONT")));
}

TEST_F(RasterFontFile, ABrokenFontFileAddsNothing)
{
    QTemporaryDir dir;
    const QByteArray whole = file_bytes(kFontFile);
    for (const QByteArray& content : {whole.first(whole.size() / 2), QByteArray("MZ"), QByteArray()}) {
        const QString path = dir.filePath(QStringLiteral("dos_font.fon"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        // Closing writes out the buffered content, so that add_font_file sees all of it.
        file.close();
        EXPECT_FALSE(add_font_file(path));
        EXPECT_FALSE(font_family_available(QStringLiteral("Dos_font")));
        // The same path is used again with other content, so nothing remembered about it may reach
        // the next round.
        remove_font_file(path);
    }
}
