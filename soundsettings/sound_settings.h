#pragma once
// The sound settings dialog (TForm3): twelve options of the music library. The
// first three are output options (init_flags), the other nine playback options (music_flags).
// The check marks show the flags at every showing; OK with a changed mark takes the
// new flags, initialises the library again (which reopens the output) and plays
// the selected song again from its beginning.
//
// Thread rules: user-interface thread only. Errors: none is raised or reported; a
// failing re-initialisation goes unnoticed and the restarted song plays or stays
// silent as playback.h describes.
#include "player/sound_options.h"

namespace quiltmark {

class TForm1;
class TForm3;

// FormShow: options_changed false, the check marks from init_flags and music_flags.
void FormShow(TForm3& form);

// soundchecklistboxClickCheck: any toggle counts as a change, also one undone.
void soundchecklistboxClickCheck(TForm3& form);

// Button1Click (OK). With changes: the flags from the check marks, the music freed,
// the end-of-song sync removed (its handle is kept, as playing a song removes it
// again), BASSMOD_Init(-1, 44100, init_flags), the song started last selected
// again where an entry is selected (the keys may have moved the selection), the
// list's Tag -1 and the selected song played on `main` (nothing plays when no
// entry is selected). Then, changed or not, the window hides.
void Button1Click(TForm3& form, TForm1& main);

// Connects the window's show, check and OK events to the handlers above, with
// `main` as the window whose song list plays.
void connect_sound_settings(TForm3& form, TForm1& main);

} // namespace quiltmark
