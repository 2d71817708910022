#pragma once
// What plays now, read for observers outside the main window (the desktop's media
// controls), and the volume set to a value. Reads the song list's Tag, the song
// catalogue, the disk's title and the music library through the binding, which
// answers 0 while the library is not loaded.
// Thread rules: user-interface thread only. Nothing here throws.
#include <QString>
#include <cstdint>

namespace quiltmark {

class TForm1;

enum class PlayingState {
    Playing, // the library plays music
    Paused,  // music is loaded and not playing (paused, or stopped at its end)
    Stopped, // no music is loaded (nothing could be loaded, or the library is not)
};

struct NowPlaying {
    PlayingState state = PlayingState::Stopped;
    int song = -1; // catalogue index of the song started last (the list's Tag), -1 for none
    QString title; // its catalogue entry; empty without a song
    QString author;
    std::int64_t length_ms = -1;  // the loaded music's playing time as the library estimates it; -1 unknown
    std::int64_t position_ms = 0; // where it plays (see below)
    bool can_seek = false;        // music is loaded and the library can move it to a time
    int volume = 0;               // 0..100
    int song_count = 0;           // entries of the song catalogue
    QString disk_title;           // the caption of `title`: the disk's name
    QString disk_icon;            // the disk's own picture (a PNG file in the resource folder), empty without one
};

// Reads the state now. With the library's time calls the position is the time
// played, as the library tells it; without them it is length_ms * order / number of
// orders, moving in steps of an order.
NowPlaying now_playing(const TForm1& form);

// Sets the library's volume to `volume`, kept within 0..100.
void set_volume(int volume);

// Moves the playing (or paused) music to the row nearest `position_ms` from the
// song's start and shows the new place on the position bar. False, and nothing
// moves, when no music is loaded, the library lacks the time calls, or the time
// lies outside 0..length.
bool seek_to_time(TForm1& form, std::int64_t position_ms);

} // namespace quiltmark
