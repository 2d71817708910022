#pragma once
// The main window's keys and mouse wheel, without any widget: which skin button's
// command a key runs (or playing the list's selected song, or moving the list's
// highlight, and where to), which keys act again
// while held down, the wheel's notches, and the text that lists the keys for the
// listener. Thread rules: reentrant. Errors: none.
#include "skin/commands.h"

#include <QString>
#include <Qt>

namespace quiltmark {

// Where a key moves the song list's highlight (its selected entry).
enum class ListMove {
    None,
    Previous, // one entry up
    Next,     // one entry down
    First,
    Last,
};

// What a key pressed on the main window does.
struct MainKeyAction {
    enum class Kind {
        None,          // nothing
        Button,        // the command of a skin button (`command`), as a press on it runs it
        PlaySelected,  // plays the song list's selected entry, as a click on it does
        MoveHighlight, // moves the list's highlight (`move`) without playing
    };
    Kind kind = Kind::None;
    MainCommand command = MainCommand::None;
    ListMove move = ListMove::None;
    // Held down, the key acts again at the key-repeat rate (the volume keys only: a
    // held pause or next key would flip or skip on and on).
    bool repeats = false;
};

// The action of `key` (a Qt::Key) with `modifiers`:
//   Space and the media play, pause and play/pause keys: BUTTON_MUSIC (pause, resume)
//   Right and the media next key: BUTTON_NEXT; Left and the media previous key: BUTTON_PREV
//   Up and "+": BUTTON_UP; Down and "-": BUTTON_DOWN (both repeat)
//   N: BUTTON_NFO; Return and the keypad's Enter: PlaySelected
//   Page Up / Page Down: the highlight one entry up / down (both repeat);
//   Home / End: the highlight to the first / last entry.
// Shift and the keypad do not matter ("+" is shifted on many keyboards); with
// Ctrl, Alt or Meta held, no key acts.
MainKeyAction main_key_action(int key, Qt::KeyboardModifiers modifiers);

// The entry the highlight goes to from `selected` (-1 for none) in a list of
// `count` entries: one up or down, stopping at the ends, or the first or last.
// With none selected, Next and First give the first entry, Previous and Last
// the last. -1 for an empty list or ListMove::None.
int moved_highlight(ListMove move, int selected, int count);

// Whole wheel notches in `delta` (angle delta, 120 to a notch, positive away from
// the listener) together with the part of a notch `remainder` holds from before;
// `remainder` keeps what is left. Touch pads send small deltas that add up.
int wheel_notches(int delta, int& remainder);

// The keys as the main window's hint lists them, one per line.
QString main_keys_hint();

} // namespace quiltmark
