#pragma once
// The skin state of one skinned window: its three pictures, its hot areas and the
// area under the pointer.
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>

namespace quiltmark {

// One clickable rectangle. Painting covers left <= x < left + width (same for y);
// the pointer test is stricter (see hot_area_contains).
struct HotArea {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    QString id;              // command name, at most 255 characters
    bool toggled_on = false; // the area's on state
    bool toggleable = false; // the area has an on and an off state

    bool operator==(const HotArea&) const = default;
};

// Ten slots, numbered 1 to 10 (at(i - 1)).
using HotAreaTable = std::array<HotArea, 10>;

struct WindowSkin {
    QImage mouse_up;             // normal look; the window shows a copy of it
    QImage mouse_on;             // look of a hot area under the pointer
    QImage mouse_down;           // look of a pressed hot area
    std::int32_t area_count = 0; // Count of the last load, limited to 0..10 (surplus lines ignored)
    HotAreaTable areas;
    std::int32_t hovered_area = -1; // number of the area under the pointer, -1 for none

    HotArea& area(int number) { return areas.at(static_cast<std::size_t>(number - 1)); }
    const HotArea& area(int number) const { return areas.at(static_cast<std::size_t>(number - 1)); }
};

} // namespace quiltmark
