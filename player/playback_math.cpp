#include "player/playback_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

int next_song_index(int selected, int count)
{
    if (count <= 0)
        return -1;
    const int j = selected < 0 ? 0 : selected + 1;
    return j >= count ? 0 : j;
}

int previous_song_index(int selected, int count)
{
    if (count <= 0)
        return -1;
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
    if (std::int64_t{volume} + 2 <= ceiling)
        return std::max(volume, -2) + 2;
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

std::optional<std::uint32_t> seek_order(int max, int width, int x)
{
    if (width <= 0)
        return std::nullopt;
    const double p = static_cast<double>(max) / width * x;
    // std::nearbyint rounds halves to even in the default rounding mode.
    const double nearest = std::nearbyint(p);
    return static_cast<std::uint32_t>(std::clamp(nearest, 0.0, 65535.0));
}

QString playing_hint(const QString& title, const QString& author)
{
    return QStringLiteral("playing \"") + title + QStringLiteral("\" by ") + author;
}

QString playing_application_title(const QString& disk_title, const QString& title,
                                  const QString& author)
{
    return disk_title + QStringLiteral(" - \"") + title + QStringLiteral("\" by ") + author;
}

QString shown_application_title(const QString& title, bool paused)
{
    return paused ? title + QStringLiteral(" (paused)") : title;
}
