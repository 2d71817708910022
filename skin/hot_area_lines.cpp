/*
 * Builds a window's table of hot areas from its description file. read_hot_areas takes the count,
 * fetches each numbered line through hot_area_line and has parse_hot_area split it, writing over a
 * copy of the previous table.
 */
#include "skin/hot_area_lines.h"

#include "platform/text.h"

#include <algorithm>

namespace quiltmark {

HotArea parse_hot_area(const QString& line)
{
    const QChar comma(QLatin1Char(','));
    HotArea area;
    area.id = nth_field(line, 1, comma).left(kMaxHotAreaIdLength);
    area.left = str_to_int(nth_field(line, 2, comma));
    area.top = str_to_int(nth_field(line, 3, comma));
    area.width = str_to_int(nth_field(line, 4, comma));
    area.height = str_to_int(nth_field(line, 5, comma));
    // Upper-cased once so both comparisons ignore case; a missing or different field leaves both
    // flags false.
    const QString toggle = nth_field(line, 7, comma).toUpper();
    area.toggleable = toggle == QLatin1String("TRUE") || toggle == QLatin1String("FALSE");
    area.toggled_on = toggle == QLatin1String("TRUE");
    return area;
}

namespace {
const QString kHotAreaInfo = QStringLiteral("HOTAREAINFO");
} // namespace

std::int32_t hot_area_count(const IniFile& ini) { return ini.read_integer(kHotAreaInfo, QStringLiteral("Count"), 0); }

QString hot_area_line(const IniFile& ini, int number)
{
    return ini.read_string(kHotAreaInfo, QString::number(number), QStringLiteral("ID, 0, 0, 0, 0"));
}

HotAreaSet read_hot_areas(const IniFile& ini, const HotAreaTable& previous)
{
    HotAreaSet set;
    set.areas = previous;
    // Limiting comes before the loop, so a negative count reads nothing and a large one cannot run
    // past the table.
    set.area_count = std::clamp(hot_area_count(ini), 0, kMaxHotAreas);
    // Keys count from 1 and slots from 0. A bad line throws out of here with the caller's
    // `previous` untouched.
    for (int i = 1; i <= set.area_count; ++i)
        set.areas.at(static_cast<std::size_t>(i - 1)) = parse_hot_area(hot_area_line(ini, i));
    return set;
}

} // namespace quiltmark
