/*
 * String helpers that trim, split and convert text. Field lookup ends in the shared trimming, and
 * the throwing integer conversion wraps the optional one, so each pair follows one set of rules.
 */
#include "platform/text.h"

#include "platform/error.h"

#include <QDir>

namespace quiltmark {

QString add_backslash(const QString& text)
{
    if (text.endsWith(QLatin1Char('/')) || text.endsWith(QLatin1Char('\\')))
        return text;
    return text + QDir::separator();
}

QString trim_control(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString nth_field(const QString& text, int n, QChar separator)
{
    QString rest = text;
    // Each round drops one leading field: for n = 3, "a,b,c" becomes "b,c" and then "c". Once the
    // separators run out the rest is empty and stays so.
    for (int i = 1; i < n; ++i) {
        const qsizetype at = rest.indexOf(separator);
        rest = at >= 0 ? rest.mid(at + 1) : QString();
    }
    const qsizetype at = rest.indexOf(separator);
    if (at >= 0)
        rest.truncate(at);
    return trim_control(rest);
}

std::optional<std::int32_t> parse_integer(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && text.at(i) == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text.at(i) == QLatin1Char('0')
        && (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Rejects empty text, a lone sign and a bare "$" or "0x", which would otherwise read as 0.
    if (i >= n)
        return std::nullopt;
    std::uint64_t value = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        if (d < 0)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
        // Checked after every digit, so value enters each round within 32 bits and the 64-bit
        // product cannot overflow, however long the text is.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (base == 10) {
        // The negative range reaches one further: "-2147483648" passes, "2147483648" does not.
        if (negative ? value > 0x80000000ull : value > 0x7FFFFFFFull)
            return std::nullopt;
        const std::int64_t signed_value =
            negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
        return static_cast<std::int32_t>(signed_value);
    }
    const auto bits = static_cast<std::uint32_t>(value);
    const auto result = static_cast<std::int32_t>(bits);
    // Negating as unsigned wraps instead of overflowing, so "-$10" gives -16 and "-$80000000"
    // keeps its bit pattern.
    return negative ? static_cast<std::int32_t>(0u - bits) : result;
}

std::int32_t str_to_int(const QString& text)
{
    if (const auto value = parse_integer(text))
        return *value;
    // The message quotes the text as passed in, leading blanks included.
    throw QuiltError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

} // namespace quiltmark
