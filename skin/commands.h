#pragma once
// The command names of the three skinned windows' hot areas. Ids are compared
// exactly, letter case included; an id without a command maps to None.
// Thread rules: reentrant.
#include <QString>
#include <optional>

namespace quiltmark {

enum class MainCommand { Quit, Music, Prev, Next, Nfo, Up, Down, Min, None };
enum class NfoCommand { Exit, None };
enum class ExitCommand { Exit, None };

// "BUTTON_QUIT", "BUTTON_MUSIC", "BUTTON_PREV", "BUTTON_NEXT", "BUTTON_NFO",
// "BUTTON_UP", "BUTTON_DOWN", "BUTTON_MIN".
MainCommand main_command_for(const QString& id);
// "BUTTON_EXIT".
NfoCommand nfo_command_for(const QString& id);
// "BUTTON_EXIT".
ExitCommand exit_command_for(const QString& id);

// The main window's hint over a hot area: the volume (library scale 0..100) in
// decimal followed by "%" over "BUTTON_UP" and "BUTTON_DOWN"; nullopt (hint off,
// empty text) over any other area.
std::optional<QString> volume_hint_for(const QString& id, int volume);

} // namespace quiltmark
