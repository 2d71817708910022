// The player's state in MPRIS's words: status, metadata with the bus's types,
// the volume's two scales, and which properties a change touches.
#include "desktop/mpris_values.h"

#include <QDBusObjectPath>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

// Checks the functions that turn a NowPlaying into what MPRIS clients see on the bus: a status
// word, a metadata map, a volume and a map of signalled properties. The tests start from one
// shared playing song, or from a default NowPlaying, and alter only the fields a case is about.
// The change test then compares two property maps built from two states, so a difference in the
// answer comes from the altered fields alone.
NowPlaying playing_second_song()
{
    NowPlaying now;
    now.state = PlayingState::Playing;
    now.song = 1;
    now.title = QStringLiteral("Second Wind");
    now.author = QStringLiteral("Ann");
    now.length_ms = 6400;
    now.volume = 57;
    now.song_count = 3;
    return now;
}

} // namespace

TEST(MprisValues, NamesAndStatus)
{
    EXPECT_EQ(mpris_bus_name(4242), QStringLiteral("org.mpris.MediaPlayer2.quiltmark.instance4242"));
    EXPECT_EQ(playback_status(PlayingState::Playing), QStringLiteral("Playing"));
    EXPECT_EQ(playback_status(PlayingState::Paused), QStringLiteral("Paused"));
    EXPECT_EQ(playback_status(PlayingState::Stopped), QStringLiteral("Stopped"));
}

TEST(MprisValues, MetadataNamesTheSongWithTheBusTypes)
{
    const QVariantMap m = mpris_metadata(playing_second_song());
    // The type is compared as well as the value, because a QVariant converts on reading:
    // toLongLong() below would also accept an int, which goes over the bus as another type.
    EXPECT_EQ(m.value("mpris:trackid").metaType(), QMetaType::fromType<QDBusObjectPath>());
    // Songs count from 0 in NowPlaying and from 1 in the path, so song 1 becomes "song/2".
    EXPECT_EQ(m.value("mpris:trackid").value<QDBusObjectPath>().path(), QStringLiteral("/org/quiltmark/song/2"));
    EXPECT_EQ(m.value("xesam:title").toString(), QStringLiteral("Second Wind"));
    EXPECT_EQ(m.value("xesam:artist").metaType(), QMetaType::fromType<QStringList>());
    EXPECT_EQ(m.value("xesam:artist").toStringList(), QStringList{QStringLiteral("Ann")});
    EXPECT_EQ(m.value("mpris:length").metaType(), QMetaType::fromType<qlonglong>());
    // MPRIS gives lengths in microseconds: 6400 ms * 1000 = 6400000.
    EXPECT_EQ(m.value("mpris:length").toLongLong(), 6400000);
    // Track id, title, artist and length, and no empty album or picture entry besides them.
    EXPECT_EQ(m.size(), 4);
}

TEST(MprisValues, MetadataNamesTheDiskAsTheAlbumWithItsPicture)
{
    NowPlaying now = playing_second_song();
    now.disk_title = QStringLiteral("Caf\u00e9 Disk");
    // The space and the '#' are there on purpose: an unescaped '#' would begin the URL's fragment
    // and cut the path off after "icon of ".
    now.disk_icon = QStringLiteral("/tmp/QTX1A2B/icon of #1.png");
    const QVariantMap m = mpris_metadata(now);
    EXPECT_EQ(m.value("xesam:album").toString(), QStringLiteral("Caf\u00e9 Disk"));
    EXPECT_EQ(m.value("mpris:artUrl").metaType(), QMetaType::fromType<QString>());
    // A URL the desktop can open: its special characters escaped.
    EXPECT_EQ(m.value("mpris:artUrl").toString(), QStringLiteral("file:///tmp/QTX1A2B/icon%20of%20%231.png"));

    // A disk without a title or a picture of its own names neither.
    const QVariantMap plain = mpris_metadata(playing_second_song());
    EXPECT_FALSE(plain.contains("xesam:album"));
    EXPECT_FALSE(plain.contains("mpris:artUrl"));
    // Without a song there is no album either.
    NowPlaying stopped;
    stopped.disk_title = now.disk_title;
    stopped.disk_icon = now.disk_icon;
    // The one entry left is the track id.
    EXPECT_EQ(mpris_metadata(stopped).size(), 1);
}

TEST(MprisValues, MetadataWithoutLengthOrSong)
{
    NowPlaying failed = playing_second_song();
    failed.state = PlayingState::Stopped; // the module did not load: the list still names it
    // A negative length means it is not known; the key is then left out instead of carrying -1000.
    failed.length_ms = -1;
    const QVariantMap m = mpris_metadata(failed);
    EXPECT_EQ(m.value("xesam:title").toString(), QStringLiteral("Second Wind"));
    EXPECT_FALSE(m.contains("mpris:length"));

    const QVariantMap none = mpris_metadata(NowPlaying{});
    ASSERT_EQ(none.size(), 1);
    // MPRIS reserves this path for "no current track", so the id is present even when nothing else
    // is.
    EXPECT_EQ(none.value("mpris:trackid").value<QDBusObjectPath>().path(),
        QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
}

TEST(MprisValues, VolumeScales)
{
    EXPECT_DOUBLE_EQ(mpris_volume(0), 0.0);
    EXPECT_DOUBLE_EQ(mpris_volume(57), 0.57);
    EXPECT_DOUBLE_EQ(mpris_volume(100), 1.0);
    const struct {
        double mpris;
        // The nearest whole step is taken, so 0.574 gives 57 and 0.576 gives 58; values outside 0
        // to 1, infinity included, end at the nearer limit.
        int library;
    } cases[] = {{0.0, 0}, {0.5, 50}, {1.0, 100}, {0.574, 57}, {0.576, 58}, {0.004, 0}, {0.006, 1}, {-0.3, 0},
        {1.7, 100}, {INFINITY, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(library_volume(c.mpris), c.library) << c.mpris;
    // NaN has no nearer limit, so there is no volume to set, not a 0 that would mute the player.
    EXPECT_FALSE(library_volume(NAN).has_value());
}

TEST(MprisValues, ChangesAreTheDifferingProperties)
{
    const NowPlaying before = playing_second_song();
    const QVariantMap old_properties = signalled_player_properties(before);
    EXPECT_TRUE(changed_properties(old_properties, signalled_player_properties(before)).isEmpty());

    NowPlaying paused = before;
    paused.state = PlayingState::Paused;
    paused.position_ms = 3000; // the position is never signalled
    EXPECT_EQ(changed_properties(old_properties, signalled_player_properties(paused)).keys(),
        QStringList{QStringLiteral("PlaybackStatus")});

    NowPlaying next = before;
    next.song = 2;
    next.title = QStringLiteral("Third");
    // Song and title both travel inside the one Metadata map, so two changed fields give one
    // changed property.
    EXPECT_EQ(changed_properties(old_properties, signalled_player_properties(next)).keys(),
        QStringList{QStringLiteral("Metadata")});

    NowPlaying quieter = before;
    quieter.volume = 50;
    const QVariantMap volume = changed_properties(old_properties, signalled_player_properties(quieter));
    ASSERT_EQ(volume.keys(), QStringList{QStringLiteral("Volume")});
    EXPECT_DOUBLE_EQ(volume.value("Volume").toDouble(), 0.5);

    NowPlaying empty = before;
    empty.song_count = 0;
    // A QVariantMap lists its keys sorted, so the expected names must stand in alphabetical order.
    // Metadata is not among them, as song and title stay set.
    EXPECT_EQ(changed_properties(old_properties, signalled_player_properties(empty)).keys(),
        (QStringList{"CanGoNext", "CanGoPrevious", "CanPause", "CanPlay"}));

    NowPlaying seekable = before; // a library with its time calls
    seekable.can_seek = true;
    EXPECT_EQ(changed_properties(old_properties, signalled_player_properties(seekable)).keys(),
        QStringList{QStringLiteral("CanSeek")});

    // With nothing signalled before, every property counts as changed and comes back with its
    // value.
    EXPECT_EQ(changed_properties({}, old_properties), old_properties);
}
