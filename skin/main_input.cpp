/*
 * Maps a key and its modifiers to an action value, and raw wheel movement to whole steps. No
 * command is run here: the caller receives a value and carries it out. The one piece of state is
 * the wheel remainder, which the caller owns and must pass back on the next call. The hint text is
 * written apart from the key switch, so a change to a key has to be made in both.
 */
#include "skin/main_input.h"

#include <algorithm>

namespace quiltmark {

namespace {

MainKeyAction button(MainCommand command, bool repeats = false)
{
    return {MainKeyAction::Kind::Button, command, repeats};
}

} // namespace

MainKeyAction main_key_action(int key, Qt::KeyboardModifiers modifiers)
{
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
        return {MainKeyAction::Kind::PlaySelected, MainCommand::None, false};
    default:
        return {};
    }
}

int wheel_notches(int delta, int& remainder)
{
    constexpr int kNotch = 120;
    // Far beyond any real wheel: keeps the sum from overflowing.
    remainder = std::clamp(remainder, -kNotch, kNotch) + std::clamp(delta, -100 * kNotch, 100 * kNotch);
    // Division truncates towards zero, so what is left keeps the direction of the movement: 50
    // held plus a delta of 100 makes 150, one notch with 30 left.
    const int notches = remainder / kNotch;
    remainder -= notches * kNotch;
    return notches;
}

QString main_keys_hint()
{
    return QStringLiteral(
        "Keys:\n"
        "Space: pause / resume\n"
        "Right / Left: next / previous song\n"
        "Up / Down, + / -: volume\n"
        "N: the NFO window\n"
        "Return: play the selected song\n"
        "Wheel over the volume buttons: volume");
}

} // namespace quiltmark
