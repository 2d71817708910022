// The code page 437 table against published values and against glibc's iconv,
// and DOS text decoded with it.
#include "platform/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <set>

using namespace quiltmark;

TEST(Cp437Table, KnownBytes)
{
    struct Case {
        int byte;
        char32_t code_point;
    };
    // From IBM's code page 437 chart: picture characters, letters, shades, box
    // drawing, the Greek block and the last byte.
    const Case cases[] = {
        {0x01, 0x263A},
        {0x03, 0x2665},
        {0x0F, 0x263C},
        {0x10, 0x25BA},
        {0x1F, 0x25BC},
        {0x20, 0x0020},
        {0x41, 0x0041},
        {0x7E, 0x007E},
        {0x7F, 0x2302},
        {0x80, 0x00C7},
        {0x9E, 0x20A7},
        {0xA9, 0x2310},
        {0xB0, 0x2591},
        {0xB2, 0x2593},
        {0xC9, 0x2554},
        {0xCD, 0x2550},
        {0xDB, 0x2588},
        {0xDF, 0x2580},
        {0xE1, 0x00DF},
        {0xE6, 0x00B5},
        {0xF9, 0x2219},
        {0xFA, 0x00B7},
        {0xFE, 0x25A0},
        {0xFF, 0x00A0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cp437_to_unicode()[c.byte], c.code_point) << "byte " << c.byte;
}

TEST(Cp437Table, EveryByteButZeroHasItsOwnCharacter)
{
    std::set<char32_t> seen;
    for (int byte = 1; byte < 256; ++byte) {
        const char32_t cp = cp437_to_unicode()[byte];
        EXPECT_NE(cp, 0u) << "byte " << byte;
        EXPECT_TRUE(seen.insert(cp).second)
            << "byte " << byte << " repeats U+" << std::hex << static_cast<std::uint32_t>(cp);
    }
}

// glibc maps the printable bytes the same way (it keeps 0x00..0x1F and 0x7F as
// control codes, so those are left to the test above).
TEST(Cp437Table, AgreesWithIconvOnPrintableBytes)
{
    iconv_t cd = iconv_open("UTF-32LE", "CP437");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "glibc without CP437";
    for (int byte = 0x20; byte < 256; ++byte) {
        if (byte == 0x7F)
            continue;
        char in = static_cast<char>(byte);
        unsigned char out[4] = {};
        char* in_ptr = &in;
        char* out_ptr = reinterpret_cast<char*>(out);
        size_t in_left = 1, out_left = 4;
        ASSERT_NE(iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left), static_cast<size_t>(-1)) << byte;
        const char32_t cp = out[0] | out[1] << 8 | out[2] << 16 | char32_t(out[3]) << 24;
        EXPECT_EQ(cp437_to_unicode()[byte], cp) << "byte " << byte;
    }
    iconv_close(cd);
}

TEST(Cp437Text, OneCharacterPerByteNulBlankTabKept)
{
    const char bytes[] =
        "\xC9\xCD\xBB\x01\x00\x09\x7F"
        "A\xFF";
    const QString text = cp437_text(QByteArrayView(bytes, sizeof bytes - 1));
    EXPECT_EQ(text, QString::fromUtf8("╔═╗☺ \t⌂A\u00A0"));
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    const QString decoded = cp437_text(all);
    ASSERT_EQ(decoded.size(), 256);
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != 0x09) {
            EXPECT_EQ(decoded.at(byte).unicode(), cp437_to_unicode()[byte]) << byte;
        }
    }
}
