/*
 * Decides whether a settings file's bytes are UTF-8 or Windows-1252 and converts them to a
 * QString. decode_settings_text strips a UTF-8 mark, lets is_valid_utf8 judge the rest and
 * otherwise falls back to from_windows_1252, which accepts any byte. A fault is only recorded; the
 * text is filled in regardless.
 */
#include "platform/settings_text.h"

#include <array>

namespace quiltmark {

namespace {

// Unicode of the bytes 0x80..0x9F; the rest of Windows-1252 is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool starts_with(QByteArrayView bytes, QByteArrayView prefix) { return bytes.startsWith(prefix); }

} // namespace

QString from_windows_1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        // char may be signed; without the cast, bytes from 0x80 up could turn negative and miss
        // the range test.
        const auto b = static_cast<unsigned char>(byte);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t(b));
    }
    return text;
}

bool is_valid_utf8(QByteArrayView bytes, bool* multi_byte)
{
    bool multi = false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        // The smallest allowed second byte rules out overlong forms; the largest,
        // surrogates and code points above U+10FFFF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so leads start at 0xC2; stray
        // continuation bytes end in the last branch.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // The length test comes first so that p[1] is read only if it exists. E0 80 80 fails here,
        // as 80 is below the low bound A0.
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i < length; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        multi = true;
        p += length;
    }
    // Written only on success; after a false return the caller's variable is unchanged.
    if (multi_byte)
        *multi_byte = multi;
    return true;
}

SettingsText decode_settings_text(const QByteArray& bytes)
{
    SettingsText result;
    QByteArrayView body(bytes);
    if (starts_with(body, "\xEF\xBB\xBF")) {
        result.byte_order_mark = true;
        body = body.sliced(3);
    } else if (starts_with(body, "\xFF\xFE") || starts_with(body, "\xFE\xFF")) {
        // Neither FE nor FF occurs in valid UTF-8, so such bytes take the Windows-1252 path below,
        // mark included.
        result.fault = TextFault::Utf16;
    }
    bool multi_byte = false;
    const bool utf8 = is_valid_utf8(body, &multi_byte);
    if (utf8 && (multi_byte || result.byte_order_mark)) {
        result.encoding = TextEncoding::Utf8;
        result.text = QString::fromUtf8(body);
    } else {
        result.text = from_windows_1252(body);
        if (result.byte_order_mark && !utf8)
            result.fault = TextFault::MarkedButNotUtf8;
    }
    // An earlier fault is kept: UTF-16 text usually holds zero bytes too, and Utf16 says more.
    if (result.fault == TextFault::None && body.contains('\0'))
        result.fault = TextFault::ZeroBytes;
    return result;
}

} // namespace quiltmark
