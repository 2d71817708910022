// Any bytes as an INI file: every section and key the text names is read back
// as text, integer and Boolean, also with the letter case of its names changed,
// and the results agree with each other. nth_field and parse_integer take
// every line too.
#include "platform/ini_file.h"
#include "platform/text.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace quiltmark;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Letters a-z and A-Z swapped in case, nothing else changed.
QString swap_ascii_case(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z')
            c = QChar(u - 32);
        else if (u >= 'A' && u <= 'Z')
            c = QChar(u + 32);
    }
    return out;
}

bool trimmed_of_control(const QString& text)
{
    return text.isEmpty() || (text.front().unicode() > 32 && text.back().unicode() > 32);
}

void check_names(const IniFile& ini, const QString& section, const QString& key)
{
    const QString missing = QStringLiteral("\x01missing");
    const QString value = ini.read_string(section, key, missing);
    check(value == missing || value.size() <= IniFile::kMaxValueLength);
    check(ini.read_string(swap_ascii_case(section), swap_ascii_case(key), missing) == value);
    const QString text = value == missing ? QString() : value;
    const std::int32_t number = parse_integer(text).value_or(-7);
    check(ini.read_integer(section, key, -7) == number);
    check(ini.read_bool(section, key, true) == (parse_integer(text).value_or(1) != 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const IniFile ini = IniFile::from_text(bytes);
    check(ini.file_found());

    // The names the text itself holds: "[name" up to "]", and "key" before "=".
    QString section;
    for (QString line : QString::fromLatin1(bytes).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            section = line.mid(1).section(QLatin1Char(']'), 0, 0).trimmed();
            continue;
        }
        const QString key = line.section(QLatin1Char('='), 0, 0).trimmed();
        check_names(ini, section, key);
        check_names(ini, key, section);

        for (int n = 0; n <= 8; ++n)
            check(trimmed_of_control(nth_field(line, n, QLatin1Char(','))));
        if (const auto number = parse_integer(line)) {
            // A number read from text reads the same from its decimal form.
            check(parse_integer(QString::number(*number)) == number);
            check(str_to_int(line) == *number);
        }
    }
    return 0;
}
