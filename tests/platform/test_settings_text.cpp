/*
 * Checks how raw settings bytes become text. decode_settings_text chooses UTF-8 or Windows-1252
 * from the bytes alone and reports the encoding, the byte order mark and a fault next to the text.
 * The other two tests pin the strict UTF-8 check and the byte-to-character table on their own. The
 * first two tests run tables whose row names are printed on failure.
 */
#include "platform/settings_text.h"

#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

struct DecodeCase {
    const char* name;
    // A QByteArray built from a plain literal stops at its first zero byte, so rows holding zero
    // bytes must pass their length as well.
    QByteArray bytes;
    // A null string means the text is not compared for that row; "" is empty but not null, so
    // "mark alone" still checks that no text comes out.
    QString text;
    TextEncoding encoding;
    bool byte_order_mark;
    TextFault fault;
};

} // namespace

TEST(SettingsText, ChoosesTheEncodingFromTheBytes)
{
    const QString cafe = QStringLiteral("Caf\u00e9");
    // Some marks are split from "Caf" into two literals because C is a hex digit and would be read
    // as part of the \xBF escape.
    const DecodeCase cases[] = {
        {"plain ASCII", "name=Cafe", "name=Cafe", TextEncoding::Windows1252, false, TextFault::None},
        {"Windows-1252", "Caf\xE9 \x80", cafe + QStringLiteral(" \u20ac"), TextEncoding::Windows1252, false,
            TextFault::None},
        {"UTF-8", "Caf\xC3\xA9 \xE2\x82\xAC", cafe + QStringLiteral(" \u20ac"), TextEncoding::Utf8, false,
            TextFault::None},
        {"UTF-8 with mark",
            "\xEF\xBB\xBF"
            "Caf\xC3\xA9",
            cafe, TextEncoding::Utf8, true, TextFault::None},
        {"mark, then ASCII", "\xEF\xBB\xBF[A]", "[A]", TextEncoding::Utf8, true, TextFault::None},
        {"mark alone", "\xEF\xBB\xBF", "", TextEncoding::Utf8, true, TextFault::None},
        // One byte that breaks UTF-8 makes the whole file Windows-1252.
        {"UTF-8 and a stray byte", "Caf\xC3\xA9 \xE9", QStringLiteral("Caf\u00c3\u00a9 \u00e9"),
            TextEncoding::Windows1252, false, TextFault::None},
        {"mark, then not UTF-8",
            "\xEF\xBB\xBF"
            "Caf\xE9",
            cafe, TextEncoding::Windows1252, true, TextFault::MarkedButNotUtf8},
        {"UTF-16 little-endian", QByteArray("\xFF\xFE[\0A\0]\0", 8), QString(), TextEncoding::Windows1252, false,
            TextFault::Utf16},
        {"zero bytes", QByteArray("[\0A\0]\0", 6), QString(), TextEncoding::Windows1252, false, TextFault::ZeroBytes},
    };
    for (const DecodeCase& c : cases) {
        const SettingsText decoded = decode_settings_text(c.bytes);
        if (!c.text.isNull()) {
            EXPECT_EQ(decoded.text, c.text) << c.name;
        }
        EXPECT_EQ(decoded.encoding, c.encoding) << c.name;
        EXPECT_EQ(decoded.byte_order_mark, c.byte_order_mark) << c.name;
        EXPECT_EQ(decoded.fault, c.fault) << c.name;
    }
}

TEST(SettingsText, Utf8ValidationRejectsWhatDecodersMustNotAccept)
{
    // The overlong rows all spell "/" (0x2F) in more bytes than it needs, ED A0 80 would be
    // U+D800, and F4 90 80 80 would be U+110000, one past the highest code point allowed.
    const struct {
        const char* name;
        QByteArray bytes;
        bool valid;
    } cases[] = {
        {"two bytes", "\xC3\xBC", true},
        {"three bytes", "\xE2\x82\xAC", true},
        {"four bytes", "\xF0\x9F\x8E\xB5", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"overlong two bytes", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"overlong four bytes", "\xF0\x80\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut short", "ab\xE2\x82", false},
        {"lone continuation", "\x80", false},
        {"bad continuation", "\xE2\x28\xA1", false},
        {"lead F5", "\xF5\x80\x80\x80", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.name;
}

TEST(SettingsText, Windows1252MapsTheWholeByteRange)
{
    QByteArray all;
    // Each byte is appended at the index equal to its value, so text.at(b) below is the character
    // for byte b.
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = from_windows_1252(all);
    // Must stop the test on failure, since the at() calls below need all 256 positions.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text.at(0x41), QChar(u'A'));
    EXPECT_EQ(text.at(0x80), QChar(0x20AC));
    EXPECT_EQ(text.at(0x8A), QChar(0x0160));
    EXPECT_EQ(text.at(0x9F), QChar(0x0178));
    EXPECT_EQ(text.at(0xDC), QChar(0x00DC));
    EXPECT_EQ(text.at(0xFF), QChar(0x00FF));
    // These five bytes have no character in Windows-1252 and come through as the code point of the
    // same number, so no byte is lost.
    for (int unassigned : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(text.at(unassigned), QChar(unassigned)) << unassigned;
}
