// The main window's keys and wheel: which button's command each key runs, which
// keys repeat, modifiers, where the keys move the list's highlight, and the
// wheel's notches.
#include "skin/main_input.h"

#include <climits>
#include <gtest/gtest.h>
#include <vector>

using namespace quiltmark;

namespace {

using Kind = MainKeyAction::Kind;

struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    Kind kind;
    MainCommand command;
    bool repeats;
    ListMove move = ListMove::None;
};

} // namespace

TEST(MainKeys, EachKeyRunsItsButtonsCommand)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const std::vector<KeyCase> cases = {
        {Qt::Key_Space, none, Kind::Button, MainCommand::Music, false},
        {Qt::Key_MediaPlay, none, Kind::Button, MainCommand::Music, false},
        {Qt::Key_MediaPause, none, Kind::Button, MainCommand::Music, false},
        {Qt::Key_MediaTogglePlayPause, none, Kind::Button, MainCommand::Music, false},
        {Qt::Key_Right, none, Kind::Button, MainCommand::Next, false},
        {Qt::Key_MediaNext, none, Kind::Button, MainCommand::Next, false},
        {Qt::Key_Left, none, Kind::Button, MainCommand::Prev, false},
        {Qt::Key_MediaPrevious, none, Kind::Button, MainCommand::Prev, false},
        {Qt::Key_Up, none, Kind::Button, MainCommand::Up, true},
        {Qt::Key_Down, none, Kind::Button, MainCommand::Down, true},
        // "+" is shifted on many keyboards; the keypad's keys count the same.
        {Qt::Key_Plus, Qt::ShiftModifier, Kind::Button, MainCommand::Up, true},
        {Qt::Key_Plus, Qt::KeypadModifier, Kind::Button, MainCommand::Up, true},
        {Qt::Key_Minus, none, Kind::Button, MainCommand::Down, true},
        {Qt::Key_Minus, Qt::KeypadModifier, Kind::Button, MainCommand::Down, true},
        {Qt::Key_N, none, Kind::Button, MainCommand::Nfo, false},
        {Qt::Key_N, Qt::ShiftModifier, Kind::Button, MainCommand::Nfo, false},
        {Qt::Key_Return, none, Kind::PlaySelected, MainCommand::None, false},
        {Qt::Key_Enter, Qt::KeypadModifier, Kind::PlaySelected, MainCommand::None, false},
        {Qt::Key_PageUp, none, Kind::MoveHighlight, MainCommand::None, true, ListMove::Previous},
        {Qt::Key_PageDown, none, Kind::MoveHighlight, MainCommand::None, true, ListMove::Next},
        {Qt::Key_PageDown, Qt::KeypadModifier, Kind::MoveHighlight, MainCommand::None, true, ListMove::Next},
        {Qt::Key_Home, none, Kind::MoveHighlight, MainCommand::None, false, ListMove::First},
        {Qt::Key_End, none, Kind::MoveHighlight, MainCommand::None, false, ListMove::Last},
    };
    for (const KeyCase& c : cases) {
        const MainKeyAction a = main_key_action(c.key, c.modifiers);
        EXPECT_EQ(a.kind, c.kind) << std::hex << c.key;
        EXPECT_EQ(a.command, c.command) << std::hex << c.key;
        EXPECT_EQ(a.repeats, c.repeats) << std::hex << c.key;
        EXPECT_EQ(a.move, c.move) << std::hex << c.key;
    }
}

TEST(MainKeys, TheHighlightMovesWithinTheList)
{
    struct Case {
        ListMove move;
        int selected, count, expected;
    };
    const std::vector<Case> cases = {
        {ListMove::Next, 1, 5, 2},
        {ListMove::Previous, 1, 5, 0},
        // No wrapping: the ends hold it.
        {ListMove::Next, 4, 5, 4},
        {ListMove::Previous, 0, 5, 0},
        {ListMove::First, 3, 5, 0},
        {ListMove::Last, 1, 5, 4},
        // Nothing selected (or a selection the list no longer has): down and Home
        // from the top, up and End from the bottom.
        {ListMove::Next, -1, 5, 0},
        {ListMove::First, -1, 5, 0},
        {ListMove::Previous, -1, 5, 4},
        {ListMove::Last, -1, 5, 4},
        {ListMove::Previous, 7, 5, 4},
        {ListMove::Next, 0, 1, 0},
        // An empty list has nothing to highlight.
        {ListMove::Next, -1, 0, -1},
        {ListMove::Last, -1, 0, -1},
        {ListMove::None, 2, 5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moved_highlight(c.move, c.selected, c.count), c.expected)
            << static_cast<int>(c.move) << " from " << c.selected << " of " << c.count;
}

TEST(MainKeys, OtherKeysAndShortcutsDoNothing)
{
    // Escape, Q and Tab are no commands (no key quits: the goodbye window comes
    // only from the quit button); Ctrl, Alt and Meta combinations are the desktop's.
    for (const int key :
        {int{Qt::Key_Escape}, int{Qt::Key_Q}, int{Qt::Key_Tab}, int{Qt::Key_M}, int{Qt::Key_Insert}, 0})
        EXPECT_EQ(main_key_action(key, Qt::NoModifier).kind, Kind::None) << std::hex << key;
    for (const Qt::KeyboardModifier m : {Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier})
        for (const int key : {Qt::Key_Space, Qt::Key_Right, Qt::Key_Up, Qt::Key_N, Qt::Key_Return, Qt::Key_PageDown})
            EXPECT_EQ(main_key_action(key, m).kind, Kind::None) << std::hex << key << " with " << m;
}

TEST(MainWheel, WholeNotchesAndTheRestCarriedOver)
{
    int rest = 0;
    EXPECT_EQ(wheel_notches(120, rest), 1);
    EXPECT_EQ(rest, 0);
    EXPECT_EQ(wheel_notches(-360, rest), -3);
    // A touch pad's small steps add up to a notch, in either direction.
    EXPECT_EQ(wheel_notches(50, rest), 0);
    EXPECT_EQ(wheel_notches(50, rest), 0);
    EXPECT_EQ(wheel_notches(50, rest), 1);
    EXPECT_EQ(rest, 30);
    EXPECT_EQ(wheel_notches(-150, rest), -1);
    EXPECT_EQ(rest, 0);
    // Absurd deltas stay bounded.
    rest = 0;
    EXPECT_EQ(wheel_notches(INT_MAX, rest), 100);
    EXPECT_EQ(wheel_notches(INT_MIN, rest), -100);
}

TEST(MainKeys, HintNamesEveryKey)
{
    const QString hint = main_keys_hint();
    for (const char* key : {"Space", "Right", "Left", "Up", "Down", "+", "-", "N:", "Page Up", "Page Down", "Home",
             "End", "Return", "Wheel"})
        EXPECT_TRUE(hint.contains(QLatin1String(key))) << key;
}
