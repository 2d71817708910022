/*
 * Finds the hot area under a point and copies an area's pixels between pictures. Both tasks
 * compute edges in 64 bits, because left + width may not fit the areas' own integers.
 */
#include "skin/hot_areas.h"

#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cstdint>

namespace quiltmark {

bool hot_area_contains(const HotArea& area, int x, int y)
{
    const std::int64_t px = x;
    const std::int64_t py = y;
    const std::int64_t left = area.left;
    const std::int64_t top = area.top;
    // With left 10 and width 5, x from 11 to 14 is inside.
    return left < px && px < left + area.width && top < py && py < top + area.height;
}

int hit_test(const WindowSkin& skin, int x, int y)
{
    const int count = std::min<std::int32_t>(skin.area_count, static_cast<std::int32_t>(skin.areas.size()));
    // Where areas overlap, the lowest number wins.
    for (int i = 1; i <= count; ++i) {
        if (hot_area_contains(skin.area(i), x, y))
            return i;
    }
    return -1;
}

const QImage& restore_picture(const WindowSkin& skin, const HotArea& area)
{
    // Returns a reference into `skin`, so it must not outlive the skin.
    return area.toggleable && area.toggled_on ? skin.mouse_down : skin.mouse_up;
}

void paint_area(QImage& shown, const QImage& from, const HotArea& area)
{
    if (shown.isNull() || from.isNull() || area.width <= 0 || area.height <= 0)
        return;
    // Clip in 64 bits: the numbers come straight from the skin file.
    const std::int64_t left = std::max<std::int64_t>(area.left, 0);
    const std::int64_t top = std::max<std::int64_t>(area.top, 0);
    const std::int64_t right =
        std::min<std::int64_t>({std::int64_t(area.left) + area.width, shown.width(), from.width()});
    const std::int64_t bottom =
        std::min<std::int64_t>({std::int64_t(area.top) + area.height, shown.height(), from.height()});
    // Happens when the area misses a picture: left 200 in one 100 wide gives right at most 100.
    if (left >= right || top >= bottom)
        return;
    // The narrowing is lossless, as the clipped edges lie within both pictures.
    const QRect rect(
        static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left), static_cast<int>(bottom - top));
    QPainter painter(&shown);
    // Source mode replaces the pixels instead of blending them with what is shown.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(rect.topLeft(), from, rect);
}

} // namespace quiltmark
