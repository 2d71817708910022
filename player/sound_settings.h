#pragma once
// The sound settings dialog (TForm3): twelve options of the music library. Options
// 1 to 3 are output options (InitFlags), 4 to 12 playback options (MusicFlags).
// The check marks show the flags at every showing; OK with a changed mark takes the
// new flags, initialises the library again (which reopens the output) and plays
// the selected song again from its beginning.
//
// Thread rules: user-interface thread only. Errors: none is raised or reported; a
// failing re-initialisation goes unnoticed and the restarted song plays or stays
// silent as playback.h describes.
#include <array>
#include <cstdint>

class TForm1;
class TForm3;

// The bit of each option, in the dialog's order. Options 7 and 8 are 32 and 16.
inline constexpr std::array<std::uint32_t, 3> kInitOptionBits = {1, 2, 16};
inline constexpr std::array<std::uint32_t, 9> kMusicOptionBits = {1, 2, 4, 32, 16, 256, 512, 1024, 2048};
// Always part of InitFlags; no option shows it.
inline constexpr std::uint32_t kInitAlwaysBit = 32;

using SoundOptionChecks = std::array<bool, kInitOptionBits.size() + kMusicOptionBits.size()>;

struct SoundFlags {
    std::uint32_t init = 0;  // InitFlags
    std::uint32_t music = 0; // MusicFlags
};

// The check marks the flags give: an option is checked when all of its bit is set.
SoundOptionChecks checks_from_flags(SoundFlags flags);
// The flags the check marks give: InitFlags always with kInitAlwaysBit; bits of no
// option are dropped.
SoundFlags flags_from_checks(const SoundOptionChecks& checks);

// FormShow: options_changed false, the check marks from InitFlags and MusicFlags.
void FormShow(TForm3& form);

// soundchecklistboxClickCheck: any toggle counts as a change, also one undone.
void soundchecklistboxClickCheck(TForm3& form);

// Button1Click (OK). With changes: the flags from the check marks, the music freed,
// the end-of-song sync removed (its handle is kept, as playing a song removes it
// again), BASSMOD_Init(-1, 44100, InitFlags), the list's Tag -1 and the selected
// song played on `main` (nothing plays when no entry is selected). Then, changed
// or not, the window hides.
void Button1Click(TForm3& form, TForm1& main);

// Connects the window's show, check and OK events to the handlers above, with
// `main` as the window whose song list plays.
void connect_sound_settings(TForm3& form, TForm1& main);
