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
    QString ProgramFolder;  // folder of the executable, with trailing separator
    QString ResourceFolder; // unpacked archive, without trailing separator
    bool FadeAvailable = false;
    bool NfoLayered = true;
    bool ExitLayered = true;
    std::optional<SongCatalogue> catalogue; // absent until start-up reads the general settings, freed by FormClose
    QString HighlightList;
    NfoSettings nfo_settings;
    std::uint32_t MusicFlags = 0;
    std::uint32_t InitFlags = 0;
    std::int32_t StartVolume = 0;
    bool SoundReady = false;
    bool MusicActive = false;
    std::uint32_t song_end_sync = 0; // handle of the end-of-song sync, 0 for none
    // Where the start-up fade and volume ramp end: 100, or the volume the disk remembers.
    std::int32_t start_up_volume = 100;
    QString skin_folder; // the skin shown: a folder of the ResourceFolder, empty for "Default"
};

inline ProcessState& process_state()
{
    static ProcessState state;
    return state;
}

// The path of a file of the resource folder, its name matched without regard to case.
inline QString resource_file(const QString& name)
{
    return resolve_nocase(process_state().ResourceFolder, name);
}
