/*
 * Gathers a snapshot of playback from the music library, the song list's tag and the catalogue,
 * and builds two controls on playback. now_playing asks the library afresh and keeps nothing
 * between calls. seek_to_time takes such a snapshot first to learn whether a move is possible,
 * while set_volume turns its target into a step for change_volume.
 */
#include "mainwindow/now_playing.h"

#include "controls/flat_list_box.h"
#include "controls/text_label.h"
#include "mainwindow/playback.h"
#include "mainwindow/tform1.h"
#include "musicbinding/bassmod_dynamic.h"
#include "player/process_state.h"

namespace quiltmark {

namespace {

PlayingState playing_state()
{
    // Activity is tested first because music_loaded also holds while music plays.
    if (BASSMOD_MusicIsActive() != 0)
        return PlayingState::Playing;
    if (music_loaded())
        return PlayingState::Paused;
    return PlayingState::Stopped;
}

} // namespace

NowPlaying now_playing(const TForm1& form)
{
    NowPlaying now;
    now.state = playing_state();
    now.volume = static_cast<int>(BASSMOD_GetVolume());
    now.disk_title = form.title->caption();
    const ProcessState& state = process_state();
    now.disk_icon = state.disk_icon;
    now.song_count = state.catalogue ? state.catalogue->count() : 0;
    const int tag = form.ListBox1->tag();
    if (tag >= 0 && tag < now.song_count) {
        now.song = tag;
        now.title = state.catalogue->titles.value(tag);
        now.author = state.catalogue->authors.value(tag);
    }
    if (now.state != PlayingState::Stopped) {
        const std::uint32_t length = BASSMOD_MusicGetLength(true);
        if (length != kNoPosition)
            now.length_ms = length;
        if (music_library_has_time()) {
            const std::uint32_t played = BASSMOD_MusicGetTime();
            now.can_seek = played != kNoPosition && length != kNoPosition;
            if (played != kNoPosition)
                now.position_ms = played;
        } else {
            const std::uint32_t orders = BASSMOD_MusicGetLength(false);
            const std::uint32_t position = BASSMOD_MusicGetPosition();
            // Length 120000 ms at order 3 of 12 gives 30000 ms. The product is formed in 64 bits,
            // since a long song times a high order can pass 32.
            if (length != kNoPosition && orders != kNoPosition && orders > 0 && position != kNoPosition)
                now.position_ms = static_cast<std::int64_t>(length) * (position & 0xFFFF) / orders;
        }
    }
    return now;
}

bool seek_to_time(TForm1& form, std::int64_t position_ms)
{
    // The upper bound keeps the cast to 32 bits below lossless.
    if (!now_playing(form).can_seek || position_ms < 0 || position_ms > 0xFFFFFFFE)
        return false;
    if (!BASSMOD_MusicSetTime(static_cast<std::uint32_t>(position_ms)))
        return false;
    show_position(form);
    return true;
}

// From volume 50, a target of 30 becomes a step of -20.
void set_volume(int volume) { change_volume(volume - static_cast<int>(BASSMOD_GetVolume())); }

} // namespace quiltmark
