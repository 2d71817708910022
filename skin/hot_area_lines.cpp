#include "skin/hot_area_lines.h"

#include "platform/text.h"

#include <algorithm>

HotArea parse_hot_area(const QString& line)
{
    const QChar comma(QLatin1Char(','));
    HotArea area;
    area.id = nth_field(line, 1, comma).left(kMaxHotAreaIdLength);
    area.left = str_to_int(nth_field(line, 2, comma));
    area.top = str_to_int(nth_field(line, 3, comma));
    area.width = str_to_int(nth_field(line, 4, comma));
    area.height = str_to_int(nth_field(line, 5, comma));
    const QString toggle = nth_field(line, 7, comma).toUpper();
    area.toggleable = toggle == QLatin1String("TRUE") || toggle == QLatin1String("FALSE");
    area.toggled_on = toggle == QLatin1String("TRUE");
    return area;
}

HotAreaSet read_hot_areas(const IniFile& ini, const HotAreaTable& previous)
{
    const QString section = QStringLiteral("HOTAREAINFO");
    HotAreaSet set;
    set.areas = previous;
    set.area_count = std::clamp(ini.read_integer(section, QStringLiteral("Count"), 0), 0, kMaxHotAreas);
    for (int i = 1; i <= set.area_count; ++i) {
        const QString line = ini.read_string(section, QString::number(i), QStringLiteral("ID, 0, 0, 0, 0"));
        set.areas.at(static_cast<std::size_t>(i - 1)) = parse_hot_area(line);
    }
    return set;
}
