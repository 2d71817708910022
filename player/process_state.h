#pragma once
// The player's process-wide state, gathered in one place: only what some part of
// the program reads. The program saves none of it, except what a disk remembers
// between runs (player/remembered_state.h: the volume and the skin).
// Header only, in player/: the lowest layer that its users (the windows' behaviour
// and app/) share. process_state() is the one instance.
#include "platform/file_lookup.h"
#include "player/song_catalogue.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace quiltmark {

struct NfoSettings {
    std::int32_t colour = 16777215;
    std::int32_t background = 0;
    QString font_name = QStringLiteral("Dos_font");
    std::int32_t font_size = 9;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 10;
    std::int32_t height = 10;
};

struct ProcessState {
    QString program_folder;      // folder of the executable, with trailing separator
    QString resource_folder;     // unpacked archive, without trailing separator
    bool fade_available = false; // the window system can make windows translucent
    bool nfo_layered = true;     // the NFO window fades
    bool exit_layered = true;    // the exit window fades
    // absent until start-up reads the general settings, freed by FormClose
    std::optional<SongCatalogue> catalogue;
    QString highlight_list; // words the NFO text shows in colour: "word;colour" entries, "," between
    NfoSettings nfo_settings;
    std::uint32_t music_flags = 0; // the library's playback flags for every song loaded
    std::uint32_t init_flags = 0;  // the library's output flags
    // The library's own volume when start-up found it; the exit puts it back.
    std::int32_t library_start_volume = 0;
    bool sound_ready = false;        // the library is initialised
    bool music_active = false;       // set when a song starts, cleared by a pause
    std::uint32_t song_end_sync = 0; // handle of the end-of-song sync, 0 for none
    // Where the start-up fade and volume ramp end: 100, or the volume the disk remembers.
    std::int32_t start_up_volume = 100;
    QString skin_folder; // the skin shown: a folder of the resource folder, empty for "Default"
    QString disk_icon;   // the disk's own icon.png in the resource folder (the windows' icon), empty without one
};

inline ProcessState& process_state()
{
    static ProcessState state;
    return state;
}

// The path of a file of the resource folder, its name matched without regard to case.
inline QString resource_file(const QString& name) { return resolve_nocase(process_state().resource_folder, name); }

} // namespace quiltmark
