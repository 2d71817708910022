#pragma once
// Reading the hot areas of a skin description file (section HOTAREAINFO).
//
// "Count" (missing or not a number: 0) gives the number of area lines; keys "1",
// "2", ... name them. Only the first kMaxHotAreas lines are read: the table has
// ten slots, and lines beyond a larger Count are ignored (not even checked). A
// missing key reads as "ID, 0, 0, 0, 0"; a key with an empty value is not
// replaced and fails.
//
// Area line: fields separated by ',' and trimmed (nth_field). 1 id (cut to 255
// characters, case kept), 2..5 left, top, width, height (strict integers), 6
// unused, 7 toggle mode: "TRUE" (any case) toggleable and on, "FALSE" toggleable
// and off, anything else a plain area.
//
// Errors: QuiltError("'<field>' is not a valid integer value") for a field 2..5
// that is not an integer (an empty one included). Thread rules: reentrant.
#include "platform/ini_file.h"
#include "skin/window_skin.h"

#include <QString>
#include <cstdint>

namespace quiltmark {

inline constexpr int kMaxHotAreas = 10;
inline constexpr int kMaxHotAreaIdLength = 255;

HotArea parse_hot_area(const QString& line);

// "Count" as written (missing or not a number: 0), before any limit.
std::int32_t hot_area_count(const IniFile& ini);
// The line of area `number`: its key's value, or the default line when the key is missing.
QString hot_area_line(const IniFile& ini, int number);

struct HotAreaSet {
    std::int32_t area_count = 0; // Count limited to 0..kMaxHotAreas
    HotAreaTable areas;
};

// Entries 1..area_count come from the file; the others keep `previous`'s values.
HotAreaSet read_hot_areas(const IniFile& ini, const HotAreaTable& previous);

} // namespace quiltmark
