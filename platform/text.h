#pragma once
// Text helpers shared by every folder.
#include <QChar>
#include <QString>
#include <cstdint>
#include <optional>

namespace quiltmark {

// Returns `text` with the native path separator appended unless it already ends
// in '/' or '\'. An empty text gives a lone separator.
QString add_backslash(const QString& text);

// Field n (counted from 1) of `text`, fields separated by `separator`, trimmed of
// leading and trailing characters of code 32 or less. A field that does not exist
// is empty. n <= 0 behaves like 1.
QString nth_field(const QString& text, int n, QChar separator);

// Trims characters of code 32 or less at both ends (what the program calls "trim").
QString trim_control(const QString& text);

// Reads a whole number the way the program's settings and skin files write them:
// optional sign, then decimal digits, or hexadecimal after "$", "0x" or "0X".
// Hexadecimal takes up to 32 bits (so $FFFFFFFF is -1); decimal must fit 32 bits.
// Leading blanks are allowed, nothing may follow the number. nullopt otherwise.
std::optional<std::int32_t> parse_integer(const QString& text);

// The strict conversion: parse_integer or throw QuiltError with
// "'<text>' is not a valid integer value".
std::int32_t str_to_int(const QString& text);

} // namespace quiltmark
