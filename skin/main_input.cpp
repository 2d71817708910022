/*
 * Turns key presses and wheel movement into plain values, touching no widget. A key code and its
 * modifiers become a MainKeyAction; when that is a highlight move, its ListMove can be given to
 * moved_highlight with the current selection and entry count to get the new index. Nothing is kept
 * between calls: the wheel's unfinished notch lives in the caller's variable.
 */
#include "skin/main_input.h"

#include <algorithm>

namespace quiltmark {

namespace {

// The braces fill MainKeyAction by position, so the order of its fields matters here.
MainKeyAction button(MainCommand command, bool repeats = false)
{
    return {MainKeyAction::Kind::Button, command, ListMove::None, repeats};
}

MainKeyAction highlight(ListMove move, bool repeats = false)
{
    return {MainKeyAction::Kind::MoveHighlight, MainCommand::None, move, repeats};
}

} // namespace

MainKeyAction main_key_action(int key, Qt::KeyboardModifiers modifiers)
{
    // Tested before the switch, so Ctrl+N gives the default action, Kind::None.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaPause:
    case Qt::Key_MediaTogglePlayPause:
        return button(MainCommand::Music);
    case Qt::Key_Right:
    case Qt::Key_MediaNext:
        return button(MainCommand::Next);
    case Qt::Key_Left:
    case Qt::Key_MediaPrevious:
        return button(MainCommand::Prev);
    case Qt::Key_Up:
    case Qt::Key_Plus:
        return button(MainCommand::Up, true);
    case Qt::Key_Down:
    case Qt::Key_Minus:
        return button(MainCommand::Down, true);
    case Qt::Key_N:
        return button(MainCommand::Nfo);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {MainKeyAction::Kind::PlaySelected, MainCommand::None, ListMove::None, false};
    case Qt::Key_PageUp:
        return highlight(ListMove::Previous, true);
    case Qt::Key_PageDown:
        return highlight(ListMove::Next, true);
    case Qt::Key_Home:
        return highlight(ListMove::First);
    case Qt::Key_End:
        return highlight(ListMove::Last);
    default:
        return {};
    }
}

int moved_highlight(ListMove move, int selected, int count)
{
    if (count <= 0)
        return -1;
    // An index past the end counts as no selection: with 5 entries and selected 7, Previous gives
    // 4 and Next gives 0.
    const bool none = selected < 0 || selected >= count;
    switch (move) {
    case ListMove::Previous:
        return none ? count - 1 : std::max(selected - 1, 0);
    case ListMove::Next:
        return none ? 0 : std::min(selected + 1, count - 1);
    case ListMove::First:
        return 0;
    case ListMove::Last:
        return count - 1;
    case ListMove::None:
        break;
    }
    return -1;
}

int wheel_notches(int delta, int& remainder)
{
    constexpr int kNotch = 120;
    // Far beyond any real wheel: keeps the sum from overflowing.
    remainder = std::clamp(remainder, -kNotch, kNotch) + std::clamp(delta, -100 * kNotch, 100 * kNotch);
    // Division truncates towards zero, so the rest keeps its sign: 100 held plus 50 gives one
    // notch and leaves 30; -150 gives -1 and leaves -30.
    const int notches = remainder / kNotch;
    remainder -= notches * kNotch;
    return notches;
}

QString main_keys_hint()
{
    // Written out separately from the switch in main_key_action, so a changed key must be changed
    // here too.
    return QStringLiteral(
        "Keys:\n"
        "Space: pause / resume\n"
        "Right / Left: next / previous song\n"
        "Up / Down, + / -: volume\n"
        "N: the NFO window\n"
        "Page Up / Page Down: highlight a song\n"
        "Home / End: the first / last song\n"
        "Return: play the highlighted song\n"
        "Wheel over the volume buttons: volume");
}

} // namespace quiltmark
