/*
 * Turns a NowPlaying reading into the values sent over the bus, and a volume from the bus back
 * into the library's scale. signalled_player_properties builds a whole property map through the
 * smaller converters; changed_properties then compares two such maps. No state is kept between
 * calls.
 */
#include "desktop/mpris_values.h"

#include <QDBusObjectPath>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace quiltmark {

QString mpris_bus_name(qint64 pid) { return QStringLiteral("org.mpris.MediaPlayer2.quiltmark.instance%1").arg(pid); }

QString playback_status(PlayingState state)
{
    switch (state) {
    case PlayingState::Playing:
        return QStringLiteral("Playing");
    case PlayingState::Paused:
        return QStringLiteral("Paused");
    case PlayingState::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

QVariantMap mpris_metadata(const NowPlaying& now)
{
    QVariantMap metadata;
    // A negative index means no song; returning here leaves title, artist and length out
    // altogether.
    if (now.song < 0) {
        metadata.insert(QStringLiteral("mpris:trackid"),
            QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"))));
        return metadata;
    }
    // The index counts from 0, so song 0 becomes /org/quiltmark/song/1. The QDBusObjectPath
    // wrapper makes it travel as an object path, not a string.
    metadata.insert(QStringLiteral("mpris:trackid"),
        QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/quiltmark/song/%1").arg(now.song + 1))));
    metadata.insert(QStringLiteral("xesam:title"), now.title);
    metadata.insert(QStringLiteral("xesam:artist"), QStringList{now.author});
    if (!now.disk_title.isEmpty())
        metadata.insert(QStringLiteral("xesam:album"), now.disk_title);
    if (!now.disk_icon.isEmpty())
        metadata.insert(
            QStringLiteral("mpris:artUrl"), QUrl::fromLocalFile(now.disk_icon).toString(QUrl::FullyEncoded));
    // A negative length means unknown; 0 is still sent. 2500 ms becomes 2500000.
    if (now.length_ms >= 0)
        metadata.insert(QStringLiteral("mpris:length"), static_cast<qlonglong>(now.length_ms * 1000));
    return metadata;
}

double mpris_volume(int volume) { return volume / 100.0; }

std::optional<int> library_volume(double volume)
{
    // Must come before the clamp, which lets NaN through to lround, whose result is then
    // unspecified.
    if (std::isnan(volume))
        return std::nullopt;
    // Rounding keeps the round trip exact: 29 becomes 0.29, which times 100 falls just below 29
    // and would truncate to 28. 1.7 gives 100.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * 100.0));
}

QVariantMap signalled_player_properties(const NowPlaying& now)
{
    const bool songs = now.song_count > 0;
    return {
        {QStringLiteral("PlaybackStatus"), playback_status(now.state)},
        {QStringLiteral("Metadata"), mpris_metadata(now)},
        {QStringLiteral("Volume"), mpris_volume(now.volume)},
        {QStringLiteral("CanGoNext"), songs},
        {QStringLiteral("CanGoPrevious"), songs},
        {QStringLiteral("CanPlay"), songs},
        {QStringLiteral("CanPause"), songs},
        {QStringLiteral("CanSeek"), now.can_seek},
    };
}

QVariantMap changed_properties(const QVariantMap& before, const QVariantMap& after)
{
    QVariantMap changed;
    // A key found only in `before` is not reported; an empty `before` yields all of `after`.
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const auto old = before.constFind(it.key());
        if (old == before.cend() || old.value() != it.value())
            changed.insert(it.key(), it.value());
    }
    return changed;
}

} // namespace quiltmark
