#pragma once
// The arithmetic of the song list's layout, without any widget: where the list goes
// for a number of songs, the dot-leader entry of one song, and the shrinking walk.
// Pure functions; any thread; none throws. Sizes are pixels.
#include <QString>
#include <functional>

namespace quiltmark {

// Where fit_song_list puts the list.
struct SongListFit {
    bool scroll_bars = false; // true: the songs do not fit; top and height are left alone
    int top = 0;
    int height = 0;
};

// n = `count` songs of `item_height` pixels each, in a list placed at `top` with
// `height`: if n * item_height < height, the list moves down by half the unused
// space (rounded down) and becomes n * item_height + 15 high; otherwise it gets
// scroll bars and keeps `top` and `height`. A negative count counts as 0. Results
// stay inside the int range, whatever the inputs.
SongListFit song_list_fit(int count, int item_height, int top, int height);

// The list entry for one song: the title, two dots, as many further dots as keep
// text_width(leader + author + ".") + 10 below `list_width`, then the author. Every
// entry has at least two dots. `text_width` gives a text's width in pixels in the
// font the list draws with. Entries never get more than 65536 dots (a list of
// absurd width would otherwise take forever). The count is not walked dot by dot:
// it is guessed from the width of a dot and then found exactly around the guess,
// the same count as the walk's as long as every dot makes the text wider.
QString dot_leader_entry(
    const QString& title, const QString& author, int list_width, const std::function<int(const QString&)>& text_width);

// The shrinking walk: k = 1; while height() > target: set_height(height() - k), k + 1.
// The steps grow (1, 2, 3, ...). The height is read back after every step, as the
// control may snap it. Stops as well when a step does not lower the height (the
// control is at its smallest), so a target below the control's minimum cannot loop
// forever.
void shrink_height(int target, const std::function<int()>& height, const std::function<void(int)>& set_height);

} // namespace quiltmark
