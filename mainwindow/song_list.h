#pragma once
// The song list (`ListBox1`): fitting it to the number of songs, filling it with
// dot-leader entries ("Title........Author") and shrinking it back to its target
// height. read_general_settings calls fit_song_list, fill_song_list and
// shrink_song_list in that order. Sizes are pixels of the main window's client area.
//
// The arithmetic lives in song_list_layout.h; these functions only read and write
// the control. User-interface thread only. None throws.
#include "mainwindow/song_list_layout.h"

namespace quiltmark {

class FlatListBox;
struct SongCatalogue;

// Fits `list` to `count` songs (song_list_fit with the list's item height and the
// top and height it was placed with from the settings file): sets top and height,
// or switches scroll bars on.
void fit_song_list(FlatListBox& list, int count, int placed_top, int placed_height);

// Rebuilds the entries from `catalogue` with dot_leader_entry, measured with the
// list's font as the list draws it (QFontMetrics of the widget's font) and the
// list's current width. The selected index survives the rebuild when it is still a
// valid entry (the playing song stays selected after a skin change). Each entry
// is made when the list first needs it (FlatListBox::setItems), with the font and
// width the list had at this call, so a long list fills at once.
void fill_song_list(FlatListBox& list, const SongCatalogue& catalogue);

// shrink_height on the list's height with `target` (the settings' "listbox1.height").
void shrink_song_list(FlatListBox& list, int target);

} // namespace quiltmark
