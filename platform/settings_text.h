#pragma once
// How the bytes of the program's INI files (the general settings and the skin
// descriptions) become text. Editors save them in one of two ways, and both are
// read:
// - a UTF-8 byte-order mark (EF BB BF) at the start is skipped;
// - bytes that are valid UTF-8 and hold at least one multi-byte sequence are
//   read as UTF-8;
// - any other bytes are read as Windows-1252, the code page of Western Windows
//   systems (plain ASCII reads the same either way).
// Line ends are left to the reader. Pure functions; any thread; none throws.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quiltmark {

enum class TextEncoding { Windows1252, Utf8 };

// What makes the bytes unfit as settings text. The text is read by the rules
// above all the same; the disk maker's check names the file.
enum class TextFault {
    None,
    Utf16,            // a UTF-16 byte-order mark (FF FE or FE FF): no name can match
    ZeroBytes,        // bytes of value 0: not a text file, or UTF-16 without a mark
    MarkedButNotUtf8, // the UTF-8 mark, but invalid UTF-8 after it: read as Windows-1252
};

struct SettingsText {
    QString text;
    TextEncoding encoding = TextEncoding::Windows1252;
    bool byte_order_mark = false; // a UTF-8 byte-order mark was skipped
    TextFault fault = TextFault::None;
};

SettingsText decode_settings_text(const QByteArray& bytes);

// Windows-1252 as Unicode, one character per byte. The five bytes the code page
// leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters
// of the same number, as Windows turns them.
QString from_windows_1252(QByteArrayView bytes);

// Whether `bytes` are well-formed UTF-8 (no overlong forms, no surrogates, nothing
// above U+10FFFF, no sequence cut short); `multi_byte` tells whether any
// character took more than one byte.
bool is_valid_utf8(QByteArrayView bytes, bool* multi_byte = nullptr);

} // namespace quiltmark
