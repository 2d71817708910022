#pragma once
// The player's state in the words of MPRIS 2 (the desktop's media-player
// interface), without the bus: names, the playback status, the song's metadata,
// the volume's scale, and which signalled properties changed between two readings.
// Pure functions; any thread; none throws.
#include "mainwindow/now_playing.h"

#include <QString>
#include <QVariantMap>
#include <optional>

namespace quiltmark {

inline constexpr char kMprisPath[] = "/org/mpris/MediaPlayer2";
inline constexpr char kMprisRootInterface[] = "org.mpris.MediaPlayer2";
inline constexpr char kMprisPlayerInterface[] = "org.mpris.MediaPlayer2.Player";

// "org.mpris.MediaPlayer2.quiltmark.instance<pid>": one name per running player.
QString mpris_bus_name(qint64 pid);

// "Playing", "Paused" or "Stopped".
QString playback_status(PlayingState state);

// The song's metadata: mpris:trackid (an object path naming the song's number),
// xesam:title, xesam:artist (a list of one author), xesam:album (the disk's
// title, when it has one), mpris:artUrl (a file:// URL of the disk's own
// picture, when it has one) and mpris:length in microseconds when the library
// knows it. Without a song: only the trackid
// "/org/mpris/MediaPlayer2/TrackList/NoTrack".
QVariantMap mpris_metadata(const NowPlaying& now);

// The library's volume 0..100 as MPRIS's 0.0..1.0, and back: kept within 0..100,
// rounded to the nearest step; nullopt for a value that is no number.
double mpris_volume(int volume);
std::optional<int> library_volume(double volume);

// The Player interface's properties that are signalled when they change:
// PlaybackStatus, Metadata, Volume, CanGoNext, CanGoPrevious, CanPlay, CanPause,
// CanSeek.
// (Position changes all the time and is read when asked for, as MPRIS wants.)
QVariantMap signalled_player_properties(const NowPlaying& now);

// The entries of `after` whose values differ from those of `before` (or that
// `before` lacks).
QVariantMap changed_properties(const QVariantMap& before, const QVariantMap& after);

} // namespace quiltmark
