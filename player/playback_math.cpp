/*
 * Turns raw player values, which may be out of range, into list indexes, volumes, bar positions
 * and display texts. Results depend on the arguments alone, so the calls need no order.
 * shown_fine_position builds on shown_position, and time_hint builds on minutes_seconds.
 */
#include "player/playback_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quiltmark {

int next_song_index(int selected, int count)
{
    if (count <= 0)
        return -1;
    const int j = selected < 0 ? 0 : selected + 1;
    // A selection past the end also wraps: 7 of 5 entries gives 8, then 0.
    return j >= count ? 0 : j;
}

int previous_song_index(int selected, int count)
{
    if (count <= 0)
        return -1;
    // 9 of 5 entries becomes 5, so the step back lands on 4, the last entry.
    if (selected > count)
        selected = count;
    const int j = selected - 1;
    return j < 0 ? count - 1 : j;
}

int stepped_volume(int volume, int step)
{
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{volume} + step, 0, 100));
}

std::optional<int> ramp_volume(int volume, int ceiling)
{
    ceiling = std::clamp(ceiling, 0, 100);
    // Widened so that a volume near the int maximum cannot overflow and pass the test.
    if (std::int64_t{volume} + 2 <= ceiling)
        return std::max(volume, -2) + 2;
    // With ceiling 75, volume 74 gives 75 and the next tick ends the ramp. With ceiling 100,
    // volume 99 ends it at once.
    if (ceiling < 100 && volume < ceiling)
        return ceiling;
    return std::nullopt;
}

int faded_volume(int percent, int full_volume)
{
    return std::clamp(percent, 0, 100) * std::clamp(full_volume, 0, 100) / 100;
}

int shown_position(std::uint32_t position_word)
{
    if (position_word == 0xFFFFFFFFu)
        return 0;
    return static_cast<int>(position_word & 0xFFFFu);
}

double shown_fine_position(std::uint32_t position_word, std::uint32_t order_rows)
{
    const int order = shown_position(position_word);
    if (position_word == 0xFFFFFFFFu || order_rows == 0 || order_rows == 0xFFFFFFFFu)
        return order;
    // order_rows is at least 1 here, so the subtraction cannot wrap. Row 64 of 64 counts as 63,
    // which keeps the fraction below 1.
    const std::uint32_t row = std::min(position_word >> 16, order_rows - 1);
    return order + static_cast<double>(row) / order_rows;
}

namespace {

QString minutes_seconds(std::int64_t ms)
{
    // Minutes do not carry into hours: 3600000 ms gives 60:00.
    const std::int64_t seconds = ms / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString time_hint(std::int64_t played_ms, std::int64_t length_ms)
{
    if (played_ms < 0 || length_ms < 0)
        return {};
    return minutes_seconds(played_ms) + QStringLiteral(" / ") + minutes_seconds(length_ms);
}

std::optional<std::uint32_t> seek_order(int max, int width, int x)
{
    if (width <= 0)
        return std::nullopt;
    const double p = static_cast<double>(max) / width * x;
    // std::nearbyint rounds halves to even in the default rounding mode.
    const double nearest = std::nearbyint(p);
    // Clamped before the cast, because converting a negative double to unsigned is undefined. With
    // max 8, width 64 and x 20, 2.5 becomes 2.
    return static_cast<std::uint32_t>(std::clamp(nearest, 0.0, 65535.0));
}

QString playing_hint(const QString& title, const QString& author)
{
    return QStringLiteral("playing \"") + title + QStringLiteral("\" by ") + author;
}

QString playing_application_title(const QString& disk_title, const QString& title, const QString& author)
{
    return disk_title + QStringLiteral(" - \"") + title + QStringLiteral("\" by ") + author;
}

QString shown_application_title(const QString& title, bool paused)
{
    return paused ? title + QStringLiteral(" (paused)") : title;
}

} // namespace quiltmark
