#pragma once
// Playback control: playing the selected song, next and previous with wrap-around,
// pause and resume, volume steps, the advance at the end of a song, the position
// bar and seeking, and the volume ramp after start-up. All of it acts on the main
// window `form`, the song catalogue (process_state().catalogue) and the music
// library through the binding (musicbinding/bassmod_dynamic.h), which makes no call while
// the library is not loaded.
//
// Thread rules: every function here runs on the user-interface thread. The
// library's end-of-song sync arrives on its audio thread; the binding's relay
// (song_end_relay) hands it to the user-interface thread, where on_song_end runs.
//
// Errors: none is raised. An error while a song is being loaded shows "Unable to
// play this file!" (platform/message_box.h) and playing goes on with the texts; a
// module that does not load (a missing file, say) stays silent without a message.
// With an empty catalogue, next, previous and the start-up play do nothing.
// Volumes are on the library's scale 0..100.
#include <QString>

namespace quiltmark {

class TForm1;

// Plays the song of the list's selected entry, unless none is selected or it is the
// song started last (the list's Tag). Frees the previous music first, loads
// "Files" + separator + the song's file name (found as module_path.h says: under
// the current directory, else beside the executable) with music_flags and starts
// it, sets the position bar's range, replaces the end-of-song sync, and names the
// song in the list's hint, the scroller (its own text, else the hint) and the
// application title. Tag follows every attempt, successful or not.
void ListBox1DblClick(TForm1& form);

// Next song: selects the entry after the song started last (the list's Tag; the
// selected entry while none has been) and plays it: the first after the last,
// or with neither. Wherever the selection was moved meanwhile (the keys move it
// without playing), the songs go on from the one that plays.
void SpeedButton3Click(TForm1& form);

// Previous song: selects the entry before the song started last (as above; the
// last before the first, or with neither) and plays it.
void SpeedButton2Click(TForm1& form);

// Pauses playing music or resumes paused music; music_active then holds whether the
// library reports the music as playing. The pause shows (show_pause_state).
void SpeedButton4Click(TForm1& form);

// Changes the volume by `step` (+7 for BUTTON_UP, -7 for BUTTON_DOWN), kept within
// 0..100.
void change_volume(int step);

// The end of the song, on the user-interface thread: plays the next song unless
// music_flags has the loop bit (4) set.
void on_song_end(TForm1& form);

// Timer1's tick: the hover poll (the pointer's screen position minus the window's
// position, to the skin engine), a pending minimise, then the position display
// (0 when the library reports no position, else the order; with the library's
// time calls also the part of the order played: row 32 of 64 in order 3 is 3.5).
void Timer1Timer(TForm1& form);

// The position display of Timer1's tick alone: the bar's value from the library's
// position.
void show_position(TForm1& form);

// A press on the position bar at `x` pixels from its left: seeks to the order
// max / width * x (nearest, halves to even), then runs a Timer1 tick at once.
void ProgressBar1MouseDown(TForm1& form, int x);

// sndtimer's tick: raises the volume by 2 while it stays within the start-up
// volume (100, or the one the disk remembers; process_state().start_up_volume);
// the timer is off afterwards unless it did.
void sndtimerTimer(TForm1& form);

// Sets the application's title (the main window's title, which the taskbar shows),
// with the pause mark while the music is paused (show_pause_state).
void set_application_title(TForm1& form, const QString& text);

// Whether music is loaded (a song, playing or not).
bool music_loaded();
// Whether the loaded music is paused: loaded and not playing.
bool music_paused();
// Shows whether the music is paused: the application title ends in " (paused)"
// and the scroller holds still while it is, and neither does otherwise.
void show_pause_state(TForm1& form);

// Start-up: selects the first entry and plays it. Nothing with an empty catalogue.
void play_first_song(TForm1& form);

// Start-up, last step: switches sndtimer on if sound_ready and music_active.
void start_volume_ramp(TForm1& form);

// Connects the main window's events to the handlers above: the list's mouse-up
// (any button) plays the selected song, a press on the position bar seeks, the
// bar's hint tells the time played and the length ("1:23 / 2:52"; only with the
// library's time calls, else the bar has no hint), Timer1
// and sndtimer run their ticks, and the library's end-of-song sync (relayed by the
// binding to this thread) runs on_song_end. Call once, for the program's main
// window: the end-of-song handler is process-wide.
void connect_playback(TForm1& form);

} // namespace quiltmark
