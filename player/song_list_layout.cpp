#include "player/song_list_layout.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

int clamp_to_int(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Dots counted one at a time up to this many; beyond it the count is found by
// bisection (same result while every dot makes the text wider).
constexpr qsizetype kDotsWalked = 400;
constexpr qsizetype kMaxDots = 65536;

} // namespace

SongListFit song_list_fit(int count, int item_height, int top, int height)
{
    const std::int64_t used = std::int64_t{std::max(count, 0)} * item_height;
    if (used < height) {
        const std::int64_t spare = std::int64_t{height} - used;
        return {false, clamp_to_int(top + spare / 2), clamp_to_int(used + 15)};
    }
    return {true, top, height};
}

QString dot_leader_entry(const QString& title, const QString& author, int list_width,
                         const std::function<int(const QString&)>& text_width)
{
    const QString leader = title + QStringLiteral("..");
    const QString tail = author + QLatin1Char('.');
    // Whether the leader with `dots` extra dots still leaves room for one more.
    auto room_for_more = [&](qsizetype dots) {
        const QString measured = leader + QString(dots, QLatin1Char('.')) + tail;
        return std::int64_t{text_width(measured)} + 10 < list_width;
    };

    qsizetype dots = 0;
    while (dots < kDotsWalked && room_for_more(dots))
        ++dots;
    if (dots == kDotsWalked && room_for_more(dots)) {
        qsizetype low = dots; // room for more here
        qsizetype high = dots * 2;
        while (high < kMaxDots && room_for_more(high)) {
            low = high;
            high *= 2;
        }
        high = std::min(high, kMaxDots);
        while (high - low > 1) {
            const qsizetype middle = low + (high - low) / 2;
            (room_for_more(middle) ? low : high) = middle;
        }
        dots = high;
    }
    return leader + QString(dots, QLatin1Char('.')) + author;
}

void shrink_height(int target, const std::function<int()>& height,
                   const std::function<void(int)>& set_height)
{
    int k = 1;
    int current = height();
    while (current > target) {
        set_height(clamp_to_int(std::int64_t{current} - k));
        const int now = height();
        if (now >= current)
            break;
        current = now;
        ++k;
    }
}
