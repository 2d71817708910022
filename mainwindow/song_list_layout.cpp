#include "mainwindow/song_list_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quiltmark {

namespace {

int clamp_to_int(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// No entry gets more dots than this, however wide the list.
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

QString dot_leader_entry(
    const QString& title, const QString& author, int list_width, const std::function<int(const QString&)>& text_width)
{
    const QString leader = title + QStringLiteral("..");
    const QString tail = author + QLatin1Char('.');
    auto width_with = [&](qsizetype dots) {
        return std::int64_t{text_width(leader + QString(dots, QLatin1Char('.')) + tail)};
    };
    auto room = [&](std::int64_t width) { return width + 10 < list_width; };

    // The walk appends a dot while there is room, so the entry gets the first
    // count of extra dots without room. Rather than measuring every count, guess
    // it from the width of a dot, then close in on it from both sides: a few
    // measurements per entry, whatever the list's width.
    const std::int64_t bare = width_with(0);
    if (!room(bare))
        return leader + author;
    qsizetype low = 0;         // room with this many dots
    qsizetype high = kMaxDots; // none with this many (or the cap)
    const double dot = text_width(QString(8, QLatin1Char('.'))) / 8.0;
    const double estimate = dot > 0 ? std::ceil(static_cast<double>(list_width - 10 - bare) / dot) : kMaxDots;
    const auto guess = static_cast<qsizetype>(std::clamp(estimate, 1.0, static_cast<double>(kMaxDots)));
    if (guess < high)
        (room(width_with(guess)) ? low : high) = guess;
    // Steps of growing size away from the guess until the first count without
    // room lies between low and high, then halving.
    const bool upward = low == guess;
    for (qsizetype step = 1; high - low > 1; step *= 2) {
        const qsizetype next = upward ? low + step : high - step;
        if (next <= low || next >= high)
            break;
        const bool has_room = room(width_with(next));
        (has_room ? low : high) = next;
        if (has_room != upward)
            break;
    }
    while (high - low > 1) {
        const qsizetype middle = low + (high - low) / 2;
        (room(width_with(middle)) ? low : high) = middle;
    }
    return leader + QString(high, QLatin1Char('.')) + author;
}

void shrink_height(int target, const std::function<int()>& height, const std::function<void(int)>& set_height)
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

} // namespace quiltmark
